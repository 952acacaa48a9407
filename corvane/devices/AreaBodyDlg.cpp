#include "corvane/devices/AreaBodyDlg.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/devices/MonitorSpotFuncItemWnd.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QFrame>
#include <QHBoxLayout>

using DEVICE::Text;

namespace {

const unsigned int kAddArea = 0x102039;
const unsigned int kRenameArea = 0x10203b;
const unsigned int kAddCameras = 0x10203c;
const unsigned int kRemoveCamera = 0x10203d;
const unsigned int kDeleteArea = 0x10203e;
const unsigned int kCameraDisplay = 0x102047;
const unsigned int kMoveCamera = 0x102056;

unsigned int NodeOf(QTreeWidgetItem* item) { return AreaChannelTree::itemNodeID(item); }
unsigned int ParentOf(QTreeWidgetItem* item) { return AreaChannelTree::itemParentID(item); }
unsigned int TypeOf(QTreeWidgetItem* item) { return AreaChannelTree::itemNodeType(item); }

// A right of the logged-in user; a system right is held on the user's own node.
bool UserHolds(unsigned int nodeID, unsigned long long right)
{
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator users(userID);
    CUserNode* user = users.GetNext();
    return user && user->CheckNodeRight(nodeID ? nodeID : userID, right);
}

bool MonitorSpotManager() { return UserHolds(0, RIGHT_TYPE_DEF::SYSTEM_RIGHT_MONITOR_SPOT_MANAGE); }

CustomButton* ToolButton(const char* key, const char* icon)
{
    auto* button = new CustomButton(Text(key));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

void Open(unsigned int shortcut, unsigned int nodeID)
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(shortcut, nodeID, _tagFunc_Page_Jump_Param());
}

} // namespace

AreaBodyDlg::AreaBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"), parent)
    , m_toolbar(nullptr)
    , m_add(nullptr)
    , m_rename(nullptr)
    , m_delete(nullptr)
    , m_cameras(nullptr)
    , m_move(nullptr)
    , m_frame(nullptr)
    , m_tree(nullptr)
    , m_paneArea(nullptr)
    , m_pane(nullptr)
    , m_prompt(Text("IDCS_PROMPT_SELECT_AREA"))
{
    initWidget();
    initStyleSheet();
}

AreaBodyDlg::~AreaBodyDlg() = default;

void AreaBodyDlg::initWidget()
{
    setMainTitle(Text("IDCS_CREATE_MODIFY_DELETE_AREA"));
    setChildTitle(Text("IDCS_CREATE_MODIFY_DELETE_AREA_ILLUSTRATE"));
    m_toolbar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    m_add = ToolButton("IDCS_ADD_AREA", ":/skin/btn_create_area.png");
    m_rename = ToolButton("IDCS_CHANGE_NAME", ":/skin/btn_rename.png");
    m_delete = ToolButton("IDCS_DELETE_AREA", ":/skin/btn_delete.png");
    m_cameras = ToolButton("IDCS_ADD_REMOVE_MP_IN_AREA", ":/skin/btn_add_remove_camera.png");
    m_move = ToolButton("IDCS_CHANGE_MP_AREA", ":/skin/btn_change_camera_area.png");
    m_move->setEnabled(false);
    auto* strip = new QHBoxLayout(m_toolbar);
    strip->setContentsMargins(6, 2, 6, 2);
    for (CustomButton* button : {m_add, m_rename, m_delete, m_cameras, m_move})
        strip->addWidget(button);
    strip->addStretch();

    m_frame = new QFrame(this);
    m_tree = new AreaChannelTree(this, false, false);
    m_paneArea = new BEXScrollArea(this);
    m_pane = new MonitorSpotFuncItemWnd;
    m_pane->setFixedHeight(700);
    m_paneArea->setWidget(m_pane);
    m_paneArea->setWidgetResizable(true);
    m_paneArea->hide();

    connect(m_add, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnAdd);
    connect(m_rename, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnModify);
    connect(m_delete, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnDelete);
    connect(m_cameras, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnMonitorSpotAdd);
    connect(m_move, &QPushButton::clicked, this, &AreaBodyDlg::OnBnClickedBtnChangeAreaOfSpot);
    // The highlighted item drives the pane and the buttons; Qt's current item may lie elsewhere.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this]() { slot_ChannelSelect(HighlightedRow(m_tree)); });

    // The task panel's links act on the highlighted area or channel; each page of one kind only.
    const auto chosen = [this](bool area, bool channel, bool parentOfChannel) {
        return [=]() -> unsigned int {
            QTreeWidgetItem* item = HighlightedRow(m_tree);
            const unsigned int type = item ? TypeOf(item) : 0;
            if (item && area && CTypeCheck::IsArea_s(type))
                return NodeOf(item);
            if (item && CTypeCheck::IsChannel_s(type))
                return channel ? NodeOf(item) : parentOfChannel ? ParentOf(item) : 0;
            return 0;
        };
    };
    taskPane()->BindLink(QStringLiteral("CMDID_CREATE_AREA"), m_add);
    taskPane()->SetLinkNode(QStringLiteral("CMDID_CHANGE_AREA_NAME"), chosen(true, false, false));
    taskPane()->SetLinkNode(QStringLiteral("CMDID_DELETE_AREA"), chosen(true, false, false));
    taskPane()->SetLinkNode(QStringLiteral("CMDID_ADD_MONITOR_SPOT_TO_AREA"), chosen(true, false, true));
    taskPane()->BindLink(QStringLiteral("CMDID_MONITOR_SPOT_CHANGE_AREA"), m_move);
    taskPane()->SetLinkNode(QStringLiteral("CMDID_DELETE_MONITOR_SPOT_FROM_AREA"), chosen(false, true, false));
    connect(m_tree, &QTreeWidget::itemSelectionChanged, taskPane(), &CTaskPanel::UpdateLinks);
}

