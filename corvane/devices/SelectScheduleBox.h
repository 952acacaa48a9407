// Week editor: seven day rows on which spans are brushed, erased, typed, all selected, inverted,
// cleared, or copied from one of the client's own schedules.
#pragma once

#include <QMap>
#include <QVector>

#include "corvane/views/QScheduleCtl.h"
#include "corvane/widgets/CustomFrame.h"

class BEXButton;
class BEXMenu;
class BEXPushButton;
class ScheduleButton;
class ScheduleWnd;
class StretchImage;

namespace DEVICE {

typedef QMap<int, QVector<tagPairPointAndTime> > WeekSchedule;

class SelectScheduleBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit SelectScheduleBox(QWidget* parent);
    ~SelectScheduleBox() override;

    void setSchedule(const WeekSchedule& week);
    void getSchedule(WeekSchedule& week) const;

    ScheduleWnd* grid() const { return m_grid; }
    BEXPushButton* systemScheduleButton() const { return m_system; }
    BEXMenu* systemScheduleMenu() const { return m_menu; }
    ScheduleButton* manualInputButton() const { return m_manual; }
    bool isAddMode() const { return m_addMode; }

public slots:
    void slot_addSchedule();
    void slot_eraseSchedule();
    void slot_manualInput();
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();
    void slot_selectSchedule();
    void slot_enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMode();

    StretchImage* m_background;
    BEXButton* m_addButton;
    BEXButton* m_eraseButton;
    ScheduleButton* m_manual;
    ScheduleButton* m_all;
    ScheduleButton* m_reverse;
    ScheduleButton* m_clear;
    ScheduleWnd* m_grid;
    QWidget* m_line;
    BEXPushButton* m_system;
    BEXMenu* m_menu;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    bool m_addMode = true;
};

} // namespace DEVICE
