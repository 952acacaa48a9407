// The account pages offscreen: selection rules, the input checks, the builder calls they put in
// their pack, the change menu, and the pages acting on lists.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include "tests/corvane/users/UsersFixture.h"
#include "corvane/users/AddUserDlg.h"
#include "corvane/users/ChangeUserDlg.h"
#include "corvane/users/DeviceRightSetDlg.h"
#include "corvane/users/MonitorspotRightDlg.h"
#include "corvane/users/SystemRightSetDlg.h"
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
#include "corvane/users/UserRightChangeDlg.h"
#include "corvane/users/UserRightClearDlg.h"
#include "corvane/users/UserRightDefaultDlg.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace users_test;
using CONFIGPACK_STRUCT::_node_access_rights;
using CONFIGPACK_STRUCT::_user_info;

namespace {

// Expected texts go through the same language lookup as the pages' texts, so the checks hold for
// whichever language is loaded.
QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

const unsigned int USERS = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
const unsigned int RIGHTS = CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS;

// Records what a page was opened with; the list is copied while it lives.
class OpenedPage : public CExeShortcutCmdObject
{
public:
    // target carries a single account, the list several. hadList keeps "no list" apart from "an
    // empty list", since list ends up empty in both cases.
    bool ExecutCmd(unsigned int t, _tagFunc_Page_Jump_Param p) override
    {
        ++opened;
        target = t;
        const FuncPageJump::IDList* l = FuncPageJump::GetIDList(p);
        hadList = l != nullptr;
        list = l ? *l : FuncPageJump::IDList();
        return true;
    }
    bool Show() override { return true; }
    // Counted so that a test can see a page group going back, which hides the page on top.
    bool Hide() override
    {
        ++hidden;
        return true;
    }
    int opened = 0;
    int hidden = 0;
    unsigned int target = 0;
    bool hadList = false;
    FuncPageJump::IDList list;
};

// Common ground for the page tests: a private program folder, managers to hand to the pages, and
// recording pages behind the shortcuts a test registers. Pages under test are opened through
// open(), then driven by their slots and edits.
class Pages : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // New accounts take their IDs from the counter file of the program folder.
        ASSERT_TRUE(m_folder.isValid());
        CARROW_SetExePath(m_folder.path().toUtf8().constData());
    }
    // The shortcut manager holds bare pointers to the pages in m_cmds, so it is released here,
    // while they still exist; the members are destroyed after TearDown.
    void TearDown() override
    {
        CFunPageShortcutManager::Release();
        UsersTest::TearDown();
    }
    // The returned pointer stays valid when more pages are registered: the vector may move its
    // unique_ptrs, but not the objects they own.
    OpenedPage* registerPage(unsigned int id, const char* cmd)
    {
        m_cmds.emplace_back(new OpenedPage);
        CFunPageShortcutManager::Instance()->RegisterShortcut(id, QString::fromLatin1(cmd), QString::fromLatin1(cmd),
                                                              m_cmds.back().get(), 0, 3);
        return m_cmds.back().get();
    }
    // Opens a page the way a shortcut would: managers first, so the page has them when SetExeParam
    // brings in the target, the list and the replay mark. Pages for one account read target; list
    // pages are opened with target 0 and a list.
    template <class Page>
    void open(Page& page, unsigned int target, const FuncPageJump::IDList* list = nullptr, bool replay = false)
    {
        page.SetDataManagers(&idle.database, &idle.other);
        _tagFunc_Page_Jump_Param param;
        FuncPageJump::SetIDList(param, list);
        param.words[FuncPageJump::WORD_REPLAY] = replay ? 1 : 0;
        page.SetExeParam(target, param);
    }
    // A new folder for each test, removed with the fixture, so no counter file carries over from
    // one test to the next.
    QTemporaryDir m_folder;
    IdleManagers idle;
    std::vector<std::unique_ptr<OpenedPage>> m_cmds;
};

// Finds a row by the ID stored in its first column, child rows included, or returns null. Tests
// look rows up again after a rebuild instead of keeping the pointers.
QTreeWidgetItem* RowOf(QTreeWidget* tree, unsigned int id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == id)
            return *it;
    }
    return nullptr;
}

// n counts characters, not QString units: a four-byte UTF-8 character takes two units, so 63 of
// them have size() 126.
QString Repeat(const char* utf8, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf8(utf8);
    return s;
}

} // namespace

