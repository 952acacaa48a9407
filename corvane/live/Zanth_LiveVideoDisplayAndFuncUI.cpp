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
#include "platform/brasko/Brasko.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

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
const int kLayoutCells[] = {1, 4, 9, 16, 25, 36};
const struct
{
    const char* image;
    int count;
} kGrid[] = {{":/skin/1-8.png", 8},   {":/skin/1-10.png", 10}, {":/skin/1-17.png", 17}, {":/skin/1-21.png", 21},
             {":/skin/1-33.png", 33}, {":/skin/1-49.png", 49}, {":/skin/1-64.png", 64}, {":/skin/1-100.png", 100}};

} // namespace

Zanth_LiveVideoDisplayAndFuncUI::Zanth_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewID)
    : Zanth_VideoBaseUI(parent), m_viewID(viewID)
{
    qRegisterMetaType<FrameCopy>("FrameCopy");
    qRegisterMetaType<QVector<quint64>>("QVector<quint64>");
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
    initAction();
    m_cellToolbar = new CTXBar(this);
    // The cells are native windows: the toolbar floats over them as a frameless window of its
    // own that takes no focus.
    m_cellToolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_cellToolbar->setAttribute(Qt::WA_ShowWithoutActivating);
    m_cellToolbar->hide();
    connect(m_cellToolbar, &CTXBar::sig_AudioStatuChange, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange);
    m_talkback = new TalkbackDlg(this);
    m_talkback->hide();
    m_ptz = new PTZCtrlDlg(false, this);
    m_ptz->SetWorkMode(1);
    m_ptz->SetViewID(viewID);
    m_ptz->hide();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_OnTimer);
    timer->start(CLivePreviewOPCtrl::CLOCK_INTERVAL);
    if (m_closeAll)
        m_closeAll->setEnabled(false);
    setMouseTracking(true);
    connect(this, &Zanth_LiveVideoDisplayAndFuncUI::sig_SnapPic, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_SnapPicture,
            Qt::QueuedConnection);
    connect(this, &Zanth_LiveVideoDisplayAndFuncUI::sig_OPResultNotify, this,
            &Zanth_LiveVideoDisplayAndFuncUI::slot_OPResultNotify, Qt::QueuedConnection);
    m_cellToolbar->installEventFilter(this);
    for (QPushButton* b : m_cellToolbar->findChildren<QPushButton*>())
        b->installEventFilter(this);
    // Streams are chosen anew once a resize has settled.
    m_resizeSettle = new QTimer(this);
    m_resizeSettle->setSingleShot(true);
    m_resizeSettle->setInterval(150);
    connect(m_resizeSettle, &QTimer::timeout, this, [this] {
        if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
            if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager())
                if (cells->GetRegionCellCount() < 10 || cells->IsRegionCellMaxMode())
                    op->ResetAllStream();
    });
    CObserver<LiveEvent>* events = this;
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::DeleteObserver(events);
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::AddObserver(events);
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::AddObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
}

Zanth_LiveVideoDisplayAndFuncUI::~Zanth_LiveVideoDisplayAndFuncUI()
{
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::DeleteObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
    CObserver<LiveEvent>* events = this;
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::DeleteObserver(events);
    // The view window registered us with the cells; no teardown order may leave us there.
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
        if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager())
            cells->DeleteObserver(events);
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

