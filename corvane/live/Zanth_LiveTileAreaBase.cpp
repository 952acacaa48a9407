/*
 * Turns mouse, menu and toolbar input into calls on the view's live-video controller, and turns
 * stream results back into cell texts, messages and panel visibility. The controller is looked up
 * anew through the view ID at each use, because views come and go. Actions work on the selected
 * cell, so handlers select a cell first and the slots then ask for the selection. Results from the
 * stream controller cross to the GUI thread through a queued signal before cells are touched.
 * Snapshot requests sit in a map behind a lock, and finished frames return through another queued
 * signal to be written to disk.
 */
#include "corvane/live/Zanth_LiveTileAreaBase.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>

#include <vector>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewAbstractFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

// A view made on the spot from controller and cell index for each question, so nothing about a
// cell is cached between events.
typedef LiveVideoCellView<CLiveVideoOPCtrl::CLiveVideoIterator> Cell;

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

// The order matters in places: the toolbar and both panels exist before the tile area is
// registered with its event sources at the end, so an event that arrives at once finds the members
// set.
Zanth_LiveTileAreaBase::Zanth_LiveTileAreaBase(QWidget* parent, unsigned int viewID, bool alarmView)
    : Zanth_VideoBaseUI(parent), m_viewID(viewID)
{
    // Qt can queue only argument types it knows by name; without these two registrations the
    // queued snapshot and result signals below would not be delivered.
    qRegisterMetaType<FrameCopy>("FrameCopy");
    qRegisterMetaType<QVector<quint64>>("QVector<quint64>");
    // The lambdas call virtual slots through `this`, so an override in a derived class runs for
    // the menu entry too.
    m_closePreview = NewAction("IDCS_CLOSE_PREVIEW", [this] { slot_ClosePreview(); });
    m_cameraConfig = NewAction("IDCS_CAMERA_CONFIG", [this] { slot_CarmeraConfig(); });
    m_snap = NewAction("IDCS_SNAP", [this] { slot_Snap(); });
    m_talk = NewAction("IDCS_PTZ_TALKBACK", [this] { slot_PTZTalkBack(); });
    m_ptzCtrl = NewAction("IDCS_PTZ_CTRL", [this] { slot_PTZCtrl(); });
    m_closeAudio = NewAction("IDCS_CLOSE_AUDIO", [this] { slot_CloseAudio(); });
    m_openAudio = NewAction("IDCS_OPEN_AUDIO", [this] { slot_OpenAudio(); });

    // Its buttons reach the seven slots above by name.
    m_cellToolbar = new CTXBar(this);
    m_cellToolbar->hide();
    connect(m_cellToolbar, &CTXBar::sig_AudioStatuChange, this, &Zanth_LiveTileAreaBase::slot_AudioStatuChange);
    // An event filter sees the events of the object it is installed on, not those of its children,
    // so the push buttons need it as well. Buttons added to the toolbar later are not covered.
    m_cellToolbar->installEventFilter(this);
    for (QPushButton* b : m_cellToolbar->findChildren<QPushButton*>())
        b->installEventFilter(this);
    m_talkback = new TalkbackDlg(this);
    m_talkback->hide();
    m_ptz = new PTZCtrlDlg(alarmView, this);
    m_ptz->SetWorkMode(1);
    m_ptz->SetViewID(viewID);
    m_ptz->hide();
    setMouseTracking(true);
    // Queued, so that file writing, message boxes and cell changes run from the GUI thread's event
    // loop, whichever thread emits.
    connect(this, &Zanth_LiveTileAreaBase::sig_SnapPic, this, &Zanth_LiveTileAreaBase::slot_SnapPicture,
            Qt::QueuedConnection);
    connect(this, &Zanth_LiveTileAreaBase::sig_OPResultNotify, this, &Zanth_LiveTileAreaBase::slot_OPResultNotify,
            Qt::QueuedConnection);
    // The class has several observer bases; this conversion picks the base that the audio manager
    // stores. The removal before the addition keeps an earlier registration from being doubled.
    CObserver<LiveEvent>* events = this;
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::DeleteObserver(events);
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::AddObserver(events);
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::AddObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
}

// Nothing is unregistered here. The derived part, with its overrides of the pure virtual methods,
// is already gone at this point, which is why LeaveSources() has to run from the derived
// destructor.
Zanth_LiveTileAreaBase::~Zanth_LiveTileAreaBase() = default;

