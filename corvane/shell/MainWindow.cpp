#include "corvane/shell/MainWindow.h"

#include "corvane/Alarm/AlarmManager.h"
#include "corvane/Alarm/AppNetTriggerCtrl.h"
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/ExImportDataManager.h"
#include "corvane/config/ExportFileCheck.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/devconfig/AppConfigCtrl.h"
#include "corvane/devsync/AppDevSynPlaybackStreamCtrl.h"
#include "corvane/devsync/DownLoadTaskDlg.h"
#include "corvane/display/AudioDeviceManager.h"
#include "corvane/live/BroadcastDlg.h"
#include "corvane/display/DecodeProc.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/OnlineUserManager.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellText.h"
#include "corvane/shell/Zanth_StartupScreen.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/PopupDialog.h"
#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"
#include "corvane/viewtypes/ViewDevSynPlaybackFactory.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/viewtypes/ViewLogFactory.h"
#include "corvane/viewtypes/ViewPlaybackFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/views/TaskBlackViewBase.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/HelperBase.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/TypeCheck.h"
#include "layer3_abstract/VeyraDefine.h"
#include "mackle/Mackle.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/singleapp/QtSingleApplication.h"
#include "platform/wendle/Wendle.h"
#include "quillet/Quillet.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLocale>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTranslator>

#include <cstring>
#include <list>
#include <vector>

