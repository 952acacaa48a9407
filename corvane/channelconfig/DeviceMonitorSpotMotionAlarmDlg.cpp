/*
 * Edits the motion alarm of one channel in a device document that is requested, shown, changed and
 * sent back. The reply fills the widgets and the week; saving runs the other way, from the widgets
 * into a fresh record, then into the document. Copying uses the same path with other channel
 * numbers. The layout is stacked from top to bottom through one running position, so the placing
 * methods must run in their order. In the receiver tree, check marks, selection and the header box
 * are kept equal by three slots that block each other's signals where they would loop.
 */
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"

#include <QFontMetrics>

#include <algorithm>

#include "corvane/channelconfig/ChannelWeek.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/qt/AppHelper.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

const int kColumn = 435;

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

int TextWidth(const QWidget* w, const QString& text)
{
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

} // namespace

// The body stays hidden until InitialParamer has filled it, so no empty page shows during the
// request. The PTZ editor works on three of the combo boxes and must therefore be created after
// them.
DeviceMonitorSpotMotionAlarmDlg::DeviceMonitorSpotMotionAlarmDlg(QWidget* parent) : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotMotionAlarmDlg"));
    m_switch = new BEXCheckBox(Text("IDCS_DEVC_ENABLE_ALARM"), m_body);
    m_schedule = new BEXPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_body);
    m_holdTimeLabel = new BEXLabel(Text("IDCS_DEVC_ALARM_DURATION"), m_body);
    m_holdTime = new BEXComboBox(m_body);
    m_buzzer = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_BUZZER"), m_body);
    m_alarmOut = new BEXPushButton(Text("IDCS_DEVC_TRIGGER_ALARM_OUTPUT"), m_body);
    m_record = new BEXPushButton(Text("IDCS_DEVC_TRIGGER_RECORD_CHANNEL"), m_body);
    m_bigViewLabel = new BEXLabel(Text("IDCS_DEVC_BIG_SCREEN_CHANNEL"), m_body);
    m_bigView = new BEXComboBox(m_body);
    m_email = new BEXCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), m_body);
    m_ptzHeading = new BEXLabel(Text("IDCS_DEVC_PTZ_TRIGGER"), m_body);
    m_ptzLine = new QLabel(m_body);
    m_ptzLine->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0.0 #465768, "
                                            "stop:0.6 #465768, stop:1.0 rgba(0,0,0,0));"));
    m_ptzChannelLabel = new BEXLabel(Text("IDCS_DEVC_CHANNEL"), m_body);
    m_ptzChannel = new BEXComboBox(m_body);
    m_ptzTypeLabel = new BEXLabel(Text("IDCS_DEVC_TYPE"), m_body);
    m_ptzType = new BEXComboBox(m_body);
    m_ptzNumberLabel = new BEXLabel(Text("IDCS_DEVC_NUMBER"), m_body);
    m_ptzNumber = new BEXComboBox(m_body);
    m_copy = new BEXPushButton(Text("IDCS_DEVC_COPY_TO"), m_body);
    m_receiversLabel = new BEXLabel(Text("IDCS_RECEIVE_EMAIL_ADDRESS"), m_body);
    m_receivers = new VistaTreeWidget(m_body);
    m_receivers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* header = new CheckBoxHeaderView(Qt::Horizontal, m_receivers);
    header->setMinimumSectionSize(100);
    m_receivers->setHeader(header);
    m_receivers->setColumnCount(1);
    m_receivers->setHeaderLabels({Text("IDCS_DEVC_RECEIVE_EMAIL_ADDRESS")});
    m_receivers->setColumnWidth(0, 200);
    // This box sits in the header of the only column and ticks or clears all receivers at once.
    m_headerBox = new BEXCheckBox(m_receivers);
    m_headerBox->setStyleSheet(QStringLiteral("BEXCheckBox::indicator { width: 15px; height: 15px; }"));
    header->setSectionWidget(0, m_headerBox);
    m_picture = new BEXCheckBox(Text("IDCS_SEND_PICTURE"), m_body);
    m_subjectLabel = new BEXLabel(Text("IDCS_EMAIL_SUBJECT"), m_body);
    m_subject = new BEXLineEdit(m_body);
    m_subject->setMaxLength(EMAIL_TEXT_LIMIT);
    m_contentLabel = new BEXLabel(Text("IDCS_EMAIL_CONCENT"), m_body);
    m_content = new BEXLineEdit(m_body);
    m_content->setMaxLength(EMAIL_TEXT_LIMIT);
    m_menu = new DEVICE::MonitorSpotWnd(this);
    m_menu->hide();
    m_ptz = new PtzTriggerEditor(m_ptzChannel, m_ptzType, m_ptzNumber, true, this);
    typedef DeviceMonitorSpotMotionAlarmDlg Self;
    connect(m_schedule, &QPushButton::clicked, this, &Self::slot_scheduleClicked);
    connect(m_alarmOut, &QPushButton::clicked, this, &Self::slot_alarmOutClicked);
    connect(m_record, &QPushButton::clicked, this, &Self::slot_recordClicked);
    connect(m_copy, &QPushButton::clicked, this, &Self::slot_copyToClicked);
    connect(m_menu, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &Self::slot_getResult);
    connect(m_headerBox, &QCheckBox::toggled, this, &Self::slot_changeHeaderCheckBoxState);
    connect(m_receivers, &QTreeWidget::itemChanged, this, &Self::slot_itemChanged);
    connect(m_receivers, &QTreeWidget::itemSelectionChanged, this, &Self::slot_itemSelectionChanged);
    setMainTitle(Text("IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

// The widgets that appear or vanish together, depending on whether the reply carries the
// additional e-mail data.
std::vector<QWidget*> DeviceMonitorSpotMotionAlarmDlg::emailDetails() const
{
    return {m_receiversLabel, m_receivers, m_picture, m_subjectLabel, m_subject, m_contentLabel, m_content};
}

// Clears what is held outside the plain widgets. Those are refilled by SetMontionAlarmInfo, and
// the week by initMotionSchWeek, with each reply.
void DeviceMonitorSpotMotionAlarmDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    m_alarmOuts.clear();
    m_recordChannels.clear();
    m_ptz->Reset();
}

bool DeviceMonitorSpotMotionAlarmDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S", "IDCS_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

// Names the items wanted from the device as empty elements. The week is nested in a schedule
// element below motion_alarm, while email_info hangs on the root, beside motion_alarm.
QString DeviceMonitorSpotMotionAlarmDlg::SetRequestParamer() const
{
    CXmlParse request;
    const QDomElement motion = request.AddElement(BeginRequest(request), QStringLiteral("motion_alarm"), QString());
    AddEmpty(request, motion, {"switch", "buzzer", "alarmout_mask", "record_mask", "big_view_mask",
                               "hold_time_list_sec", "email", "ptz_trigger"});
    AddEmpty(request, request.AddElement(motion, QStringLiteral("schedule"), QString()), {"week"});
    AddEmpty(request, request.GetRootEment(), {"email_info"});
    return EndRequest(request);
}

// Runs once the document holds the reply. Everything is filled and placed before the body is
// shown, so values of the previous channel are not seen.
bool DeviceMonitorSpotMotionAlarmDlg::InitialParamer()
{
    SetMontionAlarmInfo();
    initMotionSchWeek();
    HiddenWaitWnd();
    m_body->show();
    return true;
}

// Places the fixed upper part and starts the running position anew: 330 for a recorder, 210 for
// other types, which lack the buzzer, record and big view rows. It also makes the recorder's
// widgets visible again, so it has to run before SetMontionAlarmInfo hides those that the reply
// does not have.
void DeviceMonitorSpotMotionAlarmDlg::initGeometry()
{
    m_switch->setGeometry(kColumn, 10, 300, 26);
    m_schedule->setGeometry(kColumn, 50, TextWidth(m_schedule, m_schedule->text()) + 20, 32);
    const int holdWidth = TextWidth(m_holdTimeLabel, m_holdTimeLabel->text()) + 10;
    m_holdTimeLabel->setGeometry(kColumn, 90, holdWidth, 26);
    m_holdTime->setGeometry(kColumn + holdWidth + 5, 90, 150, 26);
    const bool recorder = m_deviceType == CXmlParse::DEVICE_TYPE_DVR;
    for (QWidget* w : std::initializer_list<QWidget*>{m_buzzer, m_record, m_bigViewLabel, m_bigView, m_copy})
        w->setVisible(recorder);
    auto button = [](BEXPushButton* b, int y) { b->setGeometry(kColumn, y, TextWidth(b, b->text()) + 20, 32); };
    if (recorder) {
        m_buzzer->setGeometry(kColumn, 130, 300, 26);
        button(m_alarmOut, 170);
        button(m_record, 210);
        const int bigWidth = TextWidth(m_bigViewLabel, m_bigViewLabel->text()) + 10;
        m_bigViewLabel->setGeometry(kColumn, 250, bigWidth, 26);
        m_bigView->setGeometry(kColumn + bigWidth + 5, 250, 150, 26);
        m_email->setGeometry(kColumn, 290, 300, 26);
        m_running = 330;
    } else {
        // A camera, and any device type that is neither.
        button(m_alarmOut, 130);
        m_email->setGeometry(kColumn, 170, 300, 26);
        m_running = 210;
    }
}

void DeviceMonitorSpotMotionAlarmDlg::PlaceEmailDetails(int x)
{
    // Right after the e-mail switch, in its column; the running position grows by their height.
    const int top = m_running;
    // For a recorder top is 330: the tree lies at 370, the picture switch at 500, the subject at
    // 540 and the content at 575. The running position then becomes 615.
    m_receiversLabel->setGeometry(x, top, 300, 30);
    m_receivers->setGeometry(x, top + 40, 455, 120);
    m_picture->setGeometry(x, top + 170, 300, 26);
    // Both labels get the width of the longer text, so the two edit fields line up.
    const int labelWidth = std::max(TextWidth(m_subjectLabel, m_subjectLabel->text()),
                                    TextWidth(m_contentLabel, m_contentLabel->text())) + 10;
    m_subjectLabel->setGeometry(x, top + 210, labelWidth, 26);
    m_subject->setGeometry(x + labelWidth + 5, top + 210, 300, 26);
    m_contentLabel->setGeometry(x, top + 245, labelWidth, 26);
    m_content->setGeometry(x + labelWidth + 5, top + 245, 300, 26);
    m_running = top + 245 + 40;
}

// When hidden, the section takes no room: the running position stays and the buttons move up.
void DeviceMonitorSpotMotionAlarmDlg::ShowPTZTriggerInfo(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_ptzHeading, m_ptzLine, m_ptzChannelLabel, m_ptzChannel,
                                                       m_ptzTypeLabel, m_ptzType, m_ptzNumberLabel, m_ptzNumber})
        w->setVisible(show);
    if (!show)
        return;
    const int y = m_running;
    m_ptzHeading->setGeometry(kColumn, y, std::max(80, TextWidth(m_ptzHeading, m_ptzHeading->text()) + 10), 30);
    m_ptzLine->setGeometry(m_ptzHeading->geometry().right() + 10, y + 15, 500, 1);
    int row = 0;
    for (auto pair : {std::make_pair(m_ptzChannelLabel, m_ptzChannel), std::make_pair(m_ptzTypeLabel, m_ptzType),
                      std::make_pair(m_ptzNumberLabel, m_ptzNumber)}) {
        // The rows are 35 pixels apart. The last list starts at y + 105 and ends at y + 131,
        // within the 145 added below.
        pair.first->setGeometry(450, y + 31 + 35 * row, 80, 30);
        pair.second->setGeometry(530, y + 35 + 35 * row, 150, 26);
        ++row;
    }
    m_running += 145;
}

