// The device field pages on the real database and node tree: refusals, stored values, the
// unchanged paths, the upload-limit record, and the re-login against simulated devices.
#include <gtest/gtest.h>

#include "NodeTreeFixture.h"
#include "PageFixture.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/devices/DeviceFieldPages.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/RetriedSave.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tools/devsim/DevSim.h"

#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

struct Stored {
    std::string name, address, user, password;
    unsigned short port = 0;
};

Stored Read(unsigned int id)
{
    Stored s;
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    if (!node)
        return s;
    char a[256] = {}, b[256] = {};
    node->GetNodeName(a, 64);
    s.name = a;
    std::memset(a, 0, sizeof a);
    node->GetConnectIP(a, 64, b, 64);
    s.address = a;
    std::memset(a, 0, sizeof a);
    node->GetUserName(a, 64);
    s.user = a;
    std::memset(a, 0, sizeof a);
    node->GetPassword(a, 64);
    s.password = a;
    node->GetPort(s.port);
    return s;
}

size_t LoginsWith(const devsim::Device& dev, const char* user, const char* password)
{
    size_t n = 0;
    for (const auto& r : dev.Records())
        for (const auto& f : r.frames)
            if (f.command == 0x101 && f.payload.size() >= 136 &&
                std::strncmp(reinterpret_cast<const char*>(f.payload.data() + 8), user, 64) == 0 &&
                std::strncmp(reinterpret_cast<const char*>(f.payload.data() + 72), password, 64) == 0) {
                ++n;
                break;
            }
    return n;
}

class FieldPages : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        area = CreateArea("Lobby");
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            device = CARROW_CreateDev(pack, area, 0x102, "Front", "127.0.10.2", 6036, "admin", "secret", 3, 2, 0, 0, 3,
                                      nullptr, 0, 0);
            other = CARROW_CreateDev(pack, area, 0x102, "Back", "127.0.10.3", 6036, "admin", "secret", 2, 1, 0, 0, 2,
                                     nullptr, 0, 0);
            van = CARROW_CreateDev(pack, area, 0x102, "Van", "17", 0, 0);
            bus = CARROW_CreateDev(pack, area, 0x102, "Bus", "18", 0, 0);
            numbered = CARROW_CreateDev(pack, area, 0x102, "Numbered", "2130706439", 9000, "admin", "x", 2, 1, 0, 0, 2,
                                        nullptr, 0, 0);
        }));
        ASSERT_TRUE(device && other && van && bus && numbered);
    }
    // Runs OK on the page; returns the messages; waits for a started save to end.
    std::vector<QString> Enter(DeviceFieldPage& page)
    {
        BoxCloser closer;
        page.slot_Enter();
        EXPECT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
        QCoreApplication::processEvents();
        return closer.texts;
    }
    unsigned int area = 0, device = 0, other = 0, van = 0, bus = 0, numbered = 0;
};

