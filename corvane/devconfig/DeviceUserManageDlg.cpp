#include "corvane/devconfig/DeviceUserManageDlg.h"

#include <QHeaderView>
#include <QTreeWidgetItemIterator>

#include <cstring>

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "tandrel/NodeIterator.h"

using XML_DEVICE_INFO::CXmlParse;
using XML_DEVICE_INFO::_USER_ITEM_INFO_;

namespace {

// Masks hold 64 channels; a device with more shows and grants the first 64.
constexpr int kMaskChannels = 64;
const QString kNoMac = QStringLiteral("00:00:00:00:00:00");

int MaskChannels(int channels)
{
    return channels < 0 ? 0 : (channels > kMaskChannels ? kMaskChannels : channels);
}

uint64_t AllChannels(int channels)
{
    const int n = MaskChannels(channels);
    return n >= kMaskChannels ? ~uint64_t(0) : ((uint64_t(1) << n) - 1);
}

// The state of a parent whose children carry these states.
Qt::CheckState Aggregate(const QTreeWidgetItem* item)
{
    int checked = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        const Qt::CheckState s = item->child(i)->checkState(0);
        if (s == Qt::PartiallyChecked)
            return Qt::PartiallyChecked;
        checked += s == Qt::Checked;
    }
    if (checked == 0)
        return Qt::Unchecked;
    return checked == item->childCount() ? Qt::Checked : Qt::PartiallyChecked;
}

// Signals and repaints held while the tree is loaded in bulk.
class BulkLoad
{
public:
    explicit BulkLoad(QTreeWidget* tree) : m_tree(tree), m_blocked(tree->blockSignals(true))
    {
        m_tree->setUpdatesEnabled(false);
    }
    ~BulkLoad()
    {
        m_tree->setUpdatesEnabled(true);
        m_tree->blockSignals(m_blocked);
    }

private:
    QTreeWidget* m_tree;
    bool m_blocked;
};

} // namespace

