// The folder of the snapshots.
#pragma once

#include "corvane/system/PathSetPageBase.h"

class CapturePathSetDlg : public PathSetPageBase
{
    Q_OBJECT
public:
    explicit CapturePathSetDlg(QWidget* parent = nullptr);

public slots:
    void slot_browse(bool checked);
};
