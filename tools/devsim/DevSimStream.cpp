/*
 * Plays clip files to a client as live, talk and recorded streams. StreamServer::Handle decodes
 * the stream commands and creates a Task with its own thread, or changes or ends the one with the
 * same GUID. The thread, in RunLive, RunFile or RunRecordings, sends packets with SendPacket and
 * lets Pace or Hold decide when the next may go. Impl::lock guards the shared lists, options and
 * clips, while each task has its own mutex and condition for pause, acknowledgement and stop.
 * Stopping goes through Impl::Take, which removes tasks from the list and joins their threads.
 */
#include "tools/devsim/DevSimStream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "tools/clippack/ClipPacketiser.h"

#ifndef DEVSIM_CLIP_DIR
// Has to be a string literal, because the constructor joins file names to it by literal
// concatenation.
#define DEVSIM_CLIP_DIR "clips"
#endif

namespace devsim {

namespace w = brasko_wire;
using Clock = std::chrono::steady_clock;

namespace {

constexpr uint32_t kErrRefused = 0x20000002u;
constexpr uint32_t kErrLiveLimit = 0x20000021u;
// The 100 ns ticks from 1601 to 1970; added to Unix time in the same ticks it gives the frame
// times sent.
constexpr uint64_t kEpoch1601 = 116444736000000000ull;
// Must divide 1000 evenly: seconds are turned into frames with the integer 1000 / kFrameMs, here
// 25.
constexpr unsigned kFrameMs = 40;
constexpr uint8_t kAudioStreamType = 6;  // a channel's audio  // 25 frames a second; audio blocks of 40 ms

struct Clip {
    std::vector<std::vector<uint8_t>> packets;
};
using ClipPtr = std::shared_ptr<const Clip>;

bool IsKey(const std::vector<uint8_t>& packet) { return packet.size() >= 32 && packet[7] != 0; }

// The clip of channel number `number` beside `path`: "_ch<number + 1>" before the extension.
std::string ChannelClipPath(const std::string& path, uint8_t number) {
    // A dot inside a directory name does not count: clips/devsim_main.h264 with number 0 gives
    // clips/devsim_main_ch1.h264, while a.b/main gives a.b/main_ch1.
    const size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "_ch" + std::to_string(unsigned(number) + 1) + path.substr(dot);
}

enum class TaskKind { kLive, kTalk, kFile };

// Handle fills the request's fields before StartTask and they do not change afterwards, so the
// thread reads them unlocked. The atomics change while it runs; writers hold m when they set them
// so that a thread about to wait on cv does not miss the change.
struct Task {
    TaskKind kind = TaskKind::kLive;
    uint8_t guid[16] = {};
    uint32_t target = 0;
    StreamLink link;
    uint32_t node = 0;  // live: the channel; talk: the device
    uint8_t streamType = 0;
    uint8_t number = 0;  // live: the channel number
    uint32_t mark = 0;   // live: the open's place, with StreamOptions::markLiveTasks
    bool backup = false;
    uint64_t start = 0;
    uint64_t end = 0;
    std::vector<uint32_t> channels;
    std::vector<uint8_t> numbers;  // the channel numbers of the entries
    uint8_t type = 0;              // the type byte of the request
    std::atomic<bool> stop{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> keyOnly{false};
    // The last index the client sent with 0x808; -1 until the first, since 0 already acknowledges
    // packet 0.
    std::atomic<int64_t> acked{-1};
    std::mutex m;
    std::condition_variable cv;
    std::thread thread;
};

bool SameGuid(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 16) == 0; }

}  // namespace

// The mutex is not recursive, so a method that holds it must not call another that takes it, such
// as Options or Load. Frames are sent, and the recording source is called, without it.
struct StreamServer::Impl {
    mutable std::mutex lock;
    StreamOptions options;
    std::map<std::string, ClipPtr> clips;  // by path, read at first use (no packets: unreadable)
    std::list<std::shared_ptr<Task>> tasks;
    std::vector<StreamControl> controls;
    std::vector<uint32_t> malformed;
    std::atomic<uint64_t> sent{0};
    std::atomic<uint32_t> liveOpens{0};
    struct Refusal {
        uint32_t code = 0;
        int times = 0;
        unsigned payloadLength = 4;
    };
    std::map<uint32_t, Refusal> refusals;  // of 0x803 and 0x809
    RecordingSource recordings;
    std::map<uint32_t, RecordGap> gaps;

