/*
 * Shows and edits the alarm outputs of one device, with the XML document in m_xmlParse as the
 * store and the controls as a view of one output at a time. SetExeParam sends a request that lists
 * the outputs, GetConfigInfo fills the page from the document, and choosing another output writes
 * the controls back before loading the new one. The buzzer belongs to the device, yet it is
 * written back along with each output. slot_Enter flushes the output on screen and then saves.
 * m_current ties the controls to their entry in the document, and -1 means that they belong to
 * none.
 */
#include "corvane/devconfig/DeviceAlarmOutputConfigDlg.h"

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "tandrel/NodeIterator.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

namespace {

// Names are written in at most 32 UTF-8 bytes, less when the device says so.
constexpr int kNameBytes = 32;

} // namespace

// The controls are children of m_body, so hiding or showing that one widget covers the whole form.
// It ends hidden and stays so until GetConfigInfo has filled it, which keeps empty controls off
// the screen.
DeviceAlarmOutputConfigDlg::DeviceAlarmOutputConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_output(new BEXComboBox(m_body)),
      m_name(new BEXLineEdit(m_body)),
      m_holdTime(new BEXComboBox(m_body)),
      m_schedule(new BEXPushButton(Text("IDCS_SET_SCHEDULE"), m_body)),
      m_line(new QWidget(m_body)),
      m_buzzer(new BEXCheckBox(Text("IDCS_DEVC_AUDIO_ALARM"), m_body)),
      m_buzzerTime(new BEXComboBox(m_body))
{
    setObjectName(QStringLiteral("DeviceAlarmOutputConfigDlg"));
    const char* labels[6] = {"IDCS_ALARM_OUT",       "IDCS_OUTPUT_NAME",      "IDCS_DEVC_DURATION_SECOND",
                             "IDCS_DEVC_ALARM_SCHEDULE_SCHEME", "IDCS_DEVC_AUDIO_ALARM", "IDCS_AUDIO_ALARM_TIME"};
    // The position in this array is the row's identity in both layouts: 0 to 3 pair with output,
    // name, hold time and schedule, 4 is the buzzer heading and 5 its hold time. Reordering the
    // texts would put them beside the wrong controls.
    for (int i = 0; i < 6; ++i) {
        m_labels[i] = new BEXLabel(Text(labels[i]), m_body);
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(89,90,90), "
                                         "stop:1 rgba(89,90,90,0));"));
    m_name->setMaxLength(kNameBytes);
    m_ok->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVICE_ALARM_OUT_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVICE_ALARM_OUT_CONFIG_ILLUSTRATE"));
    // toggled also fires when code changes the box, so the hold time follows the switch then too.
    connect(m_buzzer, &QCheckBox::toggled, this, &DeviceAlarmOutputConfigDlg::slot_soundAlarmClicked);
    connect(m_schedule, &QPushButton::clicked, this, &DeviceAlarmOutputConfigDlg::slot_scheduleClicked);
    // The cast picks the int overload, since currentIndexChanged also exists with a text argument
    // in Qt 5.
    connect(m_output, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &DeviceAlarmOutputConfigDlg::slot_selectItem);
    initDVRGeometry();
    m_body->hide();
}

DeviceAlarmOutputConfigDlg::~DeviceAlarmOutputConfigDlg() = default;

// Sets places for all rows but shows only the first four; whether the buzzer rows appear is left
// to updateConfig.
void DeviceAlarmOutputConfigDlg::initDVRGeometry()
{
    QWidget* controls[4] = {m_output, m_name, m_holdTime, m_schedule};
    for (int i = 0; i < 4; ++i) {
        // The explicit show is needed because the page can be filled again for another device, and
        // the camera layout hides the name and schedule rows.
        m_labels[i]->show();
        controls[i]->show();
        m_labels[i]->setGeometry(kLabelX, kTop + i * kRowHeight, kLabelWidth, 28);
        controls[i]->setGeometry(kControlX, kTop + i * kRowHeight, kControlWidth, 28);
    }
    m_labels[4]->setGeometry(kLabelX, kTop + 4 * kRowHeight, kLabelWidth, 28);
    // Rows are 28 high, so an offset of 14 puts the one-pixel line at the middle of the heading.
    m_line->setGeometry(kControlX, kTop + 4 * kRowHeight + 14, 400, 1);
    m_buzzer->setGeometry(kControlX, kTop + 5 * kRowHeight, kControlWidth, 28);
    m_labels[5]->setGeometry(kLabelX, kTop + 6 * kRowHeight, kLabelWidth, 28);
    m_buzzerTime->setGeometry(kControlX, kTop + 6 * kRowHeight, kControlWidth, 28);
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 7 * kRowHeight + 10);
}

