#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the playback view.
class CViewPlaybackFactory : public CViewAbstractFactory
{
public:
    CViewPlaybackFactory();
    ~CViewPlaybackFactory() override;
};
