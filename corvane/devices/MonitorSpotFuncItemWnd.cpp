/*
 * Builds the pane that shows one camera live in a small picture and, below it, boards of links to
 * that camera's settings pages. setNodeID switches the pane: it closes the old stream, opens the
 * new one and rebuilds the boards from what the camera supports. A click on a link travels as a
 * command ID from the board to the pane, which runs the matching shortcut for the current camera.
 * Stream and connection observers run on other threads, so they compare against the atomic camera
 * ID and post to the pane's own thread, where the stream is closed.
 */
#include "corvane/devices/MonitorSpotFuncItemWnd.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"

#include <QFontMetrics>
#include <QPalette>

#include <algorithm>
#include <vector>

using DEVICE::Text;

namespace {

const QColor kBackground(20, 25, 30);

QString LinkStyle(const char* color, int px)
{
    return QStringLiteral("QPushButton{border:0px; background:rgba(0,0,0,0); color:%1; font:%2px; text-align:left;}")
        .arg(QLatin1String(color))
        .arg(px);
}

const char kBoardStyle[] =
    "MonitorSpotLinkBoard{background:transparent; border:0px;}"
    "MonitorSpotLinkBoard:hover{border:1px solid rgba(25, 32, 37, 255); border-radius:5px;"
    " background:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(27, 34, 40, 200),"
    " stop:1 rgba(20, 25, 30, 200));}";

const char kLineStyle[] =
    "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #465768, stop:0.6 #465768, "
    "stop:1 rgba(70,87,104,0));";

int TextWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// One link of a board, shown only when its condition holds.
struct Link {
    const char* text;
    const char* cmd;
    bool shown;
};

} // namespace

// ---- MonitorSpotLinkBoard

MonitorSpotLinkBoard::MonitorSpotLinkBoard(QWidget* parent)
    : BEXButton(parent), m_icon(new QLabel(this)), m_mainLink(new LinkButton(QString(), QString(), this))
{
    setStyleSheet(QLatin1String(kBoardStyle));
    m_icon->show();
    m_mainLink->show();
    // A Qt child created after its parent is on screen stays hidden until shown, and boards are
    // rebuilt whenever a camera is set.
    show();
    connect(m_mainLink, &QPushButton::clicked, this, &MonitorSpotLinkBoard::slClicked);
}

MonitorSpotLinkBoard::~MonitorSpotLinkBoard() { clear(); }

void MonitorSpotLinkBoard::setIconPath(const QString& path)
{
    m_icon->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 0);image:url(%1)").arg(path));
}

void MonitorSpotLinkBoard::setMainLink(const QString& cmdid, const QString& text)
{
    m_mainLink->setCMDID(cmdid);
    m_mainLink->setText(text);
    m_mainLink->setEnterStyle(LinkStyle("#FFFFFF", 18), false);
    m_mainLink->setLeaveStyle(LinkStyle("#CCCCCC", 18), true);
}

void MonitorSpotLinkBoard::addChildLink(const QString& cmdid, const QString& text)
{
    // From the second link on, a separator goes in first, so separator k always stands between
    // links k and k+1, and n links have n-1 of them; resizeItem relies on this pairing.
    if (!m_children.isEmpty()) {
        auto* separator = new QLabel(QStringLiteral("|"), this);
        separator->setStyleSheet(QStringLiteral("color:grey; font:13px; background:transparent;"));
        separator->show();
        m_separators.append(separator);
    }
    auto* link = new LinkButton(text, cmdid, this);
    link->setEnterStyle(LinkStyle("#C7E294", 13), false);
    link->setLeaveStyle(LinkStyle("#839266", 13), true);
    connect(link, &LinkButton::sig_CMDIDSel, this, &MonitorSpotLinkBoard::sig_CMDIDSel);
    link->show();
    m_children.append(link);
}

void MonitorSpotLinkBoard::clear()
{
    qDeleteAll(m_children);
    m_children.clear();
    qDeleteAll(m_separators);
    m_separators.clear();
}

void MonitorSpotLinkBoard::resizeItem(const QRect& rect)
{
    resizeItem(rect.x(), rect.y(), rect.width(), rect.height());
}

