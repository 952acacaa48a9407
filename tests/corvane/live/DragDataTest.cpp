// The drag formats: byte layouts, exact-length reading, and the drop filter on a display frame.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFrame>
#include <QMimeData>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveDragData.h"

using namespace LiveDragData;

TEST(LiveDragData, ByteLayouts)
{
    // The value is written as four bytes with the highest first, so 0x105 becomes 00 00 01 05.
    EXPECT_EQ(Write(0x105), QByteArray::fromHex("00000105"));
    EXPECT_EQ(Write(0xFFFFFFFEu), QByteArray::fromHex("fffffffe"));
    // Three such values follow one another without separators, 12 bytes in all.
    EXPECT_EQ(WritePlayback(2, 7, 0x81), QByteArray::fromHex("000000020000000700000081"));
    // MakeMime() hands over a raw pointer that the caller owns; reset() below frees the first
    // object before the second is used.
    std::unique_ptr<QMimeData> mime(MakeMime(kLiveChannel, 0x105));
    EXPECT_EQ(mime->formats(), QStringList{"VEYRA-TWO/LiveChannelData"});
    quint32 v = 0;
    ASSERT_TRUE(Read(mime.get(), kLiveChannel, v));
    EXPECT_EQ(v, 0x105u);
    // An unsigned ID with the top bit set comes back with the same bits.
    mime.reset(MakeMime(kScheme, 0xFFFFFFFEu));
    ASSERT_TRUE(Read(mime.get(), kScheme, v));
    EXPECT_EQ(v, 0xFFFFFFFEu);
    QMimeData pb;
    pb.setData(kPlayback, WritePlayback(2, 7, 0x81));
    quint32 p = 0, n = 0, t = 0;
    ASSERT_TRUE(ReadPlayback(&pb, p, n, t));
    EXPECT_EQ(std::make_tuple(p, n, t), std::make_tuple(2u, 7u, 0x81u));
}

// Every length from 0 to 16 under every format: only the exact length counts.
TEST(LiveDragData, OnlyTheExactLengthCarriesTheFormat)
{
    for (const char* format : {kLiveChannel, kChannelGroup, kScheme, kLiveCell, kPlayback}) {
        // Playback carries three 4-byte values and the other formats one. Of the 17 lengths tried
        // per format, a single one may be taken, so a longer payload is refused as firmly as a
        // short one.
        const int exact = format == kPlayback ? 12 : 4;
        for (int len = 0; len <= 16; ++len) {
            QMimeData mime;
            mime.setData(format, QByteArray(len, '\x01'));
            EXPECT_EQ(Carries(&mime, format), len == exact) << format << " length " << len;
        }
    }
    QMimeData none;
    EXPECT_FALSE(Carries(&none, kLiveChannel));
    EXPECT_FALSE(Carries(nullptr, kLiveChannel));
}

// A payload under one format is foreign to every other reader.
TEST(LiveDragData, FormatsAreForeignToEachOther)
{
    const char* formats[] = {kLiveChannel, kChannelGroup, kScheme, kLiveCell};
    for (const char* written : formats) {
        std::unique_ptr<QMimeData> mime(MakeMime(written, 9));
        // Comparing the pointers is enough to tell the formats apart here, as both loops walk the
        // same array. These four formats share one length, so it must be the format name that
        // separates them.
        for (const char* reader : formats)
            EXPECT_EQ(Carries(mime.get(), reader), written == reader) << written << " at " << reader;
        EXPECT_FALSE(Carries(mime.get(), kPlayback));
    }
}

class DropFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.resize(400, 300);
        // The frame has its size before the cells are laid out on it, and OnSize() comes after the
        // cell count is set. Centre() depends on the resulting rectangles.
        cells.Initial(&frame, 4);
        cells.SetRegionCellCount(4);
        cells.OnSize();
    }
    // The frame is a member and is still alive here, so the cells are shut down before the widget
    // they were set up on.
    void TearDown() override { cells.Quit(); }
    QPoint Centre(int cell) const
    {
        QRect r;
        cells.GetRegionCellRect(cell, r);
        return r.center();
    }
    // Builds the event class that belongs to the type, as Qt has one for each stage of a drag; a
    // type that is neither enter nor move is sent as a drop.
    Filtered Send(QEvent::Type type, const QMimeData* mime, QPoint at, bool select = true)
    {
        value = 0;
        // -7 is a marker: FilterDrop() reports -1 for no cell, so a cell still at -7 means that it
        // was not written.
        cell = -7;
        if (type == QEvent::DragEnter) {
            QDragEnterEvent e(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
            const Filtered r = FilterDrop(target, &e, kLiveChannel, &cells, select, value, cell);
            // The event lives on the stack of this call, so its accepted state is kept in the
            // fixture for the test to read.
            accepted = e.isAccepted();
            return r;
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent e(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
            const Filtered r = FilterDrop(target, &e, kLiveChannel, &cells, select, value, cell);
            accepted = e.isAccepted();
            return r;
        }
        QDropEvent e(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        const Filtered r = FilterDrop(target, &e, kLiveChannel, &cells, select, value, cell);
        accepted = e.isAccepted();
        return r;
    }

    QFrame frame;
    // Kept apart from the frame so that a test can send the same event to another object.
    QObject* target = &frame;
    CVideoDisplayWndManager cells;
    quint32 value = 0;
    int cell = -7;
    bool accepted = false;
};

TEST_F(DropFilterTest, OwnFormatIsTakenAndTheCellFollowsThePointer)
{
    std::unique_ptr<QMimeData> mime(MakeMime(kLiveChannel, 0x105));
    EXPECT_EQ(Send(QEvent::DragEnter, mime.get(), Centre(0)), Filtered::Handled);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Send(QEvent::DragMove, mime.get(), Centre(2)), Filtered::Handled);
    EXPECT_EQ(cells.GetCurSel(), 2);
    EXPECT_EQ(Send(QEvent::Drop, mime.get(), Centre(3)), Filtered::Dropped);
    EXPECT_EQ(value, 0x105u);
    EXPECT_EQ(cell, 3);
    // A drop beside every cell is still taken, with no cell.
    EXPECT_EQ(Send(QEvent::Drop, mime.get(), QPoint(-5, -5)), Filtered::Dropped);
    // The pointer lies outside the frame. The marker -7 set by Send() must have been replaced by
    // -1.
    EXPECT_EQ(cell, -1);
}

TEST_F(DropFilterTest, MovesWithoutSelectionLeaveTheSelectedCell)
{
    // Cell 1 is selected and the pointer moves over cell 3, so a filter that ignored the select
    // flag would leave 3 here.
    cells.SetCurSel(1);
    std::unique_ptr<QMimeData> mime(MakeMime(kLiveChannel, 1));
    EXPECT_EQ(Send(QEvent::DragMove, mime.get(), Centre(3), false), Filtered::Handled);
    EXPECT_EQ(cells.GetCurSel(), 1);
}

TEST_F(DropFilterTest, ForeignDataAndOtherObjectsPassOn)
{
    std::unique_ptr<QMimeData> group(MakeMime(kChannelGroup, 5));
    QMimeData shortData;
    shortData.setData(kLiveChannel, QByteArray(3, '\0'));
    // Two ways to be foreign: the right length under another format, and the right format with 3
    // bytes instead of 4.
    const QMimeData* foreign[] = {group.get(), &shortData};
    for (const QMimeData* mime : foreign) {
        for (QEvent::Type t : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop}) {
            EXPECT_EQ(Send(t, mime, Centre(0)), Filtered::NotMine) << t;
            EXPECT_FALSE(accepted) << t;
        }
    }
    // Nothing was selected at the start, so -1 after the six events shows that foreign data does
    // not move the selection either.
    EXPECT_EQ(cells.GetCurSel(), -1);
    QObject plain;
    target = &plain;
    std::unique_ptr<QMimeData> mine(MakeMime(kLiveChannel, 1));
    // The data and the position would be taken on the frame; the target object alone makes the
    // difference.
    EXPECT_EQ(Send(QEvent::Drop, mine.get(), Centre(0)), Filtered::NotMine);
}