    void Malformed(uint32_t command) {
        std::lock_guard<std::mutex> g(lock);
        malformed.push_back(command);
    }

    // Whether this open is to be refused; counts the refusal down.
    bool TakeRefusal(uint32_t command, Refusal& out) {
        std::lock_guard<std::mutex> g(lock);
        auto it = refusals.find(command);
        if (it == refusals.end() || it->second.times == 0) return false;
        // A negative count is never reduced and refuses for good; at 0 the entry stays but no
        // longer matches.
        if (it->second.times > 0) --it->second.times;
        out = it->second;
        return true;
    }

    // Opens refused by channel and stream type, with a code.
    struct OpenRefusal {
        uint32_t command, node, code;
        uint8_t streamType;
        int times;
    };
    std::vector<OpenRefusal> openRefusals;

    // The code that refuses this open, 0 for none; counts the refusal down.
    uint32_t Refused(uint32_t command, uint32_t node, uint8_t streamType) {
        std::lock_guard<std::mutex> g(lock);
        for (auto it = openRefusals.begin(); it != openRefusals.end(); ++it) {
            if (it->command != command || it->node != node || (command == 0x501 && it->streamType != streamType))
                continue;
            // Read before the erase, which invalidates the iterator. With times 2 the second
            // refused open brings the count to 0 and removes the entry; a negative count stays.
            const uint32_t code = it->code;
            if (it->times > 0 && --it->times == 0)
                openRefusals.erase(it);
            return code;
        }
        return 0;
    }

    // Reads a path once and keeps the result, unreadable files included, so a file that appears
    // later is not picked up. The lock is held while reading, so two tasks cannot load the same
    // file at once. The cache key is the path alone: the first caller's video flag decides what is
    // stored.
    ClipPtr Load(const std::string& path, bool video) {
        std::lock_guard<std::mutex> g(lock);
        ClipPtr& c = clips[path];
        if (!c) {
            auto loaded = std::make_shared<Clip>();
            clippack::ClipOptions o;
            o.video = video;
            o.audio = !video;
            o.firstSendIndex = 0;
            if (std::ifstream(path).good())
                for (auto& p : clippack::ReadAll(path, o)) loaded->packets.push_back(std::move(p.bytes));
            c = std::move(loaded);
        }
        return c;
    }
    // The video of a channel number: its own clip beside the stream type's clip, else that clip.
    ClipPtr VideoClip(uint8_t streamType, uint8_t number) {
        const StreamOptions o = Options();
        const std::string& path = streamType == o.mainStreamType ? o.mainClip : o.subClip;
        ClipPtr own = Load(ChannelClipPath(path, number), true);
        return own->packets.empty() ? Load(path, true) : own;
    }
    StreamOptions Options() const {
        std::lock_guard<std::mutex> g(lock);
        return options;
    }

    void Reply(const StreamLink& link, const w::FrameHeader& req, uint32_t status) {
        Reply(link, req, status, status, status ? 4 : 0);
    }
    // A reply whose payload holds `length` (at most 4) bytes of `code`.
    void Reply(const StreamLink& link, const w::FrameHeader& req, uint32_t status, uint32_t code,
               unsigned length) {
        w::FrameHeader h = req;
        h.kind = w::kReply;
        h.status = status;
        std::vector<uint8_t> out;
        uint8_t bytes[4];
        w::PutU32(bytes, code);
        w::AppendFrame(out, h, bytes, length > 4 ? 4 : length);
        link.send(out);
    }