namespace {

const unsigned int kAppNodeType = 0x1201;

enum : unsigned int { VIEW_LIVE = 1, VIEW_FUNC_PANE = 8 };

// The log hook given to the configuration controller: the empty defaults.
CHelperBase* configLogHook()
{
    static CHelperBase hook;
    return &hook;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : CustomFrame(parent)
{
    // Language.
    const bool chinese = QLocale::system().name() == QLatin1String("zh_CN");
    LANGUAGE_SRC_Initial(ProgramFolder::path().toUtf8().constData(), chinese ? 0x804 : 0x409);
    CARROW_SetAlarmInName(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_ALARM_IN").toUtf8().constData());
    if (chinese) {
        m_translator = new QTranslator(this);
        if (m_translator->load(QStringLiteral(":/skin/translations/VEYRATWO_zh_CN.qm")))
            QCoreApplication::installTranslator(m_translator);
    }

    m_statusBar = new CFrameStatusBar(this);
    m_tabBar = new CFrameTabCtrl(this);
    m_clientView = new CClientViewWidget(this);
    m_broadcast = new BroadcastDlg(this);
    m_menu = new MainMenuBar(m_broadcast, this);
    setMenuBar(m_menu);

    enableMacWindowFullScreen(static_cast<long>(winId()));
    setWindowTitle(ShellText("IDCS_SOFTWARE_NAME"));

    m_viewFactories[1] = new CViewLiveFactory;
    m_viewFactories[2] = new CViewPlaybackFactory;
    m_viewFactories[3] = new CViewDevSynPlaybackFactory;
    m_viewFactories[8] = new CViewFuncPaneFactory;
    m_viewFactories[4] = new CViewAlarmPreviewFactory;
    m_viewFactories[5] = new CViewLogFactory;

    m_splitter = new BEXSplitter(Qt::Vertical, this);
    m_alarmList = new CInfoRealOutputViewTopWnd(this);
    m_splitter->addWidget(m_clientView);
    m_splitter->addWidget(m_alarmList);
    m_alarmList->hide();
    m_alarmListWanted = false;

    connect(m_tabBar, &CFrameTabCtrl::sgAddTab, this, &MainWindow::slot_addTab);
    connect(m_tabBar, &CFrameTabCtrl::sgCloseTab, this, &MainWindow::slot_closeTab);
    connect(m_tabBar, &CFrameTabCtrl::OnDetachTab, this, &MainWindow::slot_detachTab);
    connect(m_tabBar, &CFrameTabCtrl::sgTabChanged, this, &MainWindow::slot_tabChanged);
    connect(m_statusBar, &CFrameStatusBar::sgAlarmShow, this, &MainWindow::slot_alarmVisible);

    m_fullScreen = false;
    setAcceptDrops(true);
    qApp->installEventFilter(this);
    setMinimumSize(1280, 800);
    resize(1280, 800);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    // The bar's own switch-off would come after the network library has quit.
    if (m_statusBar)
        m_statusBar->StopManualPulse();
    // Ended without its close (the application quit from elsewhere): no worker may still run
    // when Quit releases what it calls.
    Stop();
    UnReady();
    Quit();
    // The view manager has destroyed every view and dropped the table.
    for (auto& factory : m_viewFactories)
        delete factory.second;
    m_viewFactories.clear();
    auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance());
    if (app && app->restart()) {
        // The new process must find the instance ID free.
        app->releaseInstance();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
    }
}

bool MainWindow::startupFailed()
{
    Zanth_MessageBox::Error(ShellText("IDCS_DATABASE_OPEN_FAIL"), nullptr);
    m_exitCode = 1;
    QCoreApplication::exit(1);
    return false;
}

bool MainWindow::Initial()
{
    CARROW_SetExePath(ProgramFolder::path().toUtf8().constData());
    CDatabaseManager* db = CDatabaseManager::Instance();
    db->Initial(kAppNodeType);
    CAppLogCtrl::Instance()->Initial();
    CAppLogCtrl::Instance()->AddLogSysStart();

    m_viewManager = CMonitorViewManager::Instance();
    m_viewManager->InitialViewFrame(m_clientView, &m_viewFactories, m_tabBar);
    m_viewManager->AddObserver(this);

    CLocalOtherDataManager::Instance()->Initial(kAppNodeType);
    CLocalConfigManager::Instance()->Initial(&m_cfgItemFactory);
    CAlarmManager::Instance()->Initial(&m_alarmFactory);
    CAudioDeviceManager::Instance()->Initial();
    CLocalConfigManager::Instance()->AddObserver(this);
    OSPRY_Initial(kAppNodeType);
    ONLINEOSPRY_SetVirtualIDLimits(10, 10000000);
    SCHE_Initial();
    HALVARD_Initial(kAppNodeType);
    TANDREL_Initial(kAppNodeType);
    TANDREL_AddNodeUpdateObserver(&m_deviceChange);
    TANDREL_AddNodeUpdateObserver(&m_deletedChannels);
    QUILLET_Initial(kAppNodeType, 0);

    // A missing, unreadable or foreign database is said as such, not as a wrong password.
    if (!db->IsDatabaseAvailable())
        return startupFailed();
    bool unread = false;
    const bool firstRun = db->IsFirstRun(&unread);
    if (unread)
        return startupFailed();
    if (firstRun) {
        RegisterAdminUserDlg reg(nullptr);
        if (reg.exec() != QDialog::Accepted) {
            QCoreApplication::quit();
            return false;
        }
        const QByteArray name = reg.userName().toUtf8();
        QByteArray password = reg.password().toUtf8();
        reg.clearPassword();
        const bool created = db->CreateDefaultInfo(name.constData(), password.constData());
        password.fill('\0');
        if (!created)
            return startupFailed();
    }

    _IMPORT_INFO_ info;
    ImportSysData(info);

    bool loggedIn = false;
    {
        LoginDlg login(nullptr);
        loggedIn = login.exec() == QDialog::Accepted;
    }
    if (!loggedIn)
        QCoreApplication::quit();

    setStatusBar();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Initial();
    CAppDevSynPlaybackStreamCtrl::Instance()->Initial();
    CAppConfigCtrl::Instance()->Initial(configLogHook());
    CPlayerManager::Instance()->Initial(0, &m_playerFactory);
    CDecodeProc::Instance()->InitialDecode(&m_decodeFactory);
    CEncodeProc::Instance()->InitialEncode();
    CAppPTZCtrl::Instance()->SetHelper(CAppLogCtrl::Instance());
    return loggedIn;
}

bool MainWindow::ImportSysData(_IMPORT_INFO_& info)
{
    CExImportDataManager manager;
    if (!manager.GetResumeCfg(info))
        return true;
    Zanth_StartupScreen::startStartup(ShellText("IDCS_LOADING_PLEASE_WAIT"));
    Zanth_StartupScreen::showMessage(ShellText("IDCS_IMPORTING_DATA"));
    int result = manager.CheckResumeDigest(info);
    if (result == 271) {
        result = manager.ImportData(info.path);
        _IMPORT_INFO_ empty;
        if (result == 271 && !manager.WriteResumeCfg(empty)) {
            // Imported, but the record stays: the same file would be imported at every start.
            qWarning("import: the pending import's record could not be cleared; it runs again at the next start");
            result = ExportFile::RESULT_SYSTEM_FILE_FAIL;
            Zanth_StartupScreen::showMessage(CExImportDataManager::GetResultMsgByErrorCode(result));
            CExImportDataManager::ShowResultMessage(result);
        }
    } else {
        // The file changed since the import was asked for: it is not imported.
        _IMPORT_INFO_ empty;
        manager.WriteResumeCfg(empty);
    }
    Zanth_StartupScreen::showMessage(CExImportDataManager::GetResultMsgByErrorCode(result));
    CSysHelper::Sleep(1000);
    Zanth_StartupScreen::endStartup();
    return true;
}

bool MainWindow::setStatusBar()
{
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    QString name;
    QString levelText;
    CUserIterator it(userID);
    if (it.HasUser()) {
        CUserNode* user = it.GetNext();
        char buffer[128] = {};
        user->GetAccountName(buffer, sizeof buffer);
        name = QString::fromUtf8(buffer);
        if (user->IsSuperAdmin())
            levelText = ShellText("IDCS_SUPER_ADMIN");
        else if (user->IsOnlyAdmin())
            levelText = ShellText("IDCS_ADMIN");
        else if (user->IsOperator())
            levelText = ShellText("IDCS_OPERATOR");
    } else {
        unsigned char level = 0;
        if (userID == 0 || !CDatabaseManager::Instance()->LoadOneUserInfo(userID, name, level))
            return false;
        if (level == 2)
            levelText = ShellText("IDCS_OPERATOR");
        else if (level == 4)
            levelText = ShellText("IDCS_ADMIN");
        else if (level == 5)
            levelText = ShellText("IDCS_SUPER_ADMIN");
    }
    m_statusBar->SetShowUser(name, levelText);
    return true;
}

bool MainWindow::Ready()
{
    m_ready = true;
    CDatabaseManager::Instance()->ChangePackObservable()->AddObserver(&m_cfgUpdate);
    CAudioDeviceManager::Instance()->AddObserver(CEncodeProc::Instance());
    CAppConfigCtrl::Instance()->Ready();
    CAlarmManager::Instance()->Ready();
    CAudioDeviceManager::Instance()->Ready();
    CAppLogCtrl::Instance()->Ready();
    CAppDevSynPlaybackStreamCtrl::Instance()->Ready();
    CAppPlaybackStreamCtrl::Instance()->Ready();
    return true;
}

bool MainWindow::Start()
{
    // A start that fails half-way is stopped too.
    m_started = true;
    CAppNetTriggerCtrl::Instance()->Start();
    if (!CDatabaseManager::Instance()->Start()) {
        startupFailed();
        return false;
    }
    {
        COneTypeIterator it(static_cast<CTypeCheck::_ossic_node_type_def_>(kAppNodeType));
        if (CLocalNode* node = it.GetNext())
            BRASKO_SetCurrentAppNodeID(node->GetNodeID());
    }
    CAppBasicConfig::Instance()->SetCurrAppNodeType(static_cast<CTypeCheck::_ossic_node_type_def_>(kAppNodeType));
    CLocalConfigManager::Instance()->LoadConfig();
    CAppLogCtrl::Instance()->ApplyLogKeepDays();
    CLocalOtherDataManager::Instance()->Start();
    CreateHistoryView();
    CAlarmManager::Instance()->StartupAlarmProc();
    CAudioDeviceManager::Instance()->Start();
    CAppConfigCtrl::Instance()->Start();
    QUILLET_Start();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
    CDecodeProc::Instance()->Start();
    DownLoadTaskDlg::Instance()->Start();
    EnableManualTriggerAlarm();
    CAppLogCtrl::Instance()->AddLogLogin();
    return true;
}

bool MainWindow::CreateHistoryView()
{
    CCfgItem_TabPage::CIterator it;
    while (it.HasNext()) {
        CCfgItem_TabPage::CItemInfo* info = it.GetNext();
        if (!info)
            continue;
        views()->CreateView(info->m_viewID, info->m_pageType, info->m_name, 0);
        views()->SwitchViewMode(info->m_viewID, static_cast<int>(info->m_viewMode));
        // A stored geometry beyond the screens would make a window larger than any screen.
        const QRect geometry = SavedViews::FitToScreens(info->m_left, info->m_top, info->m_right, info->m_bottom);
        views()->SetItemPosition(info->m_viewID, geometry.topLeft(), geometry.size());
        if (info->m_displayState == CViewElement::STATE_HIDE)
            views()->HideView(info->m_viewID);
        else if (info->m_displayState == CViewElement::STATE_MIN)
            views()->MinView(info->m_viewID);
    }
    return true;
}

bool MainWindow::ShowHistoryView()
{
    {
        CCfgItem_TabPage::CIterator it;
        while (it.HasNext()) {
            CCfgItem_TabPage::CItemInfo* info = it.GetNext();
            if (!info)
                continue;
            if (info->m_displayState == CViewElement::STATE_SHOW || info->m_displayState == CViewElement::STATE_FULLSCREEN) {
                // Saved on show, but this user may not open it: it stays hidden, without a box.
                if (!views()->MayOpenView(info->m_viewID)) {
                    views()->HideView(info->m_viewID);
                    continue;
                }
                CFunPageShortcutManager::Instance()->ExecuteShortcut(info->m_viewID);
                if (info->m_displayState == CViewElement::STATE_FULLSCREEN)
                    views()->FullScreenView(info->m_viewID);
            }
        }
    }
    void* pos = views()->GetHeadPosition();
    while (pos) {
        CViewElement* element = views()->GetNext(pos);
        if (element && element->IsTabbedMode() && (element->IsShowView() || element->IsFullScreen()))
            return true;
    }
    if (CViewElement* pane = views()->GetViewContentByType(VIEW_FUNC_PANE)) {
        const unsigned int paneID = pane->m_viewID;
        views()->ShowView(paneID);
        CFunPageShortcutManager::Instance()->ExecuteShortcut(paneID);
    }
    return true;
}

void MainWindow::EnableManualTriggerAlarm()
{
    CCfgItemIterator it(268);
    if (!it.HasNext())
        return;
    CConfigItemBase* item = it.GetNext();
    QDomDocument doc;
    if (!item || !item->GetItemInfo(doc))
        return;
    auto value = [&doc](const char* tag, const QString& fallback) {
        QString v;
        return ConfigItemUtil::FirstNodeValue(doc, QLatin1String(tag), v) ? v : fallback;
    };
    bool ok = false;
    int index = value("alarm_out_index", QString()).toInt(&ok);
    if (!ok)
        index = -1;
    const QString name = value("alarm_name", QString());
    const int enable = value("alarm_enable", QStringLiteral("0")).toInt();
    m_statusBar->ShowAlarmOutBtn(enable != 0 && index >= 0, name);
}

// ---- shut-down ----

void MainWindow::closeEvent(QCloseEvent* event)
{
    auto* app = qobject_cast<QtSingleApplication*>(QCoreApplication::instance());
    const bool restart = app ? app->restart() : QCoreApplication::instance()->property("restart").toBool();
    if (!restart && Zanth_MessageBox::Choice(ShellText("IDCS_SURE_EXIT_PROGRAM"), this) != 1) {
        event->ignore();
        return;
    }
    std::vector<unsigned int> destroy;
    bool allNot = false;
    {
        std::vector<std::pair<unsigned int, QString>> live;
        void* pos = views()->GetHeadPosition();
        while (pos) {
            CViewElement* element = views()->GetNext(pos);
            if (element && element->m_viewType == VIEW_LIVE && !SavedViews::IsStored(element->m_viewID))
                live.emplace_back(element->m_viewID, element->m_name);
        }
        for (const auto& view : live) {
            if (allNot) {
                destroy.push_back(view.first);
                continue;
            }
            const int answer = Zanth_MessageBox::message(ShellText("IDCS_SURE_SAVE_VIEW_S").arg(view.second), 1 | 2 | 8, 4, this);
            if (answer == 8) {
                destroy.push_back(view.first);
                allNot = true;
            } else if (answer == 2) {
                destroy.push_back(view.first);
            } else if (answer == 1) {
                if (!OnSaveLiveView(view.first))
                    destroy.push_back(view.first);
            }
        }
    }
    grabMouse();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (dynamic_cast<PopupDialog*>(w))
            w->hide();
    }
    QApplication::closeAllWindows();
    m_menu->setBroadcastDlg(nullptr);
    delete m_broadcast;
    m_broadcast = nullptr;
    for (unsigned int viewID : destroy) {
        ClosePagetoView(viewID);
        views()->DestroyView(viewID);
    }
    COnlineUserManager::Instance()->UserLogout(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    CAppLogCtrl::Instance()->AddLogLogout();
    // A relay or siren must not stay on when the network library stops.
    m_statusBar->StopManualPulse();
    Stop();
    UnReady();
    releaseMouse();
    QCoreApplication::quit();
    event->accept();
}

void MainWindow::Stop()
{
    if (!m_started)
        return;
    m_started = false;
    CAppNetTriggerCtrl::Instance()->Stop();
    DownLoadTaskDlg::Instance()->Stop();
    CAlarmManager::Instance()->StopAlarmProc();
    CAudioDeviceManager::Instance()->Stop();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    CAppConfigCtrl::Instance()->Stop();
    QUILLET_Stop();
    CLocalOtherDataManager::Instance()->Stop();
    CDatabaseManager::Instance()->Stop();
    CDecodeProc::Instance()->Stop();
}

void MainWindow::UnReady()
{
    if (!m_ready)
        return;
    m_ready = false;
    CAppLogCtrl::Instance()->UnReady();
    CDatabaseManager::Instance()->ChangePackObservable()->DeleteObserver(&m_cfgUpdate);
    CAppConfigCtrl::Instance()->UnReady();
    CAppDevSynPlaybackStreamCtrl::Instance()->UnReady();
    CAppPlaybackStreamCtrl::Instance()->UnReady();
    CAlarmManager::Instance()->UnReady();
    CAudioDeviceManager::Instance()->UnReady();
    CAudioDeviceManager::Instance()->DeleteObserver(CEncodeProc::Instance());
}

int MainWindow::SaveAllViewState()
{
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    void* pos = views->GetHeadPosition();
    while (pos) {
        CViewElement* element = views->GetNext(pos);
        if (!element)
            continue;
        _tagView_Item_Info record;
        std::memset(&record, 0, sizeof record);
        record.viewID = element->m_viewID;
        record.pageType = element->m_viewType;
        SavedViews::CopyName(record.name, sizeof record.name, element->m_name);
        record.displayState = static_cast<int32_t>(element->m_state);
        record.monitorIndex = static_cast<int32_t>(element->m_itemData);
        record.left = element->m_pos.x();
        record.top = element->m_pos.y();
        record.right = element->m_pos.x() + element->m_size.width() - 1;
        record.bottom = element->m_pos.y() + element->m_size.height() - 1;
        record.viewMode = element->m_mode;
        CConfigPack pack;
        SavedViews::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_MODIFY, &record,
                             sizeof record);
        CLocalConfigManager::Instance()->Update(&pack);
    }
    return 0;
}

void MainWindow::Quit()
{
    SaveAllViewState();
    CDecodeProc::Instance()->ReleaseDecode();
    CEncodeProc::Instance()->ReleaseEncode();
    CAppConfigCtrl::Instance()->Quit();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Quit();
    CAppDevSynPlaybackStreamCtrl::Instance()->Quit();
    QUILLET_Quit();
    TANDREL_DelNodeUpdateObserver(&m_deviceChange);
    TANDREL_DelNodeUpdateObserver(&m_deletedChannels);
    CMonitorViewManager::Instance()->Quit();
    CMonitorViewManager::Instance()->DeleteObserver(this);
    m_viewManager = nullptr;
    CLocalConfigManager::Instance()->DeleteObserver(this);
    CLocalConfigManager::Instance()->SaveAllConfig();
    CLocalOtherDataManager::Instance()->Quit();
    CLocalConfigManager::Instance()->Quit();
    CDatabaseManager::Instance()->Quit();
    CAppLogCtrl::Instance()->AddLogSysShutdown();
    CAppLogCtrl::Instance()->Quit();
    CAppLogCtrl::Release();
    LANGUAGE_SRC_Quit();
    SCHE_Quit();
    OSPRY_Quit();
    HALVARD_Quit();
    TANDREL_Quit();
    CPlayerManager::Instance()->Quit();
    CAlarmManager::Instance()->Quit();
    CAudioDeviceManager::Instance()->Quit();
    CDatabaseManager::Release();
    CLocalConfigManager::Release();
    CLocalOtherDataManager::Release();
    CAppConfigCtrl::Release();
    CPlayerManager::Release();
    CAppLiveAndTalkbackStreamCtrl::Release();
    CMonitorViewManager::Release();
    CAlarmManager::Release();
    CAudioDeviceManager::Release();
    CDecodeProc::Release();
    CEncodeProc::Release();
}

// ---- events ----

CMonitorViewManager* MainWindow::views()
{
    return m_viewManager ? m_viewManager : CMonitorViewManager::Instance();
}

int MainWindow::menuTop() const
{
    QMenuBar* bar = menuBar();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    CustomFrame::resizeEvent(event);
    const int top = m_fullScreen ? 0 : menuTop();
    const int w = width();
    const int h = height() - top;
    m_tabBar->setGeometry(5, top, w - 10, 55);
    m_statusBar->setGeometry(5, top + h - 35, w - 10, 30);
    if (m_fullScreen)
        m_splitter->setGeometry(0, 0, width(), height());
    else
        m_splitter->setGeometry(5, top + 55, w - 10, h - 90);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && qobject_cast<QScrollBar*>(watched))
        return true;
    return CustomFrame::eventFilter(watched, event);
}

