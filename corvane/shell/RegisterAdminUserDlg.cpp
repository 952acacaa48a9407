#include "corvane/shell/RegisterAdminUserDlg.h"

#include "corvane/shell/AppBasicConfig.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"

namespace {
const char* const kQuestions[] = {
    "IDCS_MOTHER_BIRTHDAY",     "IDCS_FATHER_BIRTHDAY",          "IDCS_SPOUSE_BIRTHDAY",
    "IDCS_UNIVERSITY_STUDENT_NUMBER", "IDCS_HIGH_SCHOOL_TEACHER_NAME", "IDCS_MIDDLE_SCHOOL_NAME",
    "IDCS_CHILD_LIVE_PLACE",    "IDCS_BEST_FRIEND_BIRTHDAY",     "IDCS_FAVORITE_MOVIE",
    "IDCS_FAVORITE_SONG",       "IDCS_FAVORITE_NOVEL",           "IDCS_FAVORITE_STAR",
    "IDCS_FAVORITE_FOOD",
};
const char* const kLabelIds[7] = {"IDCS_USER_NAME", "IDCS_PASSWORD", "IDCS_CONFIRM_PASSWORD", "IDCS_QUESTION_ONE",
                                  "IDCS_ANSWER",    "IDCS_QUESTION_TWO", "IDCS_ANSWER"};
const int kLabelY[7] = {70, 110, 150, 240, 280, 320, 360};
} // namespace

RegisterAdminUserDlg::RegisterAdminUserDlg(QWidget* parent)
    : CustomDialog(parent)
{
    resize(520, 470);
    setWindowTitle(ShellText("IDCS_REGISTER_SUPER_USER"));
    setTitle(ShellText("IDCS_REGISTER_SUPER_USER"));
    initWidget();
    initStyleSheet();
    initData();
    m_name->setMaxLength(60);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(16);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirm->setMaxLength(16);
    m_register->setDefault(true);
    m_name->setFocus();
    connect(m_register, &QPushButton::clicked, this, &RegisterAdminUserDlg::slot_register);
    connect(m_cancel, &QPushButton::clicked, this, &RegisterAdminUserDlg::slot_cancel);
}

RegisterAdminUserDlg::~RegisterAdminUserDlg() = default;

void RegisterAdminUserDlg::initWidget()
{
    for (int i = 0; i < 7; ++i)
        m_labels[i] = new BEXLabel(ShellText(kLabelIds[i]), this);
    m_name = new BEXLineEdit(this);
    m_password = new BEXLineEdit(this);
    m_confirm = new BEXLineEdit(this);
    m_hint = new BEXLabel(ShellText("IDCS_PROMPT_REGISTER_INFO"), this);
    m_question1 = new BEXComboBox(this);
    m_answer1 = new BEXLineEdit(this);
    m_question2 = new BEXComboBox(this);
    m_answer2 = new BEXLineEdit(this);
    m_register = new BEXPushButton(ShellText("IDCS_REGISTER"), this);
    m_cancel = new BEXPushButton(ShellText("IDCS_CANCEL"), this);
}

void RegisterAdminUserDlg::initStyleSheet()
{
    for (BEXLabel* l : m_labels)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->setWordWrap(true);
}

void RegisterAdminUserDlg::initData()
{
    for (const char* id : kQuestions) {
        m_question1->addItem(ShellText(id));
        m_question2->addItem(ShellText(id));
    }
    m_question1->setCurrentIndex(0);
    m_question2->setCurrentIndex(1);
}

void RegisterAdminUserDlg::slot_register()
{
    QString name = m_name->text();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_INVALID_USER"), this);
        return;
    }
    if (m_password->text() != m_confirm->text()) {
        Zanth_MessageBox::Error(ShellText("IDCS_PASSWORD_NOT_SAME"), this);
        return;
    }
    // Answers kept from an earlier database must not reset the new super user.
    CAppBasicConfig* basic = CAppBasicConfig::Instance();
    basic->ClearPWDProtectedGroups();
    const QString answer1 = m_answer1->text().trimmed();
    const QString answer2 = m_answer2->text().trimmed();
    if (!answer1.isEmpty())
        basic->SetPWDProtectedGroup1(m_question1->currentText(), answer1);
    if (!answer2.isEmpty())
        basic->SetPWDProtectedGroup2(m_question2->currentText(), answer2);
    // Cut on a character boundary, so that the stored name is the one the login looks up.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    m_resultName = name;
    m_resultPassword = m_password->text();
    m_password->clear();
    m_confirm->clear();
    m_answer1->clear();
    m_answer2->clear();
    accept();
}

void RegisterAdminUserDlg::slot_cancel()
{
    reject();
}

void RegisterAdminUserDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    for (int i = 0; i < 7; ++i)
        m_labels[i]->setGeometry(0, kLabelY[i], 140, 26);
    m_name->setGeometry(170, 70, 220, 26);
    m_password->setGeometry(170, 110, 220, 26);
    m_confirm->setGeometry(170, 150, 220, 26);
    m_hint->setGeometry(50, 185, 500, 52);
    m_question1->setGeometry(170, 240, 220, 26);
    m_answer1->setGeometry(170, 280, 220, 26);
    m_question2->setGeometry(170, 320, 220, 26);
    m_answer2->setGeometry(170, 360, 220, 26);
    m_register->setGeometry(275, 410, 90, 32);
    m_cancel->setGeometry(160, 410, 90, 32);
}
