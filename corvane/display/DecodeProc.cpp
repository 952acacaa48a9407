/*
 * Decodes the packets of open streams on a thread pool. StreamCapture copies a packet, posts a run
 * and files the block in m_work and in its stream's pending list; RunOnce picks a block, decodes
 * it outside the lock and notifies the observers. m_workLock guards both tables. A stream has at
 * most one decoding pass at a time, and a close that meets a running pass is completed by that
 * pass.
 */
#include "corvane/display/DecodeProc.h"

#include "corvane/display/DecodeFactory_Soft.h"
#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/LockHolder.h"

CDecodeProc::CDecodeProc()
    : m_pool(1, 1, false)
{
}

// The table goes with the engines still open in it, through the factory while it is set; the
// factories keep no list of their own.
CDecodeProc::~CDecodeProc()
{
    Stop();
    m_workLock.Lock();
    for (WorkItem& item : m_work)
        item.block->Dec();
    m_work.clear();
    while (!m_streams.empty())
        RemoveEntryLocked(m_streams.begin());
    m_workLock.Unlock();
}

bool CDecodeProc::InitialDecode(CDecodeFactoryMethod* factory)
{
    // The factory is not owned: it has to outlive its use here or be withdrawn with ReleaseDecode.
    m_factory = factory;
    return true;
}

void CDecodeProc::ReleaseDecode() { m_factory = nullptr; }

bool CDecodeProc::Start()
{
    const bool created = m_pool.Create();
    m_workLock.Lock();
    // Without a pool m_started stays false, and StreamCapture then drops what arrives.
    m_started = created;
    m_workLock.Unlock();
    return true;
}

void CDecodeProc::Stop()
{
    m_workLock.Lock();
    // Cleared first so that no further run is posted. The lock is free during Destroy, because a
    // run still under way needs it to finish.
    m_started = false;
    m_workLock.Unlock();
    m_pool.Destroy();
    // The pool drops the runs it had not begun: their blocks go with them.
    m_workLock.Lock();
    std::list<WorkItem> left;
    left.swap(m_work);
    for (WorkItem& item : left) {
        auto it = m_streams.find(item.streamID);
        if (it != m_streams.end())
            DropPendingLocked(it->second, item.block);
        item.block->Dec();
    }
    m_workLock.Unlock();
}

// Gives up only the pending list's reference; the caller still holds the work list's one, so the
// block stays valid for it.
void CDecodeProc::DropPendingLocked(_stream_decode_info& entry, CFrameData* block)
{
    if (!entry.pending)
        return;
    for (auto p = entry.pending->begin(); p != entry.pending->end(); ++p) {
        if (*p == block) {
            (*p)->Dec();
            entry.pending->erase(p);
            return;
        }
    }
}

bool CDecodeProc::OpenEngine(unsigned int streamID, unsigned int nodeType)
{
    m_workLock.Lock();
    auto it = m_streams.find(streamID);
    if (it != m_streams.end()) {
        // Opens are counted: a stream opened twice stays open after the first close.
        ++it->second.openCount;
        it->second.open = true;
    } else {
        _stream_decode_info info;
        // Without a factory, or for a type it does not serve, the entry gets a null engine; its
        // blocks are then taken and discarded.
        info.engine = m_factory ? m_factory->CreateDecodeEngine(streamID, nodeType) : nullptr;
        info.open = true;
        info.openCount = 1;
        info.pending = new std::list<CFrameData*>;
        m_streams[streamID] = info;
    }
    m_workLock.Unlock();
    return true;
}

void CDecodeProc::RemoveEntryLocked(std::map<unsigned int, _stream_decode_info>::iterator it)
{
    if (it->second.pending) {
        for (CFrameData* block : *it->second.pending)
            block->Dec();
        delete it->second.pending;
    }
    if (m_factory)
        m_factory->DestroyDecodeEngine(it->second.engine);
    else
        delete it->second.engine;
    // Blocks of this stream may still be in m_work; RunOnce releases those whose entry it no
    // longer finds.
    m_streams.erase(it);
}

void CDecodeProc::CloseEngine(unsigned int streamID)
{
    m_workLock.Lock();
    auto it = m_streams.find(streamID);
    if (it != m_streams.end() && --it->second.openCount <= 0) {
        it->second.open = false;
        // A decoding pass finishes the close; an entry without engine stays, closed.
        if (!it->second.decoding && it->second.engine)
            RemoveEntryLocked(it);
    }
    m_workLock.Unlock();
}