// Checks which buttons each selection allows, whether the pane is filled, who may set the
// default-right flag, and what a rebuild of the list does to the selection.
TEST_F(Pages, ManagerSelectionRules)
{
    // The logged-in account decides which row counts as the operator's own; here it is ADMIN.
    CAppBasicConfig::Instance()->SetCurrLoginUserID(ADMIN);
    UserManagerBodyDlg page;
    page.InitialUserList();
    ASSERT_EQ(page.userTree()->topLevelItemCount(), 4);
    EXPECT_EQ(RowOf(page.userTree(), SUPER)->text(1), T("IDCS_SUPER_ADMIN"));
    EXPECT_EQ(RowOf(page.userTree(), OPER)->text(4), T("IDCS_NO"));

    // Change and Set rights need exactly one account, Delete refuses the own account, and the
    // super administrator in a selection turns everything off except Change on that account alone.
    // For {OPER, ADMIN} this leaves just Default and Clear, as ADMIN is the own account.
    struct Case {
        const char* name;
        std::vector<unsigned int> rows;
        bool enabled[5]; // change, delete, set rights, default, clear
        bool pane;
    } cases[] = {
        {"super administrator", {SUPER}, {true, false, false, false, false}, false},
        {"own account", {ADMIN}, {true, false, true, true, true}, true},
        {"ordinary account", {OPER}, {true, true, true, true, true}, true},
        {"two ordinary accounts", {OPER, OTHER}, {false, true, false, true, true}, false},
        {"ordinary and own", {OPER, ADMIN}, {false, false, false, true, true}, false},
        {"ordinary and super administrator", {OPER, SUPER}, {false, false, false, false, false}, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty selection. setSelected leaves the current row alone, so
        // the buttons must follow the selection.
        page.userTree()->clearSelection();
        for (unsigned int id : c.rows)
            RowOf(page.userTree(), id)->setSelected(true);
        // Shifted by one because button 0 is Add, which is checked separately below and stays on
        // for each selection.
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(page.button(b + 1)->isEnabled(), c.enabled[b]) << c.name << " button " << b + 1;
        EXPECT_EQ(page.pane()->systemTree()->topLevelItemCount() > 0, c.pane) << c.name;
        EXPECT_TRUE(page.button(0)->isEnabled());
    }

    // Only the super administrator sets the default-right flag; the box goes back.
    {
        // The closer must exist before setChecked, because the box opens inside that call; its
        // text is already recorded when the call returns.
        BoxCloser closer;
        page.defaultRightBox()->setChecked(true);
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], T("IDCS_NO_ACCOUNT_PERMISSION"));
        EXPECT_FALSE(page.defaultRightBox()->isChecked());
    }

    // A rebuild reselects two accounts without a current row, one with it.
    page.userTree()->clearSelection();
    // Clearing the selection does not clear the current row, so this is a step of its own; without
    // it the null check after the rebuild would say nothing.
    page.userTree()->setCurrentItem(nullptr);
    RowOf(page.userTree(), OPER)->setSelected(true);
    RowOf(page.userTree(), OTHER)->setSelected(true);
    page.InitialUserList();
    EXPECT_EQ(page.userTree()->selectedItems().size(), 2);
    EXPECT_EQ(page.userTree()->currentItem(), nullptr);
    page.userTree()->clearSelection();
    RowOf(page.userTree(), OTHER)->setSelected(true);
    page.InitialUserList();
    ASSERT_NE(page.userTree()->currentItem(), nullptr);
    EXPECT_EQ(page.userTree()->currentItem()->data(0, Qt::UserRole).toUInt(), unsigned(OTHER));
}

// Checks how the accounts travel: Change and Set rights receive one ID as the target, Delete,
// Default and Clear receive target 0 and a list, and Add receives no list.
TEST_F(Pages, ManagerButtonsOpenTheirPages)
{
    OpenedPage* add = registerPage(0x102004, "CMDID_CREATE_USER_ACCOUNT");
    OpenedPage* change = registerPage(0x102006, "CMDID_CHANGE_USER_ACCOUNT");
    OpenedPage* del = registerPage(0x10200e, "CMDID_DELETE_USER_ACCOUNT");
    OpenedPage* set = registerPage(0x102010, "CMDID_USER_RIGHT_SETUP");
    OpenedPage* def = registerPage(0x102011, "CMDID_USER_RIGHT_DEFAULT");
    OpenedPage* clear = registerPage(0x102012, "CMDID_USER_RIGHT_CLEAR");
    UserManagerBodyDlg page;
    page.InitialUserList();
    // Making the row current also selects it, which is what the buttons act on.
    page.userTree()->setCurrentItem(RowOf(page.userTree(), OPER));
    page.OnBnClickedBtnAdd();
    EXPECT_EQ(add->opened, 1);
    EXPECT_FALSE(add->hadList);
    page.slot_itemDoubleClicked(RowOf(page.userTree(), OPER), 0);
    EXPECT_EQ(change->target, unsigned(OPER));
    page.OnBnClickedBtnSetRight();
    EXPECT_EQ(set->target, unsigned(OPER));
    // Adds a second row to the selection without dropping OPER, so the three list pages are handed
    // two IDs.
    RowOf(page.userTree(), OTHER)->setSelected(true);
    page.OnBnClickedBtnDelete();
    page.OnBnClickedBtnDefaultRight();
    page.OnBnClickedBtnClearRight();
    for (OpenedPage* p : {del, def, clear}) {
        EXPECT_EQ(p->target, 0u);
        EXPECT_EQ(p->list.size(), 2u);
    }
}

