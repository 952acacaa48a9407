// The video tile area of a live page: the cells of one live view with the layout toolbar, the
// floating cell toolbar, context menus, selection, zoom pan, exchange of cells by dragging, the
// dwell tick, and the cell functions (snapshot, talkback, PTZ, sound, zoom, stream choice,
// camera configuration) with the results of the cells' live streams.
#pragma once

#include <QHash>
#include <QMap>
#include <QPoint>
#include <QSharedPointer>
#include <QTimer>
#include <QVector>

#include "corvane/display/DecodeFrameData.h"
#include "corvane/display/Zanth_VideoBaseUI.h"
#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class CLivePreviewOPCtrl;
class CTXBar;
class PTZCtrlDlg;
class QAction;
class QMenu;
class QMimeData;
class TalkbackDlg;
class ToolbarButton;
class VideoGridSelectBox;
class VideoToolbar;

using LiveEvent = MV_INTERACTION_DEF::event_notify_param;
using FrameCopy = QSharedPointer<CDecodeFrameData>;

class Zanth_LiveVideoDisplayAndFuncUI : public Zanth_VideoBaseUI,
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

    Zanth_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewID);
    ~Zanth_LiveVideoDisplayAndFuncUI() override;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;
    bool CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A changed node may have changed capabilities: the cell toolbar asks again.
    void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack) override;

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;
    void Update(LiveEvent value, CSyncObservable<LiveEvent>* source) override;
    void Update(LiveEvent value, CObservable<LiveEvent>* source) override;

    // The snapshot file of a frame: the folder, the channel's full name made safe as a file
    // name component, the local date and time of the frame and its milliseconds.
    static QString SnapFileName(const QString& folder, const QString& fullName, quint64 frameTime);
    // `path`, or the first "<stem>_N.bmp" beside it that no file holds yet.
    static QString UnusedSnapPath(const QString& path);
    // The payload of a tile drag from the cell.
    QMimeData* BuildCellMime(int cell) const;
    // The texts of the cell's context menu, as it would be shown now.
    QStringList ContextMenuTexts(int cell);

    VideoToolbar* Toolbar() const { return m_toolbar; }
    VideoGridSelectBox* GridBox() const { return m_gridBox; }
    CTXBar* CellToolbar() const { return m_cellToolbar; }
    PTZCtrlDlg* PTZPanel() const { return m_ptz; }
    TalkbackDlg* Talkback() const { return m_talkback; }
    ToolbarButton* CloseAllButton() const { return m_closeAll; }
    QPoint PressPoint() const { return m_pressPoint; }
    // A tile drag was started since the last press.
    bool DragStarted() const { return m_dragStarted; }
    QMap<int, SnapInfo> SnapRequests();

signals:
    void hideGatherCtrl(bool hide);
    void sig_SnapPic(FrameCopy frame, tuint32 channel, int port);
    void sig_OPResultNotify(QVector<quint64> record);

public slots:
    void slot_clicked(ToolbarButton* button);
    void slot_selectedGrid(int count);
    void slot_ClosePreview();
    void slot_ExitFullScreen();
    void slot_OnTimer();
    void slot_FrameRepaint(int cell) override;
    void slot_DeleteNode(tuint32 channel) override;

    void slot_Snap();
    void slot_SnapPicture(FrameCopy frame, tuint32 channel, int port);
    void slot_PTZTalkBack();
    void slot_PTZTalkBack(quint32 node);
    void slot_PTZCtrl();
    void slot_OpenAudio();
    void slot_CloseAudio();
    void slot_AudioStatuChange(bool on);
    void slot_zoomOut();
    void slot_DispalyWithWindowSize();
    void slot_changeCHStream();
    void slot_CarmeraConfig();
    void slot_OPResultNotify(QVector<quint64> record);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void initAction();
    CViewElement* ViewElement() const;
    // The cell under a point of the tile area, -1 for none.
    int CellAt(const QPoint& point) const;
    QRect CellRect(int cell) const;
    void SelectCell(int cell);
    void PlaceCellToolbar(int cell);
    void UpdateCellToolbar(int cell);
    void UpdateAudioButtonsUnderPointer();
    void FillMenu(QMenu& menu, int cell);
    void AddStreamEntries(QMenu& menu, unsigned int channel, unsigned int present);
    void FailedVideo(CLivePreviewOPCtrl* op, int cell, const QVector<quint64>& r);
    void StartTileDrag(int cell);

    ToolbarButton* m_closeAll = nullptr;
    VideoToolbar* m_toolbar = nullptr;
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
    VideoGridSelectBox* m_gridBox = nullptr;
    int m_toolbarHeight = 40;
    unsigned int m_viewID;
    QPoint m_zoomPoint;
    QPoint m_curPoint;
    QPoint m_pressPoint;
    bool m_zoomPanning = false;
    bool m_dragStarted = false;
    QMap<int, SnapInfo> m_snaps;
    QString m_snapFolder;
    CLock m_snapLock;
    QTimer* m_resizeSettle = nullptr;
    int m_toolbarCell = -1;
    unsigned int m_toolbarChannel = 0;
};
