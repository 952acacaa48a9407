// Helpers of the audio tests: bounded waits and recording observers.
#pragma once

#include <sched.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "corvane/display/DecodeFrameData.h"
#include "layer3_abstract/Observer.h"

namespace audio_test {

// Polls until the condition holds; false after ten seconds (a hang, not a timing check).
inline bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        const timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

// Records the stream ID and the bytes of every block it is given.
class BlockRecorder : public CSyncObserver<CDecodeFrameData*>
{
public:
    ~BlockRecorder() override { LeaveAllObservables(); }
    void Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>*) override
    {
        std::vector<unsigned char> bytes(block->GetFrameData(), block->GetFrameData() + block->GetFrameDataLen());
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_ids.push_back(block->m_streamID);
            m_bytes.push_back(bytes);
        }
        if (onUpdate)
            onUpdate(block);
    }
    std::vector<unsigned int> Ids()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_ids;
    }
    std::vector<std::vector<unsigned char>> Bytes()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_bytes;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_ids.size();
    }
    std::function<void(CDecodeFrameData*)> onUpdate;

private:
    std::mutex m_mutex;
    std::vector<unsigned int> m_ids;
    std::vector<std::vector<unsigned char>> m_bytes;
};

} // namespace audio_test
