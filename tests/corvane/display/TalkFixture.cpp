/*
 * Builds a talk session inside the test process: three simulated devices are started and
 * connected, then the recorders, stream controller, audio manager and decoder are hooked up. Log
 * calls and device audio are stored under a lock, so a test can read them while another thread
 * delivers more. Further helpers turn the event loop until a condition holds, close modal boxes
 * and read back what a device received. Setup registers fixture members with process-wide
 * singletons, so teardown has to detach them before the fixture goes away.
 */
#include "tests/corvane/display/TalkFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <thread>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/zorvan/zorvan.h"
#ifdef TALK_FIXTURE_MEDIA_FAKE
#include "platform/zorvan/fake/zorvan_fake.h"
#else
#include "platform/zorvan/zorvan_testing.h"
#endif
#include "quillet/Quillet.h"
#include "quillet/QuilletStream.h"

namespace talk_test {

void LogRecorder::Add(const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lines.push_back(line);
}
void LogRecorder::AddLogTalkbackStart(unsigned int device, signed char ok)
{
    Add("talk-start " + std::to_string(device) + " " + std::to_string(int(ok)));
}
void LogRecorder::AddLogTalkbackStop(unsigned int device, signed char ok)
{
    Add("talk-stop " + std::to_string(device) + " " + std::to_string(int(ok)));
}
void LogRecorder::AddLogBroadcastStart(const std::list<unsigned int>& devices, signed char ok)
{
    // Add takes the lock once per device, so a line logged from another thread can land between
    // the lines of one broadcast.
    for (unsigned int d : devices)
        Add("bc-start " + std::to_string(d) + " " + std::to_string(int(ok)));
}
void LogRecorder::AddLogBroadcastStop(const std::list<unsigned int>& devices, signed char ok)
{
    for (unsigned int d : devices)
        Add("bc-stop " + std::to_string(d) + " " + std::to_string(int(ok)));
}
std::vector<std::string> LogRecorder::Lines()
{
    // Returns a copy made under the lock, so the caller can compare it while logging goes on.
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_lines;
}
void LogRecorder::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_lines.clear();
}

void DeviceAudio::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    // A null buffer is dropped, while a non-null one of length zero is kept as an empty packet.
    if (!data)
        return;
    std::lock_guard<std::mutex> guard(m_mutex);
    m_packets.emplace_back(streamID, std::vector<unsigned char>(data, data + length));
}

std::vector<std::vector<unsigned char>> DeviceAudio::Of(unsigned int streamID)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<std::vector<unsigned char>> out;
    for (const auto& p : m_packets)
        if (p.first == streamID)
            out.push_back(p.second);
    return out;
}

// Undoes the 0x55 inversion, then rebuilds the value from a 4-bit step and a 3-bit segment, taking
// the middle of the step. 0xD5 becomes 0x80: segment 0, top bit set, so +8. 0x2A becomes 0x7F:
// (0xF0 + 0x108) << 6 is 32256, and the clear top bit makes it -32256. No code gives a larger
// magnitude, so the 16-bit cast loses nothing.
int16_t AlawDecode(unsigned char code)
{
    code ^= 0x55;
    int t = (code & 0x0F) << 4;
    const int seg = (code & 0x70) >> 4;
    if (seg == 0)
        t += 8;
    else if (seg == 1)
        t += 0x108;
    else
        t = (t + 0x108) << (seg - 1);
    return static_cast<int16_t>((code & 0x80) ? t : -t);
}

std::vector<std::vector<unsigned char>> TalkFrames(const devsim::Device& device)
{
    std::vector<std::vector<unsigned char>> out;
    for (const auto& c : device.Records())
        for (const auto& f : c.frames)
            if (f.command == 0x30001)
                out.push_back(f.payload);
    return out;
}

void TalkTest::PlayMicrophone(int seconds)
{
#ifdef TALK_FIXTURE_MEDIA_FAKE
    (void)seconds; // the recording double captures only what the test fires
#else
    const std::vector<unsigned char> block = MicBlock();
    std::vector<uint8_t> pcm;
    // 25 blocks count as one second, so the default of 60 seconds queues 1500 blocks.
    for (int i = 0; i < seconds * 25; ++i)
        pcm.insert(pcm.end(), block.begin(), block.end());
    zorvan_testing::SetCaptureSource(pcm, 8000, 1);
#endif
}

// A failed ASSERT returns from here early and gtest still runs TearDown, which can then find log
// null and only some devices created.
void TalkTest::SetUp()
{
    QuilletTest::SetUp();
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
#ifdef TALK_FIXTURE_MEDIA_FAKE
    zorvan_fake::Reset();
    ASSERT_TRUE(ZORVAN_Initial());
#else
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::RecordingSink);
    ASSERT_TRUE(ZORVAN_Initial());
    zorvan_testing::ClearRecordedSink();
