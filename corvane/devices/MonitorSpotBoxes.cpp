#include "corvane/devices/MonitorSpotBoxes.h"

#include "corvane/devicexml/NodeArea.h"
#include "corvane/devices/DeviceTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/TypeCheck.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QFrame>
#include <QHash>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace DEVICE {

namespace {

QString NameOf(CLocalNode* node, bool full, int size)
{
    QByteArray buffer(size, '\0');
    if (full)
        node->GetNodeFullName(buffer.data(), size);
    else
        node->GetNodeName(buffer.data(), size);
    return QString::fromUtf8(buffer.constData());
}

bool IsCamera(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

void PlaceButtons(QWidget* box, QPushButton* ok, QPushButton* cancel)
{
    ok->setGeometry(box->width() - 210, box->height() - 50, 90, 30);
    cancel->setGeometry(box->width() - 110, box->height() - 50, 90, 30);
}

} // namespace

// ---- AMMAddRelateMonitorSpotBox

AMMAddRelateMonitorSpotBox::AMMAddRelateMonitorSpotBox(int mode, std::set<unsigned int>& linked, QWidget* parent)
    : CustomDialog(parent)
    , m_cameras(linked)
    , m_mode(mode)
    , m_prompt(new BEXLabel(this))
    , m_tree(new CheckBoxTreeWidget(this))
    , m_ok(new BEXPushButton(Text("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(Text(mode == 0 ? "IDCS_ADD_ASSOCIATE_LIVE_MP" : "IDCS_ADD_ASSOCIATE_RECORD_MP"));
    m_prompt->setText(Text(mode == 0 ? "IDCS_SELECT_ALARM_ASSOCIATE_LIVE_MP" : "IDCS_SELECT_ALARM_ASSOCIATE_RECORD_MP"));
    m_tree->setHeaderHidden(true);

    QHash<unsigned int, QTreeWidgetItem*> items;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        const unsigned int id = node->GetNodeID();
        if (m_cameras.count(id))
            continue;
        const CTypeCheck type(node->GetNodeType());
        QString icon;
        QString text;
        if (type.IsArea()) {
            icon = QStringLiteral(":/skin/home.png");
            text = NameOf(node, false, 128);
        } else if (type.IsChannel()) {
            icon = QStringLiteral(":/skin/camera.png");
            text = NameOf(node, true, 128);
        } else {
            continue;
        }
        // A channel of a device added into an area stands under that area.
        const unsigned int parentID = AreaHoldingNode(node);
        QTreeWidgetItem* item = nullptr;
        if (parentID == 0) {
            item = new QTreeWidgetItem(m_tree);
        } else {
            QTreeWidgetItem* parentItem = items.value(parentID);
            if (!parentItem)
                continue;
            item = new QTreeWidgetItem(parentItem);
        }
        item->setText(0, text);
        item->setIcon(0, QIcon(icon));
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, id);
        if (!items.contains(id))
            items.insert(id, item);
    }
    m_tree->expandAll();
    m_tree->resizeToContents();

    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &AMMAddRelateMonitorSpotBox::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &AMMAddRelateMonitorSpotBox::slot_cancel);
    resize(420, 560);
}

void AMMAddRelateMonitorSpotBox::GetAddMonitorSpot(std::set<unsigned int>& chosen) const
{
    chosen = m_cameras;
}

void AMMAddRelateMonitorSpotBox::slot_Enter()
{
    std::set<unsigned int> chosen;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked)
            continue;
        const unsigned int id = (*it)->data(0, Qt::UserRole).toUInt();
        if (IsCamera(id))
            chosen.insert(id);
    }
    const std::size_t total = m_cameras.size() + chosen.size();
    if (m_mode == 0 && total >= 5) {
        Zanth_MessageBox::Error(Text("IDCS_SENSOR_MAX_TRIGGER_MP_D").arg(4));
        return;
    }
    if (m_mode == 1 && total >= 17) {
        Zanth_MessageBox::Error(Text("IDCS_SENSOR_MAX_TRIGGER_MP_RECORD_D").arg(16));
        return;
    }
    m_cameras = chosen;
    accept();
}

void AMMAddRelateMonitorSpotBox::slot_cancel()
{
    reject();
}

void AMMAddRelateMonitorSpotBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_prompt->setGeometry(20, 45, width() - 40, 26);
    m_tree->setGeometry(20, 75, width() - 40, height() - 140);
    PlaceButtons(this, m_ok, m_cancel);
}

// ---- MonitorspotRecordResBox

MonitorspotRecordResBox::MonitorspotRecordResBox(int mode, QWidget* parent)
    : CustomDialog(parent)
    , m_tree(new CheckBoxTreeWidget(this))
    , m_ok(new BEXPushButton(Text("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
    , m_mode(mode)
{
    m_tree->setHeaderHidden(true);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &MonitorspotRecordResBox::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &MonitorspotRecordResBox::slot_cancel);
    // A tick by the mouse or by Space; the box's own filling is not one.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_building && item && m_mode == 1)
            SetRecordAlarmList(item);
    });
    BuildTree();
    resize(560, 720);
}

