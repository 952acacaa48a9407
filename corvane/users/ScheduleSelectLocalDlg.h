#pragma once

#include "corvane/widgets/CustomFrame.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"

class BEXPushButton;
class CheckBoxTreeWidget;
class CustomButton;
class QLabel;
class QTreeWidgetItem;
class ScheduleWnd;
class StretchImage;

// Picks at most one of the client's schedules, previewing the ticked one; or asks the caller to
// open the create page. Follows the schedule library while open; writes nothing.
class ScheduleSelectLocalDlg : public CustomDialog, public CUpdateCarrow_No_Operator
{
    Q_OBJECT
public:
    explicit ScheduleSelectLocalDlg(unsigned int scheduleId, QWidget* parent = nullptr);
    ~ScheduleSelectLocalDlg() override;

    void OnAddObserver(CCfgObservable_No_Operator* observable) override;
    void UpdateCompleted(CCfgObservable_No_Operator* observable) override;

    // Valid once exec() has returned Accepted: the ticked schedule (0 for none), and whether
    // the create button closed the dialog.
    unsigned int GetCurScheduleID() const { return m_curScheduleID; }
    bool IsCreateSchedule() const { return m_createRequest != 0; }

    void updateScheduleTimeSection(unsigned int scheduleId);

    CheckBoxTreeWidget* list() const { return m_list; }
    ScheduleWnd* preview() const { return m_preview; }
    CustomButton* createButton() const { return m_create; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* cancelButton() const { return m_cancel; }

signals:
    void sig_UpdateResource();

public slots:
    void slot_createSchedule();
    void slot_enter();
    void slot_cancel();
    void slot_itemClicked(QTreeWidgetItem* item, int column);
    void slot_UpdateResource();

private:
    // A box ticked or cleared, however: a tick chooses its schedule alone, clearing the chosen
    // one chooses none.
    void Ticked(QTreeWidgetItem* item);

    unsigned int m_curScheduleID;
    unsigned int m_createRequest = 0;
    bool m_filling = false; // the dialog sets the ticks itself
    QTreeWidgetItem* m_chosenItem = nullptr;
    StretchImage* m_bar;
    CustomButton* m_create;
    CheckBoxTreeWidget* m_list;
    ScheduleWnd* m_preview;
    QLabel* m_separator;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};
