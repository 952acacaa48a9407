/*
 * Shows a week as seven rows, each with a day name, an editable bar, two text labels and four
 * buttons. ScheduleWnd passes commands to its rows, and each ScheduleItem passes them on to its
 * QScheduleCtl, which holds the sections. In the other direction the bar's signals reach
 * slot_setTime and slot_setTmpTime, which fill the labels. Child positions are set in resizeItem,
 * so it has to be called before the rows are laid out.
 */
#include "corvane/views/ScheduleWnd.h"

#include <QDialog>
#include <QFontMetrics>

#include <algorithm>

#include "corvane/views/TimeSectionInputBox.h"
#include "lexora/Lexora.h"

namespace {

// The day name stands left of the bar (x 85) with a gap of three pixels.
const int kDayLabelWidth = 80;

// The hover and normal styles built from this differ just in colour, so the text keeps the width
// that resizeItem measured.
QString ButtonStyle(const char* colour)
{
    return QStringLiteral("QPushButton{ border: 0px; background-color: rgba(0,0,0,0); font: 15px; "
                          "text-align: left; color: %1; }")
        .arg(QLatin1String(colour));
}

// Width of a button's text in its own font (the style sheet's 15 pixels once polished).
int TextWidth(QPushButton* b)
{
    // Polishing applies the style sheet; before that, a button that has not been shown may still
    // report its default font.
    b->ensurePolished();
    return b->fontMetrics().horizontalAdvance(b->text());
}

} // namespace

ScheduleButton::ScheduleButton(QWidget* parent) : BEXButton(parent) { initStyle(); }

ScheduleButton::ScheduleButton(const QString& text, QWidget* parent) : BEXButton(text, parent) { initStyle(); }

ScheduleButton::~ScheduleButton() = default;

void ScheduleButton::initStyle()
{
    m_enterStyle = ButtonStyle("#3399FF");
    m_leaveStyle = ButtonStyle("#929497");
    setStyleSheet(m_leaveStyle);
}

// With apply the style is shown at once, whether or not the pointer is over the button; otherwise
// it waits for the next enter event.
void ScheduleButton::setEnterStyle(QString style, bool apply)
{
    m_enterStyle = style;
    if (apply)
        setStyleSheet(m_enterStyle);
}

void ScheduleButton::setLeaveStyle(QString style, bool apply)
{
    m_leaveStyle = style;
    if (apply)
        setStyleSheet(m_leaveStyle);
}

void ScheduleButton::enterEvent(QEvent*)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setStyleSheet(m_enterStyle);
}

void ScheduleButton::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    setStyleSheet(m_leaveStyle);
}