    // One frame of a task: the clip packet with the task's stream type, channel, send index and
    // frame time.
    bool SendPacket(Task& t, uint32_t command, const std::vector<uint8_t>& packet, uint8_t streamType,
                    uint32_t channel, uint32_t sendIndex, uint64_t time, std::vector<uint8_t>& frame) {
        w::FrameHeader h;
        h.kind = w::kData;
        h.command = command;
        h.target = t.target;
        std::memcpy(h.guid, t.guid, 16);
        frame.clear();
        w::AppendFrame(frame, h, packet.data(), uint32_t(packet.size()));
        uint8_t* p = frame.data() + w::kHeaderSize;
        // The fields are patched in the outgoing frame, not in the packet, because tasks share the
        // clip. A packet under 32 bytes goes out as it is, and one under 56 gets no new time.
        if (packet.size() >= 32) {
            p[6] = streamType;
            w::PutU32(p + 8, channel);
            w::PutU32(p + 24, sendIndex);
            if (t.mark) w::PutU32(p + 16, t.mark);
        }
        if (packet.size() >= 56) w::PutU64(p + 40, time);
        if (!t.link.send(frame)) return false;
        ++sent;
        return true;
    }

    void SendEnd(Task& t, uint32_t command, uint32_t code, bool asRequest) {
        w::FrameHeader h;
        h.kind = asRequest ? w::kRequest : w::kNotice;
        h.command = command;
        h.target = t.target;
        std::memcpy(h.guid, t.guid, 16);
        uint8_t body[4];
        w::PutU32(body, code);
        std::vector<uint8_t> out;
        w::AppendFrame(out, h, body, 4);
        t.link.send(out);
    }

    // Waits one frame interval from `next`; false when the task is to end.
    bool Pace(Task& t, Clock::time_point& next, double speed) {
        // The deadline moves on from the last one, not from now, so a late sender catches up and
        // the rate holds: 40,000 microseconds at speed 1, 20,000 at speed 2. A speed of 0 or less
        // sends without waiting.
        if (speed > 0) next += std::chrono::microseconds(int64_t(kFrameMs * 1000 / speed));
        else next = Clock::now();
        std::unique_lock<std::mutex> l(t.m);
        t.cv.wait_until(l, next, [&] { return t.stop.load(); });
        return !t.stop && t.link.alive();
    }

    static uint64_t NowFileTime() {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
        return uint64_t(ns) / 100 + kEpoch1601;
    }

    void RunLive(Task& t) {
        const StreamOptions o = Options();
        const bool audio = t.kind == TaskKind::kTalk || t.streamType == kAudioStreamType;
        const ClipPtr held = audio ? Load(o.talkClip, false) : VideoClip(t.streamType, t.number);
        const Clip& clip = *held;
        const uint32_t command = t.kind == TaskKind::kTalk ? 0x30001 : 0x10001;
        // Keeps the modulo below from dividing by zero. The thread ends, but the task stays in the
        // list and counts as open until it is closed or its link dies.
        if (clip.packets.empty()) return;
        std::vector<uint8_t> frame;
        auto next = Clock::now();
        // Frames carry their capture time, one interval apart, also when a late sender catches up.
        const uint64_t start = NowFileTime();
        for (uint32_t i = 0; !t.stop; ++i) {
            const auto& packet = clip.packets[i % clip.packets.size()];
            // Frame 25 is stamped 10,000,000 ticks, one second, after the start whatever the
            // speed. The cast comes first because the product passes 32 bits at frame 10,738,
            // after about seven minutes.
            const uint64_t time = start + uint64_t(i) * kFrameMs * 10000;
            if (!SendPacket(t, command, packet, t.streamType, t.node, i, time, frame)) return;
            if (!Pace(t, next, o.speed)) return;
        }
    }

