// The recording, motion alarm and video loss pages: the week in both text forms, the keep time,
// the masks, the e-mail and the PTZ trigger lists.
#include <QDomDocument>
#include <QTreeWidget>

#include <set>

#include "corvane/channelconfig/ChannelWeek.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;

namespace {

// Builds the PTZ trigger block with one entry per channel. sel and number go into channel 0's
// entry alone and the others get 0, while enable applies to every entry. The type list is the same
// throughout: id 0 with no numbers, id 1 with eight, id 2 with four, and id 3 under a name the
// page does not know, so that tests can check it is left out.
std::string Ptz(int channels, int sel = 1, int number = 2, const char* enable = "yes")
{
    std::string x = "<ptz_trigger>";
    for (int c = 0; c < channels; ++c)
        x += "<channel index=\"" + std::to_string(c) + "\" sel=\"" + std::to_string(c == 0 ? sel : 0) + "\" number=\"" +
             std::to_string(c == 0 ? number : 0) + "\" enable=\"" + enable +
             "\"><item id=\"0\" count=\"0\">no trigger</item><item id=\"1\" count=\"8\">preset</item>"
             "<item id=\"2\" count=\"4\">cruise</item><item id=\"3\" count=\"2\">odd</item></channel>";
    return x + "</ptz_trigger>";
}

// Wraps one channel's settings in a whole device document. The channel and output counts are
// independent of what the document holds: it has a single channel element, numbered own, even when
// channels says 4. Copy tests depend on that, since the other channels have to be created on save.
// root is placed beside the channels element, for device-wide data such as the mail receivers.
std::string Reply(const char* devType, int channels, int outputs, const std::string& item, int own = 1,
                  const std::string& root = "")
{
    return std::string("<device_config_info dev_type=\"") + devType + "\"><device_channel_num>" +
           std::to_string(channels) + "</device_channel_num><device_alarmout_num>" + std::to_string(outputs) +
           "</device_alarmout_num>" + root + "<channels><channel index=\"" + std::to_string(own) + "\">" + item +
           "</channel></channels></device_config_info>";
}

std::string Week(const std::string& days)
{
    return "<schedule><week>" + days + "</week></schedule>";
}

// Monday has seconds that do not survive a save and an end in the day's last minute, which turns
// into midnight. Saturday is present but empty, and the other five days are absent, so a save can
// be checked for keeping these two cases apart.
const char kMonday[] = "<mon><item start_time=\"08:30:15\" end_time=\"23:59:00\"/></mon><sat/>";

// Looks up an element by channel index and a slash-separated path below that channel. A missing
// channel or step yields a null element, because firstChildElement on a null element is null
// again, so callers may test isNull() or read an empty text without a guard. A channel without an
// index attribute reads as 0.
QDomElement Find(const QDomDocument& doc, int channel, const QString& path)
{
    for (QDomElement ch = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
         !ch.isNull(); ch = ch.nextSiblingElement("channel")) {
        if (ch.attribute("index").toInt() != channel)
            continue;
        QDomElement e = ch;
        for (const QString& step : path.split('/'))
            e = e.firstChildElement(step);
        return e;
    }
    return QDomElement();
}

using AlarmPagesTest = FakeReplyTest;

TEST(ChannelWeekTest, TimesReadAndWriteInBothForms)
{
    // tick is the second of the day, plain and padded are what that tick is written back as.
    // 08:30:15 gives 8*3600 + 30*60 + 15 = 30615, and both forms drop the 15 seconds.
    struct Row {
        const char* text;
        int tick;
        const char* plain;
        const char* padded;
    };
    // The edge rows: any time in minute 23:59 counts as the end of the day, 86400, and so does a
    // time beyond it. An unreadable hour counts as 0, so "x:5" is five minutes, 300. Empty text is
    // midnight at the start of the day.
    const std::vector<Row> rows = {
        {"08:30:15", 30615, "8:30:00", "08:30:00"}, {"12:00:00", 43200, "12:0:00", "12:00:00"},
        {"23:59:00", 86400, "24:0:00", "24:00:00"}, {"23:59:30", 86400, "24:0:00", "24:00:00"},
        {"0:0:00", 0, "0:0:00", "00:00:00"},         {"x:5", 300, "0:5:00", "00:05:00"},
        {"99:99:99", 86400, "24:0:00", "24:00:00"},  {"", 0, "0:0:00", "00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ChannelWeek::timeToTick(row.text), row.tick);
        EXPECT_EQ(ChannelWeek::TickText(row.tick, ChannelWeek::HOURS_MINUTES), row.plain);
        EXPECT_EQ(ChannelWeek::TickText(row.tick, ChannelWeek::PADDED_HOURS_MINUTES), row.padded);
    }
    XML_DEVICE_INFO::ScheduleMap days = {{"mon", {{"08:30:15", "23:59:00"}}}, {"sat", {}}};
    DEVICE::WeekSchedule week;
    ChannelWeek::ToWeek(days, week);
    // Asserted before the lookups below, since operator[] on a non-const Qt map adds a missing key
    // and would hide its absence. Monday maps to 1 and Saturday to 6.
    ASSERT_EQ(week.keys(), (QList<int>{1, 6})) << "days the document lacks get no key";
    // One period becomes two entries, its start followed by its end, so entry 1 holds the end
    // time.
    EXPECT_EQ(week[1].size(), 2);
    EXPECT_EQ(week[1][1].time, 86400);
    EXPECT_TRUE(week[6].isEmpty());
    XML_DEVICE_INFO::ScheduleMap back;
    ChannelWeek::ToDays(week, ChannelWeek::HOURS_MINUTES, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back["mon"].front().strStartTime, "8:30:00");
    EXPECT_EQ(back["mon"].front().strEndTime, "24:0:00");
    // An empty day survives the round trip as a key with no periods, distinct from a day that was
    // never there.
    EXPECT_TRUE(back["sat"].empty());
}

// The keep time mixes units: sel is in seconds, 604800 being 7 days, whereas min and max are in
// days. Item id 0 stands for no limit in the pre-record and keep lists, but the post-record list
// has its "always" under id 60.
const char kRecord[] =
    "<record><switch>on</switch><audio>off</audio><pre_time_list_sec sel=\"5\"><item id=\"0\">always</item>"
    "<item id=\"5\">5</item></pre_time_list_sec><post_time_list_sec sel=\"30\"><item id=\"30\">30</item>"
    "<item id=\"60\">always</item></post_time_list_sec><save_time_list_day sel=\"604800\" min=\"1\" max=\"30\">"
    "<item id=\"0\">always</item></save_time_list_day>";

TEST_F(AlarmPagesTest, TheRecordingPageShowsItsTimesAndWritesDaysAsSeconds)
{
    DeviceMonitorSpotRecordSetupDlg page;
    Open(page, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         Reply("dvr", 4, 4, std::string(kRecord) + Week(kMonday) + "</record>"));
    for (QWidget* w : page.recordControls())
        EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(page.recordSwitch()->isChecked());
    // The pre-record list replaces the device's "always" with a translated text; the post-record
    // list below does not.
    EXPECT_EQ(page.preList()->itemText(0), T("IDCS_DEVC_UNRESTRICTED"));
    EXPECT_EQ(page.preList()->currentData().toInt(), 5);
    EXPECT_EQ(page.postList()->itemText(1), "always") << "post-record shows the raw text";
    // Days 1 to 30 plus the closing entry for no expiry make 31.
    EXPECT_EQ(page.keepList()->count(), 31);
    // 604800 / 86400 = 7, so the list's data is in days and the save has to multiply back.
    EXPECT_EQ(page.keepList()->currentData().toInt(), 7);
    EXPECT_EQ(page.keepList()->itemText(30), T("IDCS_DEVC_NEVER_EXPIRE"));
    page.keepList()->setCurrentIndex(page.keepList()->findData(30));
    page.preList()->setCurrentIndex(0);
    page.okButton()->click();
    QDomDocument doc = LastSave();
    // 30 days * 86400 = 2592000 seconds.
    EXPECT_EQ(Find(doc, 1, "record/save_time_list_day").attribute("sel"), "2592000");
    EXPECT_EQ(Find(doc, 1, "record/pre_time_list_sec").attribute("sel"), "0");
    const QDomElement week = Find(doc, 1, "record/schedule/week");
    EXPECT_EQ(week.firstChildElement("mon").firstChildElement("item").attribute("start_time"), "8:30:00");
    EXPECT_EQ(week.firstChildElement("mon").firstChildElement("item").attribute("end_time"), "24:0:00");
    EXPECT_TRUE(week.firstChildElement("tue").isNull()) << "only the days of the reply";
    // The empty Saturday is still written, as an element without items.
    EXPECT_FALSE(week.firstChildElement("sat").isNull());

    // A camera: the controls go, Save leaves without sending.
    Open(page, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         Reply("ipc", 1, 1, std::string(kRecord) + "</record>", 0), Channel(kCamera, 0));
    for (QWidget* w : page.recordControls())
        EXPECT_TRUE(w->isHidden());
    const size_t saves = Saves();
    // Emptied first so that the comparison below sees just the navigation caused by this click.
    m_tree->targets.clear();
    page.okButton()->click();
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(m_tree->targets, std::vector<unsigned>{Channel(kCamera, 0)});

    // No week: no schedule button; missing sel attributes hide their rows.
    Open(page, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         Reply("dvr", 4, 4, "<record><switch>off</switch><post_time_list_sec/></record>"));
    EXPECT_TRUE(page.scheduleButton()->isHidden());
    EXPECT_TRUE(page.audioSwitch()->isHidden());
    EXPECT_TRUE(page.postList()->isHidden());
    EXPECT_TRUE(page.keepList()->isHidden());
}

TEST_F(AlarmPagesTest, ARecordingCopyCarriesTheWeek)
{
    DeviceMonitorSpotRecordSetupDlg page;
    Open(page, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP",
         Reply("dvr", 4, 4, std::string(kRecord) + Week(kMonday) + "</record>"));
    page.copyButton()->click();
    // The page shows channel 1 and the menu opens with the other channels ticked, so clearing 0
    // leaves 2 and 3 as the copy's targets.
    page.checkMenu()->checkBox(0)->setChecked(false);
    page.checkMenu()->okButton()->click();
    // Confirming the menu sends nothing; the copied channels go out with the page's own save.
    EXPECT_EQ(Saves(), 0u);
    page.okButton()->click();
    const QDomDocument doc = LastSave();
    EXPECT_TRUE(Find(doc, 0, "record").isNull());
    for (int ch : {2, 3}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(Find(doc, ch, "record/save_time_list_day").attribute("sel"), "604800");
        EXPECT_EQ(Find(doc, ch, "record/schedule/week/mon/item").attribute("end_time"), "24:0:00");
    }
}

// bigView and outputs are decimal bit masks in which bit n stands for channel or output n. With
// sms false the element is missing altogether, which is different from a switch that is off.
std::string VideoLoss(const std::string& bigView, const std::string& outputs, bool sms = true, int ptz = 2)
{
    return "<video_loss><switch>on</switch><buzzer>off</buzzer><alarmout_mask>" + outputs +
           "</alarmout_mask><big_view_mask singlesel=\"yes\">" + bigView + "</big_view_mask><email enable=\"yes\"/>" +
           (sms ? "<sms>no</sms>" : "") + Ptz(ptz) + "</video_loss>";
}

TEST_F(AlarmPagesTest, TheVideoLossMasksKeepOnlyTheBitsTheDeviceHas)
{
    DeviceMonitorSpotVideoLossDlg page;
    Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", Reply("dvr", 4, 2, VideoLoss("5", "3")));
    // Mask 5 has bits 0 and 2 set. The list can show one channel, so the highest bit wins, and bit
    // 2 is displayed as channel 3 because the labels count from 1.
    EXPECT_EQ(page.bigViewList()->currentText(), T("IDCS_DEVC_MONITOR_POINT_D").arg(3));
    // Four channels plus the entry for none, which is at index 0.
    EXPECT_EQ(page.bigViewList()->count(), 5);
    page.alarmOutButton()->click();
    DEVICE::MonitorSpotWnd* menu = page.checkMenu();
    // Has to be an assertion that stops the test, as the box is dereferenced below. checkBox()
    // gives null for an output the device does not have.
    ASSERT_TRUE(menu->checkBox(1));
    EXPECT_TRUE(menu->checkBox(0)->isChecked());
    EXPECT_TRUE(menu->checkBox(1)->isChecked());
    EXPECT_FALSE(menu->checkBox(2)) << "two outputs";
    menu->checkBox(1)->setChecked(false);
    menu->okButton()->click();
    page.okButton()->click();
    QDomDocument doc = LastSave();
    // The mask came in as 5 and goes out as 4 although nobody touched the list: a save writes just
    // the bit of the channel shown.
    EXPECT_EQ(Find(doc, 1, "video_loss/big_view_mask").text(), "4");
    EXPECT_EQ(Find(doc, 1, "video_loss/alarmout_mask").text(), "1");

    Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", Reply("ipc", 4, 2, VideoLoss("5", "3")));
    page.bigViewList()->setCurrentIndex(0);
    page.okButton()->click();
    EXPECT_EQ(Find(LastSave(), 1, "video_loss/big_view_mask").text(), "0") << "a camera saves too";

    // 70 channels and 70 outputs: nothing from 64 on is offered.
    Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS",
         Reply("dvr", 70, 70, VideoLoss("18446744073709551615", "18446744073709551615")));
    // The masks are 64 bits wide, so channels 0 to 63 plus the entry for none make 65.
    EXPECT_EQ(page.bigViewList()->count(), 65);
    EXPECT_EQ(page.bigViewList()->currentData().toInt(), 63);
    page.alarmOutButton()->click();
    // menu was fetched before the page was opened again; the test relies on the page keeping the
    // same menu object across openings.
    EXPECT_TRUE(menu->checkBox(63));
    EXPECT_FALSE(menu->checkBox(64));
    menu->okButton()->click();
    page.okButton()->click();
    EXPECT_EQ(Find(LastSave(), 1, "video_loss/alarmout_mask").text(), "18446744073709551615");
    // Bit 63 alone is 2^63 = 9223372036854775808. It does not fit a signed 64-bit number, so the
    // mask must be handled as unsigned from the shift to the text.
    EXPECT_EQ(Find(LastSave(), 1, "video_loss/big_view_mask").text(), "9223372036854775808");
}

TEST_F(AlarmPagesTest, AHiddenSmsSwitchMovesTheRowsBelowItUp)
{
    DeviceMonitorSpotVideoLossDlg page;
    Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", Reply("dvr", 4, 2, VideoLoss("0", "0", true)));
    // Positions are taken from the same page before it is opened again, so the difference is due
    // to the missing row and nothing else. One row is 40 pixels high.
    const int withSms = page.ptzChannelList()->y();
    const int copyWith = page.copyButton()->y();
    EXPECT_FALSE(page.smsSwitch()->isHidden());
    Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", Reply("dvr", 4, 2, VideoLoss("0", "0", false)));
    EXPECT_TRUE(page.smsSwitch()->isHidden());
    EXPECT_EQ(page.ptzChannelList()->y(), withSms - 40);
    EXPECT_EQ(page.copyButton()->y(), copyWith - 40);
}

TEST_F(AlarmPagesTest, ThePtzListsStoreTheShownChoiceIntoTheirChannel)
{
    DeviceMonitorSpotVideoLossDlg page;
    const std::string reply = Reply("dvr", 4, 2, VideoLoss("0", "0", true, 3));
    // The first pass leaves channel 0 changed to type 2, number 3, without saving. The second pass
    // opens the same reply and must start from type 1, number 2 again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Open(page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", reply);
        // Channel 0's entry as sent, whatever the last opening showed.
        EXPECT_EQ(page.ptz().map().at(0).nSel, 1);
        EXPECT_EQ(page.ptz().map().at(0).nNumber, 2);
        ASSERT_EQ(page.ptzTypeList()->count(), 3) << "a type of another name gets no item";
        EXPECT_EQ(page.ptzTypeList()->currentText(), T("IDCS_DEVC_PRESET_POINT"));
        ASSERT_EQ(page.ptzNumberList()->count(), 8);
        EXPECT_EQ(page.ptzNumberList()->itemText(0), T("IDCS_DEVC_PRESET_POINT") + "1");
        EXPECT_EQ(page.ptzNumberList()->itemText(7), T("IDCS_DEVC_PRESET_POINT") + "8");
        // The stored number counts from 0 while the labels count from 1, so number 2 selects the
        // entry labelled 3.
        EXPECT_EQ(page.ptzNumberList()->currentIndex(), 2);
        EXPECT_TRUE(page.ptzTypeList()->isEnabled());
        // Choosing another type refills the number list from that type's count, here from 8
        // entries to 4, so the number has to be picked after the type.
        page.ptzTypeList()->setCurrentIndex(page.ptzTypeList()->findData(2));
        EXPECT_EQ(page.ptzNumberList()->count(), 4);
        page.ptzNumberList()->setCurrentIndex(3);
        // Changing the channel is what the checks below rely on to store the shown type and number
        // into channel 0, before the lists are loaded with channel 1's entry.
        page.ptzChannelList()->setCurrentIndex(1);
        EXPECT_EQ(page.ptz().map().at(0).nSel, 2);
        EXPECT_EQ(page.ptz().map().at(0).nNumber, 3);
        EXPECT_EQ(page.ptzTypeList()->currentText(), T("IDCS_DEVC_NO_TRIGGER"));
        EXPECT_FALSE(page.ptzNumberList()->isEnabled());
    }
    page.okButton()->click();
    // The first entry is PTZ channel 0, inside the settings of the page's channel 1. The lists
    // show channel 1 at the time of the save, so the values come from the map and not from the
    // widgets.
    const QDomElement ptz = Find(LastSave(), 1, "video_loss/ptz_trigger").firstChildElement("channel");
    EXPECT_EQ(ptz.attribute("sel"), "2");
    EXPECT_EQ(ptz.attribute("number"), "3");
}

