#include "corvane/playback/PlaybackTimeSlider.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/playback/PB_StreamCtrlBase.h"
#include "lexora/Lexora.h"

namespace PLAYBACK {

namespace {

const QColor kRuler(200, 200, 200);

// Pixels per tick as a divisor: never below 0.01 (a ruler narrower than its margins).
double Divisor(double ppt)
{
    return std::max(ppt, 0.01);
}

QString Sprite(const char* image)
{
    return QStringLiteral("QPushButton { border:none; border-image:url(%1) 0 18 0 36; }"
                          "QPushButton:hover { border-image:url(%1) 0 54 0 0; }"
                          "QPushButton:pressed { border-image:url(%1) 0 36 0 18; }"
                          "QPushButton:disabled { border-image:url(%1) 0 0 0 54; }")
        .arg(QLatin1String(image));
}

QString Clock(int seconds)
{
    return QString::asprintf("%.2d:%.2d:%.2d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

} // namespace

int TimeToPosition(const ScaleParam& p, int t)
{
    const int unit = p.minutesPerTick * 60;
    const double x = (t / unit - p.firstTick) * p.pixelsPerTick + (t % unit) * p.pixelsPerTick / unit + p.origin;
    return static_cast<int>(x);
}

int PositionToTime(const ScaleParam& p, int x)
{
    const int d = x - p.origin;
    const double ppt = Divisor(p.pixelsPerTick);
    const int whole = static_cast<int>(p.pixelsPerTick);
    double t = std::trunc((p.firstTick + d / ppt) * p.minutesPerTick * 60);
    if (whole >= 1)
        t += ((d % whole) * 60) / ppt;
    const int seconds = static_cast<int>(t);
    return std::clamp(seconds, 0, (p.firstTick + VISIBLE_TICKS) * p.minutesPerTick * 60);
}

void ClampScale(ScaleParam& p)
{
    p.minutesPerTick = std::clamp(p.minutesPerTick, 1, 12);
    p.tickCount = 1440 / p.minutesPerTick;
    if (p.firstTick < 0)
        p.firstTick = 0;
    if (p.firstTick + VISIBLE_TICKS > p.tickCount)
        p.firstTick = p.tickCount - VISIBLE_TICKS;
}

QColor GetTypeColor(unsigned int type)
{
    if (type & 0x8)
        return QColor(255, 0, 0);
    if (type & 0x4)
        return QColor(255, 255, 0);
    if (type & 0x10)
        return QColor(0, 255, 255);
    if (type & 0x2)
        return QColor(0, 128, 255);
    if (type & 0x1)
        return QColor(0, 255, 0);
    return QColor(0, 0, 255);
}

ChannelHandle::ChannelHandle(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

void ChannelHandle::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit sig_enter();
}

void ChannelHandle::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit sig_leave();
}

// --- ruler ---

ScaleHeaderItem::ScaleHeaderItem(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void ScaleHeaderItem::Commit()
{
    ClampScale(m_param);
    update();
    emit sig_ResetScale(m_param);
}

void ScaleHeaderItem::slot_ScaleMoveLeft()
{
    m_param.firstTick -= 10;
    Commit();
}

void ScaleHeaderItem::slot_ScaleMoveRight()
{
    m_param.firstTick += 10;
    Commit();
}

void ScaleHeaderItem::Zoom(int step)
{
    const int mpt = m_param.minutesPerTick;
    const int next = std::clamp(mpt + step, 1, 12);
    m_param.minutesPerTick = next;
    m_param.tickCount = 1440 / next;
    m_param.firstTick = ((m_param.firstTick + 60) * mpt - 60 * next) / next;
    Commit();
    emit sig_Zoom();
}

void ScaleHeaderItem::slot_ZoomInScale()
{
    Zoom(2);
}

void ScaleHeaderItem::slot_ZoomOutScale()
{
    Zoom(-2);
}

void ScaleHeaderItem::CenterOn(int t)
{
    const int unit = m_param.minutesPerTick * 60;
    if (m_param.firstTick * unit <= t && t <= (m_param.firstTick + VISIBLE_TICKS) * unit)
        return;
    m_param.firstTick = (t / 60) / m_param.minutesPerTick - 60;
    Commit();
}

void ScaleHeaderItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_pressX = event->x();
    m_pressFirst = m_param.firstTick;
    setCursor(Qt::ClosedHandCursor);
}

void ScaleHeaderItem::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    const int shift = static_cast<int>((event->x() - m_pressX) / Divisor(m_param.pixelsPerTick));
    m_param.firstTick = std::max(0, m_pressFirst - shift);
    Commit();
}

void ScaleHeaderItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void ScaleHeaderItem::enterEvent(QEvent*)
{
    setCursor(Qt::OpenHandCursor);
}

void ScaleHeaderItem::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void ScaleHeaderItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(kRuler);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int h = height();
    double x = m_param.origin;
    for (int i = m_param.firstTick; i <= m_param.firstTick + VISIBLE_TICKS; ++i, x += m_param.pixelsPerTick) {
        const int at = static_cast<int>(x);
        if (i % 10 == 0) {
            const int minutes = i * m_param.minutesPerTick;
            const QString label = QString::asprintf("%.2d:%.2d", minutes / 60, minutes % 60);
            // A label at the right end is kept whole inside the ruler.
            const int left = std::max(0, std::min(at - 13, width() - metrics.horizontalAdvance(label) - 1));
            painter.drawText(left, h - 18, label);
        }
        painter.drawLine(at, i % 5 == 0 ? h - 15 : h - 10, at, h);
    }
}

