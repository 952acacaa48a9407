#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"

#include <QItemSelectionModel>

#include <algorithm>

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

namespace {

// The right-hand column: e-mail details and PTZ linkage.
constexpr int kRightLabelX = 620;
constexpr int kRightLabelWidth = 150;
constexpr int kRightControlX = 780;

// Holds the box's signals while the page fills it.
class Quiet
{
public:
    explicit Quiet(QObject* o) : m_o(o), m_was(o->blockSignals(true)) {}
    ~Quiet() { m_o->blockSignals(m_was); }

private:
    QObject* m_o;
    bool m_was;
};

BEXLabel* RightLabel(const QString& text, QWidget* parent)
{
    auto* label = new BEXLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

DeviceAlarmInTriggerAndScheduleConfigDlg::DeviceAlarmInTriggerAndScheduleConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceAlarmInTriggerAndScheduleConfigDlg"));
    initWidget();
    initConnect();
    setMainTitle(Text("IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_ILLUSTRATE"));
    m_body->hide();
}

DeviceAlarmInTriggerAndScheduleConfigDlg::~DeviceAlarmInTriggerAndScheduleConfigDlg() = default;

void DeviceAlarmInTriggerAndScheduleConfigDlg::initWidget()
{
    m_sensorLabel = RightLabel(Text("IDCS_DEVC_ALARM_IN"), m_body);
    m_sensor = new BEXComboBox(m_body);
    m_switch = new BEXCheckBox(Text("IDCS_DEVC_ENABLE_ALARM_IN"), m_body);
    m_scheduleLabel = RightLabel(Text("IDCS_DEVC_SCHEDULE_SCHEME"), m_body);
    m_schedule = new BEXPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_body);
    m_typeLabel = RightLabel(Text("IDCS_DEVC_TYPE"), m_body);
    m_type = new BEXComboBox(m_body);
    m_holdTimeLabel = RightLabel(Text("IDCS_DEVC_DURATION_SECOND"), m_body);
    m_holdTime = new BEXComboBox(m_body);
    m_heading = RightLabel(Text("IDCS_DEVC_DEVICE_LOCAL_ALARM_CONFIG"), m_body);
    m_line = new QWidget(m_body);
    m_line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(89,90,90), "
                                         "stop:1 rgba(89,90,90,0));"));
    m_alarmOutLabel = RightLabel(Text("IDCS_DEVC_TRIGGER_ALARM"), m_body);
    m_alarmOut = new BEXPushButton(Text("IDCS_DEVC_SELECT_ALARM_OUT"), m_body);
    m_recordLabel = RightLabel(Text("IDCS_DEVC_TRIGGER_RECORD"), m_body);
    m_record = new BEXPushButton(Text("IDCS_DEVC_SELECT_RECORD_MP"), m_body);
    m_bigViewLabel = RightLabel(Text("IDCS_DEVC_BIG_SCREEN_ALARM"), m_body);
    m_bigView = new BEXComboBox(m_body);
    m_buzzer = new BEXCheckBox(Text("IDCS_DEVC_AUDIO_ALARM"), m_body);
    m_email = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), m_body);
    // The one caption of these pages under a bare key.
    m_sms = new BEXCheckBox(LANGUAGE_SRC_GetResourceString("sms"), m_body);

    m_receiversLabel = new BEXLabel(Text("IDCS_RECEIVE_EMAIL_ADDRESS"), m_body);
    m_receiversLabel->setTextFormat(Qt::PlainText);
    m_receivers = new VistaTreeWidget(m_body);
    m_header = new CheckBoxHeaderView(Qt::Horizontal, m_receivers);
    m_receivers->setHeader(m_header);
    m_receivers->setColumnCount(1);
    m_receivers->setHeaderLabels({Text("IDCS_DEVC_RECEIVE_EMAIL_ADDRESS")});
    m_header->setStretchLastSection(true);
    m_receivers->setRootIsDecorated(false);
    m_receivers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_headerBox = new BEXCheckBox(QString(), m_header);
    m_header->setSectionWidget(0, m_headerBox);
    m_picture = new BEXCheckBox(Text("IDCS_SEND_PICTURE"), m_body);
    m_subjectLabel = new BEXLabel(Text("IDCS_EMAIL_SUBJECT"), m_body);
    m_subjectLabel->setTextFormat(Qt::PlainText);
    m_subject = new BEXLineEdit(m_body);
    m_subject->setMaxLength(255);
    m_bodyLabel = new BEXLabel(Text("IDCS_EMAIL_CONCENT"), m_body);
    m_bodyLabel->setTextFormat(Qt::PlainText);
    m_body_text = new BEXLineEdit(m_body);
    m_body_text->setMaxLength(255);

    m_ptzHeading = new BEXLabel(Text("IDCS_DEVC_PTZ_TRIGGER"), m_body);
    m_ptzHeading->setTextFormat(Qt::PlainText);
    const char* ptzLabels[3] = {"IDCS_DEVC_CHANNEL", "IDCS_DEVC_TYPE", "IDCS_DEVC_NUMBER"};
    for (int i = 0; i < 3; ++i)
        m_ptzLabels[i] = RightLabel(Text(ptzLabels[i]), m_body);
    m_ptzChannel = new BEXComboBox(m_body);
    m_ptzType = new BEXComboBox(m_body);
    m_ptzNumber = new BEXComboBox(m_body);
    m_menu = new DEVICE::MonitorSpotWnd(m_body);
    m_menu->hide();
    initGeometry();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::initConnect()
{
    using Combo = void (QComboBox::*)(int);
    connect(m_sensor, static_cast<Combo>(&QComboBox::currentIndexChanged), this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeSensor);
    connect(m_schedule, &QPushButton::clicked, this, &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_scheduleClicked);
    connect(m_alarmOut, &QPushButton::clicked, this, &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_alarmOutClicked);
    connect(m_record, &QPushButton::clicked, this, &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_recordClicked);
    connect(m_menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_getResult);
    connect(m_ptzChannel, static_cast<Combo>(&QComboBox::currentIndexChanged), this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzChannel);
    connect(m_ptzType, static_cast<Combo>(&QComboBox::currentIndexChanged), this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzType);
    connect(m_headerBox, &QCheckBox::toggled, this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeHeaderCheckBoxState);
    connect(m_receivers, &QTreeWidget::itemChanged, this, &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemChanged);
    connect(m_receivers, &QTreeWidget::itemSelectionChanged, this,
            &DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemSelectionChanged);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::initGeometry()
{
    auto row = [](int i) { return kTop + i * kRowHeight; };
    const std::pair<QWidget*, QWidget*> rows[] = {
        {m_sensorLabel, m_sensor}, {nullptr, m_switch},     {m_scheduleLabel, m_schedule}, {m_typeLabel, m_type},
        {m_holdTimeLabel, m_holdTime}, {m_heading, m_line}, {m_alarmOutLabel, m_alarmOut}, {m_recordLabel, m_record},
        {m_bigViewLabel, m_bigView}, {nullptr, m_buzzer},   {nullptr, m_email},            {nullptr, m_sms},
    };
    int i = 0;
    for (const auto& r : rows) {
        if (r.first)
            r.first->setGeometry(kLabelX, row(i), kLabelWidth, 28);
        r.second->setGeometry(kControlX, row(i), kControlWidth, 28);
        ++i;
    }
    m_line->setGeometry(kControlX, row(5) + 14, 260, 1);
    m_receiversLabel->setGeometry(kRightLabelX, row(0), 400, 28);
    m_receivers->setGeometry(kRightLabelX, row(0) + 30, 400, 130);
    m_receivers->setColumnWidth(0, 398);
    m_picture->setGeometry(kRightLabelX, row(4), 300, 28);
    m_subjectLabel->setGeometry(kRightLabelX, row(5), kRightLabelWidth, 28);
    m_subject->setGeometry(kRightControlX, row(5), 240, 28);
    m_bodyLabel->setGeometry(kRightLabelX, row(6), kRightLabelWidth, 28);
    m_body_text->setGeometry(kRightControlX, row(6), 240, 28);
    m_ptzHeading->setGeometry(kRightLabelX, row(7) + 10, 300, 28);
    BEXComboBox* ptz[3] = {m_ptzChannel, m_ptzType, m_ptzNumber};
    for (int p = 0; p < 3; ++p) {
        m_ptzLabels[p]->setGeometry(kRightLabelX, row(8 + p), kRightLabelWidth, 28);
        ptz[p]->setGeometry(kRightControlX, row(8 + p), 240, 28);
    }
    DevicePage::PlaceButtons(m_cancel, m_ok, kRightControlX + 40, row(12));
    m_body->setMinimumSize(1040, row(12) + 40);
}

bool DeviceAlarmInTriggerAndScheduleConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    if (OpenForDevice(nodeId, param, "IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_S")) {
        QString request = SetRequestParamer();
        GetConfig(nodeId, request);
    }
    return true;
}

