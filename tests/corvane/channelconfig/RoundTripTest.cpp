// Each page against the simulated recorder through the registry, the controller and libquillet:
// the saved bytes are those the page handed over, the device's document afterwards holds exactly
// the edits (copies included), and a new opening shows them.
#include <QDomDocument>
#include <QTest>

#include <functional>

#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"
#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSimCommands.h"

using namespace chcfg_test;

namespace {

// The returned element is a handle into the document, so changing it changes doc. A channel that
// isn't there gives a null element, on which later lookups also give null.
QDomElement ChannelOf(QDomDocument& doc, int index)
{
    for (QDomElement ch = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
         !ch.isNull(); ch = ch.nextSiblingElement("channel"))
        if (ch.attribute("index").toInt() == index)
            return ch;
    return QDomElement();
}

// Takes the first child of the given name at each step, so "ptz/cruises" means the first cruises
// in the first ptz. A missing step makes the rest null instead of failing.
QDomElement Path(QDomElement e, const QString& path)
{
    for (const QString& step : path.split('/'))
        e = e.firstChildElement(step);
    return e;
}

// The element is passed by value but still refers to the same node, so the document itself
// changes. All children go, not just text, and the new text node has to come from the owning
// document.
void SetText(QDomElement e, const QString& text)
{
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(text));
}

// Replaces the item of `to` by a copy of the same item of `from`.
void CopyItem(QDomDocument& doc, int from, int to, const QString& item)
{
    // The deep clone is needed because inserting the source node itself would move it out of its
    // channel. Replacing instead of appending keeps the item's place among its siblings. The
    // target must already have such an item, or nothing is copied.
    QDomElement target = ChannelOf(doc, to);
    target.replaceChild(ChannelOf(doc, from).firstChildElement(item).cloneNode(true),
                        target.firstChildElement(item));
}

// Each day of the week element with one section.
void SetWeek(QDomElement week, const QString& start, const QString& end)
{
    // Only the first item of a day is set; a day without one stays as it is, since setting an
    // attribute on a null element does nothing.
    for (QDomElement day = week.firstChildElement(); !day.isNull(); day = day.nextSiblingElement()) {
        QDomElement item = day.firstChildElement("item");
        item.setAttribute("start_time", start);
        item.setAttribute("end_time", end);
    }
}

// Each test gives RoundTrip two functions: one edits through the page's widgets, the other makes
// the same change by hand in a copy of the device's document. Anything the second doesn't mention
// must come through the save unchanged.
class RoundTripTest : public ChannelPageTest
{
protected:
    // Opens, edits, saves, waits for the confirmed save, and checks bytes and document.
    void RoundTrip(DeviceMonitorSpotConfigBaseDlg& page, unsigned id, const char* cmdid, int channel,
                   const std::function<void()>& edit, const std::function<void(QDomDocument&)>& expect)
    {
        Register(page, id, cmdid, cmdid);
        QDomDocument expected;
        // The copy is taken before the page opens, so it shows the device's state before the edit.
        // A test that seeds the device has to do so before calling RoundTrip. A failing ASSERT
        // leaves only this function, and the checks after the call still run.
        ASSERT_TRUE(expected.setContent(QString::fromStdString(m_recorder->Requests().ConfigDocument())));
        ASSERT_TRUE(OpenPage(page, Channel(kRecorder, unsigned(channel))));
        edit();
        page.okButton()->click();
        // The move in the tree is the sign that the save was confirmed; reading the device's
        // document earlier could find the old state.
        ASSERT_TRUE(Until([&] { return !m_tree->targets.empty(); })) << "a confirmed save leaves";
        const auto saves = devconfig_test::Received(*m_recorder, 0x904);
        // Exactly one save must have arrived and one been handed over, so the two texts compared
        // next belong together.
        ASSERT_EQ(saves.size(), 1u);
        ASSERT_EQ(Recording()->saved.size(), 1u);
        EXPECT_EQ(std::string(saves[0].begin(), saves[0].end()), Recording()->saved[0]);
        // The closing zero byte is part of the saved text, and so the comparison above covers it
        // on the receiving side too.
        EXPECT_EQ(Recording()->saved[0].back(), '\0');
        EXPECT_EQ(m_log->Records(), (std::vector<std::pair<unsigned, int>>{{kRecorder, 1}}));
        expect(expected);
        // Both sides go through Canonical, so they are compared in one form. The indent of -1
        // keeps toString from adding white space that would become text in the expected document.
        EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));
        // Fills the page from the device again, so the checks a test makes after RoundTrip read
        // what was stored and not what was typed.
        ASSERT_TRUE(OpenPage(page, Channel(kRecorder, unsigned(channel))));
    }
};

