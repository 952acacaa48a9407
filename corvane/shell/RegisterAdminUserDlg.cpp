/*
 * Collects the first super user's name and password and up to two recovery answers. The
 * constructor creates the widgets, fills the question lists and then measures the texts;
 * resizeEvent places everything from the two measured values, m_inputWidth and m_hintExtra.
 * slot_register checks the input, writes the answers to the basic configuration itself, and leaves
 * the name and password for the caller to read after accept.
 */
#include "corvane/shell/RegisterAdminUserDlg.h"

#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"


namespace {
// Both boxes list these in this order, and initData preselects the first two entries so that the
// questions start out different.
const char* const kQuestions[] = {
    "IDCS_MOTHER_BIRTHDAY",     "IDCS_FATHER_BIRTHDAY",          "IDCS_SPOUSE_BIRTHDAY",
    "IDCS_UNIVERSITY_STUDENT_NUMBER", "IDCS_HIGH_SCHOOL_TEACHER_NAME", "IDCS_MIDDLE_SCHOOL_NAME",
    "IDCS_CHILD_LIVE_PLACE",    "IDCS_BEST_FRIEND_BIRTHDAY",     "IDCS_FAVORITE_MOVIE",
    "IDCS_FAVORITE_SONG",       "IDCS_FAVORITE_NOVEL",           "IDCS_FAVORITE_STAR",
    "IDCS_FAVORITE_FOOD",
};
const char* const kLabelIds[7] = {"IDCS_USER_NAME", "IDCS_PASSWORD", "IDCS_CONFIRM_PASSWORD", "IDCS_QUESTION_ONE",
                                  "IDCS_ANSWER",    "IDCS_QUESTION_TWO", "IDCS_ANSWER"};
// Shares its index with kLabelIds. The values must match the y positions of the inputs in
// resizeEvent, or labels and inputs drift apart.
const int kLabelY[7] = {70, 110, 150, 240, 280, 320, 360};
} // namespace

RegisterAdminUserDlg::RegisterAdminUserDlg(QWidget* parent)
    : CustomDialog(parent)
{
    // The dialog is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // uses widgets that initWidget has yet to create.
    resize(520, 470);
    setWindowTitle(ShellText("IDCS_REGISTER_SUPER_USER"));
    setTitle(ShellText("IDCS_REGISTER_SUPER_USER"));
    initWidget();
    initStyleSheet();
    initData();
    // Must follow initData, since the width is measured from the filled question list.
    fitTexts();
    // Limits characters, while slot_register limits UTF-8 bytes: 30 characters of three bytes each
    // fit here but are later cut to 20.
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

// The questions and the hint are long in some languages: the inputs grow to the longest question,
// the dialog to the inputs, and the hint wraps onto as many lines as it needs.
void RegisterAdminUserDlg::fitTexts()
{
    m_hint->ensurePolished();
    // Measuring one box is enough, as both hold the same items.
    m_inputWidth = ComboBoxWidthForItems(m_question1, 26, 220);
    // Inputs start at 170 and keep 30 free on the right: a width of 220 stays within 520, while
    // 400 widens the dialog to 600.
    const int w = qMax(520, 170 + m_inputWidth + 30);
    // The same width that resizeEvent gives the hint; if they differed, the text could wrap onto
    // more lines than were measured.
    const int hintHeight = m_hint->heightForWidth(w - 80);
    // A hint 70 high exceeds its 52 by 18, so the dialog becomes 488 high and the rows below move
    // down by 18.
    m_hintExtra = qMax(0, hintHeight - 52);
    resize(w, 470 + m_hintExtra);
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
    const QString answer1 = m_answer1->text().trimmed();
    const QString answer2 = m_answer2->text().trimmed();
    // Each step runs only if the one before it was saved. A blank answer leaves its group cleared,
    // so answering is optional.
    bool saved = basic->ClearPWDProtectedGroups();
    if (saved && !answer1.isEmpty())
        saved = basic->SetPWDProtectedGroup1(m_question1->currentText(), answer1);
    if (saved && !answer2.isEmpty())
        saved = basic->SetPWDProtectedGroup2(m_question2->currentText(), answer2);
    // Answers that were not written would be lost at the next start: the dialog stays open.
    if (!saved) {
        Zanth_MessageBox::Error(ShellText("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    // Cut on a character boundary, so that the stored name is the one the login looks up.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    // Set only once everything is saved, so after a cancel both results are still empty.
    m_resultName = name;
    // Must be copied before the edits are cleared below; the caller drops this copy with
    // clearPassword.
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
    const int iw = m_inputWidth;
    const int dy = m_hintExtra;
    // Labels from index 3 on sit below the hint and move with it: with 18 extra, the first
    // question's label goes from 240 to 258.
    for (int i = 0; i < 7; ++i)
        m_labels[i]->setGeometry(0, kLabelY[i] + (i >= 3 ? dy : 0), 140, 26);
    m_name->setGeometry(170, 70, iw, 26);
    m_password->setGeometry(170, 110, iw, 26);
    m_confirm->setGeometry(170, 150, iw, 26);
    m_hint->setGeometry(50, 185, width() - 80, 52 + dy);
    m_question1->setGeometry(170, 240 + dy, iw, 26);
    m_answer1->setGeometry(170, 280 + dy, iw, 26);
    m_question2->setGeometry(170, 320 + dy, iw, 26);
    m_answer2->setGeometry(170, 360 + dy, iw, 26);
    // The two buttons stay centred under the inputs.
    const int mid = (width() - 520) / 2;
    // With a dialog 600 wide, mid is 40, which puts this button at 315 and Cancel to its left at
    // 200.
    m_register->setGeometry(275 + mid, 410 + dy, 90, 32);
    m_cancel->setGeometry(160 + mid, 410 + dy, 90, 32);
}
