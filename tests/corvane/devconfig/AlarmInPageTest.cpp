// The device alarm-input page against a simulated recorder with chosen input documents.
#include <QDomDocument>

#include <cstring>

#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"

using namespace devconfig_test;

namespace {

// The casts and length work on bytes, so the argument must be null-terminated; its bytes are
// encoded as they are, with no character set conversion.
std::string B64(const char* text)
{
    return QByteArray(text).toBase64().toStdString();
}

// The masks are decimal text, not integers, so a case can also pass something that is no number,
// such as "x", or a value that needs all 64 bits.
struct Masks {
    // Bit n stands for channel or output n + 1. Here 5 = 1 + 4 names channels 1 and 3, although
    // the field is marked singlesel and the page can show one channel.
    std::string bigView = "5";
    // 6 = 2 + 4, so outputs 2 and 3.
    std::string alarmOut = "6";
    // 3 = 1 + 2, so channels 1 and 2.
    std::string record = "3";
};

// Input i of three: "door i+1"; inputs 0 and 1 with PTZ linkage on channels 1 and 3, input 2
// without. Receivers 2, 5 and 9; each input mails receiver 5.
std::string Sensor(int i, const Masks& m)
{
    // Input 0 is the one switched on. The type list carries a third entry, "XX", which the page is
    // expected to leave out, and the title limit of 8 is small enough for a short subject to
    // exceed it.
    std::string s = "<sensor index=\"" + std::to_string(i) + "\"><name max_len=\"16\">" +
                    B64(("door " + std::to_string(i + 1)).c_str()) + "</name><switch>" + (i == 0 ? "on" : "off") +
                    "</switch><sms>no</sms><type sel=\"1\"><item id=\"0\">NO</item><item id=\"1\">NC</item>"
                    "<item id=\"2\">XX</item></type><buzzer>on</buzzer><alarmout_mask>" + m.alarmOut +
                    "</alarmout_mask><record_mask>" + m.record + "</record_mask><big_view_mask singlesel=\"yes\">" +
                    m.bigView + "</big_view_mask><hold_time_list_sec sel=\"10\"><item id=\"0\">always</item>"
                    "<item id=\"10\">10</item></hold_time_list_sec><email enable=\"yes\"><title max_len=\"8\">" +
                    B64("alarm") + "</title><context max_len=\"16\">" + B64("door open") +
                    "</context><attachment>yes</attachment><email_list><item id=\"5\"/></email_list></email>";
    // The channel entries have index 0 and 2, so position in the list and channel index differ for
    // the second one. The number attribute counts from zero: number 2 with count 3 is the last
    // preset. The second channel starts with sel 0, the "no trigger" entry.
    if (i < 2)
        s += "<ptz_trigger><channel index=\"0\" sel=\"1\" number=\"2\" enable=\"yes\"><item id=\"0\" count=\"0\">"
             "no trigger</item><item id=\"1\" count=\"3\">preset</item><item id=\"2\" count=\"2\">cruise</item>"
             "</channel><channel index=\"2\" sel=\"0\" number=\"0\" enable=\"yes\"><item id=\"0\" count=\"0\">"
             "no trigger</item><item id=\"1\" count=\"3\">preset</item></channel></ptz_trigger>";
    return s + "<schedule><week><mon><item start_time=\"8:30:00\" end_time=\"17:45:00\"/></mon></week></schedule>"
               "</sensor>";
}

std::string InputsDocument(int channels = 4, int outputs = 4, const Masks& m = Masks())
{
    // The channel and output counts are free parameters while the masks come from m, so a caller
    // can give masks with bits beyond the counts.
    std::string s = "<device_config_info dev_type=\"dvr\"><device_channel_num>" + std::to_string(channels) +
                    "</device_channel_num><device_sensor_num>3</device_sensor_num><device_alarmout_num>" +
                    std::to_string(outputs) + "</device_alarmout_num><name>eA==</name><sensors>";
    // There are three inputs whatever the channel count, matching device_sensor_num above.
    for (int i = 0; i < 3; ++i)
        s += Sensor(i, m);
    // The receiver ids 2, 5 and 9 have gaps, so a page that mixed up row number and id would tick
    // or save the wrong receiver.
    return s + "</sensors><email_info><receivers max_count=\"4\"><receiver id=\"2\"><name/><email_addr>amy@example.org"
               "</email_addr></receiver><receiver id=\"5\"><name/><email_addr>bob@example.org</email_addr></receiver>"
               "<receiver id=\"9\"><name/><email_addr>cyd@example.org</email_addr></receiver></receivers></email_info>"
               "<network><dns1>127.0.0.1</dns1></network></device_config_info>";
}

QString T(const char* id)
{
    // Expected labels come from the same resource lookup by id, so the checks do not depend on the
    // wording of one language.
    return LANGUAGE_SRC_GetResourceString(id);
}

// One character per entry in list order, so the leftmost is bit 0, the reverse of how a binary
// number is written: mask 6 over four outputs reads "0110", mask 3 reads "1100".
std::string Ticks(const std::list<DEVICE::_ALARM_OUT_ITEM_>& items)
{
    std::string s;
    for (const DEVICE::_ALARM_OUT_ITEM_& item : items)
        s += item.bChecked ? '1' : '0';
    return s;
}

// "address:tick" per receiver row.
std::string Receivers(DeviceAlarmInTriggerAndScheduleConfigDlg& page)
{
    // Each row ends in a space, the last one too, so expected strings need the trailing space.
    std::string s;
    for (int i = 0; i < page.receiverTree()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = page.receiverTree()->topLevelItem(i);
        s += row->text(0).toStdString() + (row->checkState(0) == Qt::Checked ? ":1 " : ":0 ");
    }
    return s;
}

// Steps i siblings on from the first sensor, so i counts from zero. The returned element shares
// its node with doc: changing it changes the document, which is how the expected documents are
// edited below. Past the last sensor it becomes a null element, whose children and text read as
// empty.
QDomElement SensorOf(QDomDocument& doc, int i)
{
    QDomElement s = doc.documentElement().firstChildElement(QStringLiteral("sensors")).firstChildElement();
    while (i-- > 0)
        s = s.nextSiblingElement();
    return s;
}

// Gives the text of a direct child of the sensor. A missing child also gives an empty string, so
// compare with a non-empty value to prove that the element is there.
QString Child(const std::string& xml, int sensor, const char* name)
{
    QDomDocument doc;
    doc.setContent(QString::fromStdString(xml));
    return SensorOf(doc, sensor).firstChildElement(QLatin1String(name)).text();
}

using AlarmInPageTest = PageTest;

} // namespace