// The PTZ controls the recorder received as (code, first, second).
std::vector<std::array<uint32_t, 3>> PtzControls(devsim::Device& device)
{
    // Reads three 32-bit values from each payload, at bytes 12, 4 and 0 in that order, and leaves
    // out the one at byte 8. The payload must hold at least 16 bytes. A record listed as {103, 4,
    // 1} has 103 at byte 12, 4 at byte 4 and 1 at byte 0.
    std::vector<std::array<uint32_t, 3>> out;
    for (const devsim::PtzRecord& r : device.Requests().PtzCommands())
        out.push_back({brasko_wire::GetU32(r.payload.data() + 12), brasko_wire::GetU32(r.payload.data() + 4),
                       brasko_wire::GetU32(r.payload.data())});
    return out;
}

TEST_F(RoundTripTest, PtzProtocol)
{
    DeviceMonitorSpotPTZProtocolSetupDlg page;
    RoundTrip(
        page, 0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", 2,
        [&] {
            page.enableButton()->setChecked(true);
            // The lists are set through findData, by the id kept with each entry, because the
            // saved sel attribute is that id and not the position in the list.
            page.protocolList()->setCurrentIndex(page.protocolList()->findData(1));
            page.baudRateList()->setCurrentIndex(page.baudRateList()->findData(0));
            // Typed with a leading zero on purpose: the save and the new opening must both give
            // 42.
            page.addressEdit()->setText("042");
        },
        [](QDomDocument& doc) {
            QDomElement ptz = ChannelOf(doc, 2).firstChildElement("ptz");
            SetText(ptz.firstChildElement("switch"), "on");
            SetText(ptz.firstChildElement("address"), "42");
            ptz.firstChildElement("protocol").setAttribute("sel", "1");
            ptz.firstChildElement("baudrate").setAttribute("sel", "0");
        });
    EXPECT_TRUE(page.enableButton()->isChecked());
    EXPECT_EQ(page.addressEdit()->text(), "42");
    EXPECT_EQ(page.protocolList()->currentData().toInt(), 1);
}

TEST_F(RoundTripTest, PtzPresetsAddedAndStored)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    RoundTrip(
        page, 0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", 1,
        [&] {
            // Has to be set up before the click on the add button, as the box opens during that
            // click. The cast fails the test if some other window comes up.
            OnModal([](QWidget* modal) {
                auto* box = qobject_cast<DEVICE::MonitorSpotPTZAddPresetBox*>(modal);
                ASSERT_TRUE(box);
                // The three escaped bytes are one character in UTF-8. It shows that a name outside
                // ASCII survives the way to the device and back.
                box->nameEdit()->setText(QString::fromUtf8("gate \xe9\x97\xa8"));
                box->slot_enter();
            });
            page.addButton()->click();
            ASSERT_EQ(page.variableList()->topLevelItemCount(), 2);
        },
        [](QDomDocument& doc) {
            QDomElement presets = Path(ChannelOf(doc, 1), "ptz/presets");
            // The preset that was there before isn't edited, yet it's expected with switch "off"
            // as well, since the save writes that attribute for both presets.
            presets.firstChildElement("preset").setAttribute("switch", "off");
            QDomElement added = doc.createElement("preset");
            added.setAttribute("index", "1");
            added.setAttribute("switch", "off");
            // Names are stored as Base64 over their UTF-8 bytes, so the expected text is built in
            // the same two steps.
            added.appendChild(doc.createTextNode(QString::fromUtf8("gate \xe9\x97\xa8").toUtf8().toBase64()));
            presets.appendChild(added);
        });
    EXPECT_EQ(page.variableList()->topLevelItemCount(), 2);
    EXPECT_EQ(page.variableList()->topLevelItem(1)->text(1), QString::fromUtf8("gate \xe9\x97\xa8"));
    // Adding the preset must also send exactly one control to the recorder, apart from the saved
    // document.
    EXPECT_EQ(PtzControls(*m_recorder), (std::vector<std::array<uint32_t, 3>>{{103, 4, 1}}));
}

