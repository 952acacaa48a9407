#include "corvane/shell/LoginDlg.h"

#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/FindPWDDlg.h"
#include "corvane/shell/ShellText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"

#include <list>

LoginDlg::LoginDlg(QWidget* parent)
    : CustomDialog(parent)
{
    resize(420, 270);
    setWindowTitle(ShellText("IDCS_LOGIN"));
    setTitle(ShellText("IDCS_LOGIN"));
    initWidget();
    connect(m_login, &QPushButton::clicked, this, &LoginDlg::slot_login);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_fields.userBox, &QComboBox::editTextChanged, m_fields.password, &QLineEdit::clear);

    std::list<QString> history;
    CAppBasicConfig::Instance()->GetHistroyLoginUser(history);
    for (const QString& name : history)
        m_fields.userBox->addItem(name);
    if (!history.empty()) {
        const int index = m_fields.userBox->findText(history.back(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_fields.userBox->setCurrentIndex(index);
        m_fields.password->clear();
        m_fields.password->setFocus();
    } else {
        m_fields.userBox->setFocus();
    }
    m_login->setDefault(true);
}

LoginDlg::~LoginDlg() = default;

void LoginDlg::initWidget()
{
    m_fields.create(this, true);
    m_login = new BEXPushButton(ShellText("IDCS_LOGIN"), this);
    m_cancel = new BEXPushButton(ShellText("IDCS_CANCEL"), this);
}

void LoginDlg::slot_login()
{
    QString name = m_fields.userBox->currentText();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_INVALID_USER"), this);
        return;
    }
    // Stored names are at most 60 bytes of whole characters; look the name up the same way.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    unsigned int userID = 0;
    unsigned char level = 0;
    const USER_LOGIN_ERROR_CODE result = COnlineUserManager::Instance()->UserLogin(
        name, m_fields.password->text(), COnlineUserManager::LocalMACText(), userID, level);
    if (!UserLoginChecking(name, result, level))
        return;

    std::list<QString> history;
    CAppBasicConfig::Instance()->GetHistroyLoginUser(history);
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (it->compare(name, Qt::CaseInsensitive) == 0) {
            history.erase(it);
            break;
        }
    }
    history.push_back(name);
    CAppBasicConfig::Instance()->SetHistoryLoginUser(history);
    CAppBasicConfig::Instance()->SetCurrLoginUserID(userID);
    CLocalConfigManager::Instance()->SetUserID(userID);
    // No password stays behind after a login.
    m_fields.password->clear();
    accept();
}

bool LoginDlg::UserLoginChecking(const QString& name, USER_LOGIN_ERROR_CODE result, unsigned char level)
{
    switch (result) {
    case USER_LOGIN_SUCCESS:
        return true;
    case USER_LOGIN_NO_USER:
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_REASON_U_P_ERROR"), this);
        return false;
    case USER_LOGIN_WRONG_PASSWORD: {
        if (level != 5) {
            Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_REASON_U_P_ERROR"), this);
            return false;
        }
        QString q1, a1, q2, a2;
        CAppBasicConfig::Instance()->GetPWDProtectedGroup1(q1, a1);
        CAppBasicConfig::Instance()->GetPWDProtectedGroup2(q2, a2);
        int usable = 0;
        if (!q1.isEmpty() && !a1.isEmpty())
            ++usable;
        if (!q2.isEmpty() && !a2.isEmpty() && q2 != q1)
            ++usable;
        if (usable == 0) {
            Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_REASON_U_P_ERROR"), this);
            return false;
        }
        if (Zanth_MessageBox::Choice(ShellText("IDCS_LOGIN_FAIL_REASON_P_ERROR"), this) == 1) {
            FindPWDDlg dlg(name, nullptr);
            dlg.exec();
        }
        return false;
    }
    case USER_LOGIN_MAC_LIMITED:
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_USER_LIMITED"), this);
        return false;
    case USER_LOGIN_ALREADY_LOGGED:
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_USER_LOGGED"), this);
        return false;
    case USER_LOGIN_LOCKED:
        Zanth_MessageBox::Error(ShellText("IDCS_LOGIN_FAIL_USER_LOCKED"), this);
        return false;
    }
    return false;
}

void LoginDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_fields.layout(width(), 200);
    m_login->setGeometry(220, 220, 90, 32);
    m_cancel->setGeometry(110, 220, 90, 32);
}
