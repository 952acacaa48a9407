#include "corvane/devices/DeviceSearchOnLiveDlg.h"

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "pingwen/Pingwen.h"
#include "tandrel/NodeIterator.h"

#include <QGroupBox>
#include <QHeaderView>

#include <algorithm>

namespace {

QString tr_(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

enum Detail { kType, kMac, kVersion, kAddress, kMask, kPort };

const char* TypeKey(unsigned int nodeType)
{
    switch (nodeType) {
    case 0x102:
        return "IDCS_BEX_DVR";
    case 0x103:
        return "IDCS_BEX_IPC";
    case 0x105:
        return "IDCS_OTHER_DEVICE_TYPE";
    case 0x106:
        return "IDCS_OTHER_DEVICE_TYPE2";
    default:
        return nullptr;
    }
}

bool Listed(unsigned int nodeType)
{
    return nodeType == 0x102 || nodeType == 0x103 || nodeType == 0x105 || nodeType == 0x106;
}

// A row's record travels in its user role as an address: set and read only by these two.
void SetRecordOf(QTreeWidgetItem* item, _DEVICE_ONLIVE_INFO_* record)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
}

_DEVICE_ONLIVE_INFO_* RecordOf(const QTreeWidgetItem* item)
{
    return item ? reinterpret_cast<_DEVICE_ONLIVE_INFO_*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void FillRow(QTreeWidgetItem* item, const _DEVICE_ONLIVE_INFO_& record)
{
    item->setText(0, record.ip);
    item->setText(1, QString::number(record.port));
    item->setText(2, record.mac);
    for (int c = 0; c < 3; ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
}

const DeviceSearchOnLiveDlg::SearchBackend kLibrary = {&PINGWEN_Initial, &PINGWEN_Quit, &PINGWEN_Search_Start,
                                                         &PINGWEN_Search_Stop};
const DeviceSearchOnLiveDlg::SearchBackend* g_backend = &kLibrary;

} // namespace

DeviceSearchOnLiveDlg* DeviceSearchOnLiveDlg::m_pInstance = nullptr;

void DeviceSearchOnLiveDlg::SetSearchBackend(const SearchBackend* backend)
{
    g_backend = backend ? backend : &kLibrary;
}

DeviceSearchOnLiveDlg::DeviceSearchOnLiveDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_list(new VistaTreeWidget(this))
    , m_showAdded(new BEXCheckBox(tr_("IDCS_SHOW_ADDED_DEVCIE"), this))
    , m_deviceGroup(new QGroupBox(tr_("IDCS_DEVICE_INFO"), this))
    , m_netGroup(new QGroupBox(tr_("IDCS_NET_INFO"), this))
    , m_refresh(new BEXPushButton(tr_("IDCS_REFRESH"), this))
    , m_ok(new BEXPushButton(tr_("IDCS_OK"), this))
    , m_quit(new BEXPushButton(tr_("IDCS_QUIT"), this))
{
    qRegisterMetaType<_DEVICE_ONLIVE_INFO_>("_DEVICE_ONLIVE_INFO_");
    const QString title = tr_("IDCS_SEARCH_ONLINE_DEVICE");
    setWindowTitle(title);
    setTitle(title);

    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr_("IDCS_DEVC_IP_ADDRESS"), tr_("IDCS_PORT_NUM"), tr_("IDCS_MAC_ADDRESS")});
    m_list->setColumnWidth(0, 150);
    m_list->setColumnWidth(1, 80);
    m_list->setColumnWidth(2, 150);
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setDefaultAlignment(Qt::AlignCenter);

