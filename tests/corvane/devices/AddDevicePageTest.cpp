// The add-device page against simulated devices on loopback: the real page base, database
// manager, node tree and login manager.
#include <gtest/gtest.h>

#include "ModalSteps.h"
#include "PageFixture.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/devices/AddDeviceDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tools/devsim/DevSim.h"

#include <QStandardItem>

namespace {

std::string NameOf(unsigned int id)
{
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    char buffer[64] = {};
    if (!node)
        return "<none>";
    node->GetNodeName(buffer, sizeof buffer);
    return buffer;
}

int DevicesNamed(const std::string& name)
{
    int n = 0;
    CPUIterator it;
    while (CLocalNode* node = it.GetNext()) {
        char buffer[64] = {};
        node->GetNodeName(buffer, sizeof buffer);
        n += name == buffer;
    }
    return n;
}

int StreamChoice(unsigned int device)
{
    CCfgItem_CHStreamSet::CIterator it(device);
    return it.HasNext() ? it.GetNext().second : -1;
}

size_t Logins(const devsim::Device& dev)
{
    size_t n = 0;
    for (const auto& r : dev.Records())
        n += r.loggedIn ? 1 : 0;
    return n;
}

devsim::DeviceConfig Recorder()
{
    devsim::DeviceConfig c;
    c.channels = 4;
    c.sensors = 2;
    c.alarmOuts = 1;
    c.streams = 3;
    c.accounts = {{"admin", "secret"}};
    return c;
}

class AddDevicePage : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        area = CreateArea("Lobby");
        ASSERT_NE(area, 0u);
        page.reset(new AddDeviceDlg);
        page->resize(1100, 700);
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        PageTest::TearDown();
    }
    void Fill(const char* name, const char* address, const QString& port, const char* user, const char* password)
    {
        page->typeBox()->setCurrentIndex(page->typeBox()->findData(0x102));
        page->nameEdit()->setText(name);
        page->ipEdit()->setText(address);
        page->portEdit()->setText(port);
        page->userEdit()->setText(user);
        page->passwordEdit()->setText(password);
    }
    // Confirms; returns the messages shown until the page is done (saved or refused).
    std::vector<QString> Confirm()
    {
        BoxCloser closer;
        page->slot_Enter();
        WaitUntil([&] { return !closer.texts.empty() || (page->createdDeviceID() && !page->isSaving()); });
        return closer.texts;
    }
    unsigned int area = 0;
    std::unique_ptr<AddDeviceDlg> page;
};

TEST_F(AddDevicePage, RecorderIsTestedCreatedSavedAndLoggedIn)
{
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Fill("Front", "127.0.0.1", QString::number(dev.Port()), "admin", "secret");
    page->bandwidthBox()->setChecked(false);
    EXPECT_TRUE(Confirm().empty());
    const unsigned int id = page->createdDeviceID();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(page->holdsPassword()) << "the password copy is wiped after the add";
    ASSERT_TRUE(WaitUntil([&] { return NameOf(id) == "Front"; }));
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    EXPECT_EQ(node->GetNodeType(), 0x102u);
    EXPECT_EQ(node->GetChannelNum(), 4u);
    // The chosen area holds the device, the device its channels.
    EXPECT_EQ(node->GetAreaParentNodeID(), area);
    CDevCHIterator channels(id);
    int placed = 0;
    while (CLocalNode* ch = channels.GetNext())
        placed += ch->GetAreaParentNodeID() == id;
    EXPECT_EQ(placed, 4);
    // Three streams and the box unticked: stream choice 3.
    EXPECT_EQ(StreamChoice(id), 3);
    EXPECT_TRUE(WaitUntil([&] { return BRASKO_HasNetNode(id) && Logins(dev) >= 1; }));
}