void ScaleHeaderItem::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_param.pixelsPerTick = std::max(0.0, (width() - 30) / 120.0);
    emit sig_ResetScale(m_param);
}

ScaleHeader::ScaleHeader(QWidget* parent)
    : QLabel(parent), m_left(new BEXButton(this)), m_right(new BEXButton(this)), m_zoomIn(new BEXButton(this)),
      m_zoomOut(new BEXButton(this)), m_item(new ScaleHeaderItem(this))
{
    m_left->setStyleSheet(Sprite(":/skin/playback_kedu003.png"));
    m_right->setStyleSheet(Sprite(":/skin/playback_kedu004.png"));
    m_zoomIn->setStyleSheet(Sprite(":/skin/playback_kedu002.png"));
    m_zoomOut->setStyleSheet(Sprite(":/skin/playback_kedu001.png"));
    connect(m_left, &QPushButton::clicked, m_item, &ScaleHeaderItem::slot_ScaleMoveLeft);
    connect(m_right, &QPushButton::clicked, m_item, &ScaleHeaderItem::slot_ScaleMoveRight);
    connect(m_zoomIn, &QPushButton::clicked, m_item, &ScaleHeaderItem::slot_ZoomInScale);
    connect(m_zoomOut, &QPushButton::clicked, m_item, &ScaleHeaderItem::slot_ZoomOutScale);
    setStyleSheet(QStringLiteral("PLAYBACK--ScaleHeader { background: rgb(51,51,51); }"));
}

void ScaleHeader::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_left->setGeometry(7, 7, 18, 25);
    m_right->setGeometry(w - 75, 7, 18, 25);
    m_zoomIn->setGeometry(w - 47, 13, 15, 10);
    m_zoomOut->setGeometry(w - 25, 13, 15, 10);
    m_item->setGeometry(25, 2, std::max(0, w - 100), std::max(0, h - 3));
}

// --- one row ---