void MainWindow::hideEvent(QHideEvent* event)
{
    PopupToolHelper::HideAllWithMainWindow();
    CustomFrame::hideEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    PopupToolHelper::ShowAllWithMainWindow();
    CustomFrame::showEvent(event);
}

unsigned int MainWindow::currentTabView()
{
    unsigned int viewID = 0;
    if (!views()->GetTabShowViewID(viewID))
        return 0;
    return viewID;
}

QMenu* MainWindow::buildTabMenu(unsigned int viewID)
{
    CViewElement* element = views()->GetViewContentByID(viewID);
    if (!element)
        return nullptr;
    // The entries act on the tab the menu was opened on, whichever view is on show.
    auto* menu = new BEXMenu(this);
    menu->addAction(ShellText("IDCS_CLOSE_VIEW"), this, [this, viewID]() { OnClosePage(viewID); });
    if (element->m_viewType == VIEW_LIVE) {
        const bool saved = SavedViews::IsStored(viewID);
        if (saved && GetMainFrameOpenTabViewCount() >= 2)
            menu->addAction(ShellText("IDCS_DELETE_VIEW"), this, [this, viewID]() { deleteView(viewID); });
        menu->addAction(ShellText("IDCS_SAVE_AS_MP_GROUP"), this,
                        [viewID]() { SavedViews::OpenChannelGroupOfView(viewID); });
        if (saved)
            menu->addAction(ShellText("IDCS_CHANGE_NAME"), this, [this, viewID]() { changeName(viewID); });
        else
            menu->addAction(ShellText("IDCS_SAVE_VIEW"), this, [this, viewID]() { OnSaveLiveView(viewID); });
    }
    if (views()->IsCanDraged(viewID))
        menu->addAction(ShellText("IDCS_FLOAT"), this, [this, viewID]() { slot_detachTab(viewID); });
    return menu;
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* under = childAt(event->pos());
    auto* tab = qobject_cast<CTabButton*>(under);
    if (!tab)
        return;
    QMenu* menu = buildTabMenu(tab->m_viewID);
    if (!menu)
        return;
    menu->exec(event->globalPos());
    delete menu;
}