TEST_F(FieldPages, NamePage)
{
    DeviceModifyNameDlg page;
    const QString han = QString::fromUtf8("\xe4\xb8\xad");
    struct Case {
        QString typed;
        QString message;
        std::string stored;
    };
    const Case cases[] = {
        {"   ", "IDCS_PROMPT_NAME_EMPTY", "Front"},
        {"FRONT", "IDCS_PROMPT_NAME_EXIST", "Front"},
        {"back", "IDCS_PROMPT_NAME_EXIST", "Front"},
        {"  Gate  ", "", "Gate"},
        {han.repeated(21), "", han.repeated(20).toStdString()},
    };
    for (const Case& c : cases) {
        page.SetExeParam(device, _tagFunc_Page_Jump_Param());
        page.nameEdit()->setText(c.typed);
        const std::vector<QString> texts = Enter(page);
        EXPECT_EQ(texts, c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
        EXPECT_TRUE(WaitUntil([&] { return Read(device).name == c.stored; })) << Read(device).name;
    }
}

// Opened for no device (none chosen, an area, a device gone) every field page says so and goes
// back; nothing is saved.
TEST_F(FieldPages, APageForNoDeviceSaysSoAndSavesNothing)
{
    using Make = std::function<DeviceFieldPage*()>;
    const std::pair<const char*, Make> pages[] = {
        {"name", [] { return new DeviceModifyNameDlg; }},
        {"password", [] { return new DeviceModifyPassword; }},
        {"address", [] { return new DeviceModifyAddressDlg; }},
        {"port", [] { return new DeviceModifyPortDlg; }},
        {"user name", [] { return new DeviceModifyUserNameDlg; }},
        {"upload limit", [] { return new DeviceModifyStreamDlg; }},
        {"number", [] { return new DeviceModifyDevNumDlg; }},
    };
    for (const auto& made : pages) {
        for (unsigned int node : {0u, area, 0x7FFFFFu}) {
            SCOPED_TRACE(std::string(made.first) + " for node " + std::to_string(node));
            std::unique_ptr<DeviceFieldPage> page(made.second());
            page->SetExeParam(device, _tagFunc_Page_Jump_Param());
            BoxCloser closer;
            page->SetExeParam(node, _tagFunc_Page_Jump_Param());
            EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_PROMPT_DEVICE_NOT_EXIST"});
            Enter(*page);
            EXPECT_EQ(page->configPack(), nullptr);
        }
    }
    EXPECT_EQ(Read(device).name, "Front");
}

TEST_F(FieldPages, PortPage)
{
    DeviceModifyPortDlg page;
    struct Case {
        const char* typed;
        QString message;
        unsigned short stored;
    };
    const Case cases[] = {{"10", "IDCS_INVALID_PORT", 6036},   {"65535", "IDCS_INVALID_PORT", 6036},
                          {"", "IDCS_INVALID_PORT", 6036},     {"6036", "", 6036},
                          {"11", "", 11},                      {"65534", "", 65534}};
    for (const Case& c : cases) {
        page.SetExeParam(device, _tagFunc_Page_Jump_Param());
        page.portEdit()->setText(c.typed);
        EXPECT_EQ(Enter(page), c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message})
            << c.typed;
        EXPECT_TRUE(WaitUntil([&] { return Read(device).port == c.stored; })) << c.typed;
    }
}

TEST_F(FieldPages, PasswordPage)
{
    DeviceModifyPassword page;
    const QString han = QString::fromUtf8("\xe4\xb8\xad");
    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(page.passwordEdit()->text().isEmpty()) << "the current password is never shown";
    page.passwordEdit()->setText("abc ");
    page.confirmEdit()->setText("abc");
    EXPECT_EQ(Enter(page), std::vector<QString>{"IDCS_PASSWORD_NOT_SAME"});
    page.passwordEdit()->setText(han.repeated(32));
    page.confirmEdit()->setText(han.repeated(32));
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(device).password == han.repeated(10).toStdString(); }));
    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(device).password.empty(); })) << "two empty fields save an empty password";
}

TEST_F(FieldPages, AddressPage)
{
    DeviceModifyAddressDlg page;
    ASSERT_TRUE(Save([&](CConfigPack& pack) { return CARROW_ModifyDevIp(pack, other, "255.255.255.255"); }));
    page.SetExeParam(other, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(page.domainBox()->isChecked()) << "255.255.255.255 is not an address the editor takes";
    page.domainEdit()->setText(QString(61, 'd'));
    EXPECT_EQ(Enter(page), std::vector<QString>{"IDCS_INVALID_DOMAIN"});
    page.domainEdit()->setText(QString(60, 'd'));
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(other).address == std::string(60, 'd'); }));

    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_FALSE(page.domainBox()->isChecked());
    page.ipEdit()->setText(QString());
    EXPECT_EQ(Enter(page), std::vector<QString>{"IDCS_IPADDRESS_NAME_INVALID"});
    page.ipEdit()->setText("127.0.10.9");
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(device).address == "127.0.10.9"; }));
}

