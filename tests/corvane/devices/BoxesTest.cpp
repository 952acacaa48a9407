// The DEVICE boxes driven as an operator would, their nested prompts answered as they appear.
#include <gtest/gtest.h>

#include "ModalSteps.h"
#include "NodeTreeFixture.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/views/TimeSectionInputBox.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyMacAddrEdit.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

#include <QAction>
#include <QTreeWidgetItemIterator>

namespace {

using XML_DEVICE_INFO::_ID_VALUE_;
using XML_DEVICE_INFO::_USER_ITEM_INFO_;
using XML_DEVICE_INFO::CXmlParse;

// A step that records the message box's text and closes it.
ModalSteps::Step Message(std::vector<QString>& texts)
{
    // The list is captured by reference and must outlive the ModalSteps that runs this step.
    // Rejecting the box lets the code that opened it carry on, so a following step can deal with
    // the outer box.
    return ModalSteps::On<Zanth_MessageBox>([&texts](Zanth_MessageBox* box) {
        texts.push_back(box->textLabel()->text());
        box->reject();
    });
}

// "start-end" of each span of a day of the grid.
std::string Spans(const ScheduleWnd& grid, int day)
{
    QVector<tagPairPointAndTime> out;
    // The points come as one flat list, start and end in turn, in seconds of the day. From 08:00
    // to 12:30 thus reads "28800-45000 ", and a day without spans gives an empty string.
    grid.getScheduleTimeSection(day, out);
    std::string text;
    for (int i = 0; i + 1 < out.size(); i += 2)
        text += std::to_string(out[i].time) + "-" + std::to_string(out[i + 1].time) + " ";
    return text;
}

TEST(TimeSectionInputBox, OnlyAStartBeforeTheEndIsAccepted)
{
    struct Case {
        QTime start, end;
        bool accepted;
    };
    const Case cases[] = {{QTime(8, 0), QTime(8, 0), false},
                          {QTime(9, 0), QTime(8, 0), false},
                          {QTime(8, 0), QTime(9, 0), true},
                          {QTime(0, 0), QTime(23, 59), true}};
    for (const Case& c : cases) {
        DEVICE::TimeSectionInputBox box("title", nullptr);
        int warnings = 0;
        bool openAfterWarning = false;
        // An accepted case needs just this step. A refused one goes through three: the input box,
        // the warning on top of it, and the input box again, which must still be open and is then
        // cancelled so that exec can return.
        std::vector<ModalSteps::Step> steps{ModalSteps::On<DEVICE::TimeSectionInputBox>([&](DEVICE::TimeSectionInputBox* b) {
            b->beginEdit()->setTime(c.start);
            b->endEdit()->setTime(c.end);
            b->okButton()->click();
        })};
        if (!c.accepted) {
            steps.push_back(ModalSteps::On<DEVICE::TimeSectionInputWarningBox>([&](DEVICE::TimeSectionInputWarningBox* w) {
                ++warnings;
                w->slot_Enter();
            }));
            steps.push_back(ModalSteps::On<DEVICE::TimeSectionInputBox>([&](DEVICE::TimeSectionInputBox* b) {
                openAfterWarning = b->isVisible();
                b->slot_cancel();
            }));
        }
        // Built before exec, which blocks until the box closes. The steps run inside that call, so
        // their results can be checked right after it.
        ModalSteps driver(steps);
        const int result = box.exec();
        EXPECT_TRUE(driver.done());
        // Equal times are refused as well: 08:00 to 08:00 is an empty span, not a whole day.
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.start.toString().toStdString();
        EXPECT_EQ(warnings, c.accepted ? 0 : 1);
        EXPECT_EQ(openAfterWarning, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(box.getBeginTime(), c.start);
            EXPECT_EQ(box.getEndTime(), c.end);
        }
    }
}

TEST(TimeSectionInputBox, GridRowManualInputGoesThroughTheRealBox)
{
    ScheduleWnd grid(nullptr);
    grid.resizeItem(910, 85);
    ModalSteps driver({ModalSteps::On<DEVICE::TimeSectionInputBox>([](DEVICE::TimeSectionInputBox* b) {
        b->beginEdit()->setTime(QTime(8, 0));
        b->endEdit()->setTime(QTime(12, 30));
        b->okButton()->click();
    })});
    // Row 2 of the grid is day 2. Only that day may receive the span, which is why its neighbour
    // is checked to be empty.
    grid.item(2)->slot_manualInput();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(Spans(grid, 2), "28800-45000 ");
    EXPECT_EQ(Spans(grid, 1), "");
}

// The schedule store is started and shut down around each test, so one test's system schedules
// can't enable the menu in the next.
class ScheduleBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { SCHE_Initial(); }
    void TearDown() override { SCHE_Quit(); }