// Masks shown and written back unchanged: the big-screen channel, outputs and record channels.
TEST_F(AlarmInPageTest, MasksShowTheirEntriesAndComeBackWithinTheCounts)
{
    // The first strings are what the device sends, the last three what it must get back. They
    // differ where the page drops bits that it cannot show.
    struct Case {
        const char* name;
        int channels, outputs;
        Masks in;
        int bigView;  // data of the current big-screen item
        std::string outputTicks, recordTicks;
        const char *bigViewOut, *alarmOutOut, *recordOut;
    };
    // With four channels the usable bits are 0 to 3. 48 = 16 + 32 sets bits 4 and 5, and 240 sets
    // bits 4 to 7, so nothing is left and 0 is saved. Text that is no number counts as 0. With
    // seventy channels the lists stop at 64 entries: 9223372036854775808 is bit 63 alone, which
    // overflows a signed 64-bit integer, and 18446744073709551615 is all 64 bits.
    const std::vector<Case> cases = {
        {"four channels", 4, 4, {"5", "6", "3"}, 2, "0110", "1100", "4", "6", "3"},
        {"nothing chosen", 4, 4, {"0", "0", "0"}, -1, "0000", "0000", "0", "0", "0"},
        {"bits above the counts", 4, 4, {"48", "240", "48"}, -1, "0000", "0000", "0", "0", "0"},
        {"no number", 4, 4, {"x", "y", "z"}, -1, "0000", "0000", "0", "0", "0"},
        {"seventy channels", 70, 70, {"9223372036854775808", "18446744073709551615", "1"}, 63, std::string(64, '1'),
         "1" + std::string(63, '0'), "9223372036854775808", "18446744073709551615", "1"},
    };
    // One page serves all cases, so each opening has to replace the lists and ticks of the case
    // before. Appending to them would show up in the counts and tick strings.
    DeviceAlarmInTriggerAndScheduleConfigDlg page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->Requests().SetConfigDocument(InputsDocument(c.channels, c.outputs, c.in));
        ASSERT_TRUE(Open(page, kRecorder));
        // From several bits the highest one is shown: 5 has bits 0 and 2, and the current data is
        // 2. An empty mask selects the entry with data -1.
        EXPECT_EQ(page.bigViewBox()->currentData().toInt(), c.bigView);
        // The extra entry is the "none" choice at the top, so channel n sits at index n.
        EXPECT_EQ(page.bigViewBox()->count(), qMin(c.channels, 64) + 1);
        EXPECT_EQ(Ticks(page.alarmOuts()), c.outputTicks);
        EXPECT_EQ(Ticks(page.recordChannels()), c.recordTicks);
        // The recorder is shared by the cases and its saves add up, so the wait below is for one
        // more than this count, not for a fixed number.
        const size_t before = Recording()->saved.size();
        page.slot_Enter();
        ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == before + 1; }));
        const std::string& saved = Recording()->saved.back();
        // Only the shown channel is saved, so 5 comes back as 4, the single bit 2.
        EXPECT_EQ(Child(saved, 0, "big_view_mask"), QString::fromLatin1(c.bigViewOut));
        EXPECT_EQ(Child(saved, 0, "alarmout_mask"), QString::fromLatin1(c.alarmOutOut));
        EXPECT_EQ(Child(saved, 0, "record_mask"), QString::fromLatin1(c.recordOut));
    }
    // The page still holds the seventy-channel document of the last case here.
    EXPECT_EQ(page.bigViewBox()->itemText(0), T("IDCS_DEVC_NULL"));
    EXPECT_EQ(page.bigViewBox()->itemText(3), T("IDCS_DEVC_MONITOR_POINT_D").arg(3));
}

