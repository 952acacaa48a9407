/*
 * Builds a tree of the device nodes not yet in the caller's set and hands back the ticked ones.
 * The set is copied into m_nodes, which first serves as the filter for LoadDeviceTree and is then
 * refilled by slot_Enter with the result. GetAddDevice therefore has a meaningful choice to return
 * only after the dialog was accepted.
 */
#include "corvane/live/BroadcastAddDevDlg.h"

#include <QResizeEvent>
#include <QTreeWidgetItemIterator>

#include <cstring>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tandrel/NodeIterator.h"

namespace {
const int kUserRole = Qt::UserRole;
}

BroadcastAddDevDlg::BroadcastAddDevDlg(std::set<unsigned int>& nodes, QWidget* parent)
    : CustomDialog(parent)
    , m_nodes(nodes)
{
    resize(375, 560);
    setTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_DEVICE_BROADCAST"));
    m_hint = new BEXLabel(LANGUAGE_SRC_GetResourceString("IDCS_ADD_DEVICE_BROADCAST_ILLUSTRATE"), this);
    m_tree = new CheckBoxTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_ok = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_cancel = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    connect(m_ok, SIGNAL(clicked()), this, SLOT(slot_Enter()));
    connect(m_cancel, SIGNAL(clicked()), this, SLOT(slot_Cancel()));
    LoadDeviceTree();
    m_ok->setDefault(true);
}

// Filters by m_nodes, so it has to run before slot_Enter replaces that set; a later reload would
// leave out the devices just ticked.
void BroadcastAddDevDlg::LoadDeviceTree()
{
    m_tree->clear();
    auto* root = new QTreeWidgetItem;
    root->setText(0, LANGUAGE_SRC_GetResourceString("IDCS_ALL_DEVICE"));
    root->setCheckState(0, Qt::Unchecked);
    // The root carries ID 0, which slot_Enter skips, so a ticked root is not taken for a device.
    root->setData(0, kUserRole, 0);
    m_tree->addTopLevelItem(root);
    COneTypeIterator devices(CTypeCheck::NODE_TYPE_PU_FIRST);
    while (CLocalNode* node = devices.GetNext()) {
        const unsigned int id = node->GetNodeID();
        if (m_nodes.count(id))
            continue;
        char name[256];
        // Zeroing all 256 bytes and offering only 255 keeps a terminator behind a name that fills
        // the space.
        std::memset(name, 0, sizeof name);
        node->GetNodeName(name, sizeof name - 1);
        auto* item = new QTreeWidgetItem(root);
        item->setText(0, QString::fromUtf8(name));
        const bool camera = node->GetNodeType() == CTypeCheck::CPUTypeCheck::GetZRIPCTypeValue();
        item->setIcon(0, QIcon(camera ? ":/skin/broadcast_ipc.png" : ":/skin/broadcast_dvr.png"));
        // Qt draws a check box only for an item that has a check state, so the unticked state is
        // set explicitly.
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kUserRole, id);
    }
    root->setExpanded(true);
}

void BroadcastAddDevDlg::GetAddDevice(std::set<unsigned int>& nodes) const { nodes = m_nodes; }

void BroadcastAddDevDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = event->size().width();
    m_hint->setGeometry(16, 35, w, 30);
    m_tree->setGeometry(16, 65, w - 32, 440);
    m_cancel->setGeometry(175, 510, 90, 32);
    m_ok->setGeometry(275, 510, 90, 32);
}

void BroadcastAddDevDlg::slot_Enter()
{
    // Drops the left-out IDs first; otherwise they would be returned along with the ticks.
    m_nodes.clear();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        const unsigned int id = (*it)->data(0, kUserRole).toUInt();
        if ((*it)->checkState(0) == Qt::Checked && id != 0)
            m_nodes.insert(id);
    }
    accept();
}

void BroadcastAddDevDlg::slot_Cancel() { reject(); }

// Compiled here, so that programs that do not use the dialog do not link it.
#include "moc_BroadcastAddDevDlg.cpp"