// Bit masks again: alarm outputs 5 means 0 and 2, record channels 6 means 1 and 2. The PTZ entries
// are sent disabled, and extra goes in just before the schedule.
std::string Motion(const std::string& email, const std::string& extra = "")
{
    return "<motion_alarm><switch>on</switch><buzzer>on</buzzer><alarmout_mask>5</alarmout_mask><record_mask>6"
           "</record_mask><big_view_mask singlesel=\"yes\">5</big_view_mask><hold_time_list_sec sel=\"10\" min=\"5\" "
           "max=\"30\"><item id=\"0\">always</item></hold_time_list_sec>" + email + Ptz(2, 1, 2, "no") + extra +
           Week(kMonday) + "</motion_alarm>";
}

// Title and context travel as base64. A max_len of 0 gives no usable limit, so the context falls
// back to 255 bytes. The list names receiver 2 by its id in the device-wide receiver list.
const char kEmail[] = "<email enable=\"yes\"><title max_len=\"64\">YWxhcm0=</title><context max_len=\"0\">dGV4dA==</context>"
                      "<attachment>yes</attachment><email_list><item id=\"2\"/></email_list></email>";
const char kReceivers[] = "<email_info><receivers><receiver id=\"1\"><email_addr>a@example.org</email_addr></receiver>"
                          "<receiver id=\"2\"><email_addr>b@example.org</email_addr></receiver></receivers></email_info>";