// Passing this to the bar also wires the labels, because the bar's constructor looks for
// slot_setTime and slot_setTmpTime on its parent. Sibling widgets stack in order of creation, so
// the background has to be created before the widgets it lies behind.
ScheduleItem::ScheduleItem(const QString& dayText, QWidget* parent)
    : QWidget(parent),
      m_background(new QFrame(this)),
      m_dayLabel(new QLabel(this)),
      m_summaryLabel(new QLabel(this)),
      m_dragLabel(new QLabel(this)),
      m_bar(new QScheduleCtl(this, QScheduleCtl::ScheduleEdit)),
      m_manualBtn(new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_INPUT"), this)),
      m_allBtn(new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_SELECT_ALL"), this)),
      m_reverseBtn(new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_REVERSE_SELECT"), this)),
      m_clearBtn(new ScheduleButton(LANGUAGE_SRC_GetResourceString("IDCS_CLEAR_ALL"), this))
{
    for (QLabel* label : {m_dayLabel, m_summaryLabel, m_dragLabel})
        label->setTextFormat(Qt::PlainText);
    m_dayLabel->setText(dayText);
    m_dayLabel->setAlignment(Qt::AlignCenter);
    m_summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dragLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_manualBtn, &QPushButton::clicked, this, &ScheduleItem::slot_manualInput);
    connect(m_allBtn, &QPushButton::clicked, this, &ScheduleItem::slot_allSchedule);
    connect(m_reverseBtn, &QPushButton::clicked, this, &ScheduleItem::slot_reverseSchedule);
    connect(m_clearBtn, &QPushButton::clicked, this, &ScheduleItem::slot_clearSchedule);
    initStyleSheet();
    setReadOnly(false);
}

ScheduleItem::~ScheduleItem() = default;

void ScheduleItem::initConnect()
{
    connect(m_manualBtn, &QPushButton::clicked, this, &ScheduleItem::slot_manualInput);
    connect(m_allBtn, &QPushButton::clicked, this, &ScheduleItem::slot_allSchedule);
    connect(m_reverseBtn, &QPushButton::clicked, this, &ScheduleItem::slot_reverseSchedule);
    connect(m_clearBtn, &QPushButton::clicked, this, &ScheduleItem::slot_clearSchedule);
}

void ScheduleItem::initStyleSheet()
{
    m_background->setStyleSheet(
        QStringLiteral("QFrame{ background-color: rgba(51,51,51,255); border: 1px solid rgb(89,90,90); }"));
    // 16 pixels, smaller for a day name that would not fit the label whole.
    QFont dayFont = m_dayLabel->font();
    int px = 16;
    // Tries 16 down to 11 and stops at the first size whose text is at most 78 pixels wide. If
    // none fits, px leaves the loop as 10 and is used without measuring.
    for (; px > 10; --px) {
        dayFont.setPixelSize(px);
        if (QFontMetrics(dayFont).horizontalAdvance(m_dayLabel->text()) <= kDayLabelWidth - 2)
            break;
    }
    m_dayLabel->setStyleSheet(QStringLiteral("QLabel{ color: #00DD00; font: %1px; }").arg(px));
    m_summaryLabel->setStyleSheet(QStringLiteral("QLabel { color: #929497; }"));
    m_dragLabel->setStyleSheet(QStringLiteral("QLabel { color: #929497; }"));
}

// Blocks the mouse on the bar and hides the buttons, while calls such as addScheduleTimeSection
// still change the row, so a read-only row can be filled from code.
void ScheduleItem::setReadOnly(bool readOnly)
{
    m_bar->setReadOnly(readOnly);
    for (ScheduleButton* b : {m_manualBtn, m_allBtn, m_reverseBtn, m_clearBtn})
        b->setVisible(!readOnly);
}

void ScheduleItem::resizeItem(int width, int height)
{
    m_background->setGeometry(0, 0, width, height);
    m_dayLabel->setGeometry(2, 10, kDayLabelWidth, 40);
    m_bar->resizeItem(width - 100, 40);
    m_bar->move(85, 10);
    int right = width - 31;
    // Buttons are placed from right to left, each as wide as its text, with 10 pixels between
    // them. At width 1000 the first ends at 969; if its text is 60 wide it starts at 909 and the
    // next button ends at 899.
    for (ScheduleButton* b : {m_clearBtn, m_reverseBtn, m_allBtn, m_manualBtn}) {
        const int w = TextWidth(b);
        b->setGeometry(right - w, 60, w, 20);
        right = right - w - 10;
    }
    // The labels fill what is left below the bar; rows lower than 50 pixels give 0 instead of a
    // negative height.
    const int rest = std::max(height - 50, 0);
    // The drag text ends 30 pixels left of the manual button, so this has to follow the loop that
    // places the button.
    m_dragLabel->setGeometry(m_manualBtn->x() - 30 - 100, 50, 100, rest);
    m_summaryLabel->setGeometry(85, 50, 400, rest);
}

// The bar's erase mode decides whether the typed span is removed or added. Either way the result
// is the number of sections the row then has.
int ScheduleItem::manualInput(QTime start, QTime end)
{
    if (m_bar->isErase())
        return m_bar->earseVectorPt(start, end);
    return m_bar->addVectorPt(start, end);
}

int ScheduleItem::allSelect() { return m_bar->selectAll(); }

int ScheduleItem::reverseSelect() { return m_bar->reverse(); }

int ScheduleItem::clear() { return m_bar->clear(); }

void ScheduleItem::setEarse(bool erase) { m_bar->setErase(erase); }

int ScheduleItem::getScheduleTimeSection(QVector<tagPairPointAndTime>& out) const
{
    out.clear();
    return m_bar->getMyTime(out);
}

// Times are seconds after midnight; a start that is not before the end leaves the row as it is.
int ScheduleItem::addScheduleTimeSection(unsigned int start, unsigned int end)
{
    return m_bar->addVectorPt(int(start), int(end));
}

void ScheduleItem::slot_setTime(QString strTime)
{
    m_summaryLabel->setText(strTime);
    // Keeps the summary readable where its fixed width of 400 overlaps a sibling.
    m_summaryLabel->raise();
}

void ScheduleItem::slot_setTmpTime(QString strTime)
{
    m_dragLabel->setText(strTime);
    update();
}

// The title follows the erase mode, matching what manualInput does with the times afterwards.
// Closing the box without accepting changes nothing.
void ScheduleItem::slot_manualInput()
{
    const char* title = m_bar->isErase() ? "IDCS_MANUAL_INPUT_DELETE_TIME" : "IDCS_MANUAL_INPUT_ADD_TIME";
    DEVICE::TimeSectionInputBox box(LANGUAGE_SRC_GetResourceString(title), this);
    if (box.exec() == QDialog::Accepted)
        manualInput(box.getBeginTime(), box.getEndTime());
}

void ScheduleItem::slot_allSchedule() { allSelect(); }

void ScheduleItem::slot_reverseSchedule() { reverseSelect(); }

void ScheduleItem::slot_clearSchedule() { clear(); }

ScheduleWnd::ScheduleWnd(QWidget* parent)
    : QWidget(parent),
      m_sunday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SUNDAY"), this)),
      m_monday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_MONDAY"), this)),
      m_tuesday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_TUESDAY"), this)),
      m_wednesday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_WEDNESDAY"), this)),
      m_thursday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_THURSDAY"), this)),
      m_friday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_FRIDAY"), this)),
      m_saturday(new ScheduleItem(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_SATURDAY"), this))
{
    // The order here defines the day index used by the two section methods: 0 is Sunday, 3
    // Wednesday and 6 Saturday. The rows belong to this widget as its children; the list just
    // refers to them.
    m_items << m_sunday << m_monday << m_tuesday << m_wednesday << m_thursday << m_friday << m_saturday;
}

ScheduleWnd::~ScheduleWnd() = default;

void ScheduleWnd::setReadOnly(bool readOnly)
{
    for (ScheduleItem* item : m_items)
        item->setReadOnly(readOnly);
}

void ScheduleWnd::resizeItem(int width, int height)
{
    m_itemWidth = width;
    m_itemHeight = height;
    for (int i = 0; i < m_items.size(); ++i) {
        m_items[i]->resizeItem(width, height);
        // Each row starts one pixel before the previous one ends, so their borders share a line.
        // With height 90 the rows start at 0, 89, 178 and so on, and the week is 624 pixels high.
        m_items[i]->setGeometry(0, i * (height - 1), width, height);
    }
}

// Each row consults its own erase mode, so rows set differently would treat the same span
// differently.
void ScheduleWnd::manualInput(QTime start, QTime end)
{
    for (ScheduleItem* item : m_items)
        item->manualInput(start, end);
}

void ScheduleWnd::allSelect()
{
    for (ScheduleItem* item : m_items)
        item->allSelect();
}

// Every day is complemented on its own: a row with 8-10 gets 0-8 and 10-24, while an empty row
// becomes a full day.
void ScheduleWnd::reverseSelect()
{
    for (ScheduleItem* item : m_items)
        item->reverseSelect();
}

void ScheduleWnd::clear()
{
    for (ScheduleItem* item : m_items)
        item->clear();
}

void ScheduleWnd::setEarse(bool erase)
{
    for (ScheduleItem* item : m_items)
        item->setEarse(erase);
}

// Returns 0 with an empty list both for a day outside 0 to 6 and for a day without sections.
int ScheduleWnd::getScheduleTimeSection(int day, QVector<tagPairPointAndTime>& out) const
{
    out.clear();
    if (day < 0 || day >= m_items.size())
        return 0;
    return m_items[day]->getScheduleTimeSection(out);
}

// Day 1 with 28800 and 64800 adds 08:00 to 18:00 on Monday and returns that row's section count. A
// day out of range changes nothing and returns 0.
int ScheduleWnd::addScheduleTimeSection(int day, unsigned int start, unsigned int end)
{
    if (day < 0 || day >= m_items.size())
        return 0;
    return m_items[day]->addScheduleTimeSection(start, end);
}
