#pragma once

#include <QString>

#include "corvane/widgets/CustomFrame.h"

class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

// Asks for a view name: at most 60 characters typed, trimmed, cut to 60 bytes of UTF-8; an empty
// name is refused. exec() gives 1 when OK accepted a name.
class ModifyNameDlg : public CustomDialog
{
    Q_OBJECT

public:
    static const int MAX_NAME = 60;

    ModifyNameDlg(const QString& title, QWidget* parent);
    ~ModifyNameDlg() override;
    // Puts the name into the edit, all of it selected.
    void setName(const QString& name);
    QString getName() const;

    BEXLineEdit* nameEdit() const { return m_edit; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_ButtonOK();

private:
    BEXLabel* m_label;
    BEXLineEdit* m_edit;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};
