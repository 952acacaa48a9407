#pragma once

// Creates the views of one view type.
class CViewAbstractFactory
{
public:
    CViewAbstractFactory();
    virtual ~CViewAbstractFactory();
};
