// fuzz_seeds <folder>: writes the generated starting inputs of the fuzz targets, one folder per
// target, from the simulated device's answers and the program's own encoders.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "corvane/config/ExportFileCheck.h"
#include "corvane/display/MotionGrid.h"
#include "corvane/live/PTZListDocument.h"
#include "corvane/playback/RecordSearchReply.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/brasko/WireCodec.h"
#include "platform/markup/MarkupSTL.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimConfigDoc.h"
#include "tools/devsim/DevSimSearch.h"
#include "tests/fuzz/FuzzLogFile.h"

namespace {

namespace w = brasko_wire;
using Bytes = std::vector<uint8_t>;

std::string g_root;
bool g_failed = false;

void Write(const std::string& target, const std::string& name, const void* data, size_t size)
{
    const std::string dir = g_root + "/" + target;
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        g_failed = true;
    }
    if (f)
        std::fclose(f);
}

void Write(const std::string& target, const std::string& name, const Bytes& bytes)
{
    Write(target, name, bytes.data(), bytes.size());
}

void Write(const std::string& target, const std::string& name, const std::string& text)
{
    Write(target, name, text.data(), text.size());
}

Bytes Cat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes U64(uint64_t v)
{
    Bytes out(8);
    w::PutU64(out.data(), v);
    return out;
}

Bytes U32(uint32_t v)
{
    Bytes out(4);
    w::PutU32(out.data(), v);
    return out;
}

// The simulated device's answer to one request.
Bytes Answer(devsim::Commands& commands, uint32_t command, const Bytes& request)
{
    uint32_t status = 0;
    Bytes reply;
    bool noReply = false, reboot = false;
    if (!commands.Handle(command, request.data(), uint32_t(request.size()), status, reply, noReply, reboot) || status) {
        std::fprintf(stderr, "fuzz_seeds: devsim refused 0x%X\n", command);
        g_failed = true;
    }
    return reply;
}

devsim::DeviceConfig Config(devsim::Kind kind, unsigned channels, unsigned sensors, unsigned outs)
{
    devsim::DeviceConfig config;
    config.kind = kind;
    config.channels = channels;
    config.sensors = sensors;
    config.alarmOuts = outs;
    return config;
}

// Configuration documents of a recorder, a camera and a mobile recorder; the self-descriptions
// of the login; the disk answer.
void DeviceDocuments()
{
    struct Device {
        const char* name;
        devsim::DeviceConfig config;
    };
    const Device devices[] = {
        {"recorder", Config(devsim::Kind::kRecorder, 2, 2, 1)},
        {"camera", Config(devsim::Kind::kIPCamera, 1, 1, 1)},
        {"mobile", Config(devsim::Kind::kMobileRecorder, 2, 2, 1)},
    };
    for (const Device& d : devices) {
        const std::string doc = devsim::DefaultConfigText(d.config);
        for (const char* target : {"fuzz_devicexml", "fuzz_markup"})
            Write(target, std::string("devsim_") + d.name + ".xml", doc);
        Write("fuzz_report_in", std::string("devsim_") + d.name, devsim::SelfDescriptionText(d.config));
    }
    devsim::Commands commands(Config(devsim::Kind::kRecorder, 4, 2, 1));
    Write("fuzz_markup", "devsim_disks.xml", Answer(commands, 0x90D, {}));
    // Answers to a get of every item, with the faults the device can put in them.
    const std::string all = commands.ConfigDocument();
    const Bytes request(all.begin(), all.end());
    const std::pair<const char*, devsim::ConfigReplyFault> faults[] = {
        {"comments", devsim::ConfigReplyFault::kComments},
        {"out_of_order", devsim::ConfigReplyFault::kOutOfOrder},
        {"trailing_bytes", devsim::ConfigReplyFault::kTrailingBytes},
        {"cut", devsim::ConfigReplyFault::kNotXml},
    };
    for (const auto& fault : faults) {
        commands.SetConfigReplyFault(fault.second, 1);
        Write("fuzz_devicexml", std::string("devsim_answer_") + fault.first + ".xml", Answer(commands, 0x903, request));
    }
}

// Record-search answers (the search start first), and the event document the client builds.
void RecordSearch()
{
    devsim::Commands commands(Config(devsim::Kind::kRecorder, 4, 2, 1));
    const uint64_t start = 1700000000 - 1700000000 % 86400;
    const uint64_t ends[] = {start + 86399, start + 3 * 86400};
    for (int i = 0; i < 2; ++i) {
        // Start, end, one channel, every type; then the channel's node ID and number.
        Bytes request = Cat(U64(start), U64(ends[i]));
        request.insert(request.end(), {1, 0, 0, 0});
        request = Cat(request, U32(0x1001));
        request.insert(request.end(), {uint8_t(i), 0, 0, 0});
        const Bytes reply = Answer(commands, 0x801, request);
        Write("fuzz_record_search", "devsim_day" + std::to_string(i), Cat(U64(start), reply));
        CMarkupSTL doc;
        std::vector<PlaybackTimeSection> raw;
        RecordSearchReply::BuildEventDocument(reply.data(), reply.size(), doc, raw);
        Write("fuzz_markup", "event_items" + std::to_string(i) + ".xml", doc.GetDoc());
    }
}

