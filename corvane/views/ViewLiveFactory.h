#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the live view.
class CViewLiveFactory : public CViewAbstractFactory
{
public:
    CViewLiveFactory();
    ~CViewLiveFactory() override;
};
