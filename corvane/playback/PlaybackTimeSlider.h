// The time scale of the playback pages: a ruler of one day and one row of recordings per cell,
// each with a play-position handle and an optional backup span. An observable of view events
// (0xB01 a row chosen, word 3 the row; 0xB02 a time set by hand, word 2 the second of the day,
// word 3 the row).
#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QLabel>
#include <QTime>

#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"

class BEXButton;
class BEXMenu;
class BEXScrollArea;
class BEXTimeEdit;
class QAction;

namespace PLAYBACK {

enum { EVENT_ROW_SELECTED = 0xB01, EVENT_HAND_SET_POS = 0xB02 };
enum { VISIBLE_TICKS = 120, ROW_HEIGHT = 26, STRIP_LEFT = 25 };

struct ScaleParam
{
    double pixelsPerTick = 6.0;
    int minutesPerTick = 12;
    int firstTick = 0;
    int tickCount = 120;
    int origin = 17;
};

// Seconds of the day to x in a strip, and back (the x is clamped to the visible span's time).
int TimeToPosition(const ScaleParam& p, int seconds);
int PositionToTime(const ScaleParam& p, int x);
// First visible tick kept inside the day, minutes per tick inside 1..12.
void ClampScale(ScaleParam& p);
// The colour of a record type: the first of sensor, motion, fifth, schedule, manual that is set.
QColor GetTypeColor(unsigned int type);

// The 3-pixel play-position marker of a row.
class ChannelHandle : public QLabel
{
    Q_OBJECT
public:
    explicit ChannelHandle(QWidget* parent);

signals:
    void sig_enter();
    void sig_leave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class ScaleHeaderItem : public QLabel
{
    Q_OBJECT
public:
    using ScaleParam = PLAYBACK::ScaleParam;
    explicit ScaleHeaderItem(QWidget* parent);
    const ScaleParam& param() const { return m_param; }
    // Recentres on the time when it lies outside the visible span.
    void CenterOn(int seconds);

signals:
    void sig_ResetScale(const PLAYBACK::ScaleParam& param);
    void sig_Zoom();

public slots:
    void slot_ScaleMoveLeft();
    void slot_ScaleMoveRight();
    void slot_ZoomInScale();
    void slot_ZoomOutScale();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Zoom(int step);
    void Commit();

    ScaleParam m_param;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_pressFirst = 0;
};

class ScaleHeader : public QLabel
{
    Q_OBJECT
public:
    explicit ScaleHeader(QWidget* parent);
    ScaleHeaderItem* item() const { return m_item; }
    BEXButton* moveLeftButton() const { return m_left; }
    BEXButton* moveRightButton() const { return m_right; }
    BEXButton* zoomInButton() const { return m_zoomIn; }
    BEXButton* zoomOutButton() const { return m_zoomOut; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXButton* m_left;
    BEXButton* m_right;
    BEXButton* m_zoomIn;
    BEXButton* m_zoomOut;
    ScaleHeaderItem* m_item;
};

class ScaleChannelItem : public QLabel
{
    Q_OBJECT
public:
    struct ChannelParam
    {
        unsigned int row = 0;
        QDate eventDate;
        int currentTime = 0;
        int backupBegin = -1;
        int backupEnd = -1;
        unsigned int nodeID = 0;
        QList<MV_INTERACTION_DEF::_event_info> events;
        QString tips;
    };

    ScaleChannelItem(unsigned int row, QWidget* parent);
    ~ScaleChannelItem() override;

    ChannelParam& channel() { return m_channel; }
    const ChannelParam& channel() const { return m_channel; }
    const ScaleParam& scale() const { return m_scale; }
    ChannelHandle* handle() const { return m_handle; }
    QLabel* tipLabel() const { return m_tip; }
    BEXMenu* menu() const { return m_menu; }
    bool isSelected() const { return m_selected; }
    bool isDragging() const { return m_dragging; }
    void setHandleEnabled(bool enabled);
    bool isHandleEnabled() const { return m_handleEnabled; }
    void setTips(const QString& text);
    void UpdatePositon();
    int TimeToPosition(int seconds) const { return PLAYBACK::TimeToPosition(m_scale, seconds); }
    int PositionToTime(int x) const { return PLAYBACK::PositionToTime(m_scale, x); }

signals:
    void sig_Selected(int row);
    void sig_HandSetPlayPos(unsigned int seconds, int row);

public slots:
    void slot_ResetScale(const PLAYBACK::ScaleParam& param);
    void slot_UpdateTime(int seconds);
    void slot_SelectChange(int row);
    void slot_SetBackupBeginTime();
    void slot_SetBackupEndTime();
    void slot_ToggledSetTime();
    void slot_EnterHandle();
    void slot_LeaveHandle();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PressAt(int x);
    void ShowTimeTip();
    int SpanRight() const;