    // Sends the name and its sections through one pack, tied together by the schedule ID. Each
    // section is weekday, start and end, the times in seconds. The tests call it before building
    // the box, whose menu is expected to list the schedule already.
    static void AddSchedule(uint32_t id, const char* name,
                            const std::vector<std::array<uint32_t, 3>>& sections)
    {
        CONFIGPACK_STRUCT::_schedule_name n{};
        n.scheduleID = id;
        // The struct was zeroed and one byte is left out of the copy, so even a name that is too
        // long stays terminated.
        std::strncpy(n.name, name, sizeof n.name - 1);
        std::vector<CONFIGPACK_STRUCT::_schedule_time_section> list;
        for (const auto& s : sections) {
            CONFIGPACK_STRUCT::_schedule_time_section t{};
            t.scheduleID = id;
            t.weekday = s[0];
            t.start = s[1];
            t.end = s[2];
            list.push_back(t);
        }
        CConfigPack pack;
        const unsigned int dest = 0;
        pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_schedule_name>{n},
                             CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        pack.AddListItemInfo(list, CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_TIME_SECTION,
                             CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        SCHE_UpdateInfo(&pack);
    }
};

TEST_F(ScheduleBoxTest, WeekGoesInAndComesBackWithAllSevenDays)
{
    DEVICE::SelectScheduleBox box(nullptr);
    // No system schedule has been added in this test, so there is nothing for the button to offer.
    EXPECT_FALSE(box.systemScheduleButton()->isEnabled());
    DEVICE::WeekSchedule week;
    week[3] = {{QPoint(), 3600}, {QPoint(), 7200}, {QPoint(), 9000}};  // odd trailing entry ignored
    box.setSchedule(week);
    DEVICE::WeekSchedule out;
    box.getSchedule(out);
    // Only day 3 was given, yet the result has a key for each of the seven days, those without
    // spans holding an empty list. Day 3 keeps 3600 to 7200, and 9000 is dropped for want of an
    // end.
    ASSERT_EQ(out.keys(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(out[day].size(), day == 3 ? 2 : 0) << day;
    EXPECT_EQ(out[3][0].time, 3600);
    EXPECT_EQ(out[3][1].time, 7200);
}

TEST_F(ScheduleBoxTest, TypedWholeDayFillsEveryDayAndErasingCutsIt)
{
    DEVICE::SelectScheduleBox box(nullptr);
    // Start and end are captured by value, because the step runs long after this helper has
    // returned.
    const auto type = [](QTime start, QTime end) {
        return ModalSteps::On<DEVICE::TimeSectionInputBox>([start, end](DEVICE::TimeSectionInputBox* b) {
            b->beginEdit()->setTime(start);
            b->endEdit()->setTime(end);
            b->okButton()->click();
        });
    };
    {
        // The editor can't express 24:00, so 23:59 counts as the end of the day: the spans read
        // 0-86400 and not 0-86340. The block ends the driver before the next one is built.
        ModalSteps driver({type(QTime(0, 0), QTime(23, 59))});
        box.manualInputButton()->click();
        EXPECT_TRUE(driver.done());
    }
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(Spans(*box.grid(), day), "0-86400 ") << day;
    // Switches the box out of add mode, after which the same manual input button removes the typed
    // time. The changed window title is what tells the operator.
    box.slot_eraseSchedule();
    EXPECT_FALSE(box.isAddMode());
    {
        std::vector<QString> titles;
        ModalSteps driver({ModalSteps::On<DEVICE::TimeSectionInputBox>([&](DEVICE::TimeSectionInputBox* b) {
            titles.push_back(b->windowTitle());
            b->beginEdit()->setTime(QTime(8, 0));
            b->endEdit()->setTime(QTime(12, 0));
            b->okButton()->click();
        })});
        box.manualInputButton()->click();
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(titles, std::vector<QString>{"IDCS_MANUAL_INPUT_DELETE_TIME"});
    }
    // Cutting 08:00 to 12:00, that is 28800 to 43200, out of the whole day splits it into the two
    // spans that remain around the gap.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(Spans(*box.grid(), day), "0-28800 43200-86400 ") << day;
}

TEST_F(ScheduleBoxTest, SystemScheduleReplacesTheGridExactly)
{
    AddSchedule(7, "Office", {{1, 28800, 61200}, {5, 0, 3600}});
    DEVICE::SelectScheduleBox box(nullptr);
    ASSERT_TRUE(box.systemScheduleButton()->isEnabled());
    ASSERT_EQ(box.systemScheduleMenu()->actions().size(), 1);
    EXPECT_EQ(box.systemScheduleMenu()->actions().front()->text(), "Office");
    // Leftovers to be wiped: day 1 also occurs in the schedule and must not be merged with it, and
    // day 3 does not occur there and must end up empty.
    box.grid()->addScheduleTimeSection(1, 0, 100);
    box.grid()->addScheduleTimeSection(3, 500, 900);
    box.systemScheduleMenu()->actions().front()->trigger();
    EXPECT_EQ(Spans(*box.grid(), 1), "28800-61200 ");
    EXPECT_EQ(Spans(*box.grid(), 3), "");
    EXPECT_EQ(Spans(*box.grid(), 5), "0-3600 ");
}

// ---- user box

struct UserCase {
    const char* what;
    int deviceType;
    // The ID of a level in kLevels. A new user has 0, which matches none of them, and the box then
    // falls back to the normal level.
    int userLevel;
    std::vector<QString> items;  // group items offered, in order
    QString current;
    // Covers the name and the group together. Of these cases only the recorder's administrator is
    // locked, and that is also the only recorder case in which the administrator item is offered.
    bool locked;
};

class UserBoxTest : public ::testing::TestWithParam<UserCase>
{
};

// The IDs that the device kinds share in these tests: level 3 is the normal one, which the later
// tests expect back when the group is left untouched.
const XML_DEVICE_INFO::IdValueList kLevels{{1, "admin"}, {2, "advance"}, {3, "normal"}};

TEST_P(UserBoxTest, OffersTheLevelsOfTheDeviceKind)
{
    const UserCase& c = GetParam();
    DEVICE::UserInfoBox box(c.deviceType, 16, 16, nullptr);
    box.setUserTypeList(kLevels);
    _USER_ITEM_INFO_ user;
    user.name = "joe";
    user.level = c.userLevel;
    box.setUserInfo(user);
    // The items are read after the show, as the second show below checks that showing again does
    // not append them once more.
    box.show();
    std::vector<QString> items;
    for (int i = 0; i < box.groupBox()->count(); ++i)
        items.push_back(box.groupBox()->itemText(i));
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(box.groupBox()->currentText(), c.current);
    EXPECT_EQ(!box.nameEdit()->isEnabled(), c.locked);
    EXPECT_EQ(!box.groupBox()->isEnabled(), c.locked);
    box.show();  // a second show neither doubles the items
    EXPECT_EQ(box.groupBox()->count(), int(c.items.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserBoxTest,
    ::testing::Values(
        UserCase{"recorder admin", CXmlParse::DEVICE_TYPE_DVR, 1,
                 {"IDCS_DEVC_ADMINISTRATOR", "IDCS_DEVC_ADVANCE_USER", "IDCS_DEVC_NORMAL_USER"},
                 "IDCS_DEVC_ADMINISTRATOR", true},
        UserCase{"recorder advance", CXmlParse::DEVICE_TYPE_DVR, 2,
                 {"IDCS_DEVC_ADVANCE_USER", "IDCS_DEVC_NORMAL_USER"}, "IDCS_DEVC_ADVANCE_USER", false},
        UserCase{"recorder new user", CXmlParse::DEVICE_TYPE_DVR, 0,
                 {"IDCS_DEVC_ADVANCE_USER", "IDCS_DEVC_NORMAL_USER"}, "IDCS_DEVC_NORMAL_USER", false},
        UserCase{"camera new user", CXmlParse::DEVICE_TYPE_IPC, 0,
                 {"IDCS_DEVC_ADMINISTRATOR", "IDCS_DEVC_ADVANCE_USER", "IDCS_DEVC_NORMAL_USER"},
                 "IDCS_DEVC_NORMAL_USER", false},
        UserCase{"other device admin", -1, 1, {"IDCS_DEVC_ADVANCE_USER", "IDCS_DEVC_NORMAL_USER"},
                 "IDCS_DEVC_NORMAL_USER", false}));

// Runs the box with the fields typed, answers any message, and returns the messages.
std::vector<QString> RunUserBox(DEVICE::UserInfoBox& box, const QString& name, const QString& pwd,
                                const QString& confirm, bool& accepted)
{
    std::vector<QString> texts;
    // Input that is accepted closes the box in the first step, leaving the message step and the
    // final reject unused. That is normal here, so the driver's done() is not checked; callers
    // look at accepted and the texts.
    ModalSteps driver({ModalSteps::On<DEVICE::UserInfoBox>([&](DEVICE::UserInfoBox* b) {
                           b->nameEdit()->setText(name);
                           b->passwordEdit()->setText(pwd);
                           b->confirmEdit()->setText(confirm);
                           b->okButton()->click();
                       }),
                       Message(texts), ModalSteps::On<DEVICE::UserInfoBox>([](DEVICE::UserInfoBox* b) { b->reject(); })});
    accepted = box.exec() == QDialog::Accepted;
    return texts;
}

TEST(UserInfoBox, RefusalsKeepTheBoxOpenAndAcceptedInputIsCut)
{
    struct Case {
        int nameLimit, pwdLimit;
        QString name, pwd, confirm;
        QString message;  // empty: accepted
        QString storedName, storedPwd;
    };
    const QString han = QString::fromUtf8("\xe4\xb8\xad");  // three bytes in UTF-8
    // In the fourth case three characters make 9 bytes and the limit is 7, so two whole
    // characters, 6 bytes, remain. The passwords differ only in their fifth character and are both
    // cut to "abcd" before they are compared, so they match. An empty password is accepted too.
    const Case cases[] = {
        {16, 16, "   ", "a", "a", "IDCS_USER_NAME_EMPTY", "", ""},
        {16, 16, "joe", "abc", "abd", "IDCS_DEVC_PASSWORD_NOT_SAME", "", ""},
        {16, 16, "  joe  ", "", "", "", "joe", ""},
        {7, 4, han + han + han, "abcdX", "abcdY", "", han + han, "abcd"},
        // No device limits: nothing is cut.
        {0, 0, "a-rather-long-name", "a-long-password-of-40-characters-0123456", "a-long-password-of-40-characters-0123456",
         "", "a-rather-long-name", "a-long-password-of-40-characters-0123456"},
    };
    for (const Case& c : cases) {
        DEVICE::UserInfoBox box(CXmlParse::DEVICE_TYPE_IPC, c.nameLimit, c.pwdLimit, nullptr);
        box.setUserTypeList(kLevels);
        bool accepted = false;
        const std::vector<QString> texts = RunUserBox(box, c.name, c.pwd, c.confirm, accepted);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(accepted) << c.name.toStdString();
            EXPECT_TRUE(texts.empty());
            _USER_ITEM_INFO_ user;
            box.getUserInfo(user);
            EXPECT_EQ(user.name, c.storedName);
            EXPECT_EQ(user.password, c.storedPwd);
            EXPECT_EQ(user.level, 3);  // the normal item was current
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(texts, std::vector<QString>{c.message});
        }
    }
}

TEST(UserInfoBox, UnknownPasswordShowsEmptyAndStaysUnknownUnlessTyped)
{
    for (const QString& typed : {QString(), QString("new")}) {
        DEVICE::UserInfoBox box(CXmlParse::DEVICE_TYPE_DVR, 16, 16, nullptr);
        box.setUserTypeList(kLevels);
        _USER_ITEM_INFO_ user;
        user.id = 9;
        user.name = "joe";
        user.level = 3;
        // This marker says that the device did not report a password. It must never appear in the
        // fields, or the operator could save the marker as if it were a password.
        user.password = CXmlParse::NODE_NOT_EXIST;
        box.setUserInfo(user);
        QString shown;
        ModalSteps driver({ModalSteps::On<DEVICE::UserInfoBox>([&](DEVICE::UserInfoBox* b) {
            // Joined so that one comparison covers both fields.
            shown = b->passwordEdit()->text() + b->confirmEdit()->text();
            b->passwordEdit()->setText(typed);
            b->confirmEdit()->setText(typed);
            b->okButton()->click();
        })});
        ASSERT_EQ(box.exec(), QDialog::Accepted);
        EXPECT_EQ(shown, "");
        _USER_ITEM_INFO_ out;
        box.getUserInfo(out);
        // Left empty, the marker comes back, so the caller can still tell an unknown password from
        // a changed one. Typing "new" replaces it. The user's ID is carried through in both cases.
        EXPECT_EQ(out.password, typed.isEmpty() ? CXmlParse::NODE_NOT_EXIST : typed);
        EXPECT_EQ(out.id, 9);
    }
}

TEST(UserInfoBox, MacBindingEnablesTheMacField)
{
    DEVICE::UserInfoBox box(CXmlParse::DEVICE_TYPE_IPC, 16, 16, nullptr);
    box.setUserTypeList(kLevels);
    box.show();
    EXPECT_FALSE(box.macEdit()->isEnabled());
    // Ticking the binding is all it takes; the field starts disabled because a new box has no
    // binding set.
    box.macBindBox()->setChecked(true);
    EXPECT_TRUE(box.macEdit()->isEnabled());
}

// ---- prompt boxes

TEST(EMailBox, AddressesAreTrimmedAndChecked)
{
    struct Case {
        const char* typed;
        bool valid;
    };
    const Case cases[] = {{" a@b.cd ", true}, {"a.b+c,d_e-f@mail.example.com", true}, {"a@b.c", false},
                          {"@b.cd", false},   {"ab.cd", false},                     {"", false},
                          {"a b@c.de", false}};
    for (const Case& c : cases) {
        DEVICE::EMailBox box(false, 32, 64, nullptr);
        std::vector<QString> texts;
        // A valid address closes the box in the first step. For an invalid one the message is
        // recorded, and the last step closes the box, which is still open.
        ModalSteps driver({ModalSteps::On<DEVICE::EMailBox>([&](DEVICE::EMailBox* b) {
                               b->addressEdit()->setText(c.typed);
                               b->slot_save();
                           }),
                           Message(texts), ModalSteps::On<DEVICE::EMailBox>([](DEVICE::EMailBox* b) { b->reject(); })});
        const bool accepted = box.exec() == QDialog::Accepted;
        EXPECT_EQ(accepted, c.valid) << c.typed;
        if (c.valid) {
            QString name, address;
            box.GetEmailInfo(name, address);
            EXPECT_EQ(address, QString(c.typed).trimmed());
            // Without the name row the name comes back empty, and its emptiness doesn't block the
            // save.
            EXPECT_EQ(name, "");
        } else {
            EXPECT_EQ(texts, std::vector<QString>{"IDCS_DEVC_PROMPT_INVALID_EMAIL"}) << c.typed;
        }
    }
}

TEST(EMailBox, NameRowFollowsTheFlag)
{
    DEVICE::EMailBox without(false, 32, 64, nullptr);
    without.show();
    EXPECT_FALSE(without.nameEdit()->isVisible());
    EXPECT_FALSE(without.nameLabel()->isVisible());

    DEVICE::EMailBox with(true, 32, 64, nullptr);
    std::vector<QString> texts;
    // The first save has a blank name and is refused with the box left open. The last step types
    // only the name, so the address in the result proves that the refusal kept the other field.
    ModalSteps driver({ModalSteps::On<DEVICE::EMailBox>([](DEVICE::EMailBox* b) {
                           b->nameEdit()->setText("  ");
                           b->addressEdit()->setText("a@b.cd");
                           b->slot_save();
                       }),
                       Message(texts), ModalSteps::On<DEVICE::EMailBox>([](DEVICE::EMailBox* b) {
                           b->nameEdit()->setText(" Ann ");
                           b->slot_save();
                       })});
    ASSERT_EQ(with.exec(), QDialog::Accepted);
    EXPECT_EQ(texts, std::vector<QString>{"IDCS_DEVC_LOGIN_INVALID_USER"});
    QString name, address;
    with.GetEmailInfo(name, address);
    EXPECT_EQ(name, "Ann");
    EXPECT_EQ(address, "a@b.cd");
}

TEST(DeleteBox, OnlyYesAccepts)
{
    // 0 is yes, 1 is no and 2 is the close button, which has to count as a no.
    for (int answer = 0; answer < 3; ++answer) {
        DEVICE::DeleteBox box(nullptr);
        ModalSteps driver({ModalSteps::On<DEVICE::DeleteBox>([answer](DEVICE::DeleteBox* b) {
            if (answer == 0)
                b->yesButton()->click();
            else if (answer == 1)
                b->noButton()->click();
            else
                b->closeButton()->click();
        })});
        EXPECT_EQ(box.exec(), answer == 0 ? QDialog::Accepted : QDialog::Rejected) << answer;
    }
}

TEST(ManualCalibrateTimeBox, SyncGivesTheTimeAtAcceptElseTheEditor)
{
    DEVICE::ManualCalibrateTimeBox synced(nullptr);
    EXPECT_TRUE(synced.syncBox()->isChecked());
    EXPECT_FALSE(synced.timeEdit()->isEnabled());
    // The editor holds an old time; ticked, the box returns the PC's time at accept.
    synced.timeEdit()->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    // Taken just before the save to give a lower bound. The second subtracted below leaves room
    // for a result without milliseconds: 10:00:00.000 still passes when this reads 10:00:00.700.
    const QDateTime before = QDateTime::currentDateTime();
    synced.saveButton()->click();
    QDateTime got;
    synced.getManualTime(got);
    EXPECT_GE(got, before.addMSecs(-1000));

    DEVICE::ManualCalibrateTimeBox manual(nullptr);
    // Unticking hands control to the editor, and from then on the typed time is returned
    // unchanged.
    manual.syncBox()->setChecked(false);
    EXPECT_TRUE(manual.timeEdit()->isEnabled());
    const QDateTime typed(QDate(2020, 5, 6), QTime(7, 8, 9));
    manual.timeEdit()->setDateTime(typed);
    manual.saveButton()->click();
    manual.getManualTime(got);
    EXPECT_EQ(got, typed);
}

// ---- pickers

class PickerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        TANDREL_Initial(0x1201);
        nodetree::AddArea(100, "Lobby");
        nodetree::AddArea(101, "Side", 100);
        // Twenty channels, 1001 to 1020. The first eighteen go to Lobby, enough to exceed a limit
        // of 16 within one area, 1019 goes to Side, and 1020 is not placed anywhere.
        std::vector<unsigned int> channels;
        for (unsigned int i = 0; i < 20; ++i)
            channels.push_back(1001 + i);
        nodetree::AddDevice({1, 0x102, "DVR", "127.0.10.2", 6036, "admin", channels});
        for (unsigned int i = 0; i < 18; ++i)
            nodetree::Place(1001 + i, 100);
        nodetree::Place(1019, 101);
    }
    static void TearDownTestSuite() { TANDREL_Quit(); }

    // Lists the IDs of all items in tree order, areas included. The role is a parameter because
    // the boxes keep the ID under different ones: Qt::UserRole in the relate box, Qt::UserRole + 1
    // in the record box.
    static std::vector<unsigned int> Shown(CheckBoxTreeWidget* tree, int role)
    {
        std::vector<unsigned int> ids;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ids.push_back((*it)->data(0, role).toUInt());
        return ids;
    }
    // Ticks the item as the operator would, and does nothing if the ID is not in the tree.
    static void Check(CheckBoxTreeWidget* tree, int role, unsigned int id)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, role).toUInt() == id)
                (*it)->setCheckState(0, Qt::Checked);
    }
};

