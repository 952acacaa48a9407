// The log filter board: masks, the All button, the emitted masks and the layout heights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "corvane/views/LogBoard.h"
#include "lexora/Lexora.h"

namespace {

std::vector<tuint32> Emitted(const QSignalSpy& spy)
{
    std::vector<tuint32> out;
    for (const QList<QVariant>& args : spy)
        out.push_back(args.at(0).value<tuint32>());
    return out;
}

} // namespace

TEST(LogBoardTest, MasksFollowTheChosenButtons)
{
    LogBoard board;
    EXPECT_EQ(board.getSelectMask(), 0u);
    board.addSubButton(QStringLiteral("a"), 0x10);
    board.addSubButton(QStringLiteral("b"), 0x20);
    board.addSubButton(QStringLiteral("c"), 0x40);
    board.addSubButton(QStringLiteral("d"), 0x80);
    EXPECT_EQ(board.getSelectMask(), 0xF0u);
    EXPECT_TRUE(board.allButton()->m_bSelect);
    QSignalSpy spy(&board, &LogBoard::sig_sendMask);
    QTest::mouseClick(board.subButtons()[2], Qt::LeftButton);
    QTest::mouseClick(board.subButtons()[3], Qt::LeftButton);
    EXPECT_EQ(board.getSelectMask(), 0xC0u);
    EXPECT_FALSE(board.allButton()->m_bSelect);
    QTest::mouseClick(board.subButtons()[3], Qt::LeftButton);
    QTest::mouseClick(board.subButtons()[2], Qt::LeftButton);
    EXPECT_EQ(Emitted(spy), (std::vector<tuint32>{0x40, 0xC0, 0x40, 0xF0}));
    EXPECT_TRUE(board.allButton()->m_bSelect);

    QTest::mouseClick(board.subButtons()[0], Qt::LeftButton);
    spy.clear();
    board.resetAllButtonState();
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(board.getSelectMask(), 0xF0u);

    // Replaced types: the first chosen emits only its own mask.
    board.removeAllButton();
    board.addSubButton(QStringLiteral("x"), 0x100);
    QTest::mouseClick(board.subButtons()[0], Qt::LeftButton);
    EXPECT_EQ(Emitted(spy), (std::vector<tuint32>{0x100}));
    // A press released outside the button flips its flag without a signal.
    spy.clear();
    QTest::mousePress(board.subButtons()[0], Qt::LeftButton);
    QTest::mouseRelease(board.subButtons()[0], Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(board.getSelectMask(), 0u);
}

TEST(LogBoardTest, RowsWrapUnderTheAllButton)
{
    LogBoard board;
    for (int i = 0; i < 3; ++i)
        board.addSubButton(QStringLiteral("type %1").arg(i), 1u << (4 + i));
    board.resizeItem(0, 0, 2000, 0);
    EXPECT_EQ(board.m_height, 40);
    // Too narrow for a second button in any row: three rows, the wrapped ones under All.
    board.resizeItem(0, 0, 136, 0);
    EXPECT_EQ(board.m_height, 100);
    EXPECT_EQ(board.subButtons()[1]->x(), 135);
    EXPECT_EQ(board.subButtons()[2]->y(), 60);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qRegisterMetaType<tuint32>("tuint32");
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
