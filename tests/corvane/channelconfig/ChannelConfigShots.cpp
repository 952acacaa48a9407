// channelconfig_screenshots <output folder> <en|zh> [--x11]: logs a simulated recorder (4
// channels) and camera in through libquillet, opens each channel page through the registry with a
// channel's node ID, waits for the reply and the preview's first decoded picture, and writes
// channelconfig_<page>[_ipc]_<lang>.png. Exits non-zero when a file is missing, empty or one flat
// colour, when the preview area is one flat colour, or when a page still waits.
#include <QApplication>
#include <QDomDocument>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZTrackSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/HelperBase.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/zorvan/zorvan_testing.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devconfig/ConfigShots.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"
#include "tools/screenshots/ShotSupport.h"

using namespace config_shots;

namespace {

// Wraps one plain struct in a block header and adds its raw bytes to the pack. T has to be a
// fixed-layout record without pointers or owning members, since it goes in as sizeof(T) bytes.
// With a record count of 1, recordSize and dataLength are the same number. Calling it again on the
// same pack adds another one-record block, as the two alarm rules do.
template <class T>
void AddRecord(CConfigPack& pack, unsigned int item, const T& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = item;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record));
}

// Two streams for the preview, every capability.
void SetStreams(unsigned channel)
{
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
    // Zeroing the whole struct also terminates the text: strncpy below writes at most sizeof - 1
    // characters, so the last byte stays 0.
    std::memset(&s, 0, sizeof s);
    s.nodeID = channel;
    std::strncpy(s.streamInfo, "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>", sizeof s.streamInfo - 1);
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, s);
    TANDREL_UpdateNodeInfo(&pack);
}

