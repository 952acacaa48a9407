/*
 * Turns user input on the tiles of one live view into calls on that view's operation control,
 * which is looked up by view ID whenever it is needed. Mouse moves place a floating toolbar over
 * the cell under the pointer, pan a zoomed picture or start a tile drag. The drop comes back
 * through the event filter, which swaps the dragged cell with the one under the pointer. A
 * periodic timer advances the dwell and hides the floating toolbar when the pointer is off the
 * cells. Resizes lay the cells out at once, but the streams are chosen anew after a short pause.
 */
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LiveDragData.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Selectors.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "layer3_abstract/HandOff.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

// One button of the layout toolbar. IDs 0 to 5 are also indexes into kLayoutCells, while 301 opens
// the grid box and 302 closes all streams; slot_clicked tells them apart by these numbers.
struct ToolbarEntry
{
    const char* image;
    int id;
    int group;
};
const ToolbarEntry kToolbar[] = {
    {":/skin/1-1.png", 0, 1},   {":/skin/1-4.png", 1, 1},          {":/skin/1-9.png", 2, 1},
    {":/skin/1-16.png", 3, 1},  {":/skin/1-25.png", 4, 1},         {":/skin/1-36.png", 5, 1},
    {":/skin/other-frame.png", 301, 0}, {":/skin/closeAll.png", 302, 0},
};
// Cell counts by toolbar ID, so the order has to match kToolbar: the button with ID 2 gives 9
// cells.
const int kLayoutCells[] = {1, 4, 9, 16, 25, 36};
// Layouts offered in the grid box. The count goes unchanged through slot_selectedGrid to
// SetDivideMode, so there is no index to keep in step here.
const struct
{
    const char* image;
    int count;
} kGrid[] = {{":/skin/1-8.png", 8},   {":/skin/1-10.png", 10}, {":/skin/1-17.png", 17}, {":/skin/1-21.png", 21},
             {":/skin/1-33.png", 33}, {":/skin/1-49.png", 49}, {":/skin/1-64.png", 64}, {":/skin/1-100.png", 100}};

} // namespace

Zanth_LiveVideoDisplayAndFuncUI::Zanth_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewID)
    : Zanth_LiveTileAreaBase(parent, viewID, false)
{
    m_toolbar = new VideoToolbar(this);
    connect(m_toolbar, &VideoToolbar::sig_clicked, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_clicked);
    for (const ToolbarEntry& e : kToolbar) {
        ToolbarButton* b = m_toolbar->addItem(e.image, e.id, e.group, 0);
        if (e.id == 302)
            m_closeAll = b;
    }
    m_gridBox = new VideoGridSelectBox(4, this);
    connect(m_gridBox, &VideoGridSelectBox::sig_select, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_selectedGrid);
    for (const auto& g : kGrid)
        m_gridBox->addItem(g.image, g.count);
    m_gridBox->hide();
    // The cells are native windows: the toolbar floats over them as a frameless window of its
    // own that takes no focus.
    m_cellToolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_cellToolbar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_cellToolbar->hide();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_OnTimer);
    // slot_OnTimer passes this same constant to DWellProc as the time gone by, so the two have to
    // stay equal for dwell times to hold.
    timer->start(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    if (m_closeAll)
        m_closeAll->setEnabled(false);
    // Streams are chosen anew once a resize has settled.
    m_resizeSettle = new QTimer(this);
    m_resizeSettle->setSingleShot(true);
    // Each start of a running single-shot timer begins the wait again: sizes arriving every 20 ms
    // cause one reset, 150 ms after the last of them.
    m_resizeSettle->setInterval(150);
    connect(m_resizeSettle, &QTimer::timeout, this, [this] {
        // The conditions from resizeEvent are tested again, because the control, the layout or the
        // maximised cell may have changed during the wait.
        if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
            if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager())
                if (cells->GetRegionCellCount() < 10 || cells->IsRegionCellMaxMode())
                    op->ResetAllStream();
    });
}