DeviceUserManageDlg::DeviceUserManageDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_list(new VistaTreeWidget(m_body)),
      m_add(new BEXPushButton(Text("IDCS_DEVC_ADD"), m_body)),
      m_modify(new BEXPushButton(Text("IDCS_DEVC_MODIFY"), m_body)),
      m_delete(new BEXPushButton(Text("IDCS_DEVC_DELETE"), m_body)),
      m_tree(new CheckBoxTreeWidget(m_body))
{
    setObjectName(QStringLiteral("DeviceUserManageDlg"));
    setMainTitle(Text("IDCS_DEVC_MANAGE_USER_INFO_S"));
    setChildTitle(Text("IDCS_DEVC_MANAGE_USER_INFO_ILLUSTRATE"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({Text("IDCS_DEVC_USER_NAME"), Text("IDCS_USER_TYPE"), Text("IDCS_BIND_MAC_ADDRESS")});
    for (int c = 0; c < 3; ++c)
        m_list->setColumnWidth(c, 180);
    m_list->setRootIsDecorated(false);
    m_tree->setStyleSheet(QStringLiteral("CheckBoxTreeWidget{ background-color: rgb(20, 25, 30); border-color: "
                                         "rgb(89,90,90);  border-style: outset; border-width: 1px; }"));
    m_ok->setText(Text("IDCS_SAVE"));
    setMinimumSize(1024, 610);
    connect(m_add, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_addUser);
    connect(m_modify, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_modUser);
    connect(m_delete, &QPushButton::clicked, this, &DeviceUserManageDlg::slot_delUser);
    // The highlighted row decides: Qt's current row may be one the operator let go.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { slot_itemClicked(HighlightedRow(m_list), nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &DeviceUserManageDlg::slot_itemDoubleClicked);
    m_list->setGeometry(20, 20, 560, 440);
    m_add->setGeometry(20, 475, 90, 30);
    m_modify->setGeometry(130, 475, 90, 30);
    m_delete->setGeometry(240, 475, 90, 30);
    m_tree->setGeometry(600, 20, 380, 485);
    DevicePage::PlaceButtons(m_cancel, m_ok, 780, 525);
    m_body->setMinimumSize(1000, 560);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    m_body->hide();
}

DeviceUserManageDlg::~DeviceUserManageDlg() = default;

bool DeviceUserManageDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    if (!OpenForDevice(nodeId, param, "IDCS_DEVC_MANAGE_USER_INFO_S"))
        return true;
    m_devName.clear();
    {
        COneNodeIterator it(nodeId);
        if (CLocalNode* node = it.GetNode()) {
            char name[64] = {};
            node->GetNodeName(name, sizeof name - 1);
            m_devName = QString::fromUtf8(name, static_cast<int>(strnlen(name, sizeof name)));
        }
    }
    QString request = SetRequestParamer();
    GetConfig(nodeId, request);
    return true;
}

QString DeviceUserManageDlg::SetRequestParamer() const
{
    CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    QDomElement users = request.AddElement(request.GetRootEment(), QStringLiteral("users"), QString());
    request.AddElement(users, QStringLiteral("user"), QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void DeviceUserManageDlg::GetConfigInfo()
{
    m_nDevType = m_xmlParse.GetDeviceType();
    m_curUserKey = -1;
    // Limits, users and secrets of the previous device are dropped before the read.
    m_userInfo = XML_DEVICE_INFO::_USER_INFO_();
    m_xmlParse.GetUserInfo(m_userInfo);
    m_nextUserKey = m_userInfo.userlist.empty() ? 0 : m_userInfo.userlist.rbegin()->first + 1;
    {
        const bool blocked = m_list->blockSignals(true);
        m_list->clear();
        for (const auto& entry : m_userInfo.userlist) {
            const _USER_ITEM_INFO_& user = entry.second;
            auto* row = new QTreeWidgetItem;
            SetRow(row, user, user.bind && user.mac != CXmlParse::NODE_NOT_EXIST ? user.mac : kNoMac);
            row->setData(0, Qt::UserRole, entry.first);
            m_list->addTopLevelItem(row);
        }
        m_list->setCurrentItem(nullptr);
        m_list->blockSignals(blocked);
    }
    InitialUserRightTree();
    updateBtnState();
    m_body->show();
    m_tree->setVisible(!m_userInfo.user_right.empty());
}

void DeviceUserManageDlg::SetRow(QTreeWidgetItem* row, const _USER_ITEM_INFO_& user, const QString& mac)
{
    row->setText(0, user.name);
    row->setText(1, GetUserTypeTipInfo(GetUserType(user.level)));
    row->setText(2, mac);
    for (int c = 0; c < 3; ++c)
        row->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
}

_USER_ITEM_INFO_* DeviceUserManageDlg::User(int key)
{
    const auto it = m_userInfo.userlist.find(key);
    return it == m_userInfo.userlist.end() ? nullptr : &it->second;
}

QString DeviceUserManageDlg::GetUserType(int level) const
{
    for (const XML_DEVICE_INFO::_ID_VALUE_& entry : m_userInfo.level_list)
        if (entry.id == level)
            return entry.text;
    return QString();
}

QString DeviceUserManageDlg::GetUserTypeTipInfo(const QString& type)
{
    if (type == QLatin1String("admin"))
        return Text("IDCS_DEVC_ADMINISTRATOR");
    if (type == QLatin1String("advance"))
        return Text("IDCS_DEVC_ADVANCE_USER");
    if (type == QLatin1String("normal"))
        return Text("IDCS_DEVC_NORMAL_USER");
    return type;
}

bool DeviceUserManageDlg::IsProtected(const QTreeWidgetItem* row) const
{
    const QString name = row->text(0);
    return name == QLatin1String("admin") || name == m_devName;
}

void DeviceUserManageDlg::updateBtnState()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row) {
        m_modify->setEnabled(false);
        m_delete->setEnabled(false);
        // With no user chosen a tick would belong to nobody.
        setPermissionReadonly(true);
        return;
    }
    const bool protectedUser = IsProtected(row);
    m_modify->setEnabled(true);
    m_delete->setEnabled(!protectedUser);
    setPermissionReadonly(protectedUser);
}

bool DeviceUserManageDlg::CheckSameUser(const QString& name) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(0) == name)
            return true;
    return false;
}

