#pragma once

#include "corvane/display/SinglePlay.h"

// The operations every player carries out the same way on its own media-library port.
class CPortPlay : public CSinglePlay
{
public:
    bool RefreshPlay() override;
    bool ConvertToBMPFile(const uint8_t* picture, int length, tagBITMAPINFOHEADER header, QString path) override;
    bool GetPictureSize(int* width, int* height) override;
    bool SetDisplayRegion(tagRECT* rect) override;
    bool ResetDisplayRegion() override;
    void CloseAudio() override;
};