// Must come last, as it hangs on the final running position. A recorder with e-mail details and
// PTZ section reaches 330 + 285 + 145 = 760, which puts the copy button at 790, Save and Cancel at
// 840 and the minimum height at 890.
void DeviceMonitorSpotMotionAlarmDlg::PlaceButtons()
{
    m_copy->setGeometry(450, m_running + 30, 105, 32);
    cancelButton()->setGeometry(775, m_running + 80, 90, 32);
    okButton()->setGeometry(910, m_running + 80, 90, 32);
    // The height is only ever raised here; a shorter page keeps the larger minimum.
    if (m_body->minimumHeight() < m_running + 130)
        m_body->setMinimumHeight(m_running + 130);
}

// Fills all widgets from the document's record of the open channel. An item equal to
// NODE_NOT_EXIST was not in the reply, and its widgets are hidden. Placing goes on from
// initGeometry through the e-mail details and the PTZ section to the buttons, each starting where
// the one before ended.
void DeviceMonitorSpotMotionAlarmDlg::SetMontionAlarmInfo()
{
    initGeometry();
    XML_DEVICE_INFO::_MOTION_ALARM_INFO_ info;
    m_document.GetMotionAlarmInfoByChNum(m_channelIndex, info);
    // Every item from this reply or back to empty: nothing of the channel before is shown or saved.
    const bool bigView = info.strBigViewMask != CXmlParse::NODE_NOT_EXIST;
    m_bigView->clear();
    if (!bigView) {
        m_bigViewLabel->hide();
        m_bigView->hide();
    } else {
        // On other device types the list is filled but stays hidden; GetAlarmParamer reads the
        // mask from it all the same.
        if (m_deviceType == CXmlParse::DEVICE_TYPE_DVR) {
            m_bigViewLabel->show();
            m_bigView->show();
        }
        ChannelAlarm::FillBigView(m_bigView, m_channelCount, ChannelAlarm::ParseMask(info.strBigViewMask));
    }
    if (info.strBuzzer == CXmlParse::NODE_NOT_EXIST)
        m_buzzer->hide();
    m_buzzer->setChecked(info.strBuzzer == QLatin1String("on"));
    m_switch->setChecked(info.bSwitch);
    const bool hold = info.strHoldTimeSel != CXmlParse::NODE_NOT_EXIST;
    m_holdTimeLabel->setVisible(hold);
    m_holdTime->setVisible(hold);
    m_holdTime->clear();
    if (hold) {
        FillList(m_holdTime, info.listHoldTime, "IDCS_DEVC_ALWAYS_MAINTAIN");
        const int at = m_holdTime->findData(info.strHoldTimeSel.toInt());
        // A selected time that is missing from the device's list leaves the choice as FillList
        // made it.
        if (at >= 0)
            m_holdTime->setCurrentIndex(at);
    }
    const bool outputs = info.strAlarmOutMask != CXmlParse::NODE_NOT_EXIST;
    m_alarmOut->setVisible(outputs);
    m_alarmOuts.clear();
    if (outputs)
        m_alarmOuts = ChannelAlarm::FromMask(m_alarmOutCount, ChannelAlarm::ParseMask(info.strAlarmOutMask),
                                             "IDCS_DEVC_ALARM_OUT_D");
    // No existence test here: the record button's visibility follows from the device type alone,
    // set in initGeometry.
    m_recordChannels = ChannelAlarm::FromMask(m_channelCount, info.nRecordMask, "IDCS_DEVC_MONITOR_POINT_D");
    const XML_DEVICE_INFO::_EMAIL_TRIGGER_INFO_& email = info.stEmailTrigger;
    m_email->setChecked(email.bEnable);
    // Remembered for GetAlarmParamer, which writes receivers, picture, subject and text only when
    // the reply had them.
    m_emailDetails = email.bAppendInfo;
    for (QWidget* w : emailDetails())
        w->setVisible(m_emailDetails);
    if (m_emailDetails)
        PlaceEmailDetails(m_deviceType == CXmlParse::DEVICE_TYPE_DVR ? kColumn : 465);
    // Filled also while hidden, so that they hold nothing of the channel before.
    {
        {
            // Without the blocker each row added would run slot_itemChanged and
            // slot_itemSelectionChanged on a half-filled tree.
            const QSignalBlocker tree(m_receivers);
            m_receivers->clear();
            for (const auto& receiver : email.listReceiver) {
                auto* item = new QTreeWidgetItem(m_receivers);
                item->setText(0, receiver.email_addr);
                item->setData(0, Qt::UserRole, receiver.id);
                const bool enabled =
                    std::find(email.listEmailID.begin(), email.listEmailID.end(), receiver.id) != email.listEmailID.end();
                item->setCheckState(0, enabled ? Qt::Checked : Qt::Unchecked);
                // The selection mirrors the check mark from the start; the header test below
                // counts selected rows.
                item->setSelected(enabled);
            }
        }
        const int count = m_receivers->topLevelItemCount();
        const QSignalBlocker header(m_headerBox);
        // The test for count > 0 keeps an empty tree from counting as fully chosen, since 0 == 0
        // would tick the box. Blocking the box keeps toggled from rewriting the rows.
        m_headerBox->setChecked(count > 0 && m_receivers->selectedItems().size() == count);
        m_picture->setChecked(email.bAttachment);
        m_titleMaxLen = email.nTitleMaxLen;
        m_contextMaxLen = email.nContextMaxLen;
        // The limit is set before the text, because QLineEdit cuts a text to the limit in force;
        // one left from another channel could shorten it. This limit counts characters, while
        // CutEmailText later applies it to bytes.
        m_subject->setMaxLength(m_titleMaxLen > 0 ? m_titleMaxLen : EMAIL_TEXT_LIMIT);
        m_subject->setText(email.strTitle);
        m_content->setMaxLength(m_contextMaxLen > 0 ? m_contextMaxLen : EMAIL_TEXT_LIMIT);
        m_content->setText(email.strContext);
    }
    ShowPTZTriggerInfo(!info.mapPTZTrigger.empty());
    m_ptz->Load(info.mapPTZTrigger);
    PlaceButtons();
}

