// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/devices/AreaBodyDlg.h"

AreaBodyDlg::AreaBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"), parent)
{
}
