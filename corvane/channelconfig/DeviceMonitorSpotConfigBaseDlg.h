// Common base of the channel pages: the preview of the channel, the pane of links to the other
// pages of the channel, the request and save cycle over the page's copy of the device's
// configuration document, and the copy of settings to other channels of the device.
#pragma once

#include <QLabel>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <list>

#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/views/QScheduleCtl.h"
#include "corvane/views/TitleLineViewBase.h"
#include "layer3_abstract/Observer.h"
#include "platform/markup/MarkupSTL.h"

class CLiveVideoOPCtrl;
class LinkButton;
class QComboBox;
namespace DEVICE {
class MonitorSpotWnd;
struct _ALARM_OUT_ITEM_;
}

class DeviceMonitorSpotConfigBaseDlg : public TitleLineViewBase,
                                       public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    // The preview box: repaints the preview's last picture after its own painting.
    class CameraLabel : public QLabel
    {
    public:
        CameraLabel(CLiveVideoOPCtrl* preview, QWidget* parent);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        CLiveVideoOPCtrl* m_preview;
    };

    enum : unsigned int {
        EVENT_STREAM_OPEN_FAILED = 0x305,
        ERROR_CONNECT_LIMIT = 0x20000021u,
    };
    enum : int {
        LINK_COUNT = 15,
        // Lists built from a device's ranges stop here; counts from a reply are bounded so.
        MAX_LIST_ENTRIES = 10000,
        MAX_CHANNELS = 256,
        MAX_ALARM_OUTS = 64,
    };

    explicit DeviceMonitorSpotConfigBaseDlg(QWidget* parent = nullptr);
    ~DeviceMonitorSpotConfigBaseDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;

    // Both controllers' events, on their threads, through the pages' one shared observer of each
    // (ChannelPageEvents): a foreign task costs one compare.
    using CFuncPageWorkLayerWidget::Update;
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // The event names a task of this page: the preview's stream for a stream failure, else the
    // request. The shared observer asks this before it calls Update.
    bool Awaits(const MV_INTERACTION_DEF::event_notify_param& event) const
    {
        const unsigned int task = static_cast<unsigned int>(event.words[2]);
        const std::atomic<unsigned int>& own = event.words[0] == EVENT_STREAM_OPEN_FAILED ? m_previewTask : m_taskId;
        return task != 0 && task == own.load();
    }

    virtual bool InitialParamer();
    // Forgets the node and the device, so that every opening reads them afresh.
    virtual void ResetParamer();
    virtual void adjustPosition();

    unsigned int channelNodeId() const { return m_channelNodeId; }
    unsigned int deviceNodeId() const { return m_deviceNodeId; }
    int channelIndex() const { return m_channelIndex; }
    int channelCount() const { return m_channelCount; }
    int deviceType() const { return m_deviceType; }
    unsigned int taskId() const { return m_taskId; }
    bool isLoaded() const { return m_loaded; }
    XML_DEVICE_INFO::CXmlParse& document() { return m_document; }
    QLabel* previewLabel() const { return m_previewLabel; }
    CLiveVideoOPCtrl* previewCtrl() const { return m_previewCtrl; }
    const QList<LinkButton*>& paneLinks() const { return m_paneLinks; }
    LinkButton* link(int row) const { return m_links[row]; }

    static QString Text(const char* id);
    // Appends (text, id) per entry, at most MAX_LIST_ENTRIES; an entry "always" shows the text of
    // `alwaysID` when one is given.
    static void FillList(QComboBox* combo, const XML_DEVICE_INFO::IdValueList& list, const char* alwaysID = nullptr);

signals:
    // A result of the page's request with the reply's bytes; acted on while the task is the page's.
    void sig_getCfgInfo(unsigned int task, long dwParam, long lParam, QByteArray reply);
    void sig_AgainOpenVideo(unsigned int task, unsigned int streamType);