void Zanth_LiveVideoDisplayAndFuncUI::initAction()
{
    auto make = [this](const char* text, void (Zanth_LiveVideoDisplayAndFuncUI::*slot)()) {
        auto* a = new QAction(T(text), this);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_closePreview = make("IDCS_CLOSE_PREVIEW", &Zanth_LiveVideoDisplayAndFuncUI::slot_ClosePreview);
    m_cameraConfig = make("IDCS_CAMERA_CONFIG", &Zanth_LiveVideoDisplayAndFuncUI::slot_CarmeraConfig);
    m_snap = make("IDCS_SNAP", &Zanth_LiveVideoDisplayAndFuncUI::slot_Snap);
    m_talk = make("IDCS_PTZ_TALKBACK", static_cast<void (Zanth_LiveVideoDisplayAndFuncUI::*)()>(
                                           &Zanth_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack));
    m_ptzCtrl = make("IDCS_PTZ_CTRL", &Zanth_LiveVideoDisplayAndFuncUI::slot_PTZCtrl);
    m_closeAudio = make("IDCS_CLOSE_AUDIO", &Zanth_LiveVideoDisplayAndFuncUI::slot_CloseAudio);
    m_openAudio = make("IDCS_OPEN_AUDIO", &Zanth_LiveVideoDisplayAndFuncUI::slot_OpenAudio);
}

CLivePreviewOPCtrl* Zanth_LiveVideoDisplayAndFuncUI::GetViewOPCtrl() const
{
    return LiveViewOPCtrl(m_viewID);
}

CViewElement* Zanth_LiveVideoDisplayAndFuncUI::ViewElement() const
{
    return CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
}

int Zanth_LiveVideoDisplayAndFuncUI::CellAt(const QPoint& point) const
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return cells ? cells->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, point)) : -1;
}

QRect Zanth_LiveVideoDisplayAndFuncUI::CellRect(int cell) const
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    QRect r;
    if (cells && cell >= 0)
        cells->GetRegionCellRect(cell, r);
    return r.translated(m_pDisplayFrame->pos());
}

void Zanth_LiveVideoDisplayAndFuncUI::SelectCell(int cell)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    if (cells && cell >= 0) {
        cells->SetCurSel(cell);
        update();
    }
}

QMap<int, Zanth_LiveVideoDisplayAndFuncUI::SnapInfo> Zanth_LiveVideoDisplayAndFuncUI::SnapRequests()
{
    m_snapLock.Lock();
    QMap<int, SnapInfo> copy = m_snaps;
    m_snapLock.Unlock();
    return copy;
}

// ---------------------------------------------------------------- geometry and painting

void Zanth_LiveVideoDisplayAndFuncUI::resizeEvent(QResizeEvent* event)
{
    const int w = width(), h = height();
    CViewElement* element = ViewElement();
    if (element && element->IsFullScreen()) {
        m_pDisplayFrame->setGeometry(0, 0, w, h);
    } else {
        m_pDisplayFrame->setGeometry(0, 0, w, h - m_toolbarHeight);
        m_toolbar->setGeometry(0, h - m_toolbarHeight, w, m_toolbarHeight);
    }
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl()) {
        if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager()) {
            cells->OnSize();
            if (cells->GetRegionCellCount() < 10 || cells->IsRegionCellMaxMode())
                m_resizeSettle->start();
            if (m_cellToolbar->isVisible() && cells->GetCurSel() >= 0) {
                m_toolbarCell = -1;
                PlaceCellToolbar(cells->GetCurSel());
            }
        }
    }
    Zanth_VideoBaseUI::resizeEvent(event);
}

void Zanth_LiveVideoDisplayAndFuncUI::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    if (!cells || cells->GetCurSel() < 0)
        return;
    QPainter painter(this);
    painter.fillRect(CellRect(cells->GetCurSel()).adjusted(-2, -2, 2, 2), Qt::green);
}

void Zanth_LiveVideoDisplayAndFuncUI::hideEvent(QHideEvent* event)
{
    m_cellToolbar->hide();
    Zanth_VideoBaseUI::hideEvent(event);
}

// ---------------------------------------------------------------- cell toolbar

void Zanth_LiveVideoDisplayAndFuncUI::PlaceCellToolbar(int cell)
{
    if (cell < 0)
        return;
    QWidget* active = QApplication::activeWindow();
    if (active != window() && active != m_cellToolbar)
        return;
    const QRect r = CellRect(cell);
    const QRect global(mapToGlobal(r.topLeft()), r.size());
    const QRect bar(global.left(), global.top() + global.height() - 30, global.width(), 30);
    if (m_cellToolbar->isVisible() && m_toolbarCell == cell && m_cellToolbar->geometry() == bar)
        return;
    m_toolbarCell = cell;
    m_cellToolbar->setGeometry(bar);
    m_cellToolbar->show();
    m_cellToolbar->raise();
    m_cellToolbar->setBoundingRect(global);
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
        m_cellToolbar->SetAudioBtnState(c.AudioOpened());
        PlaceCellToolbar(cell);
    } else {
        m_cellToolbar->hide();
    }
}