ScaleChannelItem::ScaleChannelItem(unsigned int row, QWidget* parent)
    : QLabel(parent), m_handle(new ChannelHandle(this)), m_menu(new BEXMenu(this)), m_tip(new QLabel(nullptr, Qt::ToolTip))
{
    m_channel.row = row;
    m_channel.eventDate = QDate::currentDate();
    setMouseTracking(true);
    m_handle->setPixmap(QPixmap(":/skin/SliderNor.png"));
    m_handle->resize(3, height());
    m_setTime = m_menu->addAction(LANGUAGE_SRC_GetResourceString("IDCS_SET_CHANNEL_PALY_TIME_D").arg(row + 1));
    connect(m_setTime, &QAction::triggered, this, &ScaleChannelItem::slot_ToggledSetTime);
    connect(m_handle, &ChannelHandle::sig_enter, this, &ScaleChannelItem::slot_EnterHandle);
    connect(m_handle, &ChannelHandle::sig_leave, this, &ScaleChannelItem::slot_LeaveHandle);
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setStyleSheet(QStringLiteral("QLabel { background: white; color: black; border: 1px solid #888888; }"));
    setStyleSheet(QStringLiteral("PLAYBACK--ScaleChannelItem { background: rgb(32,32,32); }"));
}

ScaleChannelItem::~ScaleChannelItem()
{
    delete m_tip;
}

int ScaleChannelItem::SpanRight() const
{
    return static_cast<int>(m_scale.origin + VISIBLE_TICKS * m_scale.pixelsPerTick);
}

void ScaleChannelItem::setHandleEnabled(bool enabled)
{
    m_handleEnabled = enabled;
    m_handle->setEnabled(enabled);
    UpdatePositon();
}

void ScaleChannelItem::setTips(const QString& text)
{
    m_channel.tips = text;
    m_tip->setText(text);
    m_tip->adjustSize();
}

void ScaleChannelItem::UpdatePositon()
{
    const int x = TimeToPosition(m_channel.currentTime);
    m_handle->move(x - 1, 0);
    m_handle->setVisible(m_handleEnabled && m_scale.origin <= x && x <= m_scale.origin + VISIBLE_TICKS * m_scale.pixelsPerTick);
}

void ScaleChannelItem::slot_ResetScale(const ScaleParam& param)
{
    m_scale = param;
    UpdatePositon();
    update();
}

void ScaleChannelItem::ShowTimeTip()
{
    if (!m_channel.tips.isEmpty())
        return;
    m_tip->setText(Clock(m_channel.currentTime));
    m_tip->adjustSize();
}

void ScaleChannelItem::slot_UpdateTime(int seconds)
{
    m_channel.currentTime = std::clamp(seconds, 0, 86400);
    ShowTimeTip();
    UpdatePositon();
}

void ScaleChannelItem::slot_SelectChange(int row)
{
    m_selected = static_cast<unsigned int>(row) == m_channel.row;
    m_handle->setPixmap(QPixmap(m_selected ? ":/skin/SliderSel.png" : ":/skin/SliderNor.png"));
}

void ScaleChannelItem::slot_SetBackupBeginTime()
{
    m_channel.backupBegin = m_channel.currentTime;
}

void ScaleChannelItem::slot_SetBackupEndTime()
{
    m_channel.backupEnd = m_channel.currentTime;
}

void ScaleChannelItem::slot_ToggledSetTime()
{
    PB_InputTimeDlg dialog(window());
    dialog.setTitle(LANGUAGE_SRC_GetResourceString("IDCS_MANUAL_SET_CHANNEL_TIME").arg(m_channel.row + 1));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QTime t = dialog.time();
    emit sig_Selected(static_cast<int>(m_channel.row));
    slot_UpdateTime(t.hour() * 3600 + t.minute() * 60 + t.second());
    emit sig_HandSetPlayPos(static_cast<unsigned int>(m_channel.currentTime), static_cast<int>(m_channel.row));
}

void ScaleChannelItem::slot_EnterHandle()
{
    if (m_channel.tips.isEmpty())
        m_tip->show();
}

void ScaleChannelItem::slot_LeaveHandle()
{
    m_tip->hide();
}

