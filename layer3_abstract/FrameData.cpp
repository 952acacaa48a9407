#include "layer3_abstract/FrameData.h"

#include <cstring>

namespace {

// Holds a lock for one scope.
class FrameLockGuard
{
public:
    explicit FrameLockGuard(CLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~FrameLockGuard() { m_lock.Unlock(); }
    FrameLockGuard(const FrameLockGuard&) = delete;
    FrameLockGuard& operator=(const FrameLockGuard&) = delete;

private:
    CLock& m_lock;
};

template <class T>
T ReadAt(const unsigned char* data, int offset)
{
    T v;
    std::memcpy(&v, data + offset, sizeof(v));
    return v;
}

constexpr int kStreamHeader = CFrameData::STREAM_HEADER_SIZE;
constexpr int kFrameHeaderEnd = CFrameData::FRAME_HEADER_END;

} // namespace

CSharedBytes::CSharedBytes(const void* data, int length, signed char copy)
    : m_pData(nullptr), m_nLen(length > 0 ? length : 0), m_nRef(0), m_bCopy(copy ? 1 : 0)
{
    if (m_bCopy) {
        m_pData = new unsigned char[m_nLen > 0 ? m_nLen : 1]();
        if (data && m_nLen > 0)
            std::memcpy(m_pData, data, m_nLen);
    } else {
        m_pData = static_cast<unsigned char*>(const_cast<void*>(data));
        if (!m_pData)
            m_nLen = 0;
    }
}

CSharedBytes::~CSharedBytes()
{
    if (m_bCopy) {
        delete[] m_pData;
        m_pData = nullptr;
        m_nLen = 0;
    }
}

unsigned int CSharedBytes::Add()
{
    FrameLockGuard hold(m_lock);
    return ++m_nRef;
}

unsigned int CSharedBytes::Dec()
{
    unsigned int count;
    bool owned;
    {
        // Read under the lock: once it is released, the last other holder may delete the object.
        FrameLockGuard hold(m_lock);
        count = --m_nRef;
        owned = m_bCopy != 0;
    }
    if (owned && count == 0)
        delete this;
    return count;
}

CFrameData::CFrameData(const void* data, int length, signed char copy) : CSharedBytes(data, length, copy) {}

CFrameData::~CFrameData() = default;

bool CFrameData::HasMagicLocked() const
{
    return m_nLen >= kStreamHeader && ReadAt<uint32_t>(m_pData, 0) == VEYRA_DEFINE::STREAM_HEADER_MAGIC;
}

unsigned char CFrameData::StreamTypeLocked() const
{
    return HasMagicLocked() ? m_pData[6] : 0;
}

bool CFrameData::HasFrameHeaderLocked() const
{
    const unsigned char type = StreamTypeLocked();
    return type != STREAM_TYPE_NO_HEADER_1 && type != STREAM_TYPE_NO_HEADER_2;
}

int CFrameData::ExDataLenLocked() const
{
    if (!HasFrameHeaderLocked() || m_nLen < kFrameHeaderEnd)
        return 0;
    const int declared = m_pData[kStreamHeader + 1];
    const int room = m_nLen - kFrameHeaderEnd;
    return declared < room ? declared : room;
}

bool CFrameData::IsKeyframe() const
{
    FrameLockGuard hold(m_lock);
    return HasMagicLocked() && m_pData[7] != 0;
}

unsigned char CFrameData::GetStreamType() const
{
    FrameLockGuard hold(m_lock);
    return StreamTypeLocked();
}

unsigned int CFrameData::GetChannelID() const
{
    FrameLockGuard hold(m_lock);
    return HasMagicLocked() ? ReadAt<uint32_t>(m_pData, 8) : 0;
}

void CFrameData::SetStreamType(unsigned char type)
{
    FrameLockGuard hold(m_lock);
    if (m_nLen >= kStreamHeader)
        m_pData[6] = type;
}

bool CFrameData::SetSendIndex(unsigned int index)
{
    FrameLockGuard hold(m_lock);
    if (m_nLen < kStreamHeader)
        return false;
    std::memcpy(m_pData + 24, &index, sizeof(index));
    return true;
}

bool CFrameData::GetStreamInfoOfFrame(_stream_header_info& info) const
{
    FrameLockGuard hold(m_lock);
    if (m_nLen < kStreamHeader)
        return false;
    std::memcpy(&info, m_pData, sizeof(info));
    return true;
}

const unsigned char* CFrameData::GetStreamInfoOfFrame() const
{
    FrameLockGuard hold(m_lock);
    return m_nLen >= kStreamHeader ? m_pData : nullptr;
}

bool CFrameData::GetHeaderInfoOfFrame(_frame_header_info& info) const
{
    FrameLockGuard hold(m_lock);
    if (m_nLen < kFrameHeaderEnd)
        return false;
    std::memcpy(&info, m_pData + kStreamHeader, sizeof(info));
    return true;
}

const unsigned char* CFrameData::GetHeaderInfoOfFrame() const
{
    FrameLockGuard hold(m_lock);
    return m_nLen >= kFrameHeaderEnd ? m_pData + kStreamHeader : nullptr;
}

int CFrameData::GetExDataLen() const
{
    FrameLockGuard hold(m_lock);
    return ExDataLenLocked();
}

const unsigned char* CFrameData::GetExData() const
{
    FrameLockGuard hold(m_lock);
    if (!HasFrameHeaderLocked() || m_nLen <= kFrameHeaderEnd)
        return nullptr;
    return m_pData + kFrameHeaderEnd;
}

int CFrameData::GetDataLen() const
{
    FrameLockGuard hold(m_lock);
    if (!HasFrameHeaderLocked())
        return m_nLen - kStreamHeader; // types 11 and 12 imply a whole stream header
    if (m_nLen < kFrameHeaderEnd)
        return 0;
    const int room = m_nLen - kFrameHeaderEnd - ExDataLenLocked();
    const uint32_t declared = ReadAt<uint32_t>(m_pData, kStreamHeader + 4);
    return declared < uint32_t(room) ? int(declared) : room;
}

const unsigned char* CFrameData::GetData() const
{
    FrameLockGuard hold(m_lock);
    const int start = HasFrameHeaderLocked() ? kFrameHeaderEnd + ExDataLenLocked() : kStreamHeader;
    return start < m_nLen ? m_pData + start : nullptr;
}

CBufferData::CBufferData(const void* data, int length, signed char copy) : CSharedBytes(data, length, copy) {}

CBufferData::~CBufferData() = default;
