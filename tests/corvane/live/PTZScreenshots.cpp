// ptz_screenshots <output folder>: the PTZ panel on both tabs with filled lists, the direction pad,
// the preset selection and the cruise editing dialogs, each in a real window rendered over the dark
// background, in English (ptz_<what>.png) and Chinese (ptz_<what>_zh.png); exits non-zero when a
// file is missing or empty.
#include <QApplication>
#include <QFile>
#include <QDir>
#include <QFont>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "corvane/config/LocalConfigManager.h"
#include "corvane/live/AddChannelGroupDlg.h"
#include "corvane/live/AddSchemeDlg.h"
#include "corvane/live/ChangeChannelGroupDlg.h"
#include "corvane/live/ChangeChannelGroupDwellTimeDlg.h"
#include "corvane/live/ChangeChannelGroupMonitorSpotDlg.h"
#include "corvane/live/ChangeChannelGroupNameDlg.h"
#include "corvane/live/ChannelGroupBodyDlg.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DeleteChannelGroupDlg.h"
#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/live/SchemeBodyDlg.h"
#include "corvane/live/SchemeChangeDlg.h"
#include "corvane/live/SchemeDeleteDlg.h"
#include "corvane/live/SchemeModifGroupDlg.h"
#include "corvane/live/SchemeModifyDwellTimeDlg.h"
#include "corvane/live/SchemeModifyNameDlg.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "corvane/live/PTZConfigManageWnd.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/PTZListDocument.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FuncPageViewLayerWidget.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/markup/MarkupSTL.h"
#include "tandrel/Tandrel.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// Shows a widget just long enough to paint it into a PNG. Only the children are rendered, so the
// widget's own background is left out and the dark fill shows behind them. The save result is not
// examined here; the returned path goes into the list that main checks at the end.
QString Grab(QWidget* w, const QDir& out, const QString& name)
{
    w->show();
    shots::Settle(w);
    // The size is read after the widget has been shown and settled, so the image matches the size
    // it finally took.
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(QColor(20, 25, 30));
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString path = out.filePath(name + ".png");
    image.save(path);
    w->hide();
    return path;
}

// A list reply of these entries, as a device sends it.
QByteArray ListDocument(const std::vector<std::pair<unsigned, const char*>>& entries, bool presets)
{
    std::vector<unsigned char> reply;
    for (const auto& e : entries) {
        // A record is 44 bytes: the node ID in bytes 0 to 3, the index in 4 to 7 and the name in 8
        // to 43. Both numbers have their lowest byte first, so index 5 becomes 05 00 00 00.
        unsigned char record[44] = {};
        record[0] = 1;
        for (int i = 0; i < 4; ++i)
            record[4 + i] = static_cast<unsigned char>(e.first >> (8 * i));
        // A name is cut at the 36 bytes left after the two numbers, and one that fills them has no
        // terminating zero.
        std::memcpy(record + 8, e.second, std::min<size_t>(std::strlen(e.second), 36));
        reply.insert(reply.end(), record, record + 44);
    }
    CMarkupSTL doc;
    PTZListDocument::Build(reply.data(), reply.size(), presets, doc);
    return QByteArray::fromStdString(doc.GetDoc());
}

std::list<XML_DEVICE_INFO::_PRESET_ITEM_> Presets(const QString& prefix)
{
    // Four presets numbered 1 to 4, named from the prefix, such as "Preset 1". The cruise points
    // in Shoot refer to these same numbers.
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> out;
    for (int i = 1; i <= 4; ++i) {
        XML_DEVICE_INFO::_PRESET_ITEM_ p;
        p.nIndex = i;
        p.strName = QStringLiteral("%1 %2").arg(prefix).arg(i);
        out.push_back(p);
    }
    return out;
}

// The IDs that the change and delete pages are opened with: the group "Front" and the scheme
// "Tour".
struct Fixture
{
    unsigned int group = 0, scheme = 0;
};

