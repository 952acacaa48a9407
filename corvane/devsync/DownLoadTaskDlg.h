// The list of the running backup downloads with their progress, and its status-bar label.
#pragma once

#include <functional>

#include <QLabel>
#include <QList>
#include <QMenu>
#include <QString>

#include "layer3_abstract/Singleton.h"
#include "tandrel/UpdateOperator.h"

class BEXCheckBox;
class CheckBoxHeaderView;
class CustomButton;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class DownLoadTaskDlg : public QMenu, public CSingleton<DownLoadTaskDlg>, public CUpdateOperator
{
    Q_OBJECT
public:
    struct TaskInfo
    {
        unsigned int streamID = 0;
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned long long added = 0; // wall clock, milliseconds since 1970
    };

    // Who stops a download (the backup page): (stream, 0) stops it, (stream, channel) only when it
    // belongs to the channel; and who stops every download left once the listed ones are stopped.
    using StopOne = std::function<bool(unsigned int stream, unsigned int channel)>;
    using StopRest = std::function<void()>;

    DownLoadTaskDlg();
    ~DownLoadTaskDlg() override;

    void Start() {}
    // Stops every download, listed or not yet listed.
    void Stop();
    void SetStopHandlers(StopOne one, StopRest rest);

    void AddDownloadTask(unsigned int streamID, unsigned long long start, unsigned long long end);
    void RemoveDownloadTask(unsigned int streamID);
    void RemoveAllDownloadTask();
    void UpdatePercentByFrameTime(unsigned int streamID, unsigned long long frameTime);

    // "25.00%" of the part of [start, end] up to t, t clamped into the range.
    static QString PercentText(unsigned long long start, unsigned long long end, unsigned long long t);
    // "hh:mm:ss" of elapsed milliseconds, hours not wrapped.
    static QString ElapsedText(unsigned long long ms);
    // Tests: the wall clock in milliseconds since 1970.
    static void SetClock(unsigned long long (*now)());

    int count() const { return m_tasks.size(); }
    VistaTreeWidget* tree() const { return m_tree; }
    CustomButton* stopButton() const { return m_stop; }
    BEXCheckBox* headerBox() const { return m_headerBox; }

    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;

signals:
    void sig_ProcessStopDownload(quint32 channel);

public slots:
    void slot_StopDownload();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_enableBtn(QTreeWidgetItem* item);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_temSelectionChanged();
    void slot_ProcessStopDownload(quint32 channel);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowOf(unsigned int streamID) const;
    QList<unsigned int> Streams(bool checkedOnly) const;
    // The stop button enabled and the header box checked from the ticked rows.
    void SyncStop();
    bool StopStream(unsigned int stream, unsigned int channel);

    StretchImage* m_band;
    CustomButton* m_stop;
    BEXCheckBox* m_headerBox;
    CheckBoxHeaderView* m_header;
    VistaTreeWidget* m_tree;
    QList<TaskInfo> m_tasks;
    StopOne m_stopOne;
    StopRest m_stopRest;
};
