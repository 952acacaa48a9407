// Voice broadcast and its device picker against three simulated devices: the states of the rows,
// the tables, the microphone, the records and the buttons; one device failing or interrupted
// while the others go on; the context menu; and the capture shared with a talk.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <set>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/BroadcastAddDevDlg.h"
#include "corvane/live/BroadcastDlg.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/display/TalkFixture.h"
#include "tools/devsim/DevSimStream.h"

using namespace talk_test;

namespace {

QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

class BroadcastTest : public TalkTest
{
protected:
    void SetUp() override
    {
        TalkTest::SetUp();
        dlg.reset(new BroadcastDlg(nullptr));
        dlg->show();
        for (unsigned node : nodes)
            ASSERT_TRUE(dlg->AddDeviceRow(node));
        dlg->startButton()->setEnabled(true);
    }
    void TearDown() override
    {
        talk.reset();
        dlg.reset();
        TalkTest::TearDown();
    }
    // Every row of the list shows the text.
    bool AllStates(const char* id)
    {
        for (int i = 0; i < dlg->deviceList()->topLevelItemCount(); ++i)
            if (dlg->deviceList()->topLevelItem(i)->text(2) != Text(id))
                return false;
        return true;
    }
    void StartAll()
    {
        dlg->startButton()->click();
        ASSERT_TRUE(Until([&] { return AllStates("IDCS_BROADCASTING"); }));
    }
    std::vector<std::string> Lines(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& l : log->Lines())
            if (l.compare(0, prefix.size(), prefix) == 0)
                out.push_back(l);
        return out;
    }
    // Waits until the devices in `which` received more frames than now.
    bool MoreFrames(const std::vector<unsigned>& which)
    {
        std::vector<size_t> before;
        for (unsigned node : which)
            before.push_back(TalkFrames(Dev(node)).size());
        return Until([&] {
            for (size_t i = 0; i < which.size(); ++i)
                if (TalkFrames(Dev(which[i])).size() <= before[i] + 2)
                    return false;
            return true;
        });
    }
    // Runs the context menu on the device's row and picks its one action; the action's text.
    QString ContextMenu(unsigned node)
    {
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < dlg->deviceList()->topLevelItemCount(); ++i)
            if (dlg->deviceList()->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == node)
                row = dlg->deviceList()->topLevelItem(i);
        const QRect r = dlg->deviceList()->visualItemRect(row);
        const QPoint at = dlg->deviceList()->viewport()->mapTo(dlg.get(), r.center());
        QString text;
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                text = menu->actions().value(0)->text();
                QAction* action = menu->actions().value(0);
                menu->close();
                action->trigger();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, dlg->mapToGlobal(at));
        QApplication::sendEvent(dlg.get(), &event);
        return text;
    }
    std::unique_ptr<BroadcastDlg> dlg;
    std::unique_ptr<TalkbackDlg> talk;
};

using ChosenRows = BroadcastTest;

} // namespace