void DeviceUserManageDlg::slot_addUser()
{
    if (m_list->topLevelItemCount() >= m_userInfo.user_max_num) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_USER_MAX_NUM"), this);
        return;
    }
    _USER_ITEM_INFO_ user;
    {
        DEVICE::UserInfoBox box(m_nDevType, m_userInfo.name_max_len, m_userInfo.pwd_max_len, this);
        box.setUserTypeList(m_userInfo.level_list);
        if (box.exec() != QDialog::Accepted) {
            updateBtnState();
            return;
        }
        box.getUserInfo(user);
    }
    if (CheckSameUser(user.name)) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_USER_EXIST"), this);
        return;
    }
    const int key = m_nextUserKey++;
    user.id = key;
    user.right.clear();
    SetUserDefaultRight(user, user.level);
    auto* row = new QTreeWidgetItem;
    SetRow(row, user, user.bind ? user.mac : kNoMac);
    row->setData(0, Qt::UserRole, key);
    m_userInfo.userlist[key] = user;
    m_list->addTopLevelItem(row);
    m_list->setCurrentItem(row);
    updateBtnState();
}

void DeviceUserManageDlg::slot_modUser()
{
    if (QTreeWidgetItem* row = HighlightedRow(m_list))
        ModifyUserInfo(row, row->data(0, Qt::UserRole).toInt());
}

void DeviceUserManageDlg::slot_itemDoubleClicked(QTreeWidgetItem* row, int)
{
    if (row)
        ModifyUserInfo(row, row->data(0, Qt::UserRole).toInt());
}

void DeviceUserManageDlg::ModifyUserInfo(QTreeWidgetItem* row, int key)
{
    if (key < 0 || !row)
        return;
    _USER_ITEM_INFO_* stored = User(key);
    if (!stored)
        return;
    _USER_ITEM_INFO_ edited;
    const QString oldName = stored->name;
    {
        DEVICE::UserInfoBox box(m_nDevType, m_userInfo.name_max_len, m_userInfo.pwd_max_len, this);
        box.setUserTypeList(m_userInfo.level_list);
        box.setUserInfo(*stored);
        if (box.exec() != QDialog::Accepted)
            return;
        box.getUserInfo(edited);
    }
    if (edited.name != oldName && CheckSameUser(edited.name)) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_CHANG_FAIL_USERNAME_EXIST"), this);
        return;
    }
    // The tree may hold edits of this user that the box did not see.
    if (key == m_curUserKey)
        SaveUserRight(key);
    stored = User(key);
    if (!stored)
        return;
    edited.right = stored->right;
    *stored = edited;
    SetRow(row, edited, edited.bind ? edited.mac : kNoMac);
}

void DeviceUserManageDlg::slot_delUser()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    {
        DEVICE::DeleteBox box(this);
        if (box.exec() != QDialog::Accepted)
            return;
    }
    const int key = row->data(0, Qt::UserRole).toInt();
    m_list->setCurrentItem(nullptr);
    m_userInfo.userlist.erase(key);
    m_userInfo.removed.insert(key);
    delete row;
    m_list->setCurrentItem(nullptr);
    updateBtnState();
}

