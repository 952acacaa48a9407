/*
 * Adapts Qt's date edit and calendar to the program's language and skin. The edit does all its
 * work in setUp, shared by the constructors, and draws a skin frame under the normal painting. The
 * calendar widget hides Qt's navigation bar and puts its own buttons and labels in its place; each
 * page change, from a button or from the calendar itself, ends in showPage, which keeps the labels
 * in step. A timer renews the line with today's date.
 */
#include "corvane/widgets/BEXDateTimeEdit.h"

#include <QHeaderView>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTextCharFormat>

#include "corvane/widgets/SkinCache.h"
#include "lexora/Lexora.h"
#include "lexora/LexoraLocale.h"

BEXDateTimeEdit::BEXDateTimeEdit(QWidget* parent) : QDateTimeEdit(parent)
{
    setUp();
}

BEXDateTimeEdit::BEXDateTimeEdit(const QDateTime& dateTime, QWidget* parent) : QDateTimeEdit(dateTime, parent)
{
    setUp();
}

BEXDateTimeEdit::BEXDateTimeEdit(const QDate& date, QWidget* parent) : QDateTimeEdit(date, parent)
{
    setUp();
}

BEXDateTimeEdit::BEXDateTimeEdit(const QTime& time, QWidget* parent) : QDateTimeEdit(time, parent)
{
    setUp();
}

void BEXDateTimeEdit::setUp()
{
    setContextMenuPolicy(Qt::NoContextMenu);
    // Month and day names in the program's language, not the system's.
    setLocale(LANGUAGE_SRC_GetLocale());
    // The popup must be switched on first, as calendarWidget() returns null without it. It is also
    // null when the edit shows no date part, as with the QTime constructor, and then there is
    // nothing more to set up.
    setCalendarPopup(true);
    QCalendarWidget* popup = calendarWidget();
    if (!popup)
        return;
    popup->setLocale(locale());
    for (QMenu* menu : popup->findChildren<QMenu*>()) {
        menu->setWindowFlags(menu->windowFlags() | Qt::FramelessWindowHint);
        menu->setAttribute(Qt::WA_TranslucentBackground);
    }
    // These are the object names Qt gives the calendar's inner widgets. They are not part of its
    // public interface, so each lookup is tested for null.
    if (QSpinBox* year = popup->findChild<QSpinBox*>("qt_calendar_yearedit"))
        year->setContextMenuPolicy(Qt::NoContextMenu);
    if (QTableView* days = popup->findChild<QTableView*>("qt_calendar_calendarview")) {
        days->clearFocus();
        days->setFocusPolicy(Qt::NoFocus);
    }
}

void BEXDateTimeEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QDateTimeEdit::paintEvent(event);
}