TEST_F(BroadcastTest, PickerOffersEveryDeviceNotListed)
{
    std::set<unsigned int> listed{kCamera};
    BroadcastAddDevDlg picker(listed, nullptr);
    QTreeWidgetItem* root = picker.deviceTree()->topLevelItem(0);
    ASSERT_EQ(picker.deviceTree()->topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), Text("IDCS_ALL_DEVICE"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), "dev100");
    EXPECT_EQ(root->child(1)->text(0), "dev300");
    EXPECT_TRUE(root->isExpanded());
    {
        std::set<unsigned int> withCamera{kRecorder};
        BroadcastAddDevDlg other(withCamera, nullptr);
        QTreeWidgetItem* r = other.deviceTree()->topLevelItem(0);
        ASSERT_EQ(r->childCount(), 2);
        EXPECT_EQ(r->child(0)->text(0), "dev200");
        auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
        EXPECT_EQ(image(r->child(0)->icon(0)), image(QIcon(":/skin/broadcast_ipc.png"))) << "the own camera";
        EXPECT_EQ(image(r->child(1)->icon(0)), image(QIcon(":/skin/broadcast_dvr.png")));
        EXPECT_NE(image(r->child(0)->icon(0)), image(r->child(1)->icon(0)));
    }

    // Partly ticked: only the ticked child.
    root->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_NE(root->checkState(0), Qt::Checked);
    picker.okButton()->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    std::set<unsigned int> got;
    picker.GetAddDevice(got);
    EXPECT_EQ(got, (std::set<unsigned int>{kMobile}));

    // A ticked root gives every offered device and never 0.
    BroadcastAddDevDlg all(listed, nullptr);
    all.deviceTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    all.okButton()->click();
    all.GetAddDevice(got);
    EXPECT_EQ(got, (std::set<unsigned int>{kRecorder, kMobile}));

    // Cancel: result 0 and the set still holds the devices left out.
    BroadcastAddDevDlg cancelled(listed, nullptr);
    cancelled.deviceTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    cancelled.cancelButton()->click();
    EXPECT_EQ(cancelled.result(), 0);
    cancelled.GetAddDevice(got);
    EXPECT_EQ(got, listed);

    // Every device listed: only the root.
    std::set<unsigned int> every(nodes.begin(), nodes.end());
    BroadcastAddDevDlg none(every, nullptr);
    EXPECT_EQ(none.deviceTree()->topLevelItem(0)->childCount(), 0);
}

TEST_F(BroadcastTest, ThreeDevicesAndOneInterrupted)
{
    EXPECT_TRUE(AllStates("IDCS_NOT_BROADCAST"));
    EXPECT_FALSE(dlg->stopButton()->isEnabled());
    dlg->startButton()->click();
    EXPECT_TRUE(AllStates("IDCS_REQUEST_BROADCAST"));
    EXPECT_EQ(dlg->RequestTable().size(), 3u);
    EXPECT_EQ(dlg->StreamTable().size(), 3u);
    EXPECT_TRUE(dlg->EngineNodeTable().empty());
    EXPECT_EQ(Lines("bc-start"), (std::vector<std::string>{"bc-start 100 1", "bc-start 200 1", "bc-start 300 1"}));
    ASSERT_TRUE(Until([&] { return AllStates("IDCS_BROADCASTING"); }));
    EXPECT_TRUE(dlg->stopButton()->isEnabled());
    EXPECT_EQ(dlg->EngineNodeTable().size(), 3u);
    EXPECT_EQ(dlg->EngineOutTable().size(), 3u);
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1) << "captured once";
    ASSERT_TRUE(MoreFrames(nodes));

    // A start while all are in the broadcast requests and logs nothing more.
    dlg->startButton()->click();
    EXPECT_EQ(Lines("bc-start").size(), 3u);

    // Offline: that device leaves, the others go on.
    Dev(kCamera).Streams().EndTalk(0x20000017);
    ASSERT_TRUE(Until([&] { return dlg->RowState(kCamera) == Text("IDCS_DEVICE_NOT_ONLINE_BROADCAST_INTERRUPT"); }));
    EXPECT_EQ(dlg->RowState(kRecorder), Text("IDCS_BROADCASTING"));
    EXPECT_EQ(dlg->RowState(kMobile), Text("IDCS_BROADCASTING"));
    EXPECT_EQ(dlg->RequestTable().count(kCamera), 0u);
    EXPECT_EQ(dlg->EngineNodeTable().size(), 2u);
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1);
    EXPECT_TRUE(MoreFrames({kRecorder, kMobile}));
    QApplication::processEvents();
    EXPECT_EQ(dlg->RowState(kCamera), Text("IDCS_DEVICE_NOT_ONLINE_BROADCAST_INTERRUPT")) << "the later 0x306 changes nothing";

    // A dropped connection: "interrupted".
    Dev(kMobile).Drop();
    ASSERT_TRUE(Until([&] { return dlg->RowState(kMobile) == Text("IDCS_BROADCAST_INTERRUPT"); }));
    EXPECT_EQ(dlg->RowState(kRecorder), Text("IDCS_BROADCASTING"));
    EXPECT_TRUE(MoreFrames({kRecorder}));
    EXPECT_TRUE(dlg->stopButton()->isEnabled());

    // Stop: one stop record for the device still in the broadcast.
    log->Clear();
    dlg->stopButton()->click();
    EXPECT_TRUE(AllStates("IDCS_NOT_BROADCAST"));
    EXPECT_FALSE(dlg->stopButton()->isEnabled());
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-stop 100 1"}));
    ASSERT_TRUE(Until([&] { return dlg->StreamTable().empty() && dlg->EngineNodeTable().empty(); }));
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    EXPECT_FALSE(dlg->HoldsCapture());
}