TEST_F(FieldPages, UserNameAndNumberPages)
{
    DeviceModifyUserNameDlg user;
    user.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(user.userEdit()->text(), "admin");
    user.userEdit()->setText("  ");
    EXPECT_EQ(Enter(user), std::vector<QString>{"IDCS_USER_NAME_EMPTY"});
    user.userEdit()->setText(" guard ");
    EXPECT_TRUE(Enter(user).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(device).user == "guard"; }));

    DeviceModifyDevNumDlg number;
    number.SetExeParam(van, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(number.numberEdit()->text(), "17");
    number.numberEdit()->setText("018");
    EXPECT_EQ(Enter(number), std::vector<QString>{"IDCS_PROMPT_DEVICE_NUMBER_EXIST"});
    // Device "Numbered" has the number's text but a port; a login reads that text as 127.0.0.7.
    number.numberEdit()->setText("02130706439");
    EXPECT_TRUE(Enter(number).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(van).address == "2130706439"; }));
    number.numberEdit()->setText("");
    EXPECT_EQ(Enter(number), std::vector<QString>{"IDCS_DEVC_DEVICE_NUMBER_NOT_NULL"});
}

TEST_F(FieldPages, UploadBandwidthWritesTheLimitAtOnce)
{
    DeviceModifyStreamDlg page;
    const auto limit = [](unsigned int id) {
        CCfgItem_CHStreamSet::CIterator it(id);
        return it.HasNext() ? it.GetNext().second : -1;
    };
    page.limitBox()->setChecked(false);
    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(page.limitBox()->isChecked()) << "no entry: no limit";
    EXPECT_EQ(limit(device), -1);
    // The first channel reports three streams.
    CDevCHIterator channels(device);
    CLocalNode* first = channels.GetNext();
    ASSERT_NE(first, nullptr);
    auto info = nodetree::Zeroed<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>();
    info.nodeID = first->GetNodeID();
    std::strcpy(info.streamInfo, "<ITEM>1</ITEM><ITEM>2</ITEM><ITEM>3</ITEM>");
    nodetree::Apply(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{info},
                    CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    ASSERT_EQ(first->GetChStreamCount(), 3u);
    page.limitBox()->setChecked(false);
    page.slot_Enter();
    EXPECT_EQ(limit(device), 3) << "first channel with three streams";
    page.SetExeParam(device, _tagFunc_Page_Jump_Param());
    EXPECT_FALSE(page.limitBox()->isChecked());
    page.limitBox()->setChecked(true);
    page.slot_Enter();
    EXPECT_EQ(limit(device), 0);
    page.SetExeParam(other, _tagFunc_Page_Jump_Param());
    page.limitBox()->setChecked(false);
    page.slot_Enter();
    EXPECT_EQ(limit(other), 2);
    page.SetExeParam(van, _tagFunc_Page_Jump_Param());  // no channels
    page.limitBox()->setChecked(false);
    page.slot_Enter();
    EXPECT_EQ(limit(van), 2);
    BoxCloser closer;
    page.SetExeParam(4242, _tagFunc_Page_Jump_Param());  // no such device: said so, nothing written
    EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_PROMPT_DEVICE_NOT_EXIST"});
    page.limitBox()->setChecked(false);
    page.slot_Enter();
    EXPECT_EQ(limit(4242), -1);
}

TEST_F(FieldPages, ConnectionChangesEndLoggedInWithTheNewData)
{
    devsim::DeviceConfig config;
    config.channels = 2;
    config.accounts = {{"admin", "secret"}, {"guard", "secret"}};
    devsim::Device dev(config), second(config);
    ASSERT_TRUE(dev.Start() && second.Start());
    unsigned int id = 0;
    ASSERT_TRUE(Save([&](CConfigPack& pack) {
        id = CARROW_CreateDev(pack, area, 0x102, "Live", "127.0.0.1", dev.Port(), "admin", "secret", 2, 2, 0, 0, 2,
                              nullptr, 0, 0);
    }));
    ASSERT_TRUE(WaitUntil([&] { return BRASKO_HasNetNode(id) && LoginsWith(dev, "admin", "secret") == 1; }));

    DeviceModifyUserNameDlg user;
    user.SetExeParam(id, _tagFunc_Page_Jump_Param());
    user.userEdit()->setText("guard");
    EXPECT_TRUE(Enter(user).empty());
    EXPECT_TRUE(WaitUntil([&] { return LoginsWith(dev, "guard", "secret") >= 1 && BRASKO_HasNetNode(id); }));

    DeviceModifyPortDlg port;
    port.SetExeParam(id, _tagFunc_Page_Jump_Param());
    port.portEdit()->setText(QString::number(second.Port()));
    EXPECT_TRUE(Enter(port).empty());
    EXPECT_TRUE(WaitUntil([&] { return LoginsWith(second, "guard", "secret") >= 1 && BRASKO_HasNetNode(id); }));

    DeviceModifyAddressDlg address;
    address.SetExeParam(id, _tagFunc_Page_Jump_Param());
    address.domainBox()->setChecked(true);
    address.domainEdit()->setText("localhost");
    EXPECT_TRUE(Enter(address).empty());
    EXPECT_TRUE(WaitUntil([&] { return Read(id).address == "localhost" && BRASKO_HasNetNode(id); }));
}

TEST_F(FieldPages, PasswordCaseOnlyChangeLogsInWithTheNewPassword)
{
    // The device knows the password in other letter case: the stored one is refused until the
    // page stores the right one; the database's own check ignores a change of case.
    devsim::DeviceConfig config;
    config.channels = 1;
    config.accounts = {{"admin", "Secret"}};
    devsim::Device dev(config);
    ASSERT_TRUE(dev.Start());
    unsigned int id = 0;
    ASSERT_TRUE(Save([&](CConfigPack& pack) {
        id = CARROW_CreateDev(pack, area, 0x102, "Case", "127.0.0.1", dev.Port(), "admin", "secret", 2, 1, 0, 0, 2,
                              nullptr, 0, 0);
    }));
    ASSERT_TRUE(WaitUntil([&] { return LoginsWith(dev, "admin", "secret") >= 1; }));
    EXPECT_FALSE(BRASKO_HasNetNode(id));
    DeviceModifyPassword password;
    password.SetExeParam(id, _tagFunc_Page_Jump_Param());
    password.passwordEdit()->setText("Secret");
    password.confirmEdit()->setText("Secret");
    EXPECT_TRUE(Enter(password).empty());
    EXPECT_TRUE(WaitUntil([&] { return LoginsWith(dev, "admin", "Secret") >= 1 && BRASKO_HasNetNode(id); }));
    EXPECT_TRUE(password.passwordEdit()->text().isEmpty() && password.confirmEdit()->text().isEmpty())
        << "a saved password does not stay in the page";
}

} // namespace

