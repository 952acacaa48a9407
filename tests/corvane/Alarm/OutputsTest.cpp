// Linkage outputs: the factory's table, the user test of the notice outputs and the sound.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>
#include <thread>

#include "corvane/Alarm/AlarmIn.h"
#include "layer3_abstract/RightTypeDef.h"
#include "tests/corvane/Alarm/AlarmTestSupport.h"

using namespace alarm_test;

namespace {

const uint32_t kUserA = 100;
const uint32_t kUserB = 101;
const uint32_t kTarget = 0x2002;
// Every open in these tests hands over this one state. None of its numbers equals kTarget
// (0x2002), so a notice that took its target from the alarm would fail the target comparison.
const _net_alarm_state_info kOnState{0xA5, 0x1001, 1, {0, 0}, 1};

class OutputsTest : public ::testing::Test
{
protected:
    // The trigger control is one instance for the whole process, so it is cleared before the
    // recorder is attached and nothing left by an earlier test is counted here.
    void SetUp() override
    {
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        CAppNetTriggerCtrl::Instance()->AddObserver(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and the control outlives it, so it has to be
        // detached before the fixture is destroyed.
        CAppNetTriggerCtrl::Instance()->DeleteObserver(&recorder);
        CAppNetTriggerCtrl::Instance()->RemoveAll();
        ClearUsers();
        LoginAs(0);
    }
    // Waits for the notifier, then takes what the recorder holds. The tests join the batches of
    // open and close and check the total, so they count on Take leaving the recorder empty.
    std::vector<Notice> Delivered()
    {
        DrainNotifier();
        return recorder.Take();
    }
    NoticeRecorder recorder;
};

// The action numbers are those of the factory's table further down: 1 record, 2 preview, 5 e-mail.
// Anything other than 1 and 2 falls to e-mail, so a new kind needs its own case here.
std::unique_ptr<CAlarmOut> MakeOut(unsigned int action)
{
    switch (action) {
    case 1: return std::make_unique<CAlarmOutToRec>(kTarget);
    case 2: return std::make_unique<CAlarmOutToPreview>(kTarget);
    default: return std::make_unique<CAlarmOutToEMail>(kTarget);
    }
}

} // namespace

TEST_F(OutputsTest, NoticesFollowTheUserTestAtOpenAndTheNotifiedUserAtClose)
{
    enum Right { ON_TARGET, ELSEWHERE };
    // One row covers all three output kinds. They share the expected open, but the close has two
    // columns, because the record output closes whoever is logged in while the other two look at
    // the user again.
    struct Case {
        const char* name;
        uint32_t atOpen;  // logged in at open (0 nobody)
        uint32_t atClose; // logged in at close
        bool locked;
        Right right;
        bool open;         // every kind sends the open notice
        bool recClose;     // the record output's close
        bool userClose;    // the preview and e-mail outputs' close
    };
    const Case cases[] = {
        {"same user", kUserA, kUserA, false, ON_TARGET, true, true, true},
        {"another user at close", kUserA, kUserB, false, ON_TARGET, true, true, false},
        {"nobody at close", kUserA, 0, false, ON_TARGET, true, true, false},
        {"locked", kUserA, kUserA, true, ON_TARGET, false, false, false},
        {"no right on the target", kUserA, kUserA, false, ELSEWHERE, false, false, false},
        {"nobody at open", 0, kUserA, false, ON_TARGET, false, false, false},
        {"unknown user at open", kUserB, kUserB, false, ON_TARGET, false, false, false},
    };
    for (const Case& c : cases) {
        for (unsigned int action : {1u, 2u, 5u}) {
            SCOPED_TRACE(std::string(c.name) + ", action " + std::to_string(action));
            // The user always has one live right; only its node varies. ELSEWHERE grants it on
            // kTarget + 1 (0x2003), which shows that the right is tested for the target itself and
            // not just for being held at all.
            SetUser(kUserA, c.locked, {{c.right == ON_TARGET ? kTarget : kTarget + 1, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE}});
            LoginAs(c.atOpen);
            auto out = MakeOut(action);
            // Both calls answer true in every row, also where no notice follows, so the result
            // can't be used to tell whether something was sent.
            EXPECT_TRUE(out->Action());
            EXPECT_TRUE(out->OpenAlarmOut(kOnState));
            // Delivered before the close: a preview close removes its open while that waits.
            auto notices = Delivered();
            // The login changes only after the open was delivered, so the open and the close are
            // each tested against their own user.
            LoginAs(c.atClose);
            out->CloseAlarmOut();
            out->CloseAlarmOut(); // a second close sends nothing
            const bool close = action == 1 ? c.recClose : c.userClose;
            const auto closes = Delivered();
            notices.insert(notices.end(), closes.begin(), closes.end());
            // Fatal, because the indexes below rely on the count. For "another user at close"
            // action 1 gives 1 + 1 = 2 notices and action 2 gives 1 + 0 = 1. No row expects a
            // close without an open, so a close is at index 1.
            ASSERT_EQ(notices.size(), size_t(c.open) + size_t(close));
            if (c.open) {
                EXPECT_EQ(notices[0].action, action);
                EXPECT_EQ(notices[0].target, kTarget);
                EXPECT_EQ(notices[0].on, 1);
                EXPECT_EQ(notices[0].parameter, 0u);
                EXPECT_EQ(notices[0].state.nodeID, kOnState.nodeID);
                EXPECT_EQ(notices[0].state.value, kOnState.value);
                EXPECT_EQ(notices[0].state.state, 1);
            }
            if (close) {
                EXPECT_EQ(notices[1].action, action);
                EXPECT_EQ(notices[1].on, 0);
                // The output was opened with state 1; its close carries the same node with the
                // state turned to 0.
                EXPECT_EQ(notices[1].state.state, 0);
                EXPECT_EQ(notices[1].state.nodeID, kOnState.nodeID);
            }
        }
    }
}

TEST_F(OutputsTest, DeletingAnOpenedOutputPublishesItsClose)
{
    SetUser(kUserA, false, {{kTarget, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE}});
    LoginAs(kUserA);
    for (unsigned int action : {1u, 2u, 5u}) {
        SCOPED_TRACE(action);
        auto out = MakeOut(action);
        out->OpenAlarmOut(kOnState);
        auto notices = Delivered(); // the open goes out before the deletion
        // No CloseAlarmOut comes first: the destructor alone has to publish the close. The user
        // with the right is still logged in, so the preview and e-mail outputs pass their user
        // test as well.
        out.reset();
        const auto closes = Delivered();
        notices.insert(notices.end(), closes.begin(), closes.end());
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[1].on, 0);
        EXPECT_EQ(notices[1].action, action);
        // The counterpart: an output that was never opened owes no close, so destroying it must
        // stay silent.
        auto unopened = MakeOut(action);
        unopened.reset();
        EXPECT_TRUE(Delivered().empty());
    }
}

