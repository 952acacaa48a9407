/*
 * A ScheduleEditPage with a name field added, which saves in slot_Enter.
 */
#pragma once

#include "corvane/users/ScheduleEditPage.h"

class BEXLabel;
class BEXLineEdit;

// Creates a schedule from a name and a drawn week.
class ScheduleCreateDlg : public ScheduleEditPage
{
    Q_OBJECT
public:
    explicit ScheduleCreateDlg(QWidget* parent = nullptr);
    ~ScheduleCreateDlg() override;
    BEXLineEdit* nameEdit() const { return m_name; }

public slots:
    // Checks the name, then the week, and commits if both pass.
    void slot_Enter() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Clears the name and the week on each showing.
    void showEvent(QShowEvent* event) override;

private:
    BEXLabel* m_label;
    BEXLineEdit* m_name;
};
