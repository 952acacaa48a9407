// users_screenshots <output folder>: shows the account pages, the right panels and the resource
// picker in real windows of the current platform, in English and in Chinese, over a seeded node
// tree and four accounts; writes users_<what>_<lang>_<platform>.png and exits non-zero when a file
// is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/users/AddResourceBox.h"
#include "corvane/users/AddUserDlg.h"
#include "corvane/users/ChangeUserDlg.h"
#include "corvane/users/DeviceRightSetDlg.h"
#include "corvane/users/MonitorspotRightDlg.h"
#include "corvane/users/UserDeleteDlg.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/users/UserManagerPaneDlg.h"
#include "corvane/users/UserModifyDescriptDlg.h"
#include "corvane/users/UserModifyEmailDlg.h"
#include "corvane/users/UserModifyEnableRightCtrlDlg.h"
#include "corvane/users/UserModifyLockUnlockDlg.h"
#include "corvane/users/UserModifyNameDlg.h"
#include "corvane/users/UserModifyPasswordDlg.h"
#include "corvane/users/UserModifyTelephoneDlg.h"
#include "corvane/users/UserResetPasswordDlg.h"
#include "corvane/users/UserRightChangeDlg.h"
#include "corvane/users/UserRightClearDlg.h"
#include "corvane/users/UserRightDefaultDlg.h"
#include "corvane/widgets/Selectors.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tests/corvane/users/UsersSeed.h"
#include "tools/screenshots/PaneShortcuts.h"
#include "tools/screenshots/ShotSupport.h"

using namespace users_test;

namespace {

// Puts the common prefix before the name. An empty size leaves the window at its own size. The
// window is hidden after the picture, so a page can be changed and grabbed again.
QString Grab(QWidget* w, const QDir& out, const QString& name, QSize size = QSize(1280, 800))
{
    return shots::Grab(w, out, "users_" + name, size);
}

void Seed()
{
    LoadNodes();
    OSPRY_Initial(0x1201);
    // The second list joins an account, a target id and a bit mask: {OPER, CH_A1, 0x6} sets bits 1
    // and 2 for OPER on CH_A1, while {OPER, OPER, 0x41} has the account itself as the target.
    // SUPER and OTHER have no entry.
    AddAccounts({{SUPER, "root", 5}, {ADMIN, "alice", 4}, {OPER, "bob", 2}, {OTHER, "carol", 2}},
                {{ADMIN, ADMIN, 0x8DF}, {ADMIN, AREA_TOP, 0x3F}, {OPER, OPER, 0x41}, {OPER, CH_A1, 0x6},
                 {OPER, DEV_A, 0x1C0}, {OPER, AREA_SUB, 0x12}});
    // The change is sent as a whole record, so id, name and level are repeated as added above. The
    // e-mail, telephone and description give the field pages of this account something to show.
    CONFIGPACK_STRUCT::_user_info bob = UserRecord({OPER, "bob", 2});
    std::strcpy(bob.email, "bob@example.org");
    std::strcpy(bob.tel, "0123456789");
    std::strcpy(bob.description, "Night shift, gate house");
    std::strcpy(bob.password, "x");
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                        std::vector<CONFIGPACK_STRUCT::_user_info>{bob});
    OSPRY_UpdateNodeInfo(&pack);
    // The pages are all seen as SUPER; Shoot doesn't change the login.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(SUPER);
}

// Wraps a list of accounts for the pages that work on several at once. It is handed on as a
// pointer, so the caller keeps the list alive as long as the pages that use it.
_tagFunc_Page_Jump_Param ListParam(const FuncPageJump::IDList* list)
{
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, list);
    return param;
}

QTreeWidgetItem* RowOf(QTreeWidget* tree, unsigned int id)
{
    // The iterator visits every row, parents before their children, and the first match wins. A
    // row without an id reads as 0, so a search for 0 would find such a row.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == id)
            return *it;
    }
    return nullptr;
}