TEST_F(AlarmPagesTest, TheMotionPageTicksItsMasksAndWritesThemBack)
{
    DeviceMonitorSpotMotionAlarmDlg page;
    Open(page, 0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", Reply("dvr", 4, 4, Motion(kEmail), 1, kReceivers));
    EXPECT_EQ(page.bigViewList()->currentText(), T("IDCS_DEVC_MONITOR_POINT_D").arg(3)) << "the highest set channel";
    // The seconds 5 to 30 are 26 entries, and the one for "always" is added at the end, at index
    // 26.
    EXPECT_EQ(page.holdTimeList()->count(), 27);
    EXPECT_EQ(page.holdTimeList()->itemText(26), T("IDCS_DEVC_ALWAYS_MAINTAIN"));
    EXPECT_EQ(page.holdTimeList()->currentData().toInt(), 10);
    page.alarmOutButton()->click();
    DEVICE::MonitorSpotWnd* menu = page.checkMenu();
    EXPECT_TRUE(menu->checkBox(0)->isChecked());
    EXPECT_FALSE(menu->checkBox(1)->isChecked());
    EXPECT_TRUE(menu->checkBox(2)->isChecked());
    menu->checkBox(2)->setChecked(false);
    menu->okButton()->click();
    page.recordButton()->click();
    EXPECT_TRUE(menu->checkBox(1)->isChecked());
    EXPECT_TRUE(menu->checkBox(2)->isChecked());
    EXPECT_TRUE(menu->checkBox(1) && menu->checkBox(3));
    menu->checkBox(3)->setChecked(true);
    menu->okButton()->click();
    // Disabled entry: the type list follows the entry's switch.
    EXPECT_FALSE(page.ptzTypeList()->isEnabled());
    page.okButton()->click();
    const QDomDocument doc = LastSave();
    EXPECT_EQ(Find(doc, 1, "motion_alarm/alarmout_mask").text(), "1");
    // Channels 1 and 2 were set, 6, and ticking channel 3 adds 8, giving 14.
    EXPECT_EQ(Find(doc, 1, "motion_alarm/record_mask").text(), "14");
    EXPECT_EQ(Find(doc, 1, "motion_alarm/big_view_mask").text(), "4");
    // This page writes padded hours, "08:30:00", where the recording page writes "8:30:00" from
    // the same week.
    EXPECT_EQ(Find(doc, 1, "motion_alarm/schedule/week/mon/item").attribute("start_time"), "08:30:00");
    EXPECT_EQ(Find(doc, 1, "motion_alarm/schedule/week/mon/item").attribute("end_time"), "24:00:00");
}

TEST_F(AlarmPagesTest, TheReceiverTicksFollowTheSelectionAndTheHeaderBox)
{
    DeviceMonitorSpotMotionAlarmDlg page;
    Open(page, 0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", Reply("ipc", 1, 1, Motion(kEmail), 0, kReceivers),
         Channel(kCamera, 0));
    QTreeWidget* tree = page.receiverTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The rule under test: in each row the tick and the selection are equal. It is checked again
    // after every way of changing them, by header box, by tick and by selection, since each must
    // update the others.
    auto agree = [&] {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if ((tree->topLevelItem(i)->checkState(0) == Qt::Checked) != tree->topLevelItem(i)->isSelected())
                return false;
        return true;
    };
    EXPECT_TRUE(agree());
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);
    // One of two receivers is ticked; the header box is on only while all of them are.
    EXPECT_FALSE(page.headerCheckBox()->isChecked());
    page.headerCheckBox()->setChecked(true);
    EXPECT_TRUE(agree());
    EXPECT_EQ(tree->selectedItems().size(), 2);
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(agree());
    EXPECT_FALSE(page.headerCheckBox()->isChecked());
    tree->clearSelection();
    EXPECT_TRUE(agree());
    tree->topLevelItem(1)->setSelected(true);
    tree->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(agree());
    EXPECT_TRUE(page.headerCheckBox()->isChecked());

    // Texts cut to the device's byte limit (64) or to 255.
    page.subjectEdit()->setMaxLength(1000);
    page.subjectEdit()->setText("  " + QString(300, 'x'));
    page.contentEdit()->setMaxLength(1000);
    page.contentEdit()->setText(QString(300, QChar(0x4E2D)));
    page.okButton()->click();
    const QDomElement email = Find(LastSave(), 0, "motion_alarm/email");
    const auto decode = [](const QDomElement& e) { return QString::fromUtf8(QByteArray::fromBase64(e.text().toLatin1())); };
    EXPECT_EQ(decode(email.firstChildElement("title")), QString(64, 'x'));
    // The character takes three bytes in UTF-8, and 255 / 3 = 85. The limit counts bytes, but the
    // cut must not split a character.
    EXPECT_EQ(decode(email.firstChildElement("context")), QString(85, QChar(0x4E2D))) << "whole characters";
    EXPECT_EQ(email.firstChildElement("email_list").childNodes().count(), 2);
    EXPECT_EQ(email.firstChildElement("attachment").text(), "yes");

    // The e-mail switch off clears everything.
    page.emailSwitch()->setChecked(false);
    page.okButton()->click();
    const QDomElement off = Find(LastSave(), 0, "motion_alarm/email");
    EXPECT_EQ(off.attribute("enable"), "no");
    EXPECT_EQ(off.firstChildElement("attachment").text(), "no");
    EXPECT_EQ(off.firstChildElement("title").text(), "");
    EXPECT_EQ(off.firstChildElement("context").text(), "");
    // The list element stays in the document when it is empty, so the save states explicitly that
    // no receiver is left.
    EXPECT_FALSE(off.firstChildElement("email_list").isNull());
    EXPECT_EQ(off.firstChildElement("email_list").childNodes().count(), 0);
}

TEST_F(AlarmPagesTest, AMotionCopyAddsTheMissingChannelsWithTheWeek)
{
    DeviceMonitorSpotMotionAlarmDlg page;
    Open(page, 0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", Reply("dvr", 4, 4, Motion(kEmail), 1, kReceivers));
    page.copyButton()->click();
    page.checkMenu()->checkBox(0)->setChecked(false);
    page.checkMenu()->okButton()->click();
    EXPECT_EQ(Saves(), 0u);
    page.okButton()->click();
    const QDomDocument doc = LastSave();
    EXPECT_TRUE(Find(doc, 0, "motion_alarm").isNull());
    // The reply held channel 1 alone, so the elements for 2 and 3 are created by the copy and must
    // carry the masks and the week in this page's padded form.
    for (int ch : {2, 3}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(Find(doc, ch, "motion_alarm/alarmout_mask").text(), "5");
        EXPECT_EQ(Find(doc, ch, "motion_alarm/schedule/week/mon/item").attribute("start_time"), "08:30:00");
    }
}

} // namespace
