#include "corvane/users/AddUserDlg.h"

#include <sodium.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRegExpValidator>

#include "corvane/users/UserFieldPage.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

using USER_RIGHT::Text;

namespace {

// Two exclusive choices side by side in one row widget.
QWidget* choicePair(BEXRadioButton* first, BEXRadioButton* second, QObject* owner)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch(1);
    auto* group = new QButtonGroup(owner);
    group->setExclusive(true);
    group->addButton(first);
    group->addButton(second);
    return row;
}

} // namespace

AddUserDlg::AddUserDlg(QWidget* parent)
    : UserFormPage(parent), m_name(new BEXLineEdit(this)), m_password(new BEXLineEdit(this)),
      m_confirm(new BEXLineEdit(this)), m_admin(new BEXRadioButton(Text("IDCS_ADMINISTRATOR"))),
      m_operator(new BEXRadioButton(Text("IDCS_OPERATOR"))),
      m_defaultRight(new BEXRadioButton(Text("IDCS_DEFAULT_PERMISSION"))),
      m_noRight(new BEXRadioButton(Text("IDCS_NO_ANY_PERMISSION"))), m_lock(new BEXCheckBox(Text("IDCS_LOCK_ACCOUNT"))),
      m_email(new BEXLineEdit(this)), m_phone(new BEXLineEdit(this)), m_description(new BEXPlainTextEdit(this)),
      m_emailValidator(new QRegExpValidator(USER_FIELD::EmailPattern(), this)),
      m_phoneValidator(new QRegExpValidator(USER_FIELD::PhonePattern(), this))
{
    setObjectName(QStringLiteral("AddUserDlg"));
    setMainTitle(Text("IDCS_CREATE_ACCOUNT"));
    setChildTitle(Text("IDCS_CREATE_ACCOUNT_ILLUSTRATE"));
    m_name->setMaxLength(60);
    for (BEXLineEdit* edit : {m_password, m_confirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(16);
    }
    m_email->setMaxLength(60);
    m_email->setValidator(m_emailValidator);
    m_phone->setMaxLength(15);
    m_phone->setValidator(m_phoneValidator);
    addRow("IDCS_ADD_USER_NAME", m_name, Text("IDCS_USER_NAME_INFO"));
    addRow("IDCS_PASSWORD", m_password, Title("IDCS_PASSWORD_INFO", {QStringLiteral("16")}));
    addRow("IDCS_CONFIRM_PASSWORD", m_confirm);
    addRow("IDCS_ACCOUNT_TYPE", choicePair(m_admin, m_operator, this), QString(), 30, 520);
    addRow("IDCS_INITIAL_PERMISSION", choicePair(m_defaultRight, m_noRight, this), QString(), 30, 520);
    addRow(nullptr, m_lock, QString(), 30, 520);
    addRow("IDCS_EMAIL", m_email, Text("IDCS_EMAIL_LEN_LIMIT"));
    addRow("IDCS_TELEPHONE", m_phone, Text("IDCS_PHONE_LEN_LIMIT"));
    addRow("IDCS_ACCOUNT_DESCRIPTION", m_description, Text("IDCS_DESCRIPTION_INFO"), 90);
    m_admin->setChecked(true);
    m_defaultRight->setChecked(true);
    connect(m_description, &QPlainTextEdit::textChanged, this, &AddUserDlg::slot_checkAccountDescription);
}

void AddUserDlg::slot_checkAccountDescription()
{
    LimitPlainText(m_description, 255);
}

void AddUserDlg::showEvent(QShowEvent* event)
{
    UserFormPage::showEvent(event);
    for (BEXLineEdit* edit : {m_name, m_password, m_confirm, m_email, m_phone})
        edit->clear();
    m_description->clear();
    m_admin->setChecked(true);
    m_defaultRight->setChecked(true);
    m_lock->setChecked(false);
    m_name->setFocus();
}

void AddUserDlg::hideEvent(QHideEvent* event)
{
    m_password->clear();
    m_confirm->clear();
    UserFormPage::hideEvent(event);
}

void AddUserDlg::slot_Enter()
{
    if (m_name->text().trimmed().isEmpty()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INPUT_USER_NAME");
        return;
    }
    const QByteArray name = USER_FIELD::TrimmedCut(m_name->text(), 60).toUtf8();
    CUserIterator existing(name.constData());
    if (existing.HasUser()) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_USER_NAME_EXIST");
        return;
    }
    if (m_password->text() != m_confirm->text()) {
        USER_RIGHT::ErrorBox("IDCS_PASSWORD_NOT_SAME");
        return;
    }
    const QString email = m_email->text();
    if (!email.isEmpty() && !USER_FIELD::Accepts(m_emailValidator, email)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INVALID_EMAIL");
        return;
    }
    const QString phone = m_phone->text();
    if (!phone.isEmpty() && !USER_FIELD::Accepts(m_phoneValidator, phone)) {
        USER_RIGHT::ErrorBox("IDCS_PROMPT_INVALID_TEL");
        return;
    }
    CreateConfigPack();
    QByteArray password = m_password->text().toUtf8();
    const unsigned int id = CARROW_CreateUser(*configPack(), name.constData(), password.constData(),
                                              m_admin->isChecked() ? 1 : 0, m_lock->isChecked() ? 1 : 0,
                                              email.toUtf8().constData(), phone.toUtf8().constData(),
                                              m_description->toPlainText().toUtf8().constData(),
                                              m_defaultRight->isChecked() ? 1 : 0);
    if (!password.isEmpty())
        sodium_memzero(password.data(), static_cast<size_t>(password.size()));
    commitPack(id != 0, "IDCS_SAVING_DATA");
}