TEST_F(OutputsTest, FactoryAnswersByItsTable)
{
    CAlarmServerFactory factory(new FakeSoundBackend, QString());
    struct InCase {
        unsigned long type;
        const char* kind;
    };
    // Types 1 to 3 have a class; 0, 4 and 9 lie outside the table and must give null instead of a
    // default object.
    for (const InCase& c : {InCase{0, "none"}, InCase{1, "motion"}, InCase{2, "sensor"}, InCase{3, "vloss"},
                            InCase{4, "none"}, InCase{9, "none"}}) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CAlarmIn> in(factory.CreateAlarmIn(c.type, 7));
        // "other" keeps an object of an unlisted class apart from null, so a wrong class isn't
        // mistaken for a refused type.
        const char* kind = !in                                   ? "none"
                           : dynamic_cast<CMotionAlarmIn*>(in.get()) ? "motion"
                           : dynamic_cast<CSensorAlarmIn*>(in.get()) ? "sensor"
                           : dynamic_cast<CVLossAlarmIn*>(in.get())  ? "vloss"
                                                                     : "other";
        EXPECT_STREQ(kind, c.kind);
    }
    struct OutCase {
        unsigned char action;
        const char* kind;
    };
    for (const OutCase& c : {OutCase{0, "none"}, OutCase{1, "rec"}, OutCase{2, "preview"}, OutCase{3, "sound"},
                             OutCase{4, "none"}, OutCase{5, "email"}, OutCase{6, "none"}}) {
        SCOPED_TRACE(int(c.action));
        // Held as a raw pointer on purpose: for action 3 this is the shared sound output, which a
        // unique_ptr would delete at the end of the round.
        CAlarmOut* out = factory.CreateAlarmOut(c.action, 7, 0);
        const char* kind = !out                                        ? "none"
                           : dynamic_cast<CAlarmOutToRec*>(out)        ? "rec"
                           : dynamic_cast<CAlarmOutToPreview*>(out)    ? "preview"
                           : dynamic_cast<CAlarmOutToEMail*>(out)      ? "email"
                           : dynamic_cast<CAlarmOutToAudio*>(out)      ? "sound"
                                                                       : "other";
        EXPECT_STREQ(kind, c.kind);
        if (c.action == 3) {
            EXPECT_EQ(out, static_cast<CAlarmOut*>(CAlarmOutToAudio::m_instance));
        }
        // Takes the pointer by reference and nulls it. Actions 0, 4 and 6 pass null here, which
        // must be accepted and stay null.
        factory.DestroyAlarmOut(out);
        EXPECT_EQ(out, nullptr);
    }
    // The shared sound output survives DestroyAlarmOut and goes with the factory.
    EXPECT_NE(CAlarmOutToAudio::m_instance, nullptr);
}

