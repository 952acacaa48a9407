// Stand-in until alarm handling is built: an empty widget that takes no space.
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"

CInfoRealOutputViewTopWnd::CInfoRealOutputViewTopWnd(QWidget* parent)
    : QWidget(parent)
{
    setMaximumSize(0, 0);
}
CInfoRealOutputViewTopWnd::~CInfoRealOutputViewTopWnd() = default;