// No InitialUserList call here: both the first four rows and the fifth have to arrive by notice.
TEST_F(Pages, ManagerHearsAnAccountAddedOnAnotherThread)
{
    UserManagerBodyDlg page;
    ASSERT_TRUE(WaitFor([&]() { return page.userTree()->topLevelItemCount() == 4; }));
    std::thread writer([]() { AddAccounts({{110, "dave", 2}}, {}); });
    // Joined before the wait, so the account is already stored. The row can still be missing at
    // that point, because the page's own thread has to process events first, and WaitFor lets it.
    writer.join();
    EXPECT_TRUE(WaitFor([&]() { return page.userTree()->topLevelItemCount() == 5; }));
}

// Several cases carry the inputs for two complaints, and the box shown tells which check comes
// first: name, then passwords, then e-mail. " bob " with differing passwords reports the existing
// name, which also shows that the name is compared trimmed.
TEST_F(Pages, CreationChecksTheFormInOrder)
{
    // An account whose name is the cut name of 30 three-byte characters.
    const QString long30 = Repeat("\xe4\xb8\xad", 30);
    struct Case {
        const char* name;
        QString user, password, confirm, email, phone;
        const char* box; // null: created
    } cases[] = {
        {"blank name", "   ", "", "", "", "", "IDCS_PROMPT_INPUT_USER_NAME"},
        {"existing name, differing passwords", " bob ", "a", "b", "", "", "IDCS_PROMPT_USER_NAME_EXIST"},
        {"differing passwords", "erin", "a", "b", "", "", "IDCS_PASSWORD_NOT_SAME"},
        {"short e-mail", "erin", "", "", "a@b", "", "IDCS_PROMPT_INVALID_EMAIL"},
        {"empty everything else", "erin", "", "", "", "", nullptr},
        {"e-mail and telephone", "erin", "pw", "pw", "erin@example.com", "0123", nullptr},
    };
    for (const Case& c : cases) {
        AddUserDlg page;
        open(page, 0);
        // Showing the page empties its fields, so the texts are filled in afterwards.
        page.show();
        page.nameEdit()->setText(c.user);
        page.passwordEdit()->setText(c.password);
        page.confirmEdit()->setText(c.confirm);
        page.emailEdit()->setText(c.email);
        page.phoneEdit()->setText(c.phone);
        BoxCloser closer;
        page.slot_Enter();
        if (c.box) {
            // A refusal shows exactly one box, starts no save and leaves the name as typed, spaces
            // included.
            ASSERT_EQ(closer.texts.size(), 1u) << c.name;
            EXPECT_EQ(closer.texts[0], T(c.box)) << c.name;
            EXPECT_FALSE(page.isSaving()) << c.name;
            EXPECT_EQ(page.nameEdit()->text(), c.user) << c.name;
        } else {
            EXPECT_TRUE(closer.texts.empty()) << c.name;
            EXPECT_TRUE(page.isSaving()) << c.name;
            // Reads the account records back out of the pack the page built, so the checks see
            // what would be sent rather than what the form shows.
            const auto users = Records<_user_info>(page.configPack(), USERS);
            ASSERT_EQ(users.size(), 1u) << c.name;
            EXPECT_STREQ(users[0].name, "erin");
            EXPECT_EQ(users[0].userLevel, 4) << "administrator by default";
            EXPECT_FALSE(Records<_node_access_rights>(page.configPack(), RIGHTS).empty()) << "default rights";
        }
        page.hide();
    }

    AddUserDlg page;
    open(page, 0);
    page.show();
    // Lifts the edit's own limit, so that the cut happens when the record is built. 30 characters
    // of three bytes are 90 bytes; 20 of them, 60 bytes, are kept.
    page.nameEdit()->setMaxLength(100);
    page.nameEdit()->setText(long30);
    page.slot_Enter();
    const auto users = Records<_user_info>(page.configPack(), USERS);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(users[0].name), Repeat("\xe4\xb8\xad", 20));

    // Pasting 300 characters keeps 255, the cursor at the end.
    page.descriptionEdit()->clear();
    page.descriptionEdit()->insertPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(page.descriptionEdit()->toPlainText().size(), 255);
    EXPECT_EQ(page.descriptionEdit()->textCursor().position(), 255);
}

