/*
 * A view page that also observes the configuration. Observer callbacks raise sig_UpdateResource,
 * its slot refills the list, and slot_itemChange keeps the stored ID, the week and the buttons in
 * step with the chosen row.
 */
#pragma once

#include "corvane/views/ModifyBodyViewBase.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"

class CheckBoxTreeWidget;
class CustomButton;
class QFrame;
class QTreeWidgetItem;
class ScheduleWnd;
class StretchImage;

// The schedules of the client: the list, the selected one's week (read only), and the create,
// change and delete pages. Refreshed from the schedule library after every change.
class ScheduleAddModifyDeleteDlg : public ModifyBodyViewBase, public CUpdateCarrow_No_Operator
{
    Q_OBJECT
public:
    explicit ScheduleAddModifyDeleteDlg(QWidget* parent = nullptr);
    ~ScheduleAddModifyDeleteDlg() override;

    void OnAddObserver(CCfgObservable_No_Operator* observable) override;
    void UpdateCompleted(CCfgObservable_No_Operator* observable) override;

    // 0 while no schedule is chosen.
    unsigned int currentScheduleID() const { return m_curScheduleID; }
    CheckBoxTreeWidget* list() const { return m_list; }
    ScheduleWnd* week() const { return m_week; }
    CustomButton* createButton() const { return m_create; }
    CustomButton* changeButton() const { return m_change; }
    CustomButton* deleteButton() const { return m_delete; }

signals:
    void sig_UpdateResource();

public slots:
    void slot_createSchedule();
    void slot_changeSchedule();
    void slot_deleteSchedule();
    // previous is not used; a null current clears the choice.
    void slot_itemChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* item);
    // Keeps the current schedule by ID, else picks the first row; an empty list clears the choice.
    void slot_UpdateResource();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Switches the change and delete buttons and the week's visibility together; the create button
    // is left alone.
    void setChosen(bool chosen);

    unsigned int m_curScheduleID = 0;
    QFrame* m_frame;
    StretchImage* m_bar;
    CustomButton* m_create;
    CustomButton* m_change;
    CustomButton* m_delete;
    CheckBoxTreeWidget* m_list;
    ScheduleWnd* m_week;
};
