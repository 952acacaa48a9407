#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"

#include <QFontMetrics>
#include <QSignalBlocker>

#include <algorithm>

#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/PTZConfigManageWnd.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/qt/AppHelper.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

const Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

int PresetOf(const QTreeWidgetItem* row)
{
    return row->data(0, Qt::UserRole).toInt();
}

// The 1-based position of the row in its list.
int Position(const QTreeWidgetItem* row)
{
    return row->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(row)) + 1;
}

} // namespace

DeviceMonitorSpotPTZPresetSetupDlg::DeviceMonitorSpotPTZPresetSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotPTZPresetSetupDlg"));
    initWidget();
    initConnect();
    setMainTitle(Text("IDCS_DEVC_SET_MP_PRESET_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_PRESET_ILLUSTRATE"));
    m_ptz = CAppPTZCtrl::Instance();
    m_body->hide();
}

void DeviceMonitorSpotPTZPresetSetupDlg::initWidget()
{
    m_ptzPanel = new PTZConfigManageWnd(m_body);
    m_nameLabel = new BEXLabel(Text("IDCS_DEVC_NEW_NAME"), m_body);
    m_nameEdit = new BEXLineEdit(m_body);
    m_nameEdit->setMaxLength(VARIABLE_NAME_BYTES);
    m_rename = new BEXPushButton(Text("IDCS_DEVC_OK"), m_body);
    m_store = new BEXPushButton(Text("IDCS_DEVC_SAVE_POSTION"), m_body);
    m_variableList = new VistaTreeWidget(m_body);
    m_variableList->setColumnCount(2);
    m_variableList->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_PRESET_POINT_NAME")});
    m_variableList->setColumnWidth(0, 110);
    m_variableList->setColumnWidth(1, 150);
    m_variableList->setRootIsDecorated(false);
    m_add = new BEXPushButton(Text("IDCS_DEVC_ADD"), m_body);
    m_changeName = new BEXPushButton(Text("IDCS_DEVC_CHANGE_NAME"), m_body);
    m_delete = new BEXPushButton(Text("IDCS_DEVC_DELETE"), m_body);
    okButton()->setText(Text("IDCS_SAVE"));
}

void DeviceMonitorSpotPTZPresetSetupDlg::initConnect()
{
    connect(m_rename, &QPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItemText);
    connect(m_store, &QPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_savePosition);
    connect(m_add, &QPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_addPreset);
    connect(m_changeName, &QPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_changePresetName);
    connect(m_delete, &QPushButton::clicked, this, &DeviceMonitorSpotPTZPresetSetupDlg::slot_deletePreset);
    // The highlighted rows decide: Qt's current row may be one the operator let go, and focus
    // alone must not move the camera.
    connect(m_variableList, &QTreeWidget::itemSelectionChanged, this,
            [this] { slot_variablePresetCurrentitemClicked(HighlightedRow(m_variableList), nullptr); });
}

QString DeviceMonitorSpotPTZPresetSetupDlg::SetRequestParamer() const
{
    CXmlParse request;
    AddEmpty(request, request.AddElement(BeginRequest(request), QStringLiteral("ptz"), QString()),
             {"presets", "cruises"});
    return EndRequest(request);
}

bool DeviceMonitorSpotPTZPresetSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_PRESET_S", "IDCS_DEVC_REQUESTING_DATA", [this] {
        m_nameEdit->setEnabled(false);
        m_ptzPanel->setNodeID(m_channelNodeId);
        return SetRequestParamer();
    });
}

void DeviceMonitorSpotPTZPresetSetupDlg::DestroyFixedList()
{
    if (!m_fixedList)
        return;
    // The header and its box go with the list.
    delete m_fixedList;
    m_fixedList = nullptr;
    m_header = nullptr;
    m_headerBox = nullptr;
}

void DeviceMonitorSpotPTZPresetSetupDlg::ResetParamer()
{
    DestroyFixedList();
    for (QWidget* w : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_changeName),
                       static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_store)})
        w->setEnabled(false);
    m_variableList->clear();
    m_listedNumbers.clear();
    m_usedPresets.clear();
    m_layout = LAYOUT_NONE;
    m_presetLimit = 0;
    m_nameByteLimit = VARIABLE_NAME_BYTES;
    m_nameReadOnly = false;
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
}