TEST_F(OutputsTest, TheFactoryDeletesTheSharedSoundOutputAndMakesNoneOffItsThread)
{
    {
        CAlarmServerFactory factory(new FakeSoundBackend, QString());
        ASSERT_NE(CAlarmOutToAudio::m_instance, nullptr);
        // With the shared output gone, the next request for action 3 would have to build a new
        // one, and that is what the other thread is refused.
        CAlarmOutToAudio::Release();
        // A non-null start value that is never dereferenced. If it began as null, the check below
        // would pass even without the call having returned null.
        CAlarmOut* fromOtherThread = reinterpret_cast<CAlarmOut*>(1);
        std::thread([&] { fromOtherThread = factory.CreateAlarmOut(3, 0, 0); }).join();
        EXPECT_EQ(fromOtherThread, nullptr);
        EXPECT_EQ(CAlarmOutToAudio::m_instance, nullptr);
    }
    {
        // Built and destroyed at once: the sound output that comes with a factory must be gone
        // when the block ends.
        CAlarmServerFactory factory(new FakeSoundBackend, QString());
    }
    EXPECT_EQ(CAlarmOutToAudio::m_instance, nullptr);
}

namespace {

class SoundTest : public ::testing::Test
{
protected:
    // 800 one-byte samples at 8000 a second make a tenth of a second, and 0x80 is the middle of
    // the unsigned 8-bit range, thus silence. The QFile closes when SetUp returns, so the bytes
    // are on disk before an output reads them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("alarm_audio.wav");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(800, char(0x80)));
    }
    // The backend's answers are set before the output is built, because building it already opens
    // the device. A null file name selects the file from SetUp. The backend pointer is only
    // borrowed after that: the fixture doesn't delete it, and it is not to be used once `sound` is
    // reset.
    CAlarmOutToAudio* Make(bool takesFormat = true, bool startWorks = true, const QString& file = QString())
    {
        backend = new FakeSoundBackend;
        backend->takesFormat = takesFormat;
        backend->startWorks = startWorks;
        sound.reset(new CAlarmOutToAudio(backend, file.isNull() ? path : file));
        return sound.get();
    }
    // Starts and stops are queued to the thread that owns the output, here the test's. They take
    // effect only when this runs the event loop, so a check made before it sees the old state.
    static void Flush() { QCoreApplication::processEvents(); }
    // Each call is followed by a space, also the last, which is why the expected strings end in
    // one.
    std::string Calls() const
    {
        std::string s;
        for (const std::string& c : backend->calls)
            s += c + " ";
        return s;
    }