QString DeviceAlarmInTriggerAndScheduleConfigDlg::SetRequestParamer() const
{
    unsigned int inputs = 0;
    {
        COneNodeIterator it(m_dwDevID);
        if (CLocalNode* node = it.GetNode())
            inputs = static_cast<unsigned short>(node->GetSensorInNum());
    }
    CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    QDomElement sensors = request.AddElement(request.GetRootEment(), QStringLiteral("sensors"), QString());
    static const char* const kItems[] = {"name",          "switch",     "buzzer",      "type",
                                         "hold_time_list_sec", "alarmout_mask", "record_mask", "big_view_mask",
                                         "email",         "sms",        "ptz_trigger"};
    for (unsigned int i = 0; i < inputs; ++i) {
        QDomElement sensor = request.AddElement(sensors, QStringLiteral("sensor"), QString());
        request.AddAttribute(sensor, QStringLiteral("index"), QString::number(i));
        for (const char* item : kItems)
            request.AddElement(sensor, QLatin1String(item), QString());
        QDomElement schedule = request.AddElement(sensor, QStringLiteral("schedule"), QString());
        request.AddElement(schedule, QStringLiteral("week"), QString());
    }
    request.AddElement(request.GetRootEment(), QStringLiteral("email_info"), QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::ResetCtrlContext()
{
    m_current = -1;
    m_ptzChannel_current = -1;
    m_alarmOutList.clear();
    m_recordList.clear();
    m_week.clear();
    m_ptz.clear();
    m_emailDetails = false;
    m_subjectLimit = 255;
    m_bodyLimit = 255;
    for (BEXCheckBox* box : {m_switch, m_buzzer, m_email, m_sms, m_picture, m_headerBox}) {
        Quiet quiet(box);
        box->setChecked(false);
    }
    for (BEXLineEdit* edit : {m_subject, m_body_text}) {
        edit->setMaxLength(255);
        edit->clear();
    }
    for (BEXComboBox* box : {m_sensor, m_type, m_holdTime, m_bigView, m_ptzChannel, m_ptzType, m_ptzNumber}) {
        Quiet quiet(box);
        box->clear();
    }
    m_ptzNumber->setEnabled(true);
    {
        Quiet quiet(m_receivers);
        m_receivers->clear();
    }
    // Every row as on a new page until the reply and the shown input hide their own.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_holdTimeLabel, m_holdTime, m_alarmOutLabel, m_alarmOut, m_recordLabel, m_record, m_bigViewLabel,
             m_bigView, m_buzzer, m_sms, m_receiversLabel, m_receivers, m_picture, m_subjectLabel, m_subject,
             m_bodyLabel, m_body_text})
        w->show();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::GetConfigInfo()
{
    ResetCtrlContext();
    m_nDevType = m_xmlParse.GetDeviceType();
    m_channelNum = m_xmlParse.GetChannelNum();
    m_sensorNum = m_xmlParse.GetSensorNum();
    m_alarmOutNum = m_xmlParse.GetAlarmOutNum();
    {
        Quiet quiet(m_sensor);
        for (int i = 0; i < m_sensorNum; ++i) {
            XML_DEVICE_INFO::_SENSOR_INFO_ info;
            m_xmlParse.GetSensorInfoBySensorNum(i, info);
            m_sensor->addItem(info.name, info.index);
        }
        m_sensor->setCurrentIndex(-1);
    }
    XML_DEVICE_INFO::_SENSOR_INFO_ first;
    const bool hasFirst = m_xmlParse.GetSensorInfoBySensorNum(0, first);
    const bool hasHold = !hasFirst || first.hold_time_sel != CXmlParse::NODE_NOT_EXIST;
    m_holdTimeLabel->setVisible(hasHold);
    m_holdTime->setVisible(hasHold);
    if (hasHold)
        DevicePage::FillHoldTimes(m_holdTime, first.hold_time_list, first.hold_time_sel.toInt());
    for (const XML_DEVICE_INFO::_ID_VALUE_& choice : first.type_list) {
        if (choice.text == QLatin1String("NO"))
            m_type->addItem(Text("IDCS_DEVC_ALWAYS_OPEN"), choice.id);
        else if (choice.text == QLatin1String("NC"))
            m_type->addItem(Text("IDCS_DEVC_ALWAYS_CLOSE"), choice.id);
        if (choice.id == first.type_sel && m_type->count())
            m_type->setCurrentIndex(m_type->count() - 1);
    }
    m_smsSupported = !hasFirst || first.sms != CXmlParse::NODE_NOT_EXIST;
    m_sms->setVisible(m_smsSupported);
    // A camera has none of the recorder's rows; any other device keeps them shown.
    const bool camera = m_nDevType == CXmlParse::DEVICE_TYPE_IPC;
    for (QWidget* w : std::initializer_list<QWidget*>{m_recordLabel, m_record, m_bigViewLabel, m_bigView, m_buzzer})
        w->setVisible(!camera);
    if (m_sensor->count())
        m_sensor->setCurrentIndex(0);  // shows input 0
    ShowPTZTriggerInfo(hasFirst && !first.ptz_trigger.empty());
    m_body->show();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::ShowPTZTriggerInfo(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_ptzHeading, m_ptzLabels[0], m_ptzLabels[1], m_ptzLabels[2],
                                                      m_ptzChannel, m_ptzType, m_ptzNumber})
        w->setVisible(show);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::ShowEmailDetails(bool show)
{
    m_emailDetails = show;
    for (QWidget* w : std::initializer_list<QWidget*>{m_receiversLabel, m_receivers, m_picture, m_subjectLabel,
                                                      m_subject, m_bodyLabel, m_body_text})
        w->setVisible(show);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeSensor(int index)
{
    SetSensorRes(m_current);
    m_current = index;
    InitSensorRes(index);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::InitSensorRes(int n)
{
    if (n < 0)
        return;
    XML_DEVICE_INFO::_SENSOR_INFO_ info;
    m_xmlParse.GetSensorInfoBySensorNum(n, info);
    m_switch->setChecked(info.switch_on);
    // A choice the input does not make shows the first entry, not the input shown before.
    for (const std::pair<BEXComboBox*, int>& choice :
         {std::make_pair(m_type, info.type_sel), std::make_pair(m_holdTime, info.hold_time_sel.toInt())})
        choice.first->setCurrentIndex(qMax(0, choice.first->findData(choice.second)));

    const int maskChannels = qMin(m_channelNum, DevicePage::kMaskEntries);
    if (info.big_view_mask == CXmlParse::NODE_NOT_EXIST) {
        m_bigViewLabel->hide();
        m_bigView->hide();
        m_bigView->clear();
    } else {
        m_bigViewLabel->show();
        m_bigView->show();
        m_bigView->clear();
        m_bigView->addItem(Text("IDCS_DEVC_NULL"), -1);
        const uint64_t mask = DevicePage::MaskFromText(info.big_view_mask);
        const QString name = Text("IDCS_DEVC_MONITOR_POINT_D");
        for (int c = 0; c < maskChannels; ++c) {
            m_bigView->addItem(name.arg(c + 1), c);
            if ((mask >> c) & 1u)
                m_bigView->setCurrentIndex(m_bigView->count() - 1);
        }
    }
    const bool hasBuzzer = info.buzzer != CXmlParse::NODE_NOT_EXIST;
    m_buzzer->setVisible(hasBuzzer);
    m_buzzer->setChecked(hasBuzzer && info.buzzer == QLatin1String("on"));
    m_sms->setChecked(info.sms == QLatin1String("yes"));
    const bool hasOutputs = info.alarmout_mask != CXmlParse::NODE_NOT_EXIST;
    m_alarmOutLabel->setVisible(hasOutputs);
    m_alarmOut->setVisible(hasOutputs);
    m_alarmOutList.clear();
    if (hasOutputs)
        m_alarmOutList = DevicePage::AlarmOutsFromMask(DevicePage::MaskFromText(info.alarmout_mask), m_alarmOutNum);
    m_recordList = DevicePage::AlarmOutsFromMask(info.record_mask, m_channelNum, "IDCS_DEVC_MONITOR_POINT_D");

    const XML_DEVICE_INFO::_EMAIL_TRIGGER_INFO_& mail = info.email_trigger;
    m_email->setChecked(mail.bEnable);
    ShowEmailDetails(mail.bAppendInfo);
    // Filled also while hidden: nothing of the input or device before stays in them.
    {
        {
            Quiet quiet(m_receivers);
            m_receivers->clear();
            for (const XML_DEVICE_INFO::_RECEIVER_INFO_& r : mail.listReceiver) {
                auto* row = new QTreeWidgetItem(m_receivers);
                row->setText(0, r.email_addr);
                row->setData(0, Qt::UserRole, r.id);
                const bool chosen =
                    std::find(mail.listEmailID.begin(), mail.listEmailID.end(), r.id) != mail.listEmailID.end();
                row->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
            }
        }
        // Selection follows the ticks.
        m_syncingReceivers = true;
        for (int i = 0; i < m_receivers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_receivers->topLevelItem(i);
            row->setSelected(row->checkState(0) == Qt::Checked);
        }
        m_syncingReceivers = false;
        slot_itemSelectionChanged();
        m_picture->setChecked(mail.bAttachment);
        // Without a limit from the device the edits keep their 255 characters.
        m_subjectLimit = mail.nTitleMaxLen;
        m_subject->setMaxLength(m_subjectLimit > 0 ? m_subjectLimit : 255);
        m_subject->setText(mail.strTitle == CXmlParse::NODE_NOT_EXIST ? QString() : mail.strTitle);
        m_bodyLimit = mail.nContextMaxLen;
        m_body_text->setMaxLength(m_bodyLimit > 0 ? m_bodyLimit : 255);
        m_body_text->setText(mail.strContext == CXmlParse::NODE_NOT_EXIST ? QString() : mail.strContext);
    }
    m_ptzChannel_current = -1;
    m_ptz = info.ptz_trigger;
    InitPtzTriggerInfo();
    initSensorSchWeek(n);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetSensorRes(int n)
{
    if (n < 0)
        return;
    XML_DEVICE_INFO::_SENSOR_INFO_ info;
    info.switch_on = m_switch->isChecked();
    info.type_sel = m_type->currentIndex() >= 0 ? m_type->currentData().toInt() : 0;
    info.hold_time_sel = QString::number(m_holdTime->currentIndex() >= 0 ? m_holdTime->currentData().toInt() : 0);
    info.buzzer = m_buzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    info.sms = m_sms->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    const int bigView = m_bigView->currentIndex() >= 0 ? m_bigView->currentData().toInt() : -1;
    const bool listed = bigView >= 0 && bigView < m_channelNum && bigView < DevicePage::kMaskEntries;
    info.big_view_mask = QString::number(listed ? uint64_t(1) << bigView : uint64_t(0));
    info.alarmout_mask = QString::number(DevicePage::MaskFromAlarmOuts(m_alarmOutList));
    info.record_mask = DevicePage::MaskFromAlarmOuts(m_recordList);
    info.email_trigger.bEnable = m_email->isChecked();
    if (m_email->isChecked() && m_emailDetails) {
        info.email_trigger.bAttachment = m_picture->isChecked();
        for (int i = 0; i < m_receivers->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = m_receivers->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked)
                info.email_trigger.listEmailID.push_back(row->data(0, Qt::UserRole).toInt());
        }
        // Cut after the trim; a limit the device did not state cuts nothing.
        QString subject = m_subject->text().trimmed();
        DevicePage::CutToDeviceLimit(subject, m_subjectLimit);
        info.email_trigger.strTitle = subject;
        QString body = m_body_text->text().trimmed();
        DevicePage::CutToDeviceLimit(body, m_bodyLimit);
        info.email_trigger.strContext = body;
    }
    SavePtzTriggerInfo();
    info.ptz_trigger = m_ptz;
    m_xmlParse.SetSensorInfoBySensorNum(n, info);
    SetSensorSchWeek(n);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::InitPtzTriggerInfo()
{
    for (BEXComboBox* box : {m_ptzChannel, m_ptzType, m_ptzNumber}) {
        Quiet quiet(box);
        box->clear();
    }
    m_ptzNumber->setEnabled(true);
    if (m_ptz.empty())
        return;
    {
        Quiet quiet(m_ptzChannel);
        const QString channel = Text("IDCS_DEVC_CHANNEL");
        for (const auto& entry : m_ptz)
            m_ptzChannel->addItem(QStringLiteral("%1%2").arg(channel).arg(entry.first + 1), entry.second.nIndex);
        m_ptzChannel->setCurrentIndex(0);
    }
    m_ptzChannel_current = m_ptzChannel->currentData().toInt();
    {
        Quiet quiet(m_ptzType);
        m_ptzType->clear();
        for (const auto& type : m_ptz.begin()->second.mapType) {
            const QString& name = type.second.strName;
            const char* key = name == QLatin1String("no trigger") ? "IDCS_DEVC_NO_TRIGGER"
                              : name == QLatin1String("preset")   ? "IDCS_DEVC_PRESET_POINT"
                              : name == QLatin1String("cruise")   ? "IDCS_DEVC_CRUISE"
                              : name == QLatin1String("track")    ? "IDCS_DEVC_TRAJECTORY"
                                                                  : nullptr;
            if (key)
                m_ptzType->addItem(Text(key), type.second.nID);
        }
    }
    SetTriggerType();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzChannel(int index)
{
    SavePtzTriggerInfo();
    m_ptzChannel_current = index < 0 ? -1 : m_ptzChannel->itemData(index).toInt();
    SetTriggerType();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SavePtzTriggerInfo()
{
    if (m_ptzChannel_current < 0)
        return;
    XML_DEVICE_INFO::_PTZ_TRIGGER_INFO_& entry = m_ptz[m_ptzChannel_current];
    entry.nSel = m_ptzType->currentIndex() >= 0 ? m_ptzType->currentData().toInt() : entry.nSel;
    entry.nNumber = m_ptzNumber->currentIndex() >= 0 ? m_ptzNumber->currentData().toInt() : entry.nNumber;
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetTriggerType()
{
    if (m_ptzChannel_current < 0)
        return;
    const int found = m_ptzType->findData(m_ptz[m_ptzChannel_current].nSel);
    if (found >= 0) {
        Quiet quiet(m_ptzType);
        m_ptzType->setCurrentIndex(found);
    }
    SetTriggerNum();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzType(int)
{
    SetTriggerNum();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetTriggerNum()
{
    if (m_ptzChannel_current < 0 || m_ptzType->currentIndex() < 0)
        return;
    const XML_DEVICE_INFO::_PTZ_TRIGGER_INFO_& entry = m_ptz[m_ptzChannel_current];
    const int id = m_ptzType->currentData().toInt();
    XML_DEVICE_INFO::_PTZ_TRIGGER_TYPE_ type;
    const auto it = entry.mapType.find(id);
    if (it != entry.mapType.end())
        type = it->second;
    QString prefix;
    if (type.strName == QLatin1String("preset"))
        prefix = Text("IDCS_DEVC_PRESET_POINT");
    else if (type.strName == QLatin1String("cruise"))
        prefix = Text("IDCS_DEVC_CRUISE");
    else if (type.strName == QLatin1String("track"))
        prefix = Text("IDCS_DEVC_TRAJECTORY");
    m_ptzNumber->setEnabled(type.strName != QLatin1String("no trigger"));
    m_ptzNumber->clear();
    for (int k = 0; k < type.nCount; ++k) {
        m_ptzNumber->addItem(QStringLiteral("%1%2").arg(prefix).arg(k + 1), k);
        if (k == entry.nNumber)
            m_ptzNumber->setCurrentIndex(k);
    }
    if (m_ptzNumber->currentIndex() < 0 && m_ptzNumber->count())
        m_ptzNumber->setCurrentIndex(0);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::OpenMenu(int list, BEXPushButton* under)
{
    m_menuList = list;
    m_menu->AddAlarmOut(list == 0 ? m_alarmOutList : m_recordList);
    m_menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_alarmOutClicked()
{
    OpenMenu(0, m_alarmOut);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_recordClicked()
{
    OpenMenu(1, m_record);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_getResult()
{
    std::list<DEVICE::_ALARM_OUT_ITEM_>& list = m_menuList == 0 ? m_alarmOutList : m_recordList;
    list.clear();
    m_menu->GetAlarmOut(list);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    for (int i = 0; i < m_receivers->topLevelItemCount(); ++i)
        m_receivers->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0 || !item->data(0, Qt::CheckStateRole).isValid() || m_syncingReceivers)
        return;
    item->setSelected(item->checkState(0) == Qt::Checked);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemSelectionChanged()
{
    if (m_syncingReceivers)
        return;
    m_syncingReceivers = true;
    int selected = 0;
    for (int i = 0; i < m_receivers->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_receivers->topLevelItem(i);
        row->setCheckState(0, row->isSelected() ? Qt::Checked : Qt::Unchecked);
        selected += row->isSelected();
    }
    m_syncingReceivers = false;
    Quiet quiet(m_headerBox);
    m_headerBox->setChecked(m_receivers->topLevelItemCount() > 0 && selected == m_receivers->topLevelItemCount());
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::initSensorSchWeek(int n)
{
    DeviceWeek::ReadWeek([this](int i, XML_DEVICE_INFO::ScheduleMap& days) {
        return m_xmlParse.GetSensorSchduleInfo(i, days);
    }, n, m_week);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetSensorSchWeek(int n)
{
    DeviceWeek::WriteWeek([this](int i, const XML_DEVICE_INFO::ScheduleMap& days) {
        m_xmlParse.SetSensorSchduleInfo(i, days);
    }, n, m_week);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_scheduleClicked()
{
    if (DevicePage::EditWeek(this, m_week))
        SetSensorSchWeek(m_current);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_Enter()
{
    SetSensorRes(m_current);
    SaveDocument();
}
