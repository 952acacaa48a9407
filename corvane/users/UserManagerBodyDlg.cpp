#include "corvane/users/UserManagerBodyDlg.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QHeaderView>

#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/users/UserManagerPaneDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "platform/ospry/Ospry.h"

using USER_RIGHT::Text;

namespace {

const unsigned int SHORTCUT_ADD = 0x102004;
const unsigned int SHORTCUT_CHANGE = 0x102006;
const unsigned int SHORTCUT_DELETE = 0x10200e;
const unsigned int SHORTCUT_SET_RIGHT = 0x102010;
const unsigned int SHORTCUT_DEFAULT = 0x102011;
const unsigned int SHORTCUT_CLEAR = 0x102012;
const unsigned int ITEM_DEFAULT_RIGHT = 270;

struct ButtonDef {
    const char* icon;
    const char* key;
};

const ButtonDef BUTTONS[] = {
    {":/skin/btn_create_account.png", "IDCS_CREATE_ACCOUNT"},
    {":/skin/btn_change.png", "IDCS_CHANGE"},
    {":/skin/btn_delete.png", "IDCS_DEVC_DELETE"},
    {":/skin/btn_set_account_right.png", "IDCS_SET_ACCOUNT_PERMISSION"},
    {":/skin/btn_resotre_default_perssion.png", "IDCS_RESTORE_DEFAULT_PERMISSION"},
    {":/skin/btn_clear_permission.png", "IDCS_CLEAR_ACCOUNT_PERMISSION"},
};

QString field(const CUserNode* user, bool (CUserNode::*get)(char*, int) const, int size)
{
    QByteArray buffer(size, '\0');
    (user->*get)(buffer.data(), size);
    return QString::fromUtf8(buffer.constData());
}

} // namespace

UserManagerBodyDlg::UserManagerBodyDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CREATE_USER_ACCOUNT"), parent)
{
    setObjectName(QStringLiteral("UserManagerBodyDlg"));
    setMainTitle(Text("IDCS_ADD_CHANG_DELETE_USER_AND_PREMISSION"));
    setChildTitle(Text("IDCS_ADD_CHANG_DELETE_USER_AND_PREMISSION_ILLUSTRATE"));
    initWidget();
    initMenuBar();
    initTree();
    OSPRY_AddUpdateObserver(this);
}

UserManagerBodyDlg::~UserManagerBodyDlg()
{
    // No call reaches the page after this returns.
    OSPRY_DelUpdateObserver(this);
}

void UserManagerBodyDlg::initWidget()
{
    m_frame = new QFrame(this);
    m_frame->setStyleSheet(
        QStringLiteral("QFrame { border-color: rgb(89,90,90);  border-style: solid; border-width: 1px; }"));
    m_defaultRight = new BEXCheckBox(Text("IDCS_CREATE_RESOURCE_DEFAULT_PERMISSION"), this);
    connect(m_defaultRight, &QCheckBox::toggled, this, &UserManagerBodyDlg::OnBnClickedBtnRightCheck);
    m_pane = new UserManagerPaneDlg(this);
}

void UserManagerBodyDlg::initMenuBar()
{
    m_toolBar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    auto* layout = new QHBoxLayout(m_toolBar);
    layout->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < BTN_COUNT; ++i) {
        m_buttons[i] = new CustomButton(Text(BUTTONS[i].key), m_toolBar);
        m_buttons[i]->setIcon(QIcon(QString::fromLatin1(BUTTONS[i].icon)));
        layout->addWidget(m_buttons[i]);
    }
    layout->addStretch(1);
    connect(m_buttons[BTN_ADD], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnAdd);
    connect(m_buttons[BTN_CHANGE], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnChange);
    connect(m_buttons[BTN_DELETE], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnDelete);
    connect(m_buttons[BTN_SET_RIGHT], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnSetRight);
    connect(m_buttons[BTN_DEFAULT], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnDefaultRight);
    connect(m_buttons[BTN_CLEAR], &QPushButton::clicked, this, &UserManagerBodyDlg::OnBnClickedBtnClearRight);
    for (int i = BTN_CHANGE; i < BTN_COUNT; ++i)
        m_buttons[i]->setEnabled(false);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_USER_ACCOUNT"), m_buttons[BTN_CHANGE]);
    taskPane()->BindLink(QStringLiteral("CMDID_DELETE_USER_ACCOUNT"), m_buttons[BTN_DELETE]);
    taskPane()->BindLink(QStringLiteral("CMDID_USER_RIGHT_SETUP"), m_buttons[BTN_SET_RIGHT]);
}

