/*
 * Brings up the alarm-preview view through the view manager on top of the live fixture, then gives
 * tests short calls to change settings, send notices and read the windows. SetUp leaves op and
 * tiles pointing into the created view, so both are usable only until TearDown quits the manager.
 * Notices go straight to the tiles on the calling thread, without the notifier's queue.
 */
#include "tests/corvane/Alarm/AlarmViewFixture.h"

#include <QCoreApplication>

#include "corvane/Alarm/Zanth_AlarmPreviewFuncPageMain.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/viewtypes/LiveViewWnd.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tests/corvane/config/ConfigFixture.h"

namespace alarm_view_test {

void AlarmViewTest::SetUp()
{
    LiveViewTest::SetUp();
    ctrl->Quit();
    ctrl.reset();
    main.resize(1200, 700);
    // The key 4 is the view type that CreateView asks for below.
    factories[4] = &factory;
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    views->InitialViewFrame(&main, &factories, &tabBar);
    main.show();
    ASSERT_TRUE(views->CreateView(kView, 4, "Alarm", 1));
    views->SwitchViewMode(kView, CViewElement::MODE_TAB);
    views->ShowView(kView);
    op = dynamic_cast<CAlarmPreviewOPCtrl*>(Element()->m_pOPCtrl);
    ASSERT_NE(op, nullptr);
    auto* page = dynamic_cast<Zanth_AlarmPreviewFuncPageMain*>(
        Element()->m_pUIManager->GetViewWndElement(CAlarmPreviewViewWnds::ELEMENT_PAGE));
    ASSERT_NE(page, nullptr);
    tiles = page->GetVideoDisplayAndFuncUI();
    ASSERT_NE(tiles, nullptr);
    page->resize(1200, 700);
    // Lets the pending show and resize events run before the test looks at the windows.
    QCoreApplication::processEvents();
}

void AlarmViewTest::TearDown()
{
    CMonitorViewManager::Instance()->Quit();
    // Deferred deletes need an explicit send here, as no event loop runs; they finish before the
    // base fixture is torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LiveViewTest::TearDown();
}

CViewElement* AlarmViewTest::Element() { return CMonitorViewManager::Instance()->GetViewContentByID(kView); }

void AlarmViewTest::SetPreview(int pop, int full, int count, int monitor, int delay)
{
    // The record takes monitor before count, unlike the parameters: SetPreview(1, 0, 4) gives {1,
    // 0, 0, 4, 5}.
    _tagAlarm_Preview_Param r{pop, full, monitor, count, delay};
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_ALARM_PREVIEW_SET, CONFIGPACK_STRUCT::OPERATOR_MODIFY, r);
    CLocalConfigManager::Instance()->Update(&pack);
}

void AlarmViewTest::Notice(unsigned target, unsigned parameter, signed char on, unsigned action)
{
    _net_alarm_state_info state{};
    state.nodeID = target;
    state.alarmType = 2;
    state.state = on;
    tiles->Update(state, action, target, parameter, on);
}

std::vector<unsigned> AlarmViewTest::Shown(int count)
{
    std::vector<unsigned> out;
    for (int w = 0; w < count; ++w) {
        auto it = op->Cells().find(w);
        // A window without a cell, or whose cell is not opened, reads as 0: with only window 0
        // showing channel 7, Shown(3) gives {7, 0, 0}.
        out.push_back(it != op->Cells().end() && it->second.opened == 1 ? it->second.nodeID : 0);
    }
    return out;
}

} // namespace alarm_view_test