    void RunFile(Task& t) {
        const StreamOptions o = Options();
        if (o.followRecordings) {
            RunRecordings(t, o);
            return;
        }
        if (t.channels.empty()) return;
        std::vector<ClipPtr> channelClips;
        // The largest value, so the first clip's count replaces it; the stream is as long as the
        // shortest channel's clip and is not looped.
        size_t frames = ~size_t(0);
        for (size_t k = 0; k < t.channels.size(); ++k) {
            channelClips.push_back(VideoClip(o.mainStreamType, k < t.numbers.size() ? t.numbers[k] : 0));
            frames = std::min(frames, channelClips.back()->packets.size());
        }
        if (frames == 0) return;
        // Ten requested seconds allow at most 250 frames; an end not after the start means the
        // whole clip.
        if (t.end > t.start) frames = std::min<size_t>(frames, size_t(t.end - t.start) * (1000 / kFrameMs));
        const uint64_t base = t.start * 10000000ull + kEpoch1601;
        std::vector<uint8_t> frame;
        auto next = Clock::now();
        uint32_t sendIndex = 0;
        for (size_t i = 0; i < frames && !t.stop; ++i) {
            if (!WaitWhilePaused(t, next)) return;
            bool sentAny = false;
            for (size_t k = 0; k < t.channels.size(); ++k) {
                if (t.stop) return;
                const auto& packet = channelClips[k]->packets[i];
                // A skipped packet uses up no send index, which keeps the sent numbers without
                // gaps for the acknowledgements.
                if (t.keyOnly && !IsKey(packet)) continue;
                if (!SendPacket(t, 0x20001, packet, 0, t.channels[k], sendIndex++,
                                base + uint64_t(i) * kFrameMs * 10000, frame))
                    return;
                sentAny = true;
            }
            // A round that sent nothing is not waited for, so key-only playback runs straight on
            // to the next key frame.
            if (sentAny && !Hold(t, o, next, sendIndex, t.channels.size())) return;
        }
        // Only a stream that ran out of frames announces its end; a stopped or disconnected one
        // does not.
        if (!t.stop && t.link.alive()) SendEnd(t, 0x20002, o.endCode, o.endAsRequest);
    }

    // Waits while the task is paused; false when it is to end.
    bool WaitWhilePaused(Task& t, Clock::time_point& next) {
        while (t.paused && !t.stop && t.link.alive()) {
            std::unique_lock<std::mutex> l(t.m);
            t.cv.wait_for(l, std::chrono::milliseconds(10));
            // Moves the deadline along with the pause; otherwise Pace would send the paused time's
            // frames in one burst on resuming.
            next = Clock::now();
        }
        return !t.stop && t.link.alive();
    }

    // After one round of packets: a backup waits for its acknowledgements, a flow-controlled
    // playback for its frame indexes (W for each of the `channels` still sending), any other
    // playback for the clip's rate. False: end.
    bool Hold(Task& t, const StreamOptions& o, Clock::time_point& next, uint32_t sendIndex, size_t channels) {
        // RunRecordings passes 0 when its last channels have just finished, and a window of 0
        // could not be met even with every packet acknowledged.
        channels = std::max<size_t>(channels, 1);
        if (t.backup) {
            // As fast as the acknowledgements allow (a missing one holds it 1 s at most).
            const auto until = Clock::now() + std::chrono::seconds(1);
            std::unique_lock<std::mutex> l(t.m);
            t.cv.wait_until(l, until, [&] {
                // Packets up to index acked + window may be sent: with one channel, nothing
                // acknowledged and a window of 4, the wait begins after packet 3.
                return t.stop || int64_t(sendIndex) <= t.acked + int64_t(o.backupWindow);
            });
            // Pace locks the same mutex, so it has to be free here.
            l.unlock();
            if (o.paceBackup && !Pace(t, next, o.speed)) return false;
            return !t.stop && t.link.alive();
        }
        if (o.playbackFlowControl) {
            // One send index runs through all channels, so the window grows with them: 3 channels
            // at 4 each give 12, and with nothing acknowledged the fourth round of 3 is the last
            // before waiting.
            const int64_t window = int64_t(o.playbackWindow) * int64_t(channels);
            std::unique_lock<std::mutex> l(t.m);
            while (!t.stop && int64_t(sendIndex) > t.acked + window) {
                l.unlock();
                if (!t.link.alive()) return false;
                l.lock();
                t.cv.wait_for(l, std::chrono::milliseconds(50));
            }
            return !t.stop && t.link.alive();
        }
        return Pace(t, next, o.speed);
    }

    // One channel of a recorded stream: its recordings and where it stands in them.
    struct Cursor {
        uint32_t node = 0;
        RecordGap gap = RecordGap::kJump;
        std::vector<RecordSpan> spans;
        size_t span = 0;
        uint64_t origin = 0;  // seconds: where frame 0 of the run stands
        uint64_t frame = 0;   // frames since the origin
        bool done = false;
        ClipPtr clip;         // the channel number's clip, looped
        uint64_t Time() const { return origin * 10000000ull + frame * kFrameMs * 10000ull; }
    };

