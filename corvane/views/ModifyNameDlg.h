#pragma once

#include <QDialog>
#include <QString>

// Asks for a view name.
class ModifyNameDlg : public QDialog
{
    Q_OBJECT

public:
    ModifyNameDlg(const QString& title, QWidget* parent);
    ~ModifyNameDlg() override;
    void setName(const QString& name);
    QString getName() const;
    int exec() override; // 1 when accepted

private:
    QString m_name;
};