void Zanth_LiveVideoDisplayAndFuncUI::ModifyItem(const CLocalNode*, const CLocalNode*, CConfigPack&)
{
    QMetaObject::invokeMethod(this, [this] { m_toolbarChannel = 0; }, Qt::QueuedConnection);
}

void Zanth_LiveVideoDisplayAndFuncUI::UpdateAudioButtonsUnderPointer()
{
    const int cell = CellAt(mapFromGlobal(QCursor::pos()));
    if (cell >= 0)
        m_cellToolbar->SetAudioBtnState(LiveCellView(GetViewOPCtrl(), cell).AudioOpened());
}

// ---------------------------------------------------------------- mouse

void Zanth_LiveVideoDisplayAndFuncUI::mousePressEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->pos());
    if (event->button() == Qt::LeftButton && cell >= 0) {
        SelectCell(cell);
        m_pressPoint = event->pos();
        m_dragStarted = false;
        if (LiveCellView(GetViewOPCtrl(), cell).ZoomedIn()) {
            m_zoomPoint = event->pos();
            m_zoomPanning = true;
            setCursor(Qt::ClosedHandCursor);
            if (CVideoDisplayWndManager* cells = GetViewOPCtrl()->GetDisplayWndManager())
                if (QWidget* w = cells->GetPicture(cell))
                    w->setCursor(Qt::ClosedHandCursor);
        }
    }
    Zanth_VideoBaseUI::mousePressEvent(event);
}

void Zanth_LiveVideoDisplayAndFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = QPoint(0, 0);
        m_dragStarted = false;
        if (m_zoomPanning) {
            m_zoomPanning = false;
            setCursor(Qt::ArrowCursor);
            CLivePreviewOPCtrl* op = GetViewOPCtrl();
            CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
            if (cells)
                if (QWidget* w = cells->GetPicture(cells->GetCurSel()))
                    w->setCursor(Qt::OpenHandCursor);
        }
    }
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
}

void Zanth_LiveVideoDisplayAndFuncUI::mouseDoubleClickEvent(QMouseEvent* event)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    const int cell = CellAt(event->pos());
    if (event->button() == Qt::LeftButton && cells && cell >= 0) {
        const bool shown = m_cellToolbar->isVisible();
        m_cellToolbar->hide();
        cells->SetRegionCellMax(cell);
        op->ResetStream(cell);
        if (shown) {
            m_toolbarCell = -1;
            PlaceCellToolbar(cell);
        }
    }
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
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
    if (event->buttons() & Qt::LeftButton) {
        if (m_zoomPanning) {
            m_curPoint = event->pos();
            CVideoDisplayWndManager* cells = op->GetDisplayWndManager();
            if (cells)
                op->ZoomMove(cells->GetCurSel(), m_zoomPoint.x() - m_curPoint.x(), m_curPoint.y() - m_zoomPoint.y());
            m_zoomPoint = m_curPoint;
        } else if (!m_dragStarted && m_pressPoint != QPoint(0, 0)
                   && (event->pos() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
            StartTileDrag(cell);
        }
    }
}

QMimeData* Zanth_LiveVideoDisplayAndFuncUI::BuildCellMime(int cell) const
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return LiveDragData::MakeMime(LiveDragData::kLiveCell, cells ? cells->GetItemData(cell) : 0);
}