    // Sorted, merged recordings that reach into [from, until].
    static std::vector<RecordSpan> Merge(std::vector<RecordSpan> spans, uint64_t from, uint64_t until) {
        std::sort(spans.begin(), spans.end(), [](const RecordSpan& a, const RecordSpan& b) { return a.start < b.start; });
        std::vector<RecordSpan> out;
        for (const RecordSpan& s : spans) {
            if (s.end < s.start || s.end < from || s.start > until) continue;
            // End seconds are inclusive, so 10 to 19 and 20 to 29 become 10 to 29, while a start
            // of 21 stays apart. Comparing with the last entry only is enough because of the sort.
            if (!out.empty() && s.start <= out.back().end + 1) out.back().end = std::max(out.back().end, s.end);
            else out.push_back(s);
        }
        return out;
    }

    // The first frame of a channel: the key frame at or before `start` inside its recording.
    void Seek(Cursor& c, const Clip& clip, uint64_t start) {
        while (c.span < c.spans.size() && c.spans[c.span].end < start) ++c.span;
        if (c.span >= c.spans.size()) {
            c.done = true;
            return;
        }
        const RecordSpan& s = c.spans[c.span];
        c.origin = s.start;
        c.frame = 0;
        if (start <= s.start) return;
        // A recording from 100 and a start of 103 want frame 75; with key frames every 50 packets
        // the walk back stops at 50, so the stream begins at second 102. It ends at frame 0 at the
        // latest. n is not 0, since RunRecordings returns first on an empty clip.
        const uint64_t wanted = (start - s.start) * (1000 / kFrameMs);
        const size_t n = clip.packets.size();
        uint64_t f = wanted;
        while (f > 0 && !IsKey(clip.packets[size_t(f % n)])) --f;
        c.frame = f;
    }

    // Moves a channel one frame on; true when that frame ended a recording of an "end each" channel.
    bool Advance(Cursor& c, uint64_t until) {
        ++c.frame;
        const uint64_t limit = (until + 1) * 10000000ull;
        // Here the frames run on through the gaps between recordings, up to the end of the last
        // one.
        if (c.gap == RecordGap::kStampGaps) {
            if (c.Time() >= std::min<uint64_t>(limit, (c.spans.back().end + 1) * 10000000ull)) c.done = true;
            return false;
        }
        // A recording from 100 to 109 holds frames 0 to 249; frame 250 would stand at second 110
        // and ends it.
        if (c.Time() < std::min<uint64_t>(limit, (c.spans[c.span].end + 1) * 10000000ull)) return false;
        if (c.gap == RecordGap::kEndEach) {
            c.done = true;
            return true;
        }
        ++c.span;
        if (c.span >= c.spans.size() || c.spans[c.span].start > until) {
            c.done = true;
            return false;
        }
        c.origin = c.spans[c.span].start;
        c.frame = 0;
        return false;
    }