void UserManagerBodyDlg::initTree()
{
    m_tree = new VistaTreeWidget(this);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setColumnCount(6);
    m_tree->setHeaderLabels({Text("IDCS_ACCOUNT_NAME"), Text("IDCS_ACCOUNT_TYPE"), Text("IDCS_TELEPHONE"),
                             Text("IDCS_EMAIL"), Text("IDCS_LOCK"), Text("IDCS_ACCOUNT_DESCRIPTION")});
    const int widths[] = {150, 80, 120, 150, 50, 200};
    for (int c = 0; c < 6; ++c)
        m_tree->setColumnWidth(c, widths[c]);
    // The account type and the lock show texts of their own: whole in either language. The
    // operator's texts are cut with their whole text as the tip.
    FitColumn(m_tree, 1, {Text("IDCS_SUPER_ADMIN"), Text("IDCS_ADMIN"), Text("IDCS_OPERATOR")}, widths[1]);
    FitColumn(m_tree, 4, {Text("IDCS_YES"), Text("IDCS_NO")}, widths[4]);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &UserManagerBodyDlg::slot_itemSelectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &UserManagerBodyDlg::slot_itemDoubleClicked);
}

void UserManagerBodyDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int x0 = int(0.2 * width());
    const int w = qMax(0, width() - 10 - x0);
    const int bottom = height() - 66;
    m_defaultRight->setGeometry(x0 + 10, 145, qMax(0, w - 10), 30);
    m_toolBar->setGeometry(x0, 180, w, 33);
    const int treeW = int(0.7 * w);
    m_tree->setGeometry(x0, 215, treeW, qMax(0, bottom - 215));
    m_pane->setGeometry(x0 + treeW, 215, w - treeW, qMax(0, bottom - 215));
    m_frame->setGeometry(x0, 180, w, qMax(0, height() - 65 - 180));
    m_frame->lower();
    body()->lower();
}

void UserManagerBodyDlg::showEvent(QShowEvent* event)
{
    ModifyBodyViewBase::showEvent(event);
    loadDefaultRight();
    InitialUserList();
}

void UserManagerBodyDlg::loadDefaultRight()
{
    bool on = false;
    CCfgItemIterator it(ITEM_DEFAULT_RIGHT);
    if (CConfigItemBase* item = it.GetNext()) {
        QDomDocument doc;
        int64_t value = 0;
        if (item->GetItemInfo(doc) && ConfigItemUtil::ExplainInt(doc, QStringLiteral("DefaultRight"), value))
            on = value != 0;
    }
    const bool blocked = m_defaultRight->blockSignals(true);
    m_defaultRight->setChecked(on);
    m_defaultRight->blockSignals(blocked);
}

void UserManagerBodyDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    QMetaObject::invokeMethod(this, "slot_userUpdateOperator", Qt::QueuedConnection);
}

void UserManagerBodyDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    QMetaObject::invokeMethod(this, "slot_userUpdateOperator", Qt::QueuedConnection);
}

void UserManagerBodyDlg::slot_userUpdateOperator()
{
    InitialUserList();
}

void UserManagerBodyDlg::InitialUserList()
{
    const bool blocked = m_tree->blockSignals(true);
    m_tree->clear();
    m_index.clear();
    CAllUserIterator users;
    QList<QTreeWidgetItem*> rows;
    while (CUserNode* user = users.GetNext()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, field(user, &CUserNode::GetAccountName, 128));
        item->setData(0, Qt::UserRole, user->GetID());
        const char* level = user->IsSuperAdmin() ? "IDCS_SUPER_ADMIN"
                            : user->IsOnlyAdmin() ? "IDCS_ADMIN"
                            : user->IsOperator()  ? "IDCS_OPERATOR"
                                                  : nullptr;
        item->setText(1, level ? Text(level) : QString());
        item->setText(2, field(user, &CUserNode::GetPhoneNum, 32));
        item->setText(3, field(user, &CUserNode::GetEmail, 128));
        item->setText(4, Text(user->IsLock() ? "IDCS_YES" : "IDCS_NO"));
        item->setText(5, field(user, &CUserNode::GetDescription, 512));
        USER_RIGHT::CentreRow(item, 6);
        m_index.add(user->GetID(), item);
        rows.append(item);
    }
    m_tree->addTopLevelItems(rows);
    for (unsigned int id : m_selected) {
        if (QTreeWidgetItem* item = m_index.find(id)) {
            item->setSelected(true);
            if (m_selected.size() == 1)
                m_tree->setCurrentItem(item);
        }
    }
    m_tree->blockSignals(blocked);
    slot_itemSelectionChanged();
}