#endif
    PlayMicrophone();

    const struct
    {
        unsigned node;
        devsim::Kind kind;
        unsigned type;
    } kinds[] = {{kRecorder, devsim::Kind::kRecorder, 0x102},
                 {kCamera, devsim::Kind::kIPCamera, 0x103},
                 {kMobile, devsim::Kind::kMobileRecorder, 0x104}};
    std::vector<DeviceSpec> specs;
    for (const auto& k : kinds) {
        devsim::DeviceConfig c = RecorderConfig(k.node);
        c.kind = k.kind;
        c.channels = 1;
        // devices and nodes grow in step, because Dev and Spec use the index found in one to read
        // the other.
        devices.emplace_back(new devsim::Device(c));
        ASSERT_TRUE(devices.back()->Start());
        nodes.push_back(k.node);
        specs.push_back({k.node, k.type, "127.0.0.1", devices.back()->Port(), 1, 1});
    }
    AddDevices(specs);
    ASSERT_TRUE(QUILLET_Start());
    for (unsigned node : nodes)
        ASSERT_TRUE(Eventually([node] { return BRASKO_GetConnectState(node) != 0; }, 15000)) << node;

    log = new LogRecorder;
    // The recorder takes the place of the log singleton before the controllers start, so their
    // records land in it. The fixture keeps ownership.
    CAppLogCtrl::m_instance = log;
    QUILLET_AddTalkbackStreamObserver(&deviceAudio);
    CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
    CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
    audio->Start();
    audio->AddObserver(CEncodeProc::Instance());
    // The decoder is given a pointer to a fixture member, which has to stay alive until
    // ReleaseDecode in TearDown.
    CDecodeProc::Instance()->InitialDecode(&factory);
    CDecodeProc::Instance()->Start();
}

void TalkTest::TearDown()
{
    QApplication::processEvents();
    QUILLET_DelTalkbackStreamObserver(&deviceAudio);
    CDecodeProc::Instance()->Stop();
    CDecodeProc::Instance()->ReleaseDecode();
    CDecodeProc::Release();
    CAudioDeviceManager* audio = CAudioDeviceManager::Instance();
    audio->DeleteObserver(CEncodeProc::Instance());
    audio->Stop();
    // A test that stops at a failed ASSERT may leave a talk open; its capture users are released
    // here so that none carries over.
    while (audio->CaptureUsers() > 0)
        audio->ReleaseAudioIN();
    audio->Quit();
    CAudioDeviceManager::Release();
    CEncodeProc::Release();
    QUILLET_Stop();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Release();
    AlertMessageBox::forceDestroy();
    // The shared pointer is cleared before the delete, so it never refers to a destroyed recorder.
    CAppLogCtrl::m_instance = nullptr;
    delete log;
    log = nullptr;
    ZORVAN_Quit();
    LANGUAGE_SRC_Quit();
    QuilletTest::TearDown();
    // The simulated devices go last, after the library that connects to them has stopped.
    devices.clear();
}

devsim::Device& TalkTest::Dev(unsigned node)
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node)
            return *devices[i];
    // An unknown node falls back to the first device, the recorder, so a mistyped number does not
    // fail here.
    return *devices[0];
}

DeviceSpec TalkTest::Spec(unsigned node) const
{
    const unsigned type = node == kCamera ? 0x103 : node == kMobile ? 0x104 : 0x102;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == node)
            return {node, type, "127.0.0.1", devices[i]->Port(), 1, 1};
    // A node without a simulated device still gets a spec, with port 0.
    return {node, type, "127.0.0.1", 0, 1, 1};
}

bool TalkTest::Until(const std::function<bool()>& condition, unsigned ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Events are processed before the check, so the condition is tested at least once even
        // with a limit of 0, and success in the last round wins over the timeout.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (condition())
            return true;
        if (timer.elapsed() > ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

QString TalkTest::AnswerModal(const std::function<void()>& run)
{
    QString text;
    QTimer timer;
    timer.setInterval(20);
    // run() blocks while a modal box is open, so the answer has to come from a timer that fires
    // inside the box's own event loop. If several boxes open in turn, the text of the last one is
    // returned; with none it stays empty.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<Zanth_MessageBox*>(QApplication::activeModalWidget())) {
            text = box->textLabel()->text();
            box->slot_Finish(box->buttons().isEmpty() ? 0 : Zanth_MessageBox::BTN_OK);
            box->done(0);
        }
    });
    timer.start();
    run();
    timer.stop();
    return text;
}

QString TalkTest::AlertText()
{
    AlertMessageBox* box = AlertMessageBox::instance();
    if (!box)
        return QString();
    return box->textArea()->toPlainText();
}

} // namespace talk_test
