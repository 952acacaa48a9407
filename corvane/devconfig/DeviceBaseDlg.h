// Base of the device configuration pages: the page's copy of the device's configuration
// document and the whole exchange with the configuration request controller. Results arrive on a
// libquillet thread and reach the page through queued signals; every failure becomes a message.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/views/TitleLineViewBase.h"
#include "layer3_abstract/Observer.h"
#include "platform/markup/MarkupSTL.h"

class DeviceBaseDlg : public TitleLineViewBase, public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    explicit DeviceBaseDlg(QWidget* parent = nullptr);
    ~DeviceBaseDlg() override;

    // Requests; each returns true, the outcome comes as an event.
    bool GetConfig(unsigned int deviceID, QString& request);
    bool SaveConfig(unsigned int deviceID, const QString& document);
    bool SearchLogInfo(unsigned int deviceID, unsigned int start, unsigned int end);
    bool GetDiskInfo(unsigned int deviceID);
    // Sets the device's clock; waits for the device.
    bool ModifyDevTime(unsigned int deviceID, unsigned short year, unsigned short month, unsigned short day,
                       unsigned short hour, unsigned short minute, unsigned short second);
    bool RequestWifiConfig(unsigned int deviceID, QString& text);
    bool RebootDevice(unsigned int deviceID);
    bool RestoreDefault(unsigned int deviceID);

    // Hook: the reply has been loaded into m_xmlParse (GUI thread).
    virtual void GetConfigInfo();

    // The controller's event (libquillet thread): a result of this page's task goes on to the GUI
    // thread with its reply, where it is acted on only while the task is still the page's own.
    using CFuncPageWorkLayerWidget::Update;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    unsigned int deviceID() const { return m_dwDevID; }
    int deviceType() const { return m_nDevType; }
    XML_DEVICE_INFO::CXmlParse& document() { return m_xmlParse; }

    // The text of a wait, message or error identifier.
    static QString Text(const char* id);

signals:
    void sig_saveCfgInfo();
    void sig_searchLogInfo();
    // A result of the page's task as the controller announced it, with its reply's bytes.
    void sig_taskResult(unsigned int task, unsigned int code, unsigned int error, QByteArray reply);

public slots:
    void slot_Cancel() override;

protected slots:
    void slot_getCfgInfo(long dwParam);
    void slot_showWaitWnd(bool bShow, const QString& strText);
    void slot_showErrorWnd(const QString& strText);
    void slot_taskResult(unsigned int task, unsigned int code, unsigned int error, QByteArray reply);

protected:
    // The common start of a page's SetExeParam: the frame's bookkeeping, the body hidden, the
    // device stored and the title named after it. False, with the no-right message and the
    // previous page back, when the logged-in user lacks the page's right on the device, or the
    // node is no device; the page then sends nothing.
    bool OpenForDevice(unsigned int nodeID, _tagFunc_Page_Jump_Param param, const char* titleID);
    // OpenForDevice, then the request of the page's items.
    void OpenAndGetConfig(unsigned int nodeID, _tagFunc_Page_Jump_Param param, const char* titleID,
                          QString request);
    // Sends the edited document back; a document that gives no text is not sent, and the
    // failure is shown.
    bool SaveDocument();
    // The logged-in user holds the page's right on the device (shows the message when not).
    bool CheckRight();
    // The right a page needs on the device (the log page: viewing the log).
    virtual unsigned long long RequiredRight() const;
    // The display-name identifier of the page, for the no-right message.
    virtual const char* DisplayNameID() const = 0;

    unsigned int m_dwDevID = 0;
    std::atomic<unsigned int> m_dwTaskID{0};  // read on the result thread
    int m_nDevType = -1;
    CMarkupSTL m_xmlResult;
    XML_DEVICE_INFO::CXmlParse m_xmlParse;
    CAppConfigCtrl* m_pConfigCtrl;

private:
    // Registers, queues through `queue`, then waits for and runs the task; false when refused.
    bool Request(unsigned int task, const char* waitText);
    void Register();
    void Unregister();
};
