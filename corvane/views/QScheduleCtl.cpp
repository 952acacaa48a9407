/*
 * Edits and paints the time sections of one day on a bar. m_vec is a flat list in which entry 2k
 * starts a section and entry 2k + 1 ends it. Mouse drags and typed times become seconds, go
 * through updateVectorTm or eraseTimes, and end in settle, which restores sorted, separate
 * sections, refreshes the pixel positions and emits the summary. updateVectorTm and updateVectorPt
 * do not sort or emit, so the callers here run settle after them. Sections are painted from the
 * stored positions, which must therefore be recomputed whenever times or width change.
 */
#include "corvane/views/QScheduleCtl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const int kDayEnd = 86400;
// Geometry needs at least one pixel per hour; narrower widths are treated as this one.
const int kMinWidth = 25;

struct ScaleLook
{
    int fontPx;
    int evenTick;
    int oddTick;
    int offsetLow;   // label offset left of the tick, hours 0-9
    int offsetHigh;  // hours 10-24
    int baselineAdd; // added to h/2
};

ScaleLook LookOf(QScheduleCtl::ScheduleType type)
{
    switch (type) {
    case QScheduleCtl::ScheduleShow: return {11, 8, 4, 3, 6, 5};
    case QScheduleCtl::ScheduleSmallShow: return {11, 4, 2, 3, 6, 4};
    default: return {13, 8, 4, 4, 7, 6};
    }
}

// Seconds of the QTime are dropped, and an invalid time counts as midnight.
int ToSeconds(const QTime& t)
{
    return t.isValid() ? t.hour() * 3600 + t.minute() * 60 : 0;
}

// Exchange sort over the (start, end) pairs: every later pair with a smaller key moves forward.
template <typename Key>
void ExchangeSort(QVector<tagPairPointAndTime>& vec, Key key)
{
    // Both entries of a pair are swapped together, because an end parted from its start would
    // break the 2k / 2k + 1 layout.
    const int n = vec.size() / 2;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (key(vec[2 * j]) < key(vec[2 * i])) {
                std::swap(vec[2 * i], vec[2 * j]);
                std::swap(vec[2 * i + 1], vec[2 * j + 1]);
            }
        }
    }
}

} // namespace

QScheduleCtl::QScheduleCtl(QWidget* parent, ScheduleType type)
    : QFrame(parent), m_type(type)
{
    QSize size;
    QString image;
    switch (type) {
    case ScheduleEdit:
        size = QSize(945, 31);
        image = QStringLiteral(":/skin/schedulectl.png");
        break;
    case ScheduleShow:
        size = QSize(619, 27);
        image = QStringLiteral(":/skin/schedulectl_show.png");
        break;
    case ScheduleSmallShow:
        size = QSize(619 * 3 / 4, 27 * 3 / 4);
        image = QStringLiteral(":/skin/schedulectl_show.png");
        break;
    }
    // A type without a case above leaves the image empty and the geometry at zero; hasGeometry is
    // then false and the mouse handlers ignore input.
    if (!image.isEmpty()) {
        setStyleSheet(QStringLiteral("QScheduleCtl { border-image: url(%1) }").arg(image));
        setFixedSize(size);
        setGeometryFromWidth(size.width());
    }
    // The owner (a week editor row) shows the texts; a parent without the slots gets none.
    if (parent) {
        // The slots are looked up by name first, since connecting to a missing one would make Qt
        // log a warning. ScheduleItem passes itself in while it is still being constructed.
        const QMetaObject* meta = parent->metaObject();
        if (meta->indexOfSlot("slot_setTime(QString)") >= 0)
            connect(this, SIGNAL(signal_setTime(QString)), parent, SLOT(slot_setTime(QString)));
        if (type == ScheduleEdit && meta->indexOfSlot("slot_setTmpTime(QString)") >= 0)
            connect(this, SIGNAL(signal_setTmpTime(QString)), parent, SLOT(slot_setTmpTime(QString)));
    }
}

QScheduleCtl::~QScheduleCtl() = default;

