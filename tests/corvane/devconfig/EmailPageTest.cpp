// The device e-mail page against a simulated recorder with chosen e-mail documents.
#include <QDomDocument>

#include "corvane/devconfig/DeviceEmailConfigDlg.h"
#include "corvane/devices/DevicePromptBoxes.h"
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

std::string devconfig_test::EmailDocument(const std::string& receivers, bool withUser)
{
    return "<device_config_info dev_type=\"dvr\"><name>eA==</name><email_info><smtp_addr max_len=\"12\">smtp.example"
           "</smtp_addr><smtp_port min=\"1\" max=\"65535\">25</smtp_port><security sel=\"1\"><item id=\"0\">none</item>"
           "<item id=\"1\">ssl</item></security><attachment>yes</attachment><authentication>no</authentication>" +
           (withUser ? "<username max_len=\"32\">" + B64("mailer") + "</username>" : std::string()) +
           "<password max_len=\"32\">" + B64("dummy") + "</password><from_email max_len=\"20\">sim@example.org"
           "</from_email><receivers " + receivers + " name_max_len=\"16\" email_addr_max_len=\"64\">"
           "<receiver id=\"5\"><name>" + B64("bob") + "</name><email_addr>bob@example.org</email_addr></receiver>"
           "<receiver id=\"2\"><name>" + B64("amy") + "</name><email_addr>amy@example.org</email_addr></receiver>"
           "<receiver id=\"9\"><name>" + B64("cyd") + "</name><email_addr>cyd@example.org</email_addr></receiver>"
           "</receivers></email_info><network><dns1>127.0.0.1</dns1></network></device_config_info>";
}

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Fills the receiver box once it is shown and saves it.
void AnswerMailBox(const QString& name, const QString& address, bool* nameShown = nullptr)
{
    OnModal([=](QWidget* w) {
        auto* box = qobject_cast<DEVICE::EMailBox*>(w);
        if (!box)
            return;
        if (nameShown)
            *nameShown = box->nameEdit()->isVisible();
        box->nameEdit()->setText(name);
        box->addressEdit()->setText(address);
        box->slot_save();
    });
}

// "label|name|address|id" per row.
std::vector<std::string> Rows(DeviceEmailConfigDlg& page)
{
    std::vector<std::string> rows;
    const QString label = T("IDCS_DEVC_EMAIL_RECEIVER");
    for (int i = 0; i < page.receiverList()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = page.receiverList()->topLevelItem(i);
        QString s = r->text(0).mid(label.size());
        for (int c = 1; c < page.receiverList()->columnCount(); ++c)
            s += QLatin1Char('|') + r->text(c);
        rows.push_back((s + QLatin1Char('|') + r->data(0, Qt::UserRole).toString()).toStdString());
    }
    return rows;
}

using EmailPageTest = PageTest;

} // namespace

