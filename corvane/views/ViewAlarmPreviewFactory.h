#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the alarm preview view.
class CViewAlarmPreviewFactory : public CViewAbstractFactory
{
public:
    CViewAlarmPreviewFactory();
    ~CViewAlarmPreviewFactory() override;
};