    void RunRecordings(Task& t, const StreamOptions& o) {
        if (t.channels.empty()) return;
        // An open end becomes half the seconds whose ticks fit in 64 bits, so (until + 1) *
        // 10000000 in Advance does not overflow.
        const uint64_t until = t.end > t.start ? t.end : ~0ull / 20000000ull;
        std::vector<Cursor> cursors(t.channels.size());
        RecordingSource source;
        {
            // Copied so that the source can be called unlocked, and VideoClip below can take the
            // lock itself.
            std::lock_guard<std::mutex> g(lock);
            source = recordings;
            for (size_t k = 0; k < cursors.size(); ++k) {
                auto gap = gaps.find(t.channels[k]);
                if (gap != gaps.end()) cursors[k].gap = gap->second;
            }
        }
        for (size_t k = 0; k < cursors.size(); ++k) {
            Cursor& c = cursors[k];
            c.node = t.channels[k];
            const uint8_t number = k < t.numbers.size() ? t.numbers[k] : 0;
            c.clip = VideoClip(o.mainStreamType, number);
            if (c.clip->packets.empty()) return;
            if (source) c.spans = Merge(source(c.node, number, t.type, t.start, until), t.start, until);
            Seek(c, *c.clip, t.start);
        }
        std::vector<uint8_t> frame;
        auto next = Clock::now();
        uint32_t sendIndex = 0;
        bool endEach = false;
        for (;;) {
            if (!WaitWhilePaused(t, next)) return;
            bool any = false;
            size_t sending = 0;  // channels with frames still to come after this round
            for (Cursor& c : cursors) {
                if (c.done) continue;
                any = true;
                const auto& packet = c.clip->packets[size_t(c.frame % c.clip->packets.size())];
                if (!t.keyOnly || IsKey(packet)) {
                    if (!SendPacket(t, 0x20001, packet, 0, c.node, sendIndex++, c.Time() + kEpoch1601, frame)) return;
                }
                // The |= calls Advance for each unfinished channel, where || would skip it once
                // endEach is set. It comes after the send, which needs the frame and time before
                // the step, and runs for skipped packets too.
                endEach |= Advance(c, until);
                if (!c.done) ++sending;
            }
            // An ended recording of a kEndEach channel ends the whole stream, but only after the
            // other channels have had their frame of this round.
            if (!any || endEach) break;
            if (!Hold(t, o, next, sendIndex, sending)) return;
        }
        if (!t.stop && t.link.alive()) SendEnd(t, 0x20002, o.endCode, o.endAsRequest);
    }

    // The thread is set under the list lock, so that a Take on another thread never sees the
    // task without it (and then destroys it with a thread still running).
    void StartTask(const std::shared_ptr<Task>& t) {
        std::lock_guard<std::mutex> g(lock);
        tasks.push_back(t);
        // A raw pointer, as a thread holding the last shared reference would destroy its own
        // std::thread. The list, and then Take's result, keeps the task alive until the join.
        Task* raw = t.get();
        t->thread = std::thread([this, raw] {
            if (raw->kind == TaskKind::kFile) RunFile(*raw);
            else RunLive(*raw);
        });
    }

    // Takes the tasks that `pick` selects out of the list, stops and joins them.
    template <class P>
    std::vector<std::shared_ptr<Task>> Take(P pick) {
        std::vector<std::shared_ptr<Task>> out;
        {
            std::lock_guard<std::mutex> g(lock);
            for (auto it = tasks.begin(); it != tasks.end();) {
                if (pick(**it)) {
                    out.push_back(*it);
                    it = tasks.erase(it);
                } else {
                    ++it;
                }
            }
        }
        // Joined outside the list lock, because the task threads take that lock in Options and
        // Load and could otherwise never finish.
        for (auto& t : out) {
            {
                std::lock_guard<std::mutex> l(t->m);
                t->stop = true;
            }
            t->cv.notify_all();
            if (t->thread.joinable() && t->thread.get_id() != std::this_thread::get_id()) t->thread.join();
            else if (t->thread.joinable()) t->thread.detach();
        }
        return out;
    }

    // Finished tasks (their connection gone) leave the list.
    void Reap() {
        Take([](const Task& t) { return !t.link.alive(); });
    }

    std::shared_ptr<Task> Find(const uint8_t* guid) {
        std::lock_guard<std::mutex> g(lock);
        for (auto& t : tasks)
            if (SameGuid(t->guid, guid)) return t;
        return nullptr;
    }

    size_t Count(TaskKind kind) const {
        std::lock_guard<std::mutex> g(lock);
        size_t n = 0;
        for (auto& t : tasks)
            if (t->kind == kind && !t->stop && t->link.alive()) ++n;
        return n;
    }

