// The cells of one display grid bound to live streams: which channel each cell shows with which
// stream, putting a channel into a cell and taking it out, following a cell's size, and the one
// cell whose audio is heard. Base of the live and alarm-preview controls. GUI thread only.
#pragma once

#include <QColor>
#include <QString>

#include <list>
#include <map>
#include <utility>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/VeyraDefine.h"

class CAppLiveAndTalkbackStreamCtrl;
class CAudioDeviceManager;
class CDecodeFrameData;
class CHelperBase;
class CPlayerManager;
class CVideoDisplayWndManager;
class QWidget;
struct tagBITMAPINFOHEADER;
template <class T>
class CSyncObserver;

class CLiveVideoOPCtrl : public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum : unsigned int {
        EVENT_NO_LIVE_RIGHT = 0x311,
        ERROR_NO_OBJECT = 0x20000002u,
        ERROR_NOT_ONLINE = 0x20000017u,
        ERROR_NOT_SUPPORTED = 0x20000020u,
        ERROR_DEVICE_BUSY = 0x20000021u,
        ERROR_NO_LIVE_RIGHT = 0x20000029u,
        MODE_ON_DEMAND = 1,
        MODE_IN_LAYOUT = 256
    };

    struct _Preview_Image_info_
    {
        unsigned int opened = 0;
        unsigned int mode = MODE_ON_DEMAND;
        unsigned int nodeID = 0;
        unsigned int streamType = 0;
        unsigned int recordHandle = 0;
    };
    typedef std::map<int, _Preview_Image_info_> CellTable;

    // A walk over a copy of the cell records, taken when it is made; the queries answer for the
    // cell it stands on, whatever their first argument.
    class CLiveVideoIterator
    {
    public:
        explicit CLiveVideoIterator(CLiveVideoOPCtrl* ctrl);
        CLiveVideoIterator(CLiveVideoOPCtrl* ctrl, int cell);

        bool HasNext() const;
        // Moves to the next cell. Carries nothing: the cell comes from GetIndex.
        unsigned int GetNext();
        int GetIndex(unsigned int = 0xFFFFFFFFu) const;

        bool GetPlayPort(int& port) const;
        bool GetTaskStreamID(unsigned int& id) const;
        bool GetTaskAudioStreamID(unsigned int, unsigned int& id) const;
        bool IsAudioOpened(unsigned int) const;
        bool IsAttached(unsigned int) const;
        bool IsHasImage(unsigned int) const;
        VEYRA_DEFINE::OSSIC_STREAM_TYPE GetStreamType(unsigned int) const;
        bool GetChannelID(unsigned int, unsigned int& id) const;
        bool IsZoomIn(unsigned int) const;
        bool IsStartManualRec(unsigned int) const;

    protected:
        typedef std::list<std::pair<int, _Preview_Image_info_>> Copy;
        const _Preview_Image_info_* Current() const;
        int Port() const;

        CLiveVideoOPCtrl* m_ctrl;
        Copy m_copy;
        std::list<int> m_dwellCells; // attached without a channel of their own (a derived view's dwell)
        Copy::const_iterator m_cur;
        Copy::const_iterator m_next;
    };

    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;

    explicit CLiveVideoOPCtrl(CHelperBase* hook = nullptr);
    virtual ~CLiveVideoOPCtrl();

    virtual bool Initial(QWidget* parent, QColor colour, int cells, signed char option);
    virtual void Quit();
    virtual bool OpenCHStream(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, int cell);
    virtual void CloseStream(int cell);
    virtual void CloseAllStream();
    virtual void SwapFrame(int from, int to);
    virtual int GetAttachedCount();
    virtual void CloseStream(unsigned int nodeID, std::list<int>& cells);

    // The previous number of cells.
    int SetDivideMode(int cells);
    // False only for a negative cell.
    bool OpenStream(unsigned int nodeID, int cell);
    bool ResetStream(int cell);
    bool ResetAllStream();
    bool OpenAudio(int cell);
    void CloseAudio(int cell);
    bool SaveAudioFlag(signed char all, int cell);
    bool RestoreAudioByFlag();
    void ClearAudioFlagInfo() { m_audioCell = -1; }
    void ClearAudioFlagInfo(int cell)
    {
        if (m_audioCell == cell)
            m_audioCell = -1;
    }

    // Reopens the cell's channel with another stream type through the close and open of the view;
    // the cell's sound comes back after.
    void ChangeCHStream(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type);
    // Player pass-throughs on the cell's port; false (0) without a port.
    bool ZoomIn(int cell, int factor);
    bool ZoomReset(int cell);
    bool ZoomMove(int cell, int dx, int dy);
    bool RefreshPlay(int cell);
    bool SetStateText(int cell, const QString& text);
    bool SetStateImage(int cell, int image, signed char flag);
    bool ClearAllStateImage(int cell);
    bool ConvertToBMPFile(int cell, const unsigned char* data, int length, tagBITMAPINFOHEADER header, QString path);
    // The cell's live task ID once the observer is added, else 0.
    unsigned int AddObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer);
    void DeleteObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer);

    // Reopens an opened cell's channel with another stream type, keeping the cell's record (opened
    // flag, channel, mode, record handle); the cell's audio comes back after the new stream opens.
    bool ReopenCHStream(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type);
    // A failed open of the cell's video with that type and error: a busy device is asked for the
    // next stream type. True when the failure is to be shown (no other type to try).
    bool ReopenOnOpenFailure(int cell, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, unsigned int error);

    CVideoDisplayWndManager* GetDisplayWndManager() const { return m_display; }
    CPlayerManager* GetPlayerManager() const { return m_players; }
    const CellTable& Cells() const { return m_cells; }
    int AudioCell() const { return m_audioCell; }
    // The cell's player port (0 for none) and that port's live task ID (0 for none).
    int PortOf(int cell) const;
    unsigned int TaskOf(int cell) const;

protected:
    // The cell's record, made on demand.
    _Preview_Image_info_& Record(int cell) { return m_cells[cell]; }
    bool ExecuteOpenCHStreamOP(unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type, int cell);
    bool ExecuteCloseCHStreamOP(int cell);
    void SetCellCursor(int cell, Qt::CursorShape shape);
    // Closes the running stream and opens the same channel with the new type, keeping the record.
    bool ReplaceStream(int cell, unsigned int nodeID, VEYRA_DEFINE::OSSIC_STREAM_TYPE type);
    void Notify(unsigned int code, unsigned long long word2);
    // The cell whose sound comes back after its reopen, with the channel it was heard on.
    void RememberAudio(int cell);

    CVideoDisplayWndManager* m_display;
    CPlayerManager* m_players;
    CAudioDeviceManager* m_audio;
    CAppLiveAndTalkbackStreamCtrl* m_streams;
    CellTable m_cells;
    CHelperBase* m_hook;
    int m_audioCell = -1;
    unsigned int m_audioNode = 0;
    signed char m_attachOption = 1;
};