bool DeviceMonitorSpotPTZPresetSetupDlg::InitialParamer()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_document.GetPTZPresetInfoByChNum(m_channelIndex, info);
    const bool fixed = info.bFixedCount;
    m_variableList->setVisible(!fixed);
    for (QWidget* w : {static_cast<QWidget*>(m_add), static_cast<QWidget*>(m_changeName),
                       static_cast<QWidget*>(m_delete)})
        w->setVisible(!fixed);
    for (QWidget* w : {static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_nameEdit),
                       static_cast<QWidget*>(m_store), static_cast<QWidget*>(m_rename)})
        w->setVisible(fixed);
    if (fixed) {
        initFixedPresetInfo();
        m_layout = LAYOUT_FIXED;
        initFixedPresetGeometry();
    } else {
        initVariablePresetInfo();
        m_layout = LAYOUT_VARIABLE;
        initVariablePresetGeometry();
        updateBtnState();
    }
    m_nameReadOnly = info.bNameReadOnly;
    ApplyNameRule();
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotPTZPresetSetupDlg::ApplyNameRule()
{
    const bool fixed = m_layout == LAYOUT_FIXED;
    if (m_nameReadOnly) {
        for (QWidget* w : {static_cast<QWidget*>(m_nameLabel), static_cast<QWidget*>(m_nameEdit),
                           static_cast<QWidget*>(m_rename), static_cast<QWidget*>(m_changeName)})
            w->hide();
    } else if (fixed) {
        m_nameLabel->show();
        m_nameEdit->show();
        m_rename->show();
    } else {
        m_changeName->show();
    }
}

int DeviceMonitorSpotPTZPresetSetupDlg::NameColumn() const
{
    return m_fixedList && m_fixedList->columnCount() == 3 ? 2 : 1;
}

QTreeWidgetItem* DeviceMonitorSpotPTZPresetSetupDlg::NewRow(int serial, const QString& name, int nameColumn,
                                                            int preset)
{
    auto* row = new QTreeWidgetItem;
    row->setText(nameColumn - 1, QString::number(serial));
    row->setText(nameColumn, name);
    row->setTextAlignment(nameColumn - 1, kCentred);
    row->setTextAlignment(nameColumn, kCentred);
    row->setData(0, Qt::UserRole, preset);
    return row;
}

