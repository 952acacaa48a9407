// A save the camera fails and its retry: the retry sends what a first try of the same input
// sends, also when the operator edits between the two.
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/devices/ModalSteps.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;

namespace {

// Wraps a ptz fragment as the settings of a single channel, index 1. The fragment is pasted in as
// it stands, so it has to be well-formed XML with its text already in Base64 where the page
// expects that, as "cDE=" for p1.
std::string CameraReply(const std::string& ptz)
{
    return "<device_config_info dev_type=\"ipc\"><device_channel_num>4</device_channel_num><channels>"
           "<channel index=\"1\"><ptz>" + ptz + "</ptz></channel></channels></device_config_info>";
}

// Presets 1 "p1" and 2 "p2"; one cruise "c" over preset 1.
const std::string kCruiseReply = CameraReply(
    "<presets max_count=\"8\"><preset index=\"1\">cDE=</preset><preset index=\"2\">cDI=</preset></presets>"
    "<cruise_dwell_time_list min=\"1\" max=\"60\"/><cruise_dwell_speed_range min=\"1\" max=\"8\"/>"
    "<cruises cruise_max_count=\"4\" cruise_point_max_count=\"3\">"
    "<cruise index=\"0\" name=\"Yw==\" cruisepointcount=\"1\">"
    "<cruise_point preset_index=\"1\" dwell_speed=\"2\" dwell_time_list_sec=\"5\"/></cruise></cruises>");

// The protocol's sel of 9 names one of its items, but the baud rate's sel of 7 names neither 3 nor
// 4. The row built on this reply picks a baud rate by list position, so it doesn't depend on a
// selected one.
const std::string kProtocolReply = CameraReply(
    "<switch>on</switch><address>12</address>"
    "<protocol sel=\"9\"><item id=\"5\">PELCO-D</item><item id=\"9\">PELCO-P</item></protocol>"
    "<baudrate sel=\"7\"><item id=\"3\">2400</item><item id=\"4\">9600</item></baudrate>");

// A null button becomes a test failure here instead of a crash, so callers can pass the result of
// ButtonOf straight in.
void Click(QAbstractButton* button)
{
    if (!button) {
        ADD_FAILURE() << "no such button";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Compares captions after translation by T, because the buttons carry no other mark to find them
// by here. Children at any depth are searched, the first match wins, and null means none matched.
QPushButton* ButtonOf(QWidget* dialog, const char* id)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == T(id))
            return button;
    return nullptr;
}

// Adds a cruise "n" with one point at preset 2 through the cruise and preset dialogs.
void AddCruiseOverPresetTwo(DeviceMonitorSpotPTZCruiseSetupDlg& page)
{
    // The steps have to be in place before the add button is pressed, since the dialogs open while
    // that click is being handled. The add dialog has two steps: first to name the cruise and ask
    // for a point, then, once the preset dialog has closed, to confirm.
    ModalSteps steps({ModalSteps::On<MonitorSpotPTZCruiseAddDlg>([](MonitorSpotPTZCruiseAddDlg* d) {
                          d->NameField()->setText(QStringLiteral("n"));
                          Click(d->AddButton());
                      }),
                      ModalSteps::On<MonitorSpotPTZSelectPresetDlg>([](MonitorSpotPTZSelectPresetDlg* d) {
                          // findData gives -1 when preset 2 isn't listed, and setCurrentIndex(-1)
                          // clears the choice; the cancel below covers that case so the test can't
                          // hang in the dialog.
                          d->PresetList()->setCurrentIndex(d->PresetList()->findData(2));
                          Click(ButtonOf(d, "IDCS_OK"));
                          // No preset to choose: the dialog stays until it is cancelled.
                          if (d->isVisible())
                              d->reject();
                      }),
                      ModalSteps::On<MonitorSpotPTZCruiseAddDlg>(
                          [](MonitorSpotPTZCruiseAddDlg* d) { Click(d->OkButton()); })});
    Click(page.addButton());
    EXPECT_TRUE(steps.done());
}

class RetriedSave : public FakeReplyTest
{
protected:
    // The page is borrowed and must outlive the row. The edit is called without a check, so a row
    // with nothing to do before the first try passes an empty lambda, never nullptr.
    struct Row {
        const char* name;
        DeviceMonitorSpotConfigBaseDlg* page;
        unsigned id;
        const char* cmdid;
        std::string reply;
        std::function<void()> edit;     // before the first try
        std::function<void()> between;  // after the failed try, before the retry; none when empty
    };

