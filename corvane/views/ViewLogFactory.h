#pragma once

#include "corvane/views/ViewAbstractFactory.h"

// Factory of the local log view.
class CViewLogFactory : public CViewAbstractFactory
{
public:
    CViewLogFactory();
    ~CViewLogFactory() override;
};
