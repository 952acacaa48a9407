#pragma once

#include <cstdint>
#include <map>

#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

struct CDecodeFrameData;

// One encoded talk-audio frame (68-byte header and payload) for the device of its node ID.
class CEncodeFrameData : public CFrameData
{
public:
    CEncodeFrameData(const void* data, int length)
        : CFrameData(data, length, 1)
    {
    }
    ~CEncodeFrameData() override = default;

    unsigned int m_nodeID = 0;
    unsigned int m_engineID = 0;
};

class CEncodeEngineBase
{
public:
    virtual ~CEncodeEngineBase() {}
    virtual bool StreamEncode(const CDecodeFrameData* block, CEncodeFrameData*& out) = 0;
};

// Encodes the blocks of one output stream ID through a media-library encode port into frames
// with the talk-audio header.
class CBEXEncodeEngine : public CEncodeEngineBase
{
public:
    enum { ENCODE_BUFFER_LEN = 1280, HEADER_LEN = 68, MAX_PAYLOAD = ENCODE_BUFFER_LEN - HEADER_LEN };

    CBEXEncodeEngine(unsigned short encodeType, unsigned int outStreamID);
    ~CBEXEncodeEngine() override;
    CBEXEncodeEngine(const CBEXEncodeEngine&) = delete;
    CBEXEncodeEngine& operator=(const CBEXEncodeEngine&) = delete;

    // False for a block of another output stream ID, or one that does not encode within
    // MAX_PAYLOAD bytes.
    bool StreamEncode(const CDecodeFrameData* block, CEncodeFrameData*& out) override;

private:
    unsigned char* m_buffer;
    int m_headerLen = HEADER_LEN;
    unsigned char* m_streamHeader;
    unsigned char* m_frameHeader;
    unsigned int m_outStreamID;
    int m_port = 0;
};

// The encoder stage: one record per audio destination under an engine ID. Every captured block
// is encoded by the engines of its output stream ID, and the frames go to the observers.
class CEncodeProc : public CSingleton<CEncodeProc>,
                    public CSyncObservable<CEncodeFrameData*>,
                    public CSyncObserver<CDecodeFrameData*>
{
public:
    struct _tag_Encode_Info
    {
        CBEXEncodeEngine* engine = nullptr;
        unsigned int outStreamID = 0;
        unsigned int nodeID = 0;
        unsigned int nodeType = 0;
    };

    CEncodeProc();
    ~CEncodeProc() override;

    bool InitialEncode();
    void ReleaseEncode();

    unsigned int OpenEngine(unsigned int outStreamID, unsigned int nodeID, unsigned int nodeType);
    // Makes the record's engine once, for the node types of the system's own devices.
    bool SetAudioEncodeType(unsigned int engineID, unsigned short encodeType);
    void CloseEngine(unsigned int engineID);

    // Encodes under the encoder lock and publishes the frames after releasing it, so that an
    // observer may wait on a thread that is setting an encoding type.
    void Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>* source) override;

private:
    CLock m_encodeLock;
    std::map<unsigned int, _tag_Encode_Info> m_records;
    unsigned int m_engineCounter = 89;
};
