// Operation control of an alarm-preview view: its 25 windows over the live-video cells, the
// choice of the window for an alarm's camera (the first free one of the layout, else the next in
// turn), and the per-window pass-throughs of the tile area. GUI thread only.
#pragma once

#include <QString>

#include <list>
#include <utility>

#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/views/ViewAbstractFactory.h"

class CDecodeFrameData;
class CHelperBase;
struct tagBITMAPINFOHEADER;
template <class T>
class CSyncObserver;

class CAlarmPreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    enum : unsigned int { ELEMENT_DISPLAY = 0x4003, WINDOWS = 25, ERROR_OPEN_REFUSED = 0x20000002u };

    // A walk over a copy of the windows' records, taken when it is made.
    class CAlarmPreviewIterator
    {
    public:
        explicit CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl);
        CAlarmPreviewIterator(CAlarmPreviewOPCtrl* ctrl, int window);

        bool HasNext() const;
        // Moves to the next window; the window comes from GetIndex.
        unsigned int GetNext();
        int GetIndex(unsigned int = 0xFFFFFFFFu) const;
        bool IsAttached(unsigned int) const;
        bool GetChannelID(unsigned int, unsigned int& id) const;
        bool GetPlayPort(int& port) const;
        bool GetTaskStreamID(unsigned int& id) const;
        bool GetTaskAudioStreamID(unsigned int, unsigned int& id) const;
        bool IsAudioOpened(unsigned int) const;
        bool IsHasImage(unsigned int) const;
        VEYRA_DEFINE::OSSIC_STREAM_TYPE GetStreamType(unsigned int) const;
        bool IsZoomIn(unsigned int) const;
        bool IsStartManualRec(unsigned int) const { return false; }

    private:
        typedef std::list<std::pair<int, _Preview_Image_info_>> Copy;
        const _Preview_Image_info_* Current() const;
        int Port() const;

        CAlarmPreviewOPCtrl* m_ctrl;
        Copy m_copy;
        Copy::const_iterator m_cur;
        Copy::const_iterator m_next;
    };

    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;
    using CLiveVideoOPCtrl::Initial;
    using CLiveVideoOPCtrl::OpenStream;

    explicit CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* logHook = nullptr);
    ~CAlarmPreviewOPCtrl() override;

    bool Initial(CViewElement* element) override;
    void Quit() override;
    bool LoadInfo() override;
    bool SaveInfo() override { return true; }
    bool Resume() override { return true; }
    bool Suspend() override { return true; }
    // Windows of this view are never swapped.
    void SwapFrame(int, int) override {}

    // The window the camera opened in, or -1 with the last error 0x20000002.
    int OpenStream(unsigned int nodeID);
    // Reopens the window's channel with another stream type, its sound coming back after.
    void ChangeCHStream(int window, VEYRA_DEFINE::OSSIC_STREAM_TYPE type);
    // The layout of the stored settings, applied at once.
    void ApplyStoredLayout();

    // Pass-throughs on the window's player port; false (0) without one.
    bool ZoomIn(int window, int level);
    bool ZoomReset(int window);
    bool ZoomMove(int window, int dx, int dy);
    bool SetStateText(int window, const QString& text);
    bool SetStateImage(int window, int image, signed char show);
    bool ClearAllStateImage(int window);
    bool ConvertToBMPFile(int window, const unsigned char* data, int length, tagBITMAPINFOHEADER header, QString path);
    // The port's stream task once the observer is added, else 0.
    unsigned int AddObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int window, CSyncObserver<CDecodeFrameData*>* observer);
    // The alarm view records nothing by hand.
    bool StartManualRecord(int) { return false; }
    void StopManualRecord(int) {}

    int RoundRobinIndex() const { return m_roundRobin; }

private:
    int m_roundRobin = -1;
};
