// schedule_screenshots <output folder>: shows the schedule bars and the week editor (editable with
// a brush and an erase drag under way, and read-only) in real windows of the current platform, in
// English and in Chinese; writes schedule_<what>_<lang>_<platform>.png and exits non-zero when a
// file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QMouseEvent>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/skin/SkinResources.h"
#include <QTemporaryDir>
#include <QTimer>

#include "corvane/users/ScheduleAddModifyDeleteDlg.h"
#include "corvane/users/ScheduleCreateDlg.h"
#include "corvane/users/ScheduleDeleteDlg.h"
#include "corvane/users/ScheduleModifyDlg.h"
#include "corvane/users/ScheduleModifyNameDlg.h"
#include "corvane/users/ScheduleModifyTimeSectionDlg.h"
#include "corvane/users/ScheduleSelectLocalDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/wendle/Wendle.h"
#include "lexora/Lexora.h"
#include "tools/screenshots/PaneShortcuts.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

const int kPph = 31; // the 880-pixel rows
// Horizontal pixel of a time on an 880-pixel row, where midnight lies at 18. Integer division
// drops the fraction: X(18, 30) is 18 + 558 + 15 = 591.
int X(int hour, int minute = 0) { return 18 + hour * kPph + minute * kPph / 60; }
// Seconds since midnight, as the schedule sections use them; the end of a day is written as 86400,
// which equals H(24).
constexpr int H(int hour, int minute = 0) { return hour * 3600 + minute * 60; }

// The window has to be shown and settled before saving, otherwise it may not have been painted
// yet. Hiding it keeps it out of later screen pictures.
QString Grab(QWidget* w, const QDir& out, const QString& name)
{
    w->show();
    shots::Settle(w);
    const QString path = shots::SaveWindow(w, out, name);
    w->hide();
    return path;
}

// Holds the left button down on the bar and moves it, leaving the drag on screen.
void StartDrag(QWidget* bar, int from, int to)
{
    // The events go straight to the bar in its own coordinates, without moving the real pointer.
    // No release is sent, which is what keeps the drag unfinished. A move names no button of its
    // own but reports the left one as held.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(to, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
}

// Clears first, so the result does not depend on what the week held. Day 0 is full, days 1 to 5
// have a gap from 12:00 to 13:00, day 5 adds two evening sections, the last ending at midnight,
// and day 6 has one that starts and ends on quarter hours.
void LoadWeek(ScheduleWnd& week)
{
    week.clear();
    week.addScheduleTimeSection(0, 0, 86400);
    for (int d = 1; d <= 5; ++d) {
        week.addScheduleTimeSection(d, H(8), H(12));
        week.addScheduleTimeSection(d, H(13), H(18));
    }
    week.addScheduleTimeSection(5, H(20), H(22, 30));
    week.addScheduleTimeSection(5, H(23), 86400);
    week.addScheduleTimeSection(6, H(9, 15), H(11, 45));
}

// The style selector names the object, so the dark background applies to the page and not to the
// widgets placed on it. The page has no parent: the caller deletes it, and its children go with
// it.
QWidget* Page(int width, int height)
{
    QWidget* page = new QWidget;
    page->setObjectName(QStringLiteral("schedulePage"));
    page->setStyleSheet(QStringLiteral("QWidget#schedulePage { background-color: rgb(37,38,39); }"));
    page->setFixedSize(width, height);
    return page;
}

// Creating the schedule only fills the pack; the update then passes it on to the schedule library.
// SCHE_Initial must have run before. The returned id is how the pages refer to the schedule.
unsigned int AddSchedule(const char* name, const std::vector<SCHE_TIME_SECTION>& week)
{
    CConfigPack pack;
    const unsigned int id = CARROW_CreateSchedule(pack, name, week.data(), int(week.size()));
    SCHE_UpdateInfo(&pack);
    return id;
}

QString GrabPage(QWidget* w, const QDir& out, const QString& name, QSize size = QSize(1280, 860))
{
    w->resize(size);
    return Grab(w, out, name);
}

// The schedule pages with three schedules in the library.
QStringList ShootPages(const QDir& out, const QString& suffix, unsigned int work)
{
    // Every page lives in its own block and is gone before the next one is built. Pages that work
    // on an existing schedule get the id of "Work" through SetExeParam before they are shown.
    QStringList written;
    {
        ScheduleAddModifyDeleteDlg page;
        page.resize(1400, 900);
        // Shown and settled once at its final size before GrabPage shows it again for the picture.
        page.show();
        shots::Settle(&page);
        written << GrabPage(&page, out, "schedule_list_" + suffix, QSize(1400, 900));
    }
    {
        ScheduleModifyDlg page;
        page.SetExeParam(work, _tagFunc_Page_Jump_Param());
        written << GrabPage(&page, out, "schedule_menu_" + suffix);
    }
    {
        ScheduleModifyNameDlg page;
        page.SetExeParam(work, _tagFunc_Page_Jump_Param());
        written << GrabPage(&page, out, "schedule_rename_" + suffix);
    }
    {
        ScheduleDeleteDlg page;
        page.SetExeParam(work, _tagFunc_Page_Jump_Param());
        written << GrabPage(&page, out, "schedule_delete_" + suffix);
    }
    {
        ScheduleCreateDlg page;
        page.resize(1100, 900);
        page.show();
        shots::Settle(&page);
        // The name and sections are entered after the page has been shown, as an operator would do
        // it.
        page.nameEdit()->setText(QStringLiteral("Weekend"));
        page.week()->addScheduleTimeSection(0, 0, 86400);
        page.week()->addScheduleTimeSection(6, H(9), H(17));
        written << GrabPage(&page, out, "schedule_create_" + suffix, QSize(1100, 900));
    }
    {
        ScheduleModifyTimeSectionDlg page;
        page.SetExeParam(work, _tagFunc_Page_Jump_Param());
        // Called after the schedule is set, so the picture shows the page with erasing chosen.
        page.slot_eraseSchedule();
        written << GrabPage(&page, out, "schedule_timesection_" + suffix, QSize(1100, 900));
    }
    {
        ScheduleSelectLocalDlg picker(work);
        written << Grab(&picker, out, "schedule_picker_" + suffix);
    }
    return written;
}