TEST_F(EmailPageTest, FieldsAndReceiversFollowTheReply)
{
    m_recorder->Requests().SetConfigDocument(EmailDocument());
    DeviceEmailConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    const auto requests = Received(*m_recorder, 0x903);
    ASSERT_EQ(requests.size(), 1u);
    QDomDocument request;
    ASSERT_TRUE(request.setContent(QString::fromUtf8(reinterpret_cast<const char*>(requests[0].data()))));
    EXPECT_FALSE(request.documentElement().hasAttribute(QStringLiteral("dev_type"))) << "no common parameters";
    EXPECT_FALSE(request.documentElement().firstChildElement(QStringLiteral("email_info")).isNull());

    EXPECT_EQ(page.serverEdit()->text(), QStringLiteral("smtp.example"));
    EXPECT_EQ(page.portEdit()->text(), QStringLiteral("25"));
    EXPECT_EQ(page.securityBox()->currentText(), QStringLiteral("ssl"));
    EXPECT_EQ(page.userEdit()->text(), QStringLiteral("mailer"));
    EXPECT_EQ(page.passwordEdit()->text(), QStringLiteral("dummy"));
    EXPECT_EQ(page.passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page.attachmentBox()->isChecked());
    EXPECT_FALSE(page.authenticationBox()->isChecked());
    EXPECT_FALSE(page.userEdit()->isEnabled()) << "no authentication: no login";
    int pos = 0;
    QString bad = QStringLiteral("smtp example");
    EXPECT_NE(page.serverEdit()->validator()->validate(bad, pos), QValidator::Acceptable);
    QString good = QStringLiteral("smtp.example:25/a?b=c&d%-_");
    EXPECT_EQ(page.serverEdit()->validator()->validate(good, pos), QValidator::Acceptable);

    ASSERT_EQ(page.receiverList()->columnCount(), 3);
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"1|amy|amy@example.org|2", "2|bob|bob@example.org|5",
                                                    "3|cyd|cyd@example.org|9"}));
    EXPECT_FALSE(page.modifyButton()->isEnabled());

    // No user name, no names of receivers: the row hidden, two columns and a box without names.
    m_recorder->Requests().SetConfigDocument(EmailDocument("max_count=\"4\" noname=\"yes\"", false));
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.userEdit()->isHidden());
    EXPECT_TRUE(page.label(4)->isHidden());
    ASSERT_EQ(page.receiverList()->columnCount(), 2);
    EXPECT_EQ(Rows(page)[0], "1|amy@example.org|2");
    bool nameShown = true;
    AnswerMailBox(QString(), QStringLiteral("dan@example.org"), &nameShown);
    page.slot_addReceiver();
    EXPECT_FALSE(nameShown);
    EXPECT_EQ(Rows(page).back(), "4|dan@example.org|10");

    // A device without e-mail after a filled one: empty fields.
    m_recorder->Requests().SetConfigDocument("<device_config_info dev_type=\"dvr\"><name>eA==</name></device_config_info>");
    ASSERT_TRUE(Open(page, kRecorder));
    for (QLineEdit* e : {static_cast<QLineEdit*>(page.serverEdit()), static_cast<QLineEdit*>(page.senderEdit()),
                         static_cast<QLineEdit*>(page.passwordEdit())})
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(page.receiverList()->topLevelItemCount(), 0);
    EXPECT_EQ(page.securityBox()->count(), 0);
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == 1 && !m_log->Records().empty(); }));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()),
              Canonical("<device_config_info dev_type=\"dvr\"><name>eA==</name></device_config_info>"));
}

TEST_F(EmailPageTest, ReceiversAddModifyDeleteAndTheirRefusals)
{
    m_recorder->Requests().SetConfigDocument(EmailDocument());
    DeviceEmailConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    AnswerMailBox(QStringLiteral("dan"), QStringLiteral("dan@example.org"));
    page.slot_addReceiver();
    EXPECT_EQ(Rows(page).back(), "4|dan|dan@example.org|10");
    EXPECT_TRUE(page.modifyButton()->isEnabled());
    {
        BoxCloser boxes;
        page.slot_addReceiver();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_OVER_MAX_NUMBER"));
    }
    // Row 2: its own address again is no duplicate; another row's is, and the row stays.
    page.receiverList()->setCurrentItem(page.receiverList()->topLevelItem(1));
    {
        BoxCloser boxes;
        AnswerMailBox(QStringLiteral("rob"), QStringLiteral("bob@example.org"));
        page.slot_modReceiver();
        EXPECT_TRUE(boxes.texts.empty());
        AnswerMailBox(QStringLiteral("bob"), QStringLiteral("amy@example.org"));
        page.slot_modReceiver();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_EMAIL_IS_EXIST"));
    }
    EXPECT_EQ(Rows(page)[1], "2|rob|bob@example.org|5");
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::DeleteBox*>(w))
            box->yesButton()->click();
    });
    page.slot_delReceiver();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"1|amy|amy@example.org|2", "2|cyd|cyd@example.org|9",
                                                    "3|dan|dan@example.org|10"}));
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    {
        // Exact comparison: another case is another receiver; the same text is refused.
        BoxCloser boxes;
        AnswerMailBox(QStringLiteral("Amy"), QStringLiteral("Amy@example.org"));
        page.slot_addReceiver();
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(Rows(page).back(), "4|Amy|Amy@example.org|11");
    }
    page.receiverList()->setCurrentItem(page.receiverList()->topLevelItem(3));
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::DeleteBox*>(w))
            box->yesButton()->click();
    });
    page.slot_delReceiver();
    ASSERT_EQ(page.receiverList()->topLevelItemCount(), 3);
    {
        BoxCloser boxes;
        AnswerMailBox(QStringLiteral("x"), QStringLiteral("cyd@example.org"));
        page.slot_addReceiver();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_EMAIL_IS_EXIST"));
    }

    m_recorder->Requests().SetConfigDocument(EmailDocument("max_count=\"0\" noname=\"no\""));
    ASSERT_TRUE(Open(page, kRecorder));
    BoxCloser boxes;
    page.slot_addReceiver();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_OVER_MAX_NUMBER"));
}

