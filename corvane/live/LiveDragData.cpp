/*
 * Packs drag payloads as 32-bit words and reads them back only when both format name and byte
 * length match. FilterDrop applies that test to the drag events of a display frame, while
 * LiveDragTreeWidget is a source: its startDrag asks the subclass for the payload, runs the drag
 * and then holds the mouse briefly. kPlayback carries three words and has its own reader and
 * writer; the other formats carry one.
 */
#include "corvane/live/LiveDragData.h"

#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QFrame>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include "corvane/display/VideoDisplayWndManager.h"

namespace LiveDragData {

const char* const kLiveChannel = "VEYRA-TWO/LiveChannelData";
const char* const kChannelGroup = "VEYRA-TWO/LiveChannelGroupData";
const char* const kScheme = "VEYRA-TWO/LiveSchemeData";
const char* const kLiveCell = "VEYRA-TWO/LiveData";
const char* const kPlayback = "VEYRA-TWO/PlaybackChannelData";

namespace {

QByteArray WriteAll(std::initializer_list<quint32> values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so 258 becomes the bytes 00 00 01 02. The cast to
    // qint32 keeps the bit pattern and ReadAll casts back, so values above 0x7FFFFFFF survive.
    for (quint32 v : values)
        out << qint32(v);
    return bytes;
}

// Reads count values when the payload is exactly count words long.
bool ReadAll(const QMimeData* data, const char* format, quint32* values, int count)
{
    if (!data || !data->hasFormat(QString::fromLatin1(format)))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(format));
    // One word needs exactly 4 bytes and a playback payload 12; shorter or longer data is refused
    // before any value is written.
    if (bytes.size() != 4 * count)
        return false;
    QDataStream in(bytes);
    for (int i = 0; i < count; ++i) {
        qint32 v = 0;
        in >> v;
        values[i] = quint32(v);
    }
    return in.status() == QDataStream::Ok;
}

} // namespace

QByteArray Write(quint32 value)
{
    return WriteAll({value});
}

QByteArray WritePlayback(quint32 parent, quint32 node, quint32 type)
{
    return WriteAll({parent, node, type});
}

QMimeData* MakeMime(const char* format, quint32 value)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(format), Write(value));
    return mime;
}

bool Read(const QMimeData* data, const char* format, quint32& value)
{
    return ReadAll(data, format, &value, 1);
}

bool ReadPlayback(const QMimeData* data, quint32& parent, quint32& node, quint32& type)
{
    quint32 v[3] = {0, 0, 0};
    if (!ReadAll(data, kPlayback, v, 3))
        return false;
    parent = v[0];
    node = v[1];
    type = v[2];
    return true;
}

bool Carries(const QMimeData* data, const char* format)
{
    // The playback format needs its own reader, since Read expects 4 bytes and would refuse its
    // 12.
    if (qstrcmp(format, kPlayback) == 0) {
        quint32 a, b, c;
        return ReadPlayback(data, a, b, c);
    }
    quint32 v;
    return Read(data, format, v);
}

Filtered FilterDrop(QObject* watched, QEvent* event, const char* format, CVideoDisplayWndManager* cells,
                    bool selectOnMove, quint32& value, int& cell)
{
    // Reset on every call, whereas value is written only by a successful Drop.
    cell = -1;
    if (!watched || !watched->inherits("QFrame"))
        return Filtered::NotMine;
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        if (!Carries(e->mimeData(), format)) {
            // Ignored but reported as NotMine, so a filter for another format can still accept the
            // event.
            e->ignore();
            return Filtered::NotMine;
        }
        e->accept();
        return Filtered::Handled;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!Carries(e->mimeData(), format)) {
            e->ignore();
            return Filtered::NotMine;
        }
        e->setDropAction(Qt::MoveAction);
        e->accept();
        if (selectOnMove && cells) {
            const int under = cells->GetIndexByPoint(e->pos());
            if (under >= 0 && under != cells->GetCurSel())
                cells->SetCurSel(under);
        }
        return Filtered::Handled;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!Read(e->mimeData(), format, value)) {
            e->ignore();
            return Filtered::NotMine;
        }
        e->setDropAction(Qt::MoveAction);
        e->accept();
        cell = cells ? cells->GetIndexByPoint(e->pos()) : -1;
        return Filtered::Dropped;
    }
    default:
        return Filtered::NotMine;
    }
}

} // namespace LiveDragData

LiveDragTreeWidget::LiveDragTreeWidget(QWidget* parent) : CheckBoxTreeWidget(parent)
{
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QPixmap LiveDragTreeWidget::dragPixmap(QTreeWidgetItem* item) const
{
    const QModelIndex index = indexFromItem(item);
    // An item that is not in this tree has no valid index and gives a null pixmap.
    if (!index.isValid())
        return QPixmap();
    QStyleOptionViewItem option = viewOptions();
    option.widget = this;
    option.state |= QStyle::State_Selected;
    const QSize size = itemDelegate()->sizeHint(option, index);
    // The pixmap holds just this row, so the delegate paints at the origin instead of the row's
    // place in the tree.
    option.rect = QRect(QPoint(0, 0), size);
    // At least 1 by 1, because a QPainter cannot paint on a null pixmap.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    itemDelegate()->paint(&painter, option, index);
    return pixmap;
}

void LiveDragTreeWidget::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item || !indexFromItem(item).isValid())
        return;
    QMimeData* mime = buildMimeData(item);
    if (!mime)
        return;
    const QPixmap picture = dragPixmap(item);
    auto* drag = new QDrag(this);
    // The drag takes ownership of the payload here.
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // exec returns only when the drag has ended, so the grab below starts after the drop and lasts
    // until the 200 ms timer fires.
    drag->exec(Qt::MoveAction);
    grabMouse();
    QTimer::singleShot(200, this, &CheckBoxTreeWidget::slot_releaseMouse);
}