// Closes the gaps left by the hidden name and schedule: hold time moves from row 2 to row 1, and
// the buzzer block from row 4 to row 2. It has to run before updateConfig, because it hides the
// buzzer rows and updateConfig brings them back when the document has a buzzer.
void DeviceAlarmOutputConfigDlg::initIPCGeometry()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_labels[1], m_name, m_labels[3], m_schedule})
        w->hide();
    SetBuzzerRowsVisible(false);
    m_labels[0]->setGeometry(kLabelX, kTop, kLabelWidth, 28);
    m_output->setGeometry(kControlX, kTop, kControlWidth, 28);
    m_labels[2]->setGeometry(kLabelX, kTop + kRowHeight, kLabelWidth, 28);
    m_holdTime->setGeometry(kControlX, kTop + kRowHeight, kControlWidth, 28);
    // The buzzer rows, when the camera has a buzzer, follow the hold time.
    m_labels[4]->setGeometry(kLabelX, kTop + 2 * kRowHeight, kLabelWidth, 28);
    m_line->setGeometry(kControlX, kTop + 2 * kRowHeight + 14, 400, 1);
    m_buzzer->setGeometry(kControlX, kTop + 3 * kRowHeight, kControlWidth, 28);
    m_labels[5]->setGeometry(kLabelX, kTop + 4 * kRowHeight, kLabelWidth, 28);
    m_buzzerTime->setGeometry(kControlX, kTop + 4 * kRowHeight, kControlWidth, 28);
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 5 * kRowHeight + 10);
}

void DeviceAlarmOutputConfigDlg::SetBuzzerRowsVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_labels[4], m_line, m_buzzer, m_labels[5], m_buzzerTime})
        w->setVisible(visible);
}

bool DeviceAlarmOutputConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    // The request goes out only when the page was opened for the device; the method returns true
    // in either case.
    if (OpenForDevice(nodeId, param, "IDCS_DEVICE_ALARM_OUT_CONFIG_S")) {
        QString request = SetRequestParamer();
        GetConfig(nodeId, request);
    }
    return true;
}