void MonitorSpotLinkBoard::resizeItem(int, int, int width, int)
{
    m_icon->setGeometry(5, 10, 48, 48);
    m_mainLink->setGeometry(87, 5, TextWidth(m_mainLink, m_mainLink->text()), 30);
    int x = 87;
    int y = 35;
    for (int k = 0; k < m_children.size(); ++k) {
        LinkButton* link = m_children[k];
        const int w = TextWidth(link, link->text());
        // A link that would pass the board's width starts a new row; the first is exempt, so a
        // very narrow board gets no empty row. With width 400 and links 100 wide, x runs 87, 209,
        // 331, and 331+100+22=453 puts the third at x 87, y 55.
        if (k > 0 && x + w + 22 > width) {
            x = 87;
            y += 20;
        }
        link->setGeometry(x, y, w, 20);
        // The separator before the next link.
        if (k < m_separators.size())
            m_separators[k]->setGeometry(x + w + 10, y, 2, 20);
        // The 22 pixels between links hold 10 of gap, the 2 pixel separator and 10 more of gap.
        x += w + 22;
    }
    // The last row's top plus 27: 62 for one row or no links, 82 for two rows.
    m_height = y + 27;
}

void MonitorSpotLinkBoard::slClicked(bool)
{
    emit sig_CMDIDSel(m_mainLink->CMDID());
}

void MonitorSpotLinkBoard::mouseMoveEvent(QMouseEvent*) {}

// ---- CameraLabel

CameraLabel::CameraLabel(CLiveVideoOPCtrl* live, QWidget* parent) : QLabel(parent), m_live(live) {}

void CameraLabel::paintEvent(QPaintEvent* event)
{
    // The label paints itself first, because its own painting would cover a picture redrawn before
    // it.
    QLabel::paintEvent(event);
    ++m_paints;
    // Window 0 is the thumbnail's one window; its item data is taken as the player port, and a
    // value of 0 or less means there is nothing to redraw.
    const int port = static_cast<int>(m_live->GetDisplayWndManager()->GetItemData(0));
    if (port > 0 && CPlayerManager::Instance()->RefreshPlay(port))
        ++m_refreshes;
}

// ---- MonitorSpotFuncItemWnd

MonitorSpotFuncItemWnd::MonitorSpotFuncItemWnd(QWidget* parent)
    : QWidget(parent)
    , m_previewTitle(new BEXLabel(Text("IDCS_IMAGE_PREVIEW"), this))
    , m_previewLine(new QWidget(this))
    , m_live(new CLiveVideoOPCtrl)
    , m_thumbnail(new CameraLabel(m_live, this))
    , m_settingsTitle(new BEXLabel(Text("IDCS_MP_SETTINGS"), this))
    , m_settingsLine(new QWidget(this))
{
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    m_previewLine->setStyleSheet(QLatin1String(kLineStyle));
    m_settingsLine->setStyleSheet(QLatin1String(kLineStyle));
    m_thumbnail->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #808080; }"));
    // m_live is declared before m_thumbnail in the class, so it is constructed first and the label
    // gets a valid pointer; keep that order.
    m_live->Initial(m_thumbnail, kBackground, 1, 1);
    m_live->SetDivideMode(1);
    CAppLiveAndTalkbackStreamCtrl::Instance()->AddObserver(this);
    BRASKO_AddConnectStateObserver(this);
    adjustPos();
}

MonitorSpotFuncItemWnd::~MonitorSpotFuncItemWnd()
{
    // Observers are removed first, so that new notifications stop before the boards and the live
    // control go.
    CAppLiveAndTalkbackStreamCtrl::Instance()->DeleteObserver(this);
    BRASKO_DelConnectStateObserver(this);
    clearItemList();
    m_live->Quit();
    delete m_live;
}

void MonitorSpotFuncItemWnd::setNodeID(unsigned int nodeID)
{
    // Stored before the old stream is closed, so notifications about the previous camera no longer
    // match, and UpdatePaneItemList reads the new ID.
    m_camera = nodeID;
    m_live->GetDisplayWndManager()->OnSize();
    m_live->CloseStream(0);
    if (nodeID == 0) {
        clearItemList();
        m_thumbnail->update();
        return;
    }
    m_live->OpenStream(nodeID, 0);
    UpdatePaneItemList();
}