void DeviceUserManageDlg::slot_itemClicked(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    SaveUserRight(m_curUserKey);
    if (!current) {
        m_curUserKey = -1;
        BulkLoad bulk(m_tree);
        QTreeWidgetItemIterator it(m_tree);
        for (; *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
    } else {
        m_curUserKey = current->data(0, Qt::UserRole).toInt();
        InitialUserRight(m_curUserKey);
    }
    updateBtnState();
}

void DeviceUserManageDlg::slot_Enter()
{
    SaveUserRight(m_curUserKey);
    // The page's users stay the source of the edits: a save the controller refuses can be
    // retried and sends each change once.
    m_xmlParse.SetUserInfo(m_userInfo);
    SaveDocument();
}

void DeviceUserManageDlg::slot_Cancel()
{
    m_userInfo.userlist.clear();
    DeviceBaseDlg::slot_Cancel();
}

// ---- the right tree

QString DeviceUserManageDlg::GetRightText(const QString& key)
{
    static const struct {
        const char* key;
        const char* text;
    } kTexts[] = {
        {"manualrecord", "IDCS_DEVC_MANUALRECORD"},
        {"playback", "IDCS_DEVC_PLAYBACK"},
        {"backup", "IDCS_DEVC_BACKUP"},
        {"ptz", "IDCS_DEVC_PTZ_CTRL"},
        {"locallive", "IDCS_DEVC_LOCALLIVE"},
        {"rmotelive", "IDCS_DEVC_RMOTELIVE"},
        {"logview", "IDCS_DEVC_CHECK_LOG"},
        {"setup", "IDCS_DEVC_SYS_SETUP"},
        {"shutdown", "IDCS_DEVC_SHUTDOWN"},
        {"dataman", "IDCS_DEVC_DATAMAN"},
        {"diskman", "IDCS_DEVC_DISKMAN"},
        {"remotelogin", "IDCS_DEVC_REMOTELOGIN"},
        {"talk", "IDCS_DEVC_AUDIO_TALK"},
        {"localmanualrecord", "IDCS_DEVC_LOCALMANUALRECORD"},
        {"remotemanualrecord", "IDCS_DEVC_REMOTEMANUALRECORD"},
        {"localplayback", "IDCS_DEVC_LOCALPLAYBACK"},
        {"remoteplayback", "IDCS_DEVC_REMOTEPLAYBACK"},
        {"localbackup", "IDCS_DEVC_LOCALBACKUP"},
        {"localptz", "IDCS_DEVC_LOCALPTZ"},
        {"remoteptz", "IDCS_DEVC_REMOTEPTZ"},
        {"remotelive", "IDCS_DEVC_REMOTELIVE"},
        {"locallogview", "IDCS_DEVC_LOCALLOGVIEW"},
        {"remotelogview", "IDCS_DEVC_REMOTELOGVIEW"},
        {"localsetup", "IDCS_DEVC_LOCALSETUP"},
        {"remotesetup", "IDCS_DEVC_REMOTESETUP"},
        {"localshutdown", "IDCS_DEVC_LOCALSHUTDOWN"},
        {"remoteshutdown", "IDCS_DEVC_REMOTESHUTDOWN"},
        {"remoteadv", "IDCS_DEVC_REMOTEADV"},
        {"localadv", "IDCS_DEVC_LOCALADV"},
        {"localmanagerchannel", "IDCS_DEVC_LOCALMANAGERCHANNEL"},
        {"remotemanagerchannel", "IDCS_DEVC_REMOTEMANAGERCHANNEL"},
        {"remotealarm", "IDCS_DEVC_REMOTEALARM"},
        {"remotecontroloutput", "IDCS_DEVC_REMOTECONTROLOUTPUT"},
        {"remoteserialport", "IDCS_DEVC_REMOTESERIALPORT"},
    };
    for (const auto& entry : kTexts)
        if (key == QLatin1String(entry.key))
            return Text(entry.text);
    return key;
}

void DeviceUserManageDlg::InitialUserRightTree()
{
    BulkLoad bulk(m_tree);
    m_tree->clear();
    auto* top = new QTreeWidgetItem(m_tree);
    top->setText(0, Text("IDCS_DEVC_SYSTEM_PERMISSION"));
    top->setData(0, Qt::UserRole, 0);
    top->setCheckState(0, Qt::Unchecked);
    const int channels = MaskChannels(m_xmlParse.GetChannelNum());
    const QString channelText = Text("IDCS_DEVC_CHANNEL");
    for (const XML_DEVICE_INFO::_RIGHT_ITEM_& right : m_userInfo.user_right) {
        auto* item = new QTreeWidgetItem(top);
        item->setText(0, GetRightText(right.name));
        item->setData(0, Qt::UserRole, right.id);
        item->setCheckState(0, Qt::Unchecked);
        if (!right.ch_right)
            continue;
        for (int c = 0; c < channels; ++c) {
            auto* channel = new QTreeWidgetItem(item);
            channel->setText(0, QStringLiteral("%1%2").arg(channelText).arg(c + 1));
            channel->setData(0, Qt::UserRole, c);
            channel->setCheckState(0, Qt::Unchecked);
        }
    }
    top->setExpanded(true);
}

void DeviceUserManageDlg::SetUserDefaultRight(_USER_ITEM_INFO_& user, int level) const
{
    const int channels = m_xmlParse.GetChannelNum();
    for (const XML_DEVICE_INFO::_RIGHT_ITEM_& right : m_userInfo.user_right) {
        const auto def = right.level_defaults.find(level);
        if (def == right.level_defaults.end())
            continue;
        XML_DEVICE_INFO::_USER_ITEM_RIGHT_ grant;
        grant.id = right.id;
        grant.granted = def->second != 0;
        grant.chmask = right.ch_right && grant.granted ? AllChannels(channels) : 0;
        user.right.insert({grant.id, grant});
    }
}

void DeviceUserManageDlg::InitialUserRight(int key)
{
    if (key < 0)
        return;
    const _USER_ITEM_INFO_* user = User(key);
    QTreeWidgetItem* top = m_tree->topLevelItem(0);
    if (!user || !top)
        return;
    BulkLoad bulk(m_tree);
    for (int r = 0; r < top->childCount(); ++r) {
        QTreeWidgetItem* item = top->child(r);
        const auto entry = user->right.find(item->data(0, Qt::UserRole).toLongLong());
        const bool granted = entry != user->right.end() && entry->second.granted;
        const uint64_t mask = entry != user->right.end() ? entry->second.chmask : 0;
        for (int c = 0; c < item->childCount(); ++c) {
            const int bit = item->child(c)->data(0, Qt::UserRole).toInt();
            const bool on = granted && bit >= 0 && bit < kMaskChannels && (mask >> bit) & 1u;
            item->child(c)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
        if (!granted)
            item->setCheckState(0, Qt::Unchecked);
        else
            item->setCheckState(0, item->childCount() ? Aggregate(item) : Qt::Checked);
    }
    top->setCheckState(0, top->childCount() ? Aggregate(top) : Qt::Unchecked);
}

void DeviceUserManageDlg::SaveUserRight(int key)
{
    if (key < 0)
        return;
    _USER_ITEM_INFO_* user = User(key);
    QTreeWidgetItem* top = m_tree->topLevelItem(0);
    if (!user || !top || !top->childCount())
        return;
    for (int r = 0; r < top->childCount(); ++r) {
        QTreeWidgetItem* item = top->child(r);
        const int64_t id = item->data(0, Qt::UserRole).toLongLong();
        auto entry = user->right.find(id);
        if (entry == user->right.end()) {
            XML_DEVICE_INFO::_USER_ITEM_RIGHT_ grant;
            grant.id = id;
            entry = user->right.insert({id, grant}).first;
        }
        entry->second.granted = item->checkState(0) == Qt::Checked;
        // A right shown unchecked keeps the channels stored for it: a partial choice, stored as
        // not granted, survives being shown again.
        if (item->checkState(0) == Qt::Unchecked)
            continue;
        for (int c = 0; c < item->childCount(); ++c) {
            const int bit = item->child(c)->data(0, Qt::UserRole).toInt();
            if (bit < 0 || bit >= kMaskChannels)
                continue;
            if (item->child(c)->checkState(0) == Qt::Checked)
                entry->second.chmask |= uint64_t(1) << bit;
            else
                entry->second.chmask &= ~(uint64_t(1) << bit);
        }
    }
}

void DeviceUserManageDlg::setPermissionReadonly(bool readOnly)
{
    BulkLoad bulk(m_tree);
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it) {
        const Qt::ItemFlags flags = (*it)->flags();
        (*it)->setFlags(readOnly ? flags & ~Qt::ItemIsUserCheckable : flags | Qt::ItemIsUserCheckable);
    }
}
