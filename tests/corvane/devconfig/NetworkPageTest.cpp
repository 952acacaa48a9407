// The network page against a simulated recorder.
#include <QDomDocument>

#include <functional>

#include "corvane/devconfig/DeviceModifyNetworkConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

// The addresses are filled in although dhcp is "yes", so the page has values to show in its
// disabled fields. The server port range of 1000 to 9000 is narrower than the general one, which
// lets a test tell the two checks apart.
const std::string kDhcpNetwork =
    "<device_config_info dev_type=\"dvr\"><network><http_port min=\"1\" max=\"65535\">80</http_port>"
    "<server_port min=\"1000\" max=\"9000\">6036</server_port><addr_info dhcp=\"yes\" ipaddr=\"10.1.2.3\" "
    "submask=\"255.255.0.0\" gateway=\"10.1.0.1\"/><dns1>10.1.0.2</dns1><dns2>8.8.8.8</dns2></network>"
    "<name>bmV0</name></device_config_info>";

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

using NetworkPageTest = PageTest;

} // namespace

TEST_F(NetworkPageTest, AnAutomaticAddressShowsItsValuesDisabledAndTheModeButtonsSwitchThem)
{
    m_recorder->Requests().SetConfigDocument(kDhcpNetwork);
    DeviceModifyNetworkConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.autoButton()->isChecked());
    EXPECT_FALSE(page.staticButton()->isChecked());
    EXPECT_EQ(page.httpPortEdit()->text(), QStringLiteral("80"));
    EXPECT_EQ(page.serverPortEdit()->text(), QStringLiteral("6036"));
    // The order is that of addressEdit: 0 is the address, 1 the mask, 2 the gateway, 3 and 4 the
    // two DNS servers.
    const char* values[5] = {"10.1.2.3", "255.255.0.0", "10.1.0.1", "10.1.0.2", "8.8.8.8"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(page.addressEdit(i)->text(), QString::fromLatin1(values[i]));
        EXPECT_FALSE(page.addressEdit(i)->isEnabled());
    }
    // The mode buttons only enable or disable the fields; the values stay through the switch to
    // static and back.
    page.staticButton()->click();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(page.addressEdit(i)->isEnabled());
    page.autoButton()->click();
    EXPECT_FALSE(page.addressEdit(0)->isEnabled());
    EXPECT_EQ(page.addressEdit(0)->text(), QStringLiteral("10.1.2.3"));
}

