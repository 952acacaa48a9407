// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/Alarm/AMMAlarmInConfigDlg.h"

AMMAlarmInConfigDlg::AMMAlarmInConfigDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_ALARM_IN_CONFIG"), parent)
{
}