TEST_F(Pages, DescriptionEditsHoldWhatTheRecordHolds)
{
    // The record keeps 255 bytes: the edits of both pages take no more, in whole characters, so
    // what the operator sees is what is saved.
    const struct {
        const char* name;
        QString pasted;
        // The expected cuts in bytes: 85 x 3 = 255 fits exactly; 63 x 4 = 252, since a 64th would
        // make 256; 252 + 3 = 255 leaves room for one more three-byte character but not for two.
        QString kept;
    } cases[] = {
        {"three-byte characters", Repeat("\xe4\xb8\xad", 100), Repeat("\xe4\xb8\xad", 85)},
        {"four-byte characters", Repeat("\xf0\x9f\x98\x80", 70), Repeat("\xf0\x9f\x98\x80", 63)},
        {"ASCII", QString(300, QLatin1Char('x')), QString(255, QLatin1Char('x'))},
        {"a typed character after 254 bytes", QString(252, QLatin1Char('x')) + Repeat("\xe4\xb8\xad", 2),
         QString(252, QLatin1Char('x')) + Repeat("\xe4\xb8\xad", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddUserDlg create;
        open(create, 0);
        create.show();
        // A blank name would stop the creation before a record exists to compare.
        create.nameEdit()->setText("erin");
        create.descriptionEdit()->insertPlainText(c.pasted);
        EXPECT_EQ(create.descriptionEdit()->toPlainText(), c.kept);
        // The cursor position counts QString units, as size() does, so the check also holds for
        // the four-byte characters: 126 for 63 of them.
        EXPECT_EQ(create.descriptionEdit()->textCursor().position(), c.kept.size());
        create.slot_Enter();
        auto users = Records<_user_info>(create.configPack(), USERS);
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(QString::fromUtf8(users[0].description), c.kept);

        UserModifyDescriptDlg field;
        open(field, OPER);
        // The page opens with the account's stored description, which would use up part of the 255
        // bytes.
        field.edit()->clear();
        field.edit()->insertPlainText(c.pasted);
        EXPECT_EQ(field.edit()->toPlainText(), c.kept);
        field.slot_Enter();
        users = Records<_user_info>(field.configPack(), USERS);
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(QString::fromUtf8(users[0].description), c.kept);
    }
}

TEST_F(Pages, CreationThatCannotBeBuiltSaysSoAndKeepsTheForm)
{
    // No node ID can be handed out: the builder appends nothing and the page does not save.
    CARROW_SetExePath("/nonexistent/korvel");
    AddUserDlg page;
    open(page, 0);
    page.show();
    page.nameEdit()->setText("frank");
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(page.isSaving());
    // No pack at all is left behind, so the failure shows in the builder step and not in a save
    // that was started and refused.
    EXPECT_EQ(page.configPack(), nullptr);
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("frank"));
}

// Follows one page through three states: the super administrator, an ordinary account, and that
// same account after its record changed.
TEST_F(Pages, ChangeMenuFollowsTheAccount)
{
    OpenedPage* def = registerPage(0x102011, "CMDID_USER_RIGHT_DEFAULT");
    OpenedPage* mail = registerPage(0x102007, "CMDID_CHANGE_USER_ACCOUNT_EMAIL");
    ChangeUserDlg page;
    open(page, SUPER);
    page.show();
    std::vector<int> visible;
    for (int i = 0; i < ChangeUserDlg::LINK_COUNT; ++i) {
        // link(i) counts from 0 while the expected list counts from 1, so the 12 below is
        // link(11).
        if (!page.link(i)->isHidden())
            visible.push_back(i + 1);
    }
    EXPECT_EQ(visible, (std::vector<int>{1, 3, 4, 5, 6, 12}));
    EXPECT_EQ(page.descriptionText(), QStringLiteral("root")) << "no password, no state lines";
    page.hide();

    // The same page object is opened again for another account, so links hidden for the super
    // administrator have to come back.
    open(page, OPER);
    page.show();
    EXPECT_TRUE(page.link(1)->isHidden());
    ASSERT_EQ(page.shownLinks().size(), 10);
    // The display order differs from the index order: link(10) stands ninth, ahead of link(9).
    EXPECT_EQ(page.shownLinks()[8], page.link(10)) << "lock above right control";
    // A link names the action, the description names the state, so the two are opposites: with
    // right control closed the link offers to open it, and an unlocked account gets the link to
    // lock it.
    EXPECT_EQ(page.link(9)->text(), T("IDCS_OPEN_PERMISSION"));
    EXPECT_EQ(page.link(10)->text(), T("IDCS_LOCK_ACCOUNT"));
    EXPECT_EQ(page.descriptionText(), "bob\n" + T("IDCS_CLOSE_PERMISSION") + "\n" + T("IDCS_UNLOCKED"));
    page.hide();

    // Locked, right control on, with a password.
    _user_info bob = UserRecord({OPER, "bob", 2});
    bob.lockFlag = 1;
    bob.rightsCtrlEnable = 1;
    std::strcpy(bob.password, "secret");
    ApplyUser(CONFIGPACK_STRUCT::OPERATOR_MODIFY, bob);
    // Shown without a new open(), so the page has to read the changed record when it appears.
    page.show();
    EXPECT_EQ(page.link(10)->text(), T("IDCS_UNLOCK"));
    EXPECT_EQ(page.link(9)->text(), T("IDCS_CLOSE_PERMISSION"));
    EXPECT_EQ(page.descriptionText(),
              "bob\n" + T("IDCS_PSW_PROTECT") + "\n" + T("IDCS_OPEN_PERMISSION") + "\n" + T("IDCS_LOCK"));

    // Sends the link's signal with its own command in place of a click. The default-rights page
    // takes a list even for one account; the e-mail page takes the account as its target.
    Q_EMIT page.link(7)->sig_CMDIDSel(page.link(7)->CMDID());
    EXPECT_EQ(def->target, 0u);
    EXPECT_EQ(def->list, FuncPageJump::IDList{OPER});
    Q_EMIT page.link(3)->sig_CMDIDSel(page.link(3)->CMDID());
    EXPECT_EQ(mail->target, unsigned(OPER));
}

// Each page that edits a single field is opened on an account, filled in and confirmed through
// slot_Enter. A null box means the value must be found in the pack; otherwise one box with that
// text must appear.
TEST_F(Pages, FieldPagesCheckThenBuild)
{
    // An account's own name does not count as taken, while another's does, even with spaces around
    // it. Cuts fall on whole characters within 60 bytes: 20 x 3 and 15 x 4.
    struct NameCase {
        const char* name;
        QString typed;
        const char* box;
        QString saved;
    } names[] = {
        {"own name", "bob", nullptr, "bob"},
        {"another account's name with spaces", "  carol ", "IDCS_PROMPT_USER_NAME_EXIST", ""},
        {"blank", "  ", "IDCS_PROMPT_NAME_EMPTY", ""},
        {"25 three-byte characters", Repeat("\xe4\xb8\xad", 25), nullptr, Repeat("\xe4\xb8\xad", 20)},
        {"four-byte characters", Repeat("\xf0\x9f\x98\x80", 16), nullptr, Repeat("\xf0\x9f\x98\x80", 15)},
    };
    for (const NameCase& c : names) {
        UserModifyNameDlg page;
        open(page, OPER);
        EXPECT_EQ(page.edit()->text(), QStringLiteral("bob"));
        // With the edit's limit raised, the full text reaches the page, and the saved name shows
        // the page's own cut.
        page.edit()->setMaxLength(100);
        page.edit()->setText(c.typed);
        BoxCloser closer;
        page.slot_Enter();
        if (c.box) {
            ASSERT_EQ(closer.texts.size(), 1u) << c.name;
            EXPECT_EQ(closer.texts[0], T(c.box)) << c.name;
            EXPECT_FALSE(page.isSaving());
        } else {
            const auto users = Records<_user_info>(page.configPack(), USERS);
            ASSERT_EQ(users.size(), 1u) << c.name;
            EXPECT_EQ(QString::fromUtf8(users[0].name), c.saved) << c.name;
        }
    }

    // An empty telephone number or e-mail address is valid and clears the field; a partial one is
    // refused.
    struct TextCase {
        const char* name;
        bool email;
        QString typed;
        const char* box;
    } texts[] = {
        {"telephone digits", false, "0123", nullptr},
        {"telephone emptied", false, "", nullptr},
        {"telephone partial", false, "12a", "IDCS_PROMPT_INVALID_TEL"},
        {"e-mail whole", true, "bob@example.org", nullptr},
        {"e-mail emptied", true, "", nullptr},
        {"e-mail short", true, "a@b", "IDCS_PROMPT_INVALID_EMAIL"},
    };
    for (const TextCase& c : texts) {
        // The base pointer lets both pages share the loop. edit() is taken from the concrete type
        // first, before the page is handed to the holder.
        std::unique_ptr<UserFieldPage> holder;
        BEXLineEdit* edit = nullptr;
        if (c.email) {
            auto* p = new UserModifyEmailDlg;
            edit = p->edit();
            holder.reset(p);
        } else {
            auto* p = new UserModifyTelephoneDlg;
            edit = p->edit();
            holder.reset(p);
        }
        open(*holder, OPER);
        // Without the validator, nothing but the page's own check at OK judges the text.
        edit->setValidator(nullptr);
        edit->setText(c.typed);
        BoxCloser closer;
        holder->slot_Enter();
        if (c.box) {
            ASSERT_EQ(closer.texts.size(), 1u) << c.name;
            EXPECT_EQ(closer.texts[0], T(c.box)) << c.name;
        } else {
            const auto users = Records<_user_info>(holder->configPack(), USERS);
            ASSERT_EQ(users.size(), 1u) << c.name;
            EXPECT_EQ(QString::fromUtf8(c.email ? users[0].email : users[0].tel), c.typed) << c.name;
        }
    }

    UserModifyDescriptDlg description;
    open(description, OPER);
    // The edit keeps 255 bytes of whole characters (two spaces and 84 of them); saved trimmed.
    description.edit()->setPlainText("  " + Repeat("\xe4\xb8\xad", 90) + "  ");
    description.slot_Enter();
    auto users = Records<_user_info>(description.configPack(), USERS);
    ASSERT_EQ(users.size(), 1u);
    // Two spaces and 84 x 3 bytes make 254; an 85th character would make 257. The last six
    // characters and the trailing spaces are therefore gone before the trim removes the leading
    // spaces.
    EXPECT_EQ(QString::fromUtf8(users[0].description), Repeat("\xe4\xb8\xad", 84));

    // Lock and right control switch the state found at OK.
    UserModifyLockUnlockDlg lock;
    open(lock, OPER);
    // The template is cut at its first placeholder, so this checks the fixed words and the action
    // after them: the account was unlocked at opening, so the title offers to lock.
    EXPECT_TRUE(lock.mainTitle()->text().startsWith(T("IDCS_LOCK_UNLOCK_ACCOUNT_S_S").section('%', 0, 0) + T("IDCS_LOCK")));
    _user_info bob = UserRecord({OPER, "bob", 2});
    bob.lockFlag = 1;
    // The account becomes locked while the page is open. OK has to go by the record as it is now;
    // with the state seen at opening it would lock again and leave the flag at 1.
    ApplyUser(CONFIGPACK_STRUCT::OPERATOR_MODIFY, bob);
    lock.slot_Enter();
    users = Records<_user_info>(lock.configPack(), USERS);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].lockFlag, 0) << "unlocks what is locked now";
    UserModifyEnableRightCtrlDlg control;
    open(control, OPER);
    control.slot_Enter();
    users = Records<_user_info>(control.configPack(), USERS);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].rightsCtrlEnable, 1);

    // A vanished account makes OK do nothing.
    UserModifyNameDlg gone;
    // 4242 stands for an account that does not exist, here and in the tests below.
    open(gone, 4242);
    BoxCloser closer;
    gone.slot_Enter();
    EXPECT_FALSE(gone.isSaving());
}

