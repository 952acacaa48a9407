// Stand-in until backup is built: no tasks.
#include "corvane/devsync/DownLoadTaskDlg.h"

DownLoadTaskDlg::DownLoadTaskDlg()
    : QDialog(nullptr)
{
}
DownLoadTaskDlg::~DownLoadTaskDlg() = default;
void DownLoadTaskDlg::Start() {}
void DownLoadTaskDlg::Stop() {}
