#include "corvane/users/UserManagerPaneDlg.h"

#include <QHeaderView>
#include <QPainter>

#include "corvane/users/Rights.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/SkinCache.h"
#include <QTreeWidgetItemIterator>
#include "corvane/widgets/TreeWidgets.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/NodeIterator.h"

using USER_RIGHT::Text;

namespace {

const int HEADER_HEIGHT = 24;

const USER_RIGHT::RightWord RESOURCE_WORDS[] = {
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE, "IDCS_LIVE_PREVIEW"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD, "IDCS_RECORD"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, "IDCS_PTZ_CTRL"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK, "IDCS_PLAYBACK"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_BACKUP, "IDCS_BACKUP"},
    {RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG, "IDCS_CAMERA_CONFIG"},
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK, "IDCS_DEVICE_TALKBACK"},
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG, "IDCS_DEVICE_CONFIG"},
    {RIGHT_TYPE_DEF::DEVICE_RIGHT_LOG_VIEW, "IDCS_DEVICE_LOG_VIEW"},
};


void noUserCheck(QTreeWidgetItem* item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    for (int i = 0; i < item->childCount(); ++i)
        noUserCheck(item->child(i));
}

} // namespace

namespace {
void headerLook(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #C0C1C2; }"));
}
} // namespace

HeaderLabel::HeaderLabel(const QString& text, QWidget* parent, Qt::WindowFlags f) : QLabel(text, parent, f)
{
    headerLook(this);
}

HeaderLabel::HeaderLabel(QWidget* parent, Qt::WindowFlags f) : QLabel(parent, f)
{
    headerLook(this);
}

void HeaderLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        const QPixmap left = SkinCache::Pixmap(QStringLiteral(":/skin/userRigBarLeft.png"));
        const QPixmap middle = SkinCache::Pixmap(QStringLiteral(":/skin/userRigBarMid.png"));
        painter.drawPixmap(QRect(0, 0, 12, height()), left, QRect(0, 0, 12, 24));
        painter.drawPixmap(QRect(12, 0, qMax(0, width() - 12), height()), middle, QRect(0, 0, 8, 24));
    }
    QLabel::paintEvent(event);
}

UserManagerPaneDlg::UserManagerPaneDlg(QWidget* parent) : QWidget(parent)
{
    m_resourceHeader = new HeaderLabel(Text("IDCS_RESOURCE_PERMISSION"), this);
    m_resourceHeader->setAlignment(Qt::AlignCenter);
    m_resourceList = new VistaTreeWidget(this);
    m_resourceList->setFrameShape(QFrame::StyledPanel);
    m_resourceList->setStyleSheet(QStringLiteral("VistaTreeWidget { border: 1px solid rgb(89,90,90); }"));
    m_resourceList->setColumnCount(3);
    m_resourceList->setHeaderLabels({Text("IDCS_NAME"), Text("IDCS_TYPE"), Text("IDCS_PERMISSION")});
    m_resourceList->setColumnWidth(0, 100);
    m_resourceList->setColumnWidth(1, 60);
    m_resourceList->setColumnWidth(2, 300);
    m_systemHeader = new HeaderLabel(Text("IDCS_SYSTEM_PERMISSION"), this);
    m_systemHeader->setAlignment(Qt::AlignCenter);
    const QString treeStyle =
        QStringLiteral("CheckBoxTreeWidget{ background-color: rgb(45, 55, 66); border: 1px solid rgb(89,90,90);  }");
    m_systemTree = new CheckBoxTreeWidget(this);
    m_systemTree->setStyleSheet(treeStyle);
    m_emapHeader = new HeaderLabel(Text("IDCS_EMAP_PERMISSION"), this);
    m_emapHeader->setAlignment(Qt::AlignCenter);
    m_emapHeader->hide();
    m_emapTree = new CheckBoxTreeWidget(this);
    m_emapTree->setStyleSheet(treeStyle);
    m_emapTree->hide();
}

void UserManagerPaneDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_resourceHeader->setGeometry(0, 0, w, HEADER_HEIGHT);
    m_resourceList->setGeometry(0, HEADER_HEIGHT, w, (h - HEADER_HEIGHT) / 2);
    m_systemHeader->setGeometry(0, (HEADER_HEIGHT + h) / 2, w, HEADER_HEIGHT);
    m_systemTree->setGeometry(0, (72 + h) / 2, w, (h - 72) / 2);
}

