// Search replies and recorded packets as the devices send them, for the playback tests.
#pragma once

#include "layer3_abstract/VeyraDefine.h"

#include <cstring>
#include <string>
#include <vector>

struct Record
{
    unsigned int node;
    unsigned short type;
    unsigned long long start;
    unsigned long long end;
};

// The reply bytes of a record search: 24 bytes per record, little-endian.
inline std::string ReplyBytes(const std::vector<Record>& records)
{
    std::string bytes;
    auto put = [&bytes](unsigned long long v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    for (const Record& r : records) {
        put(r.node, 4);
        put(r.type, 2);
        put(0, 2);
        put(r.start, 8);
        put(r.end, 8);
    }
    return bytes;
}

// A recorded packet of `length` bytes (at least the 32-byte stream header) whose frame header, when
// it has room, carries the frame time of `seconds` since 1970 (0: a zero time field).
inline std::vector<char> RecordedPacket(unsigned long long seconds, size_t length = 80, unsigned char streamType = 1)
{
    std::vector<char> p(length, 0);
    if (length < 32)
        return p;
    const unsigned int magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC;
    std::memcpy(p.data(), &magic, 4);
    p[6] = static_cast<char>(streamType);
    p[7] = 1;
    if (length >= 56) {
        const unsigned long long time = seconds ? (seconds + 11644473600ull) * 10000000ull : 0;
        std::memcpy(p.data() + 40, &time, 8);
    }
    return p;
}

#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "layer3_abstract/FrameData.h"

#include <thread>

// Answers a search of the stream control the way libquillet does (on a pool thread; null
// records: a failed search), then takes the result in on this thread as the view does after 0x314.
inline void AnswerSearch(CAppPlaybackStreamCtrl& ctrl, unsigned int task, unsigned int channel,
                         const std::vector<Record>* records)
{
    const std::string bytes = records ? ReplyBytes(*records) : std::string();
    std::thread pool([&] {
        CBufferData* buffer = new CBufferData(bytes.data(), static_cast<int>(bytes.size()), 1);
        buffer->Add();
        ctrl.RequestLayer()->OnWaitForResult(task, channel, records ? 1 : 0, buffer,
                                             reinterpret_cast<void*>(static_cast<uintptr_t>(101)));
        buffer->Dec();
    });
    pool.join();
    ctrl.DeviceEventDataReach(task);
}