// Trimming comes first, so blanks at the ends use up none of the bytes. A limit of 64 stays 64,
// 300 becomes 255, and 0 or less also gives 255. The byte count matters for non-Latin text: 100
// characters of three bytes each fit the edit field but make 300 bytes.
QString DeviceMonitorSpotMotionAlarmDlg::CutEmailText(const QString& text, int maxLen)
{
    QString cut = text.trimmed();
    // The int() makes a temporary. std::min takes references, and binding one to the class
    // constant itself could require a definition outside the class before C++17.
    CAppHelper::StringCutBytesByUTF8(cut, maxLen > 0 ? std::min(maxLen, int(EMAIL_TEXT_LIMIT)) : EMAIL_TEXT_LIMIT);
    return cut;
}

// Builds a new record from the widgets and stores it under the given channel, which need not be
// the open one; the copy relies on this. Only the document changes, nothing is sent.
void DeviceMonitorSpotMotionAlarmDlg::GetAlarmParamer(int channel)
{
    XML_DEVICE_INFO::_MOTION_ALARM_INFO_ record;
    record.strAlarmOutMask = QString::number(ChannelAlarm::ToMask(m_alarmOuts));
    record.nRecordMask = ChannelAlarm::ToMask(m_recordChannels);
    record.bSwitch = m_switch->isChecked();
    // An empty list has index -1 and no data, so 0 is written.
    record.strHoldTimeSel = QString::number(m_holdTime->currentIndex() < 0 ? 0 : m_holdTime->currentData().toInt());
    record.strBuzzer = OnOff(m_buzzer->isChecked());
    record.strBigViewMask = QString::number(ChannelAlarm::BigViewMask(m_bigView, m_channelCount));
    XML_DEVICE_INFO::_EMAIL_TRIGGER_INFO_& email = record.stEmailTrigger;
    // With e-mail switched off, the record keeps its defaults: receivers, subject and text on the
    // page are not carried over.
    if (m_email->isChecked()) {
        email.bEnable = true;
        if (m_emailDetails) {
            email.bAttachment = m_picture->isChecked();
            for (int i = 0; i < m_receivers->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = m_receivers->topLevelItem(i);
                if (item->checkState(0) == Qt::Checked)
                    email.listEmailID.push_back(item->data(0, Qt::UserRole).toInt());
            }
            email.strTitle = CutEmailText(m_subject->text(), m_titleMaxLen);
            email.strContext = CutEmailText(m_content->text(), m_contextMaxLen);
        }
    }
    // The editor saves first, and only then is its map taken into the record.
    m_ptz->Save();
    record.mapPTZTrigger = m_ptz->map();
    m_document.SetMotionAlarmInfoByChNum(channel, record);
}