public slots:
    void slot_CMDIDSel(const QString& cmdid);
    void slot_Cancel() override;
    virtual void slot_getCFgInfo(long dwParam, long lParam);
    void slot_taskResult(unsigned int task, long dwParam, long lParam, QByteArray reply);
    void slot_AgainOpenVideo(unsigned int task, unsigned int streamType);

protected:
    bool GetConfig(unsigned int deviceNodeId, QString& request);
    // Sends the text; the outcome is logged when the device answers (a refused task at once).
    bool SaveConfig(unsigned int deviceNodeId, const QString& xml);
    bool ParseXMLInfo();
    void ShowMsgByErrorCode(long code, long error);
    void updatePaneItemList();
    LinkButton* initButton(const QString& text, const QString& cmdid);

    // The identifier of the page's registered title, for the no-right message.
    virtual const char* TitleID() const = 0;
    // The node is a channel on which the logged-in user may configure. Otherwise the page goes
    // back to the tree page (with the no-right message when the channel exists) and false.
    bool CheckChannel();
    // The main title: the identifier's text with the channel's full name.
    void SetChannelTitle(const char* titleID);
    // The common request step: check, wait window, request; the wait window goes when refused.
    void RequestConfig(QString request, const char* waitText);
    // A device page's opening: reset, the base's opening, the titled channel, the body hidden
    // until the reply, then the request that `request` builds for the channel.
    bool OpenChannelPage(unsigned int nodeId, _tagFunc_Page_Jump_Param param, const char* titleID,
                         const char* waitText, const std::function<QString()>& request);
    // The common save step: check, the document's text, wait window, save. False when nothing
    // was sent (the reason shown where there is one).
    bool SaveDocument();
    // A request document: the root with the common items and channels/channel of the own index,
    // which is returned; the items given are added to `parent` empty.
    QDomElement BeginRequest(XML_DEVICE_INFO::CXmlParse& request) const;
    static void AddEmpty(XML_DEVICE_INFO::CXmlParse& request, const QDomElement& parent,
                         std::initializer_list<const char*> names);
    // The request's text; the request is released.
    static QString EndRequest(XML_DEVICE_INFO::CXmlParse& request);
    // The schedule box over the week; true (and the week replaced) when it was confirmed.
    bool EditWeek(QMap<int, QVector<tagPairPointAndTime>>& week);
    // Opens the tree page with the channel.
    void BackToTree();
    // Closes window 0 and opens the channel there.
    void OpenPreview();
    void ClosePreview();
    // Window 0 was (re)opened: its player port may have changed.
    virtual void PreviewOpened() {}

    // Fills the check menu and shows it 5 pixels right of the button, top edges level.
    static void ShowCheckMenu(DEVICE::MonitorSpotWnd* menu, QWidget* button,
                              const std::list<DEVICE::_ALARM_OUT_ITEM_>& items);
    // Copy to other channels: the menu lists the other channels, ticked, next to the button.
    void OpenCopyMenu(DEVICE::MonitorSpotWnd* menu, QWidget* button);
    // The hook for the own channel, then for every ticked one.
    void ApplyCopy(DEVICE::MonitorSpotWnd* menu, const std::function<void(int)>& hook);

    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

    CameraLabel* m_previewLabel = nullptr;
    LinkButton* m_links[LINK_COUNT] = {};
    QList<LinkButton*> m_paneLinks;
    CAppConfigCtrl* m_configCtrl = nullptr;
    unsigned int m_channelNodeId = 0;
    unsigned int m_deviceNodeId = 0;
    int m_channelIndex = 0;
    int m_channelCount = 0;
    int m_deviceType = 0;
    int m_alarmOutCount = 0;
    int m_productType = 0;
    std::atomic<unsigned int> m_taskId{0};
    // The task of the preview's stream; read on the stream thread.
    std::atomic<unsigned int> m_previewTask{0};
    CMarkupSTL m_replyMarkup;
    int m_closeAfterSave = 1;
    XML_DEVICE_INFO::CXmlParse m_document;
    CLiveVideoOPCtrl* m_previewCtrl = nullptr;
    // A reply was loaded since the last opening: the preview may run while the page is shown.
    bool m_loaded = false;
};