    // Members are destroyed in reverse order, so the output goes before the folder that holds its
    // file.
    QTemporaryDir dir;
    QString path;
    FakeSoundBackend* backend = nullptr;
    std::unique_ptr<CAlarmOutToAudio> sound;
};

} // namespace

TEST_F(SoundTest, OpensWithTheAlarmFormat)
{
    Make();
    const QAudioFormat f = backend->format;
    EXPECT_EQ(f.sampleRate(), 8000);
    EXPECT_EQ(f.channelCount(), 1);
    EXPECT_EQ(f.sampleSize(), 8);
    EXPECT_EQ(f.codec(), "audio/pcm");
    EXPECT_EQ(f.byteOrder(), QAudioFormat::LittleEndian);
    EXPECT_EQ(f.sampleType(), QAudioFormat::UnSignedInt);
    EXPECT_TRUE(sound->HasDevice());
}

TEST_F(SoundTest, TwoRulesShareOneSoundThatStopsWhenBothHaveClosed)
{
    Make();
    EXPECT_TRUE(sound->OpenAlarmOut(kOnState));
    EXPECT_TRUE(sound->OpenAlarmOut(kOnState));
    // Both opens are counted before the loop runs, yet they lead to a single start. The first
    // close takes the count from 2 to 1 and the sound goes on; the second takes it to 0 and stops
    // it.
    Flush();
    EXPECT_EQ(Calls(), "open start ");
    EXPECT_EQ(sound->GetOpenCount(), 2);
    sound->CloseAlarmOut();
    Flush();
    EXPECT_EQ(Calls(), "open start ");
    EXPECT_TRUE(sound->IsPlaying());
    sound->CloseAlarmOut();
    Flush();
    EXPECT_EQ(Calls(), "open start stop ");
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundTest, StartAndStopRunOnTheOwnerThreadWhateverThreadCounts)
{
    Make();
    std::thread([&] { sound->OpenAlarmOut(kOnState); }).join();
    EXPECT_EQ(Calls(), "open "); // nothing ran on the other thread
    Flush();
    std::thread([&] { sound->CloseAlarmOut(); }).join();
    Flush();
    EXPECT_EQ(Calls(), "open start stop ");
    // The list also holds the thread of the "open" made while the output was built.
    for (QThread* t : backend->threads)
        EXPECT_EQ(t, QThread::currentThread());
    // An open and a close before the owner runs: it applies the present wish, silence.
    std::thread([&] {
        sound->OpenAlarmOut(kOnState);
        sound->CloseAlarmOut();
    }).join();
    Flush();
    EXPECT_EQ(Calls(), "open start stop ");
}

TEST_F(SoundTest, AStartPostedBeforeTheOutputIsDestroyedNeverRuns)
{
    Make();
    std::thread([&] { sound->OpenAlarmOut(kOnState); }).join();
    // Shared ownership keeps the journal readable after the output, and the backend with it, may
    // be gone.
    const std::shared_ptr<std::vector<std::string>> journal = backend->journal;
    sound.reset();
    Flush(); // the posted start finds no receiver
    EXPECT_EQ(*journal, (std::vector<std::string>{"open"}));
}

TEST_F(SoundTest, TheEndOfTheDataRewindsAndLoopsWhileOpen)
{
    Make();
    sound->OpenAlarmOut(kOnState);
    Flush();
    EXPECT_EQ(backend->lastStartPos, 0);
    // Plays the device running out of data. The restart happens within this call, with no Flush
    // between, and always as stop, reset, start, with the file back at position 0.
    backend->ReportIdle();
    EXPECT_EQ(Calls(), "open start stop reset start ");
    EXPECT_EQ(backend->lastStartPos, 0);
    backend->ReportIdle();
    EXPECT_EQ(Calls(), "open start stop reset start stop reset start ");
    sound->CloseAlarmOut();
    Flush();
    EXPECT_EQ(Calls(), "open start stop reset start stop reset start stop ");
    backend->ReportIdle(); // not playing: nothing restarts
    EXPECT_EQ(Calls(), "open start stop reset start stop reset start stop ");
}

