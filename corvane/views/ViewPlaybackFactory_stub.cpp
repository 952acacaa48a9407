// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewPlaybackFactory.h"

CViewPlaybackFactory::CViewPlaybackFactory() = default;
CViewPlaybackFactory::~CViewPlaybackFactory() = default;
