// Date and date-time edit with a calendar popup, and the month calendar of the side bars.
#pragma once

#include <QDateTimeEdit>
#include <QFrame>
#include <QTimer>

class QCalendarWidget;
class QLabel;
class QPushButton;

// Use it like a QDateTimeEdit; it adds no public methods beyond its constructors.
class BEXDateTimeEdit : public QDateTimeEdit
{
    Q_OBJECT
public:
    explicit BEXDateTimeEdit(QWidget* parent = nullptr);
    BEXDateTimeEdit(const QDateTime& dateTime, QWidget* parent = nullptr);
    BEXDateTimeEdit(const QDate& date, QWidget* parent = nullptr);
    BEXDateTimeEdit(const QTime& time, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp();
};

// A month view with a fixed inner frame, which stays 250 by 250 however large the widget becomes.
// The child widgets belong to Qt's parent tree and need no delete.
class BEXCalendarWidget : public QFrame
{
    Q_OBJECT
public:
    explicit BEXCalendarWidget(QWidget* parent = nullptr);
    ~BEXCalendarWidget() override;
    // The day chosen in the calendar, which need not lie in the month shown, as the arrow buttons
    // turn the page without selecting.
    QDate selectedDate() const;

    QCalendarWidget* calendar() const { return m_calendar; }
    QFrame* innerFrame() const { return m_inner; }
    QLabel* navigationLabel() const { return m_navigation; }
    QLabel* monthLabel() const { return m_month; }
    QLabel* yearLabel() const { return m_year; }
    QLabel* todayLabel() const { return m_today; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    // Exposes the timer itself, so stopping it also stops the renewal of the today line.
    QTimer* refreshTimer() { return &m_timer; }

    // The today line: "<IDCS_TODAY>：yyyy/MM/dd" for the given date.
    static QString TodayText(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_showPreviousMonth();
    void slot_showNextMonth();
    void slot_CalendarPageChanged(int year, int month);
    void slot_TimeOut();

private:
    // Takes a month from 1 to 12.
    void showPage(int year, int month);

    QFrame* m_inner;
    QLabel* m_navigation;
    QCalendarWidget* m_calendar;
    // Set to null in the destructor; slot_TimeOut tests for that.
    QLabel* m_today;
    QPushButton* m_previous;
    QLabel* m_month;
    QLabel* m_year;
    QPushButton* m_next;
    QTimer m_timer;
};