QAction* Zanth_LiveTileAreaBase::NewAction(const char* id, std::function<void()> run)
{
    auto* a = new QAction(T(id), this);
    connect(a, &QAction::triggered, this, std::move(run));
    return a;
}

// Undoes the registrations source by source: stream controller, audio manager, cells, then the
// frame sources joined for snapshots. The controller may already be gone, so the cells are reached
// through null checks.
void Zanth_LiveTileAreaBase::LeaveSources()
{
    CAppLiveAndTalkbackStreamCtrl::Instance()->CSyncObservable<LiveEvent>::DeleteObserver(
        static_cast<CSyncObserver<LiveEvent>*>(this));
    CObserver<LiveEvent>* events = this;
    CAudioDeviceManager::Instance()->CObservable<LiveEvent>::DeleteObserver(events);
    // The view window registered us with the cells; no teardown order may leave us there.
    if (CLiveVideoOPCtrl* op = CellCtrl())
        if (CVideoDisplayWndManager* cells = op->GetDisplayWndManager())
            cells->DeleteObserver(events);
    // Qualified because the tile area has more than one synchronous observer base; this one
    // carries the decoded frames.
    CSyncObserver<CDecodeFrameData*>::LeaveAllObservables();
}

// Builds the name in three parts: cleaned channel name, local time to the second, and milliseconds
// padded to three digits, so 7 becomes "007". A null name still gives a usable file name that
// begins with the underscore of the time part.
QString Zanth_LiveTileAreaBase::SnapFileName(const QString& folder, const QString& fullName, quint64 frameTime)
{
    // The name comes from the device: no separators, no control characters, no "..".
    QString safe;
    for (QChar ch : fullName)
        safe += (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            ? QLatin1Char('_') : ch;
    // Runs after the separators are replaced; since those became underscores, no new ".." can
    // arise. Single dots stay, and "..." becomes "__.".
    safe.replace(QLatin1String(".."), QLatin1String("__"));
    // The frame time counts 100 ns steps from 1601, and the constant is the distance to 1970 in
    // milliseconds. For example, 116444736000000000 / 10000 - 11644473600000 = 0, the start of
    // 1970 in UTC.
    const qint64 ms = qint64(frameTime / 10000) - 11644473600000LL;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    // The remainder of a negative number is negative in C++, so a time before 1970 needs the
    // second step: ms = -1 gives -1, then 999, and not "-001".
    const QString component = safe + time.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_"))
        + QString::asprintf("%.3d", int(((ms % 1000) + 1000) % 1000)) + QStringLiteral(".bmp");
    return QDir(folder).filePath(component);
}

// Tries numbers upwards until a name is free: with "a.bmp" and "a_1.bmp" present the result is
// "a_2.bmp". A path that is free already comes back unchanged.
QString Zanth_LiveTileAreaBase::UnusedSnapPath(const QString& path)
{
    // Two frames of one millisecond must not overwrite each other's picture.
    const QString stem = path.endsWith(QLatin1String(".bmp")) ? path.left(path.size() - 4) : path;
    QString free = path;
    for (int n = 1; QFileInfo::exists(free); ++n)
        free = stem + QStringLiteral("_%1.bmp").arg(n);
    // arg() was applied to the short literal alone, so a "%1" inside the channel's name or folder
    // is left untouched.
    return free;
}

QString Zanth_LiveTileAreaBase::NodeName(unsigned int nodeID, bool full, int size)
{
    return NodeNameOf(nodeID, full, size);
}

CViewElement* Zanth_LiveTileAreaBase::ViewElement() const
{
    return CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
}

// Null also when the view's controller is of another kind, since the cast is checked at run time.
CLiveVideoOPCtrl* Zanth_LiveTileAreaBase::CellCtrl() const
{
    CViewElement* element = ViewElement();
    return element ? dynamic_cast<CLiveVideoOPCtrl*>(element->m_pOPCtrl) : nullptr;
}

// A result of 0 or more proves that the controller and its window manager exist at this moment.
// The slots below rely on that and use CellCtrl() without a further null check once the cell is
// known to be valid.
int Zanth_LiveTileAreaBase::SelectedCell() const
{
    CLiveVideoOPCtrl* op = CellCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return cells ? cells->GetCurSel() : -1;
}

// The window manager counts in coordinates of the display frame, so the point is mapped from the
// tile area first. As with SelectedCell(), a result of 0 or more implies a controller.
int Zanth_LiveTileAreaBase::CellAt(const QPoint& point) const
{
    CLiveVideoOPCtrl* op = CellCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return cells ? cells->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, point)) : -1;
}

