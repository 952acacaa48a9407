#include "corvane/display/EncodeProc.h"

#include <cstring>
#include <vector>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/LockHolder.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/zorvan/zorvan.h"

namespace {
void PutU32(unsigned char* at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}
} // namespace

CBEXEncodeEngine::CBEXEncodeEngine(unsigned short encodeType, unsigned int outStreamID)
    : m_buffer(new unsigned char[ENCODE_BUFFER_LEN])
    , m_streamHeader(m_buffer)
    , m_frameHeader(m_buffer + CFrameData::STREAM_HEADER_SIZE)
    , m_outStreamID(outStreamID)
{
    ZORVAN_CreatePort(m_port);
    tWAVEFORMATEX format{};
    ZORVAN_StartAudioEncode(m_port, encodeType, format);
    std::memset(m_buffer, 0, ENCODE_BUFFER_LEN);
    std::memcpy(m_streamHeader, "SHFL", 4);
    m_streamHeader[6] = 8; // talk audio
    m_streamHeader[7] = 1; // key frame
    m_frameHeader[0] = 1;  // audio
    m_frameHeader[1] = 12; // extra-data length
}

CBEXEncodeEngine::~CBEXEncodeEngine()
{
    if (m_port != 0)
        ZORVAN_DestroyPort(m_port);
    delete[] m_buffer;
}

bool CBEXEncodeEngine::StreamEncode(const CDecodeFrameData* block, CEncodeFrameData*& out)
{
    if (!block || block->m_streamID != m_outStreamID)
        return false;
    int n = 0;
    if (!ZORVAN_AudioEncode(m_port, block->GetFrameData(), block->GetFrameDataLen(), m_buffer + m_headerLen,
                            MAX_PAYLOAD, n))
        return false;
    if (n < 0 || n > MAX_PAYLOAD)
        return false;
    PutU32(m_streamHeader + 12, static_cast<uint32_t>(n + 36));
    PutU32(m_frameHeader + 4, static_cast<uint32_t>(n));
    out = new CEncodeFrameData(m_buffer, m_headerLen + n);
    out->Add();
    return true;
}

CEncodeProc::CEncodeProc() = default;

CEncodeProc::~CEncodeProc()
{
    // Off every list first, so no block arrives while the records go.
    LeaveAllObservables();
    m_encodeLock.Lock();
    for (auto& record : m_records)
        delete record.second.engine;
    m_records.clear();
    m_encodeLock.Unlock();
}

bool CEncodeProc::InitialEncode() { return true; }
void CEncodeProc::ReleaseEncode() {}

unsigned int CEncodeProc::OpenEngine(unsigned int outStreamID, unsigned int nodeID, unsigned int nodeType)
{
    m_encodeLock.Lock();
    const unsigned int engineID = ++m_engineCounter;
    _tag_Encode_Info record;
    record.outStreamID = outStreamID;
    record.nodeID = nodeID;
    record.nodeType = nodeType;
    m_records[engineID] = record;
    m_encodeLock.Unlock();
    return engineID;
}

bool CEncodeProc::SetAudioEncodeType(unsigned int engineID, unsigned short encodeType)
{
    CLockHolder hold(m_encodeLock);
    auto it = m_records.find(engineID);
    if (it == m_records.end() || it->second.engine)
        return false;
    const unsigned int type = it->second.nodeType;
    if (type != CTypeCheck::CPUTypeCheck::GetZRDVRTypeValue() && type != CTypeCheck::CPUTypeCheck::GetZRIPCTypeValue() &&
        type != CTypeCheck::CPUTypeCheck::GetZRMobileDVRTypeValue())
        return false;
    it->second.engine = new CBEXEncodeEngine(encodeType, it->second.outStreamID);
    return true;
}

void CEncodeProc::CloseEngine(unsigned int engineID)
{
    CBEXEncodeEngine* engine = nullptr;
    m_encodeLock.Lock();
    auto it = m_records.find(engineID);
    if (it != m_records.end()) {
        engine = it->second.engine;
        m_records.erase(it);
    }
    // Destroyed under the lock: an engine never goes while it encodes.
    delete engine;
    m_encodeLock.Unlock();
}

void CEncodeProc::Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>*)
{
    std::vector<CEncodeFrameData*> frames;
    m_encodeLock.Lock();
    for (auto& record : m_records) {
        if (!record.second.engine)
            continue;
        CEncodeFrameData* frame = nullptr;
        if (record.second.engine->StreamEncode(block, frame) && frame) {
            frame->m_nodeID = record.second.nodeID;
            frame->m_engineID = record.first;
            frames.push_back(frame);
        }
    }
    m_encodeLock.Unlock();
    for (CEncodeFrameData* frame : frames) {
        CSyncObservable<CEncodeFrameData*>::NotifyObserver(frame);
        frame->Dec();
    }
}