// The first write fails and the page stays with what the operator typed; OK again writes the
// same pack.
class RetriedSave : public FieldPages
{
};

TEST_F(RetriedSave, TheSecondPackEqualsTheFirst)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<DeviceFieldPage>()> edit;
    };
    const std::vector<Case> cases = {
        {"device name",
         [&] {
             auto page = std::make_unique<DeviceModifyNameDlg>();
             page->SetExeParam(device, _tagFunc_Page_Jump_Param());
             page->nameEdit()->setText("Gate");
             return std::unique_ptr<DeviceFieldPage>(std::move(page));
         }},
        {"device password",
         [&] {
             auto page = std::make_unique<DeviceModifyPassword>();
             page->SetExeParam(device, _tagFunc_Page_Jump_Param());
             page->passwordEdit()->setText("fresh");
             page->confirmEdit()->setText("fresh");
             return std::unique_ptr<DeviceFieldPage>(std::move(page));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        retried_save::Managers m;
        std::unique_ptr<DeviceFieldPage> page = c.edit();
        m.Attach(*page);
        page->resize(900, 400);
        page->show();
        BoxCloser closer;
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        m.Answer(*page);
        ASSERT_EQ(closer.texts, std::vector<QString>{LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL")});
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        m.Answer(*page);
        const std::vector<std::string> written = m.Written();
        ASSERT_EQ(written.size(), 2u);
        EXPECT_FALSE(written[0].empty());
        EXPECT_EQ(written[1], written[0]);
    }
}
