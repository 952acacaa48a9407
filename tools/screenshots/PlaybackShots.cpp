// playback_screenshots <output folder>: the playback pieces from fixture data in real windows of
// the current platform, in English and Chinese: the time scale with rows of every record colour and
// a backup span, the record event list, the download task list with three rows, the target-path
// dialog, the backup page with its tree, and the playback page's side bar; writes
// playback_<what>_<lang>_<platform>.png and exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTimer>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PBRecordEventList.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/PlaybackViewTopWnd.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/markup/MarkupSTL.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/screenshots/ShotSettings.h"
#include "tools/screenshots/ShotSupport.h"

using namespace tandrel_test;
using namespace CONFIGPACK_STRUCT;

namespace {

// Seconds since midnight, the unit of the event times on the time scale: H(4, 30) is 4 * 3600 + 30
// * 60 = 16200.
constexpr unsigned H(int hour, int minute = 0) { return unsigned(hour * 3600 + minute * 60); }

using shots::Grab;

MV_INTERACTION_DEF::_event_info Seg(unsigned start, unsigned end, unsigned type)
{
    MV_INTERACTION_DEF::_event_info e;
    e.start = start;
    e.end = end;
    e.type = type;
    return e;
}

// Puts all nodes into one pack and hands it over in a single update, so it must run after
// TANDREL_Initial and before Shoot builds its widgets. Ids 1 to 8 each belong to one node across
// devices, channels and areas; keep them unique. Shoot relies on two of them: the event list uses
// 4 (Camera 2) and the backup page looks up 1 (Area 1).
void FillNodes()
{
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, std::vector<_ncfg_device_info>{Device(2, "DVR-1"), Device(6, "IPC-Gate", 0x103)})
        .Add(CH, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(2, 0, 3, "Camera 1"), Channel(2, 1, 4, "Camera 2"),
                                               Channel(2, 2, 5, "Camera 3"), Channel(6, 0, 7, "Gate")})
        .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(1, "Area 1"), Area(8, "Yard")})
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(2, 1), Relation(8, 1), Relation(7, 8)});
    TANDREL_UpdateNodeInfo(&b);
}