TEST_F(Pages, PasswordChangeOfAVanishedAccountSaysSoAndCloses)
{
    registerPage(0x102001, "CMDID_USER_MANAGER");
    OpenedPage* holder = registerPage(0x102008, "CMDID_CHANGE_PSW");
    // The manager page is opened before the password page, so the group has an earlier page to go
    // back to.
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102001, 0, _tagFunc_Page_Jump_Param());
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102008, 0, _tagFunc_Page_Jump_Param());
    ASSERT_EQ(holder->opened, 1);

    UserModifyPasswordDlg page;
    // open() sets no group, so the parameter is filled by hand. WORD_GROUP gets 3, the same number
    // registerPage passes last when it registers the two pages.
    _tagFunc_Page_Jump_Param param;
    param.words[FuncPageJump::WORD_GROUP] = 3;
    page.SetDataManagers(&idle.database, &idle.other);
    page.SetExeParam(4242, param);
    page.currentEdit()->setText("old");
    page.newEdit()->setText("new");
    page.confirmEdit()->setText("new");
    BoxCloser closer;
    page.slot_Enter();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(page.isSaving());
    // The typed password must not stay in the form after the failure.
    EXPECT_TRUE(page.newEdit()->text().isEmpty());
    EXPECT_EQ(holder->hidden, 1) << "the page's group went back";
}