QStringList Shoot(const QDir& out, unsigned long language, const QString& suffix, unsigned int work)
{
    // The old language is unloaded before the new one is loaded, and everything below is built
    // afterwards so that it picks up the new texts.
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
    // Must follow the language load and stay alive through ShootPages, whose task panels list
    // these links. It is destroyed on return, before the next call changes the language.
    const shots::PaneShortcuts links;
    QStringList written;

    // Leaves 20 pixels round the week: 880 + 40 = 920 wide and 589 + 40 = 629 high. Rows are 85
    // high at a step of 84, so neighbours share one line and seven of them need 7 * 84 + 1 = 589.
    QWidget* editPage = Page(920, 7 * 84 + 41);
    ScheduleWnd* edit = new ScheduleWnd(editPage);
    edit->move(20, 20);
    edit->setFixedSize(880, 7 * 84 + 1);
    edit->resizeItem(880, 85);
    LoadWeek(*edit);
    // Draws from 18:30 to 21:00 on day 1, pixels 591 to 669, in the free time after its last
    // section.
    StartDrag(edit->item(1)->bar(), X(18, 30), X(21));
    // Erase mode must be on before the press. The drag runs from 10:00 to 14:30, pixels 328 to
    // 467, and so cuts into both sections of day 3.
    edit->item(3)->setEarse(true);
    StartDrag(edit->item(3)->bar(), X(10), X(14, 30));
    written << Grab(editPage, out, "schedule_week_edit_" + suffix);
    delete editPage;

    // The same layout with a row step of 74: the week is 7 * 74 + 1 = 519 high and the page 40
    // more.
    QWidget* showPage = Page(760, 7 * 74 + 41);
    ScheduleWnd* show = new ScheduleWnd(showPage);
    show->move(20, 20);
    show->setFixedSize(720, 7 * 74 + 1);
    show->setReadOnly(true);
    show->resizeItem(720, 75);
    LoadWeek(*show);
    written << Grab(showPage, out, "schedule_week_readonly_" + suffix);
    delete showPage;

    QWidget* barsPage = Page(985, 160);
    const QScheduleCtl::ScheduleType types[] = {QScheduleCtl::ScheduleEdit, QScheduleCtl::ScheduleShow,
                                                QScheduleCtl::ScheduleSmallShow};
    int y = 20;
    for (QScheduleCtl::ScheduleType type : types) {
        QScheduleCtl* bar = new QScheduleCtl(barsPage, type);
        bar->move(20, y);
        bar->addVectorPt(H(6), H(9, 30));
        bar->addVectorPt(H(17), 86400);
        // Bar types may differ in height, so each bar starts 15 pixels below the actual end of the
        // one before.
        y += bar->height() + 15;
    }
    written << Grab(barsPage, out, "schedule_bars_" + suffix);
    delete barsPage;
    return written + ShootPages(out, suffix, work);
}

} // namespace

const char kUsage[] = "schedule_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The arguments are read from the application, which has already removed Qt's own options, so
    // args[1] is the output folder even when such an option comes first.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    QDir().mkpath(args[1]);
    const QDir out(args[1]);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    const QString platform = QGuiApplication::platformName();
    QTemporaryDir counter;
    CARROW_SetExePath(counter.path().toUtf8().constData());
    // PaneShortcuts needs the layout file in the program folder, so it is put there before any
    // page is built; without it the run stops with 1.
    if (!shots::SeedLayout(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), QDir(counter.path())))
        return 1;
    CConfigPaths::SetProgramFolder(counter.path());
    SCHE_Initial();
    // Sections are day, start and end, with days counted from 0 as in LoadWeek. The schedules are
    // created once and used by both language runs.
    const unsigned int work =
        AddSchedule("Work", {{1, H(8), H(12)}, {1, H(13), H(18)}, {2, H(8), H(12)}, {2, H(13), H(18)},
                             {3, H(8), H(12)}, {3, H(13), H(18)}, {4, H(8), H(18)}, {5, H(8), H(16)}});
    // A section stays within one day, so night hours are split at midnight: day 6 has 0:00 to 6:00
    // and, separately, 20:00 to 86400.
    AddSchedule("Night watch", {{0, H(20), 86400}, {6, 0, H(6)}, {6, H(20), 86400}});
    AddSchedule("\xe5\x91\xa8\xe6\x9c\xab", {{0, 0, 86400}, {6, 0, 86400}});
    // C++ does not fix which operand of + runs first. Either order works because each Shoot call
    // loads its own language.
    const QStringList written =
        Shoot(out, 0x409, "en_" + platform, work) + Shoot(out, 0x804, "zh_" + platform, work);
    SCHE_Quit();
    LANGUAGE_SRC_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("schedule_screenshots", written, out);
}
