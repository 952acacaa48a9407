#pragma once

#include "layer3_abstract/Singleton.h"

#include <QLabel>

// Progress of the backup downloads, shown in the status bar.
class DownloadTipsLabel : public QLabel, public CSingleton<DownloadTipsLabel>
{
public:
    DownloadTipsLabel();
    ~DownloadTipsLabel() override;
};