// Preset and cruise answers, and the list documents the client builds from them.
void PtzLists()
{
    devsim::Commands commands(Config(devsim::Kind::kRecorder, 4, 2, 1));
    const uint32_t channel = 0x1001;
    commands.SetPresets(channel, {{1, "door"}, {2, "gate"}, {3, std::string(36, 'x')}, {255, "\xe5\x89\x8d\xe9\x97\xa8"}});
    commands.SetCruises(channel, {{1, "round"}, {2, "night"}});
    const Bytes request = Cat(U32(channel), {0, 0, 0, 0});
    const Bytes presets = Answer(commands, 0xB03, request);
    const Bytes cruises = Answer(commands, 0xB04, request);
    Write("fuzz_ptz_list", "devsim_presets", presets);
    Write("fuzz_ptz_list", "devsim_cruises", cruises);
    for (const bool isPresets : {true, false}) {
        const Bytes& reply = isPresets ? presets : cruises;
        CMarkupSTL doc;
        PTZListDocument::Build(reply.data(), reply.size(), isPresets, doc);
        const std::string name = isPresets ? "preset_list.xml" : "cruise_list.xml";
        Write("fuzz_ptz_list", name, doc.GetDoc());
        Write("fuzz_markup", name, doc.GetDoc());
    }
}

// Device log answers, after a type mask of every type and of one.
void DeviceLog()
{
    devsim::Commands commands(Config(devsim::Kind::kRecorder, 4, 2, 1));
    devsim::LogEntry entry;
    entry.address[0] = 192, entry.address[1] = 168, entry.address[3] = 7;
    std::vector<devsim::LogEntry> entries;
    for (uint32_t i = 0; i < 6; ++i) {
        entry.type = (0x10u << (i % 4)) | (i % 3);
        entry.time = 1700000000 + 60 * i;
        entry.user = i == 5 ? std::string(64, 'u') : "admin";
        entries.push_back(entry);
    }
    commands.SetLogEntries(entries);
    Bytes request = Cat(U32(0xFFFFFFFFu), U32(1600000000));
    request = Cat(request, U32(1800000000));
    request.resize(24);
    const Bytes reply = Answer(commands, 0x403, request);
    Write("fuzz_device_log", "devsim_all", Cat(U32(0xFFFFFFFFu), reply));
    Write("fuzz_device_log", "devsim_one_type", Cat(U32(0x20), reply));
}

// Notices of a recorder: alarms (the node tree of that target has 2 channels and 2 inputs),
// channel names and stream information (2 channels).
void Notices()
{
    struct Alarm {
        uint8_t kind, index, state;
    };
    const Alarm alarms[] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 0}};
    for (const Alarm& a : alarms) {
        Bytes p(8, 0);
        w::PutU32(p.data(), 0x10000u + a.kind);
        p[4] = a.kind;
        p[5] = a.index;
        p[6] = a.state;
        Write("fuzz_alarm_notice", "alarm_" + std::to_string(a.kind) + "_" + std::to_string(a.index), p);
    }
    // 44-byte records: device node ID, channel number, 3 zero bytes, 36-byte name.
    const uint32_t device = 500;
    Bytes names;
    const std::string texts[] = {"front door", std::string(36, 'n')};
    for (uint8_t ch = 0; ch < 2; ++ch) {
        uint8_t rec[44] = {};
        w::PutU32(rec, device);
        rec[4] = ch;
        std::memcpy(rec + 8, texts[ch].data(), texts[ch].size());
        names.insert(names.end(), rec, rec + 44);
    }
    Write("fuzz_quillet_notice", "channel_names", names);
    const std::string info = devsim::StreamInfoText(device + 1, {{"1920x1080", 25}, {"704x576", 12}});
    Write("fuzz_quillet_notice", "stream_info", info);
}

// Greetings of the three device kinds and frames of a login exchange.
void Wire()
{
    // The greeting kinds of a recorder, a camera and a mobile recorder.
    for (const uint32_t kind : {0u, 2u, 4u}) {
        w::Greeting g;
        g.kind = kind;
        g.number = 17;
        uint8_t out[w::kGreetingSize];
        w::EncodeGreeting(g, out);
        Write("fuzz_net_greeting", "kind" + std::to_string(g.kind), out, sizeof out);
    }
    Bytes stream;
    w::FrameHeader h;
    h.kind = w::kRequest;
    h.command = 0x903;
    h.sequence = 1;
    const std::string get = "<request><item name=\"device\"/></request>";
    w::AppendFrame(stream, h, get.data(), uint32_t(get.size()));
    Write("fuzz_net_frame", "one_request", stream);
    h.kind = w::kNotice;
    h.command = 0xA01;
    const uint8_t alarm[8] = {1, 0, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 3; ++i)
        w::AppendFrame(stream, h, alarm, sizeof alarm);
    w::AppendFrame(stream, h, nullptr, 0);
    Write("fuzz_net_frame", "request_and_notices", stream);
}