QStringList Shoot(const QDir& out, const QString& suffix)
{
    QStringList written;
    // Declared before the pages and so destroyed after them; each language run builds its own.
    const shots::PaneShortcuts links;

    {
        UserManagerBodyDlg page;
        page.resize(1280, 800);
        // The page is shown and settled before the row is selected, so the selection happens on a
        // live page. Grab then shows it again, which changes nothing, and hides it after saving.
        page.show();
        shots::Settle(&page);
        page.userTree()->setCurrentItem(RowOf(page.userTree(), OPER));
        written << Grab(&page, out, "manager_" + suffix);
    }
    {
        UserManagerPaneDlg pane;
        pane.showUserRight(ADMIN);
        written << Grab(&pane, out, "pane_" + suffix, QSize(420, 560));
    }
    {
        AddUserDlg page;
        written << Grab(&page, out, "create_" + suffix);
    }
    {
        ChangeUserDlg page;
        // One page serves for two accounts. The second call comes while the page is hidden after
        // the first picture, so it must replace whatever the first account left in the fields.
        page.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&page, out, "change_operator_" + suffix);
        page.SetExeParam(SUPER, _tagFunc_Page_Jump_Param());
        written << Grab(&page, out, "change_super_" + suffix);
    }
    {
        // These dialogs live until the block ends, but each is hidden once saved, so one is
        // visible at a time. They all get OPER, the account whose details Seed filled in.
        UserModifyNameDlg name;
        name.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&name, out, "field_name_" + suffix);
        UserModifyEmailDlg email;
        email.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&email, out, "field_email_" + suffix);
        UserModifyLockUnlockDlg lock;
        lock.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&lock, out, "field_lock_" + suffix);
        UserModifyTelephoneDlg phone;
        phone.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&phone, out, "field_phone_" + suffix);
        UserModifyDescriptDlg description;
        description.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&description, out, "field_description_" + suffix);
        UserModifyEnableRightCtrlDlg control;
        control.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&control, out, "field_right_control_" + suffix);
    }
    {
        UserModifyPasswordDlg change;
        change.SetExeParam(0, _tagFunc_Page_Jump_Param());
        written << Grab(&change, out, "password_change_" + suffix);
        UserResetPasswordDlg reset;
        reset.SetExeParam(OPER, _tagFunc_Page_Jump_Param());
        written << Grab(&reset, out, "password_reset_" + suffix);
        // The fixed digits give the same picture in every run. The box is shown and not executed,
        // so nobody has to press its button, and the empty size keeps it as small as its text
        // allows.
        Zanth_MessageBox box(
            LANGUAGE_SRC_GetResourceString("IDCS_RESET_PSW_RESULT_S").replace(QStringLiteral("%1"), QStringLiteral("042917")),
            Zanth_MessageBox::BTN_OK, Zanth_MessageBox::ICON_INFORMATION);
        written << Grab(&box, out, "password_reset_result_" + suffix, QSize());
    }
    {
        // Declared before the three dialogs that receive its address and therefore destroyed after
        // them. The accounts travel in the parameter, and the id argument is 0.
        FuncPageJump::IDList two{OPER, OTHER};
        UserDeleteDlg del;
        del.SetExeParam(0, ListParam(&two));
        written << Grab(&del, out, "delete_" + suffix);
        UserRightClearDlg clear;
        clear.SetExeParam(0, ListParam(&two));
        written << Grab(&clear, out, "clear_" + suffix);
        UserRightDefaultDlg def;
        def.SetExeParam(0, ListParam(&two));
        written << Grab(&def, out, "default_" + suffix);
    }
    {
        UserRightChangeDlg page;
        page.SetExeParam(ADMIN, _tagFunc_Page_Jump_Param());
        page.resize(1280, 800);
        page.show();
        shots::Settle(&page);
        // The first panel is saved without choosing it in the side bar, so this relies on the page
        // opening with the monitor panel. Selecting the first row gives the panel an entry to show
        // rights for.
        page.monitorPanel()->list()->setCurrentItem(page.monitorPanel()->list()->topLevelItem(0));
        written << Grab(&page, out, "rights_monitor_" + suffix);
        // Switches while the page is hidden; the next Grab shows it with the new panel. Index 1 is
        // the device panel and 2 the system panel.
        page.sideBar()->selectItem(1);
        page.devicePanel()->list()->setCurrentItem(page.devicePanel()->list()->topLevelItem(0));
        written << Grab(&page, out, "rights_device_" + suffix);
        page.sideBar()->selectItem(2);
        written << Grab(&page, out, "rights_system_" + suffix);
    }
    {
        USER::AddResourceBox box(true);
        // Selects the row of a seeded channel, one on which OPER has rights.
        box.deviceTree()->setCurrentItem(box.GetTreeItemByItemData(CH_A1));
        written << Grab(&box, out, "picker_" + suffix, QSize());
    }
    return written;
}

} // namespace

const char kUsage[] = "users_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    // The local settings live in a temporary program folder of their own.
    QTemporaryDir folder;
    QCoreApplication::setApplicationName(QStringLiteral("users_screenshots"));
    // The layout has to be in place before the first page is built. A failure ends the program
    // with 1 while no library has been started, so there is nothing to shut down.
    if (!shots::SeedLayout(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), QDir(folder.path())))
        return 1;
    // Comes before Seed, which already uses the CAppBasicConfig instance.
    CConfigPaths::SetProgramFolder(folder.path());
    // The data is seeded once for both languages. Shoot accepts none of its dialogs, so the second
    // run starts from the same accounts.
    Seed();
    // Chinese comes first, as the default of InBothLanguages, then English: on X11
    // users_manager_zh_xcb.png is written before users_manager_en_xcb.png.
    const QStringList written =
        shots::InBothLanguages(KORVEL_LANGUAGE_FOLDER, [&](const QString& suffix) { return Shoot(out, suffix); });
    // InBothLanguages leaves its second language loaded, so it is unloaded here.
    LANGUAGE_SRC_Quit();
    OSPRY_Quit();
    TANDREL_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("users_screenshots", written, out);
}
