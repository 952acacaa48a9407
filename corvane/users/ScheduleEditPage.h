// Frame of the pages that draw a schedule's week: the header strip, brush and eraser, the
// whole-week tools, the week editor, and the commit of a built pack.
#pragma once

#include <vector>

#include "corvane/users/UserFormPage.h"
#include "platform/wendle/Wendle.h"

class BEXButton;
class ScheduleButton;
class ScheduleWnd;
class StretchImage;

class ScheduleEditPage : public UserFormPage
{
    Q_OBJECT
public:
    ScheduleWnd* week() const { return m_week; }
    BEXButton* brushButton() const { return m_brush; }
    BEXButton* eraserButton() const { return m_eraser; }
    ScheduleButton* manualButton() const { return m_manual; }
    ScheduleButton* selectAllButton() const { return m_all; }
    ScheduleButton* reverseButton() const { return m_reverse; }
    ScheduleButton* clearButton() const { return m_clear; }
    bool isBrushMode() const { return m_brushMode; }

public slots:
    void slot_addSchedule();
    void slot_eraseSchedule();
    void slot_manualInput();
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_clear();

protected:
    explicit ScheduleEditPage(QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    // The week as the builders take it; false after the empty-week message.
    bool collectWeek(std::vector<SCHE_TIME_SECTION>& sections);
    StretchImage* header() const { return m_header; }

private:
    StretchImage* m_header;
    BEXButton* m_brush;
    BEXButton* m_eraser;
    ScheduleButton* m_manual;
    ScheduleButton* m_all;
    ScheduleButton* m_reverse;
    ScheduleButton* m_clear;
    ScheduleWnd* m_week;
    bool m_brushMode = true;
};