void ScaleChannelItem::PressAt(int x)
{
    const int left = m_scale.origin;
    x = std::clamp(x, left, std::max(left, SpanRight()));
    m_handle->move(x - 1, 0);
    m_handle->setVisible(m_handleEnabled);
    m_channel.currentTime = std::clamp(PositionToTime(x), 0, 86400);
    if (m_channel.tips.isEmpty()) {
        ShowTimeTip();
        m_tip->show();
    }
}

void ScaleChannelItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        PressAt(event->x());
        emit sig_Selected(static_cast<int>(m_channel.row));
    } else if (event->button() == Qt::RightButton && m_channel.tips.isEmpty()) {
        m_menu->popup(event->globalPos());
    }
}

void ScaleChannelItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        PressAt(event->x());
    m_tip->move(event->globalPos() + QPoint(0, 20));
    if (!m_channel.tips.isEmpty())
        m_tip->show();
}

void ScaleChannelItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit sig_HandSetPlayPos(static_cast<unsigned int>(m_channel.currentTime), static_cast<int>(m_channel.row));
}

void ScaleChannelItem::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    m_tip->hide();
}

void ScaleChannelItem::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    const int left = m_scale.origin;
    const int right = SpanRight();
    const QRect dirty = event->rect();
    auto span = [&](int start, int end, int x0, int x1) -> QRect {
        const int xs = TimeToPosition(start);
        const int xe = TimeToPosition(end);
        if (!(xs < right && xe > left && xs < xe))
            return QRect();
        return QRect(QPoint(std::max(xs, left), x0), QPoint(std::min(right, xe) - 1, x1));
    };
    static const unsigned int kPasses[] = {0x1, 0x2, 0x4, 0x8, 0x10};
    for (unsigned int bit : kPasses) {
        for (const MV_INTERACTION_DEF::_event_info& e : m_channel.events) {
            if (!(e.type & bit))
                continue;
            const QRect r = span(static_cast<int>(e.start), static_cast<int>(e.end), 2, 21);
            if (r.isValid() && r.intersects(dirty))
                painter.fillRect(r, GetTypeColor(e.type));
        }
    }
    const int begin = m_channel.backupBegin;
    const int end = m_channel.backupEnd;
    if (begin > 0 && end > 0 && end > begin) {
        const QRect r = span(begin, end, 2, 11);
        if (r.isValid()) {
            painter.fillRect(r, Qt::white);
            painter.fillRect(r, QBrush(QColor(255, 0, 0), Qt::DiagCrossPattern));
        }
    }
}

void ScaleChannelItem::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_handle->resize(3, height());
}

// --- rows ---

ScaleChannel::ScaleChannel(QWidget* parent) : QLabel(parent)
{
    setFixedHeight(0);
}

ScaleChannelItem* ScaleChannel::itemAtIndex(int index) const
{
    const int n = m_shown.size();
    if (index >= 0 && index < n)
        return m_shown[index].item;
    if (index >= n && index < n + m_pool.size())
        return m_pool[index - n].item;
    return nullptr;
}

ScaleChannelItem* ScaleChannel::currentItem() const
{
    for (const ItemData& d : m_shown)
        if (d.item->isSelected())
            return d.item;
    return nullptr;
}

void ScaleChannel::Place(const ItemData& d, int row)
{
    const int y = ROW_HEIGHT * row;
    const int w = width();
    d.number->setGeometry(0, y, STRIP_LEFT, 24);
    d.item->setGeometry(STRIP_LEFT, y, std::max(0, w - STRIP_LEFT), 24);
    d.line->setGeometry(0, y + 24, w, 2);
}

