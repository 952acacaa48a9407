// Every device, area and camera page is one instance for all the nodes it is opened for: opened
// for node A, then for node B that lacks A's optional items (or is gone), it shows and saves what
// a page opened for B alone shows and saves.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "corvane/devices/AreaPages.h"
#include "corvane/devices/DeviceChangeDlg.h"
#include "corvane/devices/DeviceDeleteDlg.h"
#include "corvane/devices/DeviceFieldPages.h"
#include "corvane/devices/MonitorSpotPages.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/shell/PageSnapshot.h"

#include <functional>
#include <list>
#include <memory>

namespace {

const unsigned int GONE = 0x7FFFFF;

class ReusedPages : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        area = CreateArea("Lobby");
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            // A: every optional item (a domain, a port, a login user); B: reports by itself. The
            // domain resolves without a name server.
            front = CARROW_CreateDev(pack, area, 0x102, "Front", "localhost", 6036, "admin", "secret", 2, 2, 0,
                                     0, 2, nullptr, 0, 0);
            van = CARROW_CreateDev(pack, area, 0x102, "Van", "17", 0, 0);
        }));
        ASSERT_TRUE(front && van);
        CDevCHIterator channels(front);
        CLocalNode* first = channels.GetNext();
        ASSERT_NE(first, nullptr);
        camera = first->GetNodeID();
        // A has an upload limit, B none.
        DeviceModifyStreamDlg limit;
        limit.SetExeParam(front, _tagFunc_Page_Jump_Param());
        limit.limitBox()->setChecked(false);
        limit.slot_Enter();
    }
    // Opens the page for the node; a list page gets the node as its list.
    static void Open(CFuncPageWorkLayerWidget& page, unsigned int id, bool list)
    {
        _tagFunc_Page_Jump_Param param;
        const std::list<unsigned int> ids{id};
        if (list)
            FuncPageJump::SetIDList(param, &ids);
        page.SetExeParam(list ? 0 : id, param);
    }
    // OK on the page; then its save ends.
    static std::string Enter(CFuncPageWorkLayerWidget& page)
    {
        const std::string out = ConfirmPage(page);
        EXPECT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
        return out;
    }
    unsigned int area = 0, front = 0, van = 0, camera = 0;
};

TEST_F(ReusedPages, TheSecondNodeShowsAndSavesWhatAFreshPageDoes)
{
    using Make = std::function<CFuncPageWorkLayerWidget*()>;
    struct Row {
        const char* name;
        Make make;
        unsigned int a;
        unsigned int b;
        bool list;
        bool enter; // OK on B changes nothing stored, so both pages can be confirmed
    };
    const Row rows[] = {
        {"name, gone", [] { return new DeviceModifyNameDlg; }, front, GONE, false, true},
        {"password, gone", [] { return new DeviceModifyPassword; }, front, GONE, false, true},
        {"address, by number", [] { return new DeviceModifyAddressDlg; }, front, van, false, true},
        {"address, gone", [] { return new DeviceModifyAddressDlg; }, front, GONE, false, true},
        {"port, by number", [] { return new DeviceModifyPortDlg; }, front, van, false, true},
        {"port, gone", [] { return new DeviceModifyPortDlg; }, front, GONE, false, true},
        {"user name, by number", [] { return new DeviceModifyUserNameDlg; }, front, van, false, true},
        {"user name, gone", [] { return new DeviceModifyUserNameDlg; }, front, GONE, false, true},
        {"upload limit, none stored", [] { return new DeviceModifyStreamDlg; }, front, van, false, true},
        {"upload limit, gone", [] { return new DeviceModifyStreamDlg; }, front, GONE, false, true},
        {"number, gone", [] { return new DeviceModifyDevNumDlg; }, van, GONE, false, true},
        {"device menu, by number", [] { return new DeviceChangeDlg; }, front, van, false, false},
        {"device menu, gone", [] { return new DeviceChangeDlg; }, front, GONE, false, false},
        {"delete, gone", [] { return new DeviceDeleteDlg; }, front, GONE, true, true},
        {"area name, gone", [] { return new DeviceModifyAreaNameDlg; }, area, GONE, false, true},
        {"area delete, gone", [] { return new DeviceAreaDeleteDlg; }, area, GONE, false, true},
        {"camera out of its area, gone", [] { return new DeviceMonitorSpotDeleteDlg; }, camera, GONE, false, true},
        {"camera area, gone", [] { return new DeviceMonitorSpotChangeAreaDlg; }, camera, GONE, false, true},
        {"cameras of an area, gone", [] { return new DeviceMonitorSpotAddDlg; }, area, GONE, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A field page opened for a device gone says so.
        BoxCloser closer;
        std::unique_ptr<CFuncPageWorkLayerWidget> reused(row.make());
        std::unique_ptr<CFuncPageWorkLayerWidget> fresh(row.make());
        reused->resize(1200, 600);
        fresh->resize(1200, 600);
        Open(*reused, row.a, row.list);
        Open(*reused, row.b, row.list);
        Open(*fresh, row.b, row.list);
        EXPECT_EQ(PageSnapshot(reused.get()), PageSnapshot(fresh.get()));
        if (row.enter) {
            EXPECT_EQ(Enter(*reused), Enter(*fresh));
        }
    }
}

} // namespace
