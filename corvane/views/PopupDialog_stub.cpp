// Stand-in until the view framework is built: never created by the shell.
#include "corvane/views/PopupDialog.h"

PopupDialog::PopupDialog(QWidget* parent)
    : QDialog(parent)
{
}
PopupDialog::~PopupDialog() = default;
