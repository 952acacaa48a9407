// The page that changes the dwell time of a scheme.
#pragma once

#include "corvane/live/DwellItemDwellTimeBase.h"

class SchemeModifyDwellTimeDlg : public DwellItemDwellTimeBase
{
    Q_OBJECT
public:
    explicit SchemeModifyDwellTimeDlg(QWidget* parent = nullptr);
};
