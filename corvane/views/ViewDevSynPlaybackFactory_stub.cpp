// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewDevSynPlaybackFactory.h"

CViewDevSynPlaybackFactory::CViewDevSynPlaybackFactory() = default;
CViewDevSynPlaybackFactory::~CViewDevSynPlaybackFactory() = default;
