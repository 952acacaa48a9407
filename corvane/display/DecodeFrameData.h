#pragma once

#include <cstdint>

#include "layer3_abstract/FrameData.h"
#include "platform/zorvan/zorvan.h"

// A decoded picture or a block of captured or decoded audio, over bytes it does not own unless
// made with the copy flag. Lives only during the notification that carries it.
struct CDecodeFrameData : public CFrameData
{
    enum : uint32_t { KIND_VIDEO = 2, KIND_AUDIO = 3 };

    CDecodeFrameData(const void* data, int length, signed char copy)
        : CFrameData(data, length, copy)
    {
    }
    ~CDecodeFrameData() override = default;

    // A copy that owns its bytes, with the picture's description, for use after the
    // notification (one reference, released with Dec()).
    CDecodeFrameData* Copy() const
    {
        auto* copy = new CDecodeFrameData(GetFrameData(), GetFrameDataLen(), 1);
        copy->m_width = m_width;
        copy->m_height = m_height;
        copy->m_format = m_format;
        copy->m_waveFormat = m_waveFormat;
        copy->m_frameKind = m_frameKind;
        copy->m_streamID = m_streamID;
        copy->m_frameTime = m_frameTime;
        copy->Add();
        return copy;
    }

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_format = 0;
    tWAVEFORMATEX m_waveFormat{};
    uint32_t m_frameKind = 0;
    uint32_t m_streamID = 0;
    uint64_t m_frameTime = 0;
};
