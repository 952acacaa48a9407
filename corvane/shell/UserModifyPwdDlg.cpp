#include "corvane/shell/UserModifyPwdDlg.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/CredentialFields.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"

#include <QMetaObject>
#include <QTimer>

namespace {
int g_outcomeMs = 1000;
const char* const kLabelIds[4] = {"IDCS_CURRENT_USER", "IDCS_CURRENT_PSW", "IDCS_NEW_PSW", "IDCS_CONFIRM_PASSWORD"};
} // namespace

void UserModifyPwdDlg::setOutcomeMs(int ms)
{
    g_outcomeMs = ms >= 0 ? ms : 1000;
}

UserModifyPwdDlg::UserModifyPwdDlg(QWidget* parent)
    : CustomDialog(parent)
{
    setWindowTitle(ShellText("IDCS_CHANGE_PWD"));
    setTitle(ShellText("IDCS_CHANGE_PWD"));
    initWidget();
    m_userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    QString name;
    if (LibraryAccountName(m_userID, name))
        m_user->setText(name);
    m_current->setFocus();
    connect(m_ok, &QPushButton::clicked, this, &UserModifyPwdDlg::slot_enter);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(450, 300);
    m_ok->setDefault(true);
}

UserModifyPwdDlg::~UserModifyPwdDlg()
{
    LeaveAllObservables();
}

void UserModifyPwdDlg::initWidget()
{
    for (int i = 0; i < 4; ++i) {
        m_labels[i] = new BEXLabel(ShellText(kLabelIds[i]), this);
        m_labels[i]->setAlignment(Qt::Alignment(0x86));
    }
    m_user = new BEXLineEdit(this);
    m_user->setEnabled(false);
    auto pwd = [this]() {
        auto* e = new BEXLineEdit(this);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(16);
        return e;
    };
    m_current = pwd();
    m_new = pwd();
    m_confirm = pwd();
    m_ok = new BEXPushButton(ShellText("IDCS_OK"), this);
    m_cancel = new BEXPushButton(ShellText("IDCS_CANCEL"), this);
}

void UserModifyPwdDlg::slot_enter()
{
    CUserIterator it(m_userID);
    if (!it.HasUser()) {
        accept();
        return;
    }
    CUserNode* user = it.GetNext();
    if (!user->CheckPassword(m_current->text().toUtf8().constData())) {
        Zanth_MessageBox::Error(ShellText("IDCS_ORIGINAL_PSW_ERROR"), nullptr);
        return;
    }
    if (m_current->text() == m_new->text()) {
        accept();
        return;
    }
    if (m_new->text() != m_confirm->text()) {
        Zanth_MessageBox::Error(ShellText("IDCS_PASSWORD_NOT_SAME"), nullptr);
        return;
    }
    CConfigPack pack;
    CARROW_ModifyUserPwd(pack, m_userID, m_new->text().toUtf8().constData());
    m_current->clear();
    m_new->clear();
    m_confirm->clear();
    ShowWaitWnd(ShellText("IDCS_UPDATING_PSW"));
    SaveConfig(pack);
}

int UserModifyPwdDlg::SaveConfig(CConfigPack& pack)
{
    nUpdateCount = 0;
    m_allWritten = true;
    CDatabaseManager* db = CDatabaseManager::Instance();
    CLocalOtherDataManager* other = CLocalOtherDataManager::Instance();
    db->SaveResultObservable()->AddObserver(this);
    static_cast<CSyncObservable<void*>*>(other)->AddObserver(this);
    db->UpdateCfgData(&pack, this);
    other->UpdateCfgData(&pack, this);
    return -1;
}

void UserModifyPwdDlg::Update(void* context, CSyncObservable<void*>* source)
{
    if (context != this)
        return;
    CDatabaseManager* db = CDatabaseManager::Instance();
    CSyncObservable<void*>* otherObs = static_cast<CSyncObservable<void*>*>(CLocalOtherDataManager::Instance());
    if (source == db->SaveResultObservable()) {
        // The database manager's answer carries the outcome of its write.
        if (!db->GetLastWriteResult())
            m_allWritten = false;
        ++nUpdateCount;
        source->DeleteObserver(this);
    } else if (source == otherObs) {
        ++nUpdateCount;
        source->DeleteObserver(this);
    } else {
        return;
    }
    int two = 2;
    if (nUpdateCount.compare_exchange_strong(two, 0)) {
        const bool ok = m_allWritten;
        QMetaObject::invokeMethod(this, "OnResponseMsg", Qt::QueuedConnection, Q_ARG(bool, ok));
    }
}

void UserModifyPwdDlg::OnResponseMsg(bool success)
{
    if (m_wait && m_wait->isVisible()) {
        m_wait->setWaitText(ShellText(success ? "IDCS_DATA_UPDATE_SUCCESS" : "IDCS_DATA_UPDATE_FAIL"));
        // Shown for a while without blocking the GUI thread.
        QTimer::singleShot(g_outcomeMs, this, [this]() {
            HiddenWaitWnd();
            accept();
        });
        return;
    }
    accept();
}

void UserModifyPwdDlg::ShowWaitWnd(const QString& text)
{
    if (!m_wait) {
        m_wait = new WaitingDlg(this);
        m_wait->setModal(true);
    }
    m_wait->setWaitText(text);
    m_wait->show();
}

void UserModifyPwdDlg::HiddenWaitWnd()
{
    if (m_wait)
        m_wait->hide();
}

void UserModifyPwdDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int ys[4] = {60, 105, 150, 195};
    BEXLineEdit* edits[4] = {m_user, m_current, m_new, m_confirm};
    for (int i = 0; i < 4; ++i) {
        m_labels[i]->setGeometry(0, ys[i], 140, 30);
        edits[i]->setGeometry(160, ys[i] + 2, 180, 26);
    }
    m_ok->setGeometry(200, 240, 90, 32);
    m_cancel->setGeometry(320, 240, 90, 32);
}
