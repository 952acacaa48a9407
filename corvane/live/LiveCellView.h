// One cell of a live-video view as a tile area asks about it, and a walk over all cells.
#pragma once

#include <vector>

#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"

// Over the view's iterator type, which may answer more (the live view's dwell).
template <class Iterator>
struct LiveVideoCellView
{
    template <class Ctrl>
    LiveVideoCellView(Ctrl* op, int cell) : it(op, cell)
    {
        valid = op && cell >= 0 && it.HasNext();
        if (valid)
            h = it.GetNext();
    }
    unsigned int Channel() const
    {
        unsigned int ch = 0;
        return valid && it.GetChannelID(h, ch) ? ch : 0;
    }
    bool HasImage() const { return valid && it.IsHasImage(h); }
    bool Attached() const { return valid && it.IsAttached(h); }
    bool AudioOpened() const { return valid && it.IsAudioOpened(h); }
    bool ZoomedIn() const { return valid && it.IsZoomIn(h); }
    bool ManualRecording() const { return valid && it.IsStartManualRec(h); }
    unsigned int StreamType() const { return valid ? unsigned(it.GetStreamType(h)) : 0u; }
    unsigned int TaskID() const
    {
        unsigned int id = 0;
        return valid && it.GetTaskStreamID(id) ? id : 0;
    }
    unsigned int AudioTaskID() const
    {
        unsigned int id = 0;
        return valid && it.GetTaskAudioStreamID(h, id) ? id : 0;
    }
    int Port() const
    {
        int port = 0;
        return valid && it.GetPlayPort(port) ? port : 0;
    }

    Iterator it;
    bool valid = false;
    unsigned int h = 0;
};

struct LiveCellView : LiveVideoCellView<CLivePreviewOPCtrl::CLivePreviewIterator>
{
    LiveCellView(CLivePreviewOPCtrl* op, int cell) : LiveVideoCellView(op, short(cell)) {}
    bool GroupDwell() const { return valid && it.IsCHGroupDwell(h); }
};

// The cell indexes of the view, in order, taken before f runs.
template <class F>
void ForEachLiveCell(CLiveVideoOPCtrl* op, F f)
{
    std::vector<int> cells;
    {
        CLiveVideoOPCtrl::CLiveVideoIterator it(op);
        while (it.HasNext())
            cells.push_back(it.GetIndex(it.GetNext()));
    }
    for (int cell : cells)
        f(cell);
}