// The way back from CellAt(): the frame's position is added to get tile area coordinates, which
// holds while the frame is a direct child. Without a cell the result has no size.
QRect Zanth_LiveTileAreaBase::CellRect(int cell) const
{
    CLiveVideoOPCtrl* op = CellCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    QRect r;
    if (cells && cell >= 0)
        cells->GetRegionCellRect(cell, r);
    return r.translated(m_pDisplayFrame->pos());
}

void Zanth_LiveTileAreaBase::SelectCell(int cell)
{
    CLiveVideoOPCtrl* op = CellCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    if (cells && cell >= 0) {
        cells->SetCurSel(cell);
        // The selection mark is drawn by paintEvent(), so a new selection shows only after a
        // repaint.
        update();
    }
}

// Two kinds of false must be told apart by the caller: with no cell or a free one `channel` stays
// untouched, with a missing right it is set. A caller that starts with 0 can therefore name the
// refused channel.
bool Zanth_LiveTileAreaBase::CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel)
{
    const int cell = SelectedCell();
    if (cell < 0)
        return false;
    const unsigned int ch = Cell(CellCtrl(), cell).Channel();
    if (ch == 0)
        return false;
    channel = ch;
    return UserRight::Check(ch, right);
}

// The lock covers just the copy, so the caller can walk the result at leisure; later changes to
// the requests do not show in it.
QMap<int, Zanth_LiveTileAreaBase::SnapInfo> Zanth_LiveTileAreaBase::SnapRequests()
{
    m_snapLock.Lock();
    QMap<int, SnapInfo> copy = m_snaps;
    m_snapLock.Unlock();
    return copy;
}

void Zanth_LiveTileAreaBase::UpdateAudioButtonsUnderPointer()
{
    // Asks for the cell under the pointer, which need not be the selected one.
    const int cell = CellAt(mapFromGlobal(QCursor::pos()));
    if (cell >= 0)
        m_cellToolbar->SetAudioBtnState(Cell(CellCtrl(), cell).AudioOpened());
}

// ---------------------------------------------------------------- mouse

void Zanth_LiveTileAreaBase::mousePressEvent(QMouseEvent* event)
{
    const int cell = CellAt(event->pos());
    if (event->button() == Qt::LeftButton && cell >= 0) {
        SelectCell(cell);
        // The pan starts where the press happened; PanZoom() then moves m_panPoint along while
        // m_pressPoint stays until the release.
        m_pressPoint = m_panPoint = event->pos();
        if (Cell(CellCtrl(), cell).ZoomedIn()) {
            m_panning = true;
            setCursor(Qt::ClosedHandCursor);
            if (QWidget* w = CellCtrl()->GetDisplayWndManager()->GetPicture(cell))
                w->setCursor(Qt::ClosedHandCursor);
        }
    }
    Zanth_VideoBaseUI::mousePressEvent(event);
}

void Zanth_LiveTileAreaBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = QPoint(0, 0);
        // The hand cursor is restored only if a pan had begun. The controller is looked up again
        // because the view may have changed since the press.
        if (m_panning) {
            m_panning = false;
            setCursor(Qt::ArrowCursor);
            CLiveVideoOPCtrl* op = CellCtrl();
            if (CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr)
                if (QWidget* w = cells->GetPicture(cells->GetCurSel()))
                    w->setCursor(Qt::OpenHandCursor);
        }
    }
    Zanth_VideoBaseUI::mouseReleaseEvent(event);
}

void Zanth_LiveTileAreaBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    CLiveVideoOPCtrl* op = CellCtrl();
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    const int cell = CellAt(event->pos());
    if (event->button() == Qt::LeftButton && cells && cell >= 0) {
        // Maximising changes the cell's area, so the toolbar is taken away first and, if it was
        // visible, placed anew once the cell has its new size.
        const bool shown = m_cellToolbar->isVisible();
        m_cellToolbar->hide();
        cells->SetRegionCellMax(cell);
        op->ResetStream(cell);
        if (shown)
            ShowCellToolbar(cell);
    }
    Zanth_VideoBaseUI::mouseDoubleClickEvent(event);
}