    void Record(uint32_t command, const uint8_t* guid, uint32_t value) {
        std::lock_guard<std::mutex> g(lock);
        StreamControl c;
        c.command = command;
        std::memcpy(c.guid, guid, 16);
        c.value = value;
        controls.push_back(c);
    }
};

StreamServer::StreamServer() : d(new Impl) {
    d->options.mainClip = DEVSIM_CLIP_DIR "/devsim_main.h264";
    d->options.subClip = DEVSIM_CLIP_DIR "/devsim_sub.h264";
    d->options.talkClip = DEVSIM_CLIP_DIR "/devsim_talk.wav";
}

// The threads use Impl through a plain pointer, so they must be joined before d is destroyed.
StreamServer::~StreamServer() { StopAll(); }

void StreamServer::Refuse(uint32_t command, uint32_t code, int times, unsigned payloadLength) {
    std::lock_guard<std::mutex> g(d->lock);
    d->refusals[command] = {code, times, payloadLength};
}

bool StreamServer::IsStreamCommand(uint32_t c) {
    switch (c) {
    case 0x501: case 0x502: case 0x701: case 0x702: case 0x703: case 0x704: case 0x803: case 0x804:
    case 0x805: case 0x807: case 0x808: case 0x809: case 0x80A: case 0x80B: case 0x80C: case 0x30001:
        return true;
    default:
        return false;
    }
}

// False leaves the command to the caller. A command not marked as a request is still carried out
// but gets no reply. The payload must hold h.length bytes.
bool StreamServer::Handle(const StreamLink& link, const w::FrameHeader& h, const uint8_t* payload) {
    if (!IsStreamCommand(h.command)) return false;
    d->Reap();
    const bool request = h.kind == w::kRequest;
    const uint32_t c = h.command;
    if (c == 0x30001) return true;  // the client's talk audio: recorded by the device
    if (c == 0x501 || c == 0x701 || c == 0x703) {
        if (h.length < 8) {
            d->Malformed(c);
            if (request) d->Reply(link, h, kErrRefused);
            return true;
        }
        if (const uint32_t code = d->Refused(c, w::GetU32(payload), payload[4])) {
            if (request) d->Reply(link, h, code);
            return true;
        }
        const StreamOptions o = d->Options();
        if (c == 0x501 && o.liveLimit && d->Count(TaskKind::kLive) >= o.liveLimit) {
            if (request) d->Reply(link, h, kErrLiveLimit);
            return true;
        }
        auto t = std::make_shared<Task>();
        t->kind = c == 0x501 ? TaskKind::kLive : TaskKind::kTalk;
        std::memcpy(t->guid, h.guid, 16);
        t->target = h.target;
        t->link = link;
        t->node = w::GetU32(payload);
        t->streamType = c == 0x501 ? payload[4] : 8;
        t->number = payload[5];
        if (c == 0x501) {
            const uint32_t place = ++d->liveOpens;
            if (o.markLiveTasks) t->mark = place;
        }
        // Replied before the thread starts, so the client gets the answer ahead of the first
        // packet.
        if (request) d->Reply(link, h, 0);
        d->StartTask(t);
        return true;
    }
    if (c == 0x502 || c == 0x702 || c == 0x704 || c == 0x807 || c == 0x80A) {
        const uint8_t* guid = h.guid;
        // The thread is joined before the reply, so no packet of the task follows it. An unknown
        // GUID is answered with success too.
        d->Take([guid](const Task& t) { return SameGuid(t.guid, guid); });
        d->Record(c, h.guid, 0);
        if (request) d->Reply(link, h, 0);
        return true;
    }
    if (c == 0x803 || c == 0x809) {
        // The first test makes payload[16], the channel count, readable for the second: two
        // channels need 20 + 16 = 36 bytes. A count of 0 is malformed.
        if (h.length < 20 || h.length < 20u + 8u * payload[16] || payload[16] == 0) {
            d->Malformed(c);
            if (request) d->Reply(link, h, kErrRefused);
            return true;
        }
        Impl::Refusal refusal;
        if (d->TakeRefusal(c, refusal)) {
            // A refusal with code 0 is sent as kErrRefused with an empty payload; otherwise the
            // code is both the status and the payload, cut to payloadLength.
            if (request)
                d->Reply(link, h, refusal.code ? refusal.code : kErrRefused, refusal.code,
                         refusal.code ? refusal.payloadLength : 0);
            return true;
        }
        auto t = std::make_shared<Task>();
        t->kind = TaskKind::kFile;
        std::memcpy(t->guid, h.guid, 16);
        t->target = h.target;
        t->link = link;
        t->backup = c == 0x809;
        t->start = w::GetU64(payload);
        t->end = w::GetU64(payload + 8);
        t->type = payload[17];
        for (unsigned k = 0; k < payload[16]; ++k) {
            // Entries are 8 bytes from offset 20, channel first and number at byte 5: the second
            // is read at 28 and 33.
            t->channels.push_back(w::GetU32(payload + 20 + 8 * k));
            t->numbers.push_back(payload[20 + 8 * k + 5]);
        }
        if (request) d->Reply(link, h, 0);
        d->StartTask(t);
        return true;
    }
    // Controls of a running file task.
    std::shared_ptr<Task> t = d->Find(h.guid);
    uint32_t value = 0;
    if (c == 0x808 && h.length >= 4) value = w::GetU32(payload);
    // Recorded even when no task has the GUID; a 0x808 under 4 bytes is recorded as 0 and
    // acknowledges nothing.
    d->Record(c, h.guid, value);
    if (t) {
        {
            std::lock_guard<std::mutex> l(t->m);
            if (c == 0x804) t->paused = true;
            if (c == 0x805) t->paused = false;
            if (c == 0x80B) t->keyOnly = true;
            if (c == 0x80C) t->keyOnly = false;
            if (c == 0x808 && h.length >= 4) t->acked = int64_t(value);
        }
        t->cv.notify_all();
    }
    if (request) d->Reply(link, h, t ? 0 : kErrRefused);
    return true;
}

void StreamServer::SetOptions(const StreamOptions& options) {
    std::lock_guard<std::mutex> g(d->lock);
    // Running tasks keep the copy they took at their start; new ones and the live limit use these.
    d->options = options;
}

StreamOptions StreamServer::Options() const { return d->Options(); }

void StreamServer::SetRecordingSource(RecordingSource source) {
    std::lock_guard<std::mutex> g(d->lock);
    d->recordings = std::move(source);
}

void StreamServer::SetRecordGap(uint32_t node, RecordGap gap) {
    std::lock_guard<std::mutex> g(d->lock);
    d->gaps[node] = gap;
}

void StreamServer::RefuseOpen(uint32_t command, uint32_t node, uint8_t streamType, uint32_t code, int times) {
    std::lock_guard<std::mutex> g(d->lock);
    auto& list = d->openRefusals;
    for (auto it = list.begin(); it != list.end();) {
        if (it->command == command && it->node == node && (command != 0x501 || it->streamType == streamType))
            it = list.erase(it);
        else
            ++it;
    }
    // Code 0 is Refused's sign for no refusal, so it cannot be stored; with it, or with times 0,
    // the call only removes the old entry.
    if (times != 0 && code != 0) list.push_back({command, node, code, streamType, times});
}

void StreamServer::EndLive(uint32_t code) {
    // Take has joined the thread, so the end comes after its last packet.
    for (auto& t : d->Take([](const Task& t) { return t.kind == TaskKind::kLive; }))
        if (t->link.alive()) d->SendEnd(*t, 0x10002, code, false);
}

void StreamServer::EndTalk(uint32_t code) {
    for (auto& t : d->Take([](const Task& t) { return t.kind == TaskKind::kTalk; }))
        if (t->link.alive()) d->SendEnd(*t, 0x30002, code, false);
}

void StreamServer::StopAll() {
    d->Take([](const Task&) { return true; });
}

size_t StreamServer::OpenLiveTasks() const { return d->Count(TaskKind::kLive); }
std::vector<uint32_t> StreamServer::Malformed() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->malformed;
}
size_t StreamServer::OpenTalkTasks() const { return d->Count(TaskKind::kTalk); }
size_t StreamServer::OpenFileTasks() const { return d->Count(TaskKind::kFile); }

std::vector<StreamControl> StreamServer::Controls() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->controls;
}

uint64_t StreamServer::PacketsSent() const { return d->sent; }

bool StreamServer::LoadClips() {
    const StreamOptions o = d->Options();
    // Stops at the first clip without packets. The channels' own clips are not checked, since
    // VideoClip falls back on these.
    return !d->Load(o.mainClip, true)->packets.empty() && !d->Load(o.subClip, true)->packets.empty() &&
           !d->Load(o.talkClip, false)->packets.empty();
}

}  // namespace devsim