void MonitorSpotFuncItemWnd::clearItemList()
{
    qDeleteAll(m_boards);
    m_boards.clear();
}

void MonitorSpotFuncItemWnd::UpdatePaneItemList()
{
    clearItemList();
    CNodeInfoHelper helper(m_camera);
    const bool protocol = helper.SupportFunPTZProtocol() != 0;
    struct Board {
        const char* icon;
        bool shown;
        Link main;
        std::vector<Link> children;
    };
    // The image and motion rows are unconditional, so a camera gets at least two boards. A PTZ
    // camera with presets but no protocol, cruise or track support gets a main link to the preset
    // page and one child link, also to presets.
    const Board table[] = {
        {":/skin/pictureConfig.ico", true, {"IDCS_IMAGE_SET", "CMDID_MONITOR_SPOT_IMG_DISPLAY", true},
         {{"IDCS_IMAGE_VIDEO_PARAM", "CMDID_MONITOR_SPOT_IMG_SETUP", helper.SuppotrFunColorRegulate() != 0},
          {"IDCS_IMAGE_QUALITY", "CMDID_MONITOR_SPOT_IMG_QUALITY", helper.SupportFunEncodeInfoCfg() != 0},
          {"IDCS_IMAGE_DISPLAY", "CMDID_MONITOR_SPOT_IMG_DISPLAY", true}}},
        {":/skin/recordConfig.ico", helper.SupportFunRecord() != 0,
         {"IDCS_RECORD_SET", "CMDID_MONITOR_SPOT_RECORD_SETUP", true},
         {{"IDCS_MP_RECORD_SET_DEV", "CMDID_MONITOR_SPOT_RECORD_SETUP", true}}},
        {":/skin/motionAlarm.ico", true, {"IDCS_MOTION_DETECT_ALARM_SET", "CMDID_MONITOR_SPOT_MOTION_DETECTION", true},
         {{"IDCS_AREA_SENSITIVITY", "CMDID_MONITOR_SPOT_MOTION_DETECTION", true},
          {"IDCS_MOTION_ALARM_SET", "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", true},
          {"IDCS_MOTION_SYSTEM_TRIGGER", "CMDID_MONITOR_SPOT_MOTION_ALARM_SYS_SETUP", true}}},
        {":/skin/videoLoss.ico", helper.SupportFunVideoLoss() != 0,
         {"IDCS_VIDEO_LOSS_ALARM_SETTING", "CMDID_MONITOR_SPOT_VIDEO_LOSS", true},
         {{"IDCS_VIDEO_LOSS", "CMDID_MONITOR_SPOT_VIDEO_LOSS", true},
          {"IDCS_VIDEO_LOSS_SYS", "CMDID_MONITOR_SPOT_VIDEO_LOSS_SYS", true}}},
        {":/skin/ptzConfig.ico", helper.SupportFunPTZ() != 0,
         {"IDCS_PTZ_SET",
          protocol ? "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP" : "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", true},
         {{"IDCS_PTZ_PROTOCOL_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", protocol},
          {"IDCS_PRESET_POINT_CONFIG", "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", helper.SupportFunPresetPoint() != 0},
          {"IDCS_CRUISE_LINE_CONFIG", "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", helper.SupportFunCruiseLine() != 0},
          {"IDCS_PTZ_TRACK_SET", "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", helper.SupportFunPTZTrajectory() != 0}}},
    };
    for (const Board& row : table) {
        if (!row.shown)
            continue;
        auto* board = new MonitorSpotLinkBoard(this);
        board->setIconPath(QLatin1String(row.icon));
        board->setMainLink(QLatin1String(row.main.cmd), Text(row.main.text));
        for (const Link& link : row.children)
            if (link.shown)
                board->addChildLink(QLatin1String(link.cmd), Text(link.text));
        connect(board, &MonitorSpotLinkBoard::sig_CMDIDSel, this, &MonitorSpotFuncItemWnd::slot_CMDIDSel);
        m_boards.append(board);
    }
    adjustPos();
}

