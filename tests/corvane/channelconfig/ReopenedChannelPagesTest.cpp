// Every channel page opened for a channel of one device and then for a channel of another whose
// reply lacks the optional items shows and saves exactly what a new page opened for the second
// channel does.
#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <memory>

#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossDlg.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/devconfig/PageState.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace chcfg_test;
using devconfig_test::Apply;
using devconfig_test::DocumentEdit;
using devconfig_test::Drop;
using devconfig_test::PageState;
using devconfig_test::SameState;
using devconfig_test::Set;

namespace {

using Page = DeviceMonitorSpotConfigBaseDlg;

struct Case {
    const char* name;
    std::function<std::unique_ptr<Page>()> make;
    // Channel 2 of the recorder: its document with these edits.
    std::vector<DocumentEdit> a;
    // The camera's channel: the recorder's document (or the camera's own) with those.
    bool cameraDocument;
    std::vector<DocumentEdit> b;
};

template <class P>
std::function<std::unique_ptr<Page>()> Make()
{
    return [] { return std::unique_ptr<Page>(new P); };
}

class ReopenedChannelPagesTest : public FakeReplyTest
{
protected:
    // Registers the page under its own number and command, opens it with the reply.
    void OpenWith(Page& page, const std::string& reply, unsigned channel)
    {
        m_cmdids.push_back("CMDID_REOPENED_" + std::to_string(m_cmdids.size()));
        Open(page, 0x3000 + unsigned(m_cmdids.size()), m_cmdids.back().c_str(), reply, channel);
    }
    // What the page shows once its reply is in, and what its save sends ("" when none).
    std::pair<QStringList, std::string> ShownAndSaved(Page& page)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Laid out as the window does on a resize; the live preview's own windows are the
        // player's, not the page's.
        page.resize(page.width() + 1, page.height());
        page.resize(page.width() - 1, page.height());
        const QStringList shown = PageState(&page, page.previewLabel());
        const size_t before = Saves();
        page.okButton()->click();
        return {shown, Saves() == before ? std::string() : Canonical(fake->Requests().back().bytes).toStdString()};
    }
    std::vector<std::string> m_cmdids;
};

TEST_F(ReopenedChannelPagesTest, TheSecondChannelSeesNothingOfTheFirst)
{
    const std::vector<Case> cases = {
        {"encoding: camera rows without encode modes after a recorder's columns",
         Make<DeviceMonitorSpotImgQualityDlg>(),
         {Set("channels/channel/streams/stream/encode_mode/item@id", "5")},
         false,
         {Drop("channels/channel/streams/stream/encode_mode"), Drop("channels/channel/streams/stream/stream_type")}},
        {"on-screen display: a camera's corner after a recorder's positions",
         Make<DeviceMonitorSpotImgDisplayDlg>(),
         {Set("channels/channel/name_stamp@show", "off"), Set("channels/channel/time_stamp@show", "off")},
         true,
         {}},
        {"recording: an unknown device without post-alarm and keep times",
         Make<DeviceMonitorSpotRecordSetupDlg>(),
         {},
         false,
         {Drop("@dev_type"), Drop("channels/channel/record/post_time_list_sec"),
          Drop("channels/channel/record/save_time_list_day")}},
        {"motion alarm: no big view, hold time, outputs, PTZ or mail details",
         Make<DeviceMonitorSpotMotionAlarmDlg>(),
         {Set("channels/channel/motion_alarm/email@enable", "yes"), Set("channels/channel/motion_alarm/big_view_mask", "4")},
         false,
         {Drop("channels/channel/motion_alarm/big_view_mask"), Drop("channels/channel/motion_alarm/hold_time_list_sec"),
          Drop("channels/channel/motion_alarm/alarmout_mask"), Drop("channels/channel/motion_alarm/ptz_trigger"),
          Drop("channels/channel/motion_alarm/email/title"), Drop("channels/channel/motion_alarm/email/context"),
          Drop("channels/channel/motion_alarm/email/attachment"), Drop("channels/channel/motion_alarm/email/email_list")}},
        {"video loss: no switch, big view, outputs or PTZ",
         Make<DeviceMonitorSpotVideoLossDlg>(),
         {Set("channels/channel/video_loss/big_view_mask", "2")},
         false,
         {Drop("channels/channel/video_loss/switch"), Drop("channels/channel/video_loss/big_view_mask"),
          Drop("channels/channel/video_loss/alarmout_mask"), Drop("channels/channel/video_loss/ptz_trigger")}},
        {"PTZ protocol: no switch",
         Make<DeviceMonitorSpotPTZProtocolSetupDlg>(),
         {},
         false,
         {Drop("channels/channel/ptz/switch")}},
    };
    const std::string recorder = m_recorder->Requests().ConfigDocument();
    const std::string camera = m_camera->Requests().ConfigDocument();
    // The registry hides the page shown before: every page stays until the end.
    std::vector<std::unique_ptr<Page>> pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = Apply(recorder, c.a);
        const std::string b = Apply(c.cameraDocument ? camera : recorder, c.b);
        BoxCloser boxes;
        std::unique_ptr<Page> reused = c.make();
        OpenWith(*reused, a, Channel(kRecorder, 2));
        reused->resize(1300, 900);
        Execute(*reused, Channel(kCamera, 0));
        fake->reply = b;
        fake->Deliver(APP_CONFIG_EVENT::GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return reused->isLoaded(); }));
        const auto afterA = ShownAndSaved(*reused);

        std::unique_ptr<Page> fresh = c.make();
        OpenWith(*fresh, b, Channel(kCamera, 0));
        const auto alone = ShownAndSaved(*fresh);

        EXPECT_TRUE(SameState(alone.first, afterA.first));
        EXPECT_EQ(afterA.second, alone.second);
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front().toStdString();
        pages.push_back(std::move(reused));
        pages.push_back(std::move(fresh));
    }
}

} // namespace
