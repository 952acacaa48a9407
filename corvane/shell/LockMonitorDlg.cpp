#include "corvane/shell/LockMonitorDlg.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/Database/UserInfoTable.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/pwhash/PwHash.h"

#include <QCloseEvent>
#include <QKeyEvent>

LockMonitorDlg::LockMonitorDlg(QWidget* parent)
    : CustomDialog(parent)
{
    setWindowTitle(ShellText("IDCS_LOGIN"));
    setTitle(ShellText("IDCS_LOGIN"));
    if (closeButton())
        closeButton()->hide();
    initWidget();
    m_userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    QString name;
    if (LibraryAccountName(m_userID, name)) {
        m_fields.userBox->addItem(name);
    } else {
        // The user library does not know the user yet: check against the database, as the login does.
        unsigned char level = 0;
        if (m_userID != 0 && CDatabaseManager::Instance()->LoadOneUserInfo(m_userID, m_dbName, level)) {
            m_fromDatabase = true;
            m_fields.userBox->addItem(m_dbName);
        }
    }
    m_fields.password->setFocus();
    connect(m_unlock, &QPushButton::clicked, this, &LockMonitorDlg::slot_login);
    resize(420, 235);
    m_unlock->setDefault(true);
}

LockMonitorDlg::~LockMonitorDlg() = default;

void LockMonitorDlg::initWidget()
{
    m_fields.create(this, false);
    m_unlock = new BEXPushButton(ShellText("IDCS_LOGIN"), this);
}

bool LockMonitorDlg::checkPassword(const QString& password) const
{
    if (!m_fromDatabase)
        return COnlineUserManager::Instance()->CheckUserPwd(m_userID, password);
    CUserInfoItem item;
    if (!CDatabaseManager::Instance()->LoadOneUserInfo(m_dbName, item) || item.USER_ID != m_userID)
        return false;
    const QByteArray typed = password.toUtf8();
    return PwHash::Verify(item.PWD.toStdString(), std::string(typed.constData(), static_cast<size_t>(typed.size())));
}

void LockMonitorDlg::slot_login()
{
    if (checkPassword(m_fields.password->text())) {
        m_fields.password->clear();
        accept();
        return;
    }
    Zanth_MessageBox::Error(ShellText("IDCS_UNLOCK_FAIL_PSW_WRONG"), nullptr);
}

void LockMonitorDlg::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (mods & Qt::KeypadModifier) {
        if (key == Qt::Key_Enter) {
            CustomDialog::keyPressEvent(event);
            return;
        }
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CustomDialog::keyPressEvent(event);
        return;
    }
    event->accept(); // Escape, Control-period and everything else: swallowed
}

void LockMonitorDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void LockMonitorDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_fields.layout(width(), 180);
    m_unlock->setGeometry(257, 190, 90, 32);
}
