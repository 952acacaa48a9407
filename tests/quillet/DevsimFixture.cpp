#include "tests/quillet/DevsimFixture.h"

#include "platform/brasko/Brasko.h"

std::vector<std::vector<uint8_t>> Received(const devsim::Device& device, uint32_t command) {
    std::vector<std::vector<uint8_t>> out;
    for (const devsim::ConnectionRecord& c : device.Records())
        for (const devsim::FrameRecord& f : c.frames)
            if (f.command == command) out.push_back(f.payload);
    return out;
}

void DevsimTest::TearDown() {
    QUILLET_Stop();
    Release();
    QuilletTest::TearDown();
    dev.reset();
}

unsigned short DevsimTest::StartDevice(unsigned channels,
                                       const std::function<void(devsim::DeviceConfig&)>& configure) {
    devsim::DeviceConfig c = RecorderConfig();
    c.channels = channels;
    if (configure) configure(c);
    dev.reset(new devsim::Device(c));
    if (dev->Start()) return dev->Port();
    ADD_FAILURE() << "devsim's recorder did not start";
    dev.reset();
    return ClosedPort();
}

void DevsimTest::AddRecorder(unsigned id, unsigned channels,
                             const std::function<void(devsim::DeviceConfig&)>& configure) {
    AddDevices({{id, 0x102, "127.0.0.1", StartDevice(channels, configure), channels, channels}});
}

bool DevsimTest::Connect(unsigned id, unsigned channels) {
    if (!dev || !QUILLET_Start()) return false;
    return Eventually(
        [&] {
            if (!BRASKO_HasNetNode(id) || dev->LoggedInConnections() == 0) return false;
            for (unsigned n = 0; n < channels; ++n)
                if (BRASKO_GetConnectState(id + 1 + n) == 0) return false;
            return true;
        },
        15000);
}
