// Stand-in until the view framework is built: returns at once, shows nothing.
#include "corvane/views/ModifyNameDlg.h"

ModifyNameDlg::ModifyNameDlg(const QString&, QWidget* parent)
    : QDialog(parent)
{
}
ModifyNameDlg::~ModifyNameDlg() = default;
void ModifyNameDlg::setName(const QString& name)
{
    m_name = name;
}
QString ModifyNameDlg::getName() const
{
    return m_name;
}
int ModifyNameDlg::exec()
{
    return 0;
}