// A recorder in the area "Site", two groups and a scheme of both.
Fixture MakeFixture()
{
    using namespace tandrel_test;
    using namespace CONFIGPACK_STRUCT;
    TANDREL_Initial(0x1201);
    // Channels 11, 12 and 13 are added under device 1 and then placed in area 100. The groups
    // below name their members by these channel IDs.
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(1, "DVR"))
        .Add(CH, OPERATOR_ADD,
             std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11, "Gate"), Channel(1, 1, 12, "Yard"),
                                               Channel(1, 2, 13, "Hall")})
        .Add(AREA, OPERATOR_ADD, Area(100, "Site"))
        .Add(ATREE, OPERATOR_ADD,
             std::vector<_ncfg_disptch_device_info>{Relation(11, 100), Relation(12, 100), Relation(13, 100)});
    TANDREL_UpdateNodeInfo(&b);
    Fixture f;
    unsigned int back = 0;
    // Create hands the new ID back through its last argument. Both groups must be made before the
    // scheme, whose member list is built from those two IDs.
    CLocalConfigManager::Instance()->Update(
        CDWellPackBuilder::Create(CCfgItem_DWellSolution::TYPE_CH_GROUP, "Front", 20, {11, 12}, &f.group).get());
    CLocalConfigManager::Instance()->Update(
        CDWellPackBuilder::Create(CCfgItem_DWellSolution::TYPE_CH_GROUP, "Back", 60, {13}, &back).get());
    CLocalConfigManager::Instance()->Update(
        CDWellPackBuilder::Create(CCfgItem_DWellSolution::TYPE_SCHEME, "Tour", 30, {f.group, back}, &f.scheme).get());
    return f;
}

// Every group and scheme page over the fixture.
QStringList ShootPages(const QDir& out, const QString& suffix, const Fixture& f)
{
    QStringList written;
    struct Page
    {
        const char* name;
        std::function<QWidget*()> make;
        // The item the page works on, or 0 for the list and create pages, which start from no
        // existing one.
        unsigned int id;
    };
    // Turns each page type into a plain QWidget pointer, so that all the factories fit the one
    // function type in the table.
    auto page = [](auto* widget) { return static_cast<QWidget*>(widget); };
    const std::vector<Page> pages = {
        {"group_list", [&] { return page(new ChannelGroupBodyDlg); }, 0},
        {"group_create", [&] { return page(new AddChannelGroupDlg); }, 0},
        {"group_change", [&] { return page(new ChangeChannelGroupDlg); }, f.group},
        {"group_rename", [&] { return page(new ChangeChannelGroupNameDlg); }, f.group},
        {"group_dwell_time", [&] { return page(new ChangeChannelGroupDwellTimeDlg); }, f.group},
        {"group_members", [&] { return page(new ChangeChannelGroupMonitorSpotDlg); }, f.group},
        {"group_delete", [&] { return page(new DeleteChannelGroupDlg); }, f.group},
        {"scheme_list", [&] { return page(new SchemeBodyDlg); }, 0},
        {"scheme_create", [&] { return page(new AddSchemeDlg); }, 0},
        {"scheme_change", [&] { return page(new SchemeChangeDlg); }, f.scheme},
        {"scheme_rename", [&] { return page(new SchemeModifyNameDlg); }, f.scheme},
        {"scheme_dwell_time", [&] { return page(new SchemeModifyDwellTimeDlg); }, f.scheme},
        {"scheme_members", [&] { return page(new SchemeModifGroupDlg); }, f.scheme},
        {"scheme_delete", [&] { return page(new SchemeDeleteDlg); }, f.scheme},
    };
    for (const Page& p : pages) {
        // Each page is made right before its picture and destroyed before the next one, so no two
        // are alive together.
        std::unique_ptr<QWidget> w(p.make());
        w->resize(1100, 700);
        // The cast is not checked at run time, so every class in the table must derive from
        // CFuncPageViewLayerWidget. The ID is handed over before Grab shows the page.
        static_cast<CFuncPageViewLayerWidget*>(w.get())->SetExeParam(p.id, _tagFunc_Page_Jump_Param());
        written << Grab(w.get(), out, QLatin1String(p.name) + suffix);
    }
    return written;
}