// Switching to read-only abandons a drag in progress, so a later release finds m_pressed false and
// changes nothing. The add, erase and clear methods do not test the flag and still work from code.
void QScheduleCtl::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly) {
        m_pressed = false;
        m_pressPt = m_curPt = QPoint();
        unsetCursor();
    }
}

void QScheduleCtl::setErase(bool erase) { m_erase = erase; }

// Dividing by 25 rather than 24 leaves about half an hour of margin on either side for the outer
// labels. Width 945 gives 37 pixels per hour, left edge 28 and right edge 916.
void QScheduleCtl::setGeometryFromWidth(int width)
{
    const int w = std::max(width, kMinWidth);
    m_pixelsPerHour = w / 25;
    m_left = (w - 24 * m_pixelsPerHour) / 2;
    m_right = m_left + 24 * m_pixelsPerHour;
}

void QScheduleCtl::resizeItem(int width, int height)
{
    setFixedSize(width, height);
    setGeometryFromWidth(width);
    // Positions are worked out anew from the times, so repeated resizing adds no rounding error to
    // the sections.
    for (tagPairPointAndTime& p : m_vec)
        p.point = QPoint(timeToX(p.time), 0);
    update();
}

int QScheduleCtl::timeToX(int t) const
{
    if (!hasGeometry())
        return 0;
    const int hour = t / 3600;
    const int minute = (t % 3600) / 60;
    return int(m_left + hour * m_pixelsPerHour + minute / 60.0 * m_pixelsPerHour);
}

// Clamps x to the bar and rounds down to a whole minute. With 37 pixels per hour and left edge 28,
// x 342 is 314 pixels in: 8 hours and 18 pixels, which is 29 minutes, so 08:29. The right edge
// itself gives 86400.
int QScheduleCtl::xToTime(int x) const
{
    if (!hasGeometry())
        return 0;
    const int dx = std::min(std::max(x, m_left), m_right) - m_left;
    const int hour = dx / m_pixelsPerHour;
    const int r = dx % m_pixelsPerHour;
    const int minute = int(float(r) / float(m_pixelsPerHour) * 60.0f);
    return hour * 3600 + minute * 60;
}

void QScheduleCtl::pixel2TimeTick(QPoint start, QPoint end, QTime& startTime, QTime& endTime) const
{
    const int s = xToTime(start.x());
    const int e = xToTime(end.x());
    // QTime cannot hold 24:00, so a point at the right edge yields an invalid QTime here.
    startTime = QTime(s / 3600, (s % 3600) / 60, 0, 0);
    endTime = QTime(e / 3600, (e % 3600) / 60, 0, 0);
}

QString QScheduleCtl::TimeTick2String(QTime start, QTime end)
{
    const QTime s = start.isValid() ? QTime(start.hour(), start.minute()) : QTime(0, 0);
    const QTime e = end.isValid() ? QTime(end.hour(), end.minute()) : QTime(0, 0);
    // An end of midnight stands for the end of the day and is shown as 23:59. That covers 86400
    // too, as QTime(24, 0) is invalid and was turned into 00:00 above.
    const QString endText = e == QTime(0, 0) ? QStringLiteral("23:59") : e.toString(QStringLiteral("HH:mm"));
    return s.toString(QStringLiteral("HH:mm")) + QChar(0xFF5E) + endText;
}

QString QScheduleCtl::TimeTick2String(int start, int end)
{
    return TimeTick2String(QTime(start / 3600, (start % 3600) / 60), QTime(end / 3600, (end % 3600) / 60));
}

QString QScheduleCtl::summaryText() const
{
    QString text;
    const int n = m_vec.size() / 2;
    for (int k = 0; k < n && k < 4; ++k) {
        // A fourth section is replaced by dots, so five sections show as three spans followed by
        // the dots.
        if (k == 3) {
            text += QStringLiteral("     ....");
            break;
        }
        if (k > 0)
            text += QStringLiteral(",    ");
        text += TimeTick2String(m_vec[2 * k].time, m_vec[2 * k + 1].time);
    }
    return text;
}