TEST_F(BroadcastTest, LastRequestFailingReleasesTheMicrophone)
{
    for (unsigned node : nodes)
        Dev(node).Streams().RefuseOpen(0x703, node, 8, node == kCamera ? 0x20000017 : 0x20000024, 1);
    dlg->startButton()->click();
    EXPECT_TRUE(dlg->HoldsCapture());
    ASSERT_TRUE(Until([&] { return dlg->RequestTable().empty(); }));
    EXPECT_EQ(dlg->RowState(kCamera), Text("IDCS_DEVICE_NOT_ONLINE"));
    EXPECT_EQ(dlg->RowState(kRecorder), Text("IDCS_REQUEST_BROADCAST_FAIL"));
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    EXPECT_FALSE(dlg->HoldsCapture());
    QApplication::processEvents();
    EXPECT_EQ(dlg->RowState(kRecorder), Text("IDCS_REQUEST_BROADCAST_FAIL")) << "the 0x306 after 0x305";

    // The next start captures again.
    StartAll();
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1);
}

TEST_F(BroadcastTest, BusyAudioRefusesTheStart)
{
    talk.reset(new TalkbackDlg);
    ASSERT_TRUE(talk->AttachNode(kRecorder));
    ASSERT_TRUE(Until([&] { return talk->OutStreamID() != 0; }));
    log->Clear();
    const QString shown = AnswerModal([&] { dlg->startButton()->click(); });
    EXPECT_EQ(shown, Text("IDCS_AUDIO_OCCUPY"));
    EXPECT_TRUE(dlg->RequestTable().empty());
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_TRUE(AllStates("IDCS_NOT_BROADCAST"));
    talk.reset();
    log->Clear();

    // A live view's sound: the start button refuses, the context menu does not test it.
    CAudioDeviceManager::Instance()->OpenSound(777);
    EXPECT_EQ(AnswerModal([&] { dlg->startButton()->click(); }), Text("IDCS_AUDIO_OCCUPY"));
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(ContextMenu(kCamera), Text("IDCS_START_BROADCAST"));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-start 200 1"}));
    ASSERT_TRUE(Until([&] { return dlg->RowState(kCamera) == Text("IDCS_BROADCASTING"); }));
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1);
    CAudioDeviceManager::Instance()->CloseSound(777);
}

// The context menu: start on one row while another is only requested neither tests nor takes the
// microphone again; stop on a row ends that device.
TEST_F(BroadcastTest, ContextMenuStartsAndStopsOneDevice)
{
    Dev(kRecorder).Stall(true);
    EXPECT_EQ(ContextMenu(kRecorder), Text("IDCS_START_BROADCAST"));
    EXPECT_EQ(dlg->RowState(kRecorder), Text("IDCS_REQUEST_BROADCAST"));
    EXPECT_TRUE(dlg->EngineNodeTable().empty());
    EXPECT_EQ(ContextMenu(kCamera), Text("IDCS_START_BROADCAST"));
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1) << "no second capture, no false 'occupied'";
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-start 100 1", "bc-start 200 1"}));
    Dev(kRecorder).Stall(false);
    ASSERT_TRUE(Until([&] { return dlg->RowState(kCamera) == Text("IDCS_BROADCASTING"); }));
    EXPECT_EQ(ContextMenu(kCamera), Text("IDCS_STOP_BROADCAST"));
    EXPECT_EQ(log->Lines().back(), "bc-stop 200 1");
    ASSERT_TRUE(Until([&] { return dlg->RowState(kCamera) == Text("IDCS_NOT_BROADCAST"); }));
    EXPECT_EQ(dlg->RequestTable().count(kCamera), 0u);
}