void Zanth_LiveVideoDisplayAndFuncUI::StartTileDrag(int cell)
{
    m_dragStarted = true;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    QPixmap picture;
    if (cells && cells->GetWnd(cell))
        if (QScreen* screen = QGuiApplication::primaryScreen())
            picture = screen->grabWindow(WId(cells->GetWnd(cell)));
    if (picture.isNull())
        picture = QPixmap(80, 60);
    picture = picture.scaled(80, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    auto* drag = new QDrag(m_pDisplayFrame);
    drag->setMimeData(BuildCellMime(cell));
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    drag->exec(Qt::MoveAction);
}

// ---------------------------------------------------------------- event filter

bool Zanth_LiveVideoDisplayAndFuncUI::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int cell = CellAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (cell >= 0)
            SelectCell(cell);
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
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
        m_dragStarted = false;
        m_pressPoint = QPoint(0, 0);
        e->setDropAction(Qt::MoveAction);
        e->accept();
        CLivePreviewOPCtrl* op = GetViewOPCtrl();
        CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
        if (!cells)
            return true;
        const QPoint at = watched == m_pDisplayFrame ? e->pos() : m_pDisplayFrame->mapFromGlobal(QCursor::pos());
        const int target = cells->GetIndexByPoint(at);
        const int source = cells->GetCurSel();
        if (target >= 0 && target != source) {
            op->SwapFrame(source, target);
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
    m_toolbar->slot_SelectChanged(nullptr);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_ClosePreview()
{
    m_ptz->hide();
    m_cellToolbar->hide();
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    if (cells && cells->GetCurSel() >= 0)
        op->CloseStream(cells->GetCurSel());
}

void Zanth_LiveVideoDisplayAndFuncUI::AddStreamEntries(QMenu& menu, unsigned int channel, unsigned int present)
{
    CNodeStreamHelper::StreamList streams;
    CNodeStreamHelper(channel).GetStreamStr(streams);
    for (const auto& s : streams) {
        QAction* a = menu.addAction(s.second);
        a->setCheckable(true);
        a->setData(unsigned(s.first));
        a->setChecked(unsigned(s.first) == present);
        connect(a, &QAction::triggered, this, &Zanth_LiveVideoDisplayAndFuncUI::slot_changeCHStream);
    }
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
        if (c.GroupDwell()) {
            menu.addAction(m_snap);
            menu.addAction(m_closePreview);
            return;
        }
        menu.addAction(m_snap);
        unsigned int device = 0;
        {
            COneNodeIterator one(channel);
            if (CLocalNode* n = one.GetNode())
                device = n->GetDevID();
        }
        if (CNodeInfoHelper(device).SupportFunTalkback())
            menu.addAction(m_talk);
        CNodeInfoHelper info(channel);
        if (info.SupportPTZCtrl())
            menu.addAction(m_ptzCtrl);
        AddStreamEntries(menu, channel, c.StreamType());
        menu.addAction(m_cameraConfig);
        if (info.SupportAudioCtrl())
            menu.addAction(c.AudioOpened() ? m_closeAudio : m_openAudio);
        menu.addAction(m_closePreview);
        return;
    }
    if (!c.GroupDwell() && BRASKO_GetConnectState(channel) != 0) {
        AddStreamEntries(menu, channel, c.StreamType());
        menu.addAction(m_cameraConfig);
    }
    menu.addAction(m_closePreview);
}

QStringList Zanth_LiveVideoDisplayAndFuncUI::ContextMenuTexts(int cell)
{
    BEXMenu menu(this);
    FillMenu(menu, cell);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    return texts;
}

void Zanth_LiveVideoDisplayAndFuncUI::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    SelectCell(cell);
    BEXMenu menu(this);
    FillMenu(menu, cell);
    if (!menu.actions().isEmpty())
        menu.exec(event->globalPos());
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_OnTimer()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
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
    emit hideGatherCtrl(false);
    m_toolbar->show();
    CMonitorViewManager::Instance()->ShowView(m_viewID);
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
        op->ResetAllStream();
}

void Zanth_LiveVideoDisplayAndFuncUI::Update(LiveEvent value, CObservable<LiveEvent>*)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op)
        return;
    if (value.words[0] == 0x105) {
        const int port = LiveCellView(op, int(value.words[2])).Port();
        if (port > 0)
            CPlayerManager::Instance()->ResizeDisplayWndArea(port, int(value.words[3]), int(value.words[4]));
    } else if (value.words[0] == 0x1000) {
        const unsigned int audioTask = unsigned(value.words[2]);
        ForEachLiveCell(op, [&](int cell) {
            if (LiveCellView(op, cell).AudioTaskID() == audioTask)
                op->CloseAudio(cell);
        });
    }
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_FrameRepaint(int cell)
{
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl())
        op->RefreshPlay(cell);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_DeleteNode(tuint32 channel)
{
    if (CLivePreviewOPCtrl* op = GetViewOPCtrl()) {
        std::list<int> closed;
        op->CloseStream(channel, closed);
    }
}