// Joins the span s to e with the sections it meets and returns the number of sections. It relies
// on the order settle leaves, because a joined section is compared just with its direct successor.
// A span that meets nothing is appended at the end, out of order until the next settle.
int QScheduleCtl::updateVectorTm(int s, int e)
{
    // Sections wholly inside the new span go first; running backwards keeps the remaining indexes
    // valid during removal.
    for (int k = m_vec.size() / 2 - 1; k >= 0; --k) {
        if (s <= m_vec[2 * k].time && m_vec[2 * k + 1].time <= e)
            m_vec.remove(2 * k, 2);
    }
    bool done = false;
    const int n = m_vec.size() / 2;
    for (int k = 0; k < n && !done; ++k) {
        const int a = m_vec[2 * k].time;
        const int b = m_vec[2 * k + 1].time;
        if (a <= s && e <= b) {
            done = true;
        } else if (a <= s && s <= b && b < e) {
            // The span runs past this section's end. If it also reaches the next section, the two
            // become one: adding 9-13 to 8-10 and 12-14 gives 8-14. The next end is beyond e,
            // since a section ending by e was removed above.
            if (k + 1 >= n || e < m_vec[2 * k + 2].time) {
                m_vec[2 * k + 1].time = e;
            } else {
                m_vec[2 * k + 1].time = m_vec[2 * k + 3].time;
                m_vec.remove(2 * k + 2, 2);
            }
            done = true;
        } else if (s < a && a <= e && e <= b) {
            m_vec[2 * k].time = s;
            done = true;
        }
    }
    if (!done) {
        tagPairPointAndTime first;
        first.time = s;
        tagPairPointAndTime second;
        second.time = e;
        m_vec.append(first);
        m_vec.append(second);
    }
    for (tagPairPointAndTime& p : m_vec)
        p.point = QPoint(timeToX(p.time), 0);
    return m_vec.size() / 2;
}

int QScheduleCtl::updateVectorPt(QPoint start, QPoint end)
{
    return updateVectorTm(xToTime(start.x()), xToTime(end.x()));
}

void QScheduleCtl::sortVectorPt()
{
    ExchangeSort(m_vec, [](const tagPairPointAndTime& p) { return p.point.x(); });
}

void QScheduleCtl::sortVectorTm()
{
    ExchangeSort(m_vec, [](const tagPairPointAndTime& p) { return p.time; });
}

// Restores the rules the other methods count on: each start lies before its end, sections are in
// order, and none overlap or touch. It emits the summary but does not repaint, so callers add
// update().
int QScheduleCtl::settle()
{
    for (int k = m_vec.size() / 2 - 1; k >= 0; --k) {
        if (m_vec[2 * k].time >= m_vec[2 * k + 1].time)
            m_vec.remove(2 * k, 2);
    }
    sortVectorTm();
    for (int k = 0; 2 * k + 3 < m_vec.size();) {
        // Equality counts as touching, so 8-10 and 10-12 become 8-12. The larger end is kept for a
        // section lying inside its predecessor, and k stays put after a merge because the grown
        // section may reach the following one as well.
        if (m_vec[2 * k + 2].time <= m_vec[2 * k + 1].time) {
            m_vec[2 * k + 1].time = std::max(m_vec[2 * k + 1].time, m_vec[2 * k + 3].time);
            m_vec.remove(2 * k + 2, 2);
        } else {
            ++k;
        }
    }
    for (tagPairPointAndTime& p : m_vec)
        p.point = QPoint(timeToX(p.time), 0);
    emit signal_setTime(summaryText());
    return m_vec.size() / 2;
}

int QScheduleCtl::addVectorPt(int start, int end)
{
    // An empty or reversed span leaves the sections as they are and emits nothing.
    if (start >= end)
        return m_vec.size() / 2;
    updateVectorTm(start, end);
    const int n = settle();
    update();
    return n;
}