// The list pages work from the IDs they were handed at opening: two accounts give two records,
// while an input with nothing to do ends without a pack and without a box.
TEST_F(Pages, ListPagesActOnTheirAccountsOnce)
{
    FuncPageJump::IDList two{OPER, OTHER};
    UserDeleteDlg del;
    open(del, 0, &two);
    // The names are joined by semicolons in the order of the list.
    EXPECT_EQ(del.mainTitle()->text(), T("IDCS_DELETE_USER_S").replace("%1", "bob;carol"));
    del.slot_Enter();
    std::vector<uint16_t> ops;
    // ops is filled in step with the records, so ops[0] is the operation of users[0].
    const auto users = Records<_user_info>(del.configPack(), USERS, &ops);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].userID, unsigned(OPER));
    EXPECT_EQ(users[1].userID, unsigned(OTHER));
    EXPECT_EQ(ops[0], CONFIGPACK_STRUCT::OPERATOR_DELETE);

    UserRightDefaultDlg def;
    open(def, 0, &two);
    def.slot_Enter();
    EXPECT_TRUE(def.isSaving());

    // A replay, an empty list and nothing to clear: no save.
    FuncPageJump::IDList none;
    // OTHER exists but has no rights to clear, unlike an account that has vanished.
    FuncPageJump::IDList clean{OTHER};
    struct Case {
        const char* name;
        const FuncPageJump::IDList* list;
        bool replay;
    } cases[] = {{"replay", &two, true}, {"empty list", &none, false}, {"no list", nullptr, false},
                 {"nothing to clear", &clean, false}};
    for (const Case& c : cases) {
        UserRightClearDlg clear;
        UserDeleteDlg again;
        // Both pages get the same input, so one loop covers clearing and deleting.
        open(clear, 0, c.list, c.replay);
        open(again, 0, c.list, c.replay);
        BoxCloser closer;
        clear.slot_Enter();
        EXPECT_FALSE(clear.isSaving()) << c.name;
        EXPECT_EQ(clear.configPack(), nullptr) << c.name;
        // The delete page is skipped for clean, because OTHER can be deleted and a save would
        // rightly start. The title check is skipped with it, since the title would then name an
        // account.
        if (c.list != &clean) {
            again.slot_Enter();
            EXPECT_FALSE(again.isSaving()) << c.name;
            EXPECT_EQ(clear.mainTitle()->text(), T("IDCS_SURE_CLEAR_ACCOUNT_PREMISSION_S").replace("%1", ""));
        }
        // Having nothing to do is silent, in contrast to the failed deletion below, which shows a
        // box.
        EXPECT_TRUE(closer.texts.empty()) << c.name;
    }

    // Only vanished accounts: no builder call succeeds, the failure is shown, nothing saved.
    FuncPageJump::IDList vanished{4242};
    UserDeleteDlg failing;
    open(failing, 0, &vanished);
    BoxCloser closer;
    failing.slot_Enter();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(failing.isSaving());
}