    const char* keys[6] = {"IDCS_DEVICE_TYPE",     "IDCS_MAC",         "IDCS_SOFTWARE_VERSION",
                           "IDCS_DEVC_IP_ADDRESS", "IDCS_SUBNET_MASK", "IDCS_DATA_PORT"};
    for (int i = 0; i < 6; ++i) {
        QWidget* group = i < 3 ? m_deviceGroup : m_netGroup;
        m_labels[i] = new BEXLabel(tr_(keys[i]), group);
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_edits[i] = new BEXLineEdit(group);
        m_edits[i]->setEnabled(false);
    }
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_Enter);
    connect(m_quit, &QPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_Cancel);
    // The highlighted row is the one shown and chosen, not Qt's current row.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this]() { slot_currentItemChanged(HighlightedRow(m_list), nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &DeviceSearchOnLiveDlg::slot_itemDoubleClicked);
    connect(m_showAdded, &QCheckBox::toggled, this, &DeviceSearchOnLiveDlg::slot_displayAddDevice);
    connect(m_refresh, &QPushButton::clicked, this, &DeviceSearchOnLiveDlg::slot_refreshDevice);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &DeviceSearchOnLiveDlg::slot_sortColumn);
    connect(this, &DeviceSearchOnLiveDlg::sig_recvOnlineDeviceInfo, this,
            &DeviceSearchOnLiveDlg::slot_recvOnlineDeviceInfo, Qt::QueuedConnection);
    resize(700, 390);

    m_pInstance = this;
    g_backend->initial();
    g_backend->start(&DeviceSearchOnLiveDlg::SearchOnliveDeviceProc);
}

DeviceSearchOnLiveDlg::~DeviceSearchOnLiveDlg()
{
    // No report runs once the search has stopped; only then do the records go.
    g_backend->stop();
    g_backend->quit();
    m_pInstance = nullptr;
    m_rows.clear();
    m_list->clear();
    ClearRecords();
}

void DeviceSearchOnLiveDlg::ClearRecords()
{
    for (_DEVICE_ONLIVE_INFO_* r : m_records)
        delete r;
    m_records.clear();
}

std::vector<BEXLineEdit*> DeviceSearchOnLiveDlg::detailEdits() const
{
    return std::vector<BEXLineEdit*>(m_edits, m_edits + 6);
}

void DeviceSearchOnLiveDlg::SearchOnliveDeviceProc(const char* mac, const char* ip, const char* mask, const char*,
                                                   const char*, const char*, unsigned int nodeType,
                                                   unsigned int port, const char* version, int event, const char*)
{
    DeviceSearchOnLiveDlg* dialog = m_pInstance;
    if (!dialog)
        return;
    _DEVICE_ONLIVE_INFO_ record;
    record.mac = QString::fromUtf8(mac);
    record.ip = QString::fromUtf8(ip);
    record.netMask = QString::fromUtf8(mask);
    record.softVersion = QString::fromUtf8(version);
    record.nodeType = nodeType;
    record.port = port;
    record.event = static_cast<unsigned int>(event);
    emit dialog->sig_recvOnlineDeviceInfo(record, event, dialog->m_generation);
}

void DeviceSearchOnLiveDlg::InsertSorted(QTreeWidgetItem* item)
{
    if (!m_inOrder) {
        m_list->addTopLevelItem(item);
        m_list->sortItems(0, m_sortOrder);
        m_inOrder = true;
        return;
    }
    // The list is in order: one row goes in after its equals, as the stable sort would place it.
    const QString key = item->text(0);
    int low = 0;
    int high = m_list->topLevelItemCount();
    while (low < high) {
        const int mid = (low + high) / 2;
        const QString other = m_list->topLevelItem(mid)->text(0);
        const bool before = m_sortOrder == Qt::AscendingOrder ? key < other : other < key;
        if (before)
            high = mid;
        else
            low = mid + 1;
    }
    m_list->insertTopLevelItem(low, item);
}

void DeviceSearchOnLiveDlg::slot_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ record, int event, unsigned int generation)
{
    if (generation != m_generation || !Listed(record.nodeType))
        return;
    if (event == 1) {
        if (!m_showAdded->isChecked() && ExistedDevice(record.ip, record.port))
            return;
        auto* owned = new _DEVICE_ONLIVE_INFO_(record);
        m_records.push_back(owned);
        auto* item = new QTreeWidgetItem;
        FillRow(item, *owned);
        SetRecordOf(item, owned);
        InsertSorted(item);
        m_rows.insert(owned->mac, item);
        return;
    }
    if (event != 2 && event != 3)
        return;
    QTreeWidgetItem* item = m_rows.value(record.mac, nullptr);
    if (!item)
        return;
    _DEVICE_ONLIVE_INFO_* owned = RecordOf(item);
    if (event == 2) {
        m_rows.remove(record.mac);
        delete item;
        m_records.erase(std::remove(m_records.begin(), m_records.end(), owned), m_records.end());
        delete owned;
        return;
    }
    if (owned->ip != record.ip)
        m_inOrder = false;
    *owned = record;
    FillRow(item, *owned);
    if (item->isSelected())
        slot_currentItemChanged(item, nullptr);
}

