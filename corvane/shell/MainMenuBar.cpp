#include "corvane/shell/MainMenuBar.h"

#include "corvane/live/BroadcastDlg.h"
#include "corvane/shell/AboutDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/shell/ShellText.h"
#include "corvane/shell/UserModifyPwdDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/OrganizeViewDlg.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "platform/ospry/Ospry.h"

#include <QAction>
#include <QMenu>

#include <cstring>

namespace {

enum : unsigned int {
    PAGE_FUNC_PANE = 0x102084,
    PAGE_USER_MANAGER = 0x102005,
    PAGE_BASIC_SETUP = 0x102015,
    PAGE_DEVICE_MANAGER = 0x102023,
    PAGE_EXPORT_CONFIG = 0x10201c,
    PAGE_IMPORT_CONFIG = 0x10201d,
};

enum : unsigned int { VIEW_LIVE = 1, VIEW_SYNC_PLAYBACK = 3, VIEW_ALARM_PREVIEW = 4, VIEW_LOG = 5 };

} // namespace

MainMenuBar::MainMenuBar(BroadcastDlg* broadcastDlg, QWidget* parent)
    : QMenuBar(parent)
    , m_start(new QMenu(ShellText("IDCS_START"), this))
    , m_view(new QMenu(ShellText("IDCS_VIEW"), this))
    , m_system(new QMenu(ShellText("IDCS_SYSTEM"), this))
    , m_help(new QMenu(ShellText("IDCS_HELP"), this))
    , m_broadcast(broadcastDlg)
{
    const QIcon funcIcon(QStringLiteral(":/skin/menu_function_panel.png"));
    const QIcon replayIcon(QStringLiteral(":/skin/menu_record_replay.png"));

    m_start->addAction(funcIcon, ShellText("IDCS_FUNCTION_PANEL"), this, &MainMenuBar::slot_functionPanel);
    m_start->addMenu(newLiveSubmenu(m_start));
    m_start->addAction(replayIcon, ShellText("IDCS_RECORD_REPLAY"), this, &MainMenuBar::slot_recordReplay);
    m_start->addSeparator();
    m_start->addAction(ShellText("IDCS_LOCK"), this, &MainMenuBar::slot_lock);
    m_start->addSeparator();
    m_start->addAction(ShellText("IDCS_QUIT"), this, &MainMenuBar::slot_quit);

    m_view->addMenu(newLiveSubmenu(m_view));
    m_view->addAction(funcIcon, ShellText("IDCS_FUNCTION_PANEL"), this, &MainMenuBar::slot_functionPanel);
    m_view->addAction(QIcon(QStringLiteral(":/skin/menu_local_log.png")), ShellText("IDCS_LOCAL_LOG"), this,
                      &MainMenuBar::slot_localLog);
    m_view->addAction(QIcon(QStringLiteral(":/skin/menu_alarm_preview.png")), ShellText("IDCS_ALARM_PREVIEW"), this,
                      &MainMenuBar::slot_alarmPreview);
    m_view->addAction(replayIcon, ShellText("IDCS_RECORD_REPLAY"), this, &MainMenuBar::slot_recordReplay);
    m_view->addAction(QIcon(QStringLiteral(":/skin/user.png")), ShellText("IDCS_USER_ACCOUNT_MANAGEMENT"),
                      this, &MainMenuBar::slot_userManager);
    m_view->addAction(QIcon(QStringLiteral(":/skin/menu_basic_setup.png")), ShellText("IDCS_BASIC_CONFIG"), this,
                      &MainMenuBar::slot_basicConfig);
    m_view->addAction(QIcon(QStringLiteral(":/skin/menu_device_manager.png")), ShellText("IDCS_DEVICE_MANAGER"), this,
                      &MainMenuBar::slot_deviceManager);
    m_view->addSeparator();
    m_view->addAction(ShellText("IDCS_ORGANIZE_VIEW"), this, &MainMenuBar::slot_organizeView);
    m_view->addSeparator();

    m_system->addAction(ShellText("IDCS_LOCK"), this, &MainMenuBar::slot_lock);
    m_system->addAction(ShellText("IDCS_BROADCAST"), this, &MainMenuBar::slot_broadcast);
    m_system->addAction(ShellText("IDCS_CHANGE_PWD"), this, &MainMenuBar::slot_changePWD);
    m_system->addSeparator();
    m_system->addAction(ShellText("IDCS_BASIC_CONFIG"), this, &MainMenuBar::slot_basicConfig);
    m_system->addSeparator();
    m_system->addAction(ShellText("IDCS_EXPORT_CONFIG"), this, &MainMenuBar::slot_exportConfig);
    m_system->addAction(ShellText("IDCS_IMPORT_CONFIG"), this, &MainMenuBar::slot_importConfig);

    m_help->addAction(QStringLiteral("%1 %2").arg(ShellText("IDCS_ABOUT"), ShellText("IDCS_SOFTWARE_NAME")), this,
                      &MainMenuBar::slot_about);

    addMenu(m_start);
    addMenu(m_view);
    addMenu(m_system);
    addMenu(m_help);
}

