// Two-way talk with one device: the device's audio is played, the microphone's is sent to it.
#pragma once

#include <atomic>

#include "corvane/display/EncodeProc.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/widgets/CustomFrame.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "layer3_abstract/Observer.h"
#include "quillet/StreamCtrl.h"

class AdaptImage;
class BEXPushButton;
class CAppLiveAndTalkbackStreamCtrl;
class CAudioDeviceManager;
class QLabel;
class StretchImage;

class TalkbackDlg : public CustomDialog,
                    public PopupToolHelper,
                    public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                    public CSyncObserver<CEncodeFrameData*>,
                    public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                    public CStreamCaptureObserver
{
    Q_OBJECT
public:
    enum : unsigned int { TALK_STREAM = 8, ERROR_CAPTURE_FAILED = 0x20000002u, ERROR_NODE_GONE = 0x2000000Bu };

    explicit TalkbackDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TalkbackDlg() override;

    // False and nothing else for the node already attached; otherwise ends the running talk and
    // requests one with the device.
    bool AttachNode(unsigned int deviceID);
    void StartTalkback();
    // Gives back what the open talk holds, in reverse order, and destroys the stream.
    void StopTalkback();

    // Device audio of the talk stream, on the network library's thread.
    void StreamCapture(unsigned int streamID, const char* data, unsigned long length, unsigned int flag) override;
    // Stream results of the stream controller, on its threads.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Sound taken over, on the GUI thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Encoded microphone frames, on the audio input thread.
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>* source) override;

    unsigned int NodeID() const { return m_nodeID; }
    unsigned int TaskID() const { return m_taskID; }
    unsigned int OutStreamID() const { return m_outStreamID; }
    unsigned int EngineID() const { return m_engineID; }
    QLabel* stateLabel() const { return m_state; }
    BEXPushButton* closeTalkButton() const { return m_close; }

signals:
    void sig_OPAudioDeviceNotify();

public slots:
    void slot_OPResultNotify(void* record);
    void slot_OPAudioDeviceNotify();
    void slot_CloseTalkback();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidget();
    void RequestTalk();
    void OnOpened();
    // Releases what the open acquired, in reverse order; writes nothing.
    void ReleaseAcquired();
    void Fail(unsigned int error);
    void SetState(const QString& text);
    // The device's name, empty when the node is gone; the node type through type.
    bool DeviceName(QString& name, unsigned int* type = nullptr) const;

    StretchImage* m_top = nullptr;
    QLabel* m_title = nullptr;
    AdaptImage* m_tip = nullptr;
    QLabel* m_explain = nullptr;
    QWidget* m_separator = nullptr;
    QLabel* m_state = nullptr;
    BEXPushButton* m_close = nullptr;

    std::atomic<unsigned int> m_nodeID{0};
    std::atomic<unsigned int> m_taskID{0};
    std::atomic<unsigned int> m_outStreamID{0};
    std::atomic<unsigned int> m_engineID{0};
    // What the open of the talk acquired, released in reverse order.
    bool m_soundHeld = false;
    bool m_decoderOpen = false;
    bool m_captureUser = false;
    bool m_talkOpen = false;

    CAppLiveAndTalkbackStreamCtrl* m_streams;
    CAudioDeviceManager* m_audio;
};
