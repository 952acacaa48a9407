// The factories over the pages of this build: only the widgets that exist are filed.
#include "RegistryFixture.h"

#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"
#include "corvane/viewtypes/ViewDevSynPlaybackFactory.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/viewtypes/ViewLogFactory.h"
#include "corvane/viewtypes/ViewPlaybackFactory.h"
#include "corvane/views/ViewUIManagerBase.h"

namespace {

class StubPages : public RegistryFixture
{
protected:
    CViewLiveFactory live;
    CViewPlaybackFactory playback;
    CViewDevSynPlaybackFactory devsync;
    CViewAlarmPreviewFactory alarm;
    CViewLogFactory localLog;
};

TEST_F(StubPages, OnlyTheTopWidgetAndThePageAreFiled)
{
    factories = {{1, &live}, {2, &playback}, {3, &devsync}, {4, &alarm}, {5, &localLog}};
    vm()->InitialViewFrame(&main, &factories, &tabBar);
    const unsigned int blocks[] = {0, 0x1000, 0x2000, 0xE000, 0x4000, 0x5000};
    for (unsigned int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        const unsigned int viewID = 8000 + type;
        ASSERT_TRUE(vm()->CreateView(viewID, type, "v", 1));
        CViewUIManagerBase* w = vm()->GetViewContentByID(viewID)->m_pUIManager;
        EXPECT_EQ(w->GetViewWndElement(blocks[type] + 1), w->GetViewTopWnd());
        QWidget* page = w->GetViewWndElement(blocks[type] + 2);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->isVisibleTo(w->GetViewTopWnd()));
        // The live, playback, device-synchronous and alarm-preview pages are built: the first three
        // file their parts (the view window tests check them); the alarm-preview page files its
        // display area only.
        const bool built = type == 1 || type == 2 || type == 3;
        const unsigned int first = blocks[type] + (type == 4 ? 4 : 3);
        for (unsigned int id = first; !built && id <= blocks[type] + 0xC; ++id)
            EXPECT_EQ(w->GetViewWndElement(id), nullptr) << std::hex << id;
        if (built) {
            EXPECT_NE(w->GetViewWndElement(blocks[type] + 3), nullptr);
        }
        // The view window registers and unregisters without the widgets; the plain local-log
        // window has nothing to register.
        EXPECT_EQ(w->RegisterNotify(), type != 5);
        w->UnRegisterNotify();
    }
    for (unsigned int type = 1; type <= 5; ++type)
        vm()->DestroyView(8000 + type);
}

} // namespace
