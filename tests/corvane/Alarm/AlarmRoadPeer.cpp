// The alarm road through the program's own start: registers "admin", logs in, names input 0 of
// "DVR" "Door" (the others "Input N") and links it to the preview of "CH2" through the database
// manager, asks the test to raise that input ("raise:0"), then checks the alarm-preview view, its
// picture and the alarm list, and opens the sensor pages and the preview settings through the
// registry. Prints one line per check ("ok <what>" or "FAIL <what>: <why>"); pictures go to the
// folder of the first argument.

// The tile area headers name QMimeData without declaring it.
#include <QMimeData>

#include "corvane/Alarm/AlarmManager.h"
#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/InfoRealOutputViewTopWnd.h"
#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/shell/FrameStatusBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/live/RoadPeerSupport.h"

#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <vector>

namespace {

using namespace road;

QString NodeName(CLocalNode* node)
{
    char buffer[128] = {0};
    node->GetNodeName(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

struct Road
{
    MainWindow* window = nullptr;
    unsigned int device = 0, ch2 = 0, door = 0, site = 0;
    std::vector<unsigned int> inputs; // the recorder's alarm inputs by number

    bool findNodes()
    {
        CPUIterator devices;
        while (CLocalNode* d = devices.GetNext())
            if (NodeName(d) == QLatin1String("DVR"))
                device = d->GetNodeID();
        if (!device)
            return false;
        CDevCHIterator channels(device);
        while (CLocalNode* c = channels.GetNext())
            if (c->GetChannelNum() == 1) {
                ch2 = c->GetNodeID();
                site = c->GetAreaParentNodeID();
            }
        CDevSensorIterator sensors(device);
        inputs.clear();
        while (CLocalNode* s = sensors.GetNext()) {
            const unsigned int number = s->GetSensorInNum() & 0xFFFF;
            if (inputs.size() <= number)
                inputs.resize(number + 1, 0);
            inputs[number] = s->GetNodeID();
        }
        door = inputs.empty() ? 0 : inputs[0];
        return ch2 && door && site;
    }

    bool doorNamed()
    {
        COneNodeIterator one(door);
        CLocalNode* node = one.GetNode();
        return node && NodeName(node) == QLatin1String("Door") && node->GetAreaParentNodeID() == site;
    }

    unsigned int previewView()
    {
        CCfgItem_TabPage::CIterator it;
        while (it.HasNext())
            if (CCfgItem_TabPage::CItemInfo* info = it.GetNext())
                if (info->m_pageType == 4)
                    return info->m_viewID;
        return 0;
    }

    // The tile area of the view's page: the one whose controller is the view's.
    Zanth_AlarmVideoDisplayandFuncUI* tiles(unsigned int view)
    {
        CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(view);
        for (QWidget* w : QApplication::allWidgets())
            if (auto* page = qobject_cast<Zanth_AlarmPreviewFuncPageMain*>(w))
                if (Zanth_AlarmVideoDisplayandFuncUI* area = page->GetVideoDisplayAndFuncUI())
                    if (element && area->GetViewOPCtrl()
                        && element->m_pOPCtrl == static_cast<CViewOPCtrlBase*>(area->GetViewOPCtrl()))
                        return area;
        return nullptr;
    }

    // The page the registry shows, through the function pane, pictured in the main window.
    void page(unsigned int shortcut, unsigned int target, const char* name)
    {
        CFunPageShortcutManager::Instance()->ExecuteShortcut(shortcut, target, _tagFunc_Page_Jump_Param());
        QTest::qWait(100);
        shot(window, name);
    }

    void run()
    {
        window = mainWindow();
        window->activateWindow();
        check(QTest::qWaitForWindowActive(window, 15000), QStringLiteral("main window active"));
        if (!check(waitFor([&] { return findNodes(); }), QStringLiteral("DVR with CH2 and input 0 in the tree")))
            return;

        // The sensor's name and area and its preview rule, through the database manager.
        CConfigPack pack;
        const size_t rulesBefore = CAlarmManager::Instance()->GetAlarmCount();
        bool built = CARROW_ModifySensorName(pack, door, "Door") && CARROW_ChangeAreaOfSensor(pack, door, site)
                     && CARROW_CreateAlarmTrigger(pack, door, 2, 2, ch2, 0) != 0;
        for (unsigned int n = 1; n < inputs.size(); ++n)
            built = built && CARROW_ModifySensorName(pack, inputs[n], QStringLiteral("Input %1").arg(n + 1).toUtf8().constData());
        if (!check(built, QStringLiteral("rule built")))
            return;
        CDatabaseManager::Instance()->UpdateCfgData(&pack, nullptr);
        check(waitFor([&] { return doorNamed() && CAlarmManager::Instance()->GetAlarmCount() > rulesBefore; }),
              QStringLiteral("Door linked to the preview of CH2"));
        // Pop the preview up on an alarm, four windows.
        _tagAlarm_Preview_Param preview{1, 0, 0, 4, 0};
        CConfigPack settings;
        settings.AddListItemInfo(std::vector<_tagAlarm_Preview_Param>{preview},
                                 CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_PREVIEW_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        CLocalConfigManager::Instance()->Update(&settings);

        const unsigned int view = previewView();
        CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(view);
        Zanth_AlarmVideoDisplayandFuncUI* area = tiles(view);
        if (!check(element && area, QStringLiteral("alarm-preview view made")))
            return;
        check(element->IsTabbedMode() && element->IsHideView(), QStringLiteral("alarm-preview view tabbed and hidden"));

        // Connected, and CH2's streams reported: the preview has no stream to open before them.
        check(waitFor([&] {
                  COneNodeIterator it(ch2);
                  CLocalNode* node = it.GetNode();
                  return BRASKO_GetConnectState(ch2) != 0 && node && node->GetChStreamCount() > 0;
              }, 20000),
              QStringLiteral("DVR connected"));
        say(QStringLiteral("raise:0"));
        const bool floats = waitFor([&] { return element->IsFloatingMode() && element->IsShowView(); }, 20000);
        QWidget* floating = area->window();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect wanted((screen.width() - 1024) / 2, (screen.height() - 768) / 2, 1024, 768);
        waitFor([&] { return floating->isVisible() && floating->geometry() == wanted; }, 5000);
        const QRect g = floating->geometry();
        check(floats && floating != window && floating->isVisible() && g == wanted,
              QStringLiteral("alarm-preview view floats at the centre, 1024 x 768"),
              QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));

        // CH2 in window 0, its state text cleared and its frames presented.
        CAlarmPreviewOPCtrl* op = area->GetViewOPCtrl();
        auto channelOf = [&](int w) {
            CAlarmPreviewOPCtrl::CAlarmPreviewIterator it(op, w);
            unsigned int id = 0;
            return it.HasNext() && it.GetChannelID(it.GetNext(), id) ? id : 0u;
        };
        // Frames the media layer presented in window 0.
        auto presented = [&]() -> quint64 {
            CSinglePlay* player = CPlayerManager::Instance()->PlayerOf(op->PortOf(0));
            zorvan_testing::PortCounters c;
            return player && zorvan_testing::GetPortCounters(player->GetPort(), c) ? c.presented : 0;
        };
        check(waitFor([&] { return channelOf(0) == ch2; }), QStringLiteral("window 0 opens CH2"));
        const bool playing = waitFor([&] {
            CAlarmPreviewOPCtrl::CAlarmPreviewIterator it(op, 0);
            return it.HasNext() && it.IsHasImage(it.GetNext()) && presented() >= 10
                   && CPlayerManager::Instance()->StateText(op->PortOf(0)).isEmpty();
        }, 20000);
        const quint64 first = presented();
        QTest::qWait(1000);
        check(playing && presented() > first, QStringLiteral("window 0 plays CH2"),
              QStringLiteral("%1 frames, text \"%2\"").arg(first).arg(CPlayerManager::Instance()->StateText(op->PortOf(0))));
        check(channelOf(1) == 0 && channelOf(2) == 0 && channelOf(3) == 0, QStringLiteral("the other windows free"));
        shot(floating, "alarm-preview");

        // The alarm list through the status bar's toggle, with the preview out of the way.
        CMonitorViewManager::Instance()->HideView(view);
        waitFor([&] { return !floating->isVisible(); }, 5000);
        window->activateWindow();
        window->statusBarWidget()->alarmListToggle()->click();
        QTreeWidget* list = window->alarmList()->List();
        const bool row = waitFor([&] {
            if (!window->alarmList()->isVisible())
                return false;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* r = list->topLevelItem(i);
                if (r->text(1) == QLatin1String("DVR_Door") && r->text(2) == T("IDCS_ALARM_HAPPEN")
                    && r->foreground(1).color() == QColor(255, 0, 0))
                    return true;
            }
            return false;
        });
        check(row, QStringLiteral("alarm list shows a red row DVR_Door"),
              QString::number(list->topLevelItemCount()));
        shot(window, "alarm-list");

        // The pages, through the registry.
        window->statusBarWidget()->alarmListToggle()->click();
        waitFor([&] { return !window->alarmList()->isVisible(); }, 5000);
        page(0x102085, door, "sensor-list");
        page(0x10208a, door, "sensor-linkage");
        page(0x10208b, door, "sensor-move");
        page(0x102088, site, "sensor-membership");
        page(0x102002, 0, "alarm-preview-settings");
    }
};

} // namespace

int main(int argc, char* argv[])
{
    return road::runPeer(argc, argv, [] {
        Road r;
        r.run();
    });
}
