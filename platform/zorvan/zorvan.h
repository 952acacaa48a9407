// libzorvan: player ports (decoding, pacing, drawing), sound output and capture, talk-audio
// encoding, snapshots and stream recording.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/zorvan/ZorvanExport.h"

// One decoded frame or one written frame as handed to the callbacks.
struct FRAME_TYPE {
    const char* pDataBuf; // null: no frame (end of a recording)
    int32_t nDataLen;
    uint32_t nFrameIndex; // send index of the packet that carried the frame
    uint8_t bIsAudio;     // 1 for an audio block
};
static_assert(sizeof(void*) == 8, "the frame record is laid out for 64-bit builds");
static_assert(offsetof(FRAME_TYPE, pDataBuf) == 0);
static_assert(offsetof(FRAME_TYPE, nDataLen) == 8);
static_assert(offsetof(FRAME_TYPE, nFrameIndex) == 12);
static_assert(offsetof(FRAME_TYPE, bIsAudio) == 16);
static_assert(sizeof(FRAME_TYPE) == 24);

// Picture of a decoded frame.
struct FRAME_INFO {
    int32_t nWidth;
    int32_t nHeight;
    uint64_t nStamp; // 100-ns units since 1601-01-01
    int32_t nFormat; // FourCC, ZORVAN_FOURCC_I420 for pictures
};
static_assert(offsetof(FRAME_INFO, nWidth) == 0);
static_assert(offsetof(FRAME_INFO, nHeight) == 4);
static_assert(offsetof(FRAME_INFO, nStamp) == 8);
static_assert(offsetof(FRAME_INFO, nFormat) == 16);
static_assert(sizeof(FRAME_INFO) == 24);

// Planar 4:2:0, 8 bits: luma, then the U and V planes.
constexpr int32_t ZORVAN_FOURCC_I420 = 0x30323449;

#pragma pack(push, 2)
// Wave format in the WAVEFORMATEX layout.
struct tWAVEFORMATEX {
    uint16_t wFormatTag;
    uint16_t nChannels;
    uint32_t nSamplesPerSec;
    uint32_t nAvgBytesPerSec;
    uint16_t nBlockAlign;
    uint16_t wBitsPerSample;
    uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(tWAVEFORMATEX) == 18);
