#include "corvane/devices/AreaPages.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QHash>
#include <QStandardItemModel>
#include <QTreeView>

using DEVICE::Text;

namespace {

// Whether some area's name equals the name ignoring letter case (the whole tree).
bool AreaNameTaken(const QString& name)
{
    const QString folded = name.toCaseFolded();
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext())
        if (CTypeCheck::IsArea_s(node->GetNodeType()) && DEVICE::NodeName(node, false).toCaseFolded() == folded)
            return true;
    return false;
}

BEXLabel* RightLabel(const char* key, QWidget* parent)
{
    auto* label = new BEXLabel(Text(key), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

BEXLabel* HintLabel(QWidget* parent)
{
    auto* label = new BEXLabel(Text("IDCS_NAME_INFO"), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Trimmed, non-empty, cut to 60 bytes and unique; shows the refusal otherwise.
bool CheckAreaName(QString& name, QLineEdit* field)
{
    name = field->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_NAME_EMPTY"));
        return false;
    }
    CAppHelper::StringCutBytesByUTF8(name, 60);
    if (AreaNameTaken(name)) {
        Zanth_MessageBox::Error(Text("IDCS_PROMPT_NAME_EXIST"));
        field->setFocus();
        return false;
    }
    return true;
}

} // namespace

QString DEVICE::NodeName(CLocalNode* node, bool full)
{
    char buffer[128] = {};
    if (full)
        node->GetNodeFullName(buffer, sizeof buffer);
    else
        node->GetNodeName(buffer, 64);
    return QString::fromUtf8(buffer);
}

CLocalNode* DEVICE::FindInAreaTree(CAreaTreeNLRIterator& it, unsigned int id, bool channel)
{
    while (CLocalNode* node = it.GetNext()) {
        const unsigned long type = node->GetNodeType();
        if (node->GetNodeID() == id && (channel ? CTypeCheck::IsChannel_s(type) : CTypeCheck::IsArea_s(type)))
            return node;
    }
    return nullptr;
}

// ---- create

AddAreaDlg::AddAreaDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_ADD_AREA", "IDCS_ADD_AREA_ILLUSTRATE", parent)
    , m_parentLabel(RightLabel("IDCS_PARENT_AREA", body()))
    , m_parentBox(new BEXComboBoxTree(body()))
    , m_name(new BEXLineEdit(body()))
{
    setObjectName(QStringLiteral("AddAreaDlg"));
    m_name->setMaxLength(60);
    SetRow(RightLabel("IDCS_AREA_NAME", body()), m_name, HintLabel(body()));
    body()->setMinimumSize(800, 152);
}

void AddAreaDlg::Load(CLocalNode*)
{
    m_parentID = m_nodeID;
    m_name->clear();
}

void AddAreaDlg::showEvent(QShowEvent* event)
{
    DeviceFieldPage::showEvent(event);
    QStandardItemModel* model = m_parentBox->model();
    model->clear();
    auto* top = new QStandardItem(QString());
    top->setData(0u, Qt::UserRole + 1);
    model->appendRow(top);
    QHash<unsigned int, QStandardItem*> items;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        if (!CTypeCheck::IsArea_s(node->GetNodeType()))
            continue;
        auto* item = new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), DEVICE::NodeName(node, false));
        item->setData(node->GetNodeID(), Qt::UserRole + 1);
        item->setEditable(false);
        if (QStandardItem* parentItem = items.value(node->GetAreaParentNodeID()))
            parentItem->appendRow(item);
        else
            model->appendRow(item);
        items.insert(node->GetNodeID(), item);
    }
    DEVICE::SelectChoice(m_parentBox, items.value(m_parentID, top)->index());
    m_name->setFocus();
}

void AddAreaDlg::hideEvent(QHideEvent* event)
{
    if (QStandardItem* item = m_parentBox->currentItem())
        m_parentID = item->data(Qt::UserRole + 1).toUInt();
    DeviceFieldPage::hideEvent(event);
}

void AddAreaDlg::slot_Enter()
{
    QString name;
    if (!CheckAreaName(name, m_name))
        return;
    QStandardItem* item = m_parentBox->currentItem();
    const unsigned int parentID = item ? item->data(Qt::UserRole + 1).toUInt() : 0;
    const QByteArray utf8 = name.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_CreateArea(pack, parentID, utf8.constData()) != 0; },
           "IDCS_SAVING_DATA", false);
}

void AddAreaDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    m_parentLabel->setGeometry(0, 26, 210, 30);
    m_parentBox->setGeometry(220, 28, 200, 26);
    m_label->setGeometry(0, 66, 210, 30);
    m_name->setGeometry(220, 68, 200, 26);
    m_hint->setGeometry(430, 66, 200, 30);
    okButton()->setGeometry(570, 120, 90, 32);
}

// ---- rename

DeviceModifyAreaNameDlg::DeviceModifyAreaNameDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_MODIFY_AREA_NAME_S", "IDCS_MODIFY_AREA_NAME_ILLUSTRATE", parent)
    , m_name(new BEXLineEdit(body()))
{
    setObjectName(QStringLiteral("DeviceModifyAreaNameDlg"));
    m_name->setMaxLength(60);
    SetRow(RightLabel("IDCS_NEW_NAME", body()), m_name, HintLabel(body()));
    body()->setMinimumSize(800, 152);
}

void DeviceModifyAreaNameDlg::Load(CLocalNode*)
{
    m_name->clear();
    SetTitleName("IDCS_MODIFY_AREA_NAME_S", QString());
    CAreaTreeNLRIterator it;
    if (CLocalNode* area = DEVICE::FindInAreaTree(it, m_nodeID, false)) {
        const QString name = DEVICE::NodeName(area, true);
        SetTitleName("IDCS_MODIFY_AREA_NAME_S", name);
        m_name->setText(name);
        m_name->selectAll();
        m_name->setFocus();
    }
}

void DeviceModifyAreaNameDlg::slot_Enter()
{
    QString name;
    if (!CheckAreaName(name, m_name))
        return;
    const QByteArray utf8 = name.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyAreaName(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATA_DATA", false);
}

// ---- delete

DeviceAreaDeleteDlg::DeviceAreaDeleteDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_SURE_TO_DELETE_AREA", "IDCS_DELETE_AREA_ILLUSTRATE", parent)
{
    setObjectName(QStringLiteral("DeviceAreaDeleteDlg"));
    body()->setMinimumSize(800, 122);
}

void DeviceAreaDeleteDlg::Load(CLocalNode*)
{
    CAreaTreeNLRIterator it;
    CLocalNode* area = DEVICE::FindInAreaTree(it, m_nodeID, false);
    SetTitleName("IDCS_SURE_TO_DELETE_AREA", area ? DEVICE::NodeName(area, true) : QString());
}

void DeviceAreaDeleteDlg::slot_Enter()
{
    // The area may have gained a camera or a sub-area since the page opened.
    CAreaTreeNLRIterator subtree(m_nodeID);
    while (CLocalNode* node = subtree.GetNext()) {
        if (node->GetNodeID() != m_nodeID) {
            Zanth_MessageBox::Error(Text("IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"));
            return;
        }
    }
    Commit([&](CConfigPack& pack) { return CARROW_DeleteArea(pack, m_nodeID); }, "IDCS_DELETING_AREA", false);
}

void DeviceAreaDeleteDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    cancelButton()->setGeometry(463, 50, 90, 32);
    okButton()->setGeometry(600, 50, 90, 32);
}
