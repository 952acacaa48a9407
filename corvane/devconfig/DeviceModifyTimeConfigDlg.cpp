/*
 * Loads a device's clock settings from the parsed reply in m_xmlParse into a form, and writes the
 * form back into the same document on saving. SetExeParam passes the request to the base class,
 * GetConfigInfo fills the controls, and slot_Enter copies them back and calls SaveDocument. Most
 * combo boxes carry the device's ids as item data, so row and id may differ; the zone box uses its
 * row number instead. Daylight saving is loaded by loadDaylightSaving with InitAllDSTCtrl and
 * gathered again by buildDaylightSaving. Manual calibration bypasses the document and sets the
 * clock from a worker thread.
 */
#include "corvane/devconfig/DeviceModifyTimeConfigDlg.h"

#include "layer3_abstract/MyThread.h"
#include "layer3_abstract/HandOff.h"

#include <QComboBox>
#include <QDateTime>
#include <QApplication>
#include <QFrame>
#include <QPointer>

#include <map>

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using XML_DEVICE_INFO::CXmlParse;
using namespace DevicePage::Layout;

namespace {

// Maps the format text a device reports to the resource id of its caption. FillKnown drops a
// choice whose text is missing here, so a new format needs an entry before it can be picked. The
// match is exact: "YY-MM-DD" and "YY MM DD" are separate entries.
const std::map<QString, const char*> kDateFormats = {
    {QStringLiteral("YY-MM-DD"), "IDCS_DEVC_YEAR_MONTH_DAY"}, {QStringLiteral("MM-DD-YY"), "IDCS_DEVC_MONTH_DAY_YEAR"},
    {QStringLiteral("DD-MM-YY"), "IDCS_DEVC_DAY_MONTH_YEAR"}, {QStringLiteral("YY MM DD"), "IDCS_DEVC_YY_MM_DD"},
    {QStringLiteral("MM DD YY"), "IDCS_DEVC_MM_DD_YY"},       {QStringLiteral("DD MM YY"), "IDCS_DEVC_DD_MM_YY"}};
const std::map<QString, const char*> kHourFormats = {{QStringLiteral("12hour"), "IDCS_DEVC_12_HOUR"},
                                                     {QStringLiteral("24hour"), "IDCS_DEVC_24_HOUR"}};
// The position in this array is the value exchanged with the device: readTimeZone adds the rows in
// this order and slot_Enter saves the row number. GMT is 14 and GMT_A8 is 27, so inserting or
// moving an entry would change the zone that gets saved.
const char* const kZones[34] = {
    "IDCS_TIME_ZONE_GMT_D12",   "IDCS_TIME_ZONE_GMT_D11",   "IDCS_TIME_ZONE_GMT_D10", "IDCS_TIME_ZONE_GMT_D9",
    "IDCS_TIME_ZONE_GMT_D8",    "IDCS_TIME_ZONE_GMT_D7",    "IDCS_TIME_ZONE_GMT_D6",  "IDCS_TIME_ZONE_GMT_D5",
    "IDCS_TIME_ZONE_GMT_D4_30", "IDCS_TIME_ZONE_GMT_D4",    "IDCS_TIME_ZONE_GMT_D3_30", "IDCS_TIME_ZONE_GMT_D3",
    "IDCS_TIME_ZONE_GMT_D2",    "IDCS_TIME_ZONE_GMT_D1",    "IDCS_TIME_ZONE_GMT",     "IDCS_TIME_ZONE_GMT_A1",
    "IDCS_TIME_ZONE_GMT_A2",    "IDCS_TIME_ZONE_GMT_A3",    "IDCS_TIME_ZONE_GMT_A3_30", "IDCS_TIME_ZONE_GMT_A4",
    "IDCS_TIME_ZONE_GMT_A4_30", "IDCS_TIME_ZONE_GMT_A5",    "IDCS_TIME_ZONE_GMT_A5_30", "IDCS_TIME_ZONE_GMT_A5_45",
    "IDCS_TIME_ZONE_GMT_A6",    "IDCS_TIME_ZONE_GMT_A6_30", "IDCS_TIME_ZONE_GMT_A7",  "IDCS_TIME_ZONE_GMT_A8",
    "IDCS_TIME_ZONE_GMT_A9",    "IDCS_TIME_ZONE_GMT_A9_30", "IDCS_TIME_ZONE_GMT_A10", "IDCS_TIME_ZONE_GMT_A11",
    "IDCS_TIME_ZONE_GMT_A12",   "IDCS_TIME_ZONE_GMT_A13"};
// The index becomes the item data in initData, so a month is 0 for January up to 11 for December,
// in loading as in saving.
const char* const kMonths[12] = {"IDCS_JAN", "IDCS_FEB", "IDCS_MAR", "IDCS_APR", "IDCS_MAY", "IDCS_JUNE",
                                 "IDCS_JULY", "IDCS_AUG", "IDCS_SEPT", "IDCS_OCT", "IDCS_NOV", "IDCS_DEC"};
// The rows start with Monday but the ids start with Sunday, so the id is kept beside each caption.
// A device day of 0 is found at row 6, and row 0 is saved as 1.
const std::pair<const char*, int> kWeekdays[7] = {{"IDCS_DEVC_MONDAY", 1},   {"IDCS_DEVC_TUESDAY", 2},
                                                  {"IDCS_DEVC_WEDNESDAY", 3}, {"IDCS_DEVC_THURSDAY", 4},
                                                  {"IDCS_DEVC_FRIDAY", 5},   {"IDCS_DEVC_SATURDAY", 6},
                                                  {"IDCS_DEVC_SUNDAY", 0}};

// The choices whose texts the table knows, under their texts; the selected id made current.
void FillKnown(QComboBox* box, const XML_DEVICE_INFO::IdValueList& choices, const std::map<QString, const char*>& known,
               int selected)
{
    // Clearing first lets a later reply refill the box without doubling its rows. If no choice is
    // known the box stays empty with index -1, and slot_Enter then skips the field.
    box->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& c : choices) {
        // A skipped choice shifts the rows after it, which is why the id travels as item data:
        // with ids 0, 1 and 2 and an unknown text for 1, id 2 ends up at row 1.
        auto it = known.find(c.text);
        if (it != known.end())
            box->addItem(DeviceBaseDlg::Text(it->second), c.id);
    }
    DeviceModifyTimeConfigDlg::SetCurSelByDate(box, selected);
}

} // namespace

