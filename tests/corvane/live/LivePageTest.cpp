// Saved live pages: the stash of a hidden view, the page record handed to the store, and the
// page read back at the next start, through the real settings store.
#include <cstring>

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "tests/corvane/config/ConfigFixture.h"
#include "tests/corvane/live/LiveViewFixture.h"

using namespace live_view_test;
// Checks that a live page keeps its layout, channels, groups and scheme through hiding, saving and
// loading. StorePage puts a page into the store, LoadInfo reads it into the controller's stash
// without sending a request, and Resume opens what the stash holds. Suspend moves the cells back
// into the stash, and SaveInfo writes the stash of a hidden view or the cells of a shown one,
// which Stored then reads back. Groups and schemes show their first channel only at the next
// DWellProc call.
typedef std::pair<unsigned, unsigned> Ev;

namespace {

// A page in the tests' own terms, used both to write a record and to compare one. Kind 1 is a
// channel, 0x100 a group and 0 an empty cell; with scheme set, schemeID says which scheme runs.
struct Page
{
    int count = 4;
    bool scheme = false;
    unsigned schemeID = 0;
    std::vector<std::pair<int, unsigned>> cells; // (kind, ID) from cell 0
};

class LivePageTest : public LiveViewTest
{
protected:
    // The view as the main window saves it under a name, then the page record.
    void StorePage(const Page& page)
    {
        _tagView_Item_Info view;
        std::memset(&view, 0, sizeof view);
        view.viewID = kView;
        view.pageType = 1;
        std::strcpy(view.name, "saved");
        _tagPreview_Page_Info record;
        std::memset(&record, 0, sizeof record);
        record.viewID = kView;
        record.cellCount = page.count;
        record.dwellFlag = page.scheme ? 1 : 0;
        record.dwellSchemeID = page.schemeID;
        // Cells past the end of the list keep the zeros of memset and so count as empty.
        for (size_t c = 0; c < page.cells.size(); ++c) {
            record.cellState[c] = unsigned(page.cells[c].first);
            record.cellNodeID[c] = page.cells[c].second;
        }
        CConfigPack pack;
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_VIEW_ITEM, CONFIGPACK_STRUCT::OPERATOR_ADD, view);
        AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_PREVIEW_PAGE, CONFIGPACK_STRUCT::OPERATOR_MODIFY, record);
        CLocalConfigManager::Instance()->Update(&pack);
    }
    // The stored page of the view as the store holds it.
    Page Stored()
    {
        Page out;
        CCfgItem_TabPage::CIterator it(kView);
        EXPECT_TRUE(it.HasNext());
        // ASSERT can't be used in a function that returns a value, hence the second check. The
        // default page returned here has no cells.
        if (!it.HasNext())
            return out;
        CCfgItem_TabPage::CItemInfo* info = it.GetNext();
        // The count has to be read first, as it bounds the loop over the cells below.
        info->GetDivideInfo(out.count);
        out.scheme = info->IsSolutionDWell();
        info->GetSolutionDWellID(out.schemeID);
        for (int c = 0; c < out.count; ++c) {
            unsigned id = 0;
            int kind = 0;
            info->GetItemInfo(c, id, kind);
            out.cells.emplace_back(kind, id);
        }
        return out;
    }
    std::vector<std::pair<int, unsigned>> Cells(std::initializer_list<std::pair<int, unsigned>> l) { return l; }
};

} // namespace

TEST_F(LivePageTest, APageOfChannelsAndAGroupIsShownAndSavedAsItWas)
{
    AddDwell(9, 2, 20, {Ch(2), Ch(3)});
    StorePage({4, false, 0, {{1, Ch(0)}, {1, Ch(1)}, {0, 0}, {0x100, 9}}});
    ASSERT_TRUE(ctrl->LoadInfo());
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 4);
    // Saved before the view was ever shown: the stash.
    ctrl->SaveInfo();
    const auto expected = Cells({{1, Ch(0)}, {1, Ch(1)}, {0, 0}, {0x100, 9}});
    EXPECT_EQ(Stored().cells, expected);

    ASSERT_TRUE(ctrl->Resume());
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), 0, 0}));
    // Cell 3 has its group but no channel yet. The start of the group is reported after an end for
    // the same cell, though none ran there before.
    EXPECT_EQ(viewEvents.events, (std::vector<Ev>{{0x107, 3}, {0x106, 3}}));
    ctrl->DWellProc(500);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), 0, Ch(2)}));
    // Twenty seconds are 40 ticks of 500 ms, which bring the group to its second channel.
    for (int n = 0; n < 40; ++n)
        ctrl->DWellProc(500);
    EXPECT_EQ(Shown(4)[3], Ch(3));
    ctrl->SaveInfo();
    const Page saved = Stored();
    EXPECT_EQ(saved.count, 4);
    EXPECT_FALSE(saved.scheme);
    // Cell 3 shows Ch(3) by now but is saved as group 9, not as the channel that happens to be on.
    EXPECT_EQ(saved.cells, expected);

    // A 16-cell layout with two cells in use.
    ctrl->CloseAllStream();
    ctrl->SetDivideMode(16);
    ctrl->OpenStream(Ch(4), 5);
    ctrl->OpenStream(Ch(5), 15);
    ctrl->SaveInfo();
    const Page wide = Stored();
    ASSERT_EQ(wide.count, 16);
    // Cell 3 must come out empty too, which shows that CloseAllStream ended its group as well as
    // the streams.
    for (int c = 0; c < 16; ++c) {
        const std::pair<int, unsigned> want = c == 5 ? std::make_pair(1, Ch(4)) : c == 15 ? std::make_pair(1, Ch(5))
                                                                                          : std::make_pair(0, 0u);
        EXPECT_EQ(wide.cells[c], want) << c;
    }
}

