// The DDNS page against a simulated recorder with chosen documents.
#include <QDomDocument>

#include <functional>

#include "corvane/devconfig/DeviceDDNSConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/devconfig/PageState.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

// The documents carry name, user name and password in Base64, so "user" is stored as dXNlcg==.
// Server address and domain are plain text.
std::string B64(const char* text)
{
    return QByteArray(text).toBase64().toStdString();
}

// Protocol 2 twice (the later entry takes user name and password only), protocol 1 takes all.
std::string DdnsDocument(bool enabled, bool withPort)
{
    // The max_len values drive the save test: 8 for the server, 10 for the domain, 4 for the user
    // name and 5 for the password. Without withPort the server_port element is missing altogether,
    // not just empty.
    return std::string("<device_config_info dev_type=\"dvr\"><name>eA==</name><ddns><enable>") +
           (enabled ? "on" : "off") +
           "</enable><protocol sel=\"2\"><item id=\"1\" support_username=\"yes\" support_password=\"yes\" "
           "support_serveraddr=\"yes\" support_domain=\"yes\" support_serverport=\"yes\">All</item>"
           "<item id=\"2\" support_domain=\"yes\" support_serverport=\"yes\">Early</item>"
           "<item id=\"2\" support_username=\"yes\" support_password=\"yes\">Late</item></protocol>"
           "<server_addr max_len=\"8\">srv.example</server_addr>" +
           (withPort ? "<server_port min=\"1\" max=\"65535\">8245</server_port>" : "") +
           "<domain max_len=\"10\">dev.example</domain><username max_len=\"4\">" + B64("user") +
           "</username><password max_len=\"5\">" + B64("pw") + "</password></ddns></device_config_info>";
}

// Takes the expected message from the language resources, so the test does not depend on the
// wording.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

using DdnsPageTest = PageTest;

// The order is protocol list, server, user name, password, confirmation, domain, port; the vectors
// of expected values below are read in this order.
std::vector<bool> States(DeviceDDNSConfigDlg& p)
{
    return {p.protocolBox()->isEnabled(), p.serverEdit()->isEnabled(), p.userEdit()->isEnabled(),
            p.passwordEdit()->isEnabled(), p.confirmEdit()->isEnabled(), p.domainEdit()->isEnabled(),
            p.portEdit()->isEnabled()};
}

} // namespace

