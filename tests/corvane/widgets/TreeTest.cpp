/*
 * Tests the tree widgets with check boxes, their header, painting and tips, and the page that
 * moves leaves between two trees. In the trees a changed box sends itemChanged, and from there the
 * tree brings the boxes below and above the item into line. Typed tests run the same body for both
 * tree classes, so a rule has to hold in each of them. The exchange page builds on this: ticks
 * enable its move buttons, and a move changes the trees and the page's lists of leaves together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QSignalSpy>
#include <QTest>

#include <QTreeWidgetItemIterator>

#include <functional>
#include <random>
#include <vector>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/views/TreeItemExchangeBaseDlg.h"
#include "corvane/widgets/TreeWidgets.h"
#include "tests/corvane/PageClicks.h"

// Lets a QVariant hold the item pointer, which the signal spy needs to hand back its arguments.
// The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace {

// An item has no box until a check state is set, so setting Unchecked is what creates it. Without
// it the tri-state rule would pass over the row.
QTreeWidgetItem* checkable(QTreeWidgetItem* parent, const QString& text)
{
    QTreeWidgetItem* item = new QTreeWidgetItem(parent, QStringList{text});
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

// Area -> two devices -> four channels each, all unchecked.
template <class Tree>
struct AreaFixture
{
    AreaFixture()
    {
        area = new QTreeWidgetItem(QStringList{"area"});
        // Set before the area joins the tree, so no signal is sent for it. The rows below are
        // built inside the tree and do send theirs.
        area->setCheckState(0, Qt::Unchecked);
        tree.addTopLevelItem(area);
        for (int d = 0; d < 2; ++d) {
            devices[d] = checkable(area, QString("device %1").arg(d));
            for (int c = 0; c < 4; ++c)
                channels[d][c] = checkable(devices[d], QString("channel %1").arg(c));
        }
    }
    // Owns all the items; the pointers below are valid only as long as this tree lives.
    Tree tree;
    QTreeWidgetItem* area;
    QTreeWidgetItem* devices[2];
    QTreeWidgetItem* channels[2][4];
};

template <class Tree>
class WidgetsTriState : public ::testing::Test
{
protected:
    AreaFixture<Tree> f;
};

using TreeTypes = ::testing::Types<CheckBoxTreeWidget, VistaTreeWidget>;
TYPED_TEST_SUITE(WidgetsTriState, TreeTypes);

} // namespace

TYPED_TEST(WidgetsTriState, ChannelsMakeTheirParentsPartialThenChecked)
{
    // The fixture depends on the tested type, so its member can only be reached through this->.
    auto& f = this->f;
    // One channel of four makes its device partial, and a partial device makes the area partial in
    // turn.
    f.channels[0][0]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.devices[0]->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(f.area->checkState(0), Qt::PartiallyChecked);
    for (int c = 1; c < 4; ++c)
        f.channels[0][c]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.devices[0]->checkState(0), Qt::Checked);
    EXPECT_EQ(f.area->checkState(0), Qt::PartiallyChecked);  // the other device is unchecked
    for (int c = 0; c < 4; ++c)
        f.channels[1][c]->setCheckState(0, Qt::Checked);
    EXPECT_EQ(f.area->checkState(0), Qt::Checked);
    f.channels[1][2]->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.devices[1]->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(f.area->checkState(0), Qt::PartiallyChecked);
}

TYPED_TEST(WidgetsTriState, CheckingAParentEmitsOnceAndReachesEveryLevel)
{
    auto& f = this->f;
    // The spy can record an argument only if its type is registered, so this comes before the spy
    // is made.
    qRegisterMetaType<QTreeWidgetItem*>();
    QSignalSpy spy(&f.tree, &QTreeWidget::itemChanged);
    f.area->setCheckState(0, Qt::Checked);
    // Two devices and eight channels change as well, but those ten changes must stay silent: a
    // listener hears only of the item that was set.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].value<QTreeWidgetItem*>(), f.area);
    for (auto& device : f.channels)
        for (QTreeWidgetItem* channel : device)
            EXPECT_EQ(channel->checkState(0), Qt::Checked);
    // Works in both directions at once: down to the four channels, and up to the area, which still
    // has one checked device.
    f.devices[0]->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.channels[0][3]->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f.area->checkState(0), Qt::PartiallyChecked);
}

TYPED_TEST(WidgetsTriState, PartialStateAndItemsWithoutCheckBoxChangeNothing)
{
    auto& f = this->f;
    // A partial state set by hand is passed neither down nor up, so the area stays unchecked
    // although a device below it is partial.
    f.devices[0]->setCheckState(0, Qt::PartiallyChecked);
    EXPECT_EQ(f.channels[0][0]->checkState(0), Qt::Unchecked);
    EXPECT_EQ(f.area->checkState(0), Qt::Unchecked);
    QTreeWidgetItem* plain = new QTreeWidgetItem(f.area, QStringList{"no box"});
    plain->setText(0, "renamed");  // itemChanged without check data
    EXPECT_EQ(f.area->checkState(0), Qt::Unchecked);
}

namespace {

// Counts the reads of a row's box, the work of the tri-state rule.
int g_boxReads = 0;
// checkState() reads through the virtual data(), so the count catches the reads the tree makes as
// well as those of a test. The counter is global and has to be reset before each measurement.
class CountedItem : public QTreeWidgetItem
{
public:
    explicit CountedItem(QTreeWidgetItem* parent) : QTreeWidgetItem(parent) {}
    QVariant data(int column, int role) const override
    {
        if (role == Qt::CheckStateRole)
            ++g_boxReads;
        return QTreeWidgetItem::data(column, role);
    }
};

template <class Tree>
class WidgetsTriStateWork : public ::testing::Test
{
};
TYPED_TEST_SUITE(WidgetsTriStateWork, TreeTypes);

// The states of every row, depth first.
std::vector<int> States(QTreeWidget& tree)
{
    std::vector<int> out;
    // Rows are listed in the same order for trees of the same shape, so two results can be
    // compared directly. The iterator gives null after the last row.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        out.push_back((*it)->checkState(0));
    return out;
}

// Follows child indexes down from the invisible root: {0, 2} is the third child of the first top
// row, and an empty path is the root itself. Every index must exist in the given tree.
QTreeWidgetItem* AtPath(QTreeWidget& tree, const std::vector<int>& path)
{
    QTreeWidgetItem* at = tree.invisibleRootItem();
    for (int i : path)
        at = at->child(i);
    return at;
}

} // namespace

// Filling a group of many rows, ticking each and changing each one's look (a channel going
// online) reads each row's box a few times, not once per sibling.
TYPED_TEST(WidgetsTriStateWork, FillingAndRestylingManyRowsReadsEachBoxAFewTimes)
{
    // The limit grows with the number of rows, while a walk over the siblings grows with its
    // square: filling 4000 rows that way would read about 8 million boxes, against a limit of
    // 80000.
    for (const int rows : {1000, 4000}) {
        SCOPED_TRACE(rows);
        TypeParam tree;
        auto* area = new QTreeWidgetItem(QStringList{"area"});
        area->setCheckState(0, Qt::Checked);
        tree.addTopLevelItem(area);
        // Starts from zero for each size. The area is an ordinary item, so only the reads of
        // channels are counted.
        g_boxReads = 0;
        std::vector<QTreeWidgetItem*> channels;
        for (int i = 0; i < rows; ++i) {
            channels.push_back(new CountedItem(area));
            channels.back()->setText(0, QString("channel %1").arg(i));
            channels.back()->setCheckState(0, Qt::Checked);
        }
        // A new colour also sends itemChanged although no box has changed, so this must not set
        // off a walk over all the rows.
        for (QTreeWidgetItem* ch : channels)
            ch->setForeground(0, QBrush(Qt::gray));
        EXPECT_LE(g_boxReads, 20 * rows);
        EXPECT_EQ(area->checkState(0), Qt::Checked);
        // A single row out of the middle must still turn the area partial: the saving in reads may
        // not cost the right answer.
        channels[rows / 2]->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(area->checkState(0), Qt::PartiallyChecked);
    }
}

// Ticks, rows added, removed and moved in a seeded order give every row the state the rule read
// over all siblings gives.
TYPED_TEST(WidgetsTriStateWork, CountedStatesMatchAWalkOverTheSiblings)
{
    TypeParam tree;
    // The reference: an ordinary tree that applies the rule after each change by walking over the
    // siblings.
    QTreeWidget walked;
    QObject::connect(&walked, &QTreeWidget::itemChanged,
                     [&](QTreeWidgetItem* item, int column) { ApplyTriStateRule(&walked, item, column); });
    // A fixed seed gives the same steps on every run, so a step that fails can be repeated.
    std::mt19937 random(7);
    // Lists the root and every row as paths and takes one of them by the remainder of the draw:
    // with 5 paths, draw 12 takes the third. A path fits both trees, where a pointer would belong
    // to just one.
    auto pick = [&](QTreeWidget& t, int draw) {
        std::vector<std::vector<int>> paths{{}};
        for (QTreeWidgetItemIterator it(&t); *it; ++it) {
            std::vector<int> path;
            for (QTreeWidgetItem* at = *it; at; at = at->parent())
                path.insert(path.begin(), at->parent() ? at->parent()->indexOfChild(at) : t.indexOfTopLevelItem(at));
            paths.push_back(path);
        }
        return paths[size_t(draw) % paths.size()];
    };
    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        const int op = int(random() % 10);
        const int draw = int(random() % 1000);
        const Qt::CheckState s = random() % 2 ? Qt::Checked : Qt::Unchecked;
        // Chosen once, before either tree changes, so that both get the same operation on the same
        // row. This relies on their having the same shape, which holds because each step is
        // applied to both.
        const std::vector<int> path = pick(tree, draw);
        for (QTreeWidget* t : {static_cast<QTreeWidget*>(&tree), &walked}) {
            QTreeWidgetItem* at = AtPath(*t, path);
            if (op < 4) {
                // With the empty path the parent is the invisible root, and the new row becomes a
                // top row. It joins the tree without a box and gets one on the next line.
                auto* row = new QTreeWidgetItem(at, QStringList{"row"});
                row->setCheckState(0, s);
            } else if (op < 8 && !path.empty()) {
                at->setCheckState(0, s);
            } else if (op == 8 && !path.empty()) {
                // Deleting an item takes it out of its tree together with all the rows below it.
                delete at;
            } else if (op == 9 && path.size() > 1) {
                // Moved, with its rows, under the top row.
                QTreeWidgetItem* top = t->topLevelItem(path[0]);
                // A row already directly under the top row stays where it is. Others go to the
                // end: {0, 2, 1} leaves {0, 2} and becomes the last child of {0}. As the target is
                // an ancestor, a row can never end up below itself.
                if (at != top && at->parent() != top) {
                    // Has to come first, as Qt does not add an item that still has a parent.
                    at->parent()->removeChild(at);
                    top->addChild(at);
                }
            }
        }
        // Compared after every step, so the step in the trace is the first one at which the trees
        // differ.
        ASSERT_EQ(States(tree), States(walked));
    }
    // Makes sure that the steps have built a tree of some size and the comparison was not made on
    // a few rows.
    EXPECT_GT(States(tree).size(), 50u);
}

namespace {

struct ExpandCase
{
    // Groups and leaves counted together.
    int items;
    bool allExpanded;
};

void PrintTo(const ExpandCase& c, std::ostream* os)
{
    *os << c.items << " items";
}

class WidgetsCheckTreeExpand : public ::testing::TestWithParam<ExpandCase>
{
};

} // namespace

TEST_P(WidgetsCheckTreeExpand, SixtyFourItemRule)
{
    // Top-level groups of one item plus seven children each, filled up to the count.
    CheckBoxTreeWidget tree;
    // Counts groups and leaves alike: 64 items make 8 full groups, and the 65th is a ninth group
    // without leaves.
    int made = 0;
    QList<QTreeWidgetItem*> groups;
    while (made < GetParam().items) {
        QTreeWidgetItem* group = new QTreeWidgetItem(&tree, QStringList{"group"});
        groups << group;
        ++made;
        for (int i = 0; i < 7 && made < GetParam().items; ++i, ++made)
            new QTreeWidgetItem(group, QStringList{"leaf"});
    }
    tree.resize(300, 400);
    tree.show();
    // The first group is open whatever the count; the others are open only up to 64 items. With 8
    // items there is just one group and the loop checks nothing.
    EXPECT_TRUE(groups.first()->isExpanded());
    for (int i = 1; i < groups.size(); ++i)
        EXPECT_EQ(groups[i]->isExpanded(), GetParam().allExpanded) << i;
    EXPECT_GE(tree.header()->minimumWidth(), 20);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsCheckTreeExpand,
                         ::testing::Values(ExpandCase{64, true}, ExpandCase{65, false}, ExpandCase{8, true}));

TEST(WidgetsCheckBoxHeader, SectionWidgetsKeepTheFirstAndRejectNoSection)
{
    VistaTreeWidget tree;
    tree.setColumnCount(3);
    CheckBoxHeaderView* header = new CheckBoxHeaderView(Qt::Horizontal, &tree);
    tree.setHeader(header);
    tree.setHeaderLabels({"a", "b", "c"});
    // Both boxes are children of the header, so the one that is turned away is still deleted with
    // it.
    QCheckBox* first = new QCheckBox(header);
    QCheckBox* second = new QCheckBox(header);
    header->setSectionWidget(1, first);
    // Section 1 is taken, so this call must leave the first box in place.
    header->setSectionWidget(1, second);
    EXPECT_EQ(header->sectionWidget(1), first);
    header->setSectionWidget(3, second);  // the count is no section
    header->setSectionWidget(-1, second);
    header->setSectionWidget(2, nullptr);
    EXPECT_EQ(header->sectionWidget(3), nullptr);
    EXPECT_EQ(header->sectionWidget(2), nullptr);

    tree.resize(400, 200);
    tree.show();
    header->resizeSection(1, 120);
    // The box follows its section when that is resized, and stays 5 pixels narrower: 115 of 120.
    EXPECT_EQ(first->geometry(), QRect(header->sectionViewportPosition(1), 0, 115, header->height()));
    EXPECT_TRUE(first->isVisible());
}

TEST(WidgetsVistaTree, SelectionPictureCoversTheIndentationOfADeepItem)
{
    VistaTreeWidget tree;
    tree.setColumnCount(1);
    QTreeWidgetItem* top = new QTreeWidgetItem(&tree, QStringList{"top"});
    QTreeWidgetItem* mid = new QTreeWidgetItem(top, QStringList{"mid"});
    QTreeWidgetItem* deep = new QTreeWidgetItem(mid, QStringList{"deep"});
    // The deep item has to be unfolded, or it would have no row to measure and paint.
    tree.expandAll();
    tree.resize(300, 200);
    tree.show();
    tree.setCurrentItem(deep);
    ASSERT_TRUE(deep->isSelected());

    VistaDelegate* delegate = qobject_cast<VistaDelegate*>(tree.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Top rows are indented by one more step when the root is decorated. With a step of 20 that
    // makes 20 for the top row and 60 for the deep one, two levels down.
    const int d = tree.rootIsDecorated() ? 1 : 0;
    EXPECT_EQ(delegate->indentation(tree.model()->index(0, 0)), tree.indentation() * d);
    EXPECT_EQ(delegate->indentation(tree.model()->index(0, 0, tree.model()->index(0, 0, tree.model()->index(0, 0)))), tree.indentation() * (2 + d));

    QImage image(tree.viewport()->size(), QImage::Format_ARGB32);
    tree.viewport()->render(&image);
    const QRect row = tree.visualItemRect(deep);
    // At the view's left edge, inside the indentation, the row shows the selection picture
    // (the accent colour); the unselected row above shows the plain background.
    ASSERT_GT(row.left(), 12);
    const QColor selected(image.pixel(3, row.center().y()));
    const QColor plain(image.pixel(3, tree.visualItemRect(mid).center().y()));
    // Compares blue with red instead of an exact colour, so the shade of the picture may vary. The
    // gap between the two limits keeps a plain row from passing as a selected one.
    EXPECT_GT(selected.blue(), selected.red() + 60);
    EXPECT_LT(plain.blue(), plain.red() + 40);
}

// Both skinned trees: a cut cell shows its whole text as the tip (as plain text), a cell that fits
// and a cell with a tip of its own keep theirs.
template <class Tree>
class WidgetsCutCellTip : public ::testing::Test
{
};
using SkinnedTrees = ::testing::Types<VistaTreeWidget, CheckBoxTreeWidget>;
TYPED_TEST_SUITE(WidgetsCutCellTip, SkinnedTrees);

TYPED_TEST(WidgetsCutCellTip, ACutCellShowsItsWholeTextAsTheTip)
{
    TypeParam tree;
    tree.setColumnCount(2);
    // Without the decoration a top row begins at the left edge of its column, so the point 20
    // pixels in lies on the cell.
    tree.setRootIsDecorated(false);
    // Too narrow for the long name, wide enough for "ab".
    tree.setColumnWidth(0, 60);
    const QString whole = QStringLiteral("Front gate <b>camera</b> of the north building");
    QTreeWidgetItem* cut = new QTreeWidgetItem(&tree, QStringList{whole, "x"});
    QTreeWidgetItem* fits = new QTreeWidgetItem(&tree, QStringList{"ab", "y"});
    QTreeWidgetItem* own = new QTreeWidgetItem(&tree, QStringList{whole, "z"});
    own->setToolTip(0, QStringLiteral("own tip"));
    tree.resize(300, 200);
    tree.show();
    QApplication::processEvents();
    // Sends the event that Qt sends when the mouse rests on a cell, and returns the tip that
    // appears, or an empty string if there is none. The old tip is hidden first so that it is not
    // taken for the new one.
    auto tipOver = [&](QTreeWidgetItem* item) {
        QToolTip::hideText();
        const QPoint at = tree.visualItemRect(item).center();
        const QPoint cell(tree.header()->sectionViewportPosition(0) + 20, at.y());
        QHelpEvent help(QEvent::ToolTip, cell, tree.viewport()->mapToGlobal(cell));
        QApplication::sendEvent(tree.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // First, while no tip has shown yet (a hidden tip stays visible for a moment).
    EXPECT_EQ(tipOver(fits), QString());
    // The name holds a tag, and Qt would show such a tip as rich text and swallow the tag. The
    // escaped form shows it letter by letter.
    EXPECT_EQ(tipOver(cut), PlainToolTip(whole));
    EXPECT_NE(PlainToolTip(whole), whole) << "the name looks like markup: it goes escaped";
    EXPECT_EQ(tipOver(own), QStringLiteral("own tip"));
    QToolTip::hideText();
}

namespace {

// A page with ready-made rows. Each row is put both in its tree and in the matching list, since
// the page keeps the two in step when it moves leaves.
class ExchangePage : public TreeItemExchangeBaseDlg
{
public:
    ExchangePage()
    {
        // Left: two groups with two leaves each; right: one group.
        for (int g = 0; g < 2; ++g) {
            QTreeWidgetItem* group = new QTreeWidgetItem(leftTree(), QStringList{QString("group %1").arg(g)});
            group->setCheckState(0, Qt::Unchecked);
            group->setData(0, ROLE_KEY, 100 + g);
            m_leftGroups << group;
            for (int i = 0; i < 2; ++i) {
                QTreeWidgetItem* leaf = new QTreeWidgetItem(group, QStringList{QString("leaf %1.%2").arg(g).arg(i)});
                leaf->setCheckState(0, Qt::Unchecked);
                leaf->setData(0, ROLE_KEY, g * 10 + i);
                // Names the leaf's home by the key of its group: the leaves of group 1 carry 101.
                // This is what leads a leaf back to its group when it returns from the right.
                leaf->setData(0, ROLE_GROUP_KEY, 100 + g);
                m_leftLeaves << leaf;
            }
        }
        QTreeWidgetItem* right = new QTreeWidgetItem(rightTree(), QStringList{"chosen"});
        right->setCheckState(0, Qt::Unchecked);
        m_rightGroups << right;
    }
};

} // namespace

TEST(WidgetsExchangePage, MovesCheckedLeavesAndEnablesItsButtons)
{
    ExchangePage page;
    page.resize(900, 600);
    page.show();
    EXPECT_FALSE(page.moveRightButton()->isEnabled());
    EXPECT_FALSE(page.moveLeftButton()->isEnabled());
    EXPECT_EQ(page.leftTree()->geometry(), QRect(105, 159, 350, 385));
    EXPECT_EQ(page.moveLeftButton()->geometry(), QRect(463, 192 + 130, 34, 24));
    EXPECT_EQ(page.okButton()->geometry(), QRect(775, 555, 90, 32));
    EXPECT_EQ(page.okButton()->parentWidget(), &page);

    QTreeWidgetItem* leaf = page.m_leftLeaves[1];
    leaf->setCheckState(0, Qt::Checked);
    // Setting a box from code does not send itemClicked, so the click is reported by hand.
    emit page.leftTree()->itemClicked(leaf, 0);
    EXPECT_TRUE(page.moveRightButton()->isEnabled());
    page.moveRightButton()->click();
    EXPECT_FALSE(page.moveRightButton()->isEnabled());
    EXPECT_EQ(page.m_leftLeaves.size(), 3);
    ASSERT_EQ(page.m_rightLeaves.size(), 1);
    // The item itself has moved and was not copied, so the pointer is still good. Its box was
    // cleared on the way, which keeps it from counting as chosen for the way back.
    EXPECT_EQ(leaf->parent(), page.rightTree()->topLevelItem(0));
    EXPECT_EQ(leaf->checkState(0), Qt::Unchecked);
    // Stays disabled until a click finds a checked leaf again.
    emit page.leftTree()->itemClicked(page.m_leftLeaves[0], 0);
    EXPECT_FALSE(page.moveRightButton()->isEnabled());

    leaf->setCheckState(0, Qt::Checked);
    emit page.rightTree()->itemClicked(leaf, 0);
    EXPECT_TRUE(page.moveLeftButton()->isEnabled());
    page.moveLeftButton()->click();
    EXPECT_EQ(leaf->parent(), page.m_leftGroups[0]);  // back under its own group
    EXPECT_EQ(page.m_rightLeaves.size(), 0);
    EXPECT_EQ(page.m_leftLeaves.size(), 4);
    EXPECT_FALSE(page.moveLeftButton()->isEnabled());
}

// The move buttons follow the ticks however they are made: a click on a box, Space on the row the
// keyboard holds, a group's box that ticks its leaves; and go off when the last tick goes.
TEST(WidgetsExchangePage, TheMoveButtonFollowsEveryTick)
{
    using namespace page_clicks;
    // One way to change ticks, and whether the right-hand move button has to be enabled
    // afterwards.
    struct Row {
        const char* name;
        std::function<void(ExchangePage&)> act;
        bool enabled;
    };
    const std::vector<Row> rows = {
        {"a leaf's box clicked", [](ExchangePage& p) { TickRow(p.leftTree(), IndexOf(p.leftTree(), p.m_leftLeaves[1])); },
         true},
        {"Space on the current leaf",
         [](ExchangePage& p) {
             // The key goes to the row the keyboard holds, so that row has to be made current
             // first.
             p.leftTree()->setCurrentItem(p.m_leftLeaves[2]);
             PressSpace(p.leftTree());
         },
         true},
        {"a group's box clicked", [](ExchangePage& p) { TickRow(p.leftTree(), IndexOf(p.leftTree(), p.m_leftGroups[0])); },
         true},
        {"a leaf ticked, then cleared by Space",
         [](ExchangePage& p) {
             TickRow(p.leftTree(), IndexOf(p.leftTree(), p.m_leftLeaves[0]));
             p.leftTree()->setCurrentItem(p.m_leftLeaves[0]);
             // Space flips the box that the click has just ticked, which leaves no tick in the
             // tree.
             PressSpace(p.leftTree());
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new page for each row, so that no tick is carried over from the one before.
        ExchangePage page;
        page.resize(900, 600);
        page.show();
        // A leaf in a closed group has no place on screen to click.
        page.leftTree()->expandAll();
        QApplication::processEvents();
        row.act(page);
        EXPECT_EQ(page.moveRightButton()->isEnabled(), row.enabled);
    }
}

TEST(WidgetsExchangePage, LeafWithoutAMatchingGroupGoesToTheTop)
{
    ExchangePage page;
    QTreeWidgetItem* stray = new QTreeWidgetItem(page.rightTree()->topLevelItem(0), QStringList{"stray"});
    // The groups on the left have the keys 100 and 101, so 999 finds no home.
    stray->setData(0, TreeItemExchangeBaseDlg::ROLE_GROUP_KEY, 999);
    stray->setCheckState(0, Qt::Checked);
    // Entered by hand, because this row was not made by the page's constructor and the move has to
    // find it in the list too.
    page.m_rightLeaves << stray;
    page.slot_MoveToLeft();
    EXPECT_EQ(stray->parent(), nullptr);
    // Placed behind the two groups, which hold 0 and 1.
    EXPECT_EQ(page.leftTree()->indexOfTopLevelItem(stray), 2);
}
