// The folder of the recording backups (the record folder of item 266, which the backup reads).
#pragma once

#include "corvane/system/PathSetPageBase.h"

class BackupPathSetDlg : public PathSetPageBase
{
    Q_OBJECT
public:
    explicit BackupPathSetDlg(QWidget* parent = nullptr);

public slots:
    void slot_browse();
};