BEXCalendarWidget::BEXCalendarWidget(QWidget* parent) : QFrame(parent)
{
    m_inner = new QFrame(this);
    m_inner->setFixedSize(250, 250);
    // A child of this widget and not of m_inner, because the bar is wider than the inner frame.
    // Created after it, the bar is stacked above it.
    m_navigation = new QLabel(this);
    m_navigation->setObjectName("navigationBar");
    m_calendar = new QCalendarWidget(m_inner);
    // Set before the first showPage, which takes the month name from this widget's locale.
    setLocale(LANGUAGE_SRC_GetLocale());
    m_calendar->setLocale(locale());
    m_today = new QLabel(m_inner);
    m_today->setObjectName("today");
    m_previous = new QPushButton(m_navigation);
    m_previous->setObjectName("leftButton");
    m_month = new QLabel(m_navigation);
    m_month->setObjectName("monthShown");
    m_year = new QLabel(m_navigation);
    m_year->setObjectName("yearShown");
    m_next = new QPushButton(m_navigation);
    m_next->setObjectName("righButton");

    QHBoxLayout* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // Equal expanding spacers on both sides keep the fixed 250 pixel frame centred.
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_inner);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    for (QPushButton* b : {m_previous, m_next}) {
        b->setFixedSize(26, 26);
        b->setCursor(Qt::PointingHandCursor);
    }
    // The days in the dark skin's colours; the day names one pixel smaller, so that three
    // letters fit a seventh of the calendar.
    m_calendar->setStyleSheet("font:12px; background: rgb(28,35,41); alternate-background-color: rgb(44,52,60);"
                              " color: rgb(192,193,194); gridline-color: rgb(64,72,80);");
    // The format is returned as a copy, so it has to be set again after the change.
    QTextCharFormat header = m_calendar->headerTextFormat();
    QFont headerFont = m_calendar->font();
    headerFont.setPixelSize(11);
    header.setFont(headerFont);
    m_calendar->setHeaderTextFormat(header);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setNavigationBarVisible(false);
    if (QTableView* days = m_calendar->findChild<QTableView*>("qt_calendar_calendarview")) {
        days->setFocusPolicy(Qt::NoFocus);
        // The rows share the frame's height whatever the line height of the font (a Chinese font's
        // is taller: its sixth row was cut).
        days->verticalHeader()->setMinimumSectionSize(1);
    }
    m_month->setAlignment(Qt::AlignCenter);
    m_year->setAlignment(Qt::AlignCenter);
    m_today->setAlignment(Qt::AlignCenter);
    showPage(m_calendar->yearShown(), m_calendar->monthShown());
    m_today->setText(TodayText(QDate::currentDate()));

    connect(m_previous, &QPushButton::clicked, this, &BEXCalendarWidget::slot_showPreviousMonth);
    connect(m_next, &QPushButton::clicked, this, &BEXCalendarWidget::slot_showNextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &BEXCalendarWidget::slot_CalendarPageChanged);
    connect(&m_timer, &QTimer::timeout, this, &BEXCalendarWidget::slot_TimeOut);
    // One tick a minute, so the line is at most about a minute late in changing after midnight.
    m_timer.start(60000);
}

BEXCalendarWidget::~BEXCalendarWidget()
{
    m_today = nullptr;
    m_timer.stop();
}

QString BEXCalendarWidget::TodayText(const QDate& date)
{
    // The three bytes are the UTF-8 form of the full-width colon. Both values are filled in by one
    // arg() call, so a percent mark followed by a digit in the translated word is not taken for a
    // placeholder.
    return QString::fromUtf8("%1\xEF\xBC\x9A%2").arg(LANGUAGE_SRC_GetResourceString("IDCS_TODAY"),
                                                      date.toString("yyyy/MM/dd"));
}

QDate BEXCalendarWidget::selectedDate() const
{
    return m_calendar->selectedDate();
}

// Only writes the labels; it does not turn the calendar's page.
void BEXCalendarWidget::showPage(int year, int month)
{
    m_month->setText(locale().monthName(month, QLocale::ShortFormat));
    m_year->setText(QString::number(year));
}

void BEXCalendarWidget::slot_showPreviousMonth()
{
    m_calendar->showPreviousMonth();
    // Year and month are read back from the calendar because one step can change both: January
    // 2024 goes to December 2023.
    showPage(m_calendar->yearShown(), m_calendar->monthShown());
}

void BEXCalendarWidget::slot_showNextMonth()
{
    m_calendar->showNextMonth();
    showPage(m_calendar->yearShown(), m_calendar->monthShown());
}

void BEXCalendarWidget::slot_CalendarPageChanged(int year, int month)
{
    showPage(year, month);
}

void BEXCalendarWidget::slot_TimeOut()
{
    if (m_today)
        m_today->setText(TodayText(QDate::currentDate()));
}

void BEXCalendarWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect f = m_inner->geometry();
    const int fw = f.width();
    const int fh = f.height();
    m_navigation->setGeometry(f.x() - 5, f.y() + 13, fw + 10, 47);
    m_calendar->setGeometry(10, 73, fw - 20, fh - 103);
    m_today->setGeometry(10, fh - 30, fw - 20, 30);
    // These four are relative to the navigation bar, which is 260 wide for a frame of 250.
    m_previous->setGeometry(20, 8, 26, 26);
    m_month->setGeometry(70, 7, 60, 30);
    m_year->setGeometry(145, 7, 60, 30);
    m_next->setGeometry(210, 8, 26, 26);
}
