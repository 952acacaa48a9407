// Writes the whole client configuration into one ".dat" file that the operator names.
#pragma once

#include "corvane/system/FilePageBase.h"

class BackupCfgDlg : public FilePageBase
{
    Q_OBJECT
public:
    explicit BackupCfgDlg(QWidget* parent = nullptr);

public slots:
    void slot_Enter() override;
    void slot_Browse();
};