Zanth_LiveVideoDisplayAndFuncUI::~Zanth_LiveVideoDisplayAndFuncUI()
{
    // At this point virtual calls still reach the overrides of this class; once the base
    // destructor runs they no longer do.
    LeaveSources();
}

// The result may be null, and the callers in this file test for it before use.
CLivePreviewOPCtrl* Zanth_LiveVideoDisplayAndFuncUI::GetViewOPCtrl() const
{
    return LiveViewOPCtrl(m_viewID);
}

// ---------------------------------------------------------------- geometry and painting

void Zanth_LiveVideoDisplayAndFuncUI::resizeEvent(QResizeEvent* event)
{
    const int w = width(), h = height();
    CViewElement* element = ViewElement();
    // In full screen the cells take the whole area and the toolbar keeps its old geometry.
    // Otherwise the toolbar gets the bottom strip: with a height of 600 the cells end at 560 and
    // the toolbar fills the remaining 40.
    if (element && element->IsFullScreen()) {
        m_pDisplayFrame->setGeometry(0, 0, w, h);
    } else {
        m_pDisplayFrame->setGeometry(0, 0, w, h - m_toolbarHeight);
        m_toolbar->setGeometry(0, h - m_toolbarHeight, w, m_toolbarHeight);
    }
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl()) {
        if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager()) {
            // The cells are laid out before the floating toolbar is placed, since its position is
            // derived from the cell's rectangle.
            cells->OnSize();
            if (cells->GetRegionCellCount() < 10 || cells->IsRegionCellMaxMode())
                m_resizeSettle->start();
            // The floating toolbar is a window of its own and does not move with the layout, so it
            // is placed again over the selected cell.
            if (m_cellToolbar->isVisible() && cells->GetCurSel() >= 0)
                ShowCellToolbar(cells->GetCurSel());
        }
    }
    Zanth_LiveTileAreaBase::resizeEvent(event);
}

// ---------------------------------------------------------------- cell toolbar

void Zanth_LiveVideoDisplayAndFuncUI::PlaceCellToolbar(int cell)
{
    if (cell < 0)
        return;
    // As a separate window the toolbar could cover other windows, so it is placed just while this
    // window or the toolbar itself is active.
    QWidget* active = QApplication::activeWindow();
    if (active != window() && active != m_cellToolbar)
        return;
    const QRect r = CellRect(cell);
    // A top-level window needs screen coordinates. A cell whose top is at 100 with a height of 300
    // gets the toolbar at 370, on its lowest 30 pixels.
    const QRect global(mapToGlobal(r.topLeft()), r.size());
    const QRect bar(global.left(), global.top() + global.height() - 30, global.width(), 30);
    // Mouse moves lead here in quick succession; an unchanged position returns early and spares
    // the window system another show and raise.
    if (m_cellToolbar->isVisible() && m_toolbarCell == cell && m_cellToolbar->geometry() == bar)
        return;
    m_toolbarCell = cell;
    m_cellToolbar->setGeometry(bar);
    m_cellToolbar->show();
    m_cellToolbar->raise();
    m_cellToolbar->setBoundingRect(global);
}

// Forgetting the cell first defeats the early return in PlaceCellToolbar, so the toolbar is shown
// and raised again even where its geometry is unchanged.
void Zanth_LiveVideoDisplayAndFuncUI::ShowCellToolbar(int cell)
{
    m_toolbarCell = -1;
    PlaceCellToolbar(cell);
}

void Zanth_LiveVideoDisplayAndFuncUI::UpdateCellToolbar(int cell)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    if (op->IsCHGroupSchemeDwell()) {
        m_cellToolbar->hide();
        return;
    }
    LiveCellView c(op, cell);
    if (c.HasImage() && !c.GroupDwell()) {
        const unsigned int channel = c.Channel();
        // Capabilities are asked once per channel shown.
        if (channel != m_toolbarChannel) {
            m_cellToolbar->UpdateButtonState(channel);
            m_toolbarChannel = channel;
        }
        // Sound can be switched while the channel stays the same, so its state is set outside the
        // channel check.
        m_cellToolbar->SetAudioBtnState(c.AudioOpened());
        PlaceCellToolbar(cell);
    } else {
        m_cellToolbar->hide();
    }
}