void MonitorspotRecordResBox::SetRecordChIDList(const std::list<unsigned int>& chosen)
{
    m_chosen = chosen;
    BuildTree();
}

void MonitorspotRecordResBox::GetRecordChIDList(std::list<unsigned int>& chosen) const
{
    chosen = m_chosen;
}

void MonitorspotRecordResBox::BuildTree()
{
    const QScopedValueRollback<bool> building(m_building, true);
    m_tree->clear();
    const std::set<unsigned int> chosen(m_chosen.begin(), m_chosen.end());
    QHash<unsigned int, QTreeWidgetItem*> items;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        const unsigned int id = node->GetNodeID();
        const unsigned int parentID = node->GetAreaParentNodeID();
        const CTypeCheck type(node->GetNodeType());
        QTreeWidgetItem* parentItem = items.value(parentID);
        QTreeWidgetItem* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
        item->setData(0, Qt::UserRole, parentID);
        item->setData(0, Qt::UserRole + 1, id);
        if (m_mode == 1)
            item->setCheckState(0, Qt::Unchecked);
        if (type.IsArea())
            item->setIcon(0, QIcon(QStringLiteral(":/skin/home.png")));
        else if (type.IsChannel())
            item->setIcon(0, QIcon(QStringLiteral(":/skin/camera.png")));
        item->setText(0, NameOf(node, parentItem != nullptr, 255));
        if (parentItem && chosen.count(id)) {
            if (m_mode == 2)
                m_tree->setCurrentItem(item);
            else if (m_mode == 1)
                item->setCheckState(0, Qt::Checked);
        }
        if (!items.contains(id))
            items.insert(id, item);
    }
    m_tree->expandAll();
    m_tree->resizeToContents();
}

void MonitorspotRecordResBox::SetRecordAlarmList(QTreeWidgetItem* item)
{
    const unsigned int id = item->data(0, Qt::UserRole + 1).toUInt();
    COneNodeIterator it(id);
    CLocalNode* node = it.GetNode();
    const bool known = node != nullptr;
    if (known) {
        const CTypeCheck type(node->GetNodeType());
        if (!type.IsChannel() && !type.IsAlarmIn())
            return;
    }
    if (item->checkState(0) == Qt::Checked) {
        if (known && std::find(m_chosen.begin(), m_chosen.end(), id) == m_chosen.end())
            m_chosen.push_back(id);
    } else {
        const auto found = std::find(m_chosen.begin(), m_chosen.end(), id);
        if (found != m_chosen.end())
            m_chosen.erase(found);
    }
}

void MonitorspotRecordResBox::slot_Enter()
{
    if (m_mode == 1) {
        // The list follows what the tree shows, also for cameras ticked through their area.
        std::list<unsigned int> visible;
        std::set<unsigned int> shown;
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
            const unsigned int id = (*it)->data(0, Qt::UserRole + 1).toUInt();
            COneNodeIterator one(id);
            CLocalNode* node = one.GetNode();
            if (!node)
                continue;
            const CTypeCheck type(node->GetNodeType());
            if (!type.IsChannel() && !type.IsAlarmIn())
                continue;
            shown.insert(id);
            if ((*it)->checkState(0) == Qt::Checked)
                visible.push_back(id);
        }
        // Chosen IDs that the tree does not show stay chosen, in their order, ahead of the rest.
        std::list<unsigned int> result;
        std::set<unsigned int> taken;
        for (unsigned int id : m_chosen)
            if (!shown.count(id) && taken.insert(id).second)
                result.push_back(id);
        for (unsigned int id : m_chosen)
            if (shown.count(id) && std::find(visible.begin(), visible.end(), id) != visible.end() &&
                taken.insert(id).second)
                result.push_back(id);
        for (unsigned int id : visible)
            if (taken.insert(id).second)
                result.push_back(id);
        m_chosen = result;
    } else if (m_mode == 2) {
        // The highlighted camera, or none: Qt's current row may be one the operator let go.
        const QTreeWidgetItem* row = HighlightedRow(m_tree);
        const unsigned int id = row ? row->data(0, Qt::UserRole + 1).toUInt() : 0u;
        m_chosen.assign(1, IsCamera(id) ? id : 0u);
    }
    if (m_chosen.size() >= 17) {
        Zanth_MessageBox::Warning(Text("IDCS_PROMPT_MAX_TRIGGER_RECORD_MP"), this);
        return;
    }
    accept();
}

void MonitorspotRecordResBox::slot_cancel()
{
    reject();
}

void MonitorspotRecordResBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_tree->setGeometry(20, 45, width() - 40, height() - 110);
    PlaceButtons(this, m_ok, m_cancel);
}