TEST_F(PickerTest, LinkedCamerasAreLeftOutAndCountTowardsTheLimit)
{
    struct Case {
        int mode;
        std::set<unsigned int> linked;
        std::vector<unsigned int> ticked;
        QString message;  // empty: accepted
    };
    std::set<unsigned int> sixteen;
    for (unsigned int i = 0; i < 16; ++i)
        sixteen.insert(1001 + i);
    // The limit counts linked and ticked cameras together. In mode 0 it is 4: three linked and one
    // ticked just fit, two ticked make five. In mode 1 it is 16, so a seventeenth camera is
    // refused.
    const Case cases[] = {
        {0, {1001, 1002, 1003}, {1004}, ""},
        {0, {1001, 1002, 1003}, {1004, 1005}, "IDCS_SENSOR_MAX_TRIGGER_MP_D 4"},
        {1, sixteen, {1017}, "IDCS_SENSOR_MAX_TRIGGER_MP_RECORD_D 16"},
        {1, {}, {1019}, ""},
    };
    for (const Case& c : cases) {
        std::set<unsigned int> linked = c.linked;
        DEVICE::AMMAddRelateMonitorSpotBox box(c.mode, linked, nullptr);
        const std::vector<unsigned int> shown = Shown(box.tree(), Qt::UserRole);
        for (unsigned int id : c.linked)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), id), 0) << id;
        // Leaving out linked cameras must not take areas along: Side stays, though it has a
        // different parent from the roots.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 101u), 1);  // the sub-area
        for (unsigned int id : c.ticked)
            Check(box.tree(), Qt::UserRole, id);
        std::vector<QString> texts;
        ModalSteps driver({ModalSteps::On<DEVICE::AMMAddRelateMonitorSpotBox>(
                               [](DEVICE::AMMAddRelateMonitorSpotBox* b) { b->slot_Enter(); }),
                           Message(texts),
                           ModalSteps::On<DEVICE::AMMAddRelateMonitorSpotBox>(
                               [](DEVICE::AMMAddRelateMonitorSpotBox* b) { b->slot_cancel(); })});
        const bool accepted = box.exec() == QDialog::Accepted;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(accepted);
            std::set<unsigned int> chosen;
            box.GetAddMonitorSpot(chosen);
            // Only the newly ticked cameras are returned; the ones linked before are the caller's
            // to keep.
            EXPECT_EQ(chosen, std::set<unsigned int>(c.ticked.begin(), c.ticked.end()));
        } else {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(texts, std::vector<QString>{c.message});
        }
    }
}