// The week is cleared first, so that no times of the channel before remain if the document has
// none for this one.
void DeviceMonitorSpotMotionAlarmDlg::initMotionSchWeek()
{
    m_week.clear();
    XML_DEVICE_INFO::ScheduleMap days;
    m_document.GetMonitonAlarmSchduleInfo(m_channelIndex, days);
    ChannelWeek::ToWeek(days, m_week);
}

// Converts the week in memory into the document's days for any channel. The week itself is not
// changed, so the copy can call this once per target.
void DeviceMonitorSpotMotionAlarmDlg::SetMotionSchWeek(int channel)
{
    XML_DEVICE_INFO::ScheduleMap days;
    ChannelWeek::ToDays(m_week, ChannelWeek::PADDED_HOURS_MINUTES, days);
    m_document.SetMonitonAlarmSchduleInfo(channel, days);
}

// An accepted edit goes into the document at once, though not to the device; a cancelled dialog
// leaves the document as it was.
void DeviceMonitorSpotMotionAlarmDlg::slot_scheduleClicked()
{
    if (EditWeek(m_week))
        SetMotionSchWeek(m_channelIndex);
}

// Both parts must be in the document before SaveDocument is called. The week is written even when
// its dialog was never opened.
void DeviceMonitorSpotMotionAlarmDlg::slot_Enter()
{
    SetMotionSchWeek(m_channelIndex);
    GetAlarmParamer(m_channelIndex);
    SaveDocument();
}

