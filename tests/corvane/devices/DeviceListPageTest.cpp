// The device list on the real node tree: rows, selection and check boxes, and the address cell of
// an auto-reporting device following a simulated device that reports in on loopback.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PageFixture.h"
#include "corvane/devices/DeviceBodyDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "tandrel/NodeIterator.h"
#include "tools/devsim/DevSim.h"

namespace {

// A port that was free a moment ago: the listener of libquillet lives in its own library copy.
unsigned short FreePort()
{
    // The socket is bound to port 0, as the address is zeroed and no port is set, so the system
    // picks a free one. getsockname reads it back, and the socket is closed so that the listener
    // can bind the same port.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname reads this as the size of the buffer and overwrites it with the size used, so it
    // must be set beforehand.
    socklen_t n = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    // The port is stored in network byte order and must be converted before it is handed to other
    // calls.
    return ntohs(a.sin_port);
}

// One device for each kind of row: two types with a name of their own, one type the page does not
// know, and Van, which is reached by its number instead of an address.
class DeviceListPage : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        area = CreateArea("Lobby");
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            // The 4, 2 and 1 near the end of the arguments come back as the three count cells of
            // Recorder's row.
            recorder = CARROW_CreateDev(pack, area, 0x102, "Recorder", "127.0.10.2", 6036, "admin", "x", 2, 4, 2, 1, 2,
                                        nullptr, 0, 0);
            mobile = CARROW_CreateDev(pack, area, 0x104, "Mobile", "127.0.10.3", 6036, "admin", "x", 2, 1, 0, 0, 2,
                                      nullptr, 0, 0);
            other = CARROW_CreateDev(pack, area, 0x107, "Other", "127.0.10.4", 8000, "admin", "x", 2, 1, 0, 0, 2,
                                     nullptr, 0, 0);
            // "17" stands where the others have an address, and the port is 0. The page shows this
            // number in its last column and leaves the port cell empty.
            van = CARROW_CreateDev(pack, area, 0x102, "Van", "17", 0, 0);
        }));
        ASSERT_TRUE(recorder && mobile && other && van);
        // The reporting device's channels, as its first report gives them.
        ASSERT_TRUE(Save([&](CConfigPack& pack) { CARROW_UpdateDev(pack, van, 2, 2, 0, 0, 2); }));
        // Built after the devices are saved, so the list starts out with all four rows.
        page.reset(new DeviceBodyDlg);
        page->resize(1400, 700);
        page->show();
    }
    // The page goes first, while the services that the base class shuts down are still running.
    void TearDown() override
    {
        page.reset();
        PageTest::TearDown();
    }
    // Looked up anew on each call, so no test holds on to a row pointer across a change of the
    // list.
    QTreeWidgetItem* Row(unsigned int id) const { return page->GetTreeItemByItemData(id); }

    unsigned int area = 0, recorder = 0, mobile = 0, other = 0, van = 0;
    std::unique_ptr<DeviceBodyDlg> page;
};

TEST_F(DeviceListPage, RowsShowTypesCountsAndAddresses)
{
    EXPECT_EQ(page->deviceList()->topLevelItemCount(), 4) << "devices only, never channels or areas";
    struct Case {
        unsigned int* id;
        std::vector<QString> cells;
    };
    // No device with number 17 has reported in yet, so the address reads as zeros with the
    // automatic mark behind it.
    const QString autoMark = "0.0.0.0(IDCS_AUTO_GET)";
    const Case cases[] = {
        {&recorder, {"Recorder", "IDCS_BEX_DVR", "4", "2", "1", "127.0.10.2", "6036", ""}},
        {&mobile, {"Mobile", "IDCS_BEX_MOBILE_DVR", "1", "0", "0", "127.0.10.3", "6036", ""}},
        {&other, {"Other", "IDCS_UNKNOWN_DEVICE_TYPE", "1", "0", "0", "127.0.10.4", "8000", ""}},
        {&van, {"Van", "IDCS_BEX_DVR", "2", "0", "0", autoMark, "", "17"}},
    };
    for (const Case& c : cases) {
        QTreeWidgetItem* row = Row(*c.id);
        ASSERT_NE(row, nullptr);
        // The eight cells are name, type, three counts, address, port and number. For Recorder the
        // last is empty; for Van the port is empty and the last is 17.
        for (int col = 0; col < 8; ++col)
            EXPECT_EQ(row->text(col), c.cells[col]) << *c.id << " column " << col;
    }
}