int MainWindow::GetMainFrameOpenTabViewCount()
{
    int count = 0;
    void* pos = views()->GetHeadPosition();
    while (pos) {
        CViewElement* element = views()->GetNext(pos);
        if (element && element->IsTabbedMode() && (element->IsHideView() || element->IsShowView()))
            ++count;
    }
    return count;
}

void MainWindow::slot_addTab()
{
    CreateNewLiveView();
}

void MainWindow::slot_tabChanged(quint32 previous, quint32 current)
{
    if (previous != current)
        CFunPageShortcutManager::Instance()->ExecuteShortcut(current);
}

void MainWindow::slot_closeTab(quint32 viewID)
{
    OnClosePage(viewID);
}

void MainWindow::slot_closeView()
{
    OnClosePage(currentTabView());
}

void MainWindow::OnClosePage(unsigned int viewID)
{
    if (GetMainFrameOpenTabViewCount() == 1) {
        close();
        return;
    }
    if (SavedViews::IsStored(viewID)) {
        ClosePagetoView(viewID);
        return;
    }
    const int answer = Zanth_MessageBox::message(ShellText("IDCS_ASK_SAVE_VIEW"), 1 | 2 | 32, 4, this);
    if (answer == 2) {
        ClosePagetoView(viewID);
        views()->DestroyView(viewID);
    } else if (answer == 1) {
        const bool saved = OnSaveLiveView(viewID);
        ClosePagetoView(viewID);
        if (!saved)
            views()->DestroyView(viewID);
    }
}

