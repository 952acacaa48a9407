// Stand-in until voice broadcast is built: never shows itself.
#include "corvane/display/BroadcastDlg.h"

BroadcastDlg::BroadcastDlg(QWidget* parent)
    : QDialog(parent)
{
}
BroadcastDlg::~BroadcastDlg() = default;
void BroadcastDlg::setVisible(bool visible)
{
    if (!visible)
        QDialog::setVisible(false);
}
