// The drag-and-drop formats of live channels, groups, schemes, live cells and playback channels:
// a few big-endian 32-bit integers under a "VEYRA-TWO/" format name. Every writer and reader
// of them goes through here.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QTreeWidget>

#include "corvane/widgets/TreeWidgets.h"

class QDropEvent;
class QMimeData;
class CVideoDisplayWndManager;

namespace LiveDragData {

extern const char* const kLiveChannel;  // node ID of a channel or an openable area
extern const char* const kChannelGroup; // channel group ID
extern const char* const kScheme;       // scheme ID
extern const char* const kLiveCell;     // player port of the cell where the drag began
extern const char* const kPlayback;     // parent ID, node ID, node type

QByteArray Write(quint32 value);
QByteArray WritePlayback(quint32 parent, quint32 node, quint32 type);
// New MIME data holding one value under a 4-byte format.
QMimeData* MakeMime(const char* format, quint32 value);

// True only when the data holds the format with exactly its length and reads back whole;
// anything else counts as a foreign format.
bool Read(const QMimeData* data, const char* format, quint32& value);
bool ReadPlayback(const QMimeData* data, quint32& parent, quint32& node, quint32& type);
bool Carries(const QMimeData* data, const char* format);

// Drop target on a live display frame for one 4-byte format: drag enter, move and drop on
// QFrame objects. NotMine leaves the event to the next filter; Dropped gives the value read
// and the cell under the drop point (-1 for none). selectOnMove makes the cell under the
// pointer the selected one while the drag moves, asking the manager only when it changes.
enum class Filtered { NotMine, Handled, Dropped };
Filtered FilterDrop(QObject* watched, QEvent* event, const char* format, CVideoDisplayWndManager* cells,
                    bool selectOnMove, quint32& value, int& cell);

} // namespace LiveDragData

// A side-pane tree whose current item can be dragged onto the live cells: drag only, the
// item's picture as drag image with the hot spot at its centre, MoveAction only, then a short
// mouse grab so the release of the drag does not reach the tree as a click.
class LiveDragTreeWidget : public CheckBoxTreeWidget
{
    Q_OBJECT
public:
    explicit LiveDragTreeWidget(QWidget* parent = nullptr);
    // The payload of the item, null when it may not be dragged.
    virtual QMimeData* buildMimeData(QTreeWidgetItem* item) const = 0;
    // The picture of an item as the drag shows it.
    QPixmap dragPixmap(QTreeWidgetItem* item) const;

protected:
    void startDrag(Qt::DropActions supported) override;
};