// The order matters: initWidget creates what the later steps use, and the signals are connected
// only after the initial states are set. The body stays hidden until GetConfigInfo has a reply to
// show.
DeviceModifyTimeConfigDlg::DeviceModifyTimeConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceModifyTimeConfigDlg"));
    initWidget();
    initData();
    initStyleSheet();
    connect(m_ntp, &QCheckBox::toggled, this, &DeviceModifyTimeConfigDlg::slot_ntpServerSynchronize);
    connect(m_calibrate, &QPushButton::clicked, this, &DeviceModifyTimeConfigDlg::slot_manualCalibrate);
    // currentIndexChanged is overloaded in Qt 5, so the cast picks the version that passes the row
    // number.
    connect(m_mode, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &DeviceModifyTimeConfigDlg::slot_changeModeType);
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_TIME"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_TIME_ILLUSTRATE"));
    m_ok->setText(Text("IDCS_DEVC_SAVE"));
    initGeometry();
    m_body->hide();
}

// Destroying a joinable std::thread terminates the program, and the worker calls ModifyDevTime
// through this object, so it has to end before the members go. Closing the page can therefore wait
// for a running calibration.
DeviceModifyTimeConfigDlg::~DeviceModifyTimeConfigDlg()
{
    if (m_calibration.joinable())
        m_calibration.join();
}

