#pragma once

#include <atomic>

class CSinglePlay;
class CBEX_BackupStream;
class CStreamCaptureObserver;

// Makes the players and backup writers by device type.
class CStreamCtrlAbstractFactroy
{
public:
    virtual ~CStreamCtrlAbstractFactroy() {}
    virtual CSinglePlay* CreateStreamPlay(int deviceNodeType, unsigned int kind) = 0;
    virtual CBEX_BackupStream* CreateBackupStream(unsigned int deviceNodeType) = 0;
};

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
public:
    enum : unsigned int { KIND_LIVE = 1, KIND_PLAYBACK = 2, KIND_DEVSYNC = 3 };

    // Adds (join true) or removes a recorded-stream player as out-stream observer of the stream
    // control of its kind.
    using StreamFeed = void (*)(CStreamCaptureObserver* player, bool join);
    using BackupStreamCreator = CBEX_BackupStream* (*)();

    // The stream control of playback (KIND_PLAYBACK) or device-synchronous playback
    // (KIND_DEVSYNC), set at start-up by its folder; unset, the players of that kind take only
    // the packets handed to them.
    // Both setters answer the function set before.
    static StreamFeed SetStreamFeed(unsigned int kind, StreamFeed feed)
    {
        std::atomic<StreamFeed>* slot = FeedSlot(kind);
        return slot ? slot->exchange(feed) : nullptr;
    }
    static StreamFeed GetStreamFeed(unsigned int kind)
    {
        const std::atomic<StreamFeed>* slot = FeedSlot(kind);
        return slot ? slot->load() : nullptr;
    }
    // The feed of a singleton stream control with AddOutStreamObsever and DelOutStreamObsever.
    template <class Control>
    static void FeedOf(CStreamCaptureObserver* player, bool join)
    {
        if (join)
            Control::Instance()->AddOutStreamObsever(player);
        else
            Control::Instance()->DelOutStreamObsever(player);
    }
    // The maker of backup writers, set by the backup manager when it is made; unset, no device
    // gets one.
    static BackupStreamCreator SetBackupStreamCreator(BackupStreamCreator creator)
    {
        return s_backupCreator.exchange(creator);
    }

    CStreamCtrlConcreteFactory();
    ~CStreamCtrlConcreteFactory() override;

    CSinglePlay* CreateStreamPlay(int deviceNodeType, unsigned int kind) override;
    CBEX_BackupStream* CreateBackupStream(unsigned int deviceNodeType) override;
    CSinglePlay* CreateBEXStream(unsigned int kind);

private:
    static std::atomic<StreamFeed>* FeedSlot(unsigned int kind)
    {
        return kind == KIND_PLAYBACK ? &s_playbackFeed : kind == KIND_DEVSYNC ? &s_devSyncFeed : nullptr;
    }

    // In the header: the stream controls set them without linking the display library.
    static inline std::atomic<StreamFeed> s_playbackFeed{nullptr};
    static inline std::atomic<StreamFeed> s_devSyncFeed{nullptr};
    static inline std::atomic<BackupStreamCreator> s_backupCreator{nullptr};
};
