// Helpers of the player tests: stream packets, the media-library log and event recorders.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "layer3_abstract/VeyraDefine.h"
#include "platform/zorvan/fake/zorvan_fake.h"

namespace pt {

// A packet with its 32-byte stream header: channel, key-frame flag, a tag byte in the payload.
inline std::vector<char> Packet(uint32_t channel, bool key, uint8_t tag, int payload = 32)
{
    std::vector<char> p(32 + payload, 0);
    VEYRA_DEFINE::_stream_header_info h{};
    h.magic = VEYRA_DEFINE::STREAM_HEADER_MAGIC;
    h.streamType = 1;
    h.keyFrame = key ? 1 : 0;
    h.channelID = channel;
    h.length = static_cast<uint32_t>(payload);
    std::memcpy(p.data(), &h, sizeof h);
    p[32] = static_cast<char>(tag);
    return p;
}

// Tags of the packets fed to a library port, in order.
inline std::vector<int> FedTags(int port)
{
    std::vector<int> tags;
    for (const zorvan_fake::Call& c : zorvan_fake::CallsOf("ZORVAN_InputData"))
        if (c.args[0] == port && c.data.size() > 32)
            tags.push_back(static_cast<uint8_t>(c.data[32]));
    return tags;
}

inline int CountOf(const std::string& name, int64_t firstArg)
{
    int n = 0;
    for (const zorvan_fake::Call& c : zorvan_fake::CallsOf(name))
        if (!c.args.empty() && c.args[0] == firstArg)
            ++n;
    return n;
}

// State pictures shown (positive) and hidden (negative) on a port, in order.
inline std::vector<int> Pictures(int port)
{
    std::vector<int> out;
    for (const zorvan_fake::Call& c : zorvan_fake::Calls()) {
        if (c.args.size() < 2 || c.args[0] != port)
            continue;
        if (c.name == "ZORVAN_ShowStatePicture")
            out.push_back(static_cast<int>(c.args[1]));
        else if (c.name == "ZORVAN_HideStatePicture")
            out.push_back(-static_cast<int>(c.args[1]));
    }
    return out;
}

using Words = std::array<long long, 5>; // code, words 2 to 5 as 32-bit values

class EventLog : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param e, CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        events.push_back({static_cast<long long>(static_cast<uint32_t>(e.words[0])), static_cast<int32_t>(e.words[2]),
                          static_cast<int32_t>(e.words[3]), static_cast<int32_t>(e.words[4]),
                          static_cast<int32_t>(e.words[5])});
        onGui.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    }
    std::vector<Words> events;
    std::vector<bool> onGui;
};

// Frames reach it on the decoder thread while the test reads it: every access takes its lock.
class FrameLog : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~FrameLog() override { LeaveAllObservables(); }
    void Update(CDecodeFrameData* f, CSyncObservable<CDecodeFrameData*>*) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_frames.push_back({f->GetFrameData(), f->GetFrameDataLen(), f->m_frameKind, f->m_streamID, f->m_width,
                            f->m_height, f->m_format, f->m_frameTime});
    }
    struct Seen
    {
        const unsigned char* data;
        int length;
        uint32_t kind, stream;
        int width, height, format;
        uint64_t time;
    };
    size_t Count() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_frames.size();
    }
    std::vector<Seen> Frames() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_frames;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Seen> m_frames;
};

// The recording double reset, a native window for the players, the manager with the factory.
class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zorvan_fake::Reset();
        window = std::make_unique<QWidget>();
        window->resize(101, 101);
        handle = reinterpret_cast<void*>(window->winId());
    }
    void TearDown() override { CPlayerManager::Release(); }
    CPlayerManager* Manager()
    {
        CPlayerManager* m = CPlayerManager::Instance();
        m->Initial(0, &factory);
        return m;
    }

    CStreamCtrlConcreteFactory factory;
    std::unique_ptr<QWidget> window;
    void* handle = nullptr;
};

} // namespace pt
