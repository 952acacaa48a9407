#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"

#include <algorithm>

#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

const Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

CruiseThread::CruiseThread(DeviceMonitorSpotPTZCruiseSetupDlg* page) : m_page(page)
{
    // Taken on the GUI thread: the thread never reads the page's records.
    if (!page)
        return;
    m_channel = page->channelNodeId();
    m_wait = page->m_dwellWait;
    if (const _CRUISE_ENTRY_* record = page->m_previewed) {
        m_hasRecord = true;
        m_points = record->points;
    }
}

void CruiseThread::run()
{
    if (!m_page || !m_hasRecord || m_points.empty())
        return;
    CAppPTZCtrl* ptz = CAppPTZCtrl::Instance();
    for (;;) {
        for (const _CRUISE_PRESET_POINT_& point : m_points) {
            if (!m_page->m_previewing)
                return;
            ptz->PTZControlPresetGo(m_channel, point.speed, unsigned(point.preset));
            m_wait(m_page->m_wake, DeviceMonitorSpotPTZCruiseSetupDlg::DwellMilliseconds(point.dwellTime));
        }
    }
}

DeviceMonitorSpotPTZCruiseSetupDlg::DeviceMonitorSpotPTZCruiseSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotPTZCruiseSetupDlg"));
    m_dwellWait = [](CMyEvent& wake, unsigned int ms) { wake.WaitEvent(ms); };
    initWidget();
    connect(m_add, &QPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_addCruise);
    connect(m_modify, &QPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_modifyCruise);
    connect(m_preview, &QPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_previewCruise);
    connect(m_delete, &QPushButton::clicked, this, &DeviceMonitorSpotPTZCruiseSetupDlg::slot_deleteCruise);
    // The highlighted row decides: Qt's current row may be one the operator let go.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { slot_itemClicked(HighlightedRow(m_list), 0); });
    setMainTitle(Text("IDCS_DEVC_SET_MP_CRUISE_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_CRUISE_ILLUSTRATE"));
    m_ptz = CAppPTZCtrl::Instance();
    m_body->hide();
}

