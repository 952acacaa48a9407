#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

#include "layer3_abstract/MyLock.h"
#include "platform/brasko/Brasko.h"

class QFrame;
class QTreeWidgetItem;
class CustomButton;
class BEXCheckBox;
class BEXMenu;
class VistaTreeWidget;

// The real-time alarm list below the views: every alarm start that a device reports, newest at
// the bottom, filtered by alarm type. A display only; it keeps nothing of the linkage rules.
class CInfoRealOutputViewTopWnd : public QWidget, public CAlarmStateObserver
{
    Q_OBJECT
public:
    struct ALARM_INFO_OUT {
        uint32_t time = 0; // seconds since 1970 when the tick took the alarm
        uint32_t alarmType = 0;
        QString source;
    };
    // Records kept for rebuilding the rows; also the bound of the pending queue.
    static constexpr int MAX_STORED = 3001;
    // The rows are rebuilt from the records when they reach this many.
    static constexpr int MAX_ROWS = 2 * MAX_STORED;

    explicit CInfoRealOutputViewTopWnd(QWidget* parent);
    ~CInfoRealOutputViewTopWnd() override;

    // libbrasko's thread: queues an alarm start.
    void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char state) override;

    QString GetAlarmSourceString(const ALARM_INDEX& index) const;
    static QColor GetColorByAlarmType(unsigned int type);
    bool IsShowTheAlarmType(unsigned int type) const;
    void FilterAlarmTypeList(unsigned int mask);
    void RefreshAlarmList();

    const std::deque<ALARM_INFO_OUT>& StoredAlarms() const { return m_stored; }
    unsigned int FilterMask() const { return m_mask; }
    VistaTreeWidget* List() const { return m_list; }
    BEXCheckBox* MotionBox() const { return m_motionBox; }
    BEXCheckBox* SensorBox() const { return m_sensorBox; }
    BEXCheckBox* VideoLossBox() const { return m_videoLossBox; }
    CustomButton* ClearButton() const { return m_clearButton; }
    // The queue's highest length and the alarms dropped because it was full.
    size_t GetLongestQueue();
    uint64_t GetDroppedCount();
    size_t GetPendingCount();

public slots:
    void slot_motionCheck(bool);
    void slot_sensorCheck(bool);
    void slot_videoLossCheck(bool);
    void slot_clear();
    void slot_timeout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    unsigned int MaskOfBoxes() const;
    QTreeWidgetItem* NewRow(const QString& time, const QString& source, unsigned int type) const;
    void RebuildRows();

    CLock m_lock; // the pending queue and its counters only
    std::deque<ALARM_INDEX> m_pending;
    size_t m_longestQueue = 0;
    uint64_t m_dropped = 0;
    uint64_t m_droppedUntold = 0;
    bool m_warned = false;
    std::chrono::steady_clock::time_point m_lastWarning;

    std::deque<ALARM_INFO_OUT> m_stored;
    unsigned int m_mask = 15;
    QTimer m_timer;

    QFrame* m_topBar = nullptr;
    CustomButton* m_clearButton = nullptr;
    BEXCheckBox* m_motionBox = nullptr;
    BEXCheckBox* m_sensorBox = nullptr;
    BEXCheckBox* m_videoLossBox = nullptr;
    VistaTreeWidget* m_list = nullptr;
    QWidget* m_bottomLine = nullptr;
    BEXMenu* m_menu = nullptr;
};