// OK compares the edited rights with the stored ones and packs just the differences: an entry gone
// is a delete, a new mask a modify, a new node an add.
TEST_F(Pages, RightChangeSavesTheDifferences)
{
    UserRightChangeDlg page;
    open(page, OPER);
    // Unchanged: nothing saved.
    page.slot_Enter();
    EXPECT_FALSE(page.isSaving());

    // Opened again to start the edits from the stored rights.
    open(page, OPER);
    // A reference into the page, so these edits bypass the panels and reach slot_Enter directly.
    CRights& edited = page.editedRights();
    edited.RemoveNodeRight(DEV_A);      // delete
    edited.SetNodeRight(CH_A1, 0x7);    // modify
    edited.SetNodeRight(AREA_TOP, 0x2); // add
    page.slot_Enter();
    std::vector<uint16_t> ops;
    const auto rights = Records<_node_access_rights>(page.configPack(), RIGHTS, &ops);
    ASSERT_EQ(rights.size(), 3u);
    // Stored entries in node order, then the added ones.
    EXPECT_EQ(ops, (std::vector<uint16_t>{CONFIGPACK_STRUCT::OPERATOR_DELETE, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
                                          CONFIGPACK_STRUCT::OPERATOR_ADD}));
    EXPECT_EQ(rights[0].nodeID, unsigned(DEV_A));
    EXPECT_EQ(rights[1].nodeID, unsigned(CH_A1));
    EXPECT_EQ(rights[1].rightMask, 0x7u);
    EXPECT_EQ(rights[2].nodeID, unsigned(AREA_TOP));
    EXPECT_EQ(rights[2].rightMask, 0x2u);

    // An account without a system entry gains one, mask 0.
    UserRightChangeDlg other;
    open(other, OTHER);
    // Nothing was edited, yet there is a save: the system entry uses the account's own ID as its
    // node and is added when it is absent.
    other.slot_Enter();
    const auto added = Records<_node_access_rights>(other.configPack(), RIGHTS, &ops);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].nodeID, unsigned(OTHER));
    EXPECT_EQ(added[0].rightMask, 0u);

    // An own entry 0 under an area that grants more: a click that changes nothing saves nothing.
    {
        // The first entry is OTHER's system entry; without it OK would add one, as just seen, and
        // hide whether the click saved anything. AREA_SUB grants 0x1FF while DEV_A's own entry
        // holds 0.
        CConfigPack grants;
        TEST_PACK::AddBlock(grants, RIGHTS, CONFIGPACK_STRUCT::OPERATOR_ADD,
                            std::vector<_node_access_rights>{{OTHER, OTHER, 0x41}, {OTHER, AREA_SUB, 0x1FF}, {OTHER, DEV_A, 0}});
        OSPRY_UpdateNodeInfo(&grants);
    }
    UserRightChangeDlg revoked;
    open(revoked, OTHER);
    DeviceRightSetDlg* panel = revoked.devicePanel();
    QTreeWidgetItem* row = RowOf(panel->list(), DEV_A);
    ASSERT_NE(row, nullptr);
    // The row shows no permission although the area grants rights, so the entry of 0 outranks what
    // would be inherited.
    EXPECT_EQ(row->text(2), T("IDCS_NO_ANY_PERMISSION"));
    panel->list()->setCurrentItem(row);
    QTreeWidgetItem* talk = nullptr;
    for (QTreeWidgetItemIterator it(panel->rightTree()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toULongLong() == RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)
            talk = *it;
    ASSERT_NE(talk, nullptr);
    // The slot runs without the tick having been switched, which makes this the click that changes
    // nothing.
    panel->slot_itemChecked(talk);
    // Starts with all bits set, so reading 0 afterwards proves that the stored mask was written
    // into it.
    unsigned long long kept = ~0ull;
    // The entry must still exist. Dropping it would give DEV_A the area's rights, although the
    // operator changed nothing.
    EXPECT_TRUE(revoked.editedRights().GetNodeDirectRight(DEV_A, kept));
    EXPECT_EQ(kept, 0u);
    revoked.slot_Enter();
    EXPECT_FALSE(revoked.isSaving());
    EXPECT_EQ(revoked.configPack(), nullptr);

    // Unknown account: panels empty, OK saves nothing.
    UserRightChangeDlg unknown;
    open(unknown, 4242);
    EXPECT_EQ(unknown.devicePanel()->list()->topLevelItemCount(), 0);
    unknown.slot_Enter();
    EXPECT_FALSE(unknown.isSaving());
}

