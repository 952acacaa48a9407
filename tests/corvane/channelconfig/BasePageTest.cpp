// The base page through the registry: the link pane, the request, the result handling, the
// reply loading, the preview's retry, the copy menu, Cancel and the opening checks.
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <thread>

#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/WaitingDlg.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tools/devsim/DevSimStream.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;

namespace {

// Drives a channel configuration page from its opening to its exit. Execute opens it through the
// registry, the fake controller keeps the requests and hands back a result when Deliver is called,
// and Until runs the event loop until the page has loaded or left. Where the page goes is read
// from m_tree, its log records from m_log and its message boxes from a BoxCloser, which has to
// exist before the step that may show a box. The fake's reply must be set before it is delivered.
// The preview tests at the end use the simulated recorder in place of the fake.
constexpr unsigned kImagePageID = 0x102045;

// The image page with the save-button switch in reach.
class ImagePage : public DeviceMonitorSpotImgSetupDlg
{
public:
    // With 1 a successful save makes the page leave, with 0 it stays open, so a test can choose
    // between the two outcomes directly.
    void SetCloseAfterSave(int value) { m_closeAfterSave = value; }
};

// A page with the copy mechanism and a hook that records the channels written.
class CopyPage : public DeviceMonitorSpotConfigBaseDlg
{
public:
    // The button is a child of the page's body, so Qt deletes it with the page and there is no
    // delete here.
    CopyPage() : button(new QPushButton(QStringLiteral("copy"), m_body)), menu(new DEVICE::MonitorSpotWnd(this))
    {
        button->setGeometry(400, 40, 80, 24);
    }
    void Open() { OpenCopyMenu(menu, button); }
    // The hook gets channel indexes and just notes them, so a test sees which channels are written
    // and in what order without a loaded document.
    void Apply() { ApplyCopy(menu, [this](int channel) { written.push_back(channel); }); }
    // Sets the channel count and the page's own index directly, which spares the copy tests an
    // opening and a reply.
    void SetCount(int count, int own)
    {
        m_channelCount = count;
        m_channelIndex = own;
    }
    QPushButton* button;
    DEVICE::MonitorSpotWnd* menu;
    std::vector<int> written;

protected:
    const char* TitleID() const override { return "IDCS_MP_IMAGE_SET"; }
};

// Holds one registered image page and the fake controller behind it. The default reply is channel
// 1 of the recorder; tests that open another channel or device replace it first.
class BasePageTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        fake = UseFake();
        fake->reply = Fixture("reply_recorder_ch1.xml");
        page.reset(new ImagePage);
        page->resize(1300, 800);
        Register(*page, kImagePageID, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET");
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, so its destructor still finds the
        // shared objects it has to detach from.
        page.reset();
        ChannelPageTest::TearDown();
    }
    // Opens channel 1 of the recorder and answers the request with the fixture.
    void OpenLoaded(unsigned channel = Channel(kRecorder, 1))
    {
        // An ASSERT that fails in here ends just this helper, not the calling test, so a caller
        // goes on and fails at its own checks.
        Execute(*page, channel);
        fake->Deliver(GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
    }
    // Adds up the save flags as 0 or 1, so configuration requests do not count. Tests compare the
    // number before and after a click.
    size_t Saves()
    {
        size_t n = 0;
        for (const auto& sent : fake->Requests())
            n += sent.save;
        return n;
    }
    FakeConfigCtrl* fake = nullptr;
    std::unique_ptr<ImagePage> page;
};

TEST_F(BasePageTest, TheLinkPaneListsTheLinksByTheChannelsCapabilities)
{
    // The 14 links of a channel without restrictions, from top to bottom. The page has one more,
    // link 4, which stays hidden, so the positions here and the link numbers differ from there on.
    const std::vector<const char*> all = {
        "IDCS_IMAGE_VIDEO_PARAM", "IDCS_IMAGE_QUALITY", "IDCS_IMAGE_DISPLAY", "IDCS_MP_RECORD_SET_DEV",
        "IDCS_AREA_SENSITIVITY", "IDCS_MOTION_ALARM_SET", "IDCS_MOTION_SYSTEM_TRIGGER", "IDCS_VIDEO_LOSS",
        "IDCS_VIDEO_LOSS_SYS", "IDCS_PTZ_PROTOCOL_CONFIG", "IDCS_PRESET_POINT_CONFIG", "IDCS_CRUISE_LINE_CONFIG",
        "IDCS_PTZ_TRACK_SET", "IDCS_DEVICE_CONFIG"};
    struct Row {
        const char* nofunc;
        std::vector<const char*> links;
    };
    const std::vector<Row> rows = {
        {"", all},
        // No PTZ but presets: none of the four PTZ links.
        {"p", {"IDCS_IMAGE_VIDEO_PARAM", "IDCS_IMAGE_QUALITY", "IDCS_IMAGE_DISPLAY", "IDCS_MP_RECORD_SET_DEV",
               "IDCS_AREA_SENSITIVITY", "IDCS_MOTION_ALARM_SET", "IDCS_MOTION_SYSTEM_TRIGGER", "IDCS_VIDEO_LOSS",
               "IDCS_VIDEO_LOSS_SYS", "IDCS_DEVICE_CONFIG"}},
        // Motion links whatever the motion capability; each capability its link.
        {"s:e:r:l:m:pp:t", {"IDCS_IMAGE_DISPLAY", "IDCS_AREA_SENSITIVITY", "IDCS_MOTION_ALARM_SET",
                            "IDCS_MOTION_SYSTEM_TRIGGER", "IDCS_PRESET_POINT_CONFIG", "IDCS_CRUISE_LINE_CONFIG",
                            "IDCS_DEVICE_CONFIG"}},
    };
    for (const Row& row : rows) {
        // The capabilities have to be in place before the page opens, since each row expects the
        // pane to follow from that opening.
        SetChannelInfo(Channel(kRecorder, 1), row.nofunc);
        Execute(*page, Channel(kRecorder, 1));
        const QList<LinkButton*>& pane = page->paneLinks();
        ASSERT_EQ(size_t(pane.size()), row.links.size()) << row.nofunc;
        for (int i = 0; i < pane.size(); ++i) {
            SCOPED_TRACE(row.nofunc);
            EXPECT_EQ(pane[i]->text(), T(row.links[size_t(i)]));
            EXPECT_FALSE(pane[i]->isHidden());
            // Rows are 25 pixels apart from y 300, so the third link sits at y 350. The width is
            // measured in the button's own font, which keeps the check independent of the fonts
            // installed.
            EXPECT_EQ(pane[i]->geometry(),
                      QRect(60, 300 + 25 * i, QFontMetrics(pane[i]->font()).horizontalAdvance(pane[i]->text()), 20));
        }
        EXPECT_TRUE(page->link(4)->isHidden()) << "the client recording link is never listed";
        // The body grows with the list: 10 links give 300 + 250 = 550 pixels of height.
        EXPECT_EQ(page->body()->minimumSize(), QSize(1220, 300 + 25 * int(row.links.size())));
        EXPECT_EQ(page->previewLabel()->geometry(), QRect(55, 5, 335, 275));
    }
    // The last row left 7 links, 300 + 175 = 475. Opening again without restrictions must bring
    // the height back to 300 + 350 = 650, so the pane grows again after it has shrunk.
    EXPECT_EQ(page->body()->minimumHeight(), 475);
    SetChannelInfo(Channel(kRecorder, 1), "");
    Execute(*page, Channel(kRecorder, 1));
    EXPECT_EQ(page->body()->minimumSize(), QSize(1220, 650));
}

TEST_F(BasePageTest, ALinkOpensItsPageThroughTheRegistryWithTheChannel)
{
    // The registry keeps a pointer to this local object, so the registry is released at the end of
    // the test while the object still exists.
    TreeCmd device;
    CFunPageShortcutManager::Instance()->RegisterShortcut(0x7002, QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"),
                                                          QStringLiteral("IDCS_DEVICE_CONFIG"), &device, 0, 1);
    OpenLoaded();
    // Link 14 is the device configuration. It receives the channel's node, not the node of the
    // device that owns the channel.
    page->link(14)->click();
    EXPECT_EQ(device.targets, std::vector<unsigned>{Channel(kRecorder, 1)});
    // The page's own link asks again.
    const size_t before = fake->Requests().size();
    // Link 0 leads to this same page. No reply is delivered, so the page must count as not loaded
    // again until a new one comes.
    page->link(0)->click();
    EXPECT_EQ(fake->Requests().size(), before + 1);
    EXPECT_FALSE(page->isLoaded());
    CFunPageShortcutManager::Release();
}

TEST_F(BasePageTest, TheRequestIsTheTextInUtf8WithItsNulAndItsTaskRuns)
{
    Execute(*page, Channel(kRecorder, 1));
    const auto sent = fake->Requests();
    ASSERT_EQ(sent.size(), 1u);
    const QByteArray text = page->SetRequestParamer().toUtf8();
    EXPECT_EQ(sent[0].device, kRecorder);
    EXPECT_EQ(sent[0].length, text.size() + 1);
    // The expected bytes are put together with explicit lengths, because a comparison of C strings
    // would stop at the NUL and miss whether it was sent.
    EXPECT_EQ(sent[0].bytes, std::string(text.constData(), size_t(text.size())) + std::string(1, '\0'));
    EXPECT_NE(sent[0].bytes.find("<channel index=\"1\">"), std::string::npos);
    EXPECT_EQ(fake->Executed(), std::vector<unsigned>{page->taskId()});
    ASSERT_TRUE(page->waitWnd());
    EXPECT_TRUE(page->waitWnd()->isVisible());
    // Asked relative to the page, so the answer tells whether the body itself is hidden, whatever
    // the state of the windows above it.
    EXPECT_FALSE(page->body()->isVisibleTo(page.get()));

    // A refused task: the wait window goes, nothing is shown, the page stays.
    BoxCloser boxes;
    // From here on the fake refuses tasks. The opening for channel 2 must end with task 0 and the
    // executed list still at its one earlier entry.
    fake->refuse = true;
    Execute(*page, Channel(kRecorder, 2));
    EXPECT_FALSE(page->waitWnd()->isVisible());
    EXPECT_EQ(page->taskId(), 0u);
    EXPECT_EQ(fake->Executed().size(), 1u);
    // The condition is never true, so this runs the event loop for the full limit and gives a late
    // box or jump time to appear before the checks for none.
    Until([] { return false; }, 100);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(m_tree->targets.empty());
}

TEST_F(BasePageTest, EachResultCodeHasItsBoxItsWayOutAndOneLogRecord)
{
    // What a result must lead to: the box text or none, whether the page jumps back to the tree,
    // and the log entries as device and 1 for saved or 0 for refused. A failed request leaves no
    // log entry.
    struct Row {
        const char* name;
        unsigned device;
        unsigned code;
        unsigned error;
        int closeAfterSave;
        QString box;
        bool leaves;
        std::vector<std::pair<unsigned, int>> log;
    };
    const QString busy = CErrorCodeString::GetErrorCodeString(0x20000021);
    const QString offline = CErrorCodeString::GetErrorCodeString(0x20000017);
    const std::vector<Row> rows = {
        {"request failed", kRecorder, GET_CONFIG_FAIL, 0x20000017, 1,
         T("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(offline), true, {}},
        {"saved by Save", kRecorder, SAVE_CONFIG_OK, 0, 1, QString(), true, {{kRecorder, 1}}},
        {"saved by Apply", kRecorder, SAVE_CONFIG_OK, 0, 0, QString(), false, {{kRecorder, 1}}},
        {"camera refuses", kCamera, SAVE_CONFIG_FAIL, 0x20000021, 1, T("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(busy), false,
         {{kCamera, 0}}},
        {"recorder refuses", kRecorder, SAVE_CONFIG_FAIL, 0x20000021, 1, T("IDCS_DEVC_SAVE_CONFIG_FAIL_S").arg(busy),
         true, {{kRecorder, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The camera is opened at channel 0 and the recorder at channel 1, and the reply on the
        // next line must match, as the page loads from it.
        const unsigned channel = Channel(row.device, row.device == kCamera ? 0 : 1);
        fake->reply = Fixture(row.device == kCamera ? "reply_camera.xml" : "reply_recorder_ch1.xml");
        // The log goes on growing over the rows, so its length is noted here and only the entries
        // behind it are compared.
        const size_t logged = m_log->Records().size();
        m_tree->targets.clear();
        BoxCloser boxes;
        if (row.code == GET_CONFIG_FAIL) {
            Execute(*page, channel);
        } else {
            OpenLoaded(channel);
            page->SetCloseAfterSave(row.closeAfterSave);
            // An edit that can be recognised later: after the camera's refusal the page stays open
            // and must still show 77.
            page->slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS)->setValue(77);
            page->okButton()->click();
            // Set again after the click so that the row's value is the one in force when the
            // result arrives, even if the click changed it. The Apply row can thus go through the
            // OK button too.
            page->SetCloseAfterSave(row.closeAfterSave);
            ASSERT_TRUE(page->waitWnd()->isVisible());
        }
        fake->Deliver(row.code, row.error);
        ASSERT_TRUE(Until([&] { return !page->waitWnd()->isVisible(); }));
        // A page that should leave gets a long limit, which ends as soon as it does. One that
        // should stay is watched for a short while, so that an unwanted jump has time to show.
        Until([&] { return !m_tree->targets.empty(); }, row.leaves ? 15000 : 200);
        EXPECT_EQ(boxes.texts, row.box.isEmpty() ? std::vector<QString>{} : std::vector<QString>{row.box});
        EXPECT_EQ(m_tree->targets, row.leaves ? std::vector<unsigned>{channel} : std::vector<unsigned>{});
        const auto records = m_log->Records();
        const std::vector<std::pair<unsigned, int>> added(records.begin() + long(logged), records.end());
        EXPECT_EQ(added, row.log);
        // Only the camera's refusal gets here: the recorder's refusal makes the page leave, so
        // there are no edits left on screen to check.
        if (!row.leaves && row.code == SAVE_CONFIG_FAIL) {
            EXPECT_EQ(page->slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS)->value(), 77) << "edits kept";
        }
    }
}

TEST_F(BasePageTest, AResultOfAnotherTaskChangesNothing)
{
    // The page is left waiting for its reply. The four codes then come with a task number 1000
    // above its own, and the wait window must stay up.
    Execute(*page, Channel(kRecorder, 1));
    for (unsigned code : {GET_CONFIG_OK, GET_CONFIG_FAIL, SAVE_CONFIG_OK, SAVE_CONFIG_FAIL})
        fake->Deliver(code, 0x20000017, page->taskId() + 1000);
    Until([] { return false; }, 200);
    EXPECT_TRUE(page->waitWnd()->isVisible());
    EXPECT_FALSE(page->isLoaded());
    EXPECT_TRUE(m_tree->targets.empty());
    EXPECT_TRUE(m_log->Records().empty());
}

// (result of the camera's opening, queued when the page is opened again for the recorder's channel
// 1) -> the new opening neither loads, leaves, nor shows a box for it, and takes its own reply.
TEST_F(BasePageTest, AResultQueuedForTheEarlierOpeningLeavesThePageOpenedForAnotherChannel)
{
    // The log column is the one place where the old result still counts: a save that was sent for
    // the camera is recorded under the camera, although the page has moved on.
    struct Row {
        const char* name;
        unsigned code;
        unsigned error;
        std::vector<std::pair<unsigned, int>> log;
    };
    const std::vector<Row> rows = {
        {"reply", GET_CONFIG_OK, 0, {}},
        {"request failed", GET_CONFIG_FAIL, 0x20000017, {}},
        {"saved", SAVE_CONFIG_OK, 0, {{kCamera, 1}}},
        {"save refused", SAVE_CONFIG_FAIL, 0x20000021, {{kCamera, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fake->reply = Fixture("reply_camera.xml");
        // A request result needs just an open page, while a save result needs a loaded page and a
        // click on OK, so that the task in question really is a save.
        if (row.code == GET_CONFIG_OK || row.code == GET_CONFIG_FAIL) {
            Execute(*page, Channel(kCamera, 0));
        } else {
            OpenLoaded(Channel(kCamera, 0));
            page->slider(DeviceMonitorSpotImgSetupDlg::BRIGHTNESS)->setValue(77);
            page->okButton()->click();
            ASSERT_TRUE(page->waitWnd()->isVisible());
        }
        // Kept because the second opening replaces the page's task number, and the two must differ
        // for the page to tell the results apart.
        const unsigned first = page->taskId();
        ASSERT_NE(first, 0u);
        const size_t logged = m_log->Records().size();
        m_tree->targets.clear();
        BoxCloser boxes;
        // The result waits in the page's queue while the page opens for the recorder's channel.
        fake->Deliver(row.code, row.error, first);
        fake->reply = Fixture("reply_recorder_ch1.xml");
        Execute(*page, Channel(kRecorder, 1));
        ASSERT_NE(page->taskId(), first);
        // Lets the queued camera result reach the page. The new opening must then still be
        // waiting, with its wait window up and no box shown.
        QApplication::processEvents();
        EXPECT_TRUE(page->waitWnd()->isVisible());
        EXPECT_FALSE(page->isLoaded());
        EXPECT_TRUE(m_tree->targets.empty());
        EXPECT_TRUE(boxes.texts.empty());
        // Its own reply loads it.
        fake->Deliver(GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
        EXPECT_EQ(page->deviceNodeId(), kRecorder);
        EXPECT_EQ(page->channelIndex(), 1);
        // Four channels come with the recorder's reply, which shows that the page was filled from
        // it and not from the camera's earlier one.
        EXPECT_EQ(page->channelCount(), 4);
        EXPECT_FALSE(page->waitWnd()->isVisible());
        EXPECT_TRUE(m_tree->targets.empty());
        EXPECT_TRUE(boxes.texts.empty());
        const auto records = m_log->Records();
        const std::vector<std::pair<unsigned, int>> added(records.begin() + long(logged), records.end());
        EXPECT_EQ(added, row.log);
    }
}

// Pages made and destroyed while another thread delivers results of other tasks: each page leaves
// the shared observer before it goes, and the page that stays still gets its own result.
TEST_F(BasePageTest, PagesComeAndGoWhileResultsAreDeliveredOnAnotherThread)
{
    // Leaves this page waiting for its own reply during the whole run, so a foreign failure that
    // got through would make it leave.
    Execute(*page, Channel(kRecorder, 1));
    // Word 0 carries the result code and word 2 the task number. The number belongs to no page
    // here, so each one has to ignore the event.
    MV_INTERACTION_DEF::event_notify_param foreign;
    foreign.words[0] = GET_CONFIG_FAIL;
    foreign.words[2] = page->taskId() + 1000;
    std::atomic<bool> stop{false};
    std::atomic<unsigned> rounds{0};
    std::thread deliverer([&] {
        while (!stop.load()) {
            // The notification runs right on this thread, so pages attach to and detach from the
            // observer list while it is being walked.
            fake->NotifyObserver(foreign);
            ++rounds;
        }
    });
    // Goes on for at least 30 pages and until 1000 deliveries have run, so a slow start of the
    // thread cannot leave the two sides without overlap.
    for (int i = 0; i < 30 || rounds.load() < 1000; ++i) {
        std::unique_ptr<DeviceMonitorSpotImgSetupDlg> other(new DeviceMonitorSpotImgSetupDlg);
        QApplication::processEvents();
        ASSERT_LT(i, 100000) << "no delivery ran";
    }
    // The thread uses locals of this test by reference, so it is stopped and joined before they go
    // and before the page's own result is delivered.
    stop = true;
    deliverer.join();
    EXPECT_FALSE(page->isLoaded());
    EXPECT_TRUE(m_tree->targets.empty()) << "a foreign result reached the page";
    fake->Deliver(GET_CONFIG_OK);
    ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
}

TEST_F(BasePageTest, TheReplyLoadsUpToItsRootsEndTagOrThePageLeavesSilently)
{
    const std::string good = Fixture("reply_recorder_ch1.xml");
    struct Row {
        const char* name;
        std::string reply;
        unsigned channel;
        bool loads;
    };
    std::string lastChannel = Fixture("reply_recorder_ch1.xml");
    // Both replacements keep the text's length. They turn 4 channels into 3 and index 1 into 3,
    // which is one past the last valid index, 2.
    lastChannel.replace(lastChannel.find("<device_channel_num>4"), 21, "<device_channel_num>3");
    lastChannel.replace(lastChannel.find("index=\"1\""), 9, "index=\"3\"");
    const std::vector<Row> rows = {
        {"bytes after the root", good.substr(0, good.rfind('>') + 1) + "garbage<x>\x01", Channel(kRecorder, 1), true},
        {"no end tag", good.substr(0, good.find("</device_config_info>")), Channel(kRecorder, 1), false},
        {"channel index at the channel count", lastChannel, Channel(kRecorder, 3), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BoxCloser boxes;
        m_tree->targets.clear();
        fake->reply = row.reply;
        Execute(*page, row.channel);
        // A mark set after the opening's reset: only InitialParamer changes it.
        page->slider(0)->blockSignals(true);
        // The range is set first because a slider clamps its value, and the 1 has to stay a 1.
        // Signals are blocked so that the page does not take the mark for an edit.
        page->slider(0)->setRange(0, 100);
        page->slider(0)->setValue(1);
        page->slider(0)->blockSignals(false);
        fake->Deliver(GET_CONFIG_OK);
        // Waits for either outcome, loading or leaving, so a row with the wrong one fails at the
        // checks below instead of running into the time limit.
        ASSERT_TRUE(Until([&] { return page->isLoaded() || !m_tree->targets.empty(); }));
        EXPECT_EQ(page->isLoaded(), row.loads);
        EXPECT_EQ(m_tree->targets.empty(), row.loads);
        EXPECT_EQ(page->body()->isVisibleTo(page.get()), row.loads);
        // InitialParamer ran only for a reply that loads.
        EXPECT_EQ(page->slider(0)->value(), row.loads ? 50 : 1);
        EXPECT_FALSE(page->waitWnd()->isVisible());
        EXPECT_TRUE(boxes.texts.empty());
    }
}

TEST_F(BasePageTest, CancelReleasesTheDocumentSendsNothingAndOpensTheTreePage)
{
    OpenLoaded();
    // Taken after loading, so the request of the opening is already counted and any further one
    // would come from Cancel.
    const size_t sent = fake->Requests().size();
    page->cancelButton()->click();
    EXPECT_TRUE(page->document().GetRootEment().isNull());
    EXPECT_EQ(fake->Requests().size(), sent);
    // No colour message may have gone out either: the page was loaded, but nothing on it was
    // changed before Cancel.
    EXPECT_TRUE(fake->Colours().empty());
    EXPECT_EQ(m_tree->targets, std::vector<unsigned>{Channel(kRecorder, 1)});
}

TEST_F(BasePageTest, OnlyAChannelTheAccountMayConfigureIsRequestedOrSaved)
{
    // There are three outcomes: a request, a refusal with a permission box, and a silent return
    // for a node that is no channel. The last two rows with a known account but no channel use a
    // device and node 0.
    struct Row {
        const char* name;
        unsigned user;
        unsigned node;
        bool requested;
        bool box;
    };
    const std::vector<Row> rows = {
        {"administrator", USER_ADMIN, Channel(kRecorder, 1), true, false},
        {"super administrator", USER_SUPER, Channel(kRecorder, 1), true, false},
        {"operator: camera configuration stored on the device is no operator's", USER_OPERATOR,
         Channel(kRecorder, 1), false, true},
        {"administrator, own channel entry without it", USER_LIMITED, Channel(kRecorder, 1), false, true},
        {"administrator on another channel, right inherited from the device", USER_LIMITED, Channel(kRecorder, 2),
         true, false},
        {"unknown node", USER_ADMIN, 12345, false, false},
        {"a device", USER_ADMIN, kRecorder, false, false},
        {"no node", USER_ADMIN, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A valid opening first: the next one must not fall back on its channel.
        LoginAs(USER_ADMIN);
        // The page is loaded for channel 2 first, so an opening with a bad node that kept the old
        // channel would show up as one more request.
        OpenLoaded(Channel(kRecorder, 2));
        LoginAs(row.user);
        BoxCloser boxes;
        m_tree->targets.clear();
        const size_t before = fake->Requests().size();
        Execute(*page, row.node);
        EXPECT_EQ(fake->Requests().size(), before + (row.requested ? 1 : 0));
        if (row.requested) {
            EXPECT_EQ(fake->Requests().back().device, kRecorder);
        }
        // A refused opening still returns to the tree, with exactly the node it was given, even if
        // that is unknown or 0.
        EXPECT_EQ(m_tree->targets, row.requested ? std::vector<unsigned>{} : std::vector<unsigned>{row.node});
        EXPECT_EQ(boxes.texts, row.box ? std::vector<QString>{T("IDCS_NO_PERMISSION_S").arg(T("IDCS_MP_IMAGE_SET"))}
                                       : std::vector<QString>{});
        if (!row.requested) {
            // The window is tested for null first, since the page may not have one at this point.
            EXPECT_FALSE(page->waitWnd() && page->waitWnd()->isVisible());
        }
    }
    // The right is checked again at the save.
    LoginAs(USER_ADMIN);
    OpenLoaded(Channel(kRecorder, 1));
    // The account changes while the page is open. The limited user lacks the right on channel 1,
    // so OK must send no save and show one box.
    LoginAs(USER_LIMITED);
    BoxCloser boxes;
    const size_t saves = Saves();
    page->okButton()->click();
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(BasePageTest, ARightInheritedFromTheDevicesAreaOpensAndSaves)
{
    constexpr unsigned kArea = 9000;
    constexpr unsigned kAreaAdmin = 5;
    constexpr unsigned kAreaAdminWithout = 6;
    constexpr unsigned kAreaOperator = 7;
    // Links the recorder to the area. None of the three accounts has an entry for the recorder or
    // its channels, so any right must come down from the area.
    PutDeviceInArea(kArea, kRecorder);
    // Only the area has an entry: the channel takes it through its device.
    AddAccount(kAreaAdmin, "areaadmin", 4, {{kArea, 0x1FF}});
    // The same rights with one bit taken out, 0x1FF becoming 0x1DF, so the difference between the
    // first two accounts is that single right.
    AddAccount(kAreaAdminWithout, "areaadmin2", 4, {{kArea, 0x1FF & ~0x20ull}});
    AddAccount(kAreaOperator, "areaop", 2, {{kArea, 0x1FF}});
    struct Row {
        const char* name;
        unsigned user;
        bool allowed;
    };
    const Row rows[] = {{"area entry with camera configuration", kAreaAdmin, true},
                        {"area entry without it", kAreaAdminWithout, false},
                        {"an operator's area entry with it: no operator's right", kAreaOperator, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoginAs(row.user);
        BoxCloser boxes;
        m_tree->targets.clear();
        const size_t before = fake->Requests().size();
        Execute(*page, Channel(kRecorder, 1));
        EXPECT_EQ(fake->Requests().size(), before + (row.allowed ? 1 : 0));
        EXPECT_EQ(boxes.texts, row.allowed ? std::vector<QString>{}
                                           : std::vector<QString>{T("IDCS_NO_PERMISSION_S").arg(T("IDCS_MP_IMAGE_SET"))});
        if (!row.allowed) {
            EXPECT_EQ(m_tree->targets, std::vector<unsigned>{Channel(kRecorder, 1)});
            // A refused account has no request to answer and no loaded page to save from, so its
            // row ends here.
            continue;
        }
        fake->Deliver(GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
        const size_t saves = Saves();
        // No value is edited before OK, and a save still has to go out: the check is about the
        // right, not about changes.
        page->okButton()->click();
        EXPECT_EQ(Saves(), saves + 1) << "the save is checked with the same inherited right";
        EXPECT_TRUE(boxes.texts.empty());
    }
}

TEST_F(BasePageTest, TheCopyMenuListsTheOtherChannelsAndItsOkWritesOwnThenTicked)
{
    CopyPage copy;
    copy.resize(1300, 800);
    copy.show();
    // Four channels with the page on index 1: the menu offers 0, 2 and 3, ticked from the start,
    // and has no box for 1.
    copy.SetCount(4, 1);
    copy.Open();
    ASSERT_TRUE(copy.menu->isVisible());
    for (int channel : {0, 2, 3}) {
        BEXCheckBox* box = copy.menu->checkBox(channel);
        ASSERT_TRUE(box) << channel;
        EXPECT_TRUE(box->isChecked());
        // Labels count from 1 while indexes count from 0, so the box for index 2 ends in 3.
        EXPECT_EQ(box->text(), T("IDCS_DEVC_MP") + QString::number(channel + 1));
    }
    EXPECT_FALSE(copy.menu->checkBox(1));
    // The menu should open level with the button's top edge and 5 pixels to the right of it, in
    // screen coordinates.
    const QPoint corner = copy.button->mapToGlobal(QPoint(copy.button->width() + 5, 0));
    // The menu's own frame may shift its client area by a pixel or two.
    EXPECT_LE((copy.menu->pos() - corner).manhattanLength(), 4);
    // A window frame shifts both axes by the same amount, so equal offsets mean that the menu's
    // top is level with the button's.
    EXPECT_EQ(copy.menu->y() - corner.y(), copy.menu->x() - corner.x()) << "top edges level";
    copy.menu->checkBox(2)->setChecked(false);
    copy.menu->okButton()->click();
    copy.Apply();
    // The page's own channel 1 comes first although its index is not the lowest. Then come the
    // ticked ones in rising order, without the unticked 2.
    EXPECT_EQ(copy.written, (std::vector<int>{1, 0, 3}));
    EXPECT_TRUE(fake->Requests().empty());

    copy.written.clear();
    // With a single channel the menu has nothing to offer and the boxes of the earlier opening
    // must be gone. Applying still writes the page's own channel.
    copy.SetCount(1, 0);
    copy.Open();
    EXPECT_FALSE(copy.menu->checkBox(0));
    copy.Apply();
    EXPECT_EQ(copy.written, std::vector<int>{0});
}

// The channel count that the device tree stores is taken only within a device's range; one beyond
// counts as missing, so the copy menu never walks it.
TEST_F(BasePageTest, AStoredChannelCountBeyondTheRangeCountsAsMissing)
{
    struct Row {
        unsigned stored;
        int taken;
    };
    // Each row adds its own device, 2000, 3000 and 4000, so a count stored by an earlier row
    // cannot be picked up.
    unsigned device = 2000;
    for (const Row& row : {Row{4, 4}, Row{256, 256}, Row{257, 0}}) {
        SCOPED_TRACE(row.stored);
        devconfig_test::AddTreeDevices({{device, 0x102, 0, row.stored, ""}});
        CopyPage copy;
        // Only the node is given and no reply follows, so the count can come from nowhere but the
        // device tree.
        copy.SetExeParam(Channel(device, 1), _tagFunc_Page_Jump_Param());
        ASSERT_EQ(copy.channelCount(), row.taken);
        copy.Open();
        // For 256 the last box is at index 255. For 257 the count is taken as 0, the lookup goes
        // to index -1, and no box may be found.
        EXPECT_EQ(copy.menu->checkBox(row.taken - 1) != nullptr, row.taken > 0);
        EXPECT_FALSE(copy.menu->checkBox(row.taken));
        device += 1000;
    }
}

// The preview against the simulated recorder.
class PreviewTest : public ChannelPageTest
{
protected:
    // Does not call UseFake, so openings go to the simulated recorder, which also supplies the
    // stream that the preview plays.
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        page.reset(new ImagePage);
        Register(*page, kImagePageID, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET");
    }
    void TearDown() override
    {
        // As in the fixture above, the page is destroyed while the base fixture's objects still
        // exist.
        page.reset();
        ChannelPageTest::TearDown();
    }
    std::unique_ptr<ImagePage> page;
};

TEST_F(PreviewTest, TheLoadedPageShowsTheChannelInWindowZeroAndAHiddenPageClosesIt)
{
    ASSERT_TRUE(OpenPage(*page, Channel(kRecorder, 0)));
    ASSERT_TRUE(PreviewPlays(*page));
    EXPECT_EQ(page->previewCtrl()->Cells().at(0).nodeID, Channel(kRecorder, 0));
    // Hiding closes the stream, seen as port 0 in window zero. Showing the page again must restart
    // it without a new opening through the registry.
    page->hide();
    EXPECT_EQ(page->previewCtrl()->PortOf(0), 0);
    page->show();
    EXPECT_TRUE(PreviewPlays(*page));
}

TEST_F(PreviewTest, ABusyDeviceMovesThePreviewToTheNextStreamTypeOnlyForItsOwnTask)
{
    ASSERT_TRUE(OpenPage(*page, Channel(kRecorder, 0)));
    ASSERT_TRUE(PreviewPlays(*page));
    // The rows build on each other: the third moves the preview to stream type 2, and the last one
    // closes it. The closing row has to stay last, because each row starts by asking for a live
    // task.
    struct Row {
        const char* name;
        bool ownTask;
        unsigned type;
        unsigned error;
        int reopenedAs;  // -1 unchanged, 0 closed
    };
    const std::vector<Row> rows = {
        {"another view's task", false, 1, 0x20000021, -1},
        {"another error", true, 1, 0x20000017, -1},
        {"type 1 busy", true, 1, 0x20000021, 2},
        {"type 5 busy", true, 5, 0x20000021, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Read again in each row, since a row that reopens the preview gives it a new task number.
        const unsigned task = page->previewCtrl()->TaskOf(0);
        ASSERT_NE(task, 0u);
        MV_INTERACTION_DEF::event_notify_param event;
        // The event is filled by position: code, task, error, channel node and stream type in
        // words 0, 2, 3, 4 and 5.
        event.words[0] = 0x305;
        event.words[2] = row.ownTask ? task : task + 7777;
        event.words[3] = row.error;
        event.words[4] = Channel(kRecorder, 0);
        event.words[5] = row.type;
        CAppLiveAndTalkbackStreamCtrl::Instance()->NotifyObserver(event);
        // Runs the event loop for the full limit, so the rows that expect no change also give the
        // page time to make one.
        Until([] { return false; }, 100);
        if (row.reopenedAs < 0) {
            EXPECT_EQ(page->previewCtrl()->TaskOf(0), task);
        } else if (row.reopenedAs == 0) {
            // The preview is running as type 2 by now, but the event says 5, and the page goes by
            // the event: it closes the preview instead of trying another type.
            EXPECT_EQ(page->previewCtrl()->PortOf(0), 0);
        } else {
            EXPECT_NE(page->previewCtrl()->TaskOf(0), task);
            EXPECT_EQ(page->previewCtrl()->Cells().at(0).streamType, unsigned(row.reopenedAs));
            ASSERT_TRUE(PreviewPlays(*page));
        }
    }
}

TEST_F(PreviewTest, TheDevicesLiveLimitMovesThePreviewToTheSubStream)
{
    // The main stream fits the box: it is asked for first, and refused.
    SetChannelInfo(Channel(kRecorder, 0), "", "<ITEM RES=\"CIF\" RATE=\"25\"/><ITEM RES=\"QCIF\" RATE=\"25\"/>");
    // Makes the recorder refuse type 1 with the busy error. It has to be set before the page
    // opens, since the preview starts with the loaded page.
    m_recorder->Streams().RefuseOpen(0x501, Channel(kRecorder, 0), 1, 0x20000021u, -1);
    ASSERT_TRUE(OpenPage(*page, Channel(kRecorder, 0)));
    ASSERT_TRUE(Until([&] { return page->previewCtrl()->Cells().at(0).streamType == 2; }));
    EXPECT_TRUE(PreviewPlays(*page));
}

TEST_F(PreviewTest, AnOfflineDeviceFailsTheRequestWithItsBox)
{
    // A port on which nothing listens, so the connection fails and the error comes from the real
    // request path, not from a delivered event.
    const unsigned short closed = devconfig_test::ClosedPort();
    devconfig_test::AddTreeDevices({{970, 0x102, closed, 2, "Offline"}});
    SetChannelInfo(Channel(970, 0), "");
    LoginAs(USER_SUPER);
    BoxCloser boxes;
    page->resize(1300, 800);
    Execute(*page, Channel(970, 0));
    ASSERT_TRUE(Until([&] { return !m_tree->targets.empty(); }));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0],
              T("IDCS_DEVC_REQUEST_CONFIG_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(0x20000017)));
    // After the box the page returns to the tree with the channel it was opened for, as it does
    // for a failed request from the fake.
    EXPECT_EQ(m_tree->targets, std::vector<unsigned>{Channel(970, 0)});
}

} // namespace