TEST_F(DdnsPageTest, FieldStatesFollowTheChosenProtocolAndTheSwitch)
{
    m_recorder->Requests().SetConfigDocument(DdnsDocument(true, true));
    DeviceDDNSConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.enableCheck()->isChecked());
    ASSERT_EQ(page.protocolBox()->count(), 3);
    // Two entries share id 2: the list shows the first of them, "Early", while the field states
    // follow the last, "Late".
    EXPECT_EQ(page.protocolBox()->currentText(), QStringLiteral("Early"));
    // The later entry with id 2 decides: user name and password only.
    EXPECT_EQ(States(page), (std::vector<bool>{true, false, true, true, true, false, false}));
    EXPECT_EQ(page.userEdit()->text(), QStringLiteral("user"));
    EXPECT_EQ(page.passwordEdit()->text(), QStringLiteral("pw"));
    EXPECT_EQ(page.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page.portEdit()->text(), QStringLiteral("8245"));

    // Index 0 is "All", which supports every field. Choosing another protocol also clears the five
    // texts, but not the port.
    page.protocolBox()->setCurrentIndex(0);
    EXPECT_EQ(States(page), (std::vector<bool>{true, true, true, true, true, true, true}));
    // The casts give the list one element type, which the braced initialiser needs if the edits
    // are of different classes.
    for (QLineEdit* e : {static_cast<QLineEdit*>(page.serverEdit()), static_cast<QLineEdit*>(page.userEdit()),
                         static_cast<QLineEdit*>(page.passwordEdit()), static_cast<QLineEdit*>(page.confirmEdit()),
                         static_cast<QLineEdit*>(page.domainEdit())})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(page.portEdit()->text(), QStringLiteral("8245")) << "the port is kept";

    // Switching off by hand leaves the port enabled, because "All" is still chosen and supports
    // it. In the reply loaded next, protocol 2 is chosen and its deciding entry has no port
    // support, so there the port is disabled as well.
    page.enableCheck()->setChecked(false);
    EXPECT_EQ(States(page), (std::vector<bool>{false, false, false, false, false, false, true}));

    // Off in the reply: the list and the five texts disabled, the port by the protocol.
    m_recorder->Requests().SetConfigDocument(DdnsDocument(false, false));
    // The same page object is opened again on purpose, so that anything left from the previous
    // document would show.
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_FALSE(page.enableCheck()->isChecked());
    EXPECT_EQ(States(page), (std::vector<bool>{false, false, false, false, false, false, false}));
    // The document has no server_port element, so the field and its label are hidden and the
    // earlier 8245 is replaced by 0.
    EXPECT_TRUE(page.portEdit()->isHidden());
    EXPECT_TRUE(page.portLabel()->isHidden());
    EXPECT_EQ(page.portEdit()->text(), QStringLiteral("0"));

    // A device without DDNS shows nothing of the one before.
    m_recorder->Requests().SetConfigDocument("<device_config_info dev_type=\"dvr\"><name>eA==</name></device_config_info>");
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.protocolBox()->count(), 0);
    EXPECT_TRUE(page.userEdit()->text().isEmpty());
    EXPECT_TRUE(page.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(page.domainEdit()->text().isEmpty());
    EXPECT_TRUE(page.serverEdit()->text().isEmpty());
    // Without a ddns element there is nothing to switch, so even the check box is disabled.
    EXPECT_FALSE(page.enableCheck()->isEnabled());
    EXPECT_EQ(States(page), (std::vector<bool>{false, false, false, false, false, false, false}));
}

// Save: passwords trimmed and compared; texts trimmed and cut to the device's limits; the
// device's document takes exactly these edits.
TEST_F(DdnsPageTest, SaveTrimsComparesAndCutsTheTexts)
{
    const std::string before = DdnsDocument(true, true);
    m_recorder->Requests().SetConfigDocument(before);
    DeviceDDNSConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.protocolBox()->setCurrentIndex(0);
    // Trimming comes before cutting: "srv.example.long" cut to 8 gives "srv.exam". Cutting first
    // would count the leading space and leave "srv.exa".
    page.serverEdit()->setText(QStringLiteral(" srv.example.long "));
    // The limit of 4 applies to the plain text, giving "abcd"; its Base64 form has 8 characters
    // and is not cut.
    page.userEdit()->setText(QStringLiteral("abcdef"));
    // Four euro signs of 3 bytes each make 12 bytes in UTF-8. With a limit of 10, three signs (9
    // bytes) remain: the limit counts bytes, and the cut must not split a character.
    page.domainEdit()->setText(QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"));
    // These two still differ after trimming, so the first attempt is refused. The later "pw2 "
    // equals " pw2 " once both are trimmed.
    page.passwordEdit()->setText(QStringLiteral(" pw2 "));
    page.confirmEdit()->setText(QStringLiteral("pw3"));
    page.portEdit()->setText(QStringLiteral("8250"));
    {
        // Lives only for the refused attempt and collects the message shown during it. Nothing may
        // have been saved by then.
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PASSWORD_NOT_SAME"));
        EXPECT_TRUE(Recording()->saved.empty());
    }
    page.confirmEdit()->setText(QStringLiteral("pw2 "));
    page.slot_Enter();
    // The request and its log record need not be there when slot_Enter returns, so both are
    // awaited before the payload is read.
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == 1 && !m_log->Records().empty(); }));
    const auto payload = Received(*m_recorder, 0x904)[0];
    EXPECT_EQ(std::string(payload.begin(), payload.end()), Recording()->saved.at(0));

    // The expected document is the original with only the edited fields changed, so a save that
    // touched anything else would fail the comparison.
    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    QDomElement ddns = expected.documentElement().firstChildElement(QStringLiteral("ddns"));
    auto setText = [&](const char* name, const QString& text) {
        // QDomElement is a handle to a shared node, so changing e changes the expected document
        // itself.
        QDomElement e = ddns.firstChildElement(QString::fromLatin1(name));
        e.removeChild(e.firstChild());
        e.appendChild(expected.createTextNode(text));
    };
    setText("server_addr", QStringLiteral("srv.exam"));
    setText("username", QString::fromStdString(B64("abcd")));
    setText("domain", QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"));
    setText("password", QString::fromStdString(B64("pw2")));
    setText("server_port", QStringLiteral("8250"));
    // Index 0 of the list is the entry with id 1; the document stores that id, not the index.
    ddns.firstChildElement(QStringLiteral("protocol")).setAttribute(QStringLiteral("sel"), QStringLiteral("1"));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    // Opening again reads the document back from the device, which shows that the shortened values
    // were what it kept.
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.protocolBox()->currentText(), QStringLiteral("All"));
    EXPECT_EQ(page.userEdit()->text(), QStringLiteral("abcd"));
    EXPECT_EQ(page.passwordEdit()->text(), QStringLiteral("pw2"));
    EXPECT_EQ(page.serverEdit()->text(), QStringLiteral("srv.exam"));
}

