// The alarm-preview view made by the view manager with the program's own factory, over the live
// fixture's recorder, settings store, rights and player manager.
#pragma once


#include <map>
#include <vector>

#include "corvane/Alarm/AlarmPreviewOPCtrl.h"
#include "corvane/Alarm/Zanth_AlarmVideoDisplayandFuncUI.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"
#include "tests/corvane/Alarm/ModalTexts.h"
#include "tests/corvane/live/LiveViewFixture.h"

namespace alarm_view_test {

using live_view_test::Ch;
using live_view_test::kDev;
using live_view_test::kView;

class AlarmViewTest : public live_view_test::LiveViewTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Item 257 through the store, as the settings page writes it.
    void SetPreview(int pop, int full, int count, int monitor = 0, int delay = 5);
    // A preview notice as the notifier hands it over.
    void Notice(unsigned target, unsigned parameter = 0, signed char on = 1, unsigned action = 2);
    // The channel each window shows, 0 for none.
    std::vector<unsigned> Shown(int count);
    CViewElement* Element();
    QWidget main;
    CFrameTabCtrl tabBar{nullptr};
    std::map<unsigned int, CViewAbstractFactory*> factories;
    CViewAlarmPreviewFactory factory;
    CAlarmPreviewOPCtrl* op = nullptr;
    Zanth_AlarmVideoDisplayandFuncUI* tiles = nullptr;
};

} // namespace alarm_view_test
