// The video tile area of a live page: the cells of one live view with the layout toolbar, the
// floating cell toolbar, context menus, selection, zoom pan, exchange of cells by dragging, the
// dwell tick, and the cell functions (snapshot, talkback, PTZ, sound, zoom, stream choice,
// camera configuration) with the results of the cells' live streams.
#pragma once

#include <QPoint>
#include <QTimer>

#include "corvane/live/Zanth_LiveTileAreaBase.h"

class CLivePreviewOPCtrl;
class QMimeData;
class ToolbarButton;
class VideoGridSelectBox;
class VideoToolbar;

class Zanth_LiveVideoDisplayAndFuncUI : public Zanth_LiveTileAreaBase
{
    Q_OBJECT
public:
    Zanth_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewID);
    ~Zanth_LiveVideoDisplayAndFuncUI() override;

    using Zanth_LiveTileAreaBase::Update;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // A changed node may have changed capabilities: the cell toolbar asks again.
    void ModifyItem(const CLocalNode* old, const CLocalNode* node, CConfigPack& pack) override;

    void Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source) override;

    // The payload of a tile drag from the cell.
    QMimeData* BuildCellMime(int cell) const;

    VideoToolbar* Toolbar() const { return m_toolbar; }
    VideoGridSelectBox* GridBox() const { return m_gridBox; }
    ToolbarButton* CloseAllButton() const { return m_closeAll; }
    QPoint PressPoint() const { return m_pressPoint; }
    // A tile drag was started since the last press.
    bool DragStarted() const { return m_dragStarted; }

public slots:
    void slot_clicked(ToolbarButton* button);
    void slot_selectedGrid(int count);
    void slot_ExitFullScreen() override;
    void slot_OnTimer();
    void slot_FrameRepaint(int cell) override;

    void slot_Snap() override;
    void slot_PTZTalkBack() override;
    void slot_PTZTalkBack(quint32 node);
    void slot_changeCHStream();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void FillMenu(QMenu& menu, int cell) override;
    void ShowCellToolbar(int cell) override;
    // A busy device is asked for the next stream type, the cell keeping its dwell and record.
    void FailedVideo(int cell, const QVector<quint64>& r) override;
    // A failed sound closes each cell's sound with its message.
    void AudioResult(unsigned int code, unsigned int task, const QVector<quint64>& r) override;
    // Through the player the request was made on, wherever its cell has moved since.
    bool WriteBitmap(int port, CDecodeFrameData& frame, const tagBITMAPINFOHEADER& header,
                     const QString& path) override;

private:
    void PlaceCellToolbar(int cell);
    void UpdateCellToolbar(int cell);
    void StartTileDrag(int cell);

    ToolbarButton* m_closeAll = nullptr;
    VideoToolbar* m_toolbar = nullptr;
    VideoGridSelectBox* m_gridBox = nullptr;
    int m_toolbarHeight = 40;
    bool m_dragStarted = false;
    QTimer* m_resizeSettle = nullptr;
    int m_toolbarCell = -1;
    unsigned int m_toolbarChannel = 0;
};