// Check box and selection must follow each other in both directions, and the header box must
// follow the rows without undoing them.
TEST_F(DeviceListPage, SelectionChecksRowsAndTheHeaderAndSurvivesAReturn)
{
    EXPECT_FALSE(page->changeButton()->isEnabled());
    EXPECT_FALSE(page->deleteButton()->isEnabled());
    // Set through the check box here and through the selection for Van below, so each direction is
    // covered once.
    Row(recorder)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(Row(recorder)->isSelected());
    EXPECT_TRUE(page->changeButton()->isEnabled());
    EXPECT_TRUE(page->deleteButton()->isEnabled());
    Row(van)->setSelected(true);
    EXPECT_EQ(Row(van)->checkState(0), Qt::Checked);
    // Change needs exactly one device, Delete at least one: with Recorder and Van chosen the first
    // goes off and the second stays on.
    EXPECT_FALSE(page->changeButton()->isEnabled());
    EXPECT_TRUE(page->deleteButton()->isEnabled());
    EXPECT_FALSE(page->headerBox()->isChecked());

    page->headerBox()->setChecked(true);
    EXPECT_EQ(page->selectedDevices().size(), 4u);
    // Unticking one of four turns the header box off, yet the other three must stay selected: the
    // header changing by itself must not act like the operator clearing it.
    Row(mobile)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(page->headerBox()->isChecked());
    EXPECT_EQ(page->selectedDevices().size(), 3u);
    Row(mobile)->setSelected(true);
    EXPECT_TRUE(page->headerBox()->isChecked());

    // Clearing the header deselects all rows, so the two selected next are the whole selection
    // compared at the end.
    page->headerBox()->setChecked(false);
    Row(recorder)->setSelected(true);
    Row(other)->setSelected(true);
    // Stands for leaving the page and coming back; the selection has to survive the list being
    // shown again.
    page->hide();
    page->show();
    EXPECT_TRUE(Row(recorder)->isSelected());
    EXPECT_TRUE(Row(other)->isSelected());
    EXPECT_EQ(Row(other)->checkState(0), Qt::Checked);
    EXPECT_FALSE(Row(van)->isSelected());
    EXPECT_EQ(page->selectedDevices(), (std::list<unsigned int>{recorder, other}));
}

// Follows Van's address cell through a connection and its loss.
TEST_F(DeviceListPage, AutoReportedAddressFollowsTheConnection)
{
    const unsigned short port = FreePort();
    // The listener must be up before the simulated device connects out to it.
    ASSERT_TRUE(QUILLET_StartAutoReport(port));
    devsim::DeviceConfig config;
    // The number ties the connection to Van, which was created with "17".
    config.number = 17;
    config.channels = 2;
    config.accounts = {{"admin", "secret"}};
    devsim::Device dev(config);
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(dev.ConnectOut("127.0.0.1", port));
    EXPECT_TRUE(WaitUntil([&] { return Row(van)->text(5) == "127.0.0.1(IDCS_AUTO_GET)"; }))
        << Row(van)->text(5).toStdString();
    // A reported address must change the row of its own device alone.
    EXPECT_EQ(Row(recorder)->text(5), "127.0.10.2");
    dev.Drop();
    // Once the connection is lost the cell returns to zeros instead of keeping the last known
    // address.
    EXPECT_TRUE(WaitUntil([&] { return Row(van)->text(5) == "0.0.0.0(IDCS_AUTO_GET)"; }))
        << Row(van)->text(5).toStdString();
    QUILLET_StopAutoReport();
}

} // namespace
