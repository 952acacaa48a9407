// The device user page against a simulated recorder with chosen user documents.
#include <QDomDocument>
#include <QTreeWidgetItemIterator>

#include <functional>

#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageDocuments.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

using namespace devconfig_test;

namespace {

std::string B64(const char* text)
{
    return QByteArray(text).toBase64().toStdString();
}

} // namespace

std::string devconfig_test::UsersDocument(int channels, int maxUsers, const std::string& guestRights)
{
    return "<device_config_info dev_type=\"dvr\"><device_channel_num>" + std::to_string(channels) +
           "</device_channel_num><name>eA==</name><users user_max_num=\"" + std::to_string(maxUsers) +
           "\" name_max_len=\"16\" pwd_max_len=\"16\"><level_list sel=\"0\"><item id=\"0\">normal</item>"
           "<item id=\"1\">advance</item><item id=\"2\">admin</item></level_list><user_right>"
           "<item id=\"1\" name=\"playback\" ch_right=\"yes\"><item id=\"0\">yes</item><item id=\"1\">yes</item>"
           "<item id=\"2\">yes</item></item><item id=\"2\" name=\"logview\"><item id=\"0\">no</item>"
           "<item id=\"2\">yes</item></item><item id=\"7\" name=\"frobnicate\" ch_right=\"yes\"><item id=\"2\">yes"
           "</item></item></user_right><userlist><user id=\"0\"><name>" + B64("admin") + "</name><password>" +
           B64("dummy") + "</password><level>2</level><mac bind=\"no\">00:00:00:00:00:00</mac><right>"
           "<item id=\"1\" chmask=\"15\">yes</item><item id=\"2\">yes</item></right></user><user id=\"3\"><name>" +
           B64("guest") + "</name><level>0</level><mac bind=\"yes\">11:22:33:44:55:66</mac><right>" + guestRights +
           "</right></user></userlist></users><network><dns1>127.0.0.1</dns1></network></device_config_info>";
}

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

QTreeWidgetItem* Row(DeviceUserManageDlg& page, const QString& name)
{
    for (int i = 0; i < page.userList()->topLevelItemCount(); ++i)
        if (page.userList()->topLevelItem(i)->text(0) == name)
            return page.userList()->topLevelItem(i);
    return nullptr;
}

// The right item with that id under the system item.
QTreeWidgetItem* Right(DeviceUserManageDlg& page, int id)
{
    QTreeWidgetItem* top = page.rightTree()->topLevelItem(0);
    for (int i = 0; top && i < top->childCount(); ++i)
        if (top->child(i)->data(0, Qt::UserRole).toInt() == id)
            return top->child(i);
    return nullptr;
}

// "right state:channel states" of a right item, e.g. "P:1010".
std::string States(QTreeWidgetItem* item)
{
    auto c = [](Qt::CheckState s) { return s == Qt::Checked ? '1' : s == Qt::Unchecked ? '0' : 'P'; };
    std::string s(1, c(item->checkState(0)));
    s += ':';
    for (int i = 0; i < item->childCount(); ++i)
        s += c(item->child(i)->checkState(0));
    return s;
}

// Fills the user box once it is shown and presses its OK.
void AnswerUserBox(const QString& name, const QString& password, int level = -1)
{
    OnModal([=](QWidget* w) {
        auto* box = qobject_cast<DEVICE::UserInfoBox*>(w);
        if (!box)
            return;
        box->nameEdit()->setText(name);
        box->passwordEdit()->setText(password);
        box->confirmEdit()->setText(password);
        if (level >= 0)
            box->groupBox()->setCurrentIndex(box->groupBox()->findData(level));
        box->slot_Enter();
    });
}