// Walks through edits on input 1, a change on input 2 and a look at input 3, then saves once. The
// edits must live in the page until then, each with its own input, since nothing is sent while
// switching.
TEST_F(AlarmInPageTest, InputsKeepTheirEditsAcrossSwitchingAndTheDeviceGetsThem)
{
    const std::string before = InputsDocument();
    m_recorder->Requests().SetConfigDocument(before);
    DeviceAlarmInTriggerAndScheduleConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    ASSERT_EQ(page.sensorBox()->count(), 3);
    EXPECT_EQ(page.sensorBox()->itemText(1), QStringLiteral("door 2"));
    ASSERT_EQ(page.typeBox()->count(), 2) << "NO and NC only";
    // sel="1" picks the entry with id 1, NC.
    EXPECT_EQ(page.typeBox()->currentText(), T("IDCS_DEVC_ALWAYS_CLOSE"));
    EXPECT_EQ(page.holdTimeBox()->itemText(0), T("IDCS_DEVC_ALWAYS"));
    EXPECT_EQ(page.smsBox()->text(), T("sms"));
    // isHidden tells whether the widget itself was hidden, so this holds even if its window is not
    // on screen.
    EXPECT_FALSE(page.smsBox()->isHidden());
    // Every receiver gets a row; the tick comes from the input's own email_list, which names id 5.
    EXPECT_EQ(Receivers(page), "amy@example.org:0 bob@example.org:1 cyd@example.org:0 ");
    EXPECT_FALSE(page.headerBox()->isChecked());
    EXPECT_EQ(page.subjectEdit()->text(), QStringLiteral("alarm"));

    // PTZ: channel 1 runs preset 3 of three; "no trigger" disables the numbers.
    ASSERT_EQ(page.ptzChannelBox()->count(), 2);
    // The label is the channel index plus one, not the position in the list: second entry, index
    // 2, label 3.
    EXPECT_EQ(page.ptzChannelBox()->itemText(1), T("IDCS_DEVC_CHANNEL") + QStringLiteral("3"));
    EXPECT_EQ(page.ptzTypeBox()->currentText(), T("IDCS_DEVC_PRESET_POINT"));
    ASSERT_EQ(page.ptzNumberBox()->count(), 3);
    EXPECT_EQ(page.ptzNumberBox()->itemText(0), T("IDCS_DEVC_PRESET_POINT") + QStringLiteral("1"));
    // The data is the zero-based number that goes into the document, while the label counts from
    // one.
    EXPECT_EQ(page.ptzNumberBox()->currentData().toInt(), 2);
    // This edit belongs to channel 1 and has to be kept when the channel box moves on in the next
    // line. It is checked again after the input switches.
    page.ptzNumberBox()->setCurrentIndex(0);
    page.ptzChannelBox()->setCurrentIndex(1);
    EXPECT_FALSE(page.ptzNumberBox()->isEnabled());
    page.ptzTypeBox()->setCurrentIndex(1);
    EXPECT_TRUE(page.ptzNumberBox()->isEnabled());
    // Index 1 is preset 2, saved as number 1.
    page.ptzNumberBox()->setCurrentIndex(1);

    // Edits of input 1: every receiver ticked ticks the header; masks through the menu.
    for (int i = 0; i < 3; ++i)
        page.receiverTree()->topLevelItem(i)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(page.headerBox()->isChecked());
    // A single cleared row must clear the header without the header in turn clearing the other
    // rows, which the receiver check after switching back would reveal.
    page.receiverTree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(page.headerBox()->isChecked());
    EXPECT_FALSE(page.receiverTree()->topLevelItem(0)->isSelected());
    // Three euro signs of three bytes each make 9 bytes, over the title limit of 8. After
    // trimming, two whole characters, 6 bytes, remain; a plain cut at 8 would split the third.
    page.subjectEdit()->setText(QString::fromUtf8("  \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC "));
    page.switchBox()->setChecked(false);
    // Index 1 is channel 1 with data 0, which is saved as mask 1.
    page.bigViewBox()->setCurrentIndex(1);
    page.alarmOutButton()->click();
    // The menu counts its boxes from zero, so this is output 4. The ticks of outputs 2 and 3 stay,
    // and slot_Enter takes the choice over into the page.
    page.checkMenu()->checkBox(3)->setChecked(true);
    page.checkMenu()->slot_Enter();
    EXPECT_EQ(Ticks(page.alarmOuts()), "0111");

    // Changing the input stores the fields of input 1 and loads those of input 2, whose receivers
    // are still the ones from the document.
    page.sensorBox()->setCurrentIndex(1);
    EXPECT_FALSE(page.switchBox()->isChecked());
    EXPECT_EQ(Receivers(page), "amy@example.org:0 bob@example.org:1 cyd@example.org:0 ");
    page.emailBox()->setChecked(false);
    // Input 3 has no PTZ linkage: its lists are empty, nothing of input 2 stays on screen.
    page.sensorBox()->setCurrentIndex(2);
    EXPECT_EQ(page.ptzChannelBox()->count(), 0);
    EXPECT_EQ(page.ptzTypeBox()->count(), 0);
    EXPECT_EQ(page.ptzNumberBox()->count(), 0);
    page.sensorBox()->setCurrentIndex(0);
    EXPECT_FALSE(page.switchBox()->isChecked());
    EXPECT_EQ(Receivers(page), "amy@example.org:0 bob@example.org:1 cyd@example.org:1 ");
    EXPECT_EQ(page.subjectEdit()->text(), QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC"));
    EXPECT_EQ(page.bigViewBox()->currentData().toInt(), 0);
    EXPECT_EQ(Ticks(page.alarmOuts()), "0111");
    // Coming back shows the first PTZ channel again, with the preset chosen before the switch.
    EXPECT_EQ(page.ptzNumberBox()->currentData().toInt(), 0);
    page.ptzChannelBox()->setCurrentIndex(1);
    EXPECT_EQ(page.ptzTypeBox()->currentText(), T("IDCS_DEVC_PRESET_POINT"));
    EXPECT_EQ(page.ptzNumberBox()->currentData().toInt(), 1);

    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));

    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    // The expected document is the original with just the edited values changed, so the comparison
    // at the end also catches a save that loses or alters something the page does not show.
    QDomElement s0 = SensorOf(expected, 0);
    SetText(s0.firstChildElement(QStringLiteral("switch")), QStringLiteral("off"));
    // Outputs 2, 3 and 4 give 2 + 4 + 8 = 14.
    SetText(s0.firstChildElement(QStringLiteral("alarmout_mask")), QStringLiteral("14"));
    SetText(s0.firstChildElement(QStringLiteral("big_view_mask")), QStringLiteral("1"));
    QDomElement mail0 = s0.firstChildElement(QStringLiteral("email"));
    SetText(mail0.firstChildElement(QStringLiteral("title")),
            QString::fromLatin1(QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC").toUtf8().toBase64()));
    QDomElement list0 = mail0.firstChildElement(QStringLiteral("email_list"));
    // The list is emptied first, as it already holds receiver 5, which the loop adds again
    // together with 9.
    SetText(list0, QString());
    for (const char* id : {"5", "9"}) {
        QDomElement item = expected.createElement(QStringLiteral("item"));
        item.setAttribute(QStringLiteral("id"), QLatin1String(id));
        list0.appendChild(item);
    }
    // The last channel entry is the one with index 2, edited to preset 2.
    QDomElement ptz2 = s0.firstChildElement(QStringLiteral("ptz_trigger")).lastChildElement();
    ptz2.setAttribute(QStringLiteral("sel"), 1);
    ptz2.setAttribute(QStringLiteral("number"), 1);
    s0.firstChildElement(QStringLiteral("ptz_trigger")).firstChildElement().setAttribute(QStringLiteral("number"), 0);
    // Inputs 2 and 3 were shown: their big-screen channel comes back as its one bit.
    for (int i : {1, 2})
        SetText(SensorOf(expected, i).firstChildElement(QStringLiteral("big_view_mask")), QStringLiteral("4"));
    // Input 2: e-mail off clears its details.
    QDomElement mail1 = SensorOf(expected, 1).firstChildElement(QStringLiteral("email"));
    mail1.setAttribute(QStringLiteral("enable"), QStringLiteral("no"));
    SetText(mail1.firstChildElement(QStringLiteral("title")), QString());
    SetText(mail1.firstChildElement(QStringLiteral("context")), QString());
    SetText(mail1.firstChildElement(QStringLiteral("attachment")), QStringLiteral("no"));
    SetText(mail1.firstChildElement(QStringLiteral("email_list")), QString());
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    // Opening again reads the saved document back, so these values come from the device and not
    // from what the page still held.
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_FALSE(page.switchBox()->isChecked());
    EXPECT_EQ(Ticks(page.alarmOuts()), "0111");
    page.sensorBox()->setCurrentIndex(1);
    EXPECT_FALSE(page.emailBox()->isChecked());
    // Switching e-mail off emptied the receiver list, so bob's tick is gone as well.
    EXPECT_EQ(Receivers(page), "amy@example.org:0 bob@example.org:0 cyd@example.org:0 ");
}

// A subject without a device limit keeps the edit's 255 characters and is saved whole.
TEST_F(AlarmInPageTest, ASubjectWithoutALimitIsSavedWhole)
{
    std::string doc = InputsDocument();
    // The search resumes at the spot just replaced. The shorter tag no longer matches, so the loop
    // moves on to the next input and ends after the last.
    for (size_t p = doc.find("<title max_len=\"8\">"); p != std::string::npos; p = doc.find("<title max_len=\"8\">", p))
        doc.replace(p, std::strlen("<title max_len=\"8\">"), "<title>");
    m_recorder->Requests().SetConfigDocument(doc);
    DeviceAlarmInTriggerAndScheduleConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // With no max_len, the limit on the typed text is the edit's own.
    EXPECT_EQ(page.subjectEdit()->maxLength(), 255);
    // 24 characters without the outer spaces, well over the 8 that the usual document allows.
    page.subjectEdit()->setText(QStringLiteral("  a subject of some length  "));
    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));
    QDomDocument saved;
    saved.setContent(QString::fromStdString(Recording()->saved.at(0)));
    const QString title = SensorOf(saved, 0).firstChildElement(QStringLiteral("email")).firstChildElement(QStringLiteral("title")).text();
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(title.toLatin1())), QStringLiteral("a subject of some length"));
}