void MainWindow::ClosePagetoView(unsigned int viewID)
{
    CViewElement* element = views()->GetViewContentByID(viewID);
    if (!element)
        return;
    const bool shown = element->IsShowView();
    views()->MinView(viewID);
    if (shown && !m_tabBar->tabs().isEmpty()) {
        if (const unsigned int last = views()->ShowLastTabItemView())
            CFunPageShortcutManager::Instance()->ExecuteShortcut(last);
    }
}

bool MainWindow::OnSaveLiveView(unsigned int viewID)
{
    ModifyNameDlg dlg(ShellText("IDCS_INPUT_NAME"), this);
    dlg.setName(QString());
    if (dlg.exec() != 1)
        return false;
    const QString name = dlg.getName();
    views()->SetItemText(viewID, name);
    SavedViews::Save(viewID, name, CViewElement::STATE_HIDE);
    return true;
}

void MainWindow::slot_saveView()
{
    OnSaveLiveView(currentTabView());
}

void MainWindow::slot_changName()
{
    changeName(currentTabView());
}

void MainWindow::changeName(unsigned int viewID)
{
    ModifyNameDlg dlg(ShellText("IDCS_CHANGE_NAME"), this);
    dlg.setName(views()->GetItemText(viewID));
    if (dlg.exec() == 1)
        views()->SetItemText(viewID, dlg.getName());
}

