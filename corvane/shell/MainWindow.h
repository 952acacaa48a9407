/*
 * Declares the window that ShellMain drives through a fixed sequence: Initial, Ready, Start,
 * ShowHistoryView, then show and the event loop. When Initial or Start returns false, ShellMain
 * deletes the window and returns StartupExitCode instead of entering the loop. Notices from the
 * rest of the program arrive through the two Update overloads, user actions through the slots and
 * event handlers. Tabs, menus and views are addressed by the same kind of unsigned view ID.
 */
#pragma once

#include "corvane/Alarm/AlarmServerFactory.h"
#include "corvane/Database/CfgUpdateMananger.h"
#include "corvane/Database/UpdateRSUCfg.h"
#include "corvane/config/DeletedChannels.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/DecodeFactory_Soft.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/widgets/CustomFrame.h"
#include "layer3_abstract/Observer.h"

#include <QDomDocument>
#include <QPoint>
#include <QSize>

#include <map>

// Declarations are enough for these, because the header uses them only through pointers and
// references; the types held by value below need their full headers.
class BEXSplitter;
class BroadcastDlg;
class CClientViewWidget;
class CFrameStatusBar;
class CFrameTabCtrl;
class CInfoRealOutputViewTopWnd;
class CViewAbstractFactory;
class MainMenuBar;
class QTranslator;
struct _IMPORT_INFO_;

// The main window: brings the system up and down and holds the tabbed views.
class MainWindow : public CustomFrame,
                   public CObserver<MV_INTERACTION_DEF::event_notify_param>,
                   public CSyncObserver<QDomDocument&>
{
    Q_OBJECT

public:
    // ShellMain passes no parent, so no Qt parent deletes the window; ShellMain does so itself
    // after a failed start or when the event loop ends.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    bool Initial();
    bool Ready();
    // On false, ShellMain still calls ShowHistoryView and ends the startup screen before it
    // deletes the window, so both must cope with a start that failed.
    bool Start();
    bool ShowHistoryView();
    bool CreateHistoryView();
    bool ImportSysData(_IMPORT_INFO_& info);
    bool setStatusBar();
    void EnableManualTriggerAlarm();

    void Stop();
    void UnReady();
    void Quit();
    int SaveAllViewState();

    bool OnSaveLiveView(unsigned int viewID);
    void ClosePagetoView(unsigned int viewID);
    void OnClosePage(unsigned int viewID);
    int GetMainFrameOpenTabViewCount();

    // The parameter comes by value, so changes made to it here do not reach the sender's own
    // object.
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // The document comes by reference, so whatever is written into it is seen by the code that
    // passed it in.
    void Update(QDomDocument& notice, CSyncObservable<QDomDocument&>* source) override;

    // Exit code for main when the start-up ends early: 1 when the database could not be used.
    int StartupExitCode() const { return m_exitCode; }

    // These accessors hand out the stored pointers, which are null until the part has been
    // created.
    CFrameStatusBar* statusBarWidget() const { return m_statusBar; }
    CFrameTabCtrl* tabBar() const { return m_tabBar; }
    CClientViewWidget* clientView() const { return m_clientView; }
    BEXSplitter* splitter() const { return m_splitter; }
    CInfoRealOutputViewTopWnd* alarmList() const { return m_alarmList; }
    MainMenuBar* mainMenu() const { return m_menu; }
    bool fullScreenActive() const { return m_fullScreen; }
    // Builds the tab context menu for a view (null when there is none), for the handler and tests.
    QMenu* buildTabMenu(unsigned int viewID);

public Q_SLOTS:
    void slot_addTab();
    void slot_closeTab(quint32 viewID);
    void slot_tabChanged(quint32 previous, quint32 current);
    void slot_alarmVisible(bool shown);
    void slot_detachTab(quint32 viewID);
    void slot_closeView();
    void slot_deleteView();
    void slot_saveAsMPGroup();
    void slot_changName();
    void slot_saveView();
    void slot_floatView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool startupFailed();
    unsigned int currentTabView();
    void changeName(unsigned int viewID);
    void deleteView(unsigned int viewID);
    CMonitorViewManager* views();
    int menuTop() const;

    bool m_alarmListWanted = false;
    std::map<unsigned int, CViewAbstractFactory*> m_viewFactories;
    CMonitorViewManager* m_viewManager = nullptr;
    // Members held by value outlive the destructor body and then go in reverse order of
    // declaration. Widgets still parented to the window are deleted later, by the QWidget
    // destructor, so they must not use these members while being destroyed.
    CCfgUpdateMananger m_cfgUpdate;
    CCfgItemFactory_MC m_cfgItemFactory;
    CFrameStatusBar* m_statusBar = nullptr;
    CFrameTabCtrl* m_tabBar = nullptr;
    CClientViewWidget* m_clientView = nullptr;
    BEXSplitter* m_splitter = nullptr;
    CInfoRealOutputViewTopWnd* m_alarmList = nullptr;
    BroadcastDlg* m_broadcast = nullptr;
    CUpdateRSUCfg m_deviceChange;
    // A deleted channel leaves its groups with no page open.
    CDeletedChannelGroups m_deletedChannels;
    CStreamCtrlConcreteFactory m_playerFactory;
    CAlarmServerFactory m_alarmFactory;
    bool m_fullScreen = false;
    QPoint m_savedPos{0, 0};
    // A size of -1 by -1 is invalid to Qt, so it can mean that nothing is saved; the point 0,0
    // beside it is an ordinary position and cannot.
    QSize m_savedSize{-1, -1};
    CDecodeFactory_Soft m_decodeFactory;

    MainMenuBar* m_menu = nullptr;
    QTranslator* m_translator = nullptr;
    // Stays 0 unless a failure sets it, so a start that ends early without setting it gives the
    // same exit code as a normal end.
    int m_exitCode = 0;
    // Between Ready and UnReady, Start and Stop: each undo runs once, at the close or at the end.
    bool m_ready = false;
    bool m_started = false;
};
