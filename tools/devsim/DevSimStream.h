// Streaming of the simulated device: live (0x501/0x502), talk and broadcast (0x701-0x704),
// playback and backup (0x803, 0x809) with their controls, from the test clips split into "SHFL"
// packets (tools/clippack).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/brasko/WireCodec.h"

namespace devsim {

// One connection of the device as the streams see it.
struct StreamLink {
    // Sends one whole frame; false once the connection is gone. Blocks while the device stalls.
    std::function<bool(const std::vector<uint8_t>&)> send;
    // Whether the connection is still open.
    std::function<bool()> alive;
};

struct StreamOptions {
    std::string mainClip;  // default: the build's devsim_main.h264
    std::string subClip;   // default: devsim_sub.h264
    std::string talkClip;  // default: devsim_talk.wav
    // Pacing: the clip's rate times this factor; 0 or less sends without pacing.
    double speed = 1.0;
    // The stream type served from the main clip; every other type gets the sub clip.
    uint8_t mainStreamType = 1;
    // Open live streams at once; beyond it a live open is refused with 0x20000021. 0: no limit.
    unsigned liveLimit = 0;
    // The code of the 0x20002 that ends a playback or backup, and whether it goes as a request.
    uint32_t endCode = 0;
    bool endAsRequest = false;
    // Backup: how far the send index may run ahead of the last acknowledged index.
    uint32_t backupWindow = 60;
};

// What the device keeps of the stream controls it received.
struct StreamControl {
    uint32_t command = 0;
    uint8_t guid[16] = {};
    uint32_t value = 0;  // the frame index of 0x808
};

class StreamServer {
public:
    StreamServer();
    ~StreamServer();
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    static bool IsStreamCommand(uint32_t command);
    // Serves a stream command that arrived on `link`; requests are answered. False for others.
    bool Handle(const StreamLink& link, const brasko_wire::FrameHeader& header, const uint8_t* payload);

    void SetOptions(const StreamOptions& options);
    StreamOptions Options() const;
    // Ends every open live task (0x10002) or talk task (0x30002) with `code`.
    void EndLive(uint32_t code);
    void EndTalk(uint32_t code);
    // Stops every task without reporting its end.
    void StopAll();

    size_t OpenLiveTasks() const;
    size_t OpenTalkTasks() const;
    size_t OpenFileTasks() const;
    std::vector<StreamControl> Controls() const;
    // Packets sent so far by the open and finished tasks.
    uint64_t PacketsSent() const;
    // Loads the clips now (they are otherwise loaded on first use); false when one is missing.
    bool LoadClips();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace devsim