TEST_F(BroadcastTest, RemovingCloseAndSoundTakenOver)
{
    StartAll();
    // Removing a broadcasting row destroys its stream; its 0x306 clears the device.
    dlg->deviceList()->setCurrentItem(dlg->deviceList()->topLevelItem(0));
    EXPECT_TRUE(dlg->removeButton()->isEnabled());
    dlg->removeButton()->click();
    EXPECT_EQ(dlg->deviceList()->topLevelItemCount(), 2);
    ASSERT_TRUE(Until([&] { return dlg->RequestTable().count(kRecorder) == 0; }));
    EXPECT_EQ(dlg->EngineNodeTable().size(), 2u);
    EXPECT_TRUE(dlg->stopButton()->isEnabled());

    // Sound taken over: everything stops, the dialog hides, the list stays.
    log->Clear();
    CAudioDeviceManager::Instance()->OpenSound(31);
    CAudioDeviceManager::Instance()->OpenSound(32);
    ASSERT_TRUE(Until([&] { return dlg->isHidden(); }));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-stop 200 1", "bc-stop 300 1"}));
    ASSERT_TRUE(Until([&] { return dlg->StreamTable().empty() && dlg->EngineNodeTable().empty(); }));
    EXPECT_EQ(dlg->deviceList()->topLevelItemCount(), 2);
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    CAudioDeviceManager::Instance()->CloseSound(32);

    // Close during a broadcast: streams destroyed, records, list emptied, buttons off, hidden.
    dlg->show();
    StartAll();
    log->Clear();
    dlg->close();
    EXPECT_TRUE(dlg->isHidden());
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-stop 200 1", "bc-stop 300 1"}));
    EXPECT_EQ(dlg->deviceList()->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg->startButton()->isEnabled());
    EXPECT_FALSE(dlg->stopButton()->isEnabled());
    EXPECT_FALSE(dlg->removeButton()->isEnabled());
    ASSERT_TRUE(Until([&] { return dlg->StreamTable().empty() && dlg->RequestTable().empty(); }));
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    dlg->show();
    EXPECT_EQ(dlg->deviceList()->topLevelItemCount(), 0);
}

// A start whose every request is refused at once logs the refusals and gives the microphone back.
TEST_F(BroadcastTest, StartWithEveryRequestRefusedReleasesTheMicrophone)
{
    for (unsigned node : nodes)
        DeleteDevice(Spec(node));
    dlg->startButton()->click();
    EXPECT_TRUE(AllStates("IDCS_REQUEST_BROADCAST_FAIL"));
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"bc-start 100 0", "bc-start 200 0", "bc-start 300 0"}));
    EXPECT_TRUE(dlg->RequestTable().empty());
    EXPECT_FALSE(dlg->HoldsCapture());
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    // Nothing was in the broadcast: stopping (as closing does) writes nothing.
    log->Clear();
    dlg->OnBnClickedBtnEndBroadcask();
    EXPECT_TRUE(log->Lines().empty());
}

// An open stream whose device node is gone: its stream is destroyed and the row says so.
TEST_F(BroadcastTest, OpenedStreamOfADeletedDevice)
{
    Dev(kMobile).Stall(true);
    EXPECT_EQ(ContextMenu(kMobile), Text("IDCS_START_BROADCAST"));
    const unsigned stream = dlg->RequestTable()[kMobile];
    ASSERT_NE(stream, 0u);
    DeleteDevice(Spec(kMobile));
    auto* record = new MV_INTERACTION_DEF::event_notify_param;
    record->words[0] = 0x304;
    record->words[1] = CAppLiveAndTalkbackStreamCtrl::OwnerWord(dlg.get());
    record->words[2] = stream;
    record->words[4] = kMobile;
    record->words[5] = 8;
    dlg->OnNetEventNotify(record);
    EXPECT_EQ(dlg->RowState(kMobile), Text("IDCS_REQUEST_BROADCAST_FAIL"));
    EXPECT_TRUE(dlg->StreamTable().empty());
    EXPECT_TRUE(dlg->RequestTable().empty());
    EXPECT_TRUE(dlg->EngineNodeTable().empty());
    EXPECT_FALSE(dlg->HoldsCapture());
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
    Dev(kMobile).Stall(false);
}

