// Streaming of the simulated device: live (0x501/0x502; stream type 6 is the channel's audio, the
// talk clip's packets), talk and broadcast (0x701-0x704),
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

// How a recorded stream (0x803, 0x809) of a channel crosses the gap between two recordings.
enum class RecordGap {
    kJump,       // the next frame time is the next recording's start
    kEndEach,    // the task ends (0x20002, the end code) at the end of every recording
    kStampGaps,  // frame times run on through the gap, one frame interval apart
};

// One recording of a channel, seconds since 1970, both ends inside it.
struct RecordSpan {
    uint64_t start = 0;
    uint64_t end = 0;
};

// The recordings of a channel (node ID and channel number of the request's entry) of the type
// byte's kinds that touch [start, end].
using RecordingSource =
    std::function<std::vector<RecordSpan>(uint32_t node, uint8_t number, uint8_t type, uint64_t start, uint64_t end)>;

struct StreamOptions {
    // A channel's video comes from the clip of its number beside these when there is one: the
    // file name with "_ch" and the number counted from 1 before the extension (devsim_main_ch2.h264
    // for channel number 1, the build's clips with "CH2" drawn in); other channels get these.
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
    // Backups also keep the clip's rate times `speed` (off: as fast as the acknowledgements allow).
    bool paceBackup = false;
    // Recorded streams follow the channel's recordings: from the key frame at or before the
    // requested start (the next recording's start when that lies in a gap), the main clip looped
    // with the frame times counted on, up to the requested end or the end of the last recording.
    // Each channel of a multi-channel task follows its own list and gap behaviour: a channel
    // whose recordings have ended sends nothing while the others go on, and the task ends after
    // the last channel's end.
    // Off: the main clip once from its first frame, stamped from the requested start.
    bool followRecordings = true;
    // Playback flow control: at most playbackWindow packets per channel ahead of the last frame
    // index received (0x808), counting the channels that still send, and no clip-rate pacing.
    bool playbackFlowControl = false;
    uint32_t playbackWindow = 64;
    // Test option: the packets of each live task carry in bytes 16 to 19 of the stream header
    // (passed on unchanged) the task's place among the device's live opens (1, 2 ...), so that
    // two tasks of one channel and stream type differ.
    bool markLiveTasks = false;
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
    // Where the recordings of the channels come from (the device's record lists).
    void SetRecordingSource(RecordingSource source);
    // The gap behaviour of a channel's recorded streams (default: jump); a multi-channel task
    // ends at the end of a recording of any of its channels that ends each.
    void SetRecordGap(uint32_t node, RecordGap gap);
    // The next `times` opens of `command` (0x803 or 0x809; negative: all) are refused with
    // `code`, the reply holding `payloadLength` bytes of it; code 0 refuses without a code.
    void Refuse(uint32_t command, uint32_t code, int times, unsigned payloadLength = 4);
    StreamOptions Options() const;
    // The next `times` opens (negative: every one) of `command` are answered with `code` in a
    // 4-byte failure payload: 0x501 for that channel and stream type, 0x701 or 0x703 for that
    // device (the stream type is not looked at). A later call for the same open replaces it.
    void RefuseOpen(uint32_t command, uint32_t node, uint8_t streamType, uint32_t code, int times);
    // Ends every open live task (0x10002) or talk task (0x30002) with `code`.
    void EndLive(uint32_t code);
    void EndTalk(uint32_t code);
    // Stops every task without reporting its end.
    void StopAll();

    size_t OpenLiveTasks() const;
    size_t OpenTalkTasks() const;
    // The commands of opens refused as malformed (shorter than the command takes).
    std::vector<uint32_t> Malformed() const;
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