// Search replies of a recorder and a camera, alone and as a sequence of datagrams.
void Search()
{
    devsim::SearchDevice recorder;
    const uint8_t mac[6] = {0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f};
    std::memcpy(recorder.mac, mac, 6);
    recorder.kind = 3;
    recorder.firmware = 0x01020304;
    recorder.address = "192.168.1.20";
    recorder.mask = "255.255.255.0";
    recorder.gateway = "192.168.1.1";
    recorder.nicField = "eth0";
    devsim::SearchDevice camera = recorder;
    camera.kind = 2;
    camera.mac[5] = 0x60;
    camera.address = "192.168.1.21";
    camera.extra1 = "10.0.0.21";
    const Bytes one = devsim::BuildSearchReply(recorder);
    Write("fuzz_pingwen", "recorder", one);
    Write("fuzz_pingwen", "recorder_and_camera", Cat(one, devsim::BuildSearchReply(camera)));
}

// Media packets: a key video frame, an audio frame with its encoding type, and a header-only
// stream type; the same audio packets for the talk check.
void Frames()
{
    using namespace VEYRA_DEFINE;
    auto packet = [](uint8_t streamType, uint8_t frameKind, bool frameHeader, const Bytes& ex, size_t dataLen) {
        _stream_header_info s;
        std::memset(&s, 0, sizeof s);
        s.magic = STREAM_HEADER_MAGIC;
        s.streamType = streamType;
        s.keyFrame = frameKind == 1 ? 0 : 1;
        s.channelID = 0x1001;
        s.sendIndex = 3;
        Bytes out(sizeof s);
        Bytes body;
        if (frameHeader) {
            _frame_header_info f;
            std::memset(&f, 0, sizeof f);
            f.frameKind = frameKind;
            f.exDataLen = uint8_t(ex.size());
            f.dataLen = uint32_t(dataLen);
            f.time = 133400000000000000ull;
            body.resize(sizeof f);
            std::memcpy(body.data(), &f, sizeof f);
            body.insert(body.end(), ex.begin(), ex.end());
        }
        body.resize(body.size() + dataLen, 0x5a);
        s.length = uint32_t(body.size());
        std::memcpy(out.data(), &s, sizeof s);
        return Cat(out, body);
    };
    const Bytes video = packet(1, 0, true, {}, 200);
    const Bytes audio = packet(3, 1, true, {0, 0, 0x11, 0, 8, 0, 0, 0}, 160);
    const Bytes bare = packet(11, 0, false, {}, 64);
    Write("fuzz_frame_data", "video", video);
    Write("fuzz_frame_data", "audio", audio);
    Write("fuzz_frame_data", "no_frame_header", bare);
    Write("fuzz_talk_packet", "audio", audio);
    Write("fuzz_talk_packet", "video", video);
}