// A device without a password limit gets its password shown and saved whole, whatever limit the
// device opened before had and whatever the page's own first limit is.
TEST_F(DdnsPageTest, APasswordWithoutALimitIsShownAndSavedWhole)
{
    struct Row {
        const char* name;
        std::string before;  // the document of the device opened first ("" none)
        const char* password;
    };
    const std::string limited = DdnsDocument(true, true);
    // The passwords have 16 and 40 characters. If the limit of 8 from the first device stayed in
    // force, only "01234567" would be shown.
    const std::vector<Row> rows = {
        {"after a device with a limit of 8", limited, "0123456789abcdef"},
        {"on a new page", "", "0123456789abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeviceDDNSConfigDlg page;
        // An empty `before` skips the first opening, so the second row meets the page with the
        // limit it was created with.
        if (!row.before.empty()) {
            m_recorder->Requests().SetConfigDocument(
                WithValue(row.before, QStringLiteral("ddns/password@max_len"), QStringLiteral("8")));
            ASSERT_TRUE(Open(page, kRecorder));
        }
        // The limit is removed first, then the password is replaced by the row's own in Base64.
        m_recorder->Requests().SetConfigDocument(WithValue(
            Without(limited, QStringLiteral("ddns/password@max_len")), QStringLiteral("ddns/password"),
            QString::fromStdString(B64(row.password))));
        ASSERT_TRUE(Open(page, kRecorder));
        EXPECT_EQ(page.passwordEdit()->text(), QString::fromLatin1(row.password));
        EXPECT_EQ(page.confirmEdit()->text(), QString::fromLatin1(row.password));
        // The recorded saves add up over the rows, so each row checks for exactly one more.
        const size_t saves = Recording()->saved.size();
        page.slot_Enter();
        ASSERT_EQ(Recording()->saved.size(), saves + 1);
        QDomDocument saved;
        // Passing c_str() ends the text at its first NUL, so a terminating NUL in the saved text
        // does not reach the XML parser.
        ASSERT_TRUE(saved.setContent(QString::fromUtf8(Recording()->saved.back().c_str())));
        EXPECT_EQ(saved.documentElement().firstChildElement("ddns").firstChildElement("password").text().toStdString(),
                  B64(row.password));
        // The next row replaces the device's document; a save still on its way could overwrite it,
        // so its arrival is awaited here.
        ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == saves + 1; }));
    }
}