// The reset is queued to this widget's thread, whatever thread reports the change, so
// m_toolbarChannel needs no lock. Which node changed is not looked at: the next UpdateCellToolbar
// on a channel other than 0 asks for the capabilities again.
void Zanth_LiveVideoDisplayAndFuncUI::ModifyItem(const CLocalNode*, const CLocalNode*, CConfigPack&)
{
    QMetaObject::invokeMethod(this, HandOff::Queue([this] { m_toolbarChannel = 0; }), Qt::QueuedConnection);
}

// ---------------------------------------------------------------- mouse

void Zanth_LiveVideoDisplayAndFuncUI::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && CellAt(event->pos()) >= 0)
        m_dragStarted = false;
    Zanth_LiveTileAreaBase::mousePressEvent(event);
}

void Zanth_LiveVideoDisplayAndFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStarted = false;
    Zanth_LiveTileAreaBase::mouseReleaseEvent(event);
}

void Zanth_LiveVideoDisplayAndFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const int cell = CellAt(event->pos());
    if (op && op->IsCHGroupSchemeDwell())
        m_cellToolbar->hide();
    else if (cell >= 0)
        UpdateCellToolbar(cell);
    if (!op || cell < 0)
        return;
    // Panning comes first, so a move that PanZoom consumes does not start a drag. A press point of
    // (0, 0) stands for no press, and the flag allows one drag per press. With a start distance of
    // 10, a move of 6 right and 4 down is enough.
    if (!PanZoom(event) && (event->buttons() & Qt::LeftButton) && !m_dragStarted && m_pressPoint != QPoint(0, 0)
        && (event->pos() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance())
        StartTileDrag(cell);
}

// Without a control or cell manager the payload carries 0. The drop handler uses the payload to
// recognise a tile drag and takes the source cell from the selection.
QMimeData* Zanth_LiveVideoDisplayAndFuncUI::BuildCellMime(int cell) const
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return LiveDragData::MakeMime(LiveDragData::kLiveCell, cells ? cells->GetItemData(cell) : 0);
}