bool Zanth_LiveTileAreaBase::PanZoom(QMouseEvent* event)
{
    // Checks the held button as well as the flag, so a move without the left button never pans
    // even if the release was missed.
    if (!m_panning || !(event->buttons() & Qt::LeftButton))
        return false;
    const QPoint at = event->pos();
    if (CLiveVideoOPCtrl* op = CellCtrl())
        op->ZoomMove(SelectedCell(), m_panPoint.x() - at.x(), at.y() - m_panPoint.y());
    // Each step is measured from the previous one. A move from (100,100) to (110,95) passes -10
    // and -5, as x is old minus new and y is new minus old; without this update the same distance
    // would be counted again on the next move.
    m_panPoint = at;
    return true;
}

// ---------------------------------------------------------------- painting

void Zanth_LiveTileAreaBase::paintEvent(QPaintEvent* event)
{
    Zanth_VideoBaseUI::paintEvent(event);
    const int cell = SelectedCell();
    if (cell < 0)
        return;
    QPainter painter(this);
    // Fills the whole area, two pixels beyond the cell on each side: a 320x240 cell gives 324x244.
    // Child widgets are painted over their parent, so the green remains visible where none covers
    // it.
    painter.fillRect(CellRect(cell).adjusted(-2, -2, 2, 2), Qt::green);
}

void Zanth_LiveTileAreaBase::hideEvent(QHideEvent* event)
{
    m_cellToolbar->hide();
    Zanth_VideoBaseUI::hideEvent(event);
}

// ---------------------------------------------------------------- menu

void Zanth_LiveTileAreaBase::AddStreamEntries(QMenu& menu, unsigned int channel, unsigned int present)
{
    CNodeStreamHelper::StreamList streams;
    CNodeStreamHelper(channel).GetStreamStr(streams);
    for (const auto& s : streams) {
        QAction* a = menu.addAction(s.second);
        a->setCheckable(true);
        // The type travels in the action's data and is read back by ChangeSelectedStream(). The
        // action belongs to the menu, so the pointer caught below is valid while the entry can be
        // triggered.
        a->setData(unsigned(s.first));
        a->setChecked(unsigned(s.first) == present);
        connect(a, &QAction::triggered, this, [this, a] { ChangeSelectedStream(a); });
    }
}

// The fixed actions belong to the tile area and outlive the menu they are added to. The order of
// the calls is the order of the entries.
void Zanth_LiveTileAreaBase::AddPictureEntries(QMenu& menu, unsigned int channel, unsigned int streamType,
                                               bool audioOpened)
{
    menu.addAction(m_snap);
    // Talkback is a matter of the device, while PTZ and sound are asked of the channel. If the
    // channel's node is gone, the device ID stays 0.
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
    AddStreamEntries(menu, channel, streamType);
    menu.addAction(m_cameraConfig);
    if (info.SupportAudioCtrl())
        menu.addAction(audioOpened ? m_closeAudio : m_openAudio);
    menu.addAction(m_closePreview);
}

// Fills a menu the way contextMenuEvent() does, but neither selects the cell nor shows the menu.
QStringList Zanth_LiveTileAreaBase::ContextMenuTexts(int cell)
{
    BEXMenu menu(this);
    FillMenu(menu, cell);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    return texts;
}

void Zanth_LiveTileAreaBase::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted before the cell is looked up, so a click beside the cells does not go on to the
    // parent's menu either.
    event->accept();
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    // The entries act on the selected cell, so the clicked cell must be selected before the menu
    // runs.
    SelectCell(cell);
    BEXMenu menu(this);
    FillMenu(menu, cell);
    // A free cell's menu may be empty: nothing to show.
    if (!menu.actions().isEmpty())
        menu.exec(event->globalPos());
}

// ---------------------------------------------------------------- cell actions

void Zanth_LiveTileAreaBase::slot_ClosePreview()
{
    // The panel and the toolbar are hidden even when no cell is selected.
    m_ptz->hide();
    m_cellToolbar->hide();
    const int cell = SelectedCell();
    if (cell >= 0)
        CellCtrl()->CloseStream(cell);
}

void Zanth_LiveTileAreaBase::slot_CarmeraConfig()
{
    // Full screen is left first, also when the cell turns out to be free; cell and channel are
    // read afterwards, from the view as it then stands.
    CViewElement* element = ViewElement();
    if (element && element->IsFullScreen())
        slot_ExitFullScreen();
    const int cell = SelectedCell();
    const unsigned int channel = cell >= 0 ? Cell(CellCtrl(), cell).Channel() : 0;
    if (channel == 0)
        return;
    m_cellToolbar->hide();
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x10203a, channel, _tagFunc_Page_Jump_Param{});
}

