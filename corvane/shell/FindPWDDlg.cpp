#include "corvane/shell/FindPWDDlg.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"

#include <QTimer>

#include <cstring>
#include <vector>

namespace {
int g_backoffMs = 30000;
const Qt::Alignment kLabelAlign = Qt::Alignment(0x86);
} // namespace

void FindPWDDlg::setBackoffMs(int ms)
{
    g_backoffMs = ms > 0 ? ms : 30000;
}

FindPWDDlg::FindPWDDlg(const QString& userName, QWidget* parent)
    : CustomDialog(parent)
    , m_userName(userName)
{
    resize(515, 310);
    setWindowTitle(ShellText("IDCS_RETRIEVE_PSW"));
    setTitle(ShellText("IDCS_RETRIEVE_PSW"));
    initWidget();
    connect(m_retrieve, &QPushButton::clicked, this, &FindPWDDlg::slot_findPassword);
    connect(m_cancel, &QPushButton::clicked, this, &FindPWDDlg::slot_cancel);

    QString q1, a1, q2, a2;
    CAppBasicConfig::Instance()->GetPWDProtectedGroup1(q1, a1);
    CAppBasicConfig::Instance()->GetPWDProtectedGroup2(q2, a2);
    if (!q1.isEmpty() && !a1.isEmpty())
        m_question->addItem(q1, 1);
    if (!q2.isEmpty() && !a2.isEmpty())
        m_question->addItem(q2, 2);
    if (m_question->count() > 0)
        m_question->setCurrentIndex(0);
    // A long question shows whole: the inputs and the dialog grow to it.
    m_inputWidth = ComboBoxWidthForItems(m_question, 26, 220);
    if (m_inputWidth > 220)
        resize(qMax(515, 145 + m_inputWidth + 40), 310);
    m_retrieve->setDefault(true);

    m_backoff = new QTimer(this);
    m_backoff->setSingleShot(true);
    connect(m_backoff, &QTimer::timeout, this, [this]() { m_retrieve->setEnabled(true); });
}

FindPWDDlg::~FindPWDDlg() = default;

void FindPWDDlg::initWidget()
{
    auto label = [this](const char* id) {
        auto* l = new BEXLabel(ShellText(id), this);
        l->setAlignment(kLabelAlign);
        return l;
    };
    m_questionLabel = label("IDCS_QUESTION");
    m_question = new BEXComboBox(this);
    m_answerLabel = label("IDCS_ANSWER");
    m_answer = new BEXLineEdit(this);
    m_newPwdLabel = label("IDCS_NEW_PSW");
    m_newPwd = new BEXLineEdit(this);
    m_newPwd->setEchoMode(QLineEdit::Password);
    m_newPwd->setMaxLength(16);
    m_confirmLabel = label("IDCS_CONFIRM_PASSWORD");
    m_confirm = new BEXLineEdit(this);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirm->setMaxLength(16);
    m_retrieve = new BEXPushButton(ShellText("IDCS_RETRIEVE_PSW"), this);
    m_cancel = new BEXPushButton(ShellText("IDCS_CANCEL"), this);
}

void FindPWDDlg::succeedWith(const QString& newPassword, const QString& confirmation)
{
    if (newPassword != confirmation) {
        Zanth_MessageBox::Error(ShellText("IDCS_PROMPT_PSW_FAIL_TWICE_DIF"), this);
        return;
    }
    if (!ResetSuperUserPWD(newPassword)) {
        Zanth_MessageBox::Error(ShellText("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    Zanth_MessageBox::Information(ShellText("IDCS_PROMPT_PSW_SUCCESS_USE_NEW"), this);
    accept();
}

void FindPWDDlg::slot_findPassword()
{
    QString q1, a1, q2, a2;
    CAppBasicConfig* basic = CAppBasicConfig::Instance();
    basic->GetPWDProtectedGroup1(q1, a1);
    basic->GetPWDProtectedGroup2(q2, a2);
    const QString question = m_question->currentText();
    const QString answer = m_answer->text();
    if ((!q1.isEmpty() && question == q1 && basic->MatchPWDProtectedAnswer(1, answer)) ||
        (!q2.isEmpty() && question == q2 && basic->MatchPWDProtectedAnswer(2, answer))) {
        m_wrongInARow = 0;
        succeedWith(m_newPwd->text(), m_confirm->text());
        return;
    }
    // The answers are easy to guess: after three misses in a row, each miss costs a pause.
    if (++m_wrongInARow > 3) {
        m_retrieve->setEnabled(false);
        m_backoff->start(g_backoffMs);
    }
    Zanth_MessageBox::Error(ShellText("IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"), this);
}

void FindPWDDlg::slot_cancel()
{
    reject();
}

bool FindPWDDlg::ResetSuperUserPWD(const QString& newPassword)
{
    CDatabaseManager* db = CDatabaseManager::Instance();
    CUserInfoItem item;
    if (!db->LoadOneUserInfo(m_userName, item))
        return false;
    const QByteArray clear = newPassword.toUtf8();
    const auto hash = PwHash::Make(std::string_view(clear.constData(), static_cast<size_t>(clear.size())));
    if (!hash)
        return false;
    CONFIGPACK_STRUCT::_user_info record = item;
    std::memset(record.password, 0, sizeof(record.password));
    std::memcpy(record.password, hash->data(), std::min(hash->size(), sizeof(record.password) - 1));

    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof(record);
    head.dataLength = sizeof(record);
    head.destination = VEYRA_DEFINE::INVALID_NODE_ID;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof(record)));
    if (!db->UpdateDataToDataBase(&pack))
        return false;
    CAllUserIterator users;
    if (users.HasUser())
        OSPRY_UpdateNodeInfo(&pack);
    return true;
}

void FindPWDDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_questionLabel->setGeometry(0, 75, 130, 26);
    m_question->setGeometry(145, 75, m_inputWidth, 26);
    m_answerLabel->setGeometry(0, 110, 130, 26);
    m_answer->setGeometry(145, 110, m_inputWidth, 26);
    m_newPwdLabel->setGeometry(0, 155, 130, 26);
    m_newPwd->setGeometry(145, 155, m_inputWidth, 26);
    m_confirmLabel->setGeometry(0, 190, 130, 26);
    m_confirm->setGeometry(145, 190, m_inputWidth, 26);
    const int textW = QFontMetrics(m_retrieve->font()).horizontalAdvance(m_retrieve->text()) + 30;
    const int right = width() - 50;
    m_retrieve->setGeometry(right - textW, 240, textW, 32);
    m_cancel->setGeometry(right - textW - 20 - 90, 240, 90, 32);
}
