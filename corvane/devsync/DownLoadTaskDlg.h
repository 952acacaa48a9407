#pragma once

#include "layer3_abstract/Singleton.h"

#include <QDialog>

// The list of backup download tasks.
class DownLoadTaskDlg : public QDialog, public CSingleton<DownLoadTaskDlg>
{
public:
    DownLoadTaskDlg();
    ~DownLoadTaskDlg() override;
    void Start();
    void Stop();
};
