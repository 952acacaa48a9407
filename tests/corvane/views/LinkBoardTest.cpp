#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QSignalSpy>

#include "corvane/views/LinkBoard.h"

namespace {

struct BoardCase
{
    int children;
    int width;
    int height;
    int lastChildY;
};

// Width 1 sends every child after the first to a line of its own; width 5000 keeps one line.
const BoardCase kBoardCases[] = {
    {0, 400, 100, -1}, {1, 400, 100, 40}, {3, 5000, 100, 40}, {2, 1, 100, 60}, {3, 1, 105, 80}, {5, 1, 145, 120},
};

TEST(LinkBoard, ShownHeightFollowsTheLinesOfChildLinks)
{
    for (const BoardCase& c : kBoardCases) {
        SCOPED_TRACE(testing::Message() << c.children << " children, width " << c.width);
        LinkBoard board;
        board.setMainLink(QStringLiteral("CMDID_CREATE_DEVICE"), QStringLiteral("Devices"));
        for (int k = 0; k < c.children; ++k)
            board.addChildLink(QStringLiteral("CMDID_%1").arg(k), QStringLiteral("Link %1").arg(k));
        board.resizeItem(0, 0, c.width, 0);
        EXPECT_EQ(board.showHeight(), c.height);
        ASSERT_EQ(board.separators().size(), std::max(0, c.children - 1));
        if (c.children > 0) {
            EXPECT_EQ(board.childLinks().last()->y(), c.lastChildY);
        }
    }
}

TEST(LinkBoard, WrapsBeforeALinkAndHidesTheSeparatorAtTheLineEnd)
{
    LinkBoard board;
    board.addChildLink(QStringLiteral("CMDID_A"), QStringLiteral("Alpha"));
    board.addChildLink(QStringLiteral("CMDID_B"), QStringLiteral("Beta"));
    board.resizeItem(0, 0, 1, 0);
    const LinkButton* first = board.childLinks()[0];
    const LinkButton* second = board.childLinks()[1];
    const QLabel* separator = board.separators()[0];
    // Without an icon the links start at x 30; the first one runs past the narrow board.
    EXPECT_EQ(first->geometry(), QRect(30, 40, first->width(), 20));
    EXPECT_GT(first->width(), 1);
    EXPECT_FALSE(separator->isVisibleTo(&board));
    EXPECT_EQ(second->pos(), QPoint(30, 60));
    EXPECT_EQ(board.mainLink()->geometry().topLeft(), QPoint(30, 10));
    EXPECT_EQ(board.icon()->size(), QSize(0, 0));
}

// Two links on the first line with their separator between them, the third on the next line
// without one after the second; wide again, both separators show.
TEST(LinkBoard, SeparatorsShowOnlyBetweenLinksOfOneLine)
{
    LinkBoard board;
    for (const char* text : {"Alpha", "Beta", "Gamma"})
        board.addChildLink(QStringLiteral("CMDID_%1").arg(QLatin1String(text)), QLatin1String(text));
    board.resizeItem(0, 0, 5000, 0);
    const QList<LinkButton*>& links = board.childLinks();
    const QList<QLabel*>& separators = board.separators();
    const int twoLinks = 30 + links[0]->width() + 22 + links[1]->width() + 22;
    board.resizeItem(0, 0, twoLinks, 0);
    EXPECT_EQ(links[1]->pos(), QPoint(30 + links[0]->width() + 22, 40));
    EXPECT_EQ(links[2]->pos(), QPoint(30, 60));
    EXPECT_TRUE(separators[0]->isVisibleTo(&board));
    EXPECT_EQ(separators[0]->geometry(), QRect(30 + links[0]->width() + 10, 40, 2, 20));
    EXPECT_FALSE(separators[1]->isVisibleTo(&board));
    board.resizeItem(0, 0, 5000, 0);
    EXPECT_TRUE(separators[0]->isVisibleTo(&board));
    EXPECT_TRUE(separators[1]->isVisibleTo(&board));
    EXPECT_EQ(links[2]->y(), 40);
}

TEST(LinkBoard, ClicksEmitTheCommandStringOfTheLink)
{
    LinkBoard board;
    board.setMainLink(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), QStringLiteral("Devices"));
    board.addChildLink(QStringLiteral("CMDID_CREATE_DEVICE"), QStringLiteral("Add"));
    board.addChildLink(QStringLiteral("CMDID_DELETE_DEVICE"), QStringLiteral("Delete"));
    QSignalSpy spy(&board, &LinkBoard::sig_CMDIDSel);
    board.mainLink()->click();
    board.childLinks()[1]->click();
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("CMDID_DELETE_DEVICE"));
}

TEST(LinkButton, HoverUnderlinesAndSwapsTheStyle)
{
    LinkBoard board;
    board.addChildLink(QStringLiteral("CMDID_A"), QStringLiteral("Alpha"));
    LinkButton* link = board.childLinks()[0];
    EXPECT_TRUE(link->styleSheet().contains(QLatin1String("#839266")));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->font().underline());
    EXPECT_TRUE(link->styleSheet().contains(QLatin1String("#C7E294")));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->font().underline());
    EXPECT_TRUE(link->styleSheet().contains(QLatin1String("#839266")));
    EXPECT_EQ(link->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