// The talk shares the broadcast's capture: when it ends the broadcast keeps sending.
TEST_F(BroadcastTest, TalkEndingKeepsTheBroadcastSending)
{
    StartAll();
    talk.reset(new TalkbackDlg);
    ASSERT_TRUE(talk->AttachNode(kRecorder));
    ASSERT_TRUE(Until([&] { return talk->OutStreamID() != 0; }));
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 2);
    talk->closeTalkButton()->click();
    EXPECT_EQ(CAudioDeviceManager::Instance()->CaptureUsers(), 1);
    EXPECT_TRUE(MoreFrames({kCamera, kMobile}));
    EXPECT_EQ(dlg->RowState(kCamera), Text("IDCS_BROADCASTING"));
}

// Malformed device packets, given to both dialogs, never name an encoding type.
TEST_F(BroadcastTest, MalformedPacketsNameNoEncodingType)
{
    devsim::StreamOptions silent = Dev(kRecorder).Streams().Options();
    silent.talkClip = "/nonexistent/talk.wav";
    Dev(kRecorder).Streams().SetOptions(silent);
    dlg->startButton()->click();
    ASSERT_TRUE(Until([&] { return dlg->RowState(kRecorder) == Text("IDCS_BROADCASTING"); }));
    talk.reset(new TalkbackDlg);
    ASSERT_TRUE(talk->AttachNode(kRecorder));
    ASSERT_TRUE(Until([&] { return talk->OutStreamID() != 0; }));
    unsigned engine = 0;
    for (const auto& e : dlg->EngineNodeTable())
        if (e.second == kRecorder)
            engine = e.first;
    ASSERT_NE(engine, 0u);
    const unsigned stream = dlg->RequestTable()[kRecorder];

    std::vector<unsigned char> good(60, 0);
    std::memcpy(good.data(), "SHFL", 4);
    good[6] = 8;
    good[32] = 1;
    good[33] = 4;
    good[58] = 6;
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    auto with = [&](int at, unsigned char value) {
        auto b = good;
        b[at] = value;
        return b;
    };
    const std::vector<Case> cases = {
        {"short of the frame header", std::vector<unsigned char>(good.begin(), good.begin() + 40)},
        {"short of its extra data", std::vector<unsigned char>(good.begin(), good.begin() + 58)},
        {"extra data under 4 bytes", with(33, 2)},
        {"no extra data", with(33, 0)},
        {"stream type 11", with(6, 11)},
        {"stream type 12", with(6, 12)},
    };
    for (const Case& c : cases) {
        dlg->StreamCapture(stream, reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size(), 0);
        talk->StreamCapture(talk->TaskID(), reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size(), 0);
    }
    // Neither engine has been given a type: the talk's still takes its first one, the broadcast's
    // takes the type of the first whole packet.
    EXPECT_TRUE(CEncodeProc::Instance()->SetAudioEncodeType(talk->EngineID(), 6));
    dlg->StreamCapture(stream, reinterpret_cast<const char*>(good.data()), good.size(), 0);
    EXPECT_FALSE(CEncodeProc::Instance()->SetAudioEncodeType(engine, 6));
}

