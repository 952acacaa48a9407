// Checks a configuration file, records it as an import for the next start and restarts the
// program, which imports it before the login.
#pragma once

#include "corvane/system/FilePageBase.h"

class ResumeCfgDlg : public FilePageBase
{
    Q_OBJECT
public:
    explicit ResumeCfgDlg(QWidget* parent = nullptr);

public slots:
    void slot_Enter() override;
    void slot_browse();
};