TEST_F(RoundTripTest, PtzCruisesKeepThePresetsOfTheDevice)
{
    QDomDocument seeded;
    ASSERT_TRUE(seeded.setContent(QString::fromStdString(m_recorder->Requests().ConfigDocument())));
    QDomElement cruises = Path(ChannelOf(seeded, 3), "ptz/cruises");
    // Adds "south" with index 4 and "north" with index 5. Starting above zero makes the
    // renumbering on save visible.
    for (int n = 0; n < 2; ++n) {
        QDomElement cruise = seeded.createElement("cruise");
        cruise.setAttribute("index", QString::number(4 + n));
        cruise.setAttribute("name", QByteArray(n ? "north" : "south").toBase64().constData());
        cruise.setAttribute("cruisepointcount", "1");
        QDomElement point = seeded.createElement("cruise_point");
        point.setAttribute("preset_index", "0");
        point.setAttribute("dwell_speed", "5");
        point.setAttribute("dwell_time_list_sec", "3");
        cruise.appendChild(point);
        cruises.appendChild(cruise);
    }
    // Must come before RoundTrip, which takes its expected document from the device.
    ASSERT_TRUE(m_recorder->Requests().SetConfigDocument(seeded.toString(-1).toStdString()));
    DeviceMonitorSpotPTZCruiseSetupDlg page;
    RoundTrip(
        page, 0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", 3,
        [&] {
            ASSERT_EQ(page.cruiseList()->topLevelItemCount(), 2);
            QTreeWidget* list = page.cruiseList();
            // Item views get their mouse events through the viewport, and the item's rectangle is
            // in viewport coordinates. The click selects "south", the cruise to be deleted.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(0)).center());
            page.deleteButton()->click();
        },
        [](QDomDocument& doc) {
            QDomElement list = Path(ChannelOf(doc, 3), "ptz/cruises");
            list.removeChild(list.firstChildElement("cruise"));
            // Once "south" is removed, "north" is the first cruise left and its index goes from 5
            // to 0. Nothing here touches the presets, so the delete must leave them as they were.
            list.firstChildElement("cruise").setAttribute("index", "0");
        });
    ASSERT_EQ(page.cruiseList()->topLevelItemCount(), 1);
    EXPECT_EQ(page.cruiseList()->topLevelItem(0)->text(1), "north");
}

TEST_F(RoundTripTest, EncodingWithACopy)
{
    DeviceMonitorSpotImgQualityDlg page;
    RoundTrip(
        page, 0x102046, "CMDID_MONITOR_SPOT_IMG_QUALITY", 1,
        [&] {
            QComboBox* rate = page.mainColumn().frameRate;
            rate->setCurrentIndex(rate->findData(20));
            QComboBox* res = page.mainColumn().resolution;
            res->setCurrentIndex(res->findData(2));
            page.copyToButton()->click();
            // The copy window starts with the other channels ticked. Clearing 0 and 3 leaves
            // channel 2 as the only target besides the page's own channel 1.
            page.copyToWindow()->checkBox(0)->setChecked(false);
            page.copyToWindow()->checkBox(3)->setChecked(false);
            page.copyToWindow()->okButton()->click();
        },
        [](QDomDocument& doc) {
            QDomElement main = Path(ChannelOf(doc, 1), "streams/stream");
            main.firstChildElement("resolution").setAttribute("sel", "2");
            SetText(main.firstChildElement("rate"), "20");
            // The edit sets no bitrate itself, but the save is expected to carry 256 along with
            // the new resolution and frame rate.
            main.firstChildElement("bitrate").setAttribute("sel", "256");
            // Comes last because it clones channel 1 as it stands at that moment; a change made
            // after it would be missing from channel 2.
            CopyItem(doc, 1, 2, "streams");
        });
    EXPECT_EQ(page.mainColumn().resolution->currentData().toInt(), 2);
    EXPECT_EQ(page.mainColumn().frameRate->currentData().toInt(), 20);
}