void DeviceSearchOnLiveDlg::slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    const _DEVICE_ONLIVE_INFO_* r = RecordOf(current);
    if (!r) {
        for (BEXLineEdit* e : m_edits)
            e->clear();
        return;
    }
    const char* key = TypeKey(r->nodeType);
    m_edits[kType]->setText(key ? tr_(key) : QString());
    m_edits[kMac]->setText(r->mac);
    m_edits[kVersion]->setText(r->softVersion);
    m_edits[kAddress]->setText(r->ip);
    m_edits[kMask]->setText(r->netMask);
    m_edits[kPort]->setText(QString::number(r->port));
    for (BEXLineEdit* e : m_edits)
        e->setCursorPosition(0);
}

void DeviceSearchOnLiveDlg::Choose(QTreeWidgetItem* item)
{
    const _DEVICE_ONLIVE_INFO_* r = RecordOf(item);
    if (!r) {
        Zanth_MessageBox::Warning(tr_("IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE"), this);
        return;
    }
    m_chosen = *r;
    accept();
}

void DeviceSearchOnLiveDlg::slot_Enter()
{
    Choose(HighlightedRow(m_list));
}

void DeviceSearchOnLiveDlg::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    Choose(item);
}

void DeviceSearchOnLiveDlg::slot_Cancel()
{
    reject();
}

void DeviceSearchOnLiveDlg::slot_displayAddDevice(bool)
{
    slot_refreshDevice();
}

void DeviceSearchOnLiveDlg::slot_refreshDevice()
{
    g_backend->stop();
    // Reports still queued from the stopped search carry the old generation and are dropped.
    ++m_generation;
    m_list->clear();
    m_rows.clear();
    m_inOrder = true;
    ClearRecords();
    g_backend->start(&DeviceSearchOnLiveDlg::SearchOnliveDeviceProc);
}

void DeviceSearchOnLiveDlg::slot_sortColumn(int column)
{
    if (column != 0)
        return;
    // The list is kept in the current order already, so a click shows the other one.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_list->sortItems(0, m_sortOrder);
    m_inOrder = true;
}

bool DeviceSearchOnLiveDlg::GetCurDevInfo(_DEVICE_ONLIVE_INFO_& out)
{
    out = m_chosen;
    return true;
}

bool DeviceSearchOnLiveDlg::ExistedDevice(const QString& ip, unsigned int port)
{
    const QByteArray wanted = ip.toUtf8();
    CPUIterator it;
    while (it.HasNext()) {
        CLocalNode* node = it.GetNext();
        if (!node)
            continue;
        char address[128] = {};
        if (!node->GetConnectIP(address, sizeof(address) - 1, nullptr, 0))
            continue;
        if (wanted != QByteArray(address))
            continue;
        unsigned short nodePort = 0;
        if (node->GetPort(nodePort) && nodePort == port)
            return true;
    }
    return false;
}

void DeviceSearchOnLiveDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int top = 40;
    const int listW = 384;
    const int buttonsTop = h - 44;
    m_list->setGeometry(12, top, listW, buttonsTop - top - 34);
    m_showAdded->setGeometry(12, buttonsTop - 28, listW, 22);

    int labelW = 0;
    for (BEXLabel* l : m_labels)
        labelW = std::max(labelW, l->fontMetrics().horizontalAdvance(l->text()));
    const int groupX = 12 + listW + 10;
    const int groupW = w - groupX - 12;
    labelW = std::min(labelW + 6, groupW / 2);
    const int groupH = (buttonsTop - top - 10) / 2;
    m_deviceGroup->setGeometry(groupX, top, groupW, groupH);
    m_netGroup->setGeometry(groupX, top + groupH + 10, groupW, groupH);
    for (int i = 0; i < 6; ++i) {
        const int row = i % 3;
        const int y = 24 + row * 34;
        m_labels[i]->setGeometry(10, y, labelW, 24);
        m_edits[i]->setGeometry(14 + labelW, y, groupW - labelW - 24, 24);
    }
    const int bw = 90;
    m_quit->setGeometry(w - 12 - bw, buttonsTop + 6, bw, 30);
    m_ok->setGeometry(w - 12 - 2 * bw - 10, buttonsTop + 6, bw, 30);
    m_refresh->setGeometry(12, buttonsTop + 6, bw, 30);
}