TEST_F(PickerTest, RecordBoxLimitsToSixteenAndMarksTheChosen)
{
    for (const unsigned int count : {16u, 17u}) {
        DEVICE::MonitorspotRecordResBox box(1, nullptr);
        std::list<unsigned int> chosen;
        for (unsigned int i = 0; i < count; ++i)
            chosen.push_back(1001 + i);
        box.SetRecordChIDList(chosen);
        int checked = 0;
        for (QTreeWidgetItemIterator it(box.tree()); *it; ++it)
            checked += (*it)->checkState(0) == Qt::Checked;
        // Marking does not apply the limit, so all 17 are ticked. The limit comes in at confirm,
        // where 16 pass and 17 bring up the message.
        EXPECT_EQ(checked, int(count));
        std::vector<QString> texts;
        ModalSteps driver({ModalSteps::On<DEVICE::MonitorspotRecordResBox>(
                               [](DEVICE::MonitorspotRecordResBox* b) { b->slot_Enter(); }),
                           Message(texts),
                           ModalSteps::On<DEVICE::MonitorspotRecordResBox>(
                               [](DEVICE::MonitorspotRecordResBox* b) { b->slot_cancel(); })});
        const bool accepted = box.exec() == QDialog::Accepted;
        EXPECT_EQ(accepted, count == 16);
        if (count == 17) {
            EXPECT_EQ(texts, std::vector<QString>{"IDCS_PROMPT_MAX_TRIGGER_RECORD_MP"});
        }
        // Read after the refused and cancelled run as well: the list is then still the one that
        // was set, in the same order.
        std::list<unsigned int> out;
        box.GetRecordChIDList(out);
        EXPECT_EQ(out, chosen);
    }
}