// The saved users' change list as "id:name,level,rights;" with rights "id=text/chmask".
std::string ChangeList(const std::string& text, const char* list)
{
    QDomDocument doc;
    doc.setContent(QString::fromUtf8(text.c_str()));
    const QDomElement users = doc.documentElement().firstChildElement(QStringLiteral("users"));
    std::string out;
    int lists = 0;
    for (QDomElement l = users.firstChildElement(QLatin1String(list)); !l.isNull();
         l = l.nextSiblingElement(QLatin1String(list))) {
        ++lists;
        for (QDomElement u = l.firstChildElement(); !u.isNull(); u = u.nextSiblingElement()) {
            out += u.attribute(QStringLiteral("id")).toStdString() + ":";
            out += QString::fromUtf8(QByteArray::fromBase64(u.firstChildElement(QStringLiteral("name")).text().toLatin1()))
                       .toStdString();
            if (!u.firstChildElement(QStringLiteral("level")).isNull())
                out += "," + u.firstChildElement(QStringLiteral("level")).text().toStdString();
            for (QDomElement r = u.firstChildElement(QStringLiteral("right")).firstChildElement(); !r.isNull();
                 r = r.nextSiblingElement()) {
                out += " " + r.attribute(QStringLiteral("id")).toStdString() + "=" + r.text().toStdString();
                if (r.hasAttribute(QStringLiteral("chmask")))
                    out += "/" + r.attribute(QStringLiteral("chmask")).toStdString();
            }
            out += ";";
        }
    }
    return lists == 1 ? out : "lists:" + std::to_string(lists);
}

using UsersPageTest = PageTest;

} // namespace