// Configuration packs of a device with channels and inputs, and the export file that carries one.
void Packs()
{
    using namespace CONFIGPACK_STRUCT;
    const unsigned int none = 0;
    _ncfg_device_info dev;
    std::memset(&dev, 0, sizeof dev);
    dev.nodeID = 0x1000;
    dev.nodeType = 0x102;
    dev.channelCount = 2;
    dev.sensorCount = 1;
    std::strcpy(dev.name, "recorder");
    std::vector<_ncfg_device_ch_info> channels(2);
    for (unsigned n = 0; n < 2; ++n) {
        std::memset(&channels[n], 0, sizeof channels[n]);
        channels[n].deviceID = dev.nodeID;
        channels[n].channelNumber = n;
        channels[n].nodeID = dev.nodeID + 1 + n;
    }
    CConfigPack model;
    model.AddListItemInfo(std::vector<_ncfg_device_info>{dev}, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
    model.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
    // An export carries the accounts; the check wants a super administrator among them.
    _user_info super;
    std::memset(&super, 0, sizeof super);
    std::strcpy(super.name, "admin");
    super.userID = 0x2000;
    super.userLevel = 5;
    model.AddListItemInfo(std::vector<_user_info>{super}, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, OPERATOR_ADD, none);
    char* buf = nullptr;
    const int len = model.GetBlockBuf(buf);
    Write("fuzz_config_pack", "device_and_channels", buf, size_t(len));

    // As the configuration export writes it: settings files, then the database pack.
    CConfigPack pack;
    auto block = [&](uint32_t id, const void* data, int size) {
        _ncfg_item_head head{};
        head.itemID = id;
        head.recordCount = 1;
        head.operatorType = OPERATOR_ADD;
        head.recordSize = uint64_t(size);
        head.dataLength = uint64_t(size);
        pack.SetConfigBlockByItem(head, static_cast<const char*>(data), size);
    };
    const std::string ini = "[General]\nlanguage=en\n";
    const std::string cfg = "<config><item name=\"skin\" value=\"dark\"/></config>";
    const std::string ids = std::string(16, '\x01');
    block(ExportFile::BLOCK_APP_INI, ini.data(), int(ini.size()));
    block(ExportFile::BLOCK_APP_BASIC_CFG, cfg.data(), int(cfg.size()));
    block(ExportFile::BLOCK_NODE_ID_VALUE, ids.data(), int(ids.size()));
    block(ExportFile::BLOCK_DATABASE, buf, len);
    model.ReleaseConfigData(buf);
    char* payload = nullptr;
    const int payloadLen = pack.GetBlockBuf(payload);
    Write("fuzz_config_pack", "export_payload", payload, size_t(payloadLen));
    unsigned char header[ExportFile::HEADER_SIZE];
    ExportFile::BuildHeader(uint64_t(payloadLen), header);
    Bytes file(header, header + sizeof header);
    file.insert(file.end(), payload, payload + payloadLen);
    Write("fuzz_export_file", "export", file);
    Write("fuzz_export_file", "payload", payload, size_t(payloadLen));
    pack.ReleaseConfigData(payload);
}

// Motion records after a window size: a full grid, a partial one, and one too wide to edit.
void MotionGrids()
{
    struct Grid {
        const char* name;
        uint32_t columns, rows;
        uint32_t fill;
    };
    const Grid grids[] = {{"full_22x18", 22, 18, 0x3FFFFF}, {"stripes_16x12", 16, 12, 0xAAAA}, {"wide_44x36", 44, 36, 1}};
    for (const Grid& g : grids) {
        MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO record;
        std::memset(&record, 0, sizeof record);
        record.columns = g.columns;
        record.rows = g.rows;
        const uint32_t words = (g.columns - 1) / 32 + 1;
        for (uint32_t i = 0; i < g.rows * words && i < 128; ++i)
            record.area[i] = g.fill;
        record.sensitivity = 4;
        Bytes out = {0x80, 0x02, 0xE0, 0x01}; // 640 x 480
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        out.insert(out.end(), p, p + sizeof record);
        Write("fuzz_motion_grid", g.name, out);
    }
}

// Channel drops (three big-endian words) and snapshot name parts.
void PlaybackInputs()
{
    const uint8_t drop[12] = {0, 0, 0x10, 0, 0, 0, 0x10, 1, 0, 0, 1, 2};
    Write("fuzz_playback_input", "drop", drop, sizeof drop);
    Write("fuzz_playback_input", "name", std::string("Front door 2026-12-17 \xe5\x89\x8d\xe9\x97\xa8"));
}

// The log-file target's inputs, each in its in-memory form and (top bits of the first byte) its
// form through the files: the valid log whole (odd first byte), that log as it is (even first
// byte, no damage), cut short, and with its header and first page spoilt.
void LogFiles()
{
    const std::string dir = FuzzLogMakeDir();
    const std::string base = FuzzLogMakeBase(dir);
    ::rmdir(dir.c_str());
    if (base.empty()) {
        std::fprintf(stderr, "fuzz_seeds: no log file\n");
        g_failed = true;
        return;
    }
    const size_t half = base.size() / 2;
    struct Input {
        const char* name;
        Bytes bytes;
    };
    const Input inputs[] = {
        {"whole", Cat({1}, Bytes(base.begin(), base.end()))},
        {"undamaged", {0}},
        {"cut", {0, uint8_t(half), uint8_t(half >> 8)}},
        // No cut (beyond the file), then offset and value triples: the header's page size and the
        // first page's type.
        {"spoilt", {0, 0xFF, 0xFF, 16, 0, 0x10, 100, 0, 0x0A}},
    };
    for (const Input& in : inputs) {
        Write("fuzz_log_file", std::string(in.name) + "_in_memory", in.bytes);
        Bytes road = in.bytes;
        road[0] |= 0xC0;
        Write("fuzz_log_file", std::string(in.name) + "_through_files", road);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    g_root = argv[1];
    ::mkdir(g_root.c_str(), 0755);
    DeviceDocuments();
    RecordSearch();
    PtzLists();
    DeviceLog();
    Notices();
    Wire();
    Search();
    Frames();
    Packs();
    MotionGrids();
    PlaybackInputs();
    LogFiles();
    return g_failed ? 1 : 0;
}
