#include "corvane/system/BackupPathSetDlg.h"

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

BackupPathSetDlg::BackupPathSetDlg(QWidget* parent)
    : PathSetPageBase(&_tagPath_Info::recordPath, "IDCS_BACKUP_PATH_TEXT", "IDCS_SELECT_FILE", parent)
{
    setObjectName(QStringLiteral("BackupPathSetDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_PATH"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_PATH_ILLUSTRATE"));
    connect(browseButton(), &QPushButton::clicked, this, [this] { slot_browse(); });
}

void BackupPathSetDlg::slot_browse()
{
    browse();
}