void Zanth_LiveTileAreaBase::slot_ExitFullScreen()
{
    emit hideGatherCtrl(false);
    CMonitorViewManager::Instance()->ShowView(m_viewID);
    if (CLiveVideoOPCtrl* op = CellCtrl())
        op->ResetAllStream();
}

void Zanth_LiveTileAreaBase::slot_PTZCtrl()
{
    if (m_ptz->isVisible())
        return;
    unsigned int channel = 0;
    // `channel` starts at 0, so after a refusal a value other than 0 means that the right is
    // missing, which is reported. A free cell or an unknown node ends without a message.
    if (!CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, channel)) {
        const QString name = NodeName(channel, true);
        if (channel != 0 && !name.isNull())
            Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_PTZ_CTRL").replace(QLatin1String("%1"), name));
        return;
    }
    if (!CNodeInfoHelper(channel).SupportPTZCtrl()) {
        Zanth_MessageBox::Error(T("IDCS_NOT_SUPPORTFUNC"));
        return;
    }
    m_ptz->move(QCursor::pos());
    m_ptz->show();
}

void Zanth_LiveTileAreaBase::OpenTalkback(unsigned int device, const QString& deviceName)
{
    if (!UserRight::Check(device, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace(QLatin1String("%1"), deviceName));
        return;
    }
    // A failed attach shows nothing. A dialog that is open already is attached to the new device
    // and stays where it is.
    if (m_talkback->AttachNode(device) && m_talkback->isHidden())
        m_talkback->show();
}

void Zanth_LiveTileAreaBase::slot_OpenAudio()
{
    if (SelectedCell() >= 0)
        CellCtrl()->OpenAudio(SelectedCell());
}

void Zanth_LiveTileAreaBase::slot_CloseAudio()
{
    if (SelectedCell() >= 0)
        CellCtrl()->CloseAudio(SelectedCell());
}

void Zanth_LiveTileAreaBase::slot_AudioStatuChange(bool on)
{
    on ? slot_OpenAudio() : slot_CloseAudio();
}

void Zanth_LiveTileAreaBase::slot_zoomOut()
{
    if (SelectedCell() >= 0)
        CellCtrl()->ZoomIn(SelectedCell(), 2);
}

void Zanth_LiveTileAreaBase::slot_DispalyWithWindowSize()
{
    if (SelectedCell() >= 0)
        CellCtrl()->ZoomReset(SelectedCell());
}

void Zanth_LiveTileAreaBase::ChangeSelectedStream(QAction* action)
{
    const unsigned int type = action ? action->data().toUInt() : 0;
    // A missing action or data that is no number yields 0, so the range check catches both before
    // the value is cast to the enum.
    if (type < 1 || type > 5 || SelectedCell() < 0)
        return;
    CellCtrl()->ChangeCHStream(SelectedCell(), static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(type));
}

void Zanth_LiveTileAreaBase::slot_DeleteNode(tuint32 channel)
{
    if (CLiveVideoOPCtrl* op = CellCtrl()) {
        std::list<int> closed;
        op->CloseStream(channel, closed);
    }
}

// ---------------------------------------------------------------- snapshots

void Zanth_LiveTileAreaBase::AddSnapRequest(int cell, int frames)
{
    CLiveVideoOPCtrl* op = CellCtrl();
    op->DeleteObserver(cell, this);
    SnapInfo info;
    info.streamID = op->AddObserver(cell, this);
    info.framesLeft = frames;
    info.channel = Cell(op, cell).Channel();
    // Port and player are recorded as they are now, because the cell may show another stream by
    // the time a frame arrives.
    info.port = op->PortOf(cell);
    info.player = op->GetPlayerManager()->PlayerOf(info.port);
    // Held for the map change alone; the calls into the controller above run without the lock.
    m_snapLock.Lock();
    m_snaps.remove(cell);
    m_snaps.insert(cell, info);
    m_snapLock.Unlock();
}

