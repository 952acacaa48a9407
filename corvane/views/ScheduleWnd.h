// The week editor: seven day rows (Sunday first), each a timeline bar with the day's name, a
// summary of its sections, the span being dragged and four tool buttons.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QList>
#include <QTime>
#include <QVector>
#include <QWidget>

#include "corvane/views/QScheduleCtl.h"
#include "corvane/widgets/BEXWidgets.h"

// Text button of the schedule tool rows: grey, blue and underlined under the pointer.
class ScheduleButton : public BEXButton
{
    Q_OBJECT
public:
    explicit ScheduleButton(QWidget* parent = nullptr);
    explicit ScheduleButton(const QString& text, QWidget* parent = nullptr);
    ~ScheduleButton() override;

    void setEnterStyle(QString style, bool apply);
    void setLeaveStyle(QString style, bool apply);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void initStyle();

    QString m_enterStyle;
    QString m_leaveStyle;
};

class ScheduleItem : public QWidget
{
    Q_OBJECT
public:
    ScheduleItem(const QString& dayText, QWidget* parent);
    ~ScheduleItem() override;

    void setReadOnly(bool readOnly);
    void resizeItem(int width, int height);
    int manualInput(QTime start, QTime end);
    int allSelect();
    int reverseSelect();
    int clear();
    void setEarse(bool erase);
    int getScheduleTimeSection(QVector<tagPairPointAndTime>& out) const;
    int addScheduleTimeSection(unsigned int start, unsigned int end);
    void initConnect();

    QScheduleCtl* bar() const { return m_bar; }
    QLabel* dayLabel() const { return m_dayLabel; }
    QLabel* summaryLabel() const { return m_summaryLabel; }
    QLabel* dragLabel() const { return m_dragLabel; }
    ScheduleButton* manualButton() const { return m_manualBtn; }
    ScheduleButton* selectAllButton() const { return m_allBtn; }
    ScheduleButton* reverseButton() const { return m_reverseBtn; }
    ScheduleButton* clearButton() const { return m_clearBtn; }

public slots:
    void slot_setTime(QString strTime);
    void slot_setTmpTime(QString strTime);
    void slot_manualInput();
    void slot_allSchedule();
    void slot_reverseSchedule();
    void slot_clearSchedule();

private:
    void initStyleSheet();

    QFrame* m_background;
    QLabel* m_dayLabel;
    QLabel* m_summaryLabel;
    QLabel* m_dragLabel;
    QScheduleCtl* m_bar;
    ScheduleButton* m_manualBtn;
    ScheduleButton* m_allBtn;
    ScheduleButton* m_reverseBtn;
    ScheduleButton* m_clearBtn;
};

class ScheduleWnd : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleWnd(QWidget* parent = nullptr);
    ~ScheduleWnd() override;

    void setReadOnly(bool readOnly);
    void resizeItem(int width, int height);
    void manualInput(QTime start, QTime end);
    void allSelect();
    void reverseSelect();
    void clear();
    void setEarse(bool erase);
    int getScheduleTimeSection(int day, QVector<tagPairPointAndTime>& out) const;
    int addScheduleTimeSection(int day, unsigned int start, unsigned int end);

    ScheduleItem* item(int day) const { return m_items.value(day); }

private:
    ScheduleItem* m_sunday;
    ScheduleItem* m_monday;
    ScheduleItem* m_tuesday;
    ScheduleItem* m_wednesday;
    ScheduleItem* m_thursday;
    ScheduleItem* m_friday;
    ScheduleItem* m_saturday;
    QList<ScheduleItem*> m_items;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
};