// Talk and broadcast while the devices send audio back faster than real time, the microphone
// plays and the GUI thread opens and closes engines, talks and broadcasts: a lock cycle between
// the audio input thread, the network thread and the GUI thread would hang, and the watchdog
// ends the program.
TEST_F(BroadcastTest, NoLockCycleUnderLoad)
{
    for (unsigned node : nodes) {
        devsim::StreamOptions fast = Dev(node).Streams().Options();
        fast.speed = 4;
        Dev(node).Streams().SetOptions(fast);
    }
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1800 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fprintf(stderr, "NoLockCycleUnderLoad: no progress for three minutes\n");
            std::abort();
        }
    });
    talk.reset(new TalkbackDlg);
    std::vector<size_t> before;
    for (unsigned node : nodes)
        before.push_back(TalkFrames(Dev(node)).size());
    for (int round = 0; round < 4; ++round) {
        dlg->startButton()->click();
        ASSERT_TRUE(talk->AttachNode(nodes[round % 3]));
        EXPECT_TRUE(Until([&] { return talk->OutStreamID() != 0 && dlg->EngineNodeTable().size() == 3; }));
        const unsigned out = talk->OutStreamID();
        for (int k = 0; k < 25; ++k) {
            const unsigned engine = CEncodeProc::Instance()->OpenEngine(out, nodes[k % 3], 0x102);
            CEncodeProc::Instance()->SetAudioEncodeType(engine, 6);
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            CEncodeProc::Instance()->CloseEngine(engine);
        }
        dlg->stopButton()->click();
        talk->closeTalkButton()->click();
        EXPECT_TRUE(Until([&] { return dlg->StreamTable().empty() && dlg->EngineNodeTable().empty(); }));
    }
    done = true;
    watchdog.join();
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_GT(TalkFrames(Dev(nodes[i])).size(), before[i]) << nodes[i];
    EXPECT_TRUE(CAudioDeviceManager::Instance()->TestAudioInDevice());
}

// Remove takes every highlighted device and ends only their streams, whatever row is current.
TEST_F(ChosenRows, RemoveTakesTheHighlightedDevices)
{
    using namespace page_clicks;
    const struct {
        std::vector<Step> steps;
        std::set<unsigned> removed; // empty: the button is disabled
    } rows[] = {
        {{{Act::Click, 0}, {Act::CtrlClick, 1}, {Act::CtrlClick, 2}}, {kRecorder, kCamera, kMobile}},
        {{{Act::Click, 0}, {Act::CtrlClick, 2}}, {kRecorder, kMobile}},
        // The current device let go: the highlighted one goes, the current one keeps its stream.
        {{{Act::Click, 0}, {Act::CtrlClick, 1}, {Act::CtrlClick, 1}}, {kRecorder}},
        {{{Act::Click, 1}, {Act::CtrlClick, 1}}, {}},
        {{{Act::Focus, 0}}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Describe(row.steps));
        dlg->stopButton()->click();
        ASSERT_TRUE(Until([&] { return dlg->StreamTable().empty(); }));
        dlg->deviceList()->clear();
        dlg->deviceList()->setCurrentItem(nullptr);
        for (unsigned node : nodes)
            ASSERT_TRUE(dlg->AddDeviceRow(node));
        dlg->startButton()->setEnabled(true);
        StartAll();
        VistaTreeWidget* list = dlg->deviceList();
        Play(list, row.steps, [&](int i) { return list->model()->index(i, 0); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(dlg->removeButton()->isEnabled(), !row.removed.empty());
        if (dlg->removeButton()->isEnabled())
            QTest::mouseClick(dlg->removeButton(), Qt::LeftButton);
        std::set<unsigned> kept;
        for (unsigned node : nodes)
            if (!row.removed.count(node))
                kept.insert(node);
        std::set<unsigned> listed;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.insert(list->topLevelItem(i)->data(0, Qt::UserRole).toUInt());
        EXPECT_EQ(listed, kept);
        EXPECT_TRUE(Until([&] {
            std::set<unsigned> requested;
            for (const auto& r : dlg->RequestTable())
                requested.insert(r.first);
            return requested == kept;
        }));
        EXPECT_FALSE(dlg->removeButton()->isEnabled());
    }
}
