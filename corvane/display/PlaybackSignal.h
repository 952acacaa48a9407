#pragma once

#include <QObject>

typedef quint32 tuint32;
typedef qint32 tint32;

// Frame indexes of the shown frames of playback players, for the pages that pace the device.
// One instance each, made on first use, kept to the end of the run.
class IntelligentPlaybackSignal : public QObject
{
    Q_OBJECT
public:
    static IntelligentPlaybackSignal* Instance();
    static IntelligentPlaybackSignal* m_instance;
signals:
    void sig_RefreshPlay(tuint32 streamID, tint32 frameIndex);
};

class DevSyncPlaybackSignal : public QObject
{
    Q_OBJECT
public:
    static DevSyncPlaybackSignal* Instance();
    static DevSyncPlaybackSignal* m_instance;
signals:
    void sig_RefreshPlay(tuint32 streamID, tint32 frameIndex);
};
