// What the live and alarm-preview tile areas share: the cells of one view over a live-video
// controller, the floating cell toolbar, the PTZ panel and talkback, the cell actions (close,
// camera configuration, snapshot, sound, zoom, stream choice), the snapshot requests and the
// results of the cells' live streams. GUI thread, but for the observer calls named so.
#pragma once

#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QVector>

#include <functional>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class CLiveVideoOPCtrl;
class CTXBar;
class CViewElement;
class PTZCtrlDlg;
class QAction;
class QMenu;
class TalkbackDlg;
struct tagBITMAPINFOHEADER;

using LiveEvent = MV_INTERACTION_DEF::event_notify_param;
using FrameCopy = QSharedPointer<CDecodeFrameData>;

class Zanth_LiveTileAreaBase : public Zanth_VideoBaseUI,
                               public CSyncObserver<CDecodeFrameData*>,
                               public CSyncObserver<LiveEvent>,
                               public CObserver<LiveEvent>
{
    Q_OBJECT
public:
    struct SnapInfo
    {
        unsigned int streamID = 0;
        int framesLeft = 0;
        unsigned int channel = 0;
        int port = 0; // the player the observer was added to
        const CSyncObservable<CDecodeFrameData*>* player = nullptr; // compared with a frame's source only
    };

    // `alarmView` goes to the PTZ panel, which then follows an alarm-preview view.
    Zanth_LiveTileAreaBase(QWidget* parent, unsigned int viewID, bool alarmView);
    ~Zanth_LiveTileAreaBase() override;

    // The snapshot file of a frame: the folder, the channel's full name made safe as a file
    // name component, the local date and time of the frame and its milliseconds.
    static QString SnapFileName(const QString& folder, const QString& fullName, quint64 frameTime);
    // `path`, or the first "<stem>_N.bmp" beside it that no file holds yet.
    static QString UnusedSnapPath(const QString& path);

    // The selected cell's channel and whether the user holds the right on it; `channel` is left
    // as it was without a channel.
    bool CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel);
    // The texts of the cell's context menu, as it would be shown now.
    QStringList ContextMenuTexts(int cell);
    QMap<int, SnapInfo> SnapRequests();
    CTXBar* CellToolbar() const { return m_cellToolbar; }
    PTZCtrlDlg* PTZPanel() const { return m_ptz; }
    TalkbackDlg* Talkback() const { return m_talkback; }

    // The stream's thread: the results go on to the GUI thread.
    void Update(LiveEvent value, CSyncObservable<LiveEvent>* source) override;
    // Cell resizes and ended sound of the view's sources.
    void Update(LiveEvent value, CObservable<LiveEvent>* source) override;

signals:
    void hideGatherCtrl(bool hide);
    void sig_SnapPic(FrameCopy frame, tuint32 channel, int key);
    void sig_OPResultNotify(QVector<quint64> record);

public slots:
    // The cell toolbar's seven.
    virtual void slot_ClosePreview();
    virtual void slot_Snap() = 0;
    virtual void slot_PTZCtrl();
    virtual void slot_PTZTalkBack() = 0;
    virtual void slot_CarmeraConfig();
    void slot_zoomOut();
    void slot_DispalyWithWindowSize();

    virtual void slot_ExitFullScreen();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_AudioStatuChange(bool on);
    void slot_SnapPicture(FrameCopy frame, tuint32 channel, int key);
    void slot_OPResultNotify(QVector<quint64> record);
    void slot_DeleteNode(tuint32 channel) override;

protected:
    // Selection and the start of a zoom pan; its end; a cell maximised.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    virtual void FillMenu(QMenu& menu, int cell) = 0;
    // The cell toolbar over the cell, placed anew.
    virtual void ShowCellToolbar(int cell) = 0;
    // A failed open of the cell's video (result 0x305).
    virtual void FailedVideo(int cell, const QVector<quint64>& r) = 0;
    // The results of sound tasks.
    virtual void AudioResult(unsigned int code, unsigned int task, const QVector<quint64>& r) = 0;
    // Writes the snapshot taken for `key` (the snapshot signal's key); false on failure.
    virtual bool WriteBitmap(int key, CDecodeFrameData& frame, const tagBITMAPINFOHEADER& header,
                             const QString& path) = 0;

    // An action of the tile area with the text of `id`, running `run`.
    QAction* NewAction(const char* id, std::function<void()> run);
    // The node's (full) name read into a cleared buffer of that size, null for an unknown node.
    static QString NodeName(unsigned int nodeID, bool full, int size = 128);
    CViewElement* ViewElement() const;
    // The view's controller, null while the view is built or torn down.
    CLiveVideoOPCtrl* CellCtrl() const;
    int SelectedCell() const;
    // The cell under a point of the tile area, -1 for none.
    int CellAt(const QPoint& point) const;
    QRect CellRect(int cell) const;
    void SelectCell(int cell);
    void UpdateAudioButtonsUnderPointer();
    // A zoom pan step while the left button is held; false when no pan runs.
    bool PanZoom(QMouseEvent* event);
    // The stream entries of the cell's channel, `present` checked.
    void AddStreamEntries(QMenu& menu, unsigned int channel, unsigned int present);
    // The entries of a cell that shows a picture.
    void AddPictureEntries(QMenu& menu, unsigned int channel, unsigned int streamType, bool audioOpened);
    // The stream type of the entry for the selected cell.
    void ChangeSelectedStream(QAction* action);
    // The right check of talkback with the device, then the dialog.
    void OpenTalkback(unsigned int device, const QString& deviceName);
    // A request of `frames` pictures of the cell, replacing the cell's earlier one.
    void AddSnapRequest(int cell, int frames);
    // Takes the tile area off its sources; each derived destructor calls it first.
    void LeaveSources();

    unsigned int m_viewID;
    CTXBar* m_cellToolbar = nullptr;
    QAction* m_closePreview = nullptr;
    QAction* m_cameraConfig = nullptr;
    QAction* m_snap = nullptr;
    QAction* m_talk = nullptr;
    QAction* m_ptzCtrl = nullptr;
    QAction* m_closeAudio = nullptr;
    QAction* m_openAudio = nullptr;
    PTZCtrlDlg* m_ptz = nullptr;
    TalkbackDlg* m_talkback = nullptr;
    QPoint m_pressPoint;
    QPoint m_panPoint;
    bool m_panning = false;
    QMap<int, SnapInfo> m_snaps;
    QString m_snapFolder;
    CLock m_snapLock;

private:
    void VideoResult(CLiveVideoOPCtrl* op, int cell, unsigned int code, const QVector<quint64>& r,
                     const QString& errorText);
};