ScaleChannelItem* ScaleChannel::pushChannel(bool* made)
{
    ItemData d;
    *made = m_pool.isEmpty();
    if (!*made) {
        d = m_pool.takeFirst();
    } else {
        const int row = m_shown.size();
        d.number = new QLabel(QString::asprintf("%.2d", row + 1), this);
        QFont font = d.number->font();
        font.setPixelSize(10);
        d.number->setFont(font);
        d.number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        d.number->setStyleSheet(QStringLiteral("QLabel { color: #888888; background: transparent; }"));
        d.line = new QLabel(this);
        d.line->setStyleSheet(
            QStringLiteral("QLabel { border-top: 1px solid #888888; border-bottom: 1px solid #000000; }"));
        d.item = new ScaleChannelItem(static_cast<unsigned int>(row), this);
        connect(d.item, &ScaleChannelItem::sig_Selected, this, &ScaleChannel::sig_Selected);
        connect(this, &ScaleChannel::sig_Selected, d.item, &ScaleChannelItem::slot_SelectChange);
        if (row == 0)
            d.item->slot_SelectChange(0);
    }
    m_shown.append(d);
    Place(d, m_shown.size() - 1);
    d.number->show();
    d.line->show();
    d.item->show();
    setFixedHeight(ROW_HEIGHT * m_shown.size());
    return d.item;
}

void ScaleChannel::popChannel()
{
    if (m_shown.isEmpty())
        return;
    ItemData d = m_shown.takeLast();
    d.number->hide();
    d.line->hide();
    d.item->hide();
    m_pool.prepend(d);
    setFixedHeight(ROW_HEIGHT * m_shown.size());
}

void ScaleChannel::slot_SelectChange(int row)
{
    emit sig_Selected(row);
}

void ScaleChannel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    for (int i = 0; i < m_shown.size(); ++i)
        Place(m_shown[i], i);
}

} // namespace PLAYBACK

using namespace PLAYBACK;

// --- time input ---

PB_InputTimeDlg::PB_InputTimeDlg(QWidget* parent) : CustomDialog(parent), m_edit(new BEXTimeEdit(this))
{
    setFixedSize(425, 230);
    auto* label = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_INPUT_TIME"), this);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(243,236,200); }"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(10, 90, 150, 26);
    m_edit->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    m_edit->setTime(QTime::currentTime());
    m_edit->setGeometry(170, 90, 150, 26);
    auto* ok = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    auto* cancel = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    ok->setDefault(true);
    ok->setGeometry(110, 170, 90, 32);
    cancel->setGeometry(230, 170, 90, 32);
    connect(ok, &QPushButton::clicked, this, &PB_InputTimeDlg::slot_enter);
    connect(cancel, &QPushButton::clicked, this, &PB_InputTimeDlg::slot_cancel);
}

QTime PB_InputTimeDlg::time() const
{
    return m_edit->time();
}

void PB_InputTimeDlg::slot_enter()
{
    accept();
}

void PB_InputTimeDlg::slot_cancel()
{
    reject();
}

// --- the scale ---

PlaybackTimeSlider::PlaybackTimeSlider(QWidget* parent)
    : QLabel(parent), m_header(new ScaleHeader(this)), m_scroll(new BEXScrollArea(this)),
      m_channels(new ScaleChannel(nullptr))
{
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_channels);
    m_scroll->setFrameShape(QFrame::NoFrame);
    connect(m_header->item(), &ScaleHeaderItem::sig_Zoom, this, &PlaybackTimeSlider::slot_ScaleZoom);
    setStyleSheet(QStringLiteral("PlaybackTimeSlider { background: rgb(32,32,32); border: 1px solid #000000; }"));
}

PlaybackTimeSlider::~PlaybackTimeSlider()
{
    ClearAllOberver();
}

void PlaybackTimeSlider::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_header->setGeometry(1, 1, std::max(0, width() - 2), 35);
    m_scroll->setGeometry(1, 36, std::max(0, width() - 2), std::max(0, height() - 37));
}