// Creates a caption in m_body, aligned right towards its control. PlainText keeps markup
// characters in a translation from being read as rich text.
BEXLabel* DeviceModifyTimeConfigDlg::label(const char* id)
{
    auto* l = new BEXLabel(Text(id), m_body);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Creates the controls without positions or device choices. Each has m_body as its parent, so Qt
// deletes them along with it.
void DeviceModifyTimeConfigDlg::initWidget()
{
    m_dateHeading = label("IDCS_DEVC_DATE_AND_TIME_SET");
    m_dateHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dateFormatLabel = label("IDCS_DEVC_DATE_FORMAT");
    m_dateFormat = new BEXComboBox(m_body);
    m_hourFormatLabel = label("IDCS_DEVC_TIME_FORMAT");
    m_hourFormat = new BEXComboBox(m_body);
    m_zoneLabel = label("IDCS_DEVC_TIME_ZONE");
    m_zone = new BEXComboBox(m_body);
    m_ntp = new BEXCheckBox(Text("IDCS_DEVC_NTP_SYNCHRONIZATION"), m_body);
    m_calibrate = new BEXPushButton(Text("IDCS_DEVC_MANUSLLY_CALIBRATE"), m_body);
    m_serverLabel = label("IDCS_DEVC_NTP_SERVER");
    m_server = new BEXLineEdit(m_body);
    m_dstHeading = label("IDCS_DEVC_DST_SET");
    m_dstHeading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dst = new BEXCheckBox(Text("IDCS_DEVC_ENABLE_DST"), m_body);
    m_offsetLabel = label("IDCS_DEVC_TIME_DIFFERENCE");
    m_offset = new BEXComboBox(m_body);
    m_modeLabel = label("IDCS_DEVC_DST_MODE");
    m_mode = new BEXComboBox(m_body);
    m_frame = new QFrame(m_body);
    m_frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #555555; background: transparent; }"));
    const char* pointHeadings[2] = {"IDCS_DEVC_START_TIME", "IDCS_DEVC_END_TIME"};
    const char* weekLabels[4] = {"IDCS_DEVC_MONTH", "IDCS_DEVC_WEEK_NUMBER", "IDCS_DEVC_WEEK", "IDCS_DEVC_TIME"};
    // Index 0 is the start and 1 the end of daylight saving. Each point gets the inputs of both
    // modes, and the mode decides which set is visible.
    for (int i = 0; i < 2; ++i) {
        m_pointHeading[i] = label(pointHeadings[i]);
        for (int j = 0; j < 4; ++j)
            m_weekLabels[i][j] = label(weekLabels[j]);
        m_month[i] = new BEXComboBox(m_body);
        m_week[i] = new BEXComboBox(m_body);
        m_weekday[i] = new BEXComboBox(m_body);
        m_weekTime[i] = new BEXTimeEdit(m_body);
        m_dayLabels[i][0] = label("IDCS_DEVC_DATE2");
        m_dayLabels[i][1] = label("IDCS_DEVC_TIME");
        m_dayDate[i] = new BEXDateTimeEdit(m_body);
        m_dayTime[i] = new BEXTimeEdit(m_body);
    }
}

// Fills the boxes whose choices do not depend on the device. InitAllDSTCtrl does not clear them,
// so filling them once is enough.
void DeviceModifyTimeConfigDlg::initData()
{
    for (int i = 0; i < 2; ++i) {
        for (int m = 0; m < 12; ++m)
            m_month[i]->addItem(Text(kMonths[m]), m);
        for (const auto& day : kWeekdays)
            m_weekday[i]->addItem(Text(day.first), day.second);
    }
}

void DeviceModifyTimeConfigDlg::initStyleSheet()
{
    // No signal is connected yet, so checking the box does not reach slot_ntpServerSynchronize and
    // the button has to be disabled by hand.
    m_ntp->setChecked(true);
    m_calibrate->setEnabled(false);
    // The time edits step with their two buttons inside the frame; the date edits' drop-down arrow
    // is no part of them.
    const QString spin = QStringLiteral(
        "BEXTimeEdit::up-button { subcontrol-origin: border; subcontrol-position: top right; width: 15px; height: 12px; }"
        "BEXTimeEdit::down-button { subcontrol-origin: border; subcontrol-position: bottom right; width: 15px; height: 12px; }"
        "BEXTimeEdit::up-arrow, BEXTimeEdit::down-arrow { image: none; border-image: none; width: 0px; height: 0px; }");
    for (int i = 0; i < 2; ++i) {
        m_weekTime[i]->setStyleSheet(spin);
        m_dayTime[i]->setStyleSheet(spin);
    }
    for (int i = 0; i < 2; ++i) {
        m_weekTime[i]->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        m_dayDate[i]->setDisplayFormat(QStringLiteral("MM-dd"));
        m_dayTime[i]->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    }
}

// Places the rows from top to bottom, with y as the running position. It can run repeatedly, and
// does so when a reply shows or hides the hour row.
void DeviceModifyTimeConfigDlg::initGeometry()
{
    int y = kTop;
    // y is captured by reference, so a call also moves on to the next row.
    auto row = [&](BEXLabel* l, QWidget* w) {
        l->setGeometry(kLabelX, y, kLabelWidth, 28);
        w->setGeometry(kControlX, y, kControlWidth, 28);
        y += kRowHeight;
    };
    m_dateHeading->setGeometry(kLabelX, y, 400, 28);
    y += kRowHeight;
    row(m_dateFormatLabel, m_dateFormat);
    // isHidden looks at the widget's own flag, while isVisible would also be false whenever a
    // parent is hidden. A hidden row takes no space and the rows below move up.
    if (!m_hourFormat->isHidden())
        row(m_hourFormatLabel, m_hourFormat);
    row(m_zoneLabel, m_zone);
    m_ntp->setGeometry(kControlX, y, 220, 28);
    m_calibrate->setGeometry(kControlX + 230, y, 160, 28);
    y += kRowHeight;
    row(m_serverLabel, m_server);
    m_dstHeading->setGeometry(kLabelX, y, 400, 28);
    y += kRowHeight;
    m_dst->setGeometry(kControlX, y, 260, 28);
    y += kRowHeight;
    m_modeLabel->setGeometry(kLabelX, y, kLabelWidth, 28);
    m_mode->setGeometry(kControlX, y, 160, 28);
    m_offsetLabel->setGeometry(kControlX + 170, y, 120, 28);
    m_offset->setGeometry(kControlX + 300, y, 120, 28);
    y += kRowHeight;
    const int frameTop = y;
    for (int i = 0; i < 2; ++i) {
        // A point takes two rows, its heading and its inputs, so the end point begins 2 *
        // kRowHeight below the start point.
        const int top = frameTop + 10 + i * 2 * kRowHeight;
        m_pointHeading[i]->setGeometry(kLabelX, top, 120, 28);
        const int rowY = top + kRowHeight - 8;
        QWidget* inputs[4] = {m_month[i], m_week[i], m_weekday[i], m_weekTime[i]};
        for (int j = 0; j < 4; ++j) {
            // The columns are 200 apart. The last input ends 600 + 75 + 115 = 790 to the right of
            // kLabelX, inside the frame, whose right edge is at 810.
            m_weekLabels[i][j]->setGeometry(kLabelX + j * 200, rowY, 70, 28);
            inputs[j]->setGeometry(kLabelX + j * 200 + 75, rowY, 115, 28);
        }
        // The day inputs lie on the same spot as the week inputs, so the two sets must not be
        // visible together.
        m_dayLabels[i][0]->setGeometry(kLabelX, rowY, 70, 28);
        m_dayDate[i]->setGeometry(kLabelX + 75, rowY, 115, 28);
        m_dayLabels[i][1]->setGeometry(kLabelX + 200, rowY, 70, 28);
        m_dayTime[i]->setGeometry(kLabelX + 275, rowY, 115, 28);
    }
    const int frameHeight = 4 * kRowHeight + 10;
    m_frame->setGeometry(kLabelX - 10, frameTop, 820, frameHeight);
    // The frame is a sibling of the inputs, not their parent. At the bottom of the stack it cannot
    // cover them or take their clicks.
    m_frame->lower();
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, frameTop + frameHeight + 15);
    // The height follows the frame, so the scrollable minimum also grows when the hour row is
    // shown.
    m_body->setMinimumSize(900, frameTop + frameHeight + 60);
}