TEST_F(RoundTripTest, DisplayNameStampsAndACopy)
{
    DeviceMonitorSpotImgDisplayDlg page;
    RoundTrip(
        page, 0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY", 1,
        [&] {
            // The test types a position into the time stamp's x field, so it first makes sure the
            // page is in the mode that works with positions.
            ASSERT_TRUE(page.positionMode());
            page.nameEdit()->setText("Hall");
            page.nameStampCheck()->setChecked(false);
            page.timeXEdit()->setText("50");
            page.copyToButton()->click();
            // With 0 and 2 cleared, the copy goes to channel 3.
            page.copyToWindow()->checkBox(0)->setChecked(false);
            page.copyToWindow()->checkBox(2)->setChecked(false);
            page.copyToWindow()->okButton()->click();
        },
        [](QDomDocument& doc) {
            QDomElement own = ChannelOf(doc, 1);
            SetText(own.firstChildElement("name"), QString::fromLatin1(QByteArray("Hall").toBase64()));
            own.firstChildElement("name_stamp").setAttribute("show", "off");
            SetText(Path(own, "time_stamp/x_pos"), "50");
            // Only the two stamps are copied. The name "Hall" stays with channel 1, so channel 3
            // must keep its own.
            CopyItem(doc, 1, 3, "name_stamp");
            CopyItem(doc, 1, 3, "time_stamp");
        });
    EXPECT_EQ(page.nameEdit()->text(), "Hall");
    EXPECT_FALSE(page.nameStampCheck()->isChecked());
    EXPECT_EQ(page.timeXEdit()->text(), "50");
}

