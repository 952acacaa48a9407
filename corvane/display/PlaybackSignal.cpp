#include "corvane/display/PlaybackSignal.h"

#include <QCoreApplication>

IntelligentPlaybackSignal* IntelligentPlaybackSignal::m_instance = nullptr;
DevSyncPlaybackSignal* DevSyncPlaybackSignal::m_instance = nullptr;

namespace {
// Made on whichever thread asks first; lives with the application's thread.
template <class T>
T* Make()
{
    qRegisterMetaType<tuint32>("tuint32");
    qRegisterMetaType<tint32>("tint32");
    T* object = new T;
    if (QCoreApplication* app = QCoreApplication::instance())
        object->moveToThread(app->thread());
    return object;
}
} // namespace

IntelligentPlaybackSignal* IntelligentPlaybackSignal::Instance()
{
    static IntelligentPlaybackSignal* const made = m_instance = Make<IntelligentPlaybackSignal>();
    return made;
}

DevSyncPlaybackSignal* DevSyncPlaybackSignal::Instance()
{
    static DevSyncPlaybackSignal* const made = m_instance = Make<DevSyncPlaybackSignal>();
    return made;
}
