#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupSysDlg.h"

#include <QFontMetrics>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

#include "corvane/users/ScheduleSelectLocalDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"

DeviceMonitorSpotRecordSetupSysDlg::DeviceMonitorSpotRecordSetupSysDlg(QWidget* parent)
    : DeviceMonitorSpotClientPageBase("IDCS_DEVC_SYSTEM_LOCAL_RECORD", parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotRecordSetupSysDlg"));
    m_streamLabel = new BEXLabel(Text("IDCS_DEVC_RECORD_STREAM"), m_body);
    m_streams = new BEXComboBox(m_body);
    m_schedule = new BEXPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_body);
    connect(m_schedule, &QPushButton::clicked, this, &DeviceMonitorSpotRecordSetupSysDlg::slot_scheduleClicked);
    connect(m_streams, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceMonitorSpotRecordSetupSysDlg::slot_changeStream);
    setMainTitle(Text("IDCS_SET_MP_RECORD_SYS_S"));
    setChildTitle(Text("IDCS_SET_MP_RECORD_SYS"));
}

void DeviceMonitorSpotRecordSetupSysDlg::ResetParamer()
{
    DeviceMonitorSpotClientPageBase::ResetParamer();
    m_chosenScheduleId = 0;
}

bool DeviceMonitorSpotRecordSetupSysDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    m_storedScheduleId = 0;
    const bool allowed = OpenClientPage(nodeId, param, "IDCS_DEVC_SET_MP_FRONT_PARAMETER_S");
    COneNodeIterator it(nodeId);
    CLocalNode* node = it.GetNode();
    if (node && CTypeCheck::IsChannel_s(node->GetNodeType()))
        node->GetRecordSchedule(m_storedScheduleId);
    m_chosenScheduleId = m_storedScheduleId;
    SetSysStream(node);
    if (allowed)
        ShowLoaded();
    return true;
}

void DeviceMonitorSpotRecordSetupSysDlg::SetSysStream(CLocalNode* node)
{
    const QSignalBlocker blocker(m_streams);
    m_streams->clear();
    m_streamIndex = -1;
    if (!node)
        return;
    const int count = int(std::min<unsigned int>(node->GetChStreamCount(), MAX_STREAMS));
    const int recorded = node->GetRecordStream();
    int current = 0;
    for (int i = 0; i < count; ++i) {
        char text[64] = {};
        node->GetChStreamInfo(i, text, sizeof text);
        QString shown = QString::fromUtf8(text, int(strnlen(text, sizeof text)));
        if (shown.contains(QLatin1String("MAINSTREAM")))
            shown = Text("IDCS_MAIN_STREAM_TIP");
        else if (shown.contains(QLatin1String("SUBSTREAM")))
            shown = Text("IDCS_SUB_STREAM_TIP");
        // A channel of one stream records it as the sub stream type.
        const int type = count == 1 ? 2 : i + 1;
        m_streams->addItem(shown, type);
        if (type == recorded)
            current = i;
    }
    if (count > 0)
        m_streams->setCurrentIndex(current);
    m_streamIndex = m_streams->currentIndex();
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_scheduleClicked()
{
    ScheduleSelectLocalDlg picker(m_chosenScheduleId, nullptr);
    if (picker.exec() != QDialog::Accepted)
        return;
    if (picker.IsCreateSchedule()) {
        CFunPageShortcutManager::Instance()->ExecuteShortcut(CREATE_SCHEDULE_PAGE, 0, _tagFunc_Page_Jump_Param());
        return;
    }
    m_chosenScheduleId = picker.GetCurScheduleID();
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_changeStream(int index)
{
    if (m_streams->count() == 2 && index == 0 &&
        Zanth_MessageBox::Question(Text("IDCS_PROMPT_RECODE_STREAM_MAY_FAILED"), this) != Zanth_MessageBox::BTN_OK) {
        const QSignalBlocker blocker(m_streams);
        m_streams->setCurrentIndex(m_streamIndex);
        return;
    }
    m_streamIndex = index;
}

bool DeviceMonitorSpotRecordSetupSysDlg::SaveSysRecordConfig()
{
    if (m_channelNodeId == 0)
        return false;
    CreateConfigPack();
    bool built = true;
    if (m_chosenScheduleId != m_storedScheduleId)
        built = CARROW_ApplyRecSchedule(*configPack(), m_channelNodeId, m_chosenScheduleId);
    if (built && m_streams->currentIndex() >= 0 && m_streams->currentData().toInt() >= 0)
        built = CARROW_SetRecStream(*configPack(), m_channelNodeId, m_streams->currentData().toInt());
    const bool committed = Commit(built);
    ReleaseConfigPack();
    return committed;
}

void DeviceMonitorSpotRecordSetupSysDlg::slot_Enter()
{
    m_closeAfterSave = 1;
    // A pack that could not be built is shown, and the page stays.
    if (CheckChannel() && SaveSysRecordConfig())
        slot_Cancel();
}

void DeviceMonitorSpotRecordSetupSysDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotClientPageBase::resizeEvent(event);
    int top = PlaceSection();
    const int width = QFontMetrics(m_streamLabel->font()).horizontalAdvance(m_streamLabel->text()) + 10;
    m_streamLabel->setGeometry(kLeft + 20, top, width, 26);
    m_streams->setGeometry(kLeft + 30 + width, top, 200, 26);
    top += 46;
    m_schedule->setGeometry(kLeft + 20, top, std::max(120, QFontMetrics(m_schedule->font()).horizontalAdvance(m_schedule->text()) + 24), 32);
    PlaceButtons(top);
}