DeviceMonitorSpotPTZCruiseSetupDlg::~DeviceMonitorSpotPTZCruiseSetupDlg()
{
    StopPreview();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::initWidget()
{
    m_list = new VistaTreeWidget(m_body);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({Text("IDCS_DEVC_SERIAL_NUMBER"), Text("IDCS_DEVC_CRUISE_LINE_NAME")});
    m_list->setColumnWidth(0, 110);
    m_add = new BEXPushButton(Text("IDCS_DEVC_ADD"), m_body);
    m_modify = new BEXPushButton(Text("IDCS_DEVC_MODIFY"), m_body);
    m_preview = new BEXPushButton(Text("IDCS_DEVC_PREVIEW"), m_body);
    m_delete = new BEXPushButton(Text("IDCS_DEVC_DELETE"), m_body);
    okButton()->setText(Text("IDCS_SAVE"));
}

unsigned int DeviceMonitorSpotPTZCruiseSetupDlg::DwellMilliseconds(int seconds)
{
    // A dwell of 0 would send go-to commands in a tight loop.
    const long long ms = std::max(1LL, static_cast<long long>(seconds)) * 1000;
    return static_cast<unsigned int>(std::min<long long>(ms, INFINITE - 1LL));
}

QString DeviceMonitorSpotPTZCruiseSetupDlg::SetRequestParamer() const
{
    CXmlParse request;
    const QDomElement ptz = request.AddElement(BeginRequest(request), QStringLiteral("ptz"), QString());
    AddEmpty(request, request.AddElement(ptz, QStringLiteral("presets"), QString()), {"preset"});
    AddEmpty(request, request.AddElement(ptz, QStringLiteral("cruises"), QString()), {"cruise"});
    return EndRequest(request);
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_CRUISE_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

void DeviceMonitorSpotPTZCruiseSetupDlg::ClearRecords()
{
    m_list->clear();
    m_records.clear();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::ResetParamer()
{
    StopPreview();
    ClearRecords();
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_config.listCruise.clear();
    m_config.listDwellTime.clear();
    m_presets = XML_DEVICE_INFO::_PRESET_INFO_();
}

_CRUISE_ENTRY_* DeviceMonitorSpotPTZCruiseSetupDlg::RecordOf(const QTreeWidgetItem* row)
{
    return row ? static_cast<_CRUISE_ENTRY_*>(row->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::AppendRow(_CRUISE_ENTRY_* record)
{
    auto* row = new QTreeWidgetItem;
    row->setText(0, QString::number(m_list->topLevelItemCount() + 1));
    row->setText(1, record->name);
    row->setTextAlignment(0, kCentred);
    row->setTextAlignment(1, kCentred);
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(record)));
    m_list->addTopLevelItem(row);
}

void DeviceMonitorSpotPTZCruiseSetupDlg::EnableRowButtons(bool on)
{
    for (BEXPushButton* button : {m_modify, m_preview, m_delete})
        button->setEnabled(on);
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::InitialParamer()
{
    StopPreview();
    ClearRecords();
    m_config = XML_DEVICE_INFO::_CRUISE_CONFIG_();
    m_document.GetPTZCruiseInfoByChNum(m_channelIndex, m_config);
    m_presets = XML_DEVICE_INFO::_PRESET_INFO_();
    m_document.GetPTZPresetInfoByChNum(m_channelIndex, m_presets);
    // A speed range that would fill the point dialog with more choices than a list holds.
    if (static_cast<long long>(m_config.nDwellSpeedMax) - m_config.nDwellSpeedMin >= MAX_LIST_ENTRIES)
        m_config.nDwellSpeedMax = m_config.nDwellSpeedMin + MAX_LIST_ENTRIES - 1;
    for (const XML_DEVICE_INFO::_CRUISE_ITEM_& item : m_config.listCruise) {
        if (int(m_records.size()) == MAX_CRUISES)
            break;
        auto record = std::make_unique<_CRUISE_ENTRY_>();
        record->index = item.nIndex;
        record->name = item.strName;
        for (const auto& p : item.listPoint) {
            _CRUISE_PRESET_POINT_ point;
            point.preset = p.nPresetIndex;
            point.speed = p.nDwellSpeed;
            point.dwellTime = p.nDwellTime;
            record->points.push_back(point);
        }
        record->point_count = int(record->points.size());
        AppendRow(record.get());
        m_records.push_back(std::move(record));
    }
    EnableRowButtons(false);
    m_add->setVisible(!m_config.bFixedCount);
    m_delete->setVisible(!m_config.bFixedCount);
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    if (!item) {
        EnableRowButtons(false);
        return;
    }
    const bool previewed = m_previewed && RecordOf(item) == m_previewed;
    m_preview->setText(Text(previewed ? "IDCS_DEVC_STOP" : "IDCS_DEVC_PREVIEW"));
    EnableRowButtons(true);
}

bool DeviceMonitorSpotPTZCruiseSetupDlg::EditCruise(const char* title, const _CRUISE_ENTRY_* record, QString& name,
                                                    std::list<_CRUISE_PRESET_POINT_>& points)
{
    MonitorSpotPTZCruiseAddDlg dialog(Text(title), nullptr);
    if (record)
        dialog.SetNameReadOnly(m_config.bNameReadOnly);
    dialog.m_presetMaxNum = m_config.nCruisePointMaxCount;
    if (record)
        dialog.SetCruiseName(record->name);
    dialog.SetDwellTimeSpeedInfo(m_config.listDwellTime, m_config.nDwellSpeedMin, m_config.nDwellSpeedMax);
    std::list<_CRUISE_PRESET_POINT_> start = record ? record->points : std::list<_CRUISE_PRESET_POINT_>();
    dialog.InitialInfo(m_presets.listPreset, start);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.GetCurisePresetInfo(name, points);
    // The dialog's point names are its own.
    for (_CRUISE_PRESET_POINT_& point : points)
        point.name.clear();
    return true;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_addCruise()
{
    // Compared as the device's number sign-extended: a negative limit never refuses.
    const unsigned long long limit = static_cast<unsigned long long>(static_cast<long long>(m_config.nCruiseMaxCount));
    if (static_cast<unsigned long long>(m_records.size()) >= limit) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_CRUISE_MAX_NUM").arg(m_config.nCruiseMaxCount), this);
        return;
    }
    auto record = std::make_unique<_CRUISE_ENTRY_>();
    if (!EditCruise("IDCS_DEVC_ADD_CRUISE", nullptr, record->name, record->points))
        return;
    record->point_count = int(record->points.size());
    AppendRow(record.get());
    m_records.push_back(std::move(record));
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_modifyCruise()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    _CRUISE_ENTRY_* record = RecordOf(row);
    if (m_previewing && record == m_previewed)
        HanddlePreviewOperate();
    if (!record)
        return;
    QString name;
    std::list<_CRUISE_PRESET_POINT_> points;
    if (!EditCruise("IDCS_DEVC_CHANGE_CRUISE", record, name, points))
        return;
    record->name = name;
    record->points = points;
    record->point_count = int(points.size());
    row->setText(1, name);
    row->setTextAlignment(1, kCentred);
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_deleteCruise()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    if (_CRUISE_ENTRY_* record = RecordOf(row)) {
        if (m_previewing && record == m_previewed)
            HanddlePreviewOperate();
        const auto found = std::find_if(m_records.begin(), m_records.end(),
                                        [record](const std::unique_ptr<_CRUISE_ENTRY_>& r) { return r.get() == record; });
        if (found != m_records.end())
            m_records.erase(found);
    }
    delete row;
    for (int n = 0; n < m_list->topLevelItemCount(); ++n)
        m_list->topLevelItem(n)->setText(0, QString::number(n + 1));
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    EnableRowButtons(false);
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_previewCruise()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    _CRUISE_ENTRY_* record = RecordOf(row);
    if (record && m_previewing && record != m_previewed)
        HanddlePreviewOperate();
    HanddlePreviewOperate();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::HanddlePreviewOperate()
{
    if (m_previewing) {
        StopPreview();
        return;
    }
    m_previewed = RecordOf(HighlightedRow(m_list));
    if (!m_previewed)
        return;
    m_preview->setText(Text("IDCS_DEVC_STOP"));
    // A stop that came while no dwell ran left the signal.
    m_wake.ResetEvent();
    m_previewing = true;
    m_thread = new CruiseThread(this);
    m_thread->start();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::StopPreview()
{
    if (!m_previewing && !m_thread)
        return;
    m_previewing = false;
    m_wake.SetEvent();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_preview->setText(Text("IDCS_DEVC_PREVIEW"));
    m_previewed = nullptr;
}

void DeviceMonitorSpotPTZCruiseSetupDlg::slot_Enter()
{
    StopPreview();
    std::list<XML_DEVICE_INFO::_CRUISE_ITEM_> items;
    int position = 0;
    for (const auto& record : m_records) {
        XML_DEVICE_INFO::_CRUISE_ITEM_ item;
        item.nIndex = m_config.bFixedCount ? record->index : position;
        ++position;
        CAppHelper::StringCutBytesByUTF8(record->name, NAME_MAX_BYTES);
        item.strName = record->name;
        for (const _CRUISE_PRESET_POINT_& point : record->points) {
            XML_DEVICE_INFO::_CRUISE_POINT_ITEM_ p;
            p.nPresetIndex = point.preset;
            p.nDwellSpeed = point.speed;
            p.nDwellTime = point.dwellTime;
            item.listPoint.push_back(p);
        }
        items.push_back(item);
    }
    m_document.SetPTZCruiseInfoByChNum(m_channelIndex, items);
    SaveDocument();
}

void DeviceMonitorSpotPTZCruiseSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    m_list->setGeometry(420, 20, 315, 210);
    m_list->setColumnWidth(0, 110);
    const int xs[] = {420, 505, 590, 670};
    BEXPushButton* buttons[] = {m_add, m_modify, m_preview, m_delete};
    for (int n = 0; n < 4; ++n)
        buttons[n]->setGeometry(xs[n], 240, 65, 32);
    cancelButton()->setGeometry(590, 340, 90, 32);
    okButton()->setGeometry(690, 340, 90, 32);
}