// Takes all pictures for one language. The string resources are reloaded before any widget is
// created, since widgets may fetch their texts while being built. Each block limits the life of
// its widgets, so they are gone before the next block starts.
QStringList Shoot(const QDir& out, unsigned long language, const QString& suffix, const Fixture& fixture)
{
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
    QStringList written;
    const bool zh = language == 0x804;
    {
        PTZCtrlDlg panel(false, nullptr);
        // Feeds the panel the list a device would have sent, with no device involved. The slot is
        // found by name and argument types at run time: after a rename the call merely returns
        // false and the picture shows no presets. The panel lives in this thread, so the slot has
        // finished when the call returns.
        QMetaObject::invokeMethod(
            &panel, "slot_OPResultNotify", Q_ARG(tuint32, 0x501),
            Q_ARG(QByteArray,
                  ListDocument(
                      {{1, "Gate"}, {2, "Car park"}, {5, "Lobby"}, {7, zh ? "\xe5\xa4\xa7\xe9\x97\xa8" : "Roof"}},
                      true)));
        // Code 0x503 delivers the cruise list, as 0x501 above delivers the presets.
        QMetaObject::invokeMethod(&panel, "slot_OPResultNotify", Q_ARG(tuint32, 0x503),
                                  Q_ARG(QByteArray, ListDocument({{1, "Perimeter"}, {2, "Night round"}}, false)));
        written << Grab(&panel, out, "ptz_panel_presets" + suffix);
        // The button is looked up by its object name, which must stay the same in the panel. The
        // click runs its handlers before returning, so the next picture already shows the other
        // tab.
        panel.findChild<QPushButton*>("ptzCruiseTab")->click();
        written << Grab(&panel, out, "ptz_panel_cruises" + suffix);
    }
    {
        // Grab paints only children, so the pad is placed on a host page to be drawn as a whole.
        // The page owns the pad and deletes it.
        QWidget page;
        page.setStyleSheet(QStringLiteral("background-color: rgb(37,38,39);"));
        page.resize(223, 350);
        PTZConfigManageWnd* pad = new PTZConfigManageWnd(&page);
        pad->move(20, 20);
        pad->autoShowCtrl();
        written << Grab(&page, out, "ptz_pad" + suffix);
    }
    const QString prefix = zh ? QString::fromUtf8("\xe9\xa2\x84\xe7\xbd\xae\xe7\x82\xb9") : QStringLiteral("Preset");
    {
        MonitorSpotPTZSelectPresetDlg select;
        select.SetPresetInfo(Presets(prefix));
        select.SetDwellTimeSpeedInfo({{5, "5"}, {10, "10"}, {30, "30"}}, 1, 8);
        written << Grab(&select, out, "ptz_preset_select" + suffix);
    }
    {
        MonitorSpotPTZCruiseAddDlg cruise(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_CHANGE_CRUISE"));
        cruise.m_presetMaxNum = 16;
        std::list<XML_DEVICE_INFO::_ID_VALUE_> dwell{{5, "5"}, {10, "10"}};
        cruise.SetDwellTimeSpeedInfo(dwell, 1, 8);
        cruise.SetCruiseName(zh ? QString::fromUtf8("\xe5\xb7\xa1\xe8\x88\xaa 1") : QStringLiteral("Perimeter"));
        std::list<_CRUISE_PRESET_POINT_> points;
        // Points 1 to 4 get speeds 3, 4, 5, 6 and dwell times 5, 10, 5, 10. The speeds lie between
        // the 1 and 8 given above and both times are in the dwell list.
        for (int i = 1; i <= 4; ++i) {
            _CRUISE_PRESET_POINT_ p;
            p.preset = i;
            p.speed = i + 2;
            p.dwellTime = i % 2 ? 5 : 10;
            points.push_back(p);
        }
        cruise.InitialInfo(Presets(prefix), points);
        written << Grab(&cruise, out, "ptz_cruise_edit" + suffix);
    }
    return written + ShootPages(out, suffix, fixture);
}

} // namespace

const char kUsage[] = "ptz_screenshots <output folder>";

int main(int argc, char** argv)
{
    // Help is answered before QApplication exists, so it needs no display.
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    // QApplication has already taken out the options Qt itself understands, so with "-platform
    // offscreen shots" the entry at index 1 is "shots".
    const QStringList args = app.arguments();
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
    // Configuration is pointed at a temporary folder before anything is loaded. The folder is
    // removed when main returns.
    QTemporaryDir settings;
    CConfigPaths::SetProgramFolder(settings.path());
    CARROW_SetExePath(QFile::encodeName(settings.path()).constData());
    // The manager is given the address of this factory, so it is declared here to outlive the Quit
    // call below.
    CCfgItemFactory_MC items;
    CLocalConfigManager::Instance()->Initial(&items);
    CLocalConfigManager::Instance()->LoadConfig();
    const Fixture fixture = MakeFixture();
    // C++ does not fix which operand of the plus runs first. Either order works because Shoot
    // loads its own language each time and the fixture is only read.
    const QStringList written =
        Shoot(out, 0x409, QString(), fixture) + Shoot(out, 0x804, QStringLiteral("_zh"), fixture);
    CLocalConfigManager::Instance()->Quit();
    TANDREL_Quit();
    LANGUAGE_SRC_Quit();
    return shots::CheckWritten("ptz_screenshots", written, out);
}