void PlaybackTimeSlider::resetByCount(int count, bool disable)
{
    count = std::max(0, count);
    while (m_channels->count() > count)
        m_channels->popChannel();
    while (m_channels->count() < count) {
        bool made = false;
        ScaleChannelItem* item = m_channels->pushChannel(&made);
        item->setHandleEnabled(!disable);
        item->slot_ResetScale(m_header->item()->param());
        if (made) {
            connect(m_header->item(), &ScaleHeaderItem::sig_ResetScale, item, &ScaleChannelItem::slot_ResetScale);
            connect(item, &ScaleChannelItem::sig_Selected, this, &PlaybackTimeSlider::slot_ClickedChannel);
            connect(item, &ScaleChannelItem::sig_HandSetPlayPos, this, &PlaybackTimeSlider::slot_HandSetPlayPos);
        }
    }
}

bool PlaybackTimeSlider::appendChannelEvent(const Event& event)
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item && appendChannelEvent(static_cast<int>(item->channel().row), event);
}

bool PlaybackTimeSlider::appendChannelEvent(int index, const Event& event)
{
    ScaleChannelItem* item = row(index);
    if (!item)
        return false;
    item->channel().events.append(event);
    item->update();
    return true;
}

bool PlaybackTimeSlider::resetChannelEvent(const QList<Event>& events)
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item && resetChannelEvent(static_cast<int>(item->channel().row), events);
}

bool PlaybackTimeSlider::resetChannelEvent(int index, const QList<Event>& events)
{
    ScaleChannelItem* item = row(index);
    if (!item)
        return false;
    item->channel().events = events;
    item->update();
    return true;
}

bool PlaybackTimeSlider::clearChannelEvent()
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item && clearChannelEvent(static_cast<int>(item->channel().row));
}

bool PlaybackTimeSlider::clearChannelEvent(int index)
{
    return resetChannelEvent(index, {});
}

bool PlaybackTimeSlider::hasChannelEvent() const
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item && !item->channel().events.isEmpty();
}

bool PlaybackTimeSlider::hasChannelEvent(int index) const
{
    ScaleChannelItem* item = row(index);
    return item && !item->channel().events.isEmpty();
}

void PlaybackTimeSlider::SetEventDate(const QDate& day)
{
    if (ScaleChannelItem* item = m_channels->currentItem())
        item->channel().eventDate = day;
}

void PlaybackTimeSlider::SetEventDate(int index, const QDate& day)
{
    if (ScaleChannelItem* item = row(index))
        item->channel().eventDate = day;
}

QDate PlaybackTimeSlider::GetEventDate() const
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item ? item->channel().eventDate : QDateTime::currentDateTime().date();
}

QDate PlaybackTimeSlider::GetEventDate(int index) const
{
    ScaleChannelItem* item = row(index);
    return item ? item->channel().eventDate : QDateTime::currentDateTime().date();
}

unsigned int PlaybackTimeSlider::GetChannelEventFirstTime(int index) const
{
    ScaleChannelItem* item = row(index);
    if (!item || item->channel().events.isEmpty())
        return 0;
    unsigned int first = 86400;
    for (const Event& e : item->channel().events)
        first = std::min(first, e.start);
    return first;
}

unsigned int PlaybackTimeSlider::GetChannelEventLastTime(int index) const
{
    ScaleChannelItem* item = row(index);
    if (!item)
        return 0;
    unsigned int last = 0;
    for (const Event& e : item->channel().events)
        last = std::max(last, e.end);
    return last;
}

void PlaybackTimeSlider::setChannelNodeId(unsigned int node)
{
    if (ScaleChannelItem* item = m_channels->currentItem())
        item->channel().nodeID = node;
}

void PlaybackTimeSlider::setChannelNodeId(unsigned int node, int index)
{
    if (ScaleChannelItem* item = row(index))
        item->channel().nodeID = node;
}

void PlaybackTimeSlider::SelectChannel(int index)
{
    m_channels->slot_SelectChange(index);
}

void PlaybackTimeSlider::AdjustChannelVisible(int index)
{
    ScaleChannelItem* item = row(index);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    if (!item || index >= m_channels->count() || !bar->isActiveWindow())
        return;
    const int p = bar->value();
    const int h = bar->height();
    const int strip = item->height();
    const int y = item->y();
    if (p <= y && y <= p + h - strip)
        return;
    bar->setValue(std::min(std::max(0, y - h / 2), bar->maximum()));
}