    ChannelHandle* m_handle;
    ChannelParam m_channel;
    ScaleParam m_scale{1.0, 1, 0, 100, 0};
    BEXMenu* m_menu;
    QAction* m_setTime;
    QLabel* m_tip;
    bool m_selected = false;
    bool m_dragging = false;
    bool m_handleEnabled = true;
};

class ScaleChannel : public QLabel
{
    Q_OBJECT
public:
    struct ItemData
    {
        QLabel* number = nullptr;
        QLabel* line = nullptr;
        ScaleChannelItem* item = nullptr;
    };

    explicit ScaleChannel(QWidget* parent);
    int count() const { return m_shown.size(); }
    // Shown row i, or the pooled row that comes back as row i; null beyond.
    ScaleChannelItem* itemAtIndex(int index) const;
    ScaleChannelItem* currentItem() const;
    // Shows a row again from the pool or makes one; *made tells which.
    ScaleChannelItem* pushChannel(bool* made);
    void popChannel();

signals:
    void sig_Selected(int row);

public slots:
    void slot_SelectChange(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place(const ItemData& data, int row);

    QList<ItemData> m_shown;
    QList<ItemData> m_pool;
};

} // namespace PLAYBACK

// The modal "hh:mm:ss" input of a row's context menu.
class PB_InputTimeDlg : public CustomDialog
{
    Q_OBJECT
public:
    explicit PB_InputTimeDlg(QWidget* parent = nullptr);
    QTime time() const;
    BEXTimeEdit* edit() const { return m_edit; }

public slots:
    void slot_enter();
    void slot_cancel();

private:
    BEXTimeEdit* m_edit;
};

class PlaybackTimeSlider : public QLabel, public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    using Event = MV_INTERACTION_DEF::_event_info;
    explicit PlaybackTimeSlider(QWidget* parent = nullptr);
    ~PlaybackTimeSlider() override;

    void resetByCount(int count, bool disable);
    bool appendChannelEvent(const Event& event);
    bool appendChannelEvent(int row, const Event& event);
    bool resetChannelEvent(const QList<Event>& events);
    bool resetChannelEvent(int row, const QList<Event>& events);
    bool clearChannelEvent();
    bool clearChannelEvent(int row);
    bool hasChannelEvent() const;
    bool hasChannelEvent(int row) const;
    void SetEventDate(const QDate& day);
    void SetEventDate(int row, const QDate& day);
    QDate GetEventDate() const;
    QDate GetEventDate(int row) const;
    unsigned int GetChannelEventFirstTime(int row) const;
    unsigned int GetChannelEventLastTime(int row) const;
    void setChannelNodeId(unsigned int node);
    void setChannelNodeId(unsigned int node, int row);
    void SelectChannel(int row);
    void AdjustChannelVisible(int row);
    void AdjustPosTimeVisible(unsigned int seconds);
    void UpdateCurrentTimeByFrame(int row, unsigned int seconds);
    unsigned int GetChannelCurTime() const;
    unsigned int GetChannelCurTime(int row) const;
    void SetChannelTips(int row, const QString& text);

    // The observer list under the slider's lock.
    void AddObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void DeleteObserver(CObserver<MV_INTERACTION_DEF::event_notify_param>* observer);
    void ClearAllOberver();
    void NotifyObserver(MV_INTERACTION_DEF::event_notify_param param);

    PLAYBACK::ScaleHeader* header() const { return m_header; }
    PLAYBACK::ScaleChannel* channels() const { return m_channels; }
    BEXScrollArea* scrollArea() const { return m_scroll; }
    PLAYBACK::ScaleChannelItem* row(int index) const { return m_channels->itemAtIndex(index); }

public slots:
    void slot_SetBackupBeginTime();
    void slot_SetBackupEndTime();
    void slot_SetBackupBeginTime(int row);
    void slot_SetBackupEndTime(int row);
    void slot_ClickedChannel(int row);
    void slot_HandSetPlayPos(unsigned int seconds, int row);
    void slot_ScaleZoom();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PLAYBACK::ScaleHeader* m_header;
    BEXScrollArea* m_scroll;
    PLAYBACK::ScaleChannel* m_channels;
    CLock m_lock;
};