MainMenuBar::~MainMenuBar() = default;

QMenu* MainMenuBar::newLiveSubmenu(QMenu* owner)
{
    auto* menu = new QMenu(ShellText("IDCS_LIVE_PREVIEW"), owner);
    menu->setIcon(QIcon(QStringLiteral(":/skin/menu_live_preview.png")));
    connect(menu, &QMenu::aboutToShow, this, &MainMenuBar::slot_aboutToShow);
    connect(menu, &QMenu::triggered, this, &MainMenuBar::slot_triggered);
    return menu;
}

void MainMenuBar::slot_aboutToShow()
{
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    menu->clear();
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    void* pos = views->GetHeadPosition();
    while (pos) {
        CViewElement* element = views->GetNext(pos);
        if (!element || element->m_viewType != VIEW_LIVE)
            continue;
        QAction* action = menu->addAction(MenuText(views->GetItemText(element->m_viewID)));
        action->setData(element->m_viewID);
    }
}

void MainMenuBar::slot_triggered(QAction* action)
{
    const unsigned int viewID = action->data().toUInt();
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    CViewElement* element = views->GetViewContentByID(viewID);
    if (!element)
        return;
    if (element->IsUnknown())
        views->SwitchViewMode(viewID, 2);
    CFunPageShortcutManager::Instance()->ExecuteShortcut(viewID);
}

bool MainMenuBar::userHolds(unsigned long long mask) const
{
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator it(userID);
    CUserNode* user = it.GetNext();
    return user && user->CheckNodeRight(userID, mask);
}

void MainMenuBar::showView(unsigned int viewType, unsigned long long rightMask, const QString& name)
{
    if (!userHolds(rightMask)) {
        Zanth_MessageBox::Error(ShellText("IDCS_NO_PERMISSION_S").arg(name), nullptr);
        return;
    }
    if (CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByType(viewType))
        CFunPageShortcutManager::Instance()->ExecuteShortcut(element->m_viewID);
}

void MainMenuBar::openPage(unsigned int pageID)
{
    if (!CShortcutIterator(PAGE_BASIC_SETUP).HasItem())
        return;
    CFunPageShortcutManager::Instance()->ExecuteShortcut(pageID, 0, _tagFunc_Page_Jump_Param());
}

void MainMenuBar::slot_functionPanel() { openPage(PAGE_FUNC_PANE); }
void MainMenuBar::slot_userManager() { openPage(PAGE_USER_MANAGER); }
void MainMenuBar::slot_basicConfig() { openPage(PAGE_BASIC_SETUP); }
void MainMenuBar::slot_deviceManager() { openPage(PAGE_DEVICE_MANAGER); }
void MainMenuBar::slot_exportConfig() { openPage(PAGE_EXPORT_CONFIG); }
void MainMenuBar::slot_importConfig() { openPage(PAGE_IMPORT_CONFIG); }

void MainMenuBar::slot_recordReplay()
{
    showView(VIEW_SYNC_PLAYBACK, 0, QString());
}

void MainMenuBar::slot_localLog()
{
    showView(VIEW_LOG, RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG, ShellText("IDCS_VIEW_AND_EXPORT_LOCAL_LOG"));
}

void MainMenuBar::slot_alarmPreview()
{
    showView(VIEW_ALARM_PREVIEW, 0, QString());
}

void MainMenuBar::slot_quit()
{
    if (QWidget* w = parentWidget())
        w->window()->close();
}

void MainMenuBar::slot_organizeView()
{
    OrganizeViewDlg dlg(parentWidget());
    dlg.exec();
}

void MainMenuBar::slot_lock()
{
    if (Zanth_MessageBox::Choice(ShellText("IDCS_LOCK_CLIENT_OR_NOT"), parentWidget()) != 1)
        return;
    LockMonitorDlg dlg(parentWidget());
    dlg.exec();
}

void MainMenuBar::slot_broadcast()
{
    if (!userHolds(RIGHT_TYPE_DEF::SYSTEM_RIGHT_BROADCAST)) {
        Zanth_MessageBox::Error(ShellText("IDCS_NO_DEVICE_BROADCAST_PERMISSION"), nullptr);
        return;
    }
    if (m_broadcast)
        m_broadcast->setVisible(true);
}

void MainMenuBar::slot_changePWD()
{
    UserModifyPwdDlg dlg(parentWidget());
    dlg.exec();
}

void MainMenuBar::slot_about()
{
    AboutDlg dlg(parentWidget());
    dlg.exec();
}
