#pragma once

#include <list>
#include <map>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/threadpool/ThreadPool.h"
#include "quillet/StreamCtrl.h"

class CDecodeFactoryMethod;
class CDecodeEngineBase;
struct CDecodeFrameData;

// The decoder of talk audio: one entry per talk stream, the received blocks decoded one after
// another, in arrival order, on a pool of one thread.
class CDecodeProc : public CSingleton<CDecodeProc>,
                    public CSyncObservable<CDecodeFrameData*>,
                    public CStreamCaptureObserver
{
public:
    struct _stream_decode_info
    {
        CDecodeEngineBase* engine = nullptr;
        bool open = false;
        int openCount = 0;
        bool decoding = false;
        unsigned int reserved = 0;
        bool dataArrived = false;
        std::list<CFrameData*>* pending = nullptr;
        unsigned char reserved2 = 0;
    };

    CDecodeProc();
    ~CDecodeProc() override;

    virtual bool InitialDecode(CDecodeFactoryMethod* factory);
    virtual void ReleaseDecode();
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;
    virtual bool SetDecodeStart(unsigned int streamID);
    virtual void SetDecodeFinish(unsigned int streamID);

    bool Start();
    // Stops the pool; the blocks not yet decoded are released.
    void Stop();
    bool OpenEngine(unsigned int streamID, unsigned int nodeType);
    void CloseEngine(unsigned int streamID);
    static void* DecodeProc(void* decoder);
    bool GetChannelDecodeInfo(unsigned int streamID, _stream_decode_info& info);
    void DestroyDecodeInfo(CDecodeEngineBase*& engine, unsigned int unused);

private:
    struct WorkItem
    {
        CFrameData* block;
        unsigned int frameStreamID;
        unsigned int streamID;
    };

    void RunOnce();
    // Under the work lock: releases the pending blocks, destroys the engine and removes the entry.
    void RemoveEntryLocked(std::map<unsigned int, _stream_decode_info>::iterator it);
    // Under the work lock.
    bool PostLocked();
    // Under the work lock: drops the entry's pending reference of the block.
    static void DropPendingLocked(_stream_decode_info& entry, CFrameData* block);

    CLock m_workLock;
    std::list<WorkItem> m_work;
    CThreadPool m_pool;
    CDecodeFactoryMethod* m_factory = nullptr;
    std::map<unsigned int, _stream_decode_info> m_streams;
    bool m_started = false;
};