// Returns true whatever becomes of the request, so the result says nothing about the device's
// answer.
bool DeviceModifyTimeConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_DEVC_CHANGE_DEVICE_TIME", SetRequestParamer());
    return true;
}

// Names the sections that GetConfigInfo reads and slot_Enter writes back; a new setting on the
// page needs its element here too.
QString DeviceModifyTimeConfigDlg::SetRequestParamer() const
{
    return DevicePage::RequestText({QStringLiteral("date_format"), QStringLiteral("hour_format"),
                                    QStringLiteral("time_zone"), QStringLiteral("time_server"),
                                    QStringLiteral("daylight_saving_time")});
}

// Selects by item data, not by caption or row. If no item holds the value, the current item stays
// and the result is false.
bool DeviceModifyTimeConfigDlg::SetCurSelByDate(QComboBox* box, int value)
{
    const int index = box->findData(value);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

// The rows carry no item data, since the row number itself is the zone. It must run before
// UpdateConfig, which checks the device's zone against the row count.
void DeviceModifyTimeConfigDlg::readTimeZone()
{
    m_zone->clear();
    for (const char* zone : kZones)
        m_zone->addItem(Text(zone));
}

void DeviceModifyTimeConfigDlg::UpdateConfig()
{
    XML_DEVICE_INFO::IdValueList hours;
    const int selected = m_xmlParse.GetTimeFormat(hours);
    FillKnown(m_hourFormat, hours, kHourFormats, selected);
    // With 34 rows, zones 0 to 33 are accepted; 34 or a negative number gives -1.
    const int zone = m_xmlParse.GetTimeZone();
    // A zone outside the list leaves no current item, and the save then leaves the device's value.
    m_zone->setCurrentIndex(zone >= 0 && zone < m_zone->count() ? zone : -1);
}

// Fills the page from m_xmlParse and can run again for another reply, so the boxes are emptied
// first. The device type is read early because it decides about the hour row at the end.
void DeviceModifyTimeConfigDlg::GetConfigInfo()
{
    m_dateFormat->clear();
    m_hourFormat->clear();
    m_zone->clear();
    m_ntp->setChecked(false);
    m_nDevType = m_xmlParse.GetDeviceType();
    m_body->show();
    XML_DEVICE_INFO::IdValueList dates;
    const int selected = m_xmlParse.GetDateFormat(dates);
    FillKnown(m_dateFormat, dates, kDateFormats, selected);
    XML_DEVICE_INFO::_TIME_SERVER_INFO_ server;
    m_xmlParse.GetTimeServerInfo(server);
    m_ntp->setChecked(server.sync);
    // toggled fires only on a change, so a box that was already unchecked would not update these
    // two controls. They are therefore set directly as well.
    m_calibrate->setEnabled(!server.sync);
    m_server->setEnabled(server.sync);
    // NODE_NOT_EXIST is a marker text for an absent element; it becomes an empty field so that it
    // is neither shown nor saved as a server name.
    m_server->setText(server.server == CXmlParse::NODE_NOT_EXIST ? QString() : server.server);
    DevicePage::SetDeviceMaxLength(m_server, server.max_len);
    // Kept for slot_Enter, which cuts by bytes, whereas the limit on the edit counts characters.
    // Sixty characters of three UTF-8 bytes each fit a limit of 60 in the edit but take 180 bytes.
    m_serverMaxLen = server.max_len;
    loadDaylightSaving();
    readTimeZone();
    UpdateConfig();
    // A camera has no hour format; every other device shows the row.
    m_hourFormatLabel->setVisible(m_nDevType != CXmlParse::DEVICE_TYPE_IPC);
    m_hourFormat->setVisible(m_nDevType != CXmlParse::DEVICE_TYPE_IPC);
    // Has to follow the visibility changes, because the layout leaves out a hidden hour row.
    initGeometry();
}

// Either the device follows a server or the user sets the time, so exactly one of the two controls
// is enabled.
void DeviceModifyTimeConfigDlg::slot_ntpServerSynchronize(bool on)
{
    m_calibrate->setEnabled(!on);
    m_server->setEnabled(on);
}

void DeviceModifyTimeConfigDlg::slot_manualCalibrate()
{
    DEVICE::ManualCalibrateTimeBox box(this);
    if (box.exec() != 1)
        return;
    QDateTime time;
    box.getManualTime(time);
    const QDate d = time.date();
    const QTime t = time.time();
    // The id and the time parts are copied before the thread starts, so the worker keeps the
    // device that was current at the click.
    const unsigned int device = m_dwDevID;
    // The device clock is set at once, on a worker thread while the page takes no input; the
    // outcome is not shown.
    if (m_calibration.joinable())
        m_calibration.join();
    setEnabled(false);
    QPointer<DeviceModifyTimeConfigDlg> page(this);
    // Assigning to a std::thread that is still joinable terminates the program, which is why any
    // earlier worker is joined above.
    m_calibration = std::thread([this, page, device, d, t] {
        CMyThread::SetCurrentThreadName("TimeCalibrate");
        ModifyDevTime(device, static_cast<unsigned short>(d.year()), static_cast<unsigned short>(d.month()),
                      static_cast<unsigned short>(d.day()), static_cast<unsigned short>(t.hour()),
                      static_cast<unsigned short>(t.minute()), static_cast<unsigned short>(t.second()));
        // Widgets may only be touched on the GUI thread, so re-enabling is queued to qApp. The
        // QPointer is tested there, and a page destroyed in the meantime is skipped.
        QMetaObject::invokeMethod(qApp, HandOff::Queue([page] {
            if (page)
                page->setEnabled(true);
        }), Qt::QueuedConnection);
    });
}

// Checks the server name first, then copies the controls into the document and saves it.
void DeviceModifyTimeConfigDlg::slot_Enter()
{
    QString server = m_server->text().trimmed();
    DevicePage::CutToDeviceLimit(server, m_serverMaxLen);
    // The name is tested after trimming, so blanks alone count as empty. The return comes before
    // the first Set call and leaves the document unchanged.
    if (m_ntp->isChecked() && server.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_SERVER_ADDR_NOT_NULL"), this);
        return;
    }
    // The server name is written even with synchronization off, so switching it off does not
    // discard the name.
    m_xmlParse.SetTimeServer(m_ntp->isChecked() ? QStringLiteral("yes") : QStringLiteral("no"), server);
    // A box without a current item leaves what the device sent.
    if (m_zone->currentIndex() >= 0)
        m_xmlParse.SetTimeZone(m_zone->currentIndex());
    if (m_dateFormat->currentIndex() >= 0)
        m_xmlParse.SetDateFormat(m_dateFormat->currentData().toInt());
    if (m_hourFormat->currentIndex() >= 0)
        m_xmlParse.SetTimeFormat(m_hourFormat->currentData().toInt());
    m_xmlParse.SetDaylightSavingTimeInfo(buildDaylightSaving());
    SaveDocument();
}

// ---------------------------------------------------------------- daylight saving

bool DeviceModifyTimeConfigDlg::InitAllDSTCtrl(XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ dst)
{
    // Clearing the mode box signals index -1, which slot_changeModeType ignores. The first mode
    // added then becomes current and signals row 0, so the matching inputs are shown without a
    // further call.
    m_mode->clear();
    m_offset->clear();
    m_week[0]->clear();
    m_week[1]->clear();
    if (dst.has_weekmode)
        m_mode->addItem(Text("IDCS_DEVC_DST_WEEK_MODE"), 0);
    if (dst.has_daymode)
        m_mode->addItem(Text("IDCS_DEVC_DST_DAY_MODE"), 1);
    // With no offsets offered the pair is hidden, and buildDaylightSaving finds an empty box and
    // does not set time_offset_minute.
    m_offsetLabel->setVisible(!dst.time_offset_list.empty());
    m_offset->setVisible(!dst.time_offset_list.empty());
    // Without a mode there is no rule to edit: the check box is cleared and disabled, both sets of
    // inputs are hidden, and false tells loadDaylightSaving to stop there.
    if (m_mode->count() == 0) {
        m_dst->setChecked(false);
        m_dst->setEnabled(false);
        setDSTDayModeState(false);
        setDSTWeekModeState(false);
        return false;
    }
    m_dst->setEnabled(true);
    for (const XML_DEVICE_INFO::_ID_VALUE_& o : dst.time_offset_list)
        m_offset->addItem(o.text, o.id);
    // The week captions come from the device as they are, except "last", which is translated. The
    // id is what gets saved.
    for (int i = 0; i < 2; ++i)
        for (const XML_DEVICE_INFO::_ID_VALUE_& w : dst.week_list)
            m_week[i]->addItem(w.text == QLatin1String("last") ? Text("IDCS_DEVC_LAST") : w.text, w.id);
    // The start point's hourmode sets the display of both time edits.
    const QString format = dst.week_begin.hourmode ? QStringLiteral("hh") : QStringLiteral("hh:mm:ss");
    m_weekTime[0]->setDisplayFormat(format);
    m_weekTime[1]->setDisplayFormat(format);
    return true;
}

void DeviceModifyTimeConfigDlg::loadDaylightSaving()
{
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ dst;
    m_xmlParse.GetDaylightSavingTimeInfo(dst);
    // Both modes start from their empty values: what this reply does not set, and a save
    // without a mode to choose from, takes nothing of the device before.
    for (int i = 0; i < 2; ++i)
        m_weekTime[i]->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    ResetDSTWeekMode();
    ResetDSTDayMode();
    // Set before InitAllDSTCtrl, which clears the box again when the device offers no mode.
    m_dst->setChecked(dst.enable);
    if (!InitAllDSTCtrl(dst))
        return;
    SetCurSelByDate(m_offset, dst.time_offset_minute);
    if (dst.weekmode_sel) {
        // Selecting a mode also switches the visible inputs through slot_changeModeType.
        SetCurSelByDate(m_mode, 0);
        const XML_DEVICE_INFO::_WEEK_MODE_TIME_* points[2] = {&dst.week_begin, &dst.week_end};
        for (int i = 0; i < 2; ++i)
            SetCurSelByDate(m_month[i], points[i]->month);
        for (int i = 0; i < 2; ++i)
            SetCurSelByDate(m_week[i], points[i]->week);
        for (int i = 0; i < 2; ++i)
            SetCurSelByDate(m_weekday[i], points[i]->day);
        const QString format = dst.week_begin.hourmode ? QStringLiteral("hh") : QStringLiteral("hh:mm:ss");
        for (int i = 0; i < 2; ++i) {
            // With the format "hh", the text "02" reads as 02:00:00. A text that does not fit
            // leaves the midnight set by the reset.
            const QTime t = QTime::fromString(points[i]->hour, format);
            if (t.isValid())
                m_weekTime[i]->setTime(t);
        }
    } else {
        SetCurSelByDate(m_mode, 1);
        const QString texts[2] = {dst.day_begin_time, dst.day_end_time};
        for (int i = 0; i < 2; ++i) {
            // The device sends no year, so one is put in front: "10-25 03:00:00" is parsed as
            // "2000-10-25 03:00:00".
            const QDateTime at = QDateTime::fromString(QString::number(kDayModeYear) + QLatin1Char('-') + texts[i],
                                                       QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            // An unreadable point keeps 1 January, 00:00:00, and the other point is still loaded.
            if (!at.isValid())
                continue;
            m_dayDate[i]->setDate(at.date());
            m_dayTime[i]->setTime(at.time());
        }
    }
}

// Collects the daylight-saving inputs into a fresh record. Only the fields of the selected mode
// are filled; those of the other keep the record's defaults.
XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ DeviceModifyTimeConfigDlg::buildDaylightSaving() const
{
    XML_DEVICE_INFO::_DAYLIGHT_SAVING_TIME_ dst;
    dst.enable = m_dst->isChecked();
    if (m_offset->count() && m_offset->currentIndex() >= 0)
        dst.time_offset_minute = m_offset->currentData().toInt();
    // Taken from the item data, because a device that offers only day mode has it at row 0. With
    // no mode at all, the week branch is used.
    const int mode = m_mode->currentIndex() >= 0 ? m_mode->currentData().toInt() : 0;
    if (mode == 1) {
        dst.weekmode_sel = false;
        // MM-dd drops the placeholder year again, giving a text such as "10-25 03:00:00", the form
        // that loadDaylightSaving parses.
        dst.day_begin_time = QStringLiteral("%1 %2").arg(m_dayDate[0]->date().toString(QStringLiteral("MM-dd")),
                                                        m_dayTime[0]->time().toString(QStringLiteral("hh:mm:ss")));
        dst.day_end_time = QStringLiteral("%1 %2").arg(m_dayDate[1]->date().toString(QStringLiteral("MM-dd")),
                                                      m_dayTime[1]->time().toString(QStringLiteral("hh:mm:ss")));
    } else if (mode == 0) {
        dst.weekmode_sel = true;
        XML_DEVICE_INFO::_WEEK_MODE_TIME_* points[2] = {&dst.week_begin, &dst.week_end};
        for (int i = 0; i < 2; ++i) {
            // A box without a current item, such as a week box the device gave no choices for, is
            // written as 0.
            points[i]->month = m_month[i]->currentIndex() >= 0 ? m_month[i]->currentData().toInt() : 0;
            points[i]->week = m_week[i]->currentIndex() >= 0 ? m_week[i]->currentData().toInt() : 0;
            points[i]->day = m_weekday[i]->currentIndex() >= 0 ? m_weekday[i]->currentData().toInt() : 0;
            points[i]->hourmode = false;
            points[i]->hour = m_weekTime[i]->time().toString(QStringLiteral("hh:mm:ss"));
        }
    }
    return dst;
}

// Sets both points to 1 January, 00:00:00, in the placeholder year.
void DeviceModifyTimeConfigDlg::ResetDSTDayMode()
{
    for (int i = 0; i < 2; ++i) {
        m_dayDate[i]->setDisplayFormat(QStringLiteral("MM-dd"));
        m_dayDate[i]->setDate(QDate(kDayModeYear, 1, 1));
        m_dayTime[i]->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        m_dayTime[i]->setTime(QTime(0, 0, 0));
    }
}

// Row 0 means January and Monday. Since Monday's id is 1, a save from this state writes month 0
// and day 1.
void DeviceModifyTimeConfigDlg::ResetDSTWeekMode()
{
    for (int i = 0; i < 2; ++i) {
        m_month[i]->setCurrentIndex(0);
        m_weekday[i]->setCurrentIndex(0);
        // The week choices come from the device, so the box is still empty before the first reply.
        if (m_week[i]->count())
            m_week[i]->setCurrentIndex(0);
        m_weekTime[i]->setTime(QTime(0, 0, 0));
    }
}

void DeviceModifyTimeConfigDlg::setDSTWeekModeState(bool show)
{
    for (int i = 0; i < 2; ++i) {
        for (BEXLabel* l : m_weekLabels[i])
            l->setVisible(show);
        // The element type is spelled out because the four pointers have different classes and a
        // plain braced list would not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{m_month[i], m_week[i], m_weekday[i], m_weekTime[i]})
            w->setVisible(show);
    }
}

void DeviceModifyTimeConfigDlg::setDSTDayModeState(bool show)
{
    for (int i = 0; i < 2; ++i) {
        for (BEXLabel* l : m_dayLabels[i])
            l->setVisible(show);
        m_dayDate[i]->setVisible(show);
        m_dayTime[i]->setVisible(show);
    }
}

// Hides the day inputs before showing the week inputs, as both occupy the same place.
void DeviceModifyTimeConfigDlg::changeToDSTWeekMode()
{
    setDSTDayModeState(false);
    setDSTWeekModeState(true);
}

void DeviceModifyTimeConfigDlg::changeToDSTDayMode()
{
    setDSTWeekModeState(false);
    setDSTDayModeState(true);
}

// Runs when the user picks a mode and also when loading changes the current row.
void DeviceModifyTimeConfigDlg::slot_changeModeType(int index)
{
    if (index < 0)
        return;
    // The row is not the mode: if the device offers only day mode, row 0 holds the value 1.
    const unsigned int mode = m_mode->itemData(index).toUInt();
    if (mode == 0)
        changeToDSTWeekMode();
    else if (mode == 1)
        changeToDSTDayMode();
}
