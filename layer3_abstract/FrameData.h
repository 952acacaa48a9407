#pragma once
// Reference-counted byte holders: CFrameData for media packets (stream header, frame header,
// extra data, payload), CBufferData for request replies.

#include <cstdint>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/VeyraDefine.h"

using VEYRA_DEFINE::_frame_header_info;
using VEYRA_DEFINE::_stream_header_info;

// Bytes with a reference count. With copy set the object owns a copy of the bytes and deletes
// itself when Dec brings the count to 0; otherwise it wraps the caller's bytes and Dec never
// deletes it.
class CSharedBytes
{
public:
    CSharedBytes(const void* data, int length, signed char copy);
    virtual ~CSharedBytes();
    CSharedBytes(const CSharedBytes&) = delete;
    CSharedBytes& operator=(const CSharedBytes&) = delete;

    unsigned int Add();
    unsigned int Dec();

protected:
    unsigned char* m_pData;
    int m_nLen;
    unsigned int m_nRef;
    mutable CLock m_lock;
    signed char m_bCopy;
};

class CFrameData : public CSharedBytes
{
public:
    // Stream types without a frame header: the payload follows the stream header.
    enum : unsigned char { STREAM_TYPE_NO_HEADER_1 = 11, STREAM_TYPE_NO_HEADER_2 = 12 };
    enum : int { STREAM_HEADER_SIZE = 32, FRAME_HEADER_END = 56 };

    CFrameData(const void* data, int length, signed char copy);
    ~CFrameData() override;

    const unsigned char* GetFrameData() const { return m_pData; }
    int GetFrameDataLen() const { return m_nLen; }

    // The header reads need the 32-byte stream header with its magic; they give 0 or false
    // otherwise. No read or pointer goes past the packet.
    bool IsKeyframe() const;
    unsigned char GetStreamType() const;
    unsigned int GetChannelID() const;
    void SetStreamType(unsigned char type);
    bool SetSendIndex(unsigned int index);

    bool GetStreamInfoOfFrame(_stream_header_info& info) const;
    // Start of the stream header; null when the packet is shorter than it.
    const unsigned char* GetStreamInfoOfFrame() const;
    bool GetHeaderInfoOfFrame(_frame_header_info& info) const;
    // Start of the frame header; null when the packet is shorter than 56 bytes.
    const unsigned char* GetHeaderInfoOfFrame() const;

    // Extra data and payload, their lengths clamped to the packet.
    int GetExDataLen() const;
    const unsigned char* GetExData() const;
    int GetDataLen() const;
    const unsigned char* GetData() const;

private:
    // Callers hold m_lock.
    bool HasMagicLocked() const;
    unsigned char StreamTypeLocked() const;
    bool HasFrameHeaderLocked() const;
    int ExDataLenLocked() const;
};

class CBufferData : public CSharedBytes
{
public:
    CBufferData(const void* data, int length, signed char copy);
    ~CBufferData() override;

    const unsigned char* GetBufferData() const { return m_pData; }
    int GetBufferDataLen() const { return m_nLen; }
};
