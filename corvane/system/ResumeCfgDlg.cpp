#include "corvane/system/ResumeCfgDlg.h"

#include <QApplication>

#include "corvane/config/ExImportDataManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"

namespace {

// The logged-in account's name when it is the super administrator, else false.
bool superAdmin(QString& name)
{
    CUserIterator it(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    CUserNode* user = it.GetNext();
    if (!user || !user->IsSuperAdmin())
        return false;
    char buffer[256] = {};
    user->GetAccountName(buffer, sizeof buffer);
    name = QString::fromUtf8(buffer);
    return true;
}

} // namespace

ResumeCfgDlg::ResumeCfgDlg(QWidget* parent)
    : FilePageBase("IDCS_IMPORT_FILE", "IDCS_BROWSE", {SystemPage::FileDialog::Open, nullptr, nullptr, "IDCS_RESTORE_FILE"}, parent)
{
    setObjectName(QStringLiteral("ResumeCfgDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_RESTORE_SYSTEM"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_RESTORE_SYSTEM_ILLUSTRATE"));
    connect(m_browse, &QPushButton::clicked, this, &ResumeCfgDlg::slot_browse);
}

void ResumeCfgDlg::slot_browse()
{
    browse();
}

void ResumeCfgDlg::slot_Enter()
{
    const QString path = m_file->text();
    if (path.isEmpty()) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_FILE_NAME_EMPTY"));
        return;
    }
    // A restore replaces every account and right, the super administrator's included.
    QString userName;
    if (!superAdmin(userName)) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_NO_ACCOUNT_PERMISSION"));
        return;
    }
    CExImportDataManager manager;
    const int checked = manager.CheckFile(path);
    if (checked != 271) {
        if (CExImportDataManager::GetResultMsgByErrorCode(checked).isEmpty())
            Zanth_MessageBox::Warning(LANGUAGE_SRC_GetResourceString("IDCS_FILE_ILLEGALITY"));
        else
            CExImportDataManager::ShowResultMessage(checked);
        return;
    }
    if (Zanth_MessageBox::Choice(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM")) != Zanth_MessageBox::BTN_YES)
        return;
    _IMPORT_INFO_ info(1, path, userName);
    if (!manager.WriteResumeCfg(info)) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_IMPORT_SYSTEM_FILE_FAIL"));
        return;
    }
    qApp->setProperty("restart", true);
    QApplication::closeAllWindows();
}