// Runs once per language. Each block builds its widget afresh, fills it, grabs it and destroys it
// before the next block begins, so texts come from the language loaded at that moment. The
// download dialog is the exception: it is a shared instance that outlives the call.
QStringList Shoot(const QDir& out, const QString& suffix)
{
    QStringList written;
    {
        PlaybackTimeSlider slider;
        slider.resize(1100, 250);
        slider.resetByCount(6, false);
        // Each row uses its own entry for the first two spans and the entry three further on for
        // the last: row 0 ends with 0x8, and row 5 wraps round to index 2, 0x4. The second span
        // starts ten minutes later per row, from 8:00 in row 0 to 8:50 in row 5.
        const unsigned types[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x5};
        for (int row = 0; row < 6; ++row)
            slider.resetChannelEvent(row, {Seg(H(1), H(4, 30), types[row]), Seg(H(8) + 600 * row, H(13), types[row]),
                                           Seg(H(18), H(23, 45), types[(row + 3) % 6])});
        slider.SelectChannel(2);
        // The two backup slots take no time argument, so the play position must be set before each
        // one: 9:30 for the beginning, 11:15 for the end. The last move, to 10:20, leaves the
        // position inside the span.
        slider.slot_HandSetPlayPos(H(9, 30), 2);
        slider.slot_SetBackupBeginTime();
        slider.slot_HandSetPlayPos(H(11, 15), 2);
        slider.slot_SetBackupEndTime();
        slider.slot_HandSetPlayPos(H(10, 20), 2);
        written << Grab(&slider, out, "playback_time_scale_" + suffix);
    }
    {
        PBRecordEventList list;
        CMarkupSTL doc;
        // Times are in seconds, giving events of 60, 15 and 10 minutes. The third element starts
        // before the second, so the document is not in time order. ItemCount matches the number of
        // elements.
        doc.SetDoc("<EventItem><ItemCount>3</ItemCount>"
                   "<Element><NodeID>4</NodeID><Type>1</Type><StartTime>1714550400</StartTime><EndTime>1714554000</EndTime></Element>"
                   "<Element><NodeID>4</NodeID><Type>4</Type><StartTime>1714557600</StartTime><EndTime>1714558500</EndTime></Element>"
                   "<Element><NodeID>4</NodeID><Type>8</Type><StartTime>1714554600</StartTime><EndTime>1714555200</EndTime></Element>"
                   "</EventItem>");
        list.AppendDocument(doc, 0xC02);
        list.ShowEventList();
        list.resize(722, 300);
        written << Grab(&list, out, "playback_event_list_" + suffix);
    }
    {
        DownLoadTaskDlg* tasks = DownLoadTaskDlg::Instance();
        // The instance is shared between the language runs, so the list is emptied before filling
        // and again after the picture.
        tasks->RemoveAllDownloadTask();
        for (unsigned s : {600u, 601u, 602u})
            tasks->AddDownloadTask(s, 1714550400, 1714554000);
        // 1714551300 is 900 seconds into a 3600 second range, a quarter of the way. Tasks 600 and
        // 602 get no progress.
        tasks->UpdatePercentByFrameTime(601, 1714551300);
        tasks->resize(740, 600);
        written << Grab(tasks, out, "download_task_list_" + suffix);
        tasks->RemoveAllDownloadTask();
    }
    {
        PBPathShowAndModify dialog;
        dialog.field()->setText(QStringLiteral("/srv/backup/"));
        written << Grab(&dialog, out, "backup_target_path_" + suffix);
    }
    {
        PBBackupByTime page;
        QApplication::processEvents();
        // Without an item for the area the picture is still taken, just with nothing ticked.
        if (QTreeWidgetItem* area = page.tree()->GetTreeItemByNodeID(1))
            area->setCheckState(0, Qt::Checked);
        page.timeSlider()->resetByCount(3, true);
        for (int row = 0; row < 3; ++row) {
            // The spans meet at 9:00. The shift gives rows 0 and 2 type 0x4 and row 1 type 0x8.
            page.timeSlider()->resetChannelEvent(row, {Seg(H(2), H(9), 0x2), Seg(H(9), H(10, 30), 0x4 << (row % 2))});
            page.timeSlider()->SetChannelTips(row, QStringLiteral("Area 1: DVR-1_Camera %1").arg(row + 1));
        }
        written << Grab(&page, out, "backup_page_" + suffix);
    }
    {
        PlaybackViewTopWnd frame(nullptr, 77);
        frame.resize(1280, 800);
        QApplication::processEvents();
        frame.GetTimeSlider()->resetByCount(4, false);
        // Only the first of the four rows gets events; the others stay empty.
        frame.GetTimeSlider()->resetChannelEvent(0, {Seg(H(0), H(6), 0x2), Seg(H(6), H(7), 0x4)});
        frame.GetControlBar()->tree()->expandAll();
        written << Grab(&frame, out, "playback_page_" + suffix);
    }
    return written;
}

} // namespace

const char kUsage[] = "playback_screenshots <output folder>";

int main(int argc, char** argv)
{
    // Help is answered before QApplication exists, so it needs no display.
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    shots::Settings settings;
    TANDREL_Initial(0x1201);
    FillNodes();
    // The path dialog complains about the missing stored folder: such boxes are closed.
    QTimer closer;
    // A modal box runs its own event loop, which still delivers this timer, so the box is rejected
    // within about 20 ms and the blocked call returns. Other modal widgets are left alone, and
    // with none open the cast gives null.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    closer.start(20);
    const QStringList written =
        shots::InBothLanguages(KORVEL_SOURCE_DIR "/data", [&](const QString& suffix) { return Shoot(out, suffix); });
    // The task dialog is a widget that outlives Shoot, so it is released here, while the node
    // tree, settings and application still exist.
    DownLoadTaskDlg::Release();
    TANDREL_Quit();
    settings.Close();
    LANGUAGE_SRC_Quit();
    return shots::CheckWritten("playback_screenshots", written, out);
}