    template <class Page>
    void OpenRow(const Row& row)
    {
        // The row holds just the base class, while Open is given the concrete page. The cast isn't
        // checked at run time, so the caller must name the type that row.page really has.
        Open(static_cast<Page&>(*row.page), row.id, row.cmdid, row.reply);
    }

    // Clicks Save and returns the text handed to the controller.
    std::string Save(const Row& row)
    {
        // Counting before and after the click ties the returned text to this click, as the earlier
        // tries of the same test stay in the list.
        const size_t before = Saves();
        Click(row.page->okButton());
        EXPECT_EQ(Saves(), before + 1) << "a save was sent";
        return fake->Requests().back().bytes;
    }

    // The camera fails the save: its message.
    void Fail()
    {
        // The closer must exist before the failure is delivered, or the message box would have
        // nobody to close it.
        BoxCloser boxes;
        fake->Deliver(SAVE_CONFIG_FAIL, 0x20000033);
        EXPECT_TRUE(Until([&] { return boxes.texts.size() == 1; }));
    }
};

} // namespace

TEST_F(RetriedSave, TheRetrySendsWhatAFirstTryOfTheSameInputSends)
{
    // The rows point to these pages and their lambdas hold references to them, so the pages are
    // declared first and shared by all rows.
    DeviceMonitorSpotPTZCruiseSetupDlg cruise;
    DeviceMonitorSpotPTZProtocolSetupDlg protocol;
    const std::vector<Row> rows = {
        {"cruise: a cruise added before the first try", &cruise, 0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP",
         kCruiseReply, [&] { AddCruiseOverPresetTwo(cruise); }, nullptr},
        {"cruise: a cruise over a preset added after the failed try", &cruise, 0x102051,
         "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", kCruiseReply, [] {}, [&] { AddCruiseOverPresetTwo(cruise); }},
        {"protocol: address and baud rate", &protocol, 0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP",
         kProtocolReply,
         [&] {
             protocol.addressEdit()->setText(QStringLiteral("31"));
             protocol.baudRateList()->setCurrentIndex(1);
         },
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Chooses the page type by comparing addresses, which keeps the cast in OpenRow valid. A
        // row for a third page would need its own branch here.
        auto open = [&] {
            if (row.page == &cruise)
                OpenRow<DeviceMonitorSpotPTZCruiseSetupDlg>(row);
            else
                OpenRow<DeviceMonitorSpotPTZProtocolSetupDlg>(row);
        };
        // What a first try of the final input sends.
        open();
        // For the reference both edits are made before a single try, so it holds the final input
        // without any failure in between.
        row.edit();
        if (row.between)
            row.between();
        const std::string reference = Save(row);
        Fail();

        // Opening again loads the same reply afresh. An edit left over from the reference run,
        // such as a cruise "n", would otherwise be added twice and spoil the comparison.
        open();
        row.edit();
        const std::string first = Save(row);
        Fail();
        EXPECT_TRUE(m_tree->targets.empty()) << "a camera's page stays";
        // With no edit in between, the first try already holds the final input and must match the
        // reference. With one, it was sent before that edit, so only the retry is compared.
        if (row.between)
            row.between();
        else
            EXPECT_EQ(first, reference);
        const std::string retry = Save(row);
        EXPECT_EQ(retry, reference);
        fake->Deliver(SAVE_CONFIG_OK);
        // Waits for the move to the channel that follows a successful save, then empties the list,
        // because the next row checks that no move has happened after its failures.
        ASSERT_TRUE(Until([&] { return !m_tree->targets.empty() && m_tree->targets.back() == Channel(kRecorder, 1); }));
        m_tree->targets.clear();
    }
}