void PlaybackTimeSlider::AdjustPosTimeVisible(unsigned int seconds)
{
    m_header->item()->CenterOn(static_cast<int>(std::min(seconds, 86400u)));
}

void PlaybackTimeSlider::UpdateCurrentTimeByFrame(int index, unsigned int seconds)
{
    ScaleChannelItem* item = row(index);
    if (!item || item->isDragging() || item->channel().events.isEmpty())
        return;
    if (static_cast<unsigned int>(item->channel().currentTime) == seconds)
        return;
    item->slot_UpdateTime(static_cast<int>(std::min(seconds, 86400u)));
    if (item == m_channels->currentItem() && item->handle()->isVisible())
        AdjustPosTimeVisible(seconds);
}

unsigned int PlaybackTimeSlider::GetChannelCurTime() const
{
    ScaleChannelItem* item = m_channels->currentItem();
    return item ? static_cast<unsigned int>(item->channel().currentTime) : 0;
}

unsigned int PlaybackTimeSlider::GetChannelCurTime(int index) const
{
    ScaleChannelItem* item = row(index);
    return item ? static_cast<unsigned int>(item->channel().currentTime) : 0;
}

void PlaybackTimeSlider::SetChannelTips(int index, const QString& text)
{
    if (ScaleChannelItem* item = row(index))
        item->setTips(text);
}

void PlaybackTimeSlider::AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer)
{
    CPlaybackLockScope guard(&m_lock);
    CObservable::AddObserver(observer);
}

void PlaybackTimeSlider::DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer)
{
    CPlaybackLockScope guard(&m_lock);
    CObservable::DeleteObserver(observer);
}

void PlaybackTimeSlider::ClearAllOberver()
{
    CPlaybackLockScope guard(&m_lock);
    m_observers.clear();
}

void PlaybackTimeSlider::NotifyObserver(MV_INTERACTION_DEF::event_notify_param param)
{
    CPlaybackLockScope guard(&m_lock);
    CObservable::NotifyObserver(param);
}

void PlaybackTimeSlider::slot_SetBackupBeginTime()
{
    if (ScaleChannelItem* item = m_channels->currentItem())
        slot_SetBackupBeginTime(static_cast<int>(item->channel().row));
}

void PlaybackTimeSlider::slot_SetBackupEndTime()
{
    if (ScaleChannelItem* item = m_channels->currentItem())
        slot_SetBackupEndTime(static_cast<int>(item->channel().row));
}

void PlaybackTimeSlider::slot_SetBackupBeginTime(int index)
{
    if (ScaleChannelItem* item = row(index)) {
        item->slot_SetBackupBeginTime();
        item->update();
    }
}

void PlaybackTimeSlider::slot_SetBackupEndTime(int index)
{
    if (ScaleChannelItem* item = row(index)) {
        item->slot_SetBackupEndTime();
        item->update();
    }
}

void PlaybackTimeSlider::slot_ClickedChannel(int index)
{
    MV_INTERACTION_DEF::event_notify_param e;
    e.words[0] = EVENT_ROW_SELECTED;
    e.words[3] = static_cast<unsigned long long>(index);
    NotifyObserver(e);
}

void PlaybackTimeSlider::slot_HandSetPlayPos(unsigned int seconds, int index)
{
    MV_INTERACTION_DEF::event_notify_param e;
    e.words[0] = EVENT_HAND_SET_POS;
    e.words[2] = seconds;
    e.words[3] = static_cast<unsigned long long>(index);
    NotifyObserver(e);
    if (ScaleChannelItem* item = row(index))
        item->slot_UpdateTime(static_cast<int>(std::min(seconds, 86400u)));
}

void PlaybackTimeSlider::slot_ScaleZoom()
{
    if (ScaleChannelItem* item = m_channels->currentItem())
        m_header->item()->CenterOn(item->channel().currentTime);
}
