// Stand-in until synchronous playback and backup are built: an empty label.
#include "corvane/devsync/DownloadTipsLabel.h"

DownloadTipsLabel::DownloadTipsLabel()
    : QLabel(nullptr)
{
}

DownloadTipsLabel::~DownloadTipsLabel() = default;