TEST_F(UsersPageTest, ListsUsersAndBuildsTheRightTree)
{
    m_recorder->Requests().SetConfigDocument(UsersDocument(4, 4));
    DeviceUserManageDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    ASSERT_EQ(page.userList()->columnCount(), 3);
    ASSERT_EQ(page.userList()->topLevelItemCount(), 2);
    QTreeWidgetItem* admin = page.userList()->topLevelItem(0);
    QTreeWidgetItem* guest = page.userList()->topLevelItem(1);
    EXPECT_EQ(admin->text(0), QStringLiteral("admin"));
    EXPECT_EQ(admin->text(1), T("IDCS_DEVC_ADMINISTRATOR"));
    EXPECT_EQ(admin->text(2), QStringLiteral("00:00:00:00:00:00"));
    EXPECT_EQ(guest->text(1), T("IDCS_DEVC_NORMAL_USER"));
    EXPECT_EQ(guest->text(2), QStringLiteral("11:22:33:44:55:66"));
    EXPECT_EQ(guest->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(DeviceUserManageDlg::GetUserTypeTipInfo(QStringLiteral("advance")), T("IDCS_DEVC_ADVANCE_USER"));
    EXPECT_EQ(DeviceUserManageDlg::GetUserTypeTipInfo(QStringLiteral("guru")), QStringLiteral("guru"));
    EXPECT_FALSE(page.modifyButton()->isEnabled());
    EXPECT_FALSE(page.deleteButton()->isEnabled());

    QTreeWidgetItem* top = page.rightTree()->topLevelItem(0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), T("IDCS_DEVC_SYSTEM_PERMISSION"));
    ASSERT_EQ(top->childCount(), 3);
    EXPECT_EQ(top->child(0)->text(0), T("IDCS_DEVC_PLAYBACK"));
    EXPECT_EQ(top->child(2)->text(0), QStringLiteral("frobnicate")) << "an unknown key is shown as it is";
    ASSERT_EQ(top->child(0)->childCount(), 4);
    EXPECT_EQ(top->child(0)->child(0)->text(0), T("IDCS_DEVC_CHANNEL") + QStringLiteral("1"));
    EXPECT_EQ(top->child(0)->child(3)->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(top->child(1)->childCount(), 0) << "a right without ch_right has no channels";

    // The protected administrator: modify only, rights read-only; the guest: everything.
    page.userList()->setCurrentItem(admin);
    EXPECT_TRUE(page.modifyButton()->isEnabled());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_EQ(States(Right(page, 1)), "1:1111");
    EXPECT_FALSE(Right(page, 1)->child(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(top->flags() & Qt::ItemIsUserCheckable);
    page.updateBtnState();
    EXPECT_FALSE(Right(page, 2)->flags() & Qt::ItemIsUserCheckable) << "stays read-only";
    page.userList()->setCurrentItem(guest);
    EXPECT_TRUE(page.deleteButton()->isEnabled());
    EXPECT_TRUE(Right(page, 1)->child(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(States(Right(page, 1)), "0:0000");

    // A user named like the device node is protected too.
    AnswerUserBox(QStringLiteral("Recorder"), QStringLiteral("pw"));
    page.slot_addUser();
    ASSERT_EQ(page.userList()->currentItem(), Row(page, QStringLiteral("Recorder")));
    EXPECT_TRUE(page.modifyButton()->isEnabled());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_EQ(DeviceUserManageDlg::GetRightText(QStringLiteral("rmotelive")), T("IDCS_DEVC_RMOTELIVE"));
    EXPECT_EQ(DeviceUserManageDlg::GetRightText(QStringLiteral("remotelive")), T("IDCS_DEVC_REMOTELIVE"));
}

// A partly granted right is stored as not granted with its channels kept in the mask; the
// saved item of a per-channel right carries the mask, the others none.
TEST_F(UsersPageTest, PartialRightsAreStoredAsNotGrantedWithTheirMask)
{
    const std::string before = UsersDocument(4, 4);
    m_recorder->Requests().SetConfigDocument(before);
    DeviceUserManageDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.userList()->setCurrentItem(Row(page, QStringLiteral("guest")));
    QTreeWidgetItem* playback = Right(page, 1);
    playback->child(0)->setCheckState(0, Qt::Checked);
    playback->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(States(playback), "P:1010");
    Right(page, 2)->setCheckState(0, Qt::Checked);
    page.userList()->setCurrentItem(Row(page, QStringLiteral("admin")));
    page.userList()->setCurrentItem(Row(page, QStringLiteral("guest")));
    EXPECT_EQ(States(Right(page, 1)), "0:0000");
    EXPECT_EQ(States(Right(page, 2)), "1:");
    Right(page, 2)->setCheckState(0, Qt::Unchecked);

    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));
    EXPECT_EQ(ChangeList(Recording()->saved.at(0), "modifyusers"), "3:guest,0 1=no/5 2=no 7=no/0;");
    EXPECT_EQ(ChangeList(Recording()->saved.at(0), "addusers"), "");
    EXPECT_EQ(ChangeList(Recording()->saved.at(0), "deleteusers"), "");

    // The device's list afterwards: the guest's rights replaced, everything else as before.
    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    QDomElement guest = expected.documentElement().firstChildElement(QStringLiteral("users"))
                            .firstChildElement(QStringLiteral("userlist")).lastChildElement();
    QDomDocument rights;
    rights.setContent(QStringLiteral("<right><item id=\"1\" chmask=\"5\">no</item><item id=\"2\">no</item>"
                                     "<item id=\"7\" chmask=\"0\">no</item></right>"));
    guest.replaceChild(expected.importNode(rights.documentElement(), true), guest.firstChildElement(QStringLiteral("right")));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    ASSERT_TRUE(Open(page, kRecorder));
    page.userList()->setCurrentItem(Row(page, QStringLiteral("guest")));
    EXPECT_EQ(States(Right(page, 1)), "0:0000");
    EXPECT_EQ(page.userRecord().userlist.at(3).right.at(1).chmask, 5u);
}

TEST_F(UsersPageTest, AddModifyAndTheirRefusals)
{
    m_recorder->Requests().SetConfigDocument(UsersDocument(4, 3));
    DeviceUserManageDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    {
        BoxCloser boxes;
        AnswerUserBox(QStringLiteral("guest"), QStringLiteral("pw"));
        page.slot_addUser();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_USER_EXIST"));
        EXPECT_EQ(page.userList()->topLevelItemCount(), 2);
    }
    // A new normal user: its level's defaults, a mask of every channel for a granted one.
    AnswerUserBox(QStringLiteral("clerk"), QStringLiteral("pw"), 0);
    page.slot_addUser();
    ASSERT_EQ(page.userList()->topLevelItemCount(), 3);
    QTreeWidgetItem* clerk = Row(page, QStringLiteral("clerk"));
    ASSERT_NE(clerk, nullptr);
    EXPECT_EQ(page.userList()->currentItem(), clerk);
    EXPECT_EQ(clerk->data(0, Qt::UserRole).toInt(), 4);
    EXPECT_EQ(clerk->text(1), T("IDCS_DEVC_NORMAL_USER"));
    const auto& rights = page.userRecord().userlist.at(4).right;
    ASSERT_EQ(rights.size(), 2u) << "no default for this level: no entry";
    EXPECT_TRUE(rights.at(1).granted);
    EXPECT_EQ(rights.at(1).chmask, 15u);
    EXPECT_FALSE(rights.at(2).granted);
    EXPECT_EQ(States(Right(page, 1)), "1:1111");
    EXPECT_EQ(States(Right(page, 7)), "0:0000");
    {
        BoxCloser boxes;
        page.slot_addUser();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_USER_MAX_NUM"));
    }
    // Renames: to its own name accepted, to another listed name refused.
    AnswerUserBox(QStringLiteral("clerk"), QStringLiteral("pw2"));
    page.slot_modUser();
    EXPECT_EQ(page.userRecord().userlist.at(4).password, QStringLiteral("pw2"));
    {
        BoxCloser boxes;
        AnswerUserBox(QStringLiteral("guest"), QStringLiteral("pw2"));
        page.slot_modUser();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_CHANG_FAIL_USERNAME_EXIST"));
        EXPECT_EQ(clerk->text(0), QStringLiteral("clerk"));
    }
    // A reply without users after this one: nothing listed, every add refused.
    m_recorder->Requests().SetConfigDocument("<device_config_info dev_type=\"dvr\"><name>eA==</name></device_config_info>");
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.userList()->topLevelItemCount(), 0);
    EXPECT_TRUE(page.rightTree()->isHidden());
    {
        BoxCloser boxes;
        page.slot_addUser();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_USER_MAX_NUM"));
    }
}

// Delete, then add: the new user gets a fresh key, the deleted one goes under "deleteusers";
// a save the controller refuses leaves the edits, and the retry sends each change once.
TEST_F(UsersPageTest, DeleteAddAndARefusedSaveThenARetry)
{
    m_recorder->Requests().SetConfigDocument(UsersDocument(4, 4));
    DeviceUserManageDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.userList()->setCurrentItem(Row(page, QStringLiteral("guest")));
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::DeleteBox*>(w))
            box->yesButton()->click();
    });
    page.slot_delUser();
    EXPECT_EQ(page.userList()->topLevelItemCount(), 1);
    EXPECT_EQ(page.userList()->currentItem(), nullptr);
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    AnswerUserBox(QStringLiteral("guest"), QStringLiteral("dummy2"), 1);
    page.slot_addUser();
    ASSERT_NE(Row(page, QStringLiteral("guest")), nullptr);
    EXPECT_EQ(Row(page, QStringLiteral("guest"))->data(0, Qt::UserRole).toInt(), 4);

    Recording()->refuseSaves = true;
    {
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_SAVE_DATA_FAIL"));
    }
    Recording()->refuseSaves = false;
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == 1; }));
    ASSERT_EQ(Recording()->saved.size(), 2u);
    for (const std::string& text : Recording()->saved) {
        EXPECT_EQ(ChangeList(text, "deleteusers"), "3:;");
        EXPECT_EQ(ChangeList(text, "addusers"), "4:guest,1 1=yes/15 2=no 7=no/0;");
        EXPECT_EQ(ChangeList(text, "modifyusers"), "");
    }
    ASSERT_TRUE(Until([&] { return m_recorder->Requests().ConfigDocument().find("ZHVtbXky") != std::string::npos; }));
    DeviceUserManageDlg reopened;
    ASSERT_TRUE(Open(reopened, kRecorder));
    ASSERT_EQ(reopened.userList()->topLevelItemCount(), 2);
    EXPECT_EQ(reopened.userList()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 4);
    EXPECT_EQ(reopened.userList()->topLevelItem(1)->text(1), T("IDCS_DEVC_ADVANCE_USER"));
}