TEST_F(SoundTest, AMissingOrEmptyFileIsNeverStarted)
{
    const QString empty = dir.filePath("empty.wav");
    // Opening for writing creates the file and the temporary closes it at once, which leaves it
    // with zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    for (const QString& file : {dir.filePath("missing.wav"), empty}) {
        SCOPED_TRACE(file.toStdString());
        WarningCapture warnings;
        Make(true, true, file);
        sound->OpenAlarmOut(kOnState);
        Flush();
        EXPECT_EQ(Calls(), "open ");
        // The open is still counted although nothing plays, so that the later close finds its
        // partner. Unlike an unusable device, a file without data raises no warning.
        EXPECT_EQ(sound->GetOpenCount(), 1);
        sound->CloseAlarmOut();
        Flush();
        EXPECT_EQ(Calls(), "open ");
        EXPECT_TRUE(warnings.Lines().empty());
    }
}

TEST_F(SoundTest, WithoutAUsableDeviceOpeningAndClosingOnlyCount)
{
    struct Case {
        const char* name;
        bool takesFormat;
        bool startWorks;
        bool laterError;
        const char* calls;
    };
    // Each row fails at a later stage: while the device is opened, at the first start, and after
    // playing began. The call list shows how far it got, and that no later open tries again.
    const Case cases[] = {
        {"format refused", false, true, false, "open "},
        {"start fails", true, false, false, "open start "},
        {"device error while playing", true, true, true, "open start stop "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before Make, so that a warning raised while the output is being built is
        // caught too.
        WarningCapture warnings;
        Make(c.takesFormat, c.startWorks);
        sound->OpenAlarmOut(kOnState);
        Flush();
        if (c.laterError)
            backend->ReportError();
        sound->CloseAlarmOut();
        // The count goes 1, 0, then 2. These opens come after the failure: they must neither reach
        // the device nor repeat the warning, which stays at one.
        sound->OpenAlarmOut(kOnState);
        sound->OpenAlarmOut(kOnState);
        Flush();
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(sound->GetOpenCount(), 2);
        EXPECT_FALSE(sound->HasDevice());
        EXPECT_EQ(warnings.CountContaining("alarm sound: no usable sound output"), 1);
        sound->CloseAlarmOut();
        sound->CloseAlarmOut();
        EXPECT_EQ(sound->GetOpenCount(), 0);
    }
}

TEST_F(SoundTest, TheRealBackendEitherPlaysTheFileInALoopOrTakesTheNoDevicePath)
{
    const QString file = QString::fromUtf8(KORVEL_SOURCE_DIR "/data/alarm_audio.wav");
    WarningCapture warnings;
    auto* real = new CQtAlarmSoundBackend;
    int idles = 0;
    // Connected before the output receives the backend, so no state change is missed. The counter
    // is declared before `out` and therefore outlives it.
    QObject::connect(real, &CAlarmSoundBackend::stateChanged,
                     [&](QAudio::State s, QAudio::Error) { idles += s == QAudio::IdleState ? 1 : 0; });
    CAlarmOutToAudio out(real, file);
    out.OpenAlarmOut(kOnState);
    Flush();
    if (!out.HasDevice()) {
        EXPECT_EQ(warnings.CountContaining("alarm sound: no usable sound output"), 1);
        out.CloseAlarmOut();
        EXPECT_EQ(out.GetOpenCount(), 0);
        GTEST_SKIP() << "no sound device: the no-device path ran";
    }
    QElapsedTimer timer;
    timer.start();
    // The loop must turn for the device's state changes to arrive. 1500 ms is longer than the
    // one-second file, so its end is reached at least once, and still playing afterwards proves
    // the restart.
    while (timer.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GE(idles, 1); // the one-second file ended and started again
    EXPECT_TRUE(out.IsPlaying());
    out.CloseAlarmOut();
    Flush();
    EXPECT_FALSE(out.IsPlaying());
}