bool CDecodeProc::PostLocked()
{
    return m_started && m_pool.Run(&CDecodeProc::DecodeProc, this, THREAD_PRIORITY_NORMAL);
}

void CDecodeProc::StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int)
{
    if (!data || length == 0 || length > 0x7FFFFFFFul)
        return;
    m_workLock.Lock();
    auto it = m_streams.find(streamID);
    if (it != m_streams.end() && m_started) {
        auto* block = new CFrameData(data, static_cast<int>(length), 1);
        // A new block starts without references. This one is for the work list, the second below
        // for the pending list.
        block->Add();
        // The run may begin at once, but it waits for the work lock and so finds the block listed.
        if (PostLocked()) {
            it->second.dataArrived = true;
            block->Add();
            it->second.pending->push_back(block);
            m_work.push_back(WorkItem{block, streamID, streamID});
        } else {
            block->Dec();
        }
    }
    m_workLock.Unlock();
}

bool CDecodeProc::SetDecodeStart(unsigned int streamID)
{
    CLockHolder hold(m_workLock);
    auto it = m_streams.find(streamID);
    // Refusing a stream that is being decoded keeps its packets in order. RunOnce calls this with
    // the lock held, so the lock must be re-entrant.
    if (it == m_streams.end() || !it->second.dataArrived || it->second.decoding)
        return false;
    it->second.decoding = true;
    return true;
}

void CDecodeProc::SetDecodeFinish(unsigned int streamID)
{
    CLockHolder hold(m_workLock);
    auto it = m_streams.find(streamID);
    if (it == m_streams.end())
        return;
    it->second.decoding = false;
    // A stream reopened during the pass is open again and keeps its entry.
    if (it->second.open || !it->second.engine)
        return;
    RemoveEntryLocked(it);
}

void* CDecodeProc::DecodeProc(void* decoder)
{
    static_cast<CDecodeProc*>(decoder)->RunOnce();
    return nullptr;
}

void CDecodeProc::RunOnce()
{
    m_workLock.Lock();
    bool started = false;
    WorkItem item{nullptr, 0, 0};
    CDecodeEngineBase* engine = nullptr;
    for (auto w = m_work.begin(); w != m_work.end();) {
        auto entry = m_streams.find(w->streamID);
        if (entry == m_streams.end()) {
            w->block->Dec();
            w = m_work.erase(w);
            continue;
        }
        // With A1 in decoding and A2 and B1 waiting, another run passes over A2 and takes B1.
        if (!SetDecodeStart(w->streamID)) {
            ++w;
            continue;
        }
        // The copy takes over the work list's reference, released at the end of the pass.
        item = *w;
        m_work.erase(w);
        DropPendingLocked(entry->second, item.block);
        engine = entry->second.engine;
        started = true;
        break;
    }
    if (!started) {
        // This run is used up while blocks still wait for a busy stream, so another is posted for
        // them.
        if (!m_work.empty())
            PostLocked();
        m_workLock.Unlock();
        return;
    }
    m_workLock.Unlock();

    // Outside the work lock: the decoding flag keeps the engine alive.
    if (engine) {
        CDecodeFrameData* frame = nullptr;
        if (engine->StreamDecode(item.block, frame) == 0 && frame) {
            frame->m_streamID = item.frameStreamID;
            NotifyObserver(frame);
            // The frame's reference ends with the notification; an observer that needs it longer
            // takes a Copy.
            frame->Dec();
        }
    }

    m_workLock.Lock();
    SetDecodeFinish(item.streamID);
    item.block->Dec();
    m_workLock.Unlock();
}

bool CDecodeProc::GetChannelDecodeInfo(unsigned int streamID, _stream_decode_info& info)
{
    CLockHolder hold(m_workLock);
    auto it = m_streams.find(streamID);
    if (it == m_streams.end())
        return false;
    // Copies the pointers only: the engine and the pending list still belong to the entry.
    info = it->second;
    return true;
}

void CDecodeProc::DestroyDecodeInfo(CDecodeEngineBase*& engine, unsigned int)
{
    if (m_factory)
        m_factory->DestroyDecodeEngine(engine);
}