// Save: the whole document back with the e-mail block edited, password trimmed, the server cut to
// its byte limit, the receiver list rebuilt; the device holds exactly that.
TEST_F(EmailPageTest, SaveWritesTheEditsAndTheDeviceKeepsThem)
{
    const std::string before = EmailDocument();
    m_recorder->Requests().SetConfigDocument(before);
    DeviceEmailConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.serverEdit()->setText(QStringLiteral("mail.example.org"));
    page.passwordEdit()->setText(QStringLiteral("  dummy2 "));
    page.securityBox()->setCurrentIndex(0);
    page.attachmentBox()->setChecked(false);
    page.senderEdit()->setText(QStringLiteral(" a@example.org "));
    AnswerMailBox(QStringLiteral("dan"), QStringLiteral("dan@example.org"));
    page.slot_addReceiver();
    {
        // A sender over its limit is refused.
        page.senderEdit()->setMaxLength(100);
        page.senderEdit()->setText(QStringLiteral("a-very-long-sender@example.org"));
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_INVALID_EMAIL"));
        EXPECT_TRUE(Recording()->saved.empty());
    }
    page.senderEdit()->setText(QStringLiteral(" a@example.org "));
    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));

    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    QDomElement mail = expected.documentElement().firstChildElement(QStringLiteral("email_info"));
    auto setText = [&](const char* name, const QString& text) { SetText(mail.firstChildElement(QLatin1String(name)), text); };
    setText("smtp_addr", QStringLiteral("mail.example"));
    setText("password", QString::fromStdString(B64("dummy2")));
    setText("attachment", QStringLiteral("no"));
    setText("from_email", QStringLiteral("a@example.org"));
    mail.firstChildElement(QStringLiteral("security")).setAttribute(QStringLiteral("sel"), QStringLiteral("0"));
    QDomElement receivers = mail.firstChildElement(QStringLiteral("receivers"));
    while (receivers.hasChildNodes())
        receivers.removeChild(receivers.firstChild());
    QDomDocument list;
    list.setContent(QString::fromStdString(
        "<r><receiver id=\"2\"><name>" + B64("amy") + "</name><email_addr>amy@example.org</email_addr></receiver>"
        "<receiver id=\"5\"><name>" + B64("bob") + "</name><email_addr>bob@example.org</email_addr></receiver>"
        "<receiver id=\"9\"><name>" + B64("cyd") + "</name><email_addr>cyd@example.org</email_addr></receiver>"
        "<receiver id=\"10\"><name>" + B64("dan") + "</name><email_addr>dan@example.org</email_addr></receiver></r>"));
    for (QDomElement r = list.documentElement().firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        receivers.appendChild(expected.importNode(r, true));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.serverEdit()->text(), QStringLiteral("mail.example"));
    EXPECT_EQ(page.passwordEdit()->text(), QStringLiteral("dummy2"));
    EXPECT_EQ(Rows(page).back(), "4|dan|dan@example.org|10");
}
