// devsync_screenshots <output folder>: the device-synchronous playback page from fixture data in a
// real window of the current platform, in English and Chinese: the side bar with its legend and
// tree, the video pane's sixteen windows with its toolbar, the time scale with two rows, and the
// context menu of a window; writes devsync_<what>_<lang>_<platform>.png and exits non-zero when a
// file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devsync/DevSynPBVideoDisplay.h"
#include "corvane/devsync/DevSynPBViewTopWnd.h"
#include "corvane/devsync/DevSynPlaybackOPCtrl.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/screenshots/ShotSettings.h"
#include "tools/screenshots/ShotSupport.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

constexpr unsigned H(int hour, int minute = 0) { return unsigned(hour * 3600 + minute * 60); }

MV_INTERACTION_DEF::_event_info Seg(unsigned start, unsigned end, unsigned type)
{
    MV_INTERACTION_DEF::_event_info e;
    e.start = start;
    e.end = end;
    e.type = type;
    return e;
}

void FillNodes()
{
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(2, "DVR")})
        .Add(CH, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(2, 0, 3, "Camera 1"), Channel(2, 1, 4, "Camera 2"),
                                               Channel(2, 2, 5, "Camera 3"), Channel(2, 3, 6, "Camera 4")})
        .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "Area 1")})
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(2, 1)});
    TANDREL_UpdateNodeInfo(&b);
}

QStringList Shoot(const QDir& out, const QString& suffix)
{
    QStringList written;
    DevSynPBViewTopWnd frame(nullptr, 78);
    frame.resize(1280, 800);
    // The windows of a controller of their own: no view is registered here.
    CDevSynPlaybackOPCtrl ctrl(78);
    ctrl.InitialDisplay(frame.GetVideoDisplay()->GetDisplayFrame());
    ctrl.LoadInfo();
    frame.GetVideoDisplay()->UpdateButtonState(16);
    QApplication::processEvents();
    frame.GetTimeSlider()->resetByCount(16, false);
    frame.GetTimeSlider()->resetChannelEvent(0, {Seg(H(0), H(6), 0x2), Seg(H(6), H(7), 0x4), Seg(H(9), H(11), 0x1)});
    frame.GetTimeSlider()->resetChannelEvent(1, {Seg(H(0), H(6), 0x2), Seg(H(14), H(15), 0x8)});
    frame.GetResourceCtrl()->tree()->expandAll();
    frame.show();
    shots::Settle(&frame);
    ctrl.GetDisplayWndManager()->OnSize();
    shots::Settle(&frame);
    written << shots::SaveWindow(&frame, out, "devsync_view_" + suffix);

    // The menu of a window with a record, as the pane fills it.
    BEXMenu menu;
    for (const char* id : {"IDCS_SNAP", "IDCS_OPEN_AUDIO", "IDCS_CLOSE_CHANNEL"})
        menu.addAction(LANGUAGE_SRC_GetResourceString(id));
    menu.addSeparator();
    menu.addAction(LANGUAGE_SRC_GetResourceString("IDCS_FULL_SCREEN"));
    menu.addAction(LANGUAGE_SRC_GetResourceString("IDCS_DOWNLOAD_BYTIME"));
    menu.popup(frame.mapToGlobal(QPoint(500, 200)));
    shots::Settle(&menu);
    written << shots::SaveWindow(&menu, out, "devsync_context_menu_" + suffix);
    menu.hide();
    frame.hide();
    ctrl.Quit();
    return written;
}

} // namespace

const char kUsage[] = "devsync_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    shots::Settings settings;
    TANDREL_Initial(0x1201);
    FillNodes();
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    closer.start(20);
    const QStringList written =
        shots::InBothLanguages(KORVEL_SOURCE_DIR "/data", [&](const QString& suffix) { return Shoot(out, suffix); });
    TANDREL_Quit();
    settings.Close();
    LANGUAGE_SRC_Quit();
    return shots::CheckWritten("devsync_screenshots", written, out);
}