int QScheduleCtl::addVectorPt(QTime start, QTime end)
{
    // QTime has no 24:00, so 23:59 is taken as the end of the day: 22:00 to 23:59 is stored as
    // 79200 to 86400. An end of 00:00 becomes 0 and adds nothing.
    const int e = end == QTime(23, 59) ? kDayEnd : ToSeconds(end);
    return addVectorPt(ToSeconds(start), e);
}

int QScheduleCtl::addVectorPt(QPoint start, QPoint end)
{
    // The caller orders the points; an empty or reversed span is dropped when settling.
    updateVectorPt(start, end);
    const int n = settle();
    update();
    return n;
}

// Keeps of each section the part before s and the part after e. Erasing 12-14 from 8-18 leaves
// 8-12 and 14-18, while a section inside the span leaves nothing. The cut ends carry old pixel
// positions until settle recomputes them.
void QScheduleCtl::eraseTimes(int s, int e)
{
    if (s < e) {
        QVector<tagPairPointAndTime> kept;
        for (int k = 0; k < m_vec.size() / 2; ++k) {
            const tagPairPointAndTime a = m_vec[2 * k];
            const tagPairPointAndTime b = m_vec[2 * k + 1];
            if (a.time < s) {
                kept.append(a);
                tagPairPointAndTime cut = b;
                cut.time = std::min(b.time, s);
                kept.append(cut);
            }
            if (b.time > e) {
                tagPairPointAndTime cut = a;
                cut.time = std::max(a.time, e);
                kept.append(cut);
                kept.append(b);
            }
        }
        m_vec = kept;
    }
    settle();
    update();
}

int QScheduleCtl::earseVectorPt(QPoint start, QPoint end)
{
    eraseTimes(xToTime(start.x()), xToTime(end.x()));
    return m_vec.size() / 2;
}

int QScheduleCtl::earseVectorPt(QTime start, QTime end)
{
    // As when adding, a typed end of 23:59 reaches the end of the day.
    const int e = end == QTime(23, 59) ? kDayEnd : ToSeconds(end);
    eraseTimes(ToSeconds(start), e);
    return m_vec.size() / 2;
}

int QScheduleCtl::selectAll()
{
    m_vec.clear();
    updateVectorTm(0, kDayEnd);
    const int n = settle();
    update();
    return n;
}

// Collects the gaps between sections, so it needs the sorted, separate sections that settle
// leaves. 8-10 and 12-14 turn into 0-8, 10-12 and 14-24; an empty day becomes a full one and a
// full day an empty one.
int QScheduleCtl::reverse()
{
    QVector<int> times;
    if (m_vec.isEmpty()) {
        times << 0 << kDayEnd;
    } else {
        if (m_vec.first().time != 0)
            times << 0 << m_vec.first().time;
        // Each step pairs the end of one section with the start of the next, which bound the gap
        // between them.
        for (int i = 1; i + 1 < m_vec.size(); i += 2)
            times << m_vec[i].time << m_vec[i + 1].time;
        if (m_vec.last().time != kDayEnd)
            times << m_vec.last().time << kDayEnd;
    }
    m_vec.clear();
    for (int t : times) {
        tagPairPointAndTime p;
        p.time = t;
        m_vec.append(p);
    }
    const int n = settle();
    update();
    return n;
}

int QScheduleCtl::clear()
{
    m_vec.clear();
    emit signal_setTime(QString());
    emit signal_setTmpTime(QString());
    update();
    return 0;
}

// out receives two entries per section, whereas the return value counts sections.
int QScheduleCtl::getMyTime(QVector<tagPairPointAndTime>& out) const
{
    out = m_vec;
    return m_vec.size() / 2;
}

bool QScheduleCtl::dragSpan(int p, int c, int& s, int& e) const
{
    // An x of 0 means no position, which is what the reset QPoint() holds; a press without any
    // movement therefore spans nothing.
    if (p == 0 || c == 0 || p == c || (p < m_left && c < m_left) || (p > m_right && c > m_right))
        return false;
    // With the bar from 28 to 916, a drag from x 10 to 100 becomes 28 to 100. Clamping can also
    // make both ends equal, hence the second comparison.
    p = std::max(p, m_left);
    c = std::min(c, m_right);
    c = std::max(c, m_left);
    p = std::min(p, m_right);
    if (p == c)
        return false;
    s = std::min(p, c);
    e = std::max(p, c);
    return true;
}

