// The side bars' search acts on the channel the operator highlighted in the tree, whatever item Qt
// holds as current: the rows of the chosen-rows tables of the playback and device-sync side bars,
// and the real clicks and keys that choose.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "corvane/playback/AreaChannelTree.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/PageClicks.h"
#include "tests/tandrel/PackFixture.h"

struct SideBarClick
{
    // Focus: the keyboard gives the tree focus; CtrlDown: Ctrl+Down, which in a tree of one
    // choice moves the choice too.
    enum Kind { Plain, Ctrl, Focus, CtrlDown } kind;
    unsigned int node;
};

struct SideBarChosenRow
{
    const char* name;
    std::vector<SideBarClick> clicks;
    std::vector<unsigned int> searched; // none: the search button is off
};

inline void PrintTo(const SideBarChosenRow& row, std::ostream* os)
{
    *os << row.name;
}

// The recorder in an area, so that the tree shows its channels.
inline void PutRecorderInArea(unsigned int deviceID)
{
    using namespace tandrel_test;
    PackBuilder b;
    b.Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(7700, "Site")})
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(deviceID, 7700)});
    TANDREL_UpdateNodeInfo(&b);
}

// Waits for the tree to hold `node` (it fills on the event loop), unfolds it and plays the clicks.
inline void ChooseInTree(AreaChannelTree* tree, unsigned int node, const std::vector<SideBarClick>& clicks)
{
    QElapsedTimer waited;
    waited.start();
    while (!tree->GetTreeItemByNodeID(node) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    tree->expandAll();
    for (const SideBarClick& c : clicks) {
        if (c.kind == SideBarClick::Focus) {
            page_clicks::FocusList(tree);
            continue;
        }
        if (c.kind == SideBarClick::CtrlDown) {
            QTest::keyClick(tree, Qt::Key_Down, Qt::ControlModifier);
            continue;
        }
        QTreeWidgetItem* item = tree->GetTreeItemByNodeID(c.node);
        ASSERT_NE(item, nullptr) << c.node;
        page_clicks::ClickRow(tree, page_clicks::IndexOf(tree, item),
                              c.kind == SideBarClick::Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
}