void MonitorSpotFuncItemWnd::slot_CMDIDSel(const QString& cmdid)
{
    CShortcutIterator it(cmdid);
    if (it.HasItem())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), m_camera, _tagFunc_Page_Jump_Param());
}

void MonitorSpotFuncItemWnd::Update(MV_INTERACTION_DEF::event_notify_param event,
                                    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // One read of the atomic serves both the test and the posted argument; the GUI thread may
    // change the camera between two reads.
    const unsigned int camera = m_camera;
    const unsigned int task = static_cast<unsigned int>(event.words[2]);
    // A failure without a task number is dropped here, because slot_OpenChStreamFail takes task 0
    // to mean a lost connection and would skip its task check.
    if (event.words[0] == CAppLiveAndTalkbackStreamCtrl::EVENT_OPEN_FAILED && camera != 0 && task != 0 &&
        event.words[4] == camera)
        QMetaObject::invokeMethod(this, "slot_OpenChStreamFail", Qt::QueuedConnection, Q_ARG(unsigned int, camera),
                                  Q_ARG(unsigned int, task));
}

void MonitorSpotFuncItemWnd::UpdateState(signed char, unsigned int, unsigned int nodeID, signed char connected)
{
    const unsigned int camera = m_camera;
    // Task 0 makes the slot close the thumbnail whichever task is running, as long as the camera
    // is still the one shown.
    if (connected == 0 && camera != 0 && nodeID == camera)
        QMetaObject::invokeMethod(this, "slot_OpenChStreamFail", Qt::QueuedConnection, Q_ARG(unsigned int, camera),
                                  Q_ARG(unsigned int, 0u));
}

void MonitorSpotFuncItemWnd::slot_OpenChStreamFail(unsigned int camera, unsigned int task)
{
    // A close queued for the camera shown before is no close of the one shown now; a failed open
    // of another window's stream of the camera, or of the thumbnail's earlier one, none of its own.
    if (camera != m_camera || (task != 0 && task != m_live->TaskOf(0)))
        return;
    // m_camera and the boards stay as they are, so the settings links remain for a camera without
    // a picture.
    m_live->CloseStream(0);
}

void MonitorSpotFuncItemWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustPos();
}

void MonitorSpotFuncItemWnd::adjustPos()
{
    const int previewWidth = TextWidth(m_previewTitle, m_previewTitle->text()) + 10;
    m_previewTitle->setGeometry(25, 15, previewWidth, 30);
    m_previewLine->setGeometry(25 + previewWidth + 1, 30, 500, 1);
    m_thumbnail->setGeometry(35, 50, 345, 275);
    const int settingsWidth = TextWidth(m_settingsTitle, m_settingsTitle->text()) + 10;
    m_settingsTitle->setGeometry(25, 330, settingsWidth, 30);
    m_settingsLine->setGeometry(25 + settingsWidth + 1, 345, 500, 1);
    // Two columns. At a width of 810 a board is 400 wide; the left one runs from 15 to 415 and the
    // right one starts at 425.
    const int boardWidth = (width() - 10) / 2;
    int y = 360;
    for (int k = 0; k < m_boards.size(); k += 2) {
        int rowHeight = 0;
        // The second bound handles an odd count: five boards make rows of two, two and one.
        for (int column = 0; column < 2 && k + column < m_boards.size(); ++column) {
            MonitorSpotLinkBoard* board = m_boards[k + column];
            const int x = column == 0 ? 15 : boardWidth + 25;
            // Must come before setGeometry, because itemHeight is whatever this call last worked
            // out; it uses the width and ignores x, y and height.
            board->resizeItem(x, y, boardWidth, 0);
            board->setGeometry(x, y, boardWidth, board->itemHeight());
            rowHeight = std::max(rowHeight, board->itemHeight());
        }
        // The taller board sets the row: with heights 62 and 82 in the first row, the next starts
        // at 360+82+10=452.
        y += rowHeight + 10;
    }
}
