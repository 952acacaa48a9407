// devsim's recorder on loopback as a device node of the tree, logged in through libquillet.
// TearDown stops the library first, so that no reply still on its way reaches what the test made;
// the test's controllers, players and windows go in Release(), which runs then, before the
// library quits and the device ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "tests/quillet/QuilletFixture.h"
#include "tools/devsim/DevSim.h"

// The payloads of `command` that the device received, over its connections, in order.
std::vector<std::vector<uint8_t>> Received(const devsim::Device& device, uint32_t command);

class DevsimTest : public QuilletTest {
protected:
    void TearDown() override;
    // What the test made that the library's replies reach; the library is stopped by then.
    virtual void Release() {}

    // Starts the recorder of `channels` channels ("admin"/"secret"), `configure` edits its
    // settings first; its port (a failure is reported and leaves `dev` empty).
    unsigned short StartDevice(unsigned channels,
                               const std::function<void(devsim::DeviceConfig&)>& configure = nullptr);
    // StartDevice, and the device as node `id` with every channel in the tree (IDs id+1 ...).
    void AddRecorder(unsigned id, unsigned channels,
                     const std::function<void(devsim::DeviceConfig&)>& configure = nullptr);
    // Starts the library; true once the device `id` is logged in with its first `channels`
    // channels connected.
    bool Connect(unsigned id, unsigned channels);
    std::vector<std::vector<uint8_t>> Received(uint32_t command) const { return ::Received(*dev, command); }

    std::unique_ptr<devsim::Device> dev;
};
