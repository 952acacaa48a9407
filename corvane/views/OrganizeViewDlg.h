#pragma once

#include <QDialog>

// Organises the saved views.
class OrganizeViewDlg : public QDialog
{
    Q_OBJECT

public:
    explicit OrganizeViewDlg(QWidget* parent);
    ~OrganizeViewDlg() override;
    int exec() override;
};