// Every save asks first; declined, nothing is sent; accepted, the device takes exactly the edits.
TEST_F(NetworkPageTest, SaveAsksFirstAndSendsAddressModeAddressesAndBothDns)
{
    // This test keeps the document the recorder starts with, whose address is static, and copies
    // it now because the save replaces it.
    const std::string before = m_recorder->Requests().ConfigDocument();
    DeviceModifyNetworkConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.staticButton()->isChecked());
    page.httpPortEdit()->setText(QStringLiteral("8080"));
    page.addressEdit(0)->setText(QStringLiteral("127.0.0.2"));
    page.addressEdit(4)->setText(QStringLiteral("9.9.9.9"));
    {
        // Answer 2 declines the confirmation and answer 1, further down, accepts it.
        BoxCloser boxes({2});
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG"));
    }
    // Waits the full 100 ms, so that a request sent in spite of the refusal would have arrived by
    // the check.
    Until([] { return false; }, 100);
    EXPECT_TRUE(Received(*m_recorder, 0x904).empty());
    {
        BoxCloser boxes({1});
        page.slot_Enter();
        // Waits for the request at the device and also for the logged result of the save, so the
        // exchange is over before the stored document is compared.
        ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == 1 && !m_log->Records().empty(); }));
    }
    const auto payload = Received(*m_recorder, 0x904)[0];
    // A single entry shows that the declined attempt never got as far as SaveConfig.
    ASSERT_EQ(Recording()->saved.size(), 1u);
    EXPECT_EQ(std::string(payload.begin(), payload.end()), Recording()->saved[0]);

    QDomDocument expected;
    expected.setContent(QString::fromUtf8(before.c_str()));
    QDomElement net = expected.documentElement().firstChildElement(QStringLiteral("network"));
    // Replaces the first child, so it suits elements that hold exactly one text node, such as
    // http_port and dns2.
    auto setText = [&](const char* name, const char* text) {
        QDomElement e = net.firstChildElement(QString::fromLatin1(name));
        e.removeChild(e.firstChild());
        e.appendChild(expected.createTextNode(QString::fromLatin1(text)));
    };
    setText("http_port", "8080");
    setText("dns2", "9.9.9.9");
    net.firstChildElement(QStringLiteral("addr_info")).setAttribute(QStringLiteral("ipaddr"), QStringLiteral("127.0.0.2"));
    // Only the port, the second DNS server and the address differ from the original; the untouched
    // mask, gateway and first DNS server must come back unchanged.
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.httpPortEdit()->text(), QStringLiteral("8080"));
    EXPECT_EQ(page.addressEdit(0)->text(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(page.addressEdit(4)->text(), QStringLiteral("9.9.9.9"));
}

// The checks after the confirmation: ports within 1 to 65535 and the device's range, complete
// addresses in static mode; nothing is sent after a failed check.
TEST_F(NetworkPageTest, PortsAndStaticAddressesAreCheckedBeforeAnythingIsSent)
{
    m_recorder->Requests().SetConfigDocument(kDhcpNetwork);
    // Port 999 lies within 1 to 65535 but under the device's minimum of 1000, so only the device's
    // own range can reject it. The two mask rows make the same edit and differ in mode alone:
    // static rejects it, automatic saves.
    struct Row {
        const char* name;
        std::function<void(DeviceModifyNetworkConfigDlg&)> edit;
        const char* text;  // null: saved
    } rows[] = {
        {"empty port", [](DeviceModifyNetworkConfigDlg& p) { p.httpPortEdit()->setText(QString()); }, "IDCS_INVALID_PORT"},
        {"port 0", [](DeviceModifyNetworkConfigDlg& p) { p.httpPortEdit()->setText(QStringLiteral("0")); },
         "IDCS_INVALID_PORT"},
        {"below the device's range",
         [](DeviceModifyNetworkConfigDlg& p) { p.serverPortEdit()->setText(QStringLiteral("999")); },
         "IDCS_INVALID_PORT"},
        {"static with an incomplete mask", [](DeviceModifyNetworkConfigDlg& p) {
             // Static mode has to be chosen first, since the document starts as automatic and an
             // incomplete mask is accepted there.
             p.staticButton()->click();
             p.addressEdit(1)->getIpPartLineEdit(MyIpPartLineEdit::IP_PART_4)->clear();
         },
         "IDCS_IPADDRESS_NAME_INVALID"},
        {"static with address 0.0.0.0", [](DeviceModifyNetworkConfigDlg& p) {
             p.staticButton()->click();
             p.addressEdit(0)->setText(QStringLiteral("0.0.0.0"));
         },
         "IDCS_IPADDRESS_NAME_INVALID"},
        {"automatic with an incomplete mask", [](DeviceModifyNetworkConfigDlg& p) {
             p.addressEdit(1)->getIpPartLineEdit(MyIpPartLineEdit::IP_PART_4)->clear();
         },
         nullptr},
    };
    DeviceModifyNetworkConfigDlg page;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Loads the document afresh for each row, so the edits of the row before are gone. The
        // rejected rows sent nothing, which leaves the recorder's document as it was set.
        ASSERT_TRUE(Open(page, kRecorder));
        row.edit(page);
        const size_t sent = Recording()->saved.size();
        // The one answer given is for the confirmation, which comes before the checks.
        BoxCloser boxes({1});
        page.slot_Enter();
        if (row.text) {
            // The confirmation is the first box and the error the second.
            ASSERT_EQ(boxes.texts.size(), 2u);
            EXPECT_EQ(boxes.texts[1], T(row.text));
            EXPECT_EQ(Recording()->saved.size(), sent);
        } else {
            ASSERT_TRUE(Until([&] { return Recording()->saved.size() == sent + 1; }));
            QDomDocument doc;
            doc.setContent(QString::fromUtf8(Recording()->saved.back().c_str()));
            const QDomElement addr = doc.documentElement().firstChildElement(QStringLiteral("network"))
                                         .firstChildElement(QStringLiteral("addr_info"));
            EXPECT_EQ(addr.attribute(QStringLiteral("dhcp")), QStringLiteral("yes"));
            EXPECT_EQ(addr.attribute(QStringLiteral("ipaddr")), QStringLiteral("10.1.2.3"));
            EXPECT_EQ(addr.attribute(QStringLiteral("submask")), QStringLiteral("255.255.0.0"));
            EXPECT_EQ(addr.attribute(QStringLiteral("gateway")), QStringLiteral("10.1.0.1"));
        }
    }
}
