#pragma once

#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/Singleton.h"

// The backup-by-time dialog, opened from the function pane; it belongs to no view.
class PBBackupByTime : public CustomLayerDialog, public CSingleton<PBBackupByTime>
{
    Q_OBJECT
public:
    explicit PBBackupByTime(QWidget* parent = nullptr);
    ~PBBackupByTime() override;
};
