// The backup-by-time page: checked channels, a range of one day and record types; searches draw
// the found recordings per channel, downloads go into a chosen folder through the task helper.
// One process-wide instance, a window of its own.
#pragma once

#include <QList>
#include <QString>

#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/PlaybackRecords.h"
#include "corvane/views/CustomLayerDialog.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

class AreaChannelTree;
class BEXCheckBox;
class BEXDateTimeEdit;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class CBackupOpHelper;
class PlaybackTimeSlider;

class PBBackupByTime : public CustomLayerDialog,
                       public CSingleton<PBBackupByTime>,
                       public PopupToolHelper,
                       public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                       public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    enum { ELEMENT_ID = 0xf000 };

    explicit PBBackupByTime(QWidget* parent = nullptr);
    ~PBBackupByTime() override;

    // Stops one download; with a channel only when the download is of that channel.
    bool StopDownload(unsigned int streamID);
    bool StopDownload(unsigned int streamID, unsigned int channel);
    // Stops every download of the task helper (listed or not).
    void StopAllDownloads();

    // The mask of the ticked record types (0xFF for all four), 0 for none.
    unsigned int GetEventMask() const;
    // The checks before a search or download; shows the first failure.
    bool CheckParamVaild();

    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    AreaChannelTree* tree() const { return m_tree; }
    BEXDateTimeEdit* startEdit() const { return m_startEdit; }
    BEXDateTimeEdit* endEdit() const { return m_endEdit; }
    BEXCheckBox* typeBox(int i) const { return m_types[i]; }
    BEXPushButton* searchButton() const { return m_search; }
    BEXPushButton* downloadButton() const { return m_download; }
    PlaybackTimeSlider* timeSlider() const { return m_slider; }
    CBackupOpHelper* helper() const { return m_helper; }
    const QList<unsigned int>& listedChannels() const { return m_channels; }
    // Tests: the folder the path dialog would give (empty: the dialog runs).
    void SetTargetFolderForTests(const QString& folder) { m_testFolder = folder; }

signals:
    void sig_StringMsg(QString* text);
    void sig_DeviceEventDataReach(tuint32 task, tuint32 channel);
    void sig_ProcessRequestResult(tuint32 code, tuint_ptr record);
    void sig_PrecessBackupResult(tuint32 result, tuint_ptr param);
    void sig_NoRecordData(tuint32 search, int window, tuint32 channel, int draw);

public slots:
    void slot_SearchRecord();
    void slot_Download();
    void slot_StringMsg(QString* text);
    void slot_NotifyDeviceEventDataReach(tuint32 task, tuint32 channel);
    void slot_ProcessRequestResult(tuint32 code, tuint_ptr record);
    void slot_ProcessBackupResult(tuint32 result, tuint_ptr param);
    void slot_NoRecordData(tuint32 search, int window, tuint32 channel, int draw);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QList<unsigned int> CheckedChannels() const;
    void DeleteDisplaySearches();
    QString TaskFilePath(unsigned int stream, bool folderOnly) const;

    AreaChannelTree* m_tree;
    BEXLabel* m_startLabel;
    BEXLabel* m_endLabel;
    BEXDateTimeEdit* m_startEdit;
    BEXDateTimeEdit* m_endEdit;
    BEXCheckBox* m_types[4]; // manual, motion, schedule, sensor
    BEXPushButton* m_search;
    BEXPushButton* m_download;
    PlaybackTimeSlider* m_slider;
    QList<unsigned int> m_channels;
    // The page's own display searches, deleted at the next search and when hidden.
    QList<unsigned int> m_searches;
    CBackupOpHelper* m_helper;
    QString m_testFolder;
};

// The target-path dialog of a download.
class PBPathShowAndModify : public CustomDialog
{
    Q_OBJECT
public:
    explicit PBPathShowAndModify(QWidget* parent = nullptr);
    QString path() const;
    BEXLineEdit* field() const { return m_path; }

public slots:
    void slot_browse();
    void slot_enter();

private:
    BEXLineEdit* m_path;
};