TEST_F(PickerTest, BigScreenModeHoldsOneCameraOrZero)
{
    // In mode 2 the choice is the tree's current item rather than its ticks, so setting 1003 must
    // make that item current.
    DEVICE::MonitorspotRecordResBox box(2, nullptr);
    box.SetRecordChIDList({1003});
    ASSERT_NE(box.tree()->currentItem(), nullptr);
    EXPECT_EQ(box.tree()->currentItem()->data(0, Qt::UserRole + 1).toUInt(), 1003u);
    for (QTreeWidgetItemIterator it(box.tree()); *it; ++it) {
        const unsigned int id = (*it)->data(0, Qt::UserRole + 1).toUInt();
        // Confirms twice during the walk, once on camera 1005 and once on the area Lobby. An area
        // can't be shown as a camera and yields the single entry 0, not an empty list.
        if (id == 1005 || id == 100) {
            box.tree()->setCurrentItem(*it);
            box.slot_Enter();
        }
        std::list<unsigned int> out;
        box.GetRecordChIDList(out);
        if (id == 1005) {
            EXPECT_EQ(out, std::list<unsigned int>{1005});
        }
        if (id == 100) {
            EXPECT_EQ(out, std::list<unsigned int>{0});
        }
    }
}

TEST(PresetBox, NamesAreTrimmedCutAndNeverBlank)
{
    const QString han = QString::fromUtf8("\xe4\xb8\xad");
    struct Case {
        QString typed;
        QString name;  // empty: refused
    };
    // Eleven characters of three bytes are 33 bytes. Ten of them, 30 bytes, are kept, so a long
    // name is cut between characters without a prompt. Blanks alone count as empty and are
    // refused.
    const Case cases[] = {{"   ", ""}, {" Gate ", "Gate"}, {han.repeated(11), han.repeated(10)}};
    for (const Case& c : cases) {
        DEVICE::MonitorSpotPTZAddPresetBox box("Preset", nullptr);
        std::vector<QString> texts;
        ModalSteps driver({ModalSteps::On<DEVICE::MonitorSpotPTZAddPresetBox>(
                               [&](DEVICE::MonitorSpotPTZAddPresetBox* b) {
                                   b->setName(c.typed);
                                   b->slot_enter();
                               }),
                           Message(texts),
                           ModalSteps::On<DEVICE::MonitorSpotPTZAddPresetBox>(
                               [](DEVICE::MonitorSpotPTZAddPresetBox* b) { b->slot_cancel(); })});
        const bool accepted = box.exec() == QDialog::Accepted;
        EXPECT_EQ(accepted, !c.name.isEmpty());
        if (accepted) {
            EXPECT_EQ(box.getNewName(), c.name);
        } else {
            EXPECT_EQ(texts, std::vector<QString>{"IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY"});
        }
    }
}

