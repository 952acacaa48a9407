#pragma once

class CVideoDisplayWndManager;

// Operation control of one live view.
class CLivePreviewOPCtrl
{
public:
    // Walks the cells of a live view.
    class CLivePreviewIterator
    {
    public:
        explicit CLivePreviewIterator(CLivePreviewOPCtrl* op);
        bool HasNext() const;
        int GetNext();
        bool IsHasImage(int cell) const;
        bool GetChannelID(int cell, unsigned int& channelID) const;

    private:
        CLivePreviewOPCtrl* m_op;
    };

    CLivePreviewOPCtrl();
    virtual ~CLivePreviewOPCtrl();
    CVideoDisplayWndManager* GetDisplayWndManager() const;
};