// More channels than a mask holds: 64 channel items, and the bits of channels beyond stay.
TEST_F(UsersPageTest, ChannelMasksHoldAtMost64Channels)
{
    m_recorder->Requests().SetConfigDocument(
        UsersDocument(70, 4, "<item id=\"1\" chmask=\"18446744073709551614\">yes</item>"));
    DeviceUserManageDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    ASSERT_EQ(Right(page, 1)->childCount(), 64);
    EXPECT_EQ(Right(page, 1)->child(63)->text(0), T("IDCS_DEVC_CHANNEL") + QStringLiteral("64"));
    page.userList()->setCurrentItem(Row(page, QStringLiteral("guest")));
    EXPECT_EQ(Right(page, 1)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Right(page, 1)->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Right(page, 1)->child(63)->checkState(0), Qt::Checked);
    page.userList()->setCurrentItem(nullptr);
    EXPECT_EQ(page.userRecord().userlist.at(3).right.at(1).chmask, 18446744073709551614u);
    EXPECT_FALSE(page.userRecord().userlist.at(3).right.at(1).granted);

    AnswerUserBox(QStringLiteral("clerk"), QStringLiteral("pw"), 0);
    page.slot_addUser();
    EXPECT_EQ(page.userRecord().userlist.at(4).right.at(1).chmask, ~uint64_t(0));
    EXPECT_EQ(States(Right(page, 1)), "1:" + std::string(64, '1'));
}
