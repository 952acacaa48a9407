// The live page of the view manager over devsim's recorder: its channels in the area "Site",
// connected through libquillet, the fixture's own controller gone; OpenPage shows the page.
#pragma once

#include <QTest>

#include <memory>

#include "corvane/widgets/AlertMessageBox.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/live/LivePageFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"
#include "tests/tandrel/PackFixture.h"

namespace live_view_test {

constexpr unsigned kSite = 900;

class LiveDevsimTest : public LiveViewTest
{
protected:
    bool Simulated() override { return true; }
    bool FakeNet() override { return false; }
    std::vector<std::string> StreamNames() override { return {"D1", "CIF"}; }
    // The tree before the library starts: the recorder in "Site".
    virtual void Seed()
    {
        using namespace tandrel_test;
        PackBuilder b;
        b.Add(AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, Area(kSite, "Site"))
            .Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_ADD, Relation(kDev, kSite));
        TANDREL_UpdateNodeInfo(&b);
    }
    void SetUp() override
    {
        LiveViewTest::SetUp();
        if (HasFatalFailure())
            return;
        ctrl->Quit();
        ctrl.reset();
        Seed();
        ASSERT_TRUE(ConnectRecorder());
    }
    void Release() override
    {
        // A notice left sliding would take the next test's window activation when it shows or hides.
        AlertMessageBox::forceDestroy();
        host.reset();
        LiveViewTest::Release();
    }
    // The page in a main widget of `size`; `divide` cells; the window made active when asked.
    void OpenPage(const QSize& size, int divide, bool activate)
    {
        host.reset(new LivePageHost(&factory));
        ASSERT_TRUE(host->Open(kView, size));
        op = host->op;
        page = host->page;
        tiles = host->tiles;
        cells = host->cells;
        if (divide)
            op->SetDivideMode(divide);
        if (activate) {
            host->main.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&host->main, 15000));
        }
    }

    LivePageFactory factory;
    std::unique_ptr<LivePageHost> host;
    CLivePreviewOPCtrl* op = nullptr;
    CLivePreviewFuncPageMain* page = nullptr;
    Zanth_LiveVideoDisplayAndFuncUI* tiles = nullptr;
    CVideoDisplayWndManager* cells = nullptr;
};

} // namespace live_view_test