void UserManagerPaneDlg::showUserRight(unsigned int userID)
{
    m_resourceList->clear();
    m_systemTree->clear();
    m_emapTree->clear();
    if (userID == 0)
        return;
    CUserIterator it(userID);
    CUserNode* user = it.GetNext();
    if (!user)
        return;
    const CRights rights(user);
    std::map<unsigned int, unsigned long long> entries;
    rights.GetRightsList(entries);
    // What the library grants: configuration of cameras and devices is an administrator's alone.
    const unsigned long long shown =
        user->IsOnlyAdmin() || user->IsSuperAdmin()
            ? ~0ull
            : ~(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_CONFIG | RIGHT_TYPE_DEF::DEVICE_RIGHT_CONFIG);
    for (const auto& entry : entries) {
        COneNodeIterator node(entry.first);
        if (node.GetNode())
            showSrcRight(node.GetNode(), entry.second & shown);
    }
    // Each column as wide as its header and texts (the list scrolls sideways); a long name is cut
    // at 200 pixels with its whole text as the tip.
    const int least[] = {100, 60, 300};
    for (int c = 0; c < 3; ++c) {
        m_resourceList->resizeColumnToContents(c);
        int width = qMax(least[c], m_resourceList->columnWidth(c));
        if (c == 0)
            width = qMin(width, 200);
        m_resourceList->setColumnWidth(c, width);
    }
    unsigned long long system = 0;
    rights.GetNodeDirectRight(userID, system);
    showSystemRight(user->IsOnlyAdmin(), system);
}

void UserManagerPaneDlg::showSrcRight(CLocalNode* node, unsigned long long const& mask)
{
    if (!node)
        return;
    auto* item = new QTreeWidgetItem;
    item->setText(0, USER_RIGHT::NodeFullName(node));
    QString type;
    if (node->IsPU())
        type = GetDeviceType(node->GetNodeType());
    else if (node->IsArea())
        type = Text("IDCS_AREA");
    else if (node->IsChannel())
        type = Text("IDCS_MP");
    item->setText(1, type);
    item->setText(2, GetRightText(mask));
    item->setData(0, Qt::UserRole, node->GetNodeID());
    USER_RIGHT::CentreRow(item, 3);
    m_resourceList->addTopLevelItem(item);
}

void UserManagerPaneDlg::showSystemRight(bool isAdmin, unsigned long long const& mask)
{
    m_systemTree->clear();
    auto* root = new QTreeWidgetItem(m_systemTree, {Text("IDCS_SYSTEM_PERMISSION")});
    root->setData(0, Qt::UserRole, 0ull);
    root->setCheckState(0, Qt::Checked);
    const int rows = isAdmin ? USER_RIGHT::SYSTEM_ROWS_OF_ADMIN : USER_RIGHT::SYSTEM_ROWS_OF_ALL;
    int checked = 0;
    const bool blocked = m_systemTree->blockSignals(true);
    for (int i = 0; i < rows; ++i) {
        auto* child = new QTreeWidgetItem(root, {Text(USER_RIGHT::SYSTEM_RIGHT_ROWS[i].key)});
        child->setData(0, Qt::UserRole, USER_RIGHT::SYSTEM_RIGHT_ROWS[i].bit);
        const bool held = (mask & USER_RIGHT::SYSTEM_RIGHT_ROWS[i].bit) != 0;
        child->setCheckState(0, held ? Qt::Checked : Qt::Unchecked);
        checked += held ? 1 : 0;
    }
    // The root sums up its children.
    root->setCheckState(0, checked == rows ? Qt::Checked : checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
    m_systemTree->blockSignals(blocked);
    noUserCheck(root);
    root->setExpanded(true);
}

QString UserManagerPaneDlg::GetRightText(unsigned long long const& mask)
{
    return USER_RIGHT::RightWords(mask, RESOURCE_WORDS, int(sizeof(RESOURCE_WORDS) / sizeof(RESOURCE_WORDS[0])));
}

QString UserManagerPaneDlg::GetDeviceType(unsigned int nodeType)
{
    return USER_RIGHT::DeviceTypeWord(nodeType, true);
}

QTreeWidgetItem* UserManagerPaneDlg::GetTreeItemByItemData(unsigned int value) const
{
    for (QTreeWidgetItemIterator it(m_emapTree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toUInt() == value)
            return *it;
    }
    return nullptr;
}