QString DeviceAlarmOutputConfigDlg::SetRequestParamer() const
{
    // The number of outputs comes from the local node, as the reply is not there yet. With no node
    // it stays 0 and the request carries an empty list. The inner block ends the iterator's life
    // before the document is built.
    unsigned int outputs = 0;
    {
        COneNodeIterator it(m_dwDevID);
        if (CLocalNode* node = it.GetNode())
            outputs = static_cast<unsigned short>(node->GetAlarmOutNum());
    }
    CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    request.AddElement(request.GetRootEment(), QStringLiteral("buzzer"), QString());
    QDomElement list = request.AddElement(request.GetRootEment(), QStringLiteral("alarmouts"), QString());
    for (unsigned int i = 0; i < outputs; ++i) {
        QDomElement output = request.AddElement(list, QStringLiteral("alarmout"), QString());
        // Indexes on the wire start at 0 while the selector counts from 1: four outputs are
        // requested as 0 to 3 and listed as 1 to 4.
        request.AddAttribute(output, QStringLiteral("index"), QString::number(i));
        request.AddElement(output, QStringLiteral("name"), QString());
        request.AddElement(output, QStringLiteral("hold_time_list_sec"), QString());
        QDomElement schedule = request.AddElement(output, QStringLiteral("schedule"), QString());
        request.AddElement(schedule, QStringLiteral("week"), QString());
    }
    // The text has to be taken before the document is released.
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void DeviceAlarmOutputConfigDlg::GetConfigInfo()
{
    // Must come before the selector is refilled. Adding the first item runs slot_selectItem, which
    // saves the controls under m_current; with an old index of 2 still there, the previous
    // device's values would land in entry 2 of the new document.
    m_current = -1;
    m_week.clear();
    {
        // clear would otherwise announce index -1 through slot_selectItem. The earlier blocking
        // state is restored rather than simply switched off, so a caller's own block survives.
        const bool blocked = m_output->blockSignals(true);
        m_output->clear();
        m_output->blockSignals(blocked);
    }
    m_name->clear();
    m_holdTime->clear();
    m_buzzerTime->clear();
    m_buzzer->setChecked(false);
    m_nDevType = m_xmlParse.GetDeviceType();
    XML_DEVICE_INFO::_ALARM_OUT_INFO_ first;
    // Entry 0 also supplies what the page uses for the whole device: the number of outputs, the
    // list of hold times and the name limit.
    m_xmlParse.GetAlarmOutInfo(0, first);
    if (first.count <= 0) {
        Zanth_MessageBox::Warning(Text("IDCS_DEVC_NOT_SUPPORTFUNC"), this);
        slot_Cancel();
        return;
    }
    const QString name = Text("IDCS_DEVC_ALARM_OUT_D");
    for (int i = 0; i < first.count; ++i)
        m_output->addItem(name.arg(i + 1));  // the first item becomes current and is shown
    // Output 0 was already loaded while the selector was being filled, when this box had no
    // entries to choose from, so its hold time is passed in together with the list.
    DevicePage::FillHoldTimes(m_holdTime, first.hold_time_list, first.hold_time_sel);
    DevicePage::SetDeviceMaxLength(m_name, first.name_max_len > 0 ? qMin(first.name_max_len, kNameBytes) : kNameBytes);
    // A camera has its own rows; every other device the recorder's, as on a new page.
    if (m_nDevType == CXmlParse::DEVICE_TYPE_IPC)
        initIPCGeometry();
    else
        initDVRGeometry();
    updateConfig();
    m_body->show();
}

void DeviceAlarmOutputConfigDlg::updateConfig()
{
    XML_DEVICE_INFO::_DEV_BUZZER_INFO_ buzzer;
    if (!m_xmlParse.GetDevBuzzerInfo(buzzer)) {
        SetBuzzerRowsVisible(false);
        m_buzzerTime->setEnabled(true);
    } else {
        SetBuzzerRowsVisible(true);
        const bool on = buzzer.switch_text == QLatin1String("on");
        m_buzzer->setChecked(on);
        // Set by hand because toggled fires only on a real change: the box was reset to off, so a
        // reply of "off" emits nothing.
        m_buzzerTime->setEnabled(on);
        DevicePage::FillHoldTimes(m_buzzerTime, buzzer.hold_time_list, buzzer.hold_time_sel);
    }
    m_output->setCurrentIndex(0);
}

void DeviceAlarmOutputConfigDlg::slot_selectItem(int index)
{
    // The order matters: the controls still show the old output, so they are stored under the old
    // index first. Going from output 0 to 2 writes entry 0, moves m_current to 2 and then loads
    // entry 2.
    SetAlarmOutRes(m_current);
    m_current = index;
    InitAlarmOutRes(index);
}

void DeviceAlarmOutputConfigDlg::InitAlarmOutRes(int n)
{
    // The selector reports -1 when it has no current item, and there is no entry to load for that.
    if (n < 0)
        return;
    XML_DEVICE_INFO::_ALARM_OUT_INFO_ info;
    m_xmlParse.GetAlarmOutInfo(n, info);
    if (m_nDevType == CXmlParse::DEVICE_TYPE_DVR) {
        m_name->setText(info.name == CXmlParse::NODE_NOT_EXIST ? QString() : info.name);
        m_name->selectAll();
        m_name->setFocus();
        initAlarmOutSchWeek(n);
    }
    // A hold time the output does not choose shows the first entry, not the output before.
    m_holdTime->setCurrentIndex(qMax(0, m_holdTime->findData(info.hold_time_sel)));
}

void DeviceAlarmOutputConfigDlg::SetAlarmOutRes(int n)
{
    if (n < 0)
        return;
    // Reads the entry first and changes only the edited fields, so the rest goes back as it was,
    // including the name on a device whose name is not edited here.
    XML_DEVICE_INFO::_ALARM_OUT_INFO_ info;
    m_xmlParse.GetAlarmOutInfo(n, info);
    info.hold_time_sel = m_holdTime->count() ? m_holdTime->currentData().toInt() : 0;
    if (m_nDevType == CXmlParse::DEVICE_TYPE_DVR) {
        QString name = m_name->text().trimmed();
        // The edit's maximum counts characters, but the limit is in UTF-8 bytes: 32 characters of
        // three bytes each would take 96. A device limit of 20 cuts at 20, one of 64 at 32, and 0
        // or less also means 32.
        CAppHelper::StringCutBytesByUTF8(name, info.name_max_len > 0 ? qMin(info.name_max_len, kNameBytes) : kNameBytes);
        info.name = name;
    }
    m_xmlParse.SetAlarmOutInfo(n, info);
    XML_DEVICE_INFO::_DEV_BUZZER_INFO_ buzzer;
    buzzer.switch_text = m_buzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    buzzer.hold_time_sel = m_buzzerTime->count() ? m_buzzerTime->currentData().toInt() : 0;
    m_xmlParse.SetDevBuzzerInfo(buzzer);
    if (m_nDevType == CXmlParse::DEVICE_TYPE_DVR)
        SetAlarmOutSchWeek(n);
}

void DeviceAlarmOutputConfigDlg::initAlarmOutSchWeek(int n)
{
    // m_week has room for one output's schedule, so loading replaces the former one;
    // slot_selectItem has stored that by then.
    DeviceWeek::ReadWeek([this](int i, XML_DEVICE_INFO::ScheduleMap& days) {
        return m_xmlParse.GetAlarmOutSchduleInfo(i, days);
    }, n, m_week);
}

void DeviceAlarmOutputConfigDlg::SetAlarmOutSchWeek(int n)
{
    DeviceWeek::WriteWeek([this](int i, const XML_DEVICE_INFO::ScheduleMap& days) {
        m_xmlParse.SetAlarmOutSchduleInfo(i, days);
    }, n, m_week);
}

void DeviceAlarmOutputConfigDlg::slot_soundAlarmClicked(bool state)
{
    m_buzzerTime->setEnabled(state);
}

void DeviceAlarmOutputConfigDlg::slot_scheduleClicked()
{
    // An accepted edit goes into the document at once but is not sent to the device until
    // slot_Enter saves.
    if (DevicePage::EditWeek(this, m_week))
        SetAlarmOutSchWeek(m_current);
}

void DeviceAlarmOutputConfigDlg::slot_Enter()
{
    // Switching outputs stores the one being left, so the one still on screen has to be stored
    // here or its last edits would be missing from the save.
    SetAlarmOutRes(m_current);
    SaveDocument();
}