TEST_F(AddDevicePage, RefusedTestLoginsCreateNothingAndKeepTheInput)
{
    struct Case {
        uint32_t code;
        QString message;
    };
    const Case cases[] = {{devsim::kErrConnectionLimit, "IDCS_DEV_EXCEED_MAX_CONNECT_NUM"},
                          {devsim::kErrWrongPassword, CErrorCodeString::GetErrorCodeString(devsim::kErrWrongPassword)}};
    for (const Case& c : cases) {
        devsim::Device dev(Recorder());
        ASSERT_TRUE(dev.Start());
        dev.RefuseLogins(c.code, 1);
        Fill("Refused", "127.0.0.1", QString::number(dev.Port()), "admin", "secret");
        EXPECT_EQ(Confirm(), std::vector<QString>{c.message});
        EXPECT_EQ(page->createdDeviceID(), 0u);
        EXPECT_EQ(DevicesNamed("Refused"), 0);
        EXPECT_EQ(page->nameEdit()->text(), "Refused");
        EXPECT_EQ(page->userEdit()->text(), "admin");
        EXPECT_FALSE(page->holdsPassword());
    }
}

// A test-login reply whose counts the client cannot hold (more than 256 channels, alarm inputs or
// outputs, more than 16 streams, no channel, or a value that is no count) is refused with the
// unsupported-device message and nothing is stored; the largest counts a device may have pass.
TEST_F(AddDevicePage, RepliesWithCountsPastTheDeviceLimitsAreRefused)
{
    auto reply = [](const std::string& channels, const std::string& sensors, const std::string& outs,
                    const std::string& streams) {
        std::string s;
        auto add = [&](const char* name, const std::string& v) {
            if (v != "-")
                s += std::string("<") + name + ">" + v + "</" + name + ">";
        };
        add("CHANNEL_COUNT", channels);
        add("SENSOR_COUNT", sensors);
        add("ALARMOUT_COUNT", outs);
        add("STREAM_COUNT", streams);
        return s;
    };
    struct Case {
        const char* name;
        std::string description;
        bool added;
    };
    const Case cases[] = {
        {"Huge", reply("65535", "65535", "1", "3"), false},
        {"HugeInputs", reply("4", "65535", "1", "3"), false},
        {"HugeOutputs", reply("4", "2", "65535", "3"), false},
        {"TwoToThe31", reply("2147483648", "2", "1", "3"), false},
        {"NoChannel", reply("0", "2", "1", "3"), false},
        {"MissingChannels", reply("-", "2", "1", "3"), false},
        {"Negative", reply("4", "-2", "1", "3"), false},
        {"Text", reply("four", "2", "1", "3"), false},
        {"Spaced", reply(" 4", "2", "1", "3"), false},
        {"Channels257", reply("257", "2", "1", "3"), false},
        {"Streams17", reply("4", "2", "1", "17"), false},
        {"Largest", reply("256", "256", "256", "16"), true},
        {"OnlyChannels", reply("3", "-", "-", "-"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset(new AddDeviceDlg);
        page->resize(1100, 700);
        page->show();
        devsim::Device dev(Recorder());
        ASSERT_TRUE(dev.Start());
        dev.SetSelfDescription(c.description);
        Fill(c.name, "127.0.0.1", QString::number(dev.Port()), "admin", "secret");
        const std::vector<QString> shown = Confirm();
        if (!c.added) {
            EXPECT_EQ(shown, std::vector<QString>{CErrorCodeString::GetErrorCodeString(0x2000003Du)});
            EXPECT_EQ(page->createdDeviceID(), 0u);
            EXPECT_EQ(DevicesNamed(c.name), 0);
            EXPECT_EQ(page->nameEdit()->text(), c.name) << "the form stays";
            EXPECT_FALSE(page->holdsPassword());
            continue;
        }
        EXPECT_TRUE(shown.empty());
        const unsigned int id = page->createdDeviceID();
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(WaitUntil([&] { return NameOf(id) == c.name; }));
        COneNodeIterator it(id);
        EXPECT_EQ(it.GetNode()->GetChannelNum(), c.description.find("<CHANNEL_COUNT>256<") == 0 ? 256u : 3u);
    }
    int devices = 0;
    CPUIterator all;
    while (all.GetNext())
        ++devices;
    EXPECT_EQ(devices, 2) << "only the two accepted devices are stored";
}

TEST_F(AddDevicePage, LeavingDuringTheTestLoginWipesThePasswordAndAddsNothing)
{
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Fill("Left", "127.0.0.1", QString::number(dev.Port()), "admin", "secret");
    BoxCloser closer;
    page->slot_Enter();
    EXPECT_TRUE(page->holdsPassword()) << "kept for the add while the test login runs";
    page->hide();
    EXPECT_FALSE(page->holdsPassword());
    EXPECT_TRUE(page->passwordEdit()->text().isEmpty());
    // The test login answers; the page left, so nothing is created.
    ASSERT_TRUE(WaitUntil([&] { return Logins(dev) >= 1 && page->waitWnd() && page->waitWnd()->isHidden(); }));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(page->createdDeviceID(), 0u);
    EXPECT_FALSE(page->isSaving());
    EXPECT_EQ(DevicesNamed("Left"), 0);
    EXPECT_TRUE(closer.texts.empty());
}

// A minimize sends the page a spontaneous hide and the restore a spontaneous show: neither is a
// leaving or an opening, so the test login goes on and the typed fields stay.
TEST_F(AddDevicePage, MinimizeAndRestoreDuringTheTestLoginKeepTheFormAndAddTheDevice)
{
    struct Case {
        const char* name;
        bool answerWhileMinimized;
    };
    const Case cases[] = {{"RestoredFirst", false}, {"AnsweredFirst", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.reset(new AddDeviceDlg);
        page->resize(1100, 700);
        page->show();
        devsim::Device dev(Recorder());
        ASSERT_TRUE(dev.Start());
        if (!c.answerWhileMinimized)
            dev.SetLoginDelay(1500);
        const QString port = QString::number(dev.Port());
        Fill(c.name, "127.0.0.1", port, "admin", "secret");
        BoxCloser closer;
        page->slot_Enter();
        page->showMinimized();
        ASSERT_TRUE(page->isMinimized());
        const auto added = [&] { return page->createdDeviceID() && !page->isSaving(); };
        if (c.answerWhileMinimized)
            ASSERT_TRUE(WaitUntil(added));
        else
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
        page->showNormal();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(page->isMinimized());
        EXPECT_EQ(page->createdDeviceID() != 0, c.answerWhileMinimized) << "the answer came when the row says";
        EXPECT_EQ(page->nameEdit()->text(), c.name);
        EXPECT_EQ(page->ipEdit()->text(), "127.0.0.1");
        EXPECT_EQ(page->portEdit()->text(), port);
        EXPECT_EQ(page->userEdit()->text(), "admin");
        EXPECT_EQ(page->passwordEdit()->text(), "secret");
        ASSERT_TRUE(WaitUntil(added));
        const unsigned int id = page->createdDeviceID();
        EXPECT_TRUE(WaitUntil([&] { return NameOf(id) == c.name; }));
        EXPECT_EQ(DevicesNamed(c.name), 1);
        EXPECT_TRUE(closer.texts.empty());
    }
}

TEST_F(AddDevicePage, ValidationNamesTheFirstFault)
{
    devsim::Device dev(Recorder());
    ASSERT_TRUE(dev.Start());
    Fill("Existing", "127.0.0.1", QString::number(dev.Port()), "admin", "secret");
    ASSERT_TRUE(Confirm().empty());
    ASSERT_TRUE(WaitUntil([&] { return DevicesNamed("Existing") == 1; }));
    page->hide();
    page->show();

    struct Case {
        const char* name;
        const char* address;
        const char* port;
        const char* user;
        bool domain;
        const char* domainText;
        QString message;
    };
    const QString longDomain(61, 'd');
    const Case cases[] = {
        {"   ", "127.0.10.1", "6036", "admin", false, "", "IDCS_PROMPT_NAME_EMPTY"},
        {"EXISTING", "127.0.10.1", "6036", "admin", false, "", "IDCS_PROMPT_NAME_EXIST"},
        {"New", "", "6036", "admin", false, "", "IDCS_IPADDRESS_NAME_INVALID"},
        {"New", "127.0.10.1", "9", "admin", false, "", "IDCS_INVALID_PORT"},
        {"New", "127.0.10.1", "", "admin", false, "", "IDCS_INVALID_PORT"},
        {"New", "127.0.10.1", "6036", "  ", false, "", "IDCS_USER_NAME_EMPTY"},
        {"New", "", "6036", "admin", true, "", "IDCS_DOMAIN_NAME_NOT_EMPTY"},
    };
    for (const Case& c : cases) {
        page->domainBox()->setChecked(c.domain);
        page->domainEdit()->setText(c.domainText);
        Fill(c.name, c.address, c.port, c.user, "");
        EXPECT_EQ(Confirm(), std::vector<QString>{c.message}) << c.name << " " << c.port;
    }
    page->domainBox()->setChecked(true);
    page->domainEdit()->setText(longDomain);
    Fill("New", "", "6036", "admin", "");
    EXPECT_EQ(Confirm(), std::vector<QString>{"IDCS_INVALID_DOMAIN"});
}

TEST_F(AddDevicePage, PortBoundsPassTheChecks)
{
    // 10 and 65535 pass validation: the test login then fails on the closed port.
    for (const char* port : {"10", "65535"}) {
        Fill("Bound", "127.0.0.1", port, "admin", "secret");
        const std::vector<QString> texts = Confirm();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0], "IDCS_INVALID_PORT") << port;
    }
}

TEST_F(AddDevicePage, AutoReportAddsByNumberUniqueAmongPortZeroDevices)
{
    page->autoReportBox()->setChecked(true);
    page->bandwidthBox()->setChecked(false);
    page->nameEdit()->setText("Van");
    page->numberEdit()->setText("007");
    EXPECT_TRUE(Confirm().empty());
    const unsigned int id = page->createdDeviceID();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(page->holdsPassword()) << "the password copy is wiped after the add";
    ASSERT_TRUE(WaitUntil([&] { return NameOf(id) == "Van"; }));
    COneNodeIterator it(id);
    char first[64] = {}, second[64] = {};
    it.GetNode()->GetConnectIP(first, sizeof first, second, sizeof second);
    EXPECT_STREQ(first, "7");
    unsigned short port = 1;
    EXPECT_TRUE(it.GetNode()->GetPort(port));
    EXPECT_EQ(port, 0);
    EXPECT_EQ(StreamChoice(id), 2);

    page->hide();
    page->show();
    page->autoReportBox()->setChecked(true);
    page->nameEdit()->setText("Van 2");
    page->numberEdit()->setText("0007");
    EXPECT_EQ(Confirm(), std::vector<QString>{"IDCS_PROMPT_DEVICE_NUMBER_EXIST"});
}

TEST_F(AddDevicePage, NumberAboveThirtyTwoBitsLosesTheTypedDigit)
{
    page->autoReportBox()->setChecked(true);
    page->numberEdit()->setText("429496729");
    page->numberEdit()->setCursorPosition(9);
    page->numberEdit()->insert("5");
    EXPECT_EQ(page->numberEdit()->text(), "4294967295");
    page->numberEdit()->insert("0");
    EXPECT_EQ(page->numberEdit()->text(), "4294967295");
}

TEST_F(AddDevicePage, TypesNameProposalAndAreas)
{
    std::vector<unsigned int> types;
    for (int i = 0; i < page->typeBox()->count(); ++i)
        types.push_back(page->typeBox()->itemData(i).toUInt());
    EXPECT_EQ(types, (std::vector<unsigned int>{0x103, 0x102, 0x105, 0x106}));
    EXPECT_EQ(page->typeBox()->currentIndex(), 0);
    EXPECT_EQ(page->nameEdit()->text(), "IDCS_NEW_ADD_DEVICE1");
    ASSERT_TRUE(page->areaBox()->isEnabled());
    ASSERT_NE(page->areaBox()->currentItem(), nullptr);
    EXPECT_EQ(page->areaBox()->currentItem()->data(Qt::UserRole + 1).toUInt(), area);
}

class AddDeviceNoArea : public PageTest
{
};

TEST_F(AddDeviceNoArea, WithoutAreasTheBoxIsDisabledAndConfirmRefuses)
{
    AddDeviceDlg page;
    page.show();
    EXPECT_FALSE(page.areaBox()->isEnabled());
    page.nameEdit()->setText("Lonely");
    page.ipEdit()->setText("127.0.10.1");
    page.portEdit()->setText("6036");
    page.userEdit()->setText("admin");
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_PROMPT_MUST_SELECT_AREA_FOR_CHANNEL"});
}

} // namespace
