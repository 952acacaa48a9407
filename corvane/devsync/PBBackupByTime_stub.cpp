// Stand-in until the backup pages are built: an empty layer dialog.
#include "corvane/devsync/PBBackupByTime.h"

PBBackupByTime::PBBackupByTime(QWidget* parent)
    : CustomLayerDialog(parent)
{
}
PBBackupByTime::~PBBackupByTime() = default;