static_assert(offsetof(tWAVEFORMATEX, nChannels) == 2);
static_assert(offsetof(tWAVEFORMATEX, nSamplesPerSec) == 4);
static_assert(offsetof(tWAVEFORMATEX, nAvgBytesPerSec) == 8);
static_assert(offsetof(tWAVEFORMATEX, nBlockAlign) == 12);
static_assert(offsetof(tWAVEFORMATEX, wBitsPerSample) == 14);
static_assert(offsetof(tWAVEFORMATEX, cbSize) == 16);

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(tagBITMAPINFOHEADER) == 40);
static_assert(offsetof(tagBITMAPINFOHEADER, biWidth) == 4);
static_assert(offsetof(tagBITMAPINFOHEADER, biHeight) == 8);
static_assert(offsetof(tagBITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(tagBITMAPINFOHEADER, biCompression) == 16);
static_assert(offsetof(tagBITMAPINFOHEADER, biClrImportant) == 36);

struct tagRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
static_assert(sizeof(tagRECT) == 16);
static_assert(offsetof(tagRECT, bottom) == 12);

// Identifiers of the pictures shown over a port's video; the high byte is the group.
enum STATE_PICTURE : int32_t {
    STATE_PICTURE_AUDIO = 0x100,
    STATE_PICTURE_ZOOM_2 = 0x200,
    STATE_PICTURE_ZOOM_4 = 0x201,
    STATE_PICTURE_ZOOM_8 = 0x202,
    STATE_PICTURE_ZOOM_16 = 0x203,
    STATE_PICTURE_SPEED_1_32 = 0x300,
    STATE_PICTURE_SPEED_1_16 = 0x301,
    STATE_PICTURE_SPEED_1_8 = 0x302,
    STATE_PICTURE_SPEED_1_4 = 0x303,
    STATE_PICTURE_SPEED_1_2 = 0x304,
    STATE_PICTURE_SPEED_2 = 0x305,
    STATE_PICTURE_SPEED_4 = 0x306,
    STATE_PICTURE_SPEED_8 = 0x307,
    STATE_PICTURE_SPEED_16 = 0x308,
    STATE_PICTURE_SPEED_32 = 0x309,
};

// Time of a written frame.
struct _file_time {
    uint64_t nTime; // 100-ns units since 1601-01-01
};
static_assert(sizeof(_file_time) == 8);

typedef void (*ZORVAN_DisplayCB)(int port, const FRAME_TYPE& frame, const FRAME_INFO& info,
                                 void* user);
typedef void (*ZORVAN_DrawCB)(int port, void* dc, void* user);
typedef void (*ZORVAN_CaptureCB)(int port, const void* pcm, int length, void* user);
typedef void (*ZORVAN_WriteFileCB)(int port, const FRAME_TYPE& frame, const _file_time& time,
                                   void* context);

// Open modes.
enum : int { ZORVAN_MODE_LIVE = 1, ZORVAN_MODE_RECORDED = 2, ZORVAN_MODE_AUDIO = 3 };

ZORVAN_API bool ZORVAN_Initial();
ZORVAN_API bool ZORVAN_Quit();
ZORVAN_API bool ZORVAN_SetStatePicture(int id, const char* utf8Path);

ZORVAN_API bool ZORVAN_CreatePort(int& port);
ZORVAN_API bool ZORVAN_DestroyPort(int port);
ZORVAN_API bool ZORVAN_SetStreamOpenMode(int port, int mode);
ZORVAN_API bool ZORVAN_OpenStream(int port, int option);
ZORVAN_API bool ZORVAN_OpenSyncStartStream(int port, int option, int group);
ZORVAN_API bool ZORVAN_InputData(int port, const void* data, int length);
ZORVAN_API bool ZORVAN_Play(int port, void* window);
ZORVAN_API bool ZORVAN_Stop(int port);

ZORVAN_API bool ZORVAN_Pause(int id);
ZORVAN_API bool ZORVAN_Fast(int id);
ZORVAN_API bool ZORVAN_Slow(int id);
ZORVAN_API bool ZORVAN_OneByOneForward(int port);
ZORVAN_API bool ZORVAN_RefreshPlay(int port);

ZORVAN_API bool ZORVAN_SetDisplayCBFun(int port, ZORVAN_DisplayCB cb, void* user);
// Whether the port's frame callback receives the picture (I420, as by default) or, with false,
// every frame with its size, time and index but no pixels (a null pointer, length 0): the
// picture is then never copied. Never waits for a callback in progress.
ZORVAN_API bool ZORVAN_SetDisplayPixels(int port, bool pixels);
ZORVAN_API bool ZORVAN_SetDrawFun(int port, ZORVAN_DrawCB cb, void* user);
ZORVAN_API bool ZORVAN_SetLineWidth(int width);
ZORVAN_API bool ZORVAN_SetColor(int red, int green, int blue);
ZORVAN_API bool ZORVAN_DrawRect(int left, int top, int right, int bottom);

ZORVAN_API bool ZORVAN_OriginalRatioModel(int port, bool keep);
ZORVAN_API bool ZORVAN_GetPictureSize(int port, int& width, int& height);
ZORVAN_API bool ZORVAN_Resize(int port, int width, int height);
ZORVAN_API bool ZORVAN_SetDisplayRegion(int port, unsigned int region, const tagRECT* rect,
                                        void* window, bool enable);
ZORVAN_API bool ZORVAN_ShowText(int port, const char* utf8);
ZORVAN_API bool ZORVAN_ShowStatePicture(int port, int id);
ZORVAN_API bool ZORVAN_HideStatePicture(int port, int id);

ZORVAN_API bool ZORVAN_PlaySound(int port);
ZORVAN_API bool ZORVAN_StopSound();
ZORVAN_API bool ZORVAN_SetVolume(unsigned short volume);
ZORVAN_API bool ZORVAN_GetVolume(unsigned short& volume);

ZORVAN_API bool ZORVAN_ConvertToBMPFile(const unsigned char* data, int length,
                                        const FRAME_INFO& info, const char* utf8Path);

ZORVAN_API bool ZORVAN_CreateSyncPlay(int& group);
ZORVAN_API bool ZORVAN_DestroySyncPlay(int group);
ZORVAN_API bool ZORVAN_CreateSyncStartPlay(int& group);
ZORVAN_API bool ZORVAN_DestroySyncStartPlay(int group);

ZORVAN_API bool ZORVAN_StartAudioCapture(int port, ZORVAN_CaptureCB cb, void* user, int option,
                                         tWAVEFORMATEX& format);
ZORVAN_API bool ZORVAN_StartAudioEncode(int port, unsigned short type, tWAVEFORMATEX& format);
ZORVAN_API bool ZORVAN_AudioEncode(int port, const void* pcm, int length, void* out,
                                   int outCapacity, int& outLength);

ZORVAN_API bool ZORVAN_StartDataRecord(int port, const char* utf8Path, int option);
ZORVAN_API bool ZORVAN_SetWriteFileCBFun(int port, ZORVAN_WriteFileCB cb, void* context);