void MainWindow::slot_deleteView()
{
    deleteView(currentTabView());
}

void MainWindow::deleteView(unsigned int viewID)
{
    if (Zanth_MessageBox::Choice(ShellText("IDCS_DELETE_CURRENT_LIVE_OR_NOT"), this) != 1)
        return;
    ClosePagetoView(viewID);
    views()->DestroyView(viewID);
    SavedViews::Forget(viewID);
}

void MainWindow::slot_saveAsMPGroup()
{
    SavedViews::OpenChannelGroupOfView(currentTabView());
}

void MainWindow::slot_detachTab(quint32 viewID)
{
    // Floating shows the view: not one the user may not open.
    if (!views()->MayOpenView(viewID))
        return;
    views()->SwitchViewMode(viewID, 3);
    views()->SetItemPosition(viewID, QCursor::pos(), QSize(1024, 768));
    if (const unsigned int last = views()->ShowLastTabItemView())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(last);
    views()->ShowView(viewID);
}

void MainWindow::slot_floatView()
{
    slot_detachTab(currentTabView());
}

void MainWindow::slot_alarmVisible(bool shown)
{
    m_alarmListWanted = shown;
    m_alarmList->setVisible(shown);
}

void MainWindow::Update(MV_INTERACTION_DEF::event_notify_param param, CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    CViewElement* element = views()->GetViewContentByID(static_cast<unsigned int>(param.words[2]));
    if (!element || !element->IsTabbedMode())
        return;
    const long native = static_cast<long>(winId());
    const unsigned int code = static_cast<unsigned int>(param.words[0]);
    if (code == MV_INTERACTION_DEF::EVENT_VIEW_FULLSCREEN) {
        m_tabBar->hide();
        m_statusBar->hide();
        m_alarmList->hide();
        m_fullScreen = true;
        if (!isMacWindowFullScreen(native)) {
            m_savedPos = pos();
            m_savedSize = size();
            showFullScreen();
            enableMacWindowFullScreen(native);
        }
        m_splitter->setGeometry(0, 0, width(), height());
    } else if (code == MV_INTERACTION_DEF::EVENT_VIEW_SHOW && m_fullScreen) {
        m_fullScreen = false;
        if (isMacWindowFullScreen(native)) {
            QCoreApplication::postEvent(this, new QResizeEvent(size(), size()));
        } else {
            showNormal();
            move(m_savedPos);
            resize(m_savedSize);
            enableMacWindowFullScreen(native);
        }
        m_tabBar->show();
        m_statusBar->show();
        if (m_alarmListWanted)
            m_alarmList->show();
    }
}

void MainWindow::Update(QDomDocument& notice, CSyncObservable<QDomDocument&>*)
{
    for (QDomNode node = notice.documentElement(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.nodeName() != QLatin1String("Info_Type"))
            continue;
        QString value = node.nodeValue();
        if (value.isEmpty())
            value = node.toElement().text();
        if (value == QLatin1String("Alarm_Manual_Trigger_Param"))
            EnableManualTriggerAlarm();
        return;
    }
}
