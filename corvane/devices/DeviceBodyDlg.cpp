#include "corvane/devices/DeviceBodyDlg.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QtEndian>

#include <algorithm>

using DEVICE::Text;

namespace {

enum Column { kName, kType, kCameras, kInputs, kOutputs, kAddress, kPort, kNumber, kColumns };

const char* TypeKey(unsigned int type)
{
    switch (type) {
    case 0x102: return "IDCS_BEX_DVR";
    case 0x103: return "IDCS_BEX_IPC";
    case 0x104: return "IDCS_BEX_MOBILE_DVR";
    case 0x105: return "IDCS_OTHER_DEVICE_TYPE";
    case 0x106: return "IDCS_OTHER_DEVICE_TYPE2";
    default: return "IDCS_UNKNOWN_DEVICE_TYPE";
    }
}

// "a.b.c.d(<auto>)": the peer of the connected net node, else 0.0.0.0.
QString AutoAddress(unsigned int nodeID)
{
    QString address = QStringLiteral("0.0.0.0");
    CNetNodeIterator it(nodeID);
    while (CNetNode* net = it.GetNext()) {
        if (net->IsConnected()) {
            address = QHostAddress(qFromBigEndian(net->GetPeerIP())).toString();
            break;
        }
    }
    return address + QLatin1Char('(') + Text("IDCS_AUTO_GET") + QLatin1Char(')');
}

unsigned short PortOf(CLocalNode* node)
{
    unsigned short port = 0;
    node->GetPort(port);
    return port;
}

void SetCounts(QTreeWidgetItem* row, CLocalNode* node)
{
    row->setText(kCameras, QString::number(node->GetChannelNum()));
    row->setText(kInputs, QString::number(node->GetSensorInNum() & 0xFFFF));
    row->setText(kOutputs, QString::number(node->GetAlarmOutNum() & 0xFFFF));
}

CustomButton* ToolButton(const char* key, const char* icon, QWidget* parent)
{
    auto* button = new CustomButton(Text(key), parent);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

} // namespace

DeviceBodyDlg::DeviceBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), parent)
    , m_create(ToolButton("IDCS_BTN_CREATE_DEV", ":/skin/btn_create_dev.png", nullptr))
    , m_change(ToolButton("IDCS_BTN_CHANGE", ":/skin/btn_change.png", nullptr))
    , m_delete(ToolButton("IDCS_BTN_DELETE", ":/skin/btn_delete.png", nullptr))
    , m_frame(new QFrame(this))
    , m_toolStrip(new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this))
    , m_list(new VistaTreeWidget(this))
    , m_headerBox(new BEXCheckBox)
{
    setMainTitle(Text("IDCS_CREATE_CHANGE_DELETE_DEVICE"));
    setChildTitle(Text("IDCS_CREATE_CHANGE_DELETE_DEVICE_ILLUSTRATE"));
    m_frame->setStyleSheet(QStringLiteral("QFrame{border: 1px solid rgb(89,90,90);}"));
    auto* strip = new QHBoxLayout(m_toolStrip);
    strip->setContentsMargins(6, 2, 6, 2);
    strip->addWidget(m_create);
    strip->addWidget(m_change);
    strip->addWidget(m_delete);
    strip->addStretch();

    auto* header = new CheckBoxHeaderView(Qt::Horizontal, m_list);
    m_list->setHeader(header);
    m_list->setColumnCount(kColumns);
    const char* titles[kColumns] = {"IDCS_DEVICE_NAME",        "IDCS_TYPE",       "IDCS_MP_NUMBER",
                                    "IDCS_ALARM_INPUT_NUMBER", "IDCS_ALARM_OUTPUT_NUMBER",
                                    "IDCS_IP_ADDRESS",         "IDCS_PORT",       "IDCS_DEVICE_NUMBER"};
    const int widths[kColumns] = {150, 150, 100, 100, 150, 150, 150, 150};
    QStringList labels;
    for (const char* t : titles)
        labels << Text(t);
    m_list->setHeaderLabels(labels);
    for (int c = 0; c < kColumns; ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_headerBox->setParent(header->viewport());
    m_headerBox->setStyleSheet(QStringLiteral("QCheckBox{background: transparent; padding-left: 4px;}"
                                              "QCheckBox::indicator{width: 15px; height: 15px;}"));
    header->setSectionWidget(0, m_headerBox);
    setObjectName(QStringLiteral("DeviceBodyDlg"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#DeviceBodyDlg{background-color: rgb(20,25,30);}"));

    connect(m_create, &QPushButton::clicked, this, &DeviceBodyDlg::slot_createDevice);
    connect(m_change, &QPushButton::clicked, this, &DeviceBodyDlg::slot_changeDevice);
    connect(m_delete, &QPushButton::clicked, this, &DeviceBodyDlg::slot_deleteDevice);
    // The chosen devices; the list chooses no area for the area links.
    taskPane()->BindLink(QStringLiteral("CMDID_DELETE_DEVICE"), m_delete);
    connect(m_headerBox, &QCheckBox::toggled, this, &DeviceBodyDlg::slot_changeHeaderCheckBoxState);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slot_itemDoubleClicked(item); });
    connect(m_list, &QTreeWidget::itemChanged, this, &DeviceBodyDlg::slot_itemChanged);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &DeviceBodyDlg::slot_temSelectionChanged);
    connect(this, &DeviceBodyDlg::sig_UpdateConnectState, this, &DeviceBodyDlg::slot_UpdateConnectState,
            Qt::QueuedConnection);
    connect(this, &DeviceBodyDlg::sig_UpdateCounts, this, &DeviceBodyDlg::slot_UpdateCounts, Qt::QueuedConnection);
    slot_temSelectionChanged();
    BRASKO_AddConnectStateObserver(this);
    TANDREL_AddNodeUpdateObserver(this);
}