void DeviceMonitorSpotPTZPresetSetupDlg::initFixedPresetInfo()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_document.GetPTZPresetInfoByChNum(m_channelIndex, info);
    DestroyFixedList();
    if (!info.listPreset.empty()) {
        m_fixedList = new VistaTreeWidget(m_body);
        m_fixedList->setRootIsDecorated(false);
        const bool switches = info.listPreset.front().strSwitch != CXmlParse::NODE_NOT_EXIST;
        if (switches) {
            m_header = new CheckBoxHeaderView(Qt::Horizontal, m_body);
            m_fixedList->setHeader(m_header);
            m_fixedList->setColumnCount(3);
            m_fixedList->setHeaderLabels(
                {Text("IDCS_DEVC_ENABLE"), Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_PRESET_POINT_NAME")});
            m_fixedList->setColumnWidth(0, 80);
            m_fixedList->setColumnWidth(1, 110);
            m_fixedList->setColumnWidth(2, 150);
            m_header->show();
            m_headerBox = new BEXCheckBox(m_header);
            m_headerBox->setStyleSheet(QStringLiteral("BEXCheckBox::indicator { width: 15px; height: 15px; }"));
            m_header->setSectionWidget(0, m_headerBox);
        } else {
            m_fixedList->setColumnCount(2);
            m_fixedList->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_PRESET_POINT_NAME")});
            m_fixedList->setColumnWidth(0, 110);
            m_fixedList->setColumnWidth(1, 150);
        }
        const int nameColumn = NameColumn();
        bool all = true;
        int serial = 0;
        for (const auto& preset : info.listPreset) {
            if (serial == MAX_PRESETS)
                break;
            QTreeWidgetItem* row = NewRow(++serial, preset.strName, nameColumn, preset.nIndex);
            row->setData(0, ROLE_READ_NAME, preset.strName);
            if (switches) {
                row->setCheckState(0, preset.bSwitch ? Qt::Checked : Qt::Unchecked);
                all = all && preset.bSwitch;
            }
            m_fixedList->addTopLevelItem(row);
        }
        if (m_headerBox)
            m_headerBox->setChecked(all);
        if (m_headerBox)
            connect(m_headerBox, &QAbstractButton::toggled, this,
                    &DeviceMonitorSpotPTZPresetSetupDlg::slot_changeHeaderCheckBoxState);
        connect(m_fixedList, &QTreeWidget::itemSelectionChanged, this,
                [this] { slot_changeTreeItem(HighlightedRow(m_fixedList)); });
        connect(m_fixedList, &QTreeWidget::itemChanged, this,
                &DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetItemChanged);
        connect(m_fixedList, &QTreeWidget::itemDoubleClicked, this,
                &DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetDoubleClicked);
        m_fixedList->show();
    }
    // Without a usable limit the names keep what the device stores.
    m_nameByteLimit = info.nNameMaxLen > 0 ? info.nNameMaxLen : VARIABLE_NAME_BYTES;
    m_nameEdit->setMaxLength(m_nameByteLimit);
    m_nameEdit->clear();
    m_nameEdit->setEnabled(false);
    m_store->setEnabled(false);
    m_rename->setEnabled(false);
}

void DeviceMonitorSpotPTZPresetSetupDlg::initVariablePresetInfo()
{
    XML_DEVICE_INFO::_PRESET_INFO_ info;
    m_document.GetPTZPresetInfoByChNum(m_channelIndex, info);
    XML_DEVICE_INFO::_CRUISE_CONFIG_ cruises;
    m_document.GetPTZCruiseInfoByChNum(m_channelIndex, cruises);
    m_usedPresets.clear();
    for (const auto& cruise : cruises.listCruise)
        for (const auto& point : cruise.listPoint)
            m_usedPresets.insert(point.nPresetIndex);
    {
        const QSignalBlocker blocker(m_variableList);
        m_variableList->clear();
    }
    m_listedNumbers.clear();
    for (const auto& preset : info.listPreset) {
        if (m_variableList->topLevelItemCount() == MAX_PRESETS)
            break;
        const int serial = m_variableList->topLevelItemCount() + 1;
        const QSignalBlocker blocker(m_variableList);
        m_variableList->addTopLevelItem(NewRow(serial, preset.strName, 1, preset.nIndex));
        m_listedNumbers.insert(preset.nIndex, serial);
    }
    m_presetLimit = std::max(0, std::min<int>(info.nMaxCount, MAX_PRESETS));
    m_nameByteLimit = VARIABLE_NAME_BYTES;
    m_nameEdit->setMaxLength(VARIABLE_NAME_BYTES);
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItem(QTreeWidgetItem* item)
{
    m_nameEdit->setText(item ? item->text(NameColumn()) : QString());
    for (QWidget* w : {static_cast<QWidget*>(m_nameEdit), static_cast<QWidget*>(m_rename),
                       static_cast<QWidget*>(m_store)})
        w->setEnabled(item != nullptr);
    ApplyNameRule();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeTreeItemText()
{
    QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY"), this);
        return;
    }
    CAppHelper::StringCutBytesByUTF8(name, m_nameByteLimit);
    QTreeWidgetItem* row = m_fixedList ? HighlightedRow(m_fixedList) : nullptr;
    if (!row)
        return;
    const QSignalBlocker blocker(m_fixedList);
    row->setText(NameColumn(), name);
    row->setData(0, ROLE_RENAMED, true);
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    if (!m_fixedList)
        return;
    for (int n = 0; n < m_fixedList->topLevelItemCount(); ++n)
        m_fixedList->topLevelItem(n)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetItemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0 || !m_headerBox || !item->data(0, Qt::CheckStateRole).isValid())
        return;
    int checked = 0;
    for (int n = 0; n < m_fixedList->topLevelItemCount(); ++n)
        checked += m_fixedList->topLevelItem(n)->checkState(0) == Qt::Checked;
    const QSignalBlocker blocker(m_headerBox);
    m_headerBox->setChecked(checked == m_fixedList->topLevelItemCount());
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_fixedPresetDoubleClicked(QTreeWidgetItem* item, int)
{
    if (item)
        m_ptz->PTZControlPresetGo(m_channelNodeId, m_ptzPanel->GetSpeed(), unsigned(Position(item)));
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_savePosition()
{
    QTreeWidgetItem* row = m_fixedList ? HighlightedRow(m_fixedList) : nullptr;
    if (row)
        m_ptz->PTZControlPresetSet(m_channelNodeId, m_ptzPanel->GetSpeed(), unsigned(Position(row)));
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_variablePresetCurrentitemClicked(QTreeWidgetItem* current,
                                                                              QTreeWidgetItem*)
{
    if (current)
        m_ptz->PTZControlPresetGo(m_channelNodeId, m_ptzPanel->GetSpeed(), unsigned(PresetOf(current)));
    updateBtnState();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_addPreset()
{
    const int rows = m_variableList->topLevelItemCount();
    if (rows >= m_presetLimit) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_IPC_MAX_PRESET_COUNT"), this);
        return;
    }
    int number = 0;
    while (number < m_presetLimit && m_listedNumbers.contains(number))
        ++number;
    if (number == m_presetLimit) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_IPC_MAX_PRESET_COUNT"), this);
        return;
    }
    DEVICE::MonitorSpotPTZAddPresetBox box(Text("IDCS_DEVC_ADD_PRESET"), this);
    if (box.exec() != QDialog::Accepted)
        return;
    // The row stands for a stored position: none without the store.
    if (!m_ptz->PTZControlPresetSet(m_channelNodeId, m_ptzPanel->GetSpeed(), unsigned(number))) {
        Zanth_MessageBox::Error(
            CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(CSysHelper::GetLastError())), this);
        return;
    }
    const QSignalBlocker blocker(m_variableList);
    m_variableList->addTopLevelItem(NewRow(rows + 1, box.getNewName(), 1, number));
    m_listedNumbers.insert(number, rows + 1);
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_changePresetName()
{
    QTreeWidgetItem* row = HighlightedRow(m_variableList);
    if (!row) {
        Zanth_MessageBox::Warning(Text("IDCS_DEVC_PROMPT_SELECT_PRESET"), this);
        return;
    }
    DEVICE::MonitorSpotPTZAddPresetBox box(Text("IDCS_DEVC_CHANGE_PRESET_NAME"), this);
    box.setName(row->text(1));
    if (box.exec() == QDialog::Accepted)
        row->setText(1, box.getNewName());
    updateBtnState();
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_deletePreset()
{
    QTreeWidgetItem* row = HighlightedRow(m_variableList);
    if (!row) {
        Zanth_MessageBox::Warning(Text("IDCS_DEVC_PROMPT_SELECT_PRESET"), this);
        return;
    }
    const int preset = PresetOf(row);
    if (m_usedPresets.count(preset)) {
        Zanth_MessageBox::Warning(Text("IDCS_DEVC_PRESET_IS_USED"), this);
        return;
    }
    m_listedNumbers.remove(preset);
    {
        // No row becomes current on the way, so the camera is not moved.
        const QSignalBlocker blocker(m_variableList);
        m_variableList->setCurrentItem(nullptr);
        delete row;
        m_variableList->clearSelection();
    }
    for (int n = 0; n < m_variableList->topLevelItemCount(); ++n)
        m_variableList->topLevelItem(n)->setText(0, QString::number(n + 1));
    updateBtnState();
}

void DeviceMonitorSpotPTZPresetSetupDlg::updateBtnState()
{
    const bool chosen = !m_variableList->selectedItems().isEmpty();
    m_changeName->setEnabled(chosen);
    m_delete->setEnabled(chosen);
}

void DeviceMonitorSpotPTZPresetSetupDlg::SetVariablePresetInfo(XML_DEVICE_INFO::_PRESET_INFO_& info) const
{
    for (int n = 0; n < m_variableList->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* row = m_variableList->topLevelItem(n);
        XML_DEVICE_INFO::_PRESET_ITEM_ item;
        item.nIndex = PresetOf(row);
        item.bSwitch = false;
        item.strName = row->text(1).trimmed();
        CAppHelper::StringCutBytesByUTF8(item.strName, VARIABLE_NAME_BYTES);
        info.listPreset.push_back(item);
    }
}

void DeviceMonitorSpotPTZPresetSetupDlg::SetFixedPresetInfo(XML_DEVICE_INFO::_PRESET_INFO_& info) const
{
    if (!m_fixedList)
        return;
    const bool switches = m_fixedList->columnCount() == 3;
    for (int n = 0; n < m_fixedList->topLevelItemCount(); ++n) {
        const QTreeWidgetItem* row = m_fixedList->topLevelItem(n);
        XML_DEVICE_INFO::_PRESET_ITEM_ item;
        item.nIndex = PresetOf(row);
        item.bSwitch = switches && row->checkState(0) == Qt::Checked;
        if (row->data(0, ROLE_RENAMED).toBool()) {
            item.strName = row->text(NameColumn()).trimmed();
            CAppHelper::StringCutBytesByUTF8(item.strName, m_nameByteLimit);
        } else {
            item.strName = row->data(0, ROLE_READ_NAME).toString();
        }
        info.listPreset.push_back(item);
    }
}

void DeviceMonitorSpotPTZPresetSetupDlg::slot_Enter()
{
    if (m_layout == LAYOUT_FIXED || m_layout == LAYOUT_VARIABLE) {
        XML_DEVICE_INFO::_PRESET_INFO_ info;
        if (m_layout == LAYOUT_FIXED)
            SetFixedPresetInfo(info);
        else
            SetVariablePresetInfo(info);
        m_document.SetPTZPresetInfoByChNum(m_channelIndex, info);
    }
    SaveDocument();
}

void DeviceMonitorSpotPTZPresetSetupDlg::adjustPosition()
{
    m_previewLabel->setGeometry(55, 10, 360, 310);
    int top = 335;
    for (LinkButton* button : m_paneLinks) {
        button->setGeometry(60, top, QFontMetrics(button->font()).horizontalAdvance(button->text()), 20);
        top += 25;
    }
    m_body->setMinimumSize(1010, 335 + 25 * m_paneLinks.size());
    m_ptzPanel->setGeometry(430, 20, 183, 310);
    cancelButton()->setGeometry(790, 400, 90, 32);
    okButton()->setGeometry(890, 400, 90, 32);
    if (m_layout == LAYOUT_FIXED)
        initFixedPresetGeometry();
    else
        initVariablePresetGeometry();
}

void DeviceMonitorSpotPTZPresetSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    adjustPosition();
}

void DeviceMonitorSpotPTZPresetSetupDlg::initFixedPresetGeometry()
{
    if (m_fixedList)
        m_fixedList->setGeometry(640, 10, 370, 290);
    const int w = QFontMetrics(m_nameLabel->font()).horizontalAdvance(m_nameLabel->text());
    m_nameLabel->setGeometry(640, 310, w, 30);
    m_nameEdit->setGeometry(650 + w, 310, 130, 28);
    m_rename->setGeometry(795 + w, 310, 70, 30);
    m_store->setGeometry(880 + w, 310, 90, 32);
}

void DeviceMonitorSpotPTZPresetSetupDlg::initVariablePresetGeometry()
{
    m_variableList->setGeometry(640, 10, 370, 290);
    m_add->setGeometry(645, 305, 90, 32);
    m_changeName->setGeometry(765, 305, 90, 32);
    m_delete->setGeometry(915, 305, 90, 32);
}
