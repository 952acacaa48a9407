#pragma once

#include <QDialog>

// The floating window that holds a view.
class PopupDialog : public QDialog
{
public:
    explicit PopupDialog(QWidget* parent = nullptr);
    ~PopupDialog() override;
};
