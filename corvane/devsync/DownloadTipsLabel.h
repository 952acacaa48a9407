// The status-bar label of the backup downloads: their count, and the task list on hover.
#pragma once

#include <QLabel>

#include "layer3_abstract/Singleton.h"

class DownLoadTaskDlg;

class DownloadTipsLabel : public QLabel, public CSingleton<DownloadTipsLabel>
{
    Q_OBJECT
public:
    DownloadTipsLabel();
    ~DownloadTipsLabel() override;

    void updateTips(int count);
    int taskCount() const { return m_count; }

protected:
    void enterEvent(QEvent* event) override;

private:
    int m_count = 0;
    DownLoadTaskDlg* m_list;
};
