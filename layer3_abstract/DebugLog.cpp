#include "layer3_abstract/DebugLog.h"

#include <mutex>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

CDebugLog::Sink& SinkSlot()
{
    static CDebugLog::Sink s;
    return s;
}

void Deliver(CDebugLog::Kind kind, const char* text, const char* sourceFile, int line)
{
    CDebugLog::Sink sink;
    {
        std::lock_guard<std::mutex> guard(SinkMutex());
        sink = SinkSlot();
    }
    if (sink)
        sink(kind, text ? text : "", sourceFile ? sourceFile : "", line);
}

} // namespace

void CDebugLog::AbnormalLog(const char* text, const char* sourceFile, int line)
{
    Deliver(Abnormal, text, sourceFile, line);
}

void CDebugLog::NormalLog(const char* text, const char* sourceFile, int line)
{
    Deliver(Normal, text, sourceFile, line);
}

void CDebugLog::SetSink(Sink sink)
{
    std::lock_guard<std::mutex> guard(SinkMutex());
    SinkSlot() = std::move(sink);
}