TEST_F(RoundTripTest, MotionGridAndSensitivity)
{
    DeviceMonitorSpotMotionDetectionDlg page;
    RoundTrip(
        page, 0x10204a, "CMDID_MONITOR_SPOT_MOTION_DETECTION", 2,
        [&] {
            // 4194303 is 2^22 - 1, the lowest 22 bits all set, and 17 is the last of the 18 rows.
            // The check proves the grid wasn't empty before the clear button is pressed.
            EXPECT_EQ(page.area().area[17], 4194303u);
            page.clearButton()->click();
            page.sensitivitySlider()->setValue(6);
        },
        [](QDomDocument& doc) {
            QDomElement motion = ChannelOf(doc, 2).firstChildElement("motion_alarm");
            SetText(motion.firstChildElement("sensitivity"), "6");
            QDomElement area = motion.firstChildElement("area_info");
            // Each row stays in the document with the value 0; clearing doesn't remove the items,
            // which is why 18 rows are still expected after the new opening.
            for (QDomElement item = area.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
                SetText(item, "0");
        });
    EXPECT_EQ(page.sensitivitySlider()->value(), 6);
    EXPECT_EQ(page.area().rows, 18u);
    EXPECT_EQ(page.area().area[0], 0u);
}

TEST_F(RoundTripTest, RecordingWithAWeekAndACopy)
{
    DeviceMonitorSpotRecordSetupDlg page;
    RoundTrip(
        page, 0x102048, "CMDID_MONITOR_SPOT_RECORD_SETUP", 1,
        [&] {
            page.keepList()->setCurrentIndex(page.keepList()->findData(7));
            OnModal([](QWidget* modal) {
                auto* box = qobject_cast<DEVICE::SelectScheduleBox*>(modal);
                ASSERT_TRUE(box);
                DEVICE::WeekSchedule week;
                // Empties all seven days first, so the one section set below is the only one in
                // the week.
                for (int d = 0; d < 7; ++d)
                    week[d] = {};
                tagPairPointAndTime start, end;
                // Times are seconds since midnight: 8:30 is 30600 and 12:00 is 43200. A section is
                // two entries in a row, its start and its end.
                start.time = 8 * 3600 + 30 * 60;
                end.time = 12 * 3600;
                week[1] = {start, end};
                box->setSchedule(week);
                box->slot_enter();
            });
            page.scheduleButton()->click();
            page.copyButton()->click();
            // Leaves channel 3 as the only target of the copy.
            page.checkMenu()->checkBox(0)->setChecked(false);
            page.checkMenu()->checkBox(2)->setChecked(false);
            page.checkMenu()->okButton()->click();
        },
        [](QDomDocument& doc) {
            QDomElement record = ChannelOf(doc, 1).firstChildElement("record");
            // The list holds days but the document holds seconds: 7 * 86400 = 604800.
            record.firstChildElement("save_time_list_day").setAttribute("sel", "604800");
            QDomElement week = Path(record, "schedule/week");
            for (QDomElement day = week.firstChildElement(); !day.isNull(); day = day.nextSiblingElement()) {
                QDomElement item = day.firstChildElement("item");
                // Entry 1 of the week is Monday. Its times are expected without padding of hours
                // and minutes, so 12:00 becomes "12:0:00". The days left empty lose their item
                // altogether.
                if (day.tagName() == "mon") {
                    item.setAttribute("start_time", "8:30:00");
                    item.setAttribute("end_time", "12:0:00");
                } else {
                    day.removeChild(item);
                }
            }
            CopyItem(doc, 1, 3, "record");
        });
    EXPECT_EQ(page.keepList()->currentData().toInt(), 7);
    // One section reads back as two entries, start and end.
    EXPECT_EQ(page.week()[1].size(), 2);
    EXPECT_EQ(page.week()[1][0].time, 8 * 3600 + 30 * 60);
}

TEST_F(RoundTripTest, VideoLossMasksAndPtzWithACopy)
{
    DeviceMonitorSpotVideoLossDlg page;
    RoundTrip(
        page, 0x102053, "CMDID_MONITOR_SPOT_VIDEO_LOSS", 1,
        [&] {
            // The choice is saved as a bit mask: entry 2 becomes 1 << 2 = 4, and box 0 of the
            // alarm outputs becomes 1 << 0 = 1.
            page.bigViewList()->setCurrentIndex(page.bigViewList()->findData(2));
            page.alarmOutButton()->click();
            page.checkMenu()->checkBox(0)->setChecked(true);
            // The same check menu serves the alarm outputs here and the copy targets below, so
            // this use has to be confirmed before the copy button opens the next.
            page.checkMenu()->okButton()->click();
            page.ptzTypeList()->setCurrentIndex(page.ptzTypeList()->findData(1));
            // The number is chosen by position, and position 5 is saved as number 5.
            page.ptzNumberList()->setCurrentIndex(5);
            page.copyButton()->click();
            // For copying, the other channels start ticked, so clearing 2 and 3 leaves channel 0.
            page.checkMenu()->checkBox(2)->setChecked(false);
            page.checkMenu()->checkBox(3)->setChecked(false);
            page.checkMenu()->okButton()->click();
        },
        [](QDomDocument& doc) {
            QDomElement loss = ChannelOf(doc, 1).firstChildElement("video_loss");
            SetText(loss.firstChildElement("big_view_mask"), "4");
            SetText(loss.firstChildElement("alarmout_mask"), "1");
            QDomElement ptz = Path(loss, "ptz_trigger/channel");
            ptz.setAttribute("sel", "1");
            ptz.setAttribute("number", "5");
            CopyItem(doc, 1, 0, "video_loss");
        });
    EXPECT_EQ(page.bigViewList()->currentData().toInt(), 2);
    EXPECT_EQ(page.ptzNumberList()->currentIndex(), 5);
}

TEST_F(RoundTripTest, MotionAlarmMasksEmailPtzAndWeek)
{
    DeviceMonitorSpotMotionAlarmDlg page;
    RoundTrip(
        page, 0x10204b, "CMDID_MONITOR_SPOT_MOTION_ALARM_SETUP", 2,
        [&] {
            page.alarmOutButton()->click();
            page.checkMenu()->checkBox(0)->setChecked(true);
            page.checkMenu()->okButton()->click();
            page.recordButton()->click();
            // Box 2 gives the record mask 1 << 2 = 4. The menu was confirmed for the alarm outputs
            // first, whose box 0 gives the mask 1.
            page.checkMenu()->checkBox(2)->setChecked(true);
            page.checkMenu()->okButton()->click();
            page.emailSwitch()->setChecked(true);
            page.ptzTypeList()->setCurrentIndex(page.ptzTypeList()->findData(2));
            page.ptzNumberList()->setCurrentIndex(3);
        },
        [](QDomDocument& doc) {
            QDomElement motion = ChannelOf(doc, 2).firstChildElement("motion_alarm");
            SetText(motion.firstChildElement("alarmout_mask"), "1");
            SetText(motion.firstChildElement("record_mask"), "4");
            motion.firstChildElement("email").setAttribute("enable", "yes");
            QDomElement ptz = Path(motion, "ptz_trigger/channel");
            ptz.setAttribute("sel", "2");
            ptz.setAttribute("number", "3");
            // The edit doesn't touch the schedule, yet each day is expected as one full section in
            // padded form, with 24:00:00 as the end of the day.
            SetWeek(Path(motion, "schedule/week"), "00:00:00", "24:00:00");
        });
    EXPECT_TRUE(page.emailSwitch()->isChecked());
    EXPECT_EQ(page.ptzTypeList()->currentData().toInt(), 2);
}

} // namespace