void Zanth_LiveVideoDisplayAndFuncUI::StartTileDrag(int cell)
{
    // Set before exec, which runs its own event loop, so that moves handled meanwhile do not start
    // a second drag.
    m_dragStarted = true;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    QPixmap picture;
    if (cells && cells->GetWnd(cell))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            picture = screen->grabWindow(WId(cells->GetWnd(cell)));
    // A cell without a window or a failed grab leaves a null pixmap; the drag then still gets a
    // picture of the usual size.
    if (picture.isNull())
        picture = QPixmap(80, 60);
    picture = picture.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    auto* drag = new QDrag(m_pDisplayFrame);
    // The drag object takes ownership of the mime data, and Qt deletes the drag object itself once
    // the drag is over.
    drag->setMimeData(BuildCellMime(cell));
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    // Blocks until the drop or a cancel; a drop on a watched widget is handled in eventFilter
    // before this returns.
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------- event filter

bool Zanth_LiveVideoDisplayAndFuncUI::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // The event's own position is relative to the watched object, hence the way through screen
        // coordinates. Selecting on press also fixes the source of a later drop. The event is
        // passed on afterwards.
        const int cell = CellAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (cell >= 0)
            SelectCell(cell);
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!LiveDragData::Carries(e->mimeData(), LiveDragData::kLiveCell)) {
            e->setAccepted(false);
            return false;
        }
        if (event->type() == QEvent::DragMove)
            e->setDropAction(Qt::MoveAction);
        e->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        quint32 port = 0; // read, not used: the source is the selected cell
        if (!LiveDragData::Read(e->mimeData(), LiveDragData::kLiveCell, port)) {
            e->setAccepted(false);
            return false;
        }
        // The release that ends a drag may not reach mouseReleaseEvent, so the press state is
        // cleared here; the next move then cannot start another drag.
        m_dragStarted = false;
        m_pressPoint = QPoint(0, 0);
        e->setDropAction(Qt::MoveAction);
        e->accept();
        CLivePreviewOPCtrl* op = GetViewOPCtrl();
        CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
        if (!cells)
            return true;
        // The drop position is relative to the widget that received it and fits the cell lookup
        // just for the display frame; for another widget the cursor position is converted.
        const QPoint at = watched == m_pDisplayFrame ? e->pos() : m_pDisplayFrame->mapFromGlobal(QCursor::pos());
        const int target = cells->GetIndexByPoint(at);
        const int source = cells->GetCurSel();
        // A drop outside the cells or back on the source cell changes nothing.
        if (target >= 0 && target != source) {
            op->SwapFrame(source, target);
            // The selection follows the dragged picture to its new cell. Both streams are reset
            // after the swap, so that each reset works on the cell's new content.
            SelectCell(target);
            op->ResetStream(source);
            op->ResetStream(target);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- layouts, menus, timer

void Zanth_LiveVideoDisplayAndFuncUI::slot_clicked(ToolbarButton* button)
{
    if (!button)
        return;
    const int id = button->id();
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (id >= 0 && id <= 5) {
        if (op)
            op->SetDivideMode(kLayoutCells[id]);
        m_toolbar->slot_SelectChanged(button);
    } else if (id == 301) {
        // The toolbar lies at the bottom, so the box opens upwards: a box 120 high is put 120
        // pixels above the button's top edge.
        m_gridBox->move(button->mapToGlobal(QPoint(0, -m_gridBox->sizeHint().height())));
        m_gridBox->show();
    } else if (id == 302) {
        m_ptz->hide();
        if (op)
            op->CloseAllStream();
    }
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_selectedGrid(int count)
{
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
        op->SetDivideMode(count);
    // No toolbar button stands for a grid box layout, so none is named as selected.
    m_toolbar->slot_SelectChanged(nullptr);
}

void Zanth_LiveVideoDisplayAndFuncUI::FillMenu(QMenu& menu, int cell)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || op->IsCHGroupSchemeDwell())
        return;
    LiveCellView c(op, cell);
    if (!c.Attached())
        return;
    const unsigned int channel = c.Channel();
    if (c.HasImage()) {
        // A dwelling cell changes its channel by itself, so it gets no entries bound to one
        // channel.
        if (c.GroupDwell()) {
            menu.addAction(m_snap);
            menu.addAction(m_closePreview);
            return;
        }
        AddPictureEntries(menu, channel, c.StreamType(), c.AudioOpened());
        return;
    }
    // A cell that is attached but shows no picture offers stream choice and configuration while
    // its device is connected; closing is offered in either case.
    if (!c.GroupDwell() && BRASKO_GetConnectState(channel) != 0) {
        AddStreamEntries(menu, channel, c.StreamType());
        menu.addAction(m_cameraConfig);
    }
    menu.addAction(m_closePreview);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_OnTimer()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    // Comes before the checks on the view, so the dwell goes on in full screen and while the view
    // is hidden.
    op->DWellProc(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    CViewElement* element = ViewElement();
    if (!element || element->IsFullScreen())
        return;
    if (!element->IsShowView()) {
        m_cellToolbar->hide();
        m_ptz->hide();
    } else if (CellAt(mapFromGlobal(QCursor::pos())) < 0) {
        m_cellToolbar->hide();
    }
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_ExitFullScreen()
{
    m_toolbar->show();
    Zanth_LiveTileAreaBase::slot_ExitFullScreen();
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_FrameRepaint(int cell)
{
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
        op->RefreshPlay(cell);
}
