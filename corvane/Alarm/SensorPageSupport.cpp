/*
 * Looks up nodes for display, builds widgets shared by several pages and sends edited settings to
 * the store. Camera rows keep their node ID in item data under ROLE_NODE, which is the link
 * between AddCameraRow, RowNode and FindRow. Saving has two routes: CommitSetting wraps one record
 * in a pack of its own and gives the result at once, while Commit takes a page's pack through
 * create, edit, wait box and save, and its true only means that the save was started.
 */
#include "corvane/Alarm/SensorPageSupport.h"

#include <QIcon>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <vector>

#include "corvane/config/LocalConfigManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace SensorPage {

QString NodeName(unsigned int nodeID, bool full, int size)
{
    return NodeNameOf(nodeID, full, size);
}

// A null row gives 0, and so does a row without a stored ID, so 0 stands for no node.
unsigned int RowNode(const QTreeWidgetItem* row) { return row ? row->data(0, ROLE_NODE).toUInt() : 0; }

QTreeWidgetItem* FindRow(QTreeWidget* tree, unsigned int nodeID)
{
    // The iterator also descends into child rows, parents before their children, and becomes null
    // after the last row.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (RowNode(*it) == nodeID)
            return *it;
    return nullptr;
}

QString AreaNameOf(unsigned int channelID)
{
    unsigned int area = 0;
    {
        // Only the plain ID leaves this block, so the channel's iterator has ended before the one
        // for the area is made.
        COneNodeIterator one(channelID);
        CLocalNode* node = one.GetNode();
        area = node ? node->GetAreaParentNodeID() : 0;
    }
    COneNodeIterator one(area);
    // An area ID of 0 skips the node query and gives an empty name; so does a parent that is not
    // an area.
    CLocalNode* node = area ? one.GetNode() : nullptr;
    return node && node->IsArea() ? NodeName(area, false) : QString();
}

QTreeWidgetItem* AddCameraRow(QTreeWidget* list, unsigned int channelID)
{
    {
        // The check comes before the row is allocated, so a refused node leaves the list unchanged
        // and nothing to free. Its iterator ends with the block, ahead of the lookups for the two
        // names.
        COneNodeIterator one(channelID);
        CLocalNode* node = one.GetNode();
        if (!node || !node->IsChannel())
            return nullptr;
    }
    auto* row = new QTreeWidgetItem;
    row->setText(0, NodeName(channelID, true));
    row->setText(1, AreaNameOf(channelID));
    row->setTextAlignment(0, Qt::AlignCenter);
    row->setTextAlignment(1, Qt::AlignCenter);
    row->setData(0, ROLE_NODE, channelID);
    // The list owns the row from here on. Duplicates are not checked: adding a channel twice gives
    // two rows, of which FindRow returns the first.
    list->addTopLevelItem(row);
    return row;
}

CustomButton* NewButton(const char* textID, const char* icon, QWidget* parent)
{
    auto* b = new CustomButton(LANGUAGE_SRC_GetResourceString(textID), parent);
    b->setIcon(QIcon(QLatin1String(icon)));
    return b;
}

VistaTreeWidget* NewCameraList(QWidget* parent, int columnWidth, const QString& style)
{
    auto* list = new VistaTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderLabels({LANGUAGE_SRC_GetResourceString("IDCS_MP_NAME"), LANGUAGE_SRC_GetResourceString("IDCS_BELONG_AREA")});
    list->setColumnWidth(0, columnWidth);
    list->setColumnWidth(1, columnWidth);
    list->setRootIsDecorated(false);
    list->setFrameShape(QFrame::StyledPanel);
    list->setStyleSheet(style);
    return list;
}

QWidget* NewSectionBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    // Makes the widget draw the background given by its style sheet. The gradient is solid up to
    // 0.6 of the width: a bar of 620 pixels fades over its last 248.
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0,                              "
                                      "stop:0.0 #465768,                              stop:0.6 #465768,                "
                                      "              stop:1.0 rgba(0,0,0,0));"));
    return bar;
}

bool CommitSetting(unsigned int blockID, const void* record, int size)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    // A single record is sent, so the record size and the data length are the same number. The
    // caller's record must hold at least that many bytes.
    head.itemID = blockID;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = size;
    head.dataLength = size;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record), size);
    if (CLocalConfigManager::Instance()->Commit(pack))
        return true;
    Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"));
    return false;
}

bool Commit(CFuncPageWorkLayerWidget* page, const std::function<bool(CConfigPack&)>& edit, const char* waitKey)
{
    // The pack must exist before edit receives it by reference.
    page->CreateConfigPack();
    bool ok = edit(*page->configPack());
    if (ok) {
        // The wait box goes up only for a pack that was built, and is taken down here only if the
        // save does not start. After a successful start both the box and the pack are left in
        // place.
        page->ShowWaitWnd(LANGUAGE_SRC_GetResourceString(waitKey));
        ok = page->SaveConfig() != 0;
        if (!ok)
            page->HiddenWaitWnd();
    }
    if (!ok) {
        page->ReleaseConfigPack();
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"), page);
    }
    return ok;
}

} // namespace SensorPage
