// Stand-in until the view framework is built: creates nothing.
#include "corvane/views/ViewAlarmPreviewFactory.h"

CViewAlarmPreviewFactory::CViewAlarmPreviewFactory() = default;
CViewAlarmPreviewFactory::~CViewAlarmPreviewFactory() = default;
