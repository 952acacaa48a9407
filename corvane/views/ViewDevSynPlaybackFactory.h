#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the synchronous playback view.
class CViewDevSynPlaybackFactory : public CViewAbstractFactory
{
public:
    CViewDevSynPlaybackFactory();
    ~CViewDevSynPlaybackFactory() override;
};