void Zanth_LiveTileAreaBase::slot_SnapPicture(FrameCopy frame, tuint32 channel, int key)
{
    // The signal was queued, so the view may have been closed since the frame was taken; the
    // shared pointer keeps the frame itself alive until here.
    if (!CellCtrl() || !frame)
        return;
    {
        // The channel can have been deleted meanwhile, and an ID of another kind of node must not
        // give its name to a picture.
        COneNodeIterator one(channel);
        CLocalNode* node = one.GetNode();
        if (!node || !node->IsChannel())
            return;
    }
    const QString path = UnusedSnapPath(SnapFileName(m_snapFolder, NodeName(channel, true), frame->m_frameTime));
    // The braces zero the fields not set below, so WriteBitmap() receives them as 0.
    tagBITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = frame->m_width;
    header.biHeight = frame->m_height;
    header.biCompression = uint32_t(frame->m_format);
    const bool ok = WriteBitmap(key, *frame, header, path);
    AlertMessageBox::message(ok ? T("IDCS_SNAP_SUCCESS_AND_PATH") + path : T("IDCS_SNAP_FAILURE"));
}

// ---------------------------------------------------------------- stream results

void Zanth_LiveTileAreaBase::Update(LiveEvent value, CSyncObservable<LiveEvent>*)
{
    // Views come and go on the GUI thread: the controller is looked up there.
    QVector<quint64> copy(6);
    // The receiving slot drops a record whose size is not 6, so the number of words copied here
    // and that check have to change together.
    for (int i = 0; i < 6; ++i)
        copy[i] = value.words[i];
    emit sig_OPResultNotify(copy);
}

void Zanth_LiveTileAreaBase::Update(LiveEvent value, CObservable<LiveEvent>*)
{
    CLiveVideoOPCtrl* op = CellCtrl();
    if (!op)
        return;
    if (value.words[0] == 0x105) {
        // Word 2 is the cell, words 3 and 4 go on as the new size. A cell whose port is not above
        // 0 has no player to resize.
        const int port = Cell(op, int(value.words[2])).Port();
        if (port > 0)
            CPlayerManager::Instance()->ResizeDisplayWndArea(port, int(value.words[3]), int(value.words[4]));
    } else if (value.words[0] == 0x1000) {
        // The sound of that task has ended elsewhere.
        const unsigned int owner = unsigned(value.words[2]);
        // An owner of 0 is excluded, as it would otherwise match cells whose sound task ID is 0.
        ForEachLiveCell(op, [&](int cell) {
            if (owner != 0 && Cell(op, cell).AudioTaskID() == owner)
                op->CloseAudio(cell);
        });
    }
}

// Sorts a result by word 5 first: sound goes to the subclass, the rest is matched to cells by the
// task ID in word 2. A late result whose task no cell carries any more changes nothing.
void Zanth_LiveTileAreaBase::slot_OPResultNotify(QVector<quint64> r)
{
    CLiveVideoOPCtrl* op = CellCtrl();
    if (!op || r.size() != 6)
        return;
    const unsigned int code = unsigned(r[0]);
    const unsigned int task = unsigned(r[2]);
    if (r[5] == VEYRA_DEFINE::OSSIC_STREAM_AUDIO) {
        AudioResult(code, task, r);
        return;
    }
    // Handled without looking at the task: it is the selected cell's missing picture that makes
    // the PTZ panel go.
    if (code == 0x306) {
        const int selected = SelectedCell();
        if (selected >= 0 && !Cell(op, selected).HasImage() && m_ptz->isVisible())
            m_ptz->hide();
        return;
    }
    const QString errorText = CErrorCodeString::GetErrorCodeString(unsigned(r[3]));
    ForEachLiveCell(op, [&](int cell) {
        if (Cell(op, cell).TaskID() == task)
            VideoResult(op, cell, code, r, errorText);
    });
}

void Zanth_LiveTileAreaBase::VideoResult(CLiveVideoOPCtrl* op, int cell, unsigned int code, const QVector<quint64>& r,
                                         const QString& errorText)
{
    switch (code) {
    case 0x303:
        op->SetStateText(cell, T("IDCS_REQUIRING_VIDEO"));
        break;
    case 0x304:
        op->SetStateText(cell, QString());
        // Remembered sound comes back on its own cell's stream; another cell's opening keeps it.
        if (op->AudioCell() == cell)
            op->RestoreAudioByFlag();
        break;
    case 0x305:
        FailedVideo(cell, r);
        break;
    case 0x307:
        // The panel works for the selected cell, so the end of another cell's video leaves it
        // open. The text and the message below appear in either case.
        if (cell == SelectedCell() && m_ptz->isVisible())
            m_ptz->hide();
        op->SetStateText(cell, errorText);
        AlertMessageBox::message(T("IDCS_VIDEO_ABNORMAL_TERMINATION") + errorText);
        break;
    default:
        break;
    }
}