TEST_F(LivePageTest, ASchemePageRestoresNoCellAndStartsTheScheme)
{
    AddDwell(902, 2, 10, {Ch(0), Ch(1), Ch(2)});
    AddDwell(950, 1, 30, {902});
    // The nine cells and the channel in cell 0 are there to be passed over: with the scheme flag
    // set the channel isn't restored, and the first step lays out four cells for its three
    // channels.
    StorePage({9, true, 950, {{1, Ch(5)}}});
    ctrl->LoadInfo();
    EXPECT_TRUE(ctrl->SavedCells().empty());
    EXPECT_TRUE(ctrl->SavedSchemeDwell().active);
    ctrl->Resume();
    EXPECT_TRUE(ctrl->IsCHGroupSchemeDwell());
    ctrl->DWellProc(500);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 4);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), Ch(1), Ch(2), 0}));
    ctrl->SaveInfo();
    const Page saved = Stored();
    EXPECT_TRUE(saved.scheme);
    EXPECT_EQ(saved.schemeID, 950u);
    // Hidden and shown again: the scheme starts anew from its first group.
    ctrl->Suspend();
    EXPECT_FALSE(ctrl->IsCHGroupSchemeDwell());
    EXPECT_TRUE(ctrl->SavedSchemeDwell().active);
    ctrl->Resume();
    EXPECT_TRUE(ctrl->IsCHGroupSchemeDwell());
}

TEST_F(LivePageTest, SuspendAndResumeAlternateAndADeletedChannelIsNotReopened)
{
    StorePage({4, false, 0, {}});
    ctrl->LoadInfo();
    ctrl->Resume();
    AddDwell(900, 2, 10, {Ch(2), Ch(3)});
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(1), 1);
    ctrl->OpenCHGroupDwell(900, 2);
    // Tick 1 shows Ch(2) and, ten seconds or 20 ticks later, tick 21 shows Ch(3). The group is
    // thus past its first channel when the view is hidden.
    for (int n = 0; n < 21; ++n)
        ctrl->DWellProc(500);
    ASSERT_EQ(Shown(3), (std::vector<unsigned>{Ch(0), Ch(1), Ch(3)}));
    ASSERT_TRUE(ctrl->StartManualRecord(0));
    const unsigned handle = ctrl->Cells().at(0).recordHandle;
    const size_t before = Requests().size();
    EXPECT_TRUE(ctrl->Resume()); // shown already: nothing
    EXPECT_EQ(Requests().size(), before);

    hooks.lines.clear();
    viewEvents.events.clear();
    ctrl->Suspend();
    EXPECT_TRUE(ctrl->Cells().empty());
    EXPECT_TRUE(ctrl->GroupDwellCells().empty());
    EXPECT_EQ(ctrl->SavedGroupDwellCells().count(2), 1u);
    EXPECT_TRUE(viewEvents.events.empty());
    // The group's channel in cell 2 leaves no close line; only the two channels opened by hand do.
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"close " + std::to_string(Ch(0)),
                                                     "close " + std::to_string(Ch(1))}));
    const auto stash = ctrl->SavedCells();
    // By now the open cells are gone; if this call stashed them again, the saved page would be
    // lost.
    ctrl->Suspend(); // hidden already: nothing
    EXPECT_EQ(ctrl->SavedCells().size(), stash.size());

    // Channel 1 leaves the node tree while the view is hidden.
    std::list<int> cells;
    // No open cell is hit, so the list stays empty, but the channel is taken out of the stash:
    // cell 1 is then saved as empty.
    ctrl->CloseStream(Ch(1), cells);
    EXPECT_TRUE(cells.empty());
    ctrl->SaveInfo();
    EXPECT_EQ(Stored().cells, Cells({{1, Ch(0)}, {0, 0}, {0x100, 900}, {0, 0}}));

    streamEvents.Clear();
    ctrl->Resume();
    EXPECT_EQ(Requests(), (std::vector<unsigned>{Ch(0)}));
    // The recording begun before the view was hidden still has its handle.
    EXPECT_EQ(ctrl->Cells().at(0).recordHandle, handle);
    EXPECT_EQ(ctrl->Cells().at(1).opened, 0u);
    EXPECT_EQ(ctrl->Cells().at(1).mode, 1u);
    // The group restarts from its first channel.
    ctrl->DWellProc(500);
    EXPECT_EQ(Shown(3), (std::vector<unsigned>{Ch(0), 0, Ch(2)}));
}