// One menu serves three buttons. The mode is set before it opens, since slot_getResult has nothing
// else to tell whose result has arrived.
void DeviceMonitorSpotMotionAlarmDlg::slot_alarmOutClicked()
{
    m_menuMode = MENU_ALARM_OUT;
    ShowCheckMenu(m_menu, m_alarmOut, m_alarmOuts);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_recordClicked()
{
    m_menuMode = MENU_RECORD;
    ShowCheckMenu(m_menu, m_record, m_recordChannels);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_copyToClicked()
{
    m_menuMode = MENU_COPY;
    OpenCopyMenu(m_menu, m_copy);
}

// For outputs and recorded channels the old entries are dropped and the menu's taken over; they
// reach the document only with GetAlarmParamer. For a copy, the values now on the page are written
// to the chosen channels.
void DeviceMonitorSpotMotionAlarmDlg::slot_getResult()
{
    if (m_menuMode == MENU_ALARM_OUT) {
        m_alarmOuts.clear();
        m_menu->GetAlarmOut(m_alarmOuts);
    } else if (m_menuMode == MENU_RECORD) {
        m_recordChannels.clear();
        m_menu->GetAlarmOut(m_recordChannels);
    } else if (m_menuMode == MENU_COPY) {
        ApplyCopy(m_menu, [this](int channel) {
            GetAlarmParamer(channel);
            // The open channel's week is left out here: slot_scheduleClicked has already stored
            // each accepted edit of it.
            if (channel != m_channelIndex)
                SetMotionSchWeek(channel);
        });
    }
}

// Each change of a check mark passes through slot_itemChanged to the selection, and from there
// slot_itemSelectionChanged updates the header box. That box may flip on the way, but silently,
// and the loop goes by its parameter. With three rows, ticking gives one, two, then three
// selected, and the box ends ticked.
void DeviceMonitorSpotMotionAlarmDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    for (int i = 0; i < m_receivers->topLevelItemCount(); ++i)
        m_receivers->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Carries a click on a check mark over to the selection. itemChanged is also sent for other data,
// such as the text, so rows that have no check state yet are passed over.
void DeviceMonitorSpotMotionAlarmDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (column == 0 && item && item->data(0, Qt::CheckStateRole).isValid())
        item->setSelected(item->checkState(0) == Qt::Checked);
}

// The other direction: the selection decides, and every check mark is set to match it. Clicking
// one row without a modifier key therefore also clears the marks of the others.
void DeviceMonitorSpotMotionAlarmDlg::slot_itemSelectionChanged()
{
    const int count = m_receivers->topLevelItemCount();
    int selected = 0;
    {
        // Otherwise each setCheckState would call slot_itemChanged, which alters the selection
        // while it is being read.
        const QSignalBlocker tree(m_receivers);
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = m_receivers->topLevelItem(i);
            item->setCheckState(0, item->isSelected() ? Qt::Checked : Qt::Unchecked);
            selected += item->isSelected();
        }
    }
    // Blocking is essential here. If one of three selected rows is dropped, the box goes off; its
    // toggled signal would then clear the other two as well.
    const QSignalBlocker header(m_headerBox);
    m_headerBox->setChecked(count > 0 && selected == count);
}
