/*
 * Declares a dialog that handles showing and hiding itself, through setVisible.
 */
#pragma once

#include <QDialog>

// The voice-broadcast dialog.
class BroadcastDlg : public QDialog
{
public:
    explicit BroadcastDlg(QWidget* parent);
    ~BroadcastDlg() override;
    void setVisible(bool visible) override;
};