void QScheduleCtl::mousePressEvent(QMouseEvent* event)
{
    if (m_readOnly || !hasGeometry() || event->button() != Qt::LeftButton)
        return;
    m_pressPt = event->pos();
    m_pressed = true;
}

void QScheduleCtl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_readOnly || !hasGeometry() || !m_pressed)
        return;
    m_curPt = event->pos();
    int s = 0;
    int e = 0;
    if (dragSpan(m_pressPt.x(), m_curPt.x(), s, e))
        emit signal_setTmpTime(TimeTick2String(xToTime(s), xToTime(e)));
    else
        emit signal_setTmpTime(QString());
    update();
}

void QScheduleCtl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_readOnly || !hasGeometry() || event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    int s = 0;
    int e = 0;
    // Both ends on one side of the day, or no movement, change nothing.
    if (dragSpan(m_pressPt.x(), event->pos().x(), s, e)) {
        const int ts = xToTime(s);
        const int te = xToTime(e);
        if (m_erase) {
            eraseTimes(ts, te);
        } else {
            updateVectorTm(ts, te);
            settle();
        }
    }
    m_pressPt = m_curPt = QPoint();
    emit signal_setTmpTime(QString());
    update();
}

// The cursor is picked on entry, so a change of erase mode while the pointer is inside shows in
// the cursor at the next entry. The hot spot is the left edge at half the image's height.
void QScheduleCtl::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    if (m_readOnly) {
        unsetCursor();
        return;
    }
    const QPixmap image(m_erase ? QStringLiteral(":/skin/erase.png") : QStringLiteral(":/skin/brush.png"));
    setCursor(QCursor(image, 0, image.height() / 2));
}

void QScheduleCtl::leaveEvent(QEvent* event) { QFrame::leaveEvent(event); }

// Paints in layers: background, sections, the span being dragged, then ticks and hour numbers, so
// the scale stays readable over the colours.
void QScheduleCtl::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int h = height();
    painter.fillRect(QRect(QPoint(0, 0), QPoint(width() - 1, h - 1)), QColor(0x6d, 0x6d, 0x6d));
    const QColor section(0x64, 0x90, 0xa1);
    // QRect built from two points includes both corners, hence the -1 at the end position.
    for (int k = 0; 2 * k + 1 < m_vec.size(); ++k)
        painter.fillRect(QRect(QPoint(m_vec[2 * k].point.x(), 0), QPoint(m_vec[2 * k + 1].point.x() - 1, h - 1)), section);
    int s = 0;
    int e = 0;
    if (m_pressed && dragSpan(m_pressPt.x(), m_curPt.x(), s, e)) {
        // When erasing, the dragged span takes the background colour and so already looks removed,
        // although m_vec changes at the release.
        const QColor drag = m_erase ? QColor(0x6d, 0x6d, 0x6d) : QColor(0x2c, 0x4d, 0x5a);
        painter.fillRect(QRect(QPoint(s, 0), QPoint(e - 1, 39)), drag);
    }
    if (!hasGeometry())
        return;
    const ScaleLook look = LookOf(m_type);
    QFont font = QApplication::font();
    font.setPixelSize(look.fontPx);
    painter.setFont(font);
    painter.setPen(QColor(0x30, 0x31, 0x33));
    for (int i = 0; i <= 24; ++i) {
        const int x = m_left + i * m_pixelsPerHour;
        const bool even = i % 2 == 0;
        const int length = even ? look.evenTick : look.oddTick;
        painter.drawLine(x, 0, x, length);
        int bottom = h - length;
        if (m_type == ScheduleSmallShow)
            bottom = even ? h - 5 : h - 3;
        painter.drawLine(x, h, x, bottom);
        if (even)
            painter.drawText(QPoint(x - (i < 10 ? look.offsetLow : look.offsetHigh), h / 2 + look.baselineAdd),
                             QString::number(i));
    }
}