void UserManagerBodyDlg::slot_itemSelectionChanged()
{
    m_selected.clear();
    for (int i = BTN_CHANGE; i < BTN_COUNT; ++i)
        m_buttons[i]->setEnabled(false);
    // The reset link has no button of its own: it takes the one chosen account.
    taskPane()->SetLinkNode(QStringLiteral("CMDID_RESET_USER_ACCOUNT_PWD"), 0);
    m_pane->showUserRight(0);
    const unsigned int self = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    const QList<QTreeWidgetItem*> rows = m_tree->selectedItems();
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        const unsigned int id = rows.front()->data(0, Qt::UserRole).toUInt();
        m_buttons[BTN_CHANGE]->setEnabled(true);
        m_selected.push_back(id);
        taskPane()->SetLinkNode(QStringLiteral("CMDID_RESET_USER_ACCOUNT_PWD"), id);
        CUserIterator it(id);
        CUserNode* user = it.GetNext();
        if (!user || user->IsSuperAdmin())
            return;
        m_buttons[BTN_DELETE]->setEnabled(id != self);
        m_buttons[BTN_SET_RIGHT]->setEnabled(true);
        m_buttons[BTN_DEFAULT]->setEnabled(true);
        m_buttons[BTN_CLEAR]->setEnabled(true);
        m_pane->showUserRight(id);
        return;
    }
    // Every selected row is checked; the own account only keeps delete disabled.
    bool ownMet = false;
    bool superMet = false;
    for (QTreeWidgetItem* row : rows) {
        const unsigned int id = row->data(0, Qt::UserRole).toUInt();
        CUserIterator it(id);
        CUserNode* user = it.GetNext();
        if (!user)
            continue;
        m_selected.push_back(id);
        superMet = superMet || user->IsSuperAdmin();
        ownMet = ownMet || id == self;
    }
    if (superMet || m_selected.empty())
        return;
    m_buttons[BTN_DELETE]->setEnabled(!ownMet);
    m_buttons[BTN_DEFAULT]->setEnabled(true);
    m_buttons[BTN_CLEAR]->setEnabled(true);
}

unsigned int UserManagerBodyDlg::chosenUserID() const
{
    return m_selected.size() == 1 ? m_selected.front() : 0;
}

void UserManagerBodyDlg::openWithList(unsigned int shortcutID)
{
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, &m_selected);
    CFunPageShortcutManager::Instance()->ExecuteShortcut(shortcutID, 0, param);
}

void UserManagerBodyDlg::OnBnClickedBtnAdd()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(SHORTCUT_ADD, 0, _tagFunc_Page_Jump_Param());
}

void UserManagerBodyDlg::OnBnClickedBtnChange()
{
    const unsigned int id = chosenUserID();
    if (id > 0)
        CFunPageShortcutManager::Instance()->ExecuteShortcut(SHORTCUT_CHANGE, id, _tagFunc_Page_Jump_Param());
}

void UserManagerBodyDlg::OnBnClickedBtnDelete()
{
    openWithList(SHORTCUT_DELETE);
}

void UserManagerBodyDlg::OnBnClickedBtnSetRight()
{
    // The super administrator's rights are never set.
    const unsigned int id = chosenUserID();
    CUserIterator it(id);
    CUserNode* user = id > 0 ? it.GetNext() : nullptr;
    if (user && !user->IsSuperAdmin())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(SHORTCUT_SET_RIGHT, id, _tagFunc_Page_Jump_Param());
}

void UserManagerBodyDlg::OnBnClickedBtnDefaultRight()
{
    openWithList(SHORTCUT_DEFAULT);
}

void UserManagerBodyDlg::OnBnClickedBtnClearRight()
{
    openWithList(SHORTCUT_CLEAR);
}

void UserManagerBodyDlg::slot_itemDoubleClicked(QTreeWidgetItem*, int)
{
    OnBnClickedBtnChange();
}

void UserManagerBodyDlg::OnBnClickedBtnRightCheck()
{
    CUserIterator it(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    CUserNode* self = it.GetNext();
    if (!self || !self->IsSuperAdmin()) {
        USER_RIGHT::ErrorBox("IDCS_NO_ACCOUNT_PERMISSION");
        loadDefaultRight();
        return;
    }
    CConfigPack pack;
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_RIGHT_SET;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = 4;
    head.dataLength = 4;
    const int32_t value = m_defaultRight->isChecked() ? 1 : 0;
    const int length = static_cast<int>(sizeof(head) + sizeof(value));
    char* buffer = new char[length];
    std::memcpy(buffer, &head, sizeof(head));
    std::memcpy(buffer + sizeof(head), &value, sizeof(value));
    pack.AddBlockInfo(static_cast<int>(head.itemID), {buffer, length});
    CLocalConfigManager::Instance()->Update(&pack);
}
