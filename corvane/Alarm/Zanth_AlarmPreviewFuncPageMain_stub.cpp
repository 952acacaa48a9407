// Stand-in until alarm handling is built: an empty page.
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"

Zanth_AlarmPreviewFuncPageMain::Zanth_AlarmPreviewFuncPageMain(QWidget* parent, unsigned int)
    : CFuncPageViewLayerWidget(parent)
{
}
Zanth_AlarmVideoDisplayandFuncUI* Zanth_AlarmPreviewFuncPageMain::GetVideoDisplayAndFuncUI() const
{
    return nullptr;
}
