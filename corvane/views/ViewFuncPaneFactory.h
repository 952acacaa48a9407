#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the function pane.
class CViewFuncPaneFactory : public CViewAbstractFactory
{
public:
    CViewFuncPaneFactory();
    ~CViewFuncPaneFactory() override;
};
