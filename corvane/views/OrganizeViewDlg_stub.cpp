// Stand-in until the view framework is built: returns at once, shows nothing.
#include "corvane/views/OrganizeViewDlg.h"

OrganizeViewDlg::OrganizeViewDlg(QWidget* parent)
    : QDialog(parent)
{
}
OrganizeViewDlg::~OrganizeViewDlg() = default;
int OrganizeViewDlg::exec()
{
    return 0;
}