TEST(MonitorSpotWnd, EntriesComeBackSortedTrimmedAndLaidOutFourARow)
{
    DEVICE::MonitorSpotWnd menu(nullptr);
    // Out of order, with stray blanks and with index 1 twice. The first entry for an index wins,
    // so "duplicate" never shows up.
    menu.AddAlarmOut({{2, true, " Out 3 "}, {0, false, "Out 1"}, {1, true, "Out 2 "}, {1, false, "duplicate"}});
    // Already holds an entry because GetAlarmOut appends to the list: one kept entry and three
    // from the menu make four.
    std::list<DEVICE::_ALARM_OUT_ITEM_> out{{9, false, "kept"}};
    menu.GetAlarmOut(out);
    ASSERT_EQ(out.size(), 4u);
    auto it = out.begin();
    EXPECT_EQ(it->nIndex, 9);
    ++it;
    for (int i = 0; i < 3; ++i, ++it) {
        EXPECT_EQ(it->nIndex, i);
        EXPECT_EQ(it->strName, QString("Out %1").arg(i + 1));
        EXPECT_EQ(it->bChecked, i != 0);
    }
    // Output 1 was off and output 3 was on, so each must have changed over. Selecting all then
    // turns output 3 on again.
    menu.slot_reverseSelect();
    EXPECT_TRUE(menu.checkBox(0)->isChecked());
    EXPECT_FALSE(menu.checkBox(2)->isChecked());
    menu.slot_allSelect();
    EXPECT_TRUE(menu.checkBox(2)->isChecked());

    std::list<DEVICE::_ALARM_OUT_ITEM_> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back({i, false, QString::number(i)});
    // A second call replaces the earlier entries, as box 8 and the menu size below fit nine
    // entries and not twelve.
    menu.AddAlarmOut(nine);
    EXPECT_EQ(menu.allButton()->y(), 125);
    // The fixture's texts are their keys, wider than 65 pixels: the buttons end at x 490.
    EXPECT_EQ(menu.okButton()->geometry().right() + 1, 490);
    EXPECT_GE(menu.okButton()->width(), 65);
    // QRect::right is x plus width minus 1, so the true edge is right() + 1 and the gap between
    // the two buttons is 5 pixels.
    EXPECT_EQ(menu.reverseButton()->geometry().right() + 6, menu.okButton()->x());
    EXPECT_EQ(menu.okButton()->height(), 30);
    // With four boxes to a row, index 8 opens the third row: 8 / 4 is 2 and the remainder is 0,
    // which puts it at the left margin.
    EXPECT_EQ(menu.checkBox(8)->geometry(), QRect(5, 55, 120, 20));
    EXPECT_EQ(menu.size(), QSize(500, 165));
    int sent = 0;
    // The signal carries the confirmation to the menu's owner, and one click on OK must send it
    // exactly once.
    QObject::connect(&menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, [&sent]() { ++sent; });
    menu.okButton()->click();
    EXPECT_EQ(sent, 1);
}

} // namespace