TEST_F(LivePageTest, StoredCellCountsOutsideTheLayoutsGiveTheDefaultPage)
{
    for (int count : {-1, 0, 101, 0x7FFFFFFF}) {
        StorePage({count, false, 0, {{1, Ch(0)}, {1, Ch(1)}}});
        // Nine cells first, so that the four found afterwards come from LoadInfo and not from the
        // round before.
        ctrl->SetDivideMode(9);
        ctrl->LoadInfo();
        EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 4) << count;
        EXPECT_TRUE(ctrl->SavedCells().empty()) << count;
    }
    // A count of 100 is still taken as it is, while 101 above fell back to four cells.
    StorePage({100, false, 0, {{1, Ch(0)}}});
    ctrl->LoadInfo();
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 100);
    EXPECT_EQ(ctrl->SavedCells().size(), 1u);
}

TEST_F(LivePageTest, APageSurvivesARestartOfTheStore)
{
    AddDwell(9, 2, 20, {Ch(2)});
    StorePage({9, false, 0, {}});
    ctrl->LoadInfo();
    ctrl->Resume();
    ctrl->OpenStream(Ch(0), 0);
    ctrl->OpenStream(Ch(4), 7);
    ctrl->OpenCHGroupDwell(9, 3);
    ctrl->SaveInfo();
    // The store is saved, quit and released, so that the next Instance() makes a new one and the
    // page can only come from what was saved. The controller is dropped before the store and made
    // anew after it.
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    ctrl->Quit();
    ctrl.reset();
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&configFactory), 0);
    CLocalConfigManager::Instance()->LoadConfig();

    ctrl.reset(new CLivePreviewOPCtrl(kView, &hooks));
    ASSERT_TRUE(ctrl->Initial(&element));
    ctrl->LoadInfo();
    ctrl->Resume();
    ctrl->DWellProc(500);
    EXPECT_EQ(ctrl->GetDisplayWndManager()->GetRegionCellCount(), 9);
    EXPECT_EQ(Shown(9), (std::vector<unsigned>{Ch(0), 0, 0, Ch(2), 0, 0, 0, Ch(4), 0}));
    EXPECT_EQ(ctrl->GroupDwellCells().count(3), 1u);
}

// A stored group cell: one whose group lost every channel keeps its cell through the load, the
// show and the next save; one whose group is gone leaves its cell empty.
TEST_F(LivePageTest, AStoredGroupWithoutChannelsKeepsItsCellAndAMissingGroupLeavesItEmpty)
{
    AddDwell(9, 2, 20, {});
    // Group 77 is never added, while group 9 exists without channels. OpenCHGroupDwell refuses an
    // empty group, but a stored one keeps its cell.
    StorePage({4, false, 0, {{1, Ch(0)}, {0x100, 77}, {0, 0}, {0x100, 9}}});
    ctrl->LoadInfo();
    EXPECT_EQ(ctrl->SavedGroupDwellCells().count(1), 0u);
    EXPECT_EQ(ctrl->SavedGroupDwellCells().count(3), 1u);
    const auto expected = Cells({{1, Ch(0)}, {0, 0}, {0, 0}, {0x100, 9}});
    ctrl->SaveInfo();
    EXPECT_EQ(Stored().cells, expected);

    ctrl->Resume();
    // An empty group has nothing to step to: the ticks send no request, and the cell still belongs
    // to the group afterwards.
    for (int n = 0; n < 4; ++n)
        ctrl->DWellProc(500);
    EXPECT_EQ(Shown(4), (std::vector<unsigned>{Ch(0), 0, 0, 0}));
    EXPECT_EQ(ctrl->GroupDwellCells().count(3), 1u);
    EXPECT_EQ(Requests(), (std::vector<unsigned>{Ch(0)}));
    ctrl->SaveInfo();
    EXPECT_EQ(Stored().cells, expected);
    // Hidden and shown again, the cell still holds the group.
    ctrl->Suspend();
    ctrl->Resume();
    ctrl->SaveInfo();
    EXPECT_EQ(Stored().cells, expected);
}
