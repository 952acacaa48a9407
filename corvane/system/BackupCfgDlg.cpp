#include "corvane/system/BackupCfgDlg.h"

#include "corvane/config/ExImportDataManager.h"
#include "corvane/config/ExportFileCheck.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

BackupCfgDlg::BackupCfgDlg(QWidget* parent)
    : FilePageBase("IDCS_EXPORT_PATH", "IDCS_SELECT_FILE", {SystemPage::FileDialog::Save, "IDCS_SAVE_AS", ".", "IDCS_BACKUP_FILE"}, parent)
{
    setObjectName(QStringLiteral("BackupCfgDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_SYSTEM_CONFIG_DATA"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_SYSTEM_CONFIG_DATA_ILLUSTRATE"));
    connect(m_browse, &QPushButton::clicked, this, &BackupCfgDlg::slot_Browse);
}

void BackupCfgDlg::slot_Browse()
{
    browse();
}

void BackupCfgDlg::slot_Enter()
{
    const QString path = m_file->text();
    if (path.isEmpty()) {
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_PROMPT_FILE_NAME_EMPTY"));
        return;
    }
    ShowWaitWnd(LANGUAGE_SRC_GetResourceString("IDCS_EXPORTING_DATA"));
    // The export carries the values in use only when they reached their files.
    if (!CLocalConfigManager::Instance()->SaveAllConfig()) {
        HiddenWaitWnd();
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"));
        return;
    }
    CExImportDataManager manager;
    const int result = manager.ExportData(path);
    HiddenWaitWnd();
    AlertMessageBox::message(CExImportDataManager::GetResultMsgByErrorCode(result));
    // A failed export keeps the page and its file for a retry.
    if (result != ExportFile::RESULT_EXPORT_SUCCESS)
        return;
    m_ok->setEnabled(false);
    m_file->clear();
    FilePageBase::slot_Enter();
}
