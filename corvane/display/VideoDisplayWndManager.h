#pragma once

// The cells of one video display.
class CVideoDisplayWndManager
{
public:
    CVideoDisplayWndManager();
    virtual ~CVideoDisplayWndManager();
    int GetRegionCellCount() const;
};