void AreaBodyDlg::initStyleSheet()
{
    m_frame->setStyleSheet(QStringLiteral("QFrame{border: 1px solid rgb(89,90,90);}"));
    m_tree->setStyleSheet(QStringLiteral("background-color: rgb(28, 35, 41);"));
    m_paneArea->setStyleSheet(QStringLiteral("QScrollArea{border: none; background-color: rgb(20,25,30);}"));
    setObjectName(QStringLiteral("AreaBodyDlg"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AreaBodyDlg{background-color: rgb(20,25,30);}"));
}

bool AreaBodyDlg::SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param)
{
    ModifyBodyViewBase::SetExeParam(nodeID, param);
    if (nodeID != 0)
        m_selected = nodeID;
    return true;
}

void AreaBodyDlg::showEvent(QShowEvent* event)
{
    ModifyBodyViewBase::showEvent(event);
    if (QTreeWidgetItem* item = m_tree->GetTreeItemByNodeID(m_selected)) {
        const bool blocked = m_tree->blockSignals(true);
        m_tree->setCurrentItem(item);
        m_tree->blockSignals(blocked);
        // The operator was told at his click: coming back says nothing again.
        select(item, true);
    }
}

void AreaBodyDlg::hideEvent(QHideEvent* event)
{
    ModifyBodyViewBase::hideEvent(event);
    showAreaState();
}

void AreaBodyDlg::clearPane()
{
    m_paneArea->hide();
    m_pane->setNodeID(0);
}

void AreaBodyDlg::showAreaState()
{
    clearPane();
    m_move->setEnabled(false);
    m_delete->setText(Text("IDCS_DELETE_AREA"));
    m_delete->setIcon(QIcon(QStringLiteral(":/skin/btn_delete.png")));
    m_prompt = Text("IDCS_PROMPT_SELECT_AREA");
}

void AreaBodyDlg::slot_ChannelSelect(QTreeWidgetItem* current)
{
    select(current, false);
}

void AreaBodyDlg::select(QTreeWidgetItem* current, bool quiet)
{
    if (!isVisible())
        return;
    if (!current) {
        // Nothing chosen: no camera's pane, nothing to move.
        clearPane();
        m_move->setEnabled(false);
        return;
    }
    m_selected = NodeOf(current);
    if (!CTypeCheck::IsChannel_s(TypeOf(current))) {
        showAreaState();
        return;
    }
    COneNodeIterator it(m_selected);
    CLocalNode* node = it.GetNode();
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return;
    // Without the configuration right the camera is chosen but its pane stays closed.
    if (UserHolds(m_selected, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG)) {
        m_paneArea->show();
        m_pane->setNodeID(m_selected);
    } else {
        clearPane();
        if (!quiet) {
            char name[128] = {};
            node->GetNodeFullName(name, sizeof name);
            Zanth_MessageBox::Error(Text("IDCS_NO_MP_CONFIG_PERMISSION_S").arg(QString::fromUtf8(name)));
        }
    }
    m_move->setEnabled(true);
    m_delete->setText(Text("IDCS_DEVC_DELETE_MONITOR"));
    m_delete->setIcon(QIcon(QStringLiteral(":/skin/btn_remove_camera.png")));
    m_prompt = Text("IDCS_SELECT_MP");
}

QTreeWidgetItem* AreaBodyDlg::chosenOrWarn()
{
    QTreeWidgetItem* item = HighlightedRow(m_tree);
    if (!item)
        Zanth_MessageBox::Warning(m_prompt);
    return item;
}

void AreaBodyDlg::OnBnClickedBtnAdd()
{
    QTreeWidgetItem* item = HighlightedRow(m_tree);
    unsigned int parent = NodeOf(item);
    if (item) {
        COneNodeIterator it(parent);
        CLocalNode* node = it.GetNode();
        if (node && !CTypeCheck::IsArea_s(node->GetNodeType()))
            parent = ParentOf(item);
    }
    Open(kAddArea, parent);
}

void AreaBodyDlg::OnBnClickedBtnModify()
{
    QTreeWidgetItem* item = chosenOrWarn();
    if (!item)
        return;
    const unsigned int type = TypeOf(item);
    if (CTypeCheck::IsArea_s(type)) {
        Open(kRenameArea, NodeOf(item));
    } else if (CTypeCheck::IsChannel_s(type)) {
        if (MonitorSpotManager())
            Open(kCameraDisplay, NodeOf(item));
        else
            Zanth_MessageBox::Error(Text("IDCS_NO_CHANGE_MP_NAME_PERMISSION"));
    }
}

void AreaBodyDlg::OnBnClickedBtnDelete()
{
    QTreeWidgetItem* item = chosenOrWarn();
    if (!item)
        return;
    const unsigned int nodeID = NodeOf(item);
    const unsigned int type = TypeOf(item);
    if (!MonitorSpotManager()) {
        if (CTypeCheck::IsArea_s(type))
            Zanth_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(Text("IDCS_DELETE_AREA")));
        else if (CTypeCheck::IsChannel_s(type))
            Zanth_MessageBox::Error(Text("IDCS_NO_REMOVE_CAMERA_PERMISSION"));
        return;
    }
    CAreaTreeNLRIterator subtree(nodeID);
    while (CLocalNode* node = subtree.GetNext()) {
        if (node->GetNodeID() != nodeID) {
            Zanth_MessageBox::Error(Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"));
            return;
        }
    }
    if (CTypeCheck::IsArea_s(type))
        Open(kDeleteArea, nodeID);
    else if (CTypeCheck::IsChannel_s(type))
        Open(kRemoveCamera, nodeID);
}

void AreaBodyDlg::OnBnClickedBtnMonitorSpotAdd()
{
    QTreeWidgetItem* item = chosenOrWarn();
    if (!item)
        return;
    const unsigned int type = TypeOf(item);
    if (CTypeCheck::IsArea_s(type))
        Open(kAddCameras, NodeOf(item));
    else if (CTypeCheck::IsChannel_s(type) && item->parent())
        Open(kAddCameras, ParentOf(item));
}

void AreaBodyDlg::OnBnClickedBtnChangeAreaOfSpot()
{
    QTreeWidgetItem* item = chosenOrWarn();
    if (item && CTypeCheck::IsChannel_s(TypeOf(item)))
        Open(kMoveCamera, NodeOf(item));
}

void AreaBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int left = static_cast<int>(0.2 * w);
    m_frame->setGeometry(left, 145, static_cast<int>(0.8 * w) - 5, h - 50 - 145);
    m_frame->lower();
    m_toolbar->setGeometry(left, 145, static_cast<int>(0.8 * w) - 7, 177 - 145);
    m_tree->setGeometry(left, 180, static_cast<int>(0.16 * w), h - 51 - 180);
    m_paneArea->setGeometry(static_cast<int>(0.36 * w), 180, static_cast<int>(0.64 * w) - 7, h - 51 - 180);
}