// ---- MonitorSpotPTZAddPresetBox

MonitorSpotPTZAddPresetBox::MonitorSpotPTZAddPresetBox(const QString& title, QWidget* parent)
    : CustomDialog(parent)
    , m_label(new BEXLabel(Text("IDCS_DEVC_NEW_NAME"), this))
    , m_edit(new BEXLineEdit(this))
    , m_ok(new BEXPushButton(Text("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(title);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setMaxLength(32);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &MonitorSpotPTZAddPresetBox::slot_enter);
    connect(m_cancel, &QPushButton::clicked, this, &MonitorSpotPTZAddPresetBox::slot_cancel);
    resize(445, 175);
    m_edit->setFocus();
}

void MonitorSpotPTZAddPresetBox::setName(const QString& name)
{
    m_edit->setText(name);
    m_edit->selectAll();
}

void MonitorSpotPTZAddPresetBox::slot_enter()
{
    QString name = m_edit->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY"));
        return;
    }
    CAppHelper::StringCutBytesByUTF8(name, 32);
    m_name = name;
    accept();
}

void MonitorSpotPTZAddPresetBox::slot_cancel()
{
    reject();
}

void MonitorSpotPTZAddPresetBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    m_label->setGeometry(20, 65, 120, 26);
    m_edit->setGeometry(150, 65, 240, 26);
    PlaceButtons(this, m_ok, m_cancel);
}

// ---- MonitorSpotWnd

MonitorSpotWnd::MonitorSpotWnd(QWidget* parent)
    : QMenu(parent)
    , m_frame(new QFrame(this))
    , m_all(new BEXPushButton(Text("IDCS_DEVC_SELECT_ALL"), m_frame))
    , m_reverse(new BEXPushButton(Text("IDCS_DEVC_REVERSE_SELECT"), m_frame))
    , m_ok(new BEXPushButton(Text("IDCS_DEVC_OK"), m_frame))
{
    m_frame->setStyleSheet(
        QStringLiteral("background-color: rgba(20,25,30,255); border: 1px solid rgb(89,90,90);"));
    connect(m_all, &QPushButton::clicked, this, &MonitorSpotWnd::slot_allSelect);
    connect(m_reverse, &QPushButton::clicked, this, &MonitorSpotWnd::slot_reverseSelect);
    connect(m_ok, &QPushButton::clicked, this, &MonitorSpotWnd::slot_Enter);
    AdjustPos();
}

void MonitorSpotWnd::AddAlarmOut(const std::list<_ALARM_OUT_ITEM_>& items)
{
    clear();
    for (const _ALARM_OUT_ITEM_& item : items) {
        if (m_boxes.count(item.nIndex))
            continue;
        auto* box = new BEXCheckBox(item.strName, m_frame);
        box->setStyleSheet(QStringLiteral("border: none;"));
        box->setChecked(item.bChecked);
        box->show();
        m_boxes[item.nIndex] = box;
    }
    AdjustPos();
}

void MonitorSpotWnd::GetAlarmOut(std::list<_ALARM_OUT_ITEM_>& items) const
{
    for (const auto& entry : m_boxes) {
        _ALARM_OUT_ITEM_ item;
        item.nIndex = entry.first;
        item.bChecked = entry.second->isChecked();
        item.strName = entry.second->text().trimmed();
        items.push_back(item);
    }
}

void MonitorSpotWnd::clear()
{
    for (auto& entry : m_boxes)
        delete entry.second;
    m_boxes.clear();
}

BEXCheckBox* MonitorSpotWnd::checkBox(int index) const
{
    const auto found = m_boxes.find(index);
    return found == m_boxes.end() ? nullptr : found->second;
}

void MonitorSpotWnd::slot_allSelect()
{
    for (auto& entry : m_boxes)
        entry.second->setChecked(true);
}

void MonitorSpotWnd::slot_reverseSelect()
{
    for (auto& entry : m_boxes)
        entry.second->setChecked(!entry.second->isChecked());
}

void MonitorSpotWnd::slot_Enter()
{
    emit sig_sendAlarmOut();
    hide();
}

void MonitorSpotWnd::AdjustPos()
{
    int p = 0;
    for (auto& entry : m_boxes) {
        entry.second->setGeometry(5 + 120 * (p % 4), 5 + 25 * (p / 4), 120, 20);
        ++p;
    }
    const int y = 5 + 25 * (int(m_boxes.size()) / 4);
    // 65 wide at x 285, 355 and 425; a longer text widens its button towards the left.
    int right = 490;
    for (BEXPushButton* button : {m_ok, m_reverse, m_all}) {
        const int w = std::max(65, button->fontMetrics().horizontalAdvance(button->text()) + 16);
        button->setGeometry(right - w, y + 70, w, 30);
        right -= w + 5;
    }
    m_frame->setGeometry(0, 0, 500, y + 110);
    setFixedSize(500, y + 110);
}

} // namespace DEVICE
