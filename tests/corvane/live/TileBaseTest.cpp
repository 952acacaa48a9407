// The tile border's geometry and the tile base's relays: repaints, and the deletion of a channel
// or of its device, however it was placed, but not a change of its place.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPalette>

#include <set>

#include "corvane/display/Zanth_VideoBaseUI.h"
#include "corvane/display/Zanth_VideoBorderUI.h"
#include "corvane/widgets/StretchImage.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/ChannelPlacement.h"
#include "tests/tandrel/PackFixture.h"

TEST(VideoBorder, LaysOutEightImagesAndTheInnerWidget)
{
    // The second size is barely larger than the 8-pixel edges: at 33x20 the side images are 20 -
    // 16 = 4 high and the top and bottom ones 33 - 16 = 17 wide.
    for (QSize size : {QSize(640, 480), QSize(33, 20)}) {
        Zanth_VideoBorderUI border;
        auto* inner = new QWidget(&border);
        // Set before the resize and show(), so that the layout they trigger already includes the
        // inner widget.
        border.m_pInnerWidget = inner;
        border.resize(size);
        border.show();
        const int w = size.width(), h = size.height();
        // The images in their order of creation: left, right, top, bottom, then the corners.
        const QList<StretchImage*> images = border.findChildren<StretchImage*>(QString(), Qt::FindDirectChildrenOnly);
        // The images are told apart by position alone, so a different count ends the test before
        // the loop indexes them.
        ASSERT_EQ(images.size(), 8);
        const QRect expected[] = {{0, 8, 8, h - 16},     {w - 8, 8, 8, h - 16}, {8, 0, w - 16, 8},
                                  {8, h - 8, w - 16, 8}, {0, 0, 8, 8},          {w - 8, 0, 8, 8},
                                  {0, h - 8, 8, 8},      {w - 8, h - 8, 8, 8}};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(images[i]->geometry(), expected[i]) << "image " << i << " at " << w << "x" << h;
        EXPECT_EQ(inner->geometry(), QRect(8, 8, w - 16, h - 16));
    }
    // Without an inner widget only the images are laid out.
    Zanth_VideoBorderUI bare;
    bare.resize(100, 50);
    bare.show();
    // The last image created is the bottom right corner: 100 - 8 = 92 and 50 - 8 = 42.
    EXPECT_EQ(bare.findChildren<StretchImage*>().last()->geometry(), QRect(92, 42, 8, 8));
}

namespace {

// Overrides the two slots in which the base's relays end and notes their arguments in order of
// arrival, so duplicates stay visible.
class RecordingTiles : public Zanth_VideoBaseUI
{
public:
    std::vector<int> repaints;
    std::vector<tuint32> deleted;
    void slot_FrameRepaint(int cell) override { repaints.push_back(cell); }
    void slot_DeleteNode(tuint32 channel) override { deleted.push_back(channel); }
};

// Area 100 holds device 1 and area 101. Channel 11 is placed in area 101, apart from its device,
// while channel 12 has no placement of its own.
class TileBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace tandrel_test;
        TANDREL_Initial(0x1201);
        PackBuilder b;
        b.Add(DEV, OPERATOR_ADD, Device(1, "DVR"))
            .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(1, 0, 11, "CH1"), Channel(1, 1, 12, "CH2")})
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(100, "Site"), Area(101, "Sub")})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(101, 100), Relation(11, 101), Relation(1, 100)});
        TANDREL_UpdateNodeInfo(&b);
    }
    void TearDown() override { TANDREL_Quit(); }
    // Only area tree relations are deleted here; the records of the areas, devices and channels
    // are not touched.
    void Remove(std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info> relations)
    {
        tandrel_test::PackBuilder b;
        b.Add(tandrel_test::ATREE, CONFIGPACK_STRUCT::OPERATOR_DELETE, relations);
        TANDREL_UpdateNodeInfo(&b);
    }
};

} // namespace

TEST_F(TileBaseTest, BackgroundAndRepaintRelay)
{
    RecordingTiles tiles;
    EXPECT_EQ(tiles.palette().color(QPalette::Active, QPalette::Window), QColor(100, 100, 100));
    EXPECT_EQ(tiles.palette().color(QPalette::Disabled, QPalette::Window), QColor(100, 100, 100));
    // Qt paints a child widget's window colour only with this flag set, so the palette alone would
    // not show.
    EXPECT_TRUE(tiles.autoFillBackground());
    EXPECT_TRUE(tiles.m_pDisplayFrame->hasMouseTracking());
    EXPECT_EQ(tiles.m_pDisplayFrame->frameStyle(), 0);
    emit tiles.m_pDisplayFrame->sig_Refresh(3);
    // No events were processed since the emit, so this relay is direct, unlike the one for
    // deletions.
    EXPECT_EQ(tiles.repaints, std::vector<int>{3});
}

TEST_F(TileBaseTest, ADeletedChannelIsRelayedOnceQueued)
{
    using tandrel_test::Relation;
    RecordingTiles tiles;
    tandrel_test::PackBuilder del;
    // One update takes away both the placement and the channel itself. Comparing with a
    // one-element vector below shows that the two records together give a single notice.
    del.Add(tandrel_test::ATREE, CONFIGPACK_STRUCT::OPERATOR_DELETE, Relation(11, 101))
        .Add(tandrel_test::CH, CONFIGPACK_STRUCT::OPERATOR_DELETE, tandrel_test::Channel(1, 0, 11, "CH1"));
    TANDREL_UpdateNodeInfo(&del);
    EXPECT_TRUE(tiles.deleted.empty()); // queued, not direct
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles.deleted, std::vector<tuint32>{11});
    tiles.deleted.clear();
    // An area and a device leaving the area tree give nothing.
    Remove({Relation(101, 100), Relation(1, 100)});
    // Deletion notices are queued, so the list would be empty here in any case if the events were
    // not processed first.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tiles.deleted.empty());
}

TEST(TileDeletion, DeletionNotPlacementEndsTheCells)
{
    using namespace channel_placement;
    ForEachCase([](Layout layout, const Case& c) {
        SCOPED_TRACE(Trace(layout, c));
        // Built before the change, since the tiles can only relay what happens while they exist.
        RecordingTiles tiles;
        ASSERT_TRUE(c.change());
        QCoreApplication::processEvents();
        // Sets are compared because a case may end several channels: order and repeats don't count
        // here, only which channels were reported.
        EXPECT_EQ(std::set<unsigned int>(tiles.deleted.begin(), tiles.deleted.end()), c.ended);
    });
}
