// The floating PTZ control panel of the live and alarm-preview views, and its list widget.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <atomic>
#include <map>

#include "corvane/live/PTZPadControls.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/Observer.h"
#include "platform/markup/MarkupSTL.h"

class BEXButton;
class BEXSlider;
class CAppPTZCtrl;
class CVideoDisplayWndManager;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class StretchImage;

// The signal and its slot use this name in their signatures, and the constructor registers it with
// Qt under the same spelling.
typedef quint32 tuint32;

// A styled tree widget used as a flat list for presets as well as cruises. PTZCtrlDlg sets its
// columns and headers and fills its rows.
class PTZPresetList : public VistaTreeWidget
{
    Q_OBJECT
public:
    explicit PTZPresetList(QWidget* parent);
};

// Work mode 1 follows the selected window of its view; work mode 2 drives the channel given by
// SetCHNodeID. Commands go to the panel's channel only.
class PTZCtrlDlg : public QWidget,
                   public PopupToolHelper,
                   public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                   public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    struct _tagPTZInfoItem
    {
        // Sent with a go command and used as the key of InfoTable. It can differ from the serial
        // number shown in the row.
        unsigned int index = 0;
        QString name;
        unsigned int nodeID = 0; // as the device named it; never a command target
    };
    typedef std::map<unsigned int, _tagPTZInfoItem> InfoTable;

    // DRAG_BAND is counted in pixels from the top edge: a press at y 0 to 34 starts a drag, one at
    // 35 does not.
    enum { WORK_MODE_FOLLOW = 1, WORK_MODE_FIXED = 2, DRAG_BAND = 35 };

    PTZCtrlDlg(bool alarmView, QWidget* parent = nullptr);
    ~PTZCtrlDlg() override;

    void SetWorkMode(int mode);
    bool SetViewID(unsigned int viewID);
    bool SetCHNodeID(unsigned int channel);
    void AutoShowCtrl();
    // This and ExtractCruiseInfo rebuild a table from the document held in the member, so that
    // document must be set first. The list widget is left alone.
    void ExtractPresetInfo();
    void ExtractCruiseInfo();
    static void ExtractPTZInfo(CMarkupSTL& document, InfoTable& table);

    // The type of the source pointer tells the two overloads apart. This one takes the service's
    // replies, off the GUI thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // Takes the selection events of the display manager. It changes widgets directly, so it has to
    // be called on the GUI thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    // State, for the owners and the tests.
    int WorkMode() const { return m_workMode; }
    unsigned int Channel() const { return m_channel; }
    unsigned int PresetOperationID() const { return m_presetOpID.load(); }
    unsigned int CruiseOperationID() const { return m_cruiseOpID.load(); }
    const InfoTable& PresetTable() const { return m_presetTable; }
    const InfoTable& CruiseTable() const { return m_cruiseTable; }
    CVideoDisplayWndManager* RegisteredManager() const { return m_registered; }

signals:
    // The document travels with the notification as its bytes, with the operation it answers.
    void sig_OPResultNotify(tuint32 code, tuint32 operationID, QByteArray document);

protected slots:
    void slot_checkTrajectory();
    void slot_checkAutoScan();
    void slot_checkWindshieldWiper();
    void slot_checkLight();
    void slot_presetClicked();
    void slot_cruiseClicked();
    void slot_OPResultNotify(tuint32 code, tuint32 operationID, QByteArray document);
    void slot_PTZBtnPressed(QAbstractButton* button);
    void slot_PTZBtnReleased(QAbstractButton* button);
    void slot_presetItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_cruiseItemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_presetGoClicked();
    void slot_cruiseGoClicked();
    void slot_cruiseStopClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A minimize and its restore reach neither handler: the panel keeps its channel and lists.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The selected window of the view as the panel asks about it.
    struct Selected
    {
        bool exists = false;
        bool hasImage = false;
        // Filled for live views only; for an alarm view it stays false.
        bool groupDwell = false;
        unsigned int channel = 0;
    };

    void initWidget();
    void initStyleSheet();
    void initConnect();
    void initBtnStyleSheet(QPushButton* button, const QString& path, int width);
    void initBtnClickedStyleSheet(QPushButton* button, const QString& path, int width);
    void layoutChildren();
    CVideoDisplayWndManager* findManager() const;
    // On false the window is left as it was passed in, so its fields are worth reading only after
    // true.
    bool readSelected(CVideoDisplayWndManager* manager, Selected& window) const;
    void unregisterManager();
    void clearLists();
    void queryLists();
    void fillList(PTZPresetList* list, const InfoTable& table);
    void goToRow(QTreeWidgetItem* item, bool preset);

    // Fixed at construction. It decides which controller class findManager casts to and which
    // iterator readSelected uses.
    bool m_alarmView;
    int m_workMode = WORK_MODE_FIXED;
    unsigned int m_viewID = 0;
    // The target of the pad, go and stop commands. It is 0 at first and after a fixed panel is
    // hidden, so SetCHNodeID(0) then changes nothing.
    unsigned int m_channel = 0;
    // The operations whose replies the panel accepts, 0 for none. They are atomic because the GUI
    // thread stores them while Update reads them on the service's thread.
    std::atomic<quint32> m_presetOpID{0};
    std::atomic<quint32> m_cruiseOpID{0};
    CMarkupSTL m_presetDoc; // GUI thread
    CMarkupSTL m_cruiseDoc;
    // Each table holds the last accepted reply and backs the rows of its list, so table and list
    // are cleared and refilled together.
    InfoTable m_presetTable;
    InfoTable m_cruiseTable;
    // Not owned: the destructor only withdraws the panel as an observer.
    CAppPTZCtrl* m_service;
    // The manager the panel observes while following, null when there is none. It is kept so that
    // the panel leaves the manager it joined, even if the view ID has changed since.
    CVideoDisplayWndManager* m_registered = nullptr;
    bool m_dragging = false;
    // Has a meaning only while m_dragging is true.
    QPoint m_dragOffset;

    // initWidget creates the widgets behind the pointers from here on with the panel as parent, so
    // Qt deletes them with it.
    StretchImage* m_background = nullptr;
    QLabel* m_title = nullptr;
    BEXButton* m_close = nullptr;
    PTZPadControls m_pad;
    BEXButton* m_presetTab = nullptr;
    BEXButton* m_cruiseTab = nullptr;
    BEXButton* m_presetGo = nullptr;
    BEXButton* m_cruiseGo = nullptr;
    BEXButton* m_cruiseStop = nullptr;
    PTZPresetList* m_presetList = nullptr;
    PTZPresetList* m_cruiseList = nullptr;
};
