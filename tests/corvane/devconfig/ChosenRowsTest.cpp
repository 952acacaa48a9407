// The device pages' list buttons act on the highlighted row and are disabled while none is:
// real clicks on the e-mail receivers and the device users, the IDs each button hands on.
#include "corvane/devconfig/DeviceEmailConfigDlg.h"
#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/devconfig/PageDocuments.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

#include <algorithm>
#include <map>

using namespace devconfig_test;
using namespace page_clicks;

namespace {

using ChosenRows = PageTest;

enum Page { EMAIL, USERS };
// TICK, SPACE: the first right of the user's right tree, by a click on its box or by Space after
// focus and Down; the IDs are the users whose rights it changes.
enum Button { CHANGE, DELETE, TICK, SPACE };

// The row IDs of the list, in order.
std::vector<int> Ids(QTreeWidget* list)
{
    std::vector<int> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids.push_back(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return ids;
}

// The ID of the row whose column shows the text; -1 for none.
int IdOf(QTreeWidget* list, int column, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(column) == text)
            return list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return -1;
}

} // namespace

TEST_F(ChosenRows, DevicePageButtonsTakeTheHighlightedRow)
{
    // E-mail rows: amy 2, bob 5, cyd 9; user rows: admin 0 (kept from deletion), guest 3.
    const struct {
        Page page;
        std::vector<Step> steps;
        Button button;
        std::vector<int> ids; // the row the button acts on; empty: the button is disabled
    } rows[] = {
        {EMAIL, {{Act::Click, 1}}, DELETE, {5}},
        {EMAIL, {{Act::Click, 0}, {Act::Click, 2}}, CHANGE, {9}},
        {EMAIL, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, {}},
        {EMAIL, {{Act::Click, 1}, {Act::CtrlClick, 1}}, CHANGE, {}},
        {EMAIL, {{Act::Focus, 0}}, DELETE, {}},
        {USERS, {{Act::Click, 1}}, DELETE, {3}},
        {USERS, {{Act::Click, 0}, {Act::Click, 1}}, CHANGE, {3}},
        {USERS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, {}},
        {USERS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, CHANGE, {}},
        {USERS, {{Act::Focus, 0}}, CHANGE, {}},
        {USERS, {{Act::Click, 0}}, DELETE, {}},
        {USERS, {{Act::Click, 1}}, SPACE, {3}},
        {USERS, {{Act::Click, 0}, {Act::Down, 0}}, TICK, {3}},
        {USERS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, TICK, {}},
        {USERS, {{Act::Click, 1}, {Act::CtrlClick, 1}}, SPACE, {}},
        {USERS, {{Act::Focus, 0}}, SPACE, {}},
    };
    const char* const pageNames[] = {"e-mail", "users"};
    const char* const buttonNames[] = {"change", "delete", "a tick", "space"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(pageNames[row.page]) + ": " + Describe(row.steps) + ", " + buttonNames[row.button]);
        DeviceEmailConfigDlg email;
        DeviceUserManageDlg users;
        DeviceBaseDlg& page = row.page == EMAIL ? static_cast<DeviceBaseDlg&>(email) : users;
        m_recorder->Requests().SetConfigDocument(row.page == EMAIL ? EmailDocument() : UsersDocument(4, 4));
        page.resize(1100, 800);
        page.show();
        ASSERT_TRUE(Open(page, kRecorder));
        QTreeWidget* list = row.page == EMAIL ? static_cast<QTreeWidget*>(email.receiverList()) : users.userList();
        Play(list, row.steps, [&](int i) { return list->model()->index(i, 0); });
        ASSERT_FALSE(HasFatalFailure());
        if (row.button == TICK || row.button == SPACE) {
            // A tick that takes belongs to the highlighted user and stays with it when the
            // operator moves on; with none highlighted the boxes take none.
            CheckBoxTreeWidget* tree = users.rightTree();
            QTreeWidgetItem* right = tree->topLevelItem(0)->child(0);
            const int64_t id = right->data(0, Qt::UserRole).toLongLong();
            auto grants = [&] {
                std::map<int, std::pair<bool, uint64_t>> out;
                for (const auto& user : users.userRecord().userlist) {
                    const auto grant = user.second.right.find(id);
                    out[user.first] = grant == user.second.right.end() ? std::make_pair(false, uint64_t(0))
                                                                      : std::make_pair(grant->second.granted,
                                                                                       grant->second.chmask);
                }
                return out;
            };
            const auto before = grants();
            const Qt::CheckState shown = right->checkState(0);
            if (row.button == TICK) {
                ClickBox(tree, IndexOf(tree, right));
            } else {
                FocusList(tree);
                PressDown(tree);
                ASSERT_EQ(tree->currentItem(), right);
                PressSpace(tree);
            }
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(right->checkState(0) != shown, !row.ids.empty()) << "the box took the tick";
            // Moving on to admin stores the ticks of the user left.
            ClickRow(list, list->model()->index(0, 0));
            std::vector<int> changed;
            const auto after = grants();
            for (const auto& user : before)
                if (after.at(user.first) != user.second)
                    changed.push_back(user.first);
            EXPECT_EQ(changed, row.ids);
            continue;
        }
        QPushButton* button = row.page == EMAIL ? (row.button == CHANGE ? email.modifyButton() : email.deleteButton())
                                                : (row.button == CHANGE ? users.modifyButton() : users.deleteButton());
        EXPECT_EQ(button->isEnabled(), !row.ids.empty());
        const std::vector<int> before = Ids(list);
        std::vector<int> acted;
        if (button->isEnabled()) {
            // Change: the box shows the row it edits, and is cancelled. Delete: confirmed.
            OnModal([&](QWidget* w) {
                if (auto* box = qobject_cast<DEVICE::EMailBox*>(w)) {
                    acted.push_back(IdOf(list, 2, box->addressEdit()->text()));
                    box->reject();
                } else if (auto* box = qobject_cast<DEVICE::UserInfoBox*>(w)) {
                    acted.push_back(IdOf(list, 0, box->nameEdit()->text()));
                    box->reject();
                } else if (auto* box = qobject_cast<DEVICE::DeleteBox*>(w)) {
                    box->yesButton()->click();
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        if (row.button == DELETE) {
            const std::vector<int> after = Ids(list);
            for (int id : before)
                if (std::find(after.begin(), after.end(), id) == after.end())
                    acted.push_back(id);
        }
        EXPECT_EQ(acted, row.ids);
    }
}
