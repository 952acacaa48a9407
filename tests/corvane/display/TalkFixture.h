// Talkback and broadcast against simulated devices on loopback: libquillet, the stream
// controller, the audio device manager, the encoder and the decoder, with libzorvan's recording
// sink and capture source in place of sound hardware (or, built with TALK_FIXTURE_MEDIA_FAKE, with
// the recording double of the media library, which captures only what the test fires).
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/display/DecodeFactory_Soft.h"
#include "corvane/config/AppLogCtrl.h"
#include "quillet/StreamCtrl.h"
#include "tests/corvane/display/MicBlock.h"
#include "tests/quillet/QuilletFixture.h"
#include "tools/devsim/DevSim.h"

class QWidget;

namespace talk_test {

// The talk and broadcast records of the operation log as text: "talk-start <node> <ok>",
// "talk-stop <node> <ok>", "bc-start <node> <ok>", "bc-stop <node> <ok>" (one line per node).
class LogRecorder : public CAppLogCtrl
{
public:
    void AddLogTalkbackStart(unsigned int device, signed char ok) override;
    void AddLogTalkbackStop(unsigned int device, signed char ok) override;
    void AddLogBroadcastStart(const std::list<unsigned int>& devices, signed char ok) override;
    void AddLogBroadcastStop(const std::list<unsigned int>& devices, signed char ok) override;
    std::vector<std::string> Lines();
    void Clear();

private:
    void Add(const std::string& line);
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Every packet of device audio that libquillet delivers, per stream.
class DeviceAudio : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;
    std::vector<std::vector<unsigned char>> Of(unsigned int streamID);

private:
    std::mutex m_mutex;
    std::vector<std::pair<unsigned int, std::vector<unsigned char>>> m_packets;
};

// G.711 A-law to linear, as the devices and the media library decode it.
int16_t AlawDecode(unsigned char code);

// The talk frames (command 0x30001) a device received, whole.
std::vector<std::vector<unsigned char>> TalkFrames(const devsim::Device& device);


class TalkTest : public QuilletTest
{
protected:
    enum : unsigned { kRecorder = 100, kCamera = 200, kMobile = 300 };

    void SetUp() override;
    void TearDown() override;

    devsim::Device& Dev(unsigned node);
    DeviceSpec Spec(unsigned node) const;
    // Runs the GUI until the condition holds (bounded, a hang and not a timing check).
    static bool Until(const std::function<bool()>& condition, unsigned ms = 15000);
    // Runs `run` and answers the modal box that it opens with its first button; the box's text.
    static QString AnswerModal(const std::function<void()>& run);
    // The text of the alert box; empty when none was shown.
    static QString AlertText();
    // Plays the capture blocks of `seconds` as the microphone (from the next capture on).
    static void PlayMicrophone(int seconds = 60);

    std::vector<std::unique_ptr<devsim::Device>> devices;
    std::vector<unsigned> nodes;
    LogRecorder* log = nullptr;
    DeviceAudio deviceAudio;
    CDecodeFactory_Soft factory;
};

} // namespace talk_test
