// Stand-in page, written by tools/gen_stub_pages.py from stub-pages.txt: only its frame.
#include "corvane/live/SchemeModifGroupDlg.h"

SchemeModifGroupDlg::SchemeModifGroupDlg(QWidget* parent)
    : TreeItemExchangeBaseDlg(parent)
{
}
