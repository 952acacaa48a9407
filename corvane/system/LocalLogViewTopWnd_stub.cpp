// Stand-in until the local logs are built: an empty page.
#include "corvane/system/LocalLogViewTopWnd.h"

LocalLogViewTopWnd::LocalLogViewTopWnd(QWidget* parent)
    : CFuncPageViewLayerWidget(parent)
{
}