// A minimize and its restore are neither a leaving nor an opening: what the operator typed on the
// account pages stays, passwords included, and a real leaving still clears them.
TEST_F(Pages, MinimizeAndRestoreKeepTheTypedFields)
{
    // Both pages stay alive for the whole loop, because the table below holds pointers to them and
    // to their edits.
    AddUserDlg create;
    open(create, 0);
    UserModifyPasswordDlg change;
    open(change, 7);
    const struct {
        const char* name;
        QWidget* page;
        std::vector<QLineEdit*> edits;
    } cases[] = {
        {"add user", &create, {create.nameEdit(), create.passwordEdit(), create.confirmEdit(), create.emailEdit()}},
        {"change password", &change, {change.currentEdit(), change.newEdit(), change.confirmEdit()}},
    };
    for (const auto& c : cases) {
        // Shown before typing, as a real opening clears the fields.
        c.page->show();
        for (QLineEdit* edit : c.edits)
            edit->setText(QStringLiteral("typed"));
        c.page->showMinimized();
        // Events are processed after each step, so that the page gets the minimize and the restore
        // one by one.
        QCoreApplication::processEvents();
        c.page->showNormal();
        QCoreApplication::processEvents();
        for (QLineEdit* edit : c.edits)
            EXPECT_EQ(edit->text(), QStringLiteral("typed")) << c.name;
        // A real leaving and return: here the fields must come back empty, which also proves that
        // the texts above survived because of the minimize handling and not because clearing never
        // happens.
        c.page->hide();
        c.page->show();
        for (QLineEdit* edit : c.edits)
            EXPECT_TRUE(edit->text().isEmpty()) << c.name;
        c.page->hide();
    }
}
