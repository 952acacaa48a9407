// The voice-broadcast dialog: the microphone's audio sent to several devices at once.
#pragma once

#include <list>
#include <map>

#include "corvane/display/EncodeProc.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "quillet/StreamCtrl.h"

class AdaptImage;
class BEXPushButton;
class CAppLiveAndTalkbackStreamCtrl;
class CAudioDeviceManager;
class CustomButton;
class QLabel;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class BroadcastDlg : public CustomDialog,
                     public CSyncObserver<CEncodeFrameData*>,
                     public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                     public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                     public CStreamCaptureObserver
{
    Q_OBJECT
public:
    enum : unsigned int { ERROR_NOT_CONNECTED = 0x20000017u };

    explicit BroadcastDlg(QWidget* parent);
    ~BroadcastDlg() override;

    // Encoded microphone frames, on the audio input thread.
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>* source) override;
    // Stream events of the stream controller, on its threads.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Sound taken over, on the GUI thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Device audio of talk and broadcast streams, on the network library's thread.
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;

    // Appends a row for each device node (no picker); false for a node that is gone or no device.
    bool AddDeviceRow(unsigned int nodeID);

    // Views of the tables, read under the dialog lock.
    std::map<unsigned int, unsigned int> StreamTable();
    std::map<unsigned int, unsigned int> RequestTable();
    std::map<unsigned int, unsigned int> EngineOutTable();
    std::map<unsigned int, unsigned int> EngineNodeTable();
    bool HoldsCapture() const { return m_holdsCapture; }

    VistaTreeWidget* deviceList() const { return m_list; }
    CustomButton* addButton() const { return m_add; }
    CustomButton* removeButton() const { return m_remove; }
    BEXPushButton* startButton() const { return m_start; }
    BEXPushButton* stopButton() const { return m_stop; }
    // The status text of the device's row; empty without a row.
    QString RowState(unsigned int nodeID) const;

public slots:
    void slot_addDevice();
    void slot_deleteDevice();
    void OnBnClickedBeginBroadcask();
    void OnBnClickedBtnEndBroadcask();
    void slot_itemSelectionChanged();
    void slot_startBroadcast();
    void slot_stopBroadcast();
    void OnNetEventNotify(void* block);
    void OnAudioDeviceMessage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void initWidget();
    bool OpenDevBroadcast(unsigned int nodeID);
    void UpdateBroadcastState(unsigned int nodeID, const QString& text);
    void ClearStream(unsigned int nodeID, unsigned int streamID);
    // Takes the microphone unless the dialog holds it; false when it is busy (after the message).
    bool TakeCapture(bool testSound);
    // Releases the microphone when the dialog holds it and no device is in the broadcast.
    void ReleaseCaptureIfIdle();
    void StartOne(unsigned int nodeID);
    QTreeWidgetItem* RowOf(unsigned int nodeID) const;

    std::map<unsigned int, unsigned int> m_streams;    // stream ID -> node ID
    CLock m_lock;
    std::map<unsigned int, unsigned int> m_requests;   // node ID -> stream ID
    std::map<unsigned int, unsigned int> m_engineOut;  // engine ID -> output stream ID
    std::map<unsigned int, unsigned int> m_engineNode; // engine ID -> node ID
    bool m_holdsCapture = false;
    bool m_observingAudio = false;

    StretchImage* m_top = nullptr;
    QLabel* m_title = nullptr;
    AdaptImage* m_tip = nullptr;
    QLabel* m_description = nullptr;
    StretchImage* m_toolStrip = nullptr;
    CustomButton* m_add = nullptr;
    CustomButton* m_remove = nullptr;
    VistaTreeWidget* m_list = nullptr;
    BEXPushButton* m_start = nullptr;
    BEXPushButton* m_stop = nullptr;

    CAppLiveAndTalkbackStreamCtrl* m_streamCtrl;
    CAudioDeviceManager* m_audio;
};