DeviceBodyDlg::~DeviceBodyDlg()
{
    BRASKO_DelConnectStateObserver(this);
    TANDREL_DelNodeUpdateObserver(this);
}

void DeviceBodyDlg::showEvent(QShowEvent* event)
{
    initDeviceListCtrl();
    ModifyBodyViewBase::showEvent(event);
}

void DeviceBodyDlg::initDeviceListCtrl()
{
    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    m_rows.clear();
    QList<QTreeWidgetItem*> rows;
    CPUIterator it;
    while (CLocalNode* node = it.GetNext()) {
        if (!CTypeCheck::IsPU_s(node->GetNodeType()))
            continue;
        auto* row = new QTreeWidgetItem;
        char name[64] = {};
        node->GetNodeName(name, sizeof name);
        row->setText(kName, QString::fromUtf8(name));
        row->setText(kType, Text(TypeKey(node->GetNodeType())));
        SetCounts(row, node);
        char first[64] = {}, second[64] = {};
        node->GetConnectIP(first, sizeof first, second, sizeof second);
        const unsigned short port = PortOf(node);
        if (port != 0) {
            row->setText(kAddress, QString::fromUtf8(first));
            row->setText(kPort, QString::number(port));
        } else {
            row->setText(kAddress, AutoAddress(node->GetNodeID()));
            row->setText(kNumber, QString::fromUtf8(first));
        }
        row->setData(kName, Qt::UserRole, node->GetNodeID());
        row->setCheckState(kName, Qt::Unchecked);
        for (int c = kType; c < kColumns; ++c)
            row->setTextAlignment(c, Qt::AlignCenter);
        rows.push_back(row);
        m_rows.insert(node->GetNodeID(), row);
    }
    m_list->addTopLevelItems(rows);
    // The type names are whole: the column widens beyond its 150 pixels for a longer one.
    int typeWidth = 150;
    for (QTreeWidgetItem* row : rows)
        typeWidth = std::max(typeWidth, m_list->fontMetrics().horizontalAdvance(row->text(kType)) + 24);
    m_list->setColumnWidth(kType, typeWidth);
    for (unsigned int id : m_selected) {
        QTreeWidgetItem* row = GetTreeItemByItemData(id);
        if (!row)
            continue;
        row->setSelected(true);
        row->setCheckState(kName, Qt::Checked);
        if (m_selected.size() == 1)
            m_list->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
    m_list->blockSignals(blocked);
    slot_temSelectionChanged();
}

QTreeWidgetItem* DeviceBodyDlg::GetTreeItemByItemData(const unsigned int& nodeID) const
{
    return m_rows.value(nodeID, nullptr);
}

void DeviceBodyDlg::slot_temSelectionChanged()
{
    const bool blocked = m_list->blockSignals(true);
    m_selected.clear();
    int selected = 0;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        if (row->isSelected()) {
            row->setCheckState(kName, Qt::Checked);
            m_selected.push_back(row->data(kName, Qt::UserRole).toUInt());
            ++selected;
        } else {
            row->setCheckState(kName, Qt::Unchecked);
        }
    }
    m_list->blockSignals(blocked);
    m_change->setEnabled(selected == 1);
    m_delete->setEnabled(selected >= 1);
    const bool headerBlocked = m_headerBox->blockSignals(true);
    m_headerBox->setChecked(selected > 0 && selected == m_list->topLevelItemCount());
    m_headerBox->blockSignals(headerBlocked);
}

void DeviceBodyDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || column != kName)
        return;
    const QVariant state = item->data(kName, Qt::CheckStateRole);
    if (!state.isValid())
        return;
    item->setSelected(state.toInt() == Qt::Checked);
}

void DeviceBodyDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    const bool blocked = m_list->blockSignals(true);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        row->setCheckState(kName, checked ? Qt::Checked : Qt::Unchecked);
        row->setSelected(checked);
    }
    m_list->blockSignals(blocked);
    slot_temSelectionChanged();
}

void DeviceBodyDlg::slot_createDevice()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102021, 0, _tagFunc_Page_Jump_Param());
}

void DeviceBodyDlg::slot_changeDevice()
{
    // The one device ticked and highlighted.
    const unsigned int id = m_selected.size() == 1 ? m_selected.front() : 0;
    if (id)
        CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102024, id, _tagFunc_Page_Jump_Param());
}

void DeviceBodyDlg::slot_deleteDevice()
{
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, &m_selected);
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102025, 0, param);
}

void DeviceBodyDlg::slot_itemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item || !CShortcutIterator(0x102024).HasItem())
        return;
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102024, item->data(kName, Qt::UserRole).toUInt(),
                                                         _tagFunc_Page_Jump_Param());
}

void DeviceBodyDlg::UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char connected)
{
    if (CTypeCheck::IsPU_s(nodeType))
        emit sig_UpdateConnectState(nodeID, connected != 0);
}

void DeviceBodyDlg::ModifyItem(const CLocalNode*, const CLocalNode* newNode, CConfigPack&)
{
    if (newNode && CTypeCheck::IsPU_s(newNode->GetNodeType()))
        emit sig_UpdateCounts(newNode->GetNodeID());
}

void DeviceBodyDlg::slot_UpdateConnectState(unsigned long nodeID, bool connected)
{
    COneNodeIterator it(static_cast<unsigned int>(nodeID));
    CLocalNode* node = it.GetNode();
    if (!node || !CTypeCheck::IsPU_s(node->GetNodeType()) || PortOf(node) != 0)
        return;
    QTreeWidgetItem* row = GetTreeItemByItemData(static_cast<unsigned int>(nodeID));
    if (!row)
        return;
    QString text;
    if (!connected) {
        text = QStringLiteral("0.0.0.0(%1)").arg(Text("IDCS_AUTO_GET"));
    } else {
        CNetNodeIterator nets(static_cast<unsigned int>(nodeID));
        CNetNode* net = nets.GetNext();
        if (!net)
            return;
        text = QHostAddress(qFromBigEndian(net->GetPeerIP())).toString() + QLatin1Char('(') + Text("IDCS_AUTO_GET") +
               QLatin1Char(')');
    }
    if (row->text(kAddress) != text)
        row->setText(kAddress, text);
}

void DeviceBodyDlg::slot_UpdateCounts(unsigned long nodeID)
{
    COneNodeIterator it(static_cast<unsigned int>(nodeID));
    CLocalNode* node = it.GetNode();
    if (!node || PortOf(node) != 0)
        return;
    if (QTreeWidgetItem* row = GetTreeItemByItemData(static_cast<unsigned int>(nodeID)))
        SetCounts(row, node);
}

void DeviceBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int x = width() / 5;
    const int w = width() * 4 / 5;
    m_toolStrip->setGeometry(x, 145, w - 7, 32);
    m_list->setGeometry(x, 180, w - 7, height() - 46 - 180);
    m_frame->setGeometry(x, 145, w - 6, height() - 45 - 145);
    m_frame->lower();
}
