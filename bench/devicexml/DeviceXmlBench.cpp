// The device configuration document: loading a 64-channel recorder's document with every item
// (checked parse and tree build) against QtXml's own parser, a whole page cycle, base64 decoding
// against Qt's decoder, and capability questions against one node lookup. Ratios are measured in
// the same run.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDomDocument>

#include <chrono>
#include <cstring>
#include <vector>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/devicexml/XmlParse.h"
#include "layer3_abstract/ConfigPack.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tools/devsim/DevSimConfigDoc.h"

using namespace XML_DEVICE_INFO;
using Clock = std::chrono::steady_clock;

namespace {

const QString& Document()
{
    static const QString text = [] {
        devsim::DeviceConfig config;
        config.channels = 64;
        config.sensors = 16;
        config.alarmOuts = 4;
        config.accounts = {{"admin", "dummy"}, {"guest", "dummy"}};
        return QString::fromStdString(devsim::DefaultConfigText(config));
    }();
    return text;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_LoadXml(benchmark::State& state)
{
    double checked = 0, qt = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CXmlParse xml;
        benchmark::DoNotOptimize(xml.LoadXml(Document()));
        const auto t1 = Clock::now();
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(Document()));
        const auto t2 = Clock::now();
        checked += Seconds(t1 - t0);
        qt += Seconds(t2 - t1);
    }
    state.counters["load_ms"] = checked * 1000 / state.iterations();
    state.counters["ratio_to_setContent"] = checked / qt;
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

void BM_PageCycle(benchmark::State& state)
{
    for (auto _ : state) {
        CXmlParse xml;
        xml.LoadXml(Document());
        for (int ch = 0; ch < 64; ++ch) {
            QString name;
            xml.GetNameByChNum(ch, name);
            xml.SetNameByChNum(ch, name);
            _IMG_INFO_ img;
            xml.GetImgInfoByChNum(ch, img);
            xml.SetImgCurInfoByChNum(ch, img.brightness, img.contrast, img.saturation, img.hue);
            std::map<int, _STREAM_INFO_> streams;
            xml.GetStreamInfoByChNum(ch, streams);
            xml.SetStreamInfoByChNum(ch, 0, _STREAM_SAVE_INFO_{1, 25, 0, 1024, 3, 1});
            xml.GetCurCHUseRate(ch);
            _OSD_STAMP_INFO_ osd;
            xml.GetOSDStampInfoByChNum(ch, osd);
            xml.SetOSDStampInfoByChNum(ch, osd);
            _TIME_STAMP_INFO_ time;
            xml.GetTimeStampInfoByChNum(ch, time);
            xml.SetTimeStampInfoByChNum(ch, time);
            _MOTION_DETECTION_INFO_ motion;
            xml.GetMotionDetectionInfoByChNum(ch, motion);
            xml.SetMotionDetectionInfoByChNum(ch, motion);
            _MOTION_ALARM_INFO_ alarm;
            xml.GetMotionAlarmInfoByChNum(ch, alarm);
            xml.SetMotionAlarmInfoByChNum(ch, alarm);
            ScheduleMap week;
            xml.GetRecordSchduleInfo(ch, week);
            xml.SetRecordSchduleInfo(ch, week);
            _VIDEO_LOSS_INFO_ loss;
            xml.GetVideoLossInfoByChNum(ch, loss);
            xml.SetVideoLossInfoByChNum(ch, loss);
            _RECORD_INFO_ record;
            xml.GetRecordInfoByChNum(ch, record);
            xml.SetRecordInfoByChNum(ch, record);
            _PTZ_PRO_CONFIG_ ptz;
            xml.GetPTZProtocolInfoByChNum(ch, ptz);
            xml.SetPTZProtocolInfoByChNum(ch, ptz);
            _PRESET_INFO_ presets;
            xml.GetPTZPresetInfoByChNum(ch, presets);
            xml.SetPTZPresetInfoByChNum(ch, presets);
        }
        for (int s = 0; s < 16; ++s) {
            _SENSOR_INFO_ sensor;
            xml.GetSensorInfoBySensorNum(s, sensor);
            xml.SetSensorInfoBySensorNum(s, sensor);
        }
        _USER_INFO_ users;
        xml.GetUserInfo(users);
        xml.SetUserInfo(users);
        _NETWORK_INFO_ net;
        xml.GetNetWorkInfo(net);
        xml.SetNetWorkInfo(net);
        _EMAIL_INFO_ mail;
        xml.GetEmailInfo(mail);
        xml.SetEmailInfo(mail);
        _DAYLIGHT_SAVING_TIME_ dst;
        xml.GetDaylightSavingTimeInfo(dst);
        xml.SetDaylightSavingTimeInfo(dst);
        benchmark::DoNotOptimize(xml.GetXml());
    }
}
BENCHMARK(BM_PageCycle)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state)
{
    const QByteArray raw(64 * 1024, 'k');
    const QString encoded = QString::fromLatin1(raw.toBase64());
    const QByteArray latin = encoded.toLatin1();
    double ours = 0, qt = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CXmlParse::Base64CoderToQString(encoded));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(QString::fromUtf8(QByteArray::fromBase64(latin)));
        const auto t2 = Clock::now();
        ours += Seconds(t1 - t0);
        qt += Seconds(t2 - t1);
    }
    state.counters["MB_per_s"] = raw.size() * double(state.iterations()) / ours / 1e6;
    state.counters["ratio_to_fromBase64"] = ours / qt;
}
BENCHMARK(BM_Base64Decode);

void BM_NodeInfoHelper(benchmark::State& state)
{
    TANDREL_Initial(0x1201);
    CONFIGPACK_STRUCT::_ncfg_device_info device;
    std::memset(&device, 0, sizeof device);
    device.nodeID = 1;
    device.nodeType = 0x102;
    device.channelCount = 1;
    CONFIGPACK_STRUCT::_ncfg_device_ch_info channel;
    std::memset(&channel, 0, sizeof channel);
    channel.deviceID = 1;
    channel.nodeID = 2;
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info text;
    std::memset(&text, 0, sizeof text);
    text.nodeID = 2;
    std::strncpy(text.streamInfo, "<nofunc>p:pp:</nofunc><AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>",
                 sizeof(text.streamInfo) - 1);
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_info>{device},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{channel},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{text},
                         CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    TANDREL_UpdateNodeInfo(&pack);
    double channelQ = 0, deviceQ = 0, lookup = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(CNodeInfoHelper(2).SupportFunPTZ());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(CNodeInfoHelper(1).SupportFunTalkback());
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(COneNodeIterator(2).GetNode());
        const auto t3 = Clock::now();
        channelQ += Seconds(t1 - t0);
        deviceQ += Seconds(t2 - t1);
        lookup += Seconds(t3 - t2);
    }
    state.counters["channel_ns"] = channelQ * 1e9 / state.iterations();
    state.counters["device_ns"] = deviceQ * 1e9 / state.iterations();
    state.counters["channel_ratio_to_lookup"] = channelQ / lookup;
    state.counters["device_ratio_to_lookup"] = deviceQ / lookup;
    TANDREL_Quit();
}
BENCHMARK(BM_NodeInfoHelper);

} // namespace

BENCHMARK_MAIN();