// One colour over the rectangle of the image (every third pixel).
bool Flat(const QImage& image, QRect area)
{
    // Clipping keeps pixel() within the image. A null image or an area wholly outside it counts as
    // flat, so a picture that could not be read fails the check instead of passing it.
    area = area.intersected(image.rect());
    if (image.isNull() || area.isEmpty())
        return true;
    const QRgb first = image.pixel(area.topLeft());
    // Both directions step by 3, and one differing sample settles the answer. Detail that falls
    // only between the samples goes unnoticed.
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// Adapter between the shortcut registry and a page: the registry runs the command, which hands the
// node ID and jump parameters to the page. It borrows the page and never deletes it.
class OpenCmd : public CExeShortcutCmdObject
{
public:
    explicit OpenCmd(DeviceMonitorSpotConfigBaseDlg* page) : m_page(page) {}
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override
    {
        return m_page->SetExeParam(target, param);
    }
    // show() returns nothing, so the comma expression supplies the true result.
    bool Show() override { return m_page->show(), true; }
    bool Hide() override { return true; }

private:
    DeviceMonitorSpotConfigBaseDlg* m_page;
};

// One row of the table in main. The page is given as a factory, not an object, so that each dialog
// is built only in its own turn, once the libraries run and the previous page is gone.
struct Shot {
    QString name;
    std::function<DeviceMonitorSpotConfigBaseDlg*()> make;
    unsigned id;
    const char* cmdid;
    unsigned channel;
    // Run on the loaded page before the grab; false when the page does not show what it should.
    std::function<bool(DeviceMonitorSpotConfigBaseDlg*)> prepare = nullptr;
};

// The client's rules and schedules that the client-side pages show: a pop-up camera for the
// motion and video-loss alarms of the recorder's first channel, and its record schedule.
void StoreClientRules()
{
    HALVARD_Initial(0x1201);
    CConfigPack rules;
    unsigned long long id = 70;
    // Each alarm type gets its own rule and its own index: type 1 is stored under 70 and type 3
    // under 71.
    for (unsigned char type : {1, 3}) {
        CONFIGPACK_STRUCT::_alarm_trigger_info rule{};
        rule.indexID = id++;
        rule.aduNodeID = 60;
        // A channel's node ID is the device's ID plus its one-based position, so + 1 names the
        // first channel of the recorder here and of the camera below.
        rule.alarmNodeID = kRecorder + 1;
        rule.alarmType = type;
        rule.triggerType = 2;
        rule.triggerInfo1 = kCamera + 1;
        AddRecord(rules, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_TRIGGER_INFO, rule);
    }
    HALVARD_UpdateInfo(&rules);
    CConfigPack schedule;
    CONFIGPACK_STRUCT::_node_schedule_info record{kRecorder + 1, 80};
    AddRecord(schedule, CONFIGPACK_DATA_ITEM_ID::ITEM_RECORD_SCHEDULE, record);
    TANDREL_UpdateNodeInfo(&schedule);
}

// A control-drag over the preview from one point of the box to another.
void Drag(QWidget* page, QWidget* box, QPoint from, QPoint to)
{
    // The points are given in the box's coordinates, but the events go to the page, so each is
    // mapped to the screen and from there into the page. sendEvent delivers directly, so the page
    // has handled the whole drag by the time this function returns.
    const QPoint a = box->mapToGlobal(from), b = box->mapToGlobal(to);
    // Control is held on the press alone; the move and the release carry no modifier.
    QMouseEvent press(QEvent::MouseButtonPress, page->mapFromGlobal(a), a, Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    QApplication::sendEvent(page, &press);
    QMouseEvent move(QEvent::MouseMove, page->mapFromGlobal(b), b, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    // Qt's button state describes the moment after the event: the release names the left button as
    // its cause and reports none still down, while the move has no causing button but the left one
    // held.
    QMouseEvent release(QEvent::MouseButtonRelease, page->mapFromGlobal(b), b, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(page, &release);
}

// A block of cells chosen over the picture; their green outlines then show in the preview.
bool SelectBlock(DeviceMonitorSpotConfigBaseDlg* page)
{
    // The cast holds because only the motion_area row uses this function, and its factory builds
    // this very class. Attaching it to another row would make the cast invalid.
    auto* motion = static_cast<DeviceMonitorSpotMotionDetectionDlg*>(page);
    // Clearing comes first so that the count below reflects the drag and not cells the device had
    // already reported.
    motion->clearButton()->click();
    Drag(page, page->previewLabel(), QPoint(120, 90), QPoint(260, 190));
    int cells = 0;
    // The area is a bitmap with one bit per cell, so the set bits of all words are summed; a word
    // of 0x7 adds 3.
    for (uint32_t word : motion->area().area)
        cells += __builtin_popcount(word);
    return cells > 0;
}

// Outline pixels of the motion grid in the preview.
int GreenPixels(const QImage& image, QRect area)
{
    // Unlike Flat, this visits every pixel, because a thin outline could slip between samples. The
    // comparison adds 0 or 1: pure green (0, 255, 0) counts, a paler (90, 255, 90) does not.
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
        }
    return n;
}

bool Decoded(DeviceMonitorSpotConfigBaseDlg* page)
{
    // Goes from the preview's port to its player and from there to the decoder's counters. Port 0
    // means there is no player yet. The && order matters: the counters are read only after
    // GetPortCounters has filled them. It returns false at any missing step, so it can be polled.
    const int port = page->previewCtrl()->PortOf(0);
    CSinglePlay* player = port ? CPlayerManager::Instance()->PlayerOf(port) : nullptr;
    zorvan_testing::PortCounters c;
    return player && zorvan_testing::GetPortCounters(player->GetPort(), c) && c.decoded > 0;
}

// Three presets and two cruises on the recorder's second channel.
bool SeedPtzLists(devsim::Device& device)
{
    // Edits the simulated device's configuration as XML: read the document, change the tree, write
    // it back. The pages later show these lists as the device's own.
    QDomDocument doc;
    if (!doc.setContent(QString::fromStdString(device.Requests().ConfigDocument())))
        return false;
    QDomElement channel = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
    // The index attribute counts from 0, so "1" is the channel with node ID kRecorder + 2, the one
    // the preset and cruise pages open.
    while (!channel.isNull() && channel.attribute("index") != QLatin1String("1"))
        channel = channel.nextSiblingElement("channel");
    QDomElement ptz = channel.firstChildElement("ptz");
    QDomElement presets = ptz.firstChildElement("presets");
    QDomElement cruises = ptz.firstChildElement("cruises");
    // Looking up a child of a null QDomElement gives another null element, so this one test also
    // covers a missing channel or ptz element.
    if (presets.isNull() || cruises.isNull())
        return false;
    while (presets.hasChildNodes())
        presets.removeChild(presets.firstChild());
    const char* const names[] = {"Gate", "Car park", "Lobby door"};
    for (int n = 0; n < 3; ++n) {
        QDomElement preset = doc.createElement("preset");
        // Preset indexes start at 1, whereas the cruise indexes below start at 0.
        preset.setAttribute("index", QString::number(n + 1));
        preset.setAttribute("switch", "off");
        // Names are stored as Base64: in the element's text for a preset, in the name attribute
        // for a cruise.
        preset.appendChild(doc.createTextNode(QByteArray(names[n]).toBase64()));
        presets.appendChild(preset);
    }
    const char* const tours[] = {"Perimeter", "Entrance"};
    for (int n = 0; n < 2; ++n) {
        QDomElement cruise = doc.createElement("cruise");
        cruise.setAttribute("index", QString::number(n));
        cruise.setAttribute("name", QString::fromLatin1(QByteArray(tours[n]).toBase64()));
        // Has to agree with the number of points the next loop adds.
        cruise.setAttribute("cruisepointcount", "2");
        for (int p = 0; p < 2; ++p) {
            QDomElement point = doc.createElement("cruise_point");
            // Cruise 0 visits presets 1 and 2, cruise 1 visits 2 and 3, so each point refers to
            // one of the three presets made above.
            point.setAttribute("preset_index", QString::number(p + n + 1));
            point.setAttribute("dwell_speed", "4");
            point.setAttribute("dwell_time_list_sec", "5");
            cruise.appendChild(point);
        }
        cruises.appendChild(cruise);
    }
    // An indent of -1 writes the XML with no added whitespace.
    return device.Requests().SetConfigDocument(doc.toString(-1).toStdString());
}

} // namespace

const char kUsage[] = "channelconfig_screenshots <output folder> <en|zh> [--x11]";

// Returns 0 for help, 2 when Begin refuses the start and 3 when the setup fails. A finished run
// returns its failed checks plus the result of CheckWritten.
int main(int argc, char** argv)
{
    // Answered before QApplication exists, so asking for help needs no display.
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    QString lang;
    if (!config_shots::Begin(app, kUsage, "channelconfig_screenshots", out, lang))
        return 2;

    // hook, and players below, are handed to the libraries by reference or address. As locals of
    // main they outlive the shutdown calls at the end.
    CHelperBase hook;
    StartLibraries(hook);
    CStreamCtrlConcreteFactory players;
    CPlayerManager::Instance()->Initial(0, &players);
    std::vector<std::unique_ptr<devsim::Device>> sims = StartDevices();
    if (sims.empty())
        return 3;
    // Has to come before Connect, so that the lists are in place when the client first talks to
    // the recorder. sims[0] is the recorder and sims[1] the camera.
    if (!SeedPtzLists(*sims[0]))
        return 3;
    devconfig_test::AddTreeDevices({{kRecorder, 0x102, sims[0]->Port(), 4, "Lobby recorder"},
                                    {kCamera, 0x103, sims[1]->Port(), 1, "Gate camera"}});
    // Covers kRecorder + 1 to kRecorder + 4, the recorder's four channels.
    for (unsigned n = 0; n < 4; ++n)
        SetStreams(kRecorder + 1 + n);
    SetStreams(kCamera + 1);
    StoreClientRules();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
    if (!Connect("channelconfig_screenshots"))
        return 3;

    // An _ipc row repeats the page and command ID of another row with the camera's channel. That
    // works because the registry is released after each shot, so an ID is registered once at a
    // time.
    const std::vector<Shot> shots = {
        {"ptz_protocol", [] { return new DeviceMonitorSpotPTZProtocolSetupDlg; }, 0x10204f,
         "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", kRecorder + 1},
        {"ptz_preset", [] { return new DeviceMonitorSpotPTZPresetSetupDlg; }, 0x102050,
         "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", kRecorder + 2},
        {"ptz_cruise", [] { return new DeviceMonitorSpotPTZCruiseSetupDlg; }, 0x102051,
         "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", kRecorder + 2},
        {"ptz_track", [] { return new DeviceMonitorSpotPTZTrackSetupDlg; }, 0x102052,
         "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", kRecorder + 3},
        {"image", [] { return new DeviceMonitorSpotImgSetupDlg; }, 0x102045, "CMDID_MONITOR_SPOT_IMG_SETUP",
         kRecorder + 2},
        {"encoding", [] { return new DeviceMonitorSpotImgQualityDlg; }, 0x102046, "CMDID_MONITOR_SPOT_IMG_QUALITY",
         kRecorder + 1},
        {"encoding_ipc", [] { return new DeviceMonitorSpotImgQualityDlg; }, 0x102046,
         "CMDID_MONITOR_SPOT_IMG_QUALITY", kCamera + 1},
        {"display", [] { return new DeviceMonitorSpotImgDisplayDlg; }, 0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY",
         kRecorder + 2},
        {"display_ipc", [] { return new DeviceMonitorSpotImgDisplayDlg; }, 0x102047,
         "CMDID_MONITOR_SPOT_IMG_DISPLAY", kCamera + 1},
        {"motion_area", [] { return new DeviceMonitorSpotMotionDetectionDlg; }, 0x10204a,
         "CMDID_MONITOR_SPOT_MOTION_DETECTION", kRecorder + 1, SelectBlock},
        {"record", [] { return new DeviceMonitorSpotRecordSetupDlg; }, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         kRecorder + 1},
        {"record_sys", [] { return new DeviceMonitorSpotRecordSetupSysDlg; }, 0x102049,
         "CMDID_MONITOR_SPOT_RECORD_SETUP_SYS", kRecorder + 1},
        {"motion_alarm", [] { return new DeviceMonitorSpotMotionAlarmDlg; }, 0x10204b,
         "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", kRecorder + 3},
        {"motion_alarm_ipc", [] { return new DeviceMonitorSpotMotionAlarmDlg; }, 0x10204b,
         "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", kCamera + 1},
        {"motion_alarm_sys", [] { return new DeviceMonitorSpotMotionAlarmSysDlg; }, 0x10204c,
         "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", kRecorder + 1},
        {"video_loss_sys", [] { return new DeviceMonitorSpotVideoLossSysDlg; }, 0x102054,
         "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", kRecorder + 1},
        {"video_loss", [] { return new DeviceMonitorSpotVideoLossDlg; }, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS",
         kRecorder + 4},
    };
    QStringList written;
    int bad = 0;
    for (const Shot& shot : shots) {
        std::unique_ptr<DeviceMonitorSpotConfigBaseDlg> page(shot.make());
        OpenCmd cmd(page.get());
        CFunPageShortcutManager::Instance()->RegisterShortcut(shot.id, QString::fromLatin1(shot.cmdid),
                                                              QStringLiteral("IDCS_MP_IMAGE_SET"), &cmd, 0, 1);
        page->resize(1300, 900);
        CFunPageShortcutManager::Instance()->ExecuteShortcut(shot.id, shot.channel, _tagFunc_Page_Jump_Param());
        // isVisibleTo asks whether the body is shown within the page, whatever the state of the
        // page's own window.
        const bool loaded = Until([&] { return page->isLoaded() && page->body()->isVisibleTo(page.get()); }, 15000);
        // The second wait is skipped for a page that never loaded, so such a page costs 15 seconds
        // here and not 30.
        const bool decoded = loaded && Until([&] { return Decoded(page.get()); }, 15000);
        // The result is ignored on purpose: a waiting window that is still up is caught by the
        // check after the grab.
        Until([&] { return !page->waitWnd() || !page->waitWnd()->isVisible(); }, 2000);
        // A row without a prepare step counts as prepared. On a page that did not load the step is
        // not run and counts as failed.
        const bool prepared = !shot.prepare || (loaded && shot.prepare(page.get()));
        shots::Settle(page.get());
        // The decoded picture reaches the window with the next paints.
        Until([] { return false; }, 500);
        const QString name = QStringLiteral("channelconfig_%1_%2").arg(shot.name, lang);
        written << shots::SaveWindow(page.get(), out, name);
        // The picture is read back from the saved file, so the checks below judge what is on disk.
        // An unreadable file gives a null image, which Flat reports as flat.
        const QImage image(written.back());
        if (!loaded || (page->waitWnd() && page->waitWnd()->isVisible())) {
            std::fprintf(stderr, "channelconfig_screenshots: %s shows no body\n", qPrintable(name));
            ++bad;
        }
        if (Flat(image, image.rect())) {
            std::fprintf(stderr, "channelconfig_screenshots: %s is one flat colour\n", qPrintable(name));
            ++bad;
        }
        // Leaves out 2 pixels on each side, so a 400 x 300 label is checked as 396 x 296.
        // Otherwise the label's border could make an empty preview look like a picture. The
        // rectangle fits the image as long as one image pixel equals one widget unit.
        const QRect preview(page->previewLabel()->mapTo(page.get(), QPoint(2, 2)),
                            page->previewLabel()->size() - QSize(4, 4));
        // Both halves are needed: the counter shows that a frame was decoded, the pixels show that
        // it reached the window.
        if (!decoded || Flat(image, preview)) {
            std::fprintf(stderr, "channelconfig_screenshots: %s shows no picture in its preview\n", qPrintable(name));
            ++bad;
        }
        // Chosen cells must also be drawn: 49 green pixels fail, 50 pass. One page can fail
        // several checks, and each adds to bad.
        if (!prepared || (shot.prepare && GreenPixels(image, preview) < 50)) {
            std::fprintf(stderr, "channelconfig_screenshots: %s shows no chosen cells\n", qPrintable(name));
            ++bad;
        }
        // The page goes first, then the registry, while cmd is still in scope; the registry must
        // not outlive the command it was given. The next turn then registers its own command.
        page.reset();
        CFunPageShortcutManager::Release();
    }
    // Streams, client and players stop before their singletons are released, and the simulated
    // devices stop only after that, so the client is not left talking to devices that have gone.
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    QUILLET_Stop();
    CPlayerManager::Instance()->Quit();
    QUILLET_Quit();
    CAppConfigCtrl::Release();
    CAppLiveAndTalkbackStreamCtrl::Release();
    CPlayerManager::Release();
    TANDREL_ClearNodeInfo();
    for (auto& sim : sims)
        sim->Stop();
    OSPRY_Quit();
    HALVARD_Quit();
    LANGUAGE_SRC_Quit();
    return bad + shots::CheckWritten("channelconfig_screenshots", written, out);
}
