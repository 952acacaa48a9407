#include "corvane/views/FunPageShortcutManager.h"

#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/NodeIterator.h"

#include <algorithm>

namespace {
template <class V, class T>
void eraseOne(V& v, const T& value)
{
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end())
        v.erase(it);
}
} // namespace

CFunPageShortcutManager::CFunPageShortcutManager() = default;

// The command objects belong to the factories that registered them.
CFunPageShortcutManager::~CFunPageShortcutManager() = default;

bool CFunPageShortcutManager::RegisterShortcut(unsigned int id, QString cmdId, QString uiName, CExeShortcutCmdObject* cmd,
                                               const unsigned long long& rightMask, unsigned int group,
                                               RightNode rightNode)
{
    Right& right = m_rights[id];
    // The right of the first registration stays while any registration of the ID is left.
    if (right.registrations == 0) {
        right.mask = rightMask;
        right.node = rightNode;
    }
    ++right.registrations;
    _tagShortcut_Info info;
    info.shortcutID = id;
    info.cmdID = cmdId;
    info.uiName = uiName;
    info.cmd = cmd;
    info.groupID = group;
    info.rightMask = rightMask;
    Entry entry = m_entries.insert(m_entries.end(), info);
    m_byID[id].push_back(entry);
    m_byCmd[cmdId].push_back(entry);
    return true;
}

CFunPageShortcutManager::_tagShortcut_Info* CFunPageShortcutManager::findEntry(unsigned int group, unsigned int id)
{
    auto it = m_byID.find(id);
    if (it == m_byID.end())
        return nullptr;
    for (Entry entry : it->second) {
        if (entry->groupID == group)
            return &*entry;
    }
    return nullptr;
}

bool CFunPageShortcutManager::SetGroupDefaultPage(unsigned int group, unsigned int id)
{
    _tagShortcut_Info* info = findEntry(group, id);
    if (!info)
        return false;
    info->isDefault = true;
    return true;
}

bool CFunPageShortcutManager::UnRegisterShortcut(unsigned int id, unsigned int group, CExeShortcutCmdObject*& cmd)
{
    auto byID = m_byID.find(id);
    if (byID == m_byID.end())
        return true;
    auto pos = std::find_if(byID->second.begin(), byID->second.end(), [group](Entry e) { return e->groupID == group; });
    if (pos == byID->second.end())
        return true;
    Entry entry = *pos;
    cmd = entry->cmd;
    byID->second.erase(pos);
    if (byID->second.empty())
        m_byID.erase(byID);
    auto byCmd = m_byCmd.find(entry->cmdID);
    if (byCmd != m_byCmd.end()) {
        eraseOne(byCmd.value(), entry);
        if (byCmd.value().empty())
            m_byCmd.erase(byCmd);
    }
    m_entries.erase(entry);
    auto right = m_rights.find(id);
    if (right != m_rights.end() && --right->second.registrations == 0)
        m_rights.erase(right);
    return true;
}

bool CFunPageShortcutManager::HasRightToJump(unsigned int id)
{
    auto right = m_rights.find(id);
    if (right == m_rights.end())
        return false;
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    CUserIterator users(userID);
    CUserNode* user = users.GetNext();
    if (!user)
        return false;
    const unsigned long long mask = right->second.mask;
    if (right->second.node == RightNode::System)
        return user->CheckNodeRight(userID, mask);
    if (user->IsSuperAdmin())
        return true;
    COneTypeIterator channels(CTypeCheck::NODE_TYPE_CHANNEL);
    while (CLocalNode* channel = channels.GetNext()) {
        if (user->CheckNodeRight(channel->GetNodeID(), mask))
            return true;
    }
    return false;
}

void CFunPageShortcutManager::showNoRight(const _tagShortcut_Info& entry)
{
    const QString text = LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_S").arg(entry.uiName, 0, QLatin1Char(' '));
    Zanth_MessageBox::Error(text, nullptr);
}

bool CFunPageShortcutManager::passesRight(const _tagShortcut_Info& entry, bool checkZeroMask)
{
    auto right = m_rights.find(entry.shortcutID);
    if (!checkZeroMask && right != m_rights.end() && right->second.mask == 0)
        return true;
    if (HasRightToJump(entry.shortcutID))
        return true;
    showNoRight(entry);
    return false;
}

void CFunPageShortcutManager::trimHistory()
{
    while (m_history.size() > m_historyLimit)
        m_history.pop_front();
}

void CFunPageShortcutManager::HideGroupCurrItem(unsigned int group, unsigned int id)
{
    for (auto it = m_history.end(); it != m_history.begin();) {
        --it;
        if (it->groupID != group)
            continue;
        if (it->shortcutID == id) {
            m_history.erase(it);
            return;
        }
        if (_tagShortcut_Info* info = findEntry(group, it->shortcutID)) {
            if (info->cmd)
                info->cmd->Hide();
            return;
        }
    }
}

void CFunPageShortcutManager::open(_tagShortcut_Info& entry, unsigned int target, _tagFunc_Page_Jump_Param param)
{
    const unsigned int group = entry.groupID;
    const unsigned int id = entry.shortcutID;
    CExeShortcutCmdObject* cmd = entry.cmd;
    param.words[FuncPageJump::WORD_GROUP] = group;
    _tagShortcut_History record;
    record.shortcutID = id;
    record.groupID = group;
    record.targetID = target;
    record.param = FuncPageJump::HistoryCopy(param);
    if (!m_history.empty()) {
        trimHistory();
        HideGroupCurrItem(group, id);
    }
    m_history.push_back(record);
    if (cmd) {
        cmd->ExecutCmd(target, param);
        // A page that went back while it opened (it had nothing to act on) is not shown again.
        if (lastOfGroup(group) == id)
            cmd->Show();
    }
}

unsigned int CFunPageShortcutManager::lastOfGroup(unsigned int group) const
{
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it)
        if (it->groupID == group)
            return it->shortcutID;
    return 0;
}

bool CFunPageShortcutManager::ExecuteShortcut(unsigned int id, unsigned int target, _tagFunc_Page_Jump_Param param)
{
    auto it = m_byID.find(id);
    if (it == m_byID.end())
        return false;
    const std::vector<Entry> entries = it->second;
    for (Entry entry : entries) {
        if (!passesRight(*entry, true))
            return false;
        open(*entry, target, param);
    }
    return false;
}

bool CFunPageShortcutManager::ExecuteShortcut(unsigned int id, unsigned int group, unsigned int target,
                                              _tagFunc_Page_Jump_Param param)
{
    auto it = m_byID.find(id);
    if (it == m_byID.end())
        return false;
    const std::vector<Entry> entries = it->second;
    for (Entry entry : entries) {
        if (entry->groupID != group)
            continue;
        if (!passesRight(*entry, false))
            return false;
        open(*entry, target, param);
    }
    return false;
}

bool CFunPageShortcutManager::openDefaultPages(unsigned int group, bool firstOnly)
{
    bool opened = false;
    for (_tagShortcut_Info& entry : m_entries) {
        if (entry.groupID != group || !entry.isDefault)
            continue;
        if (passesRight(entry, false)) {
            CExeShortcutCmdObject* cmd = entry.cmd;
            if (firstOnly) {
                trimHistory();
                _tagShortcut_History record;
                record.shortcutID = entry.shortcutID;
                record.groupID = group;
                m_history.push_back(record);
            }
            if (cmd) {
                cmd->ExecutCmd(0, _tagFunc_Page_Jump_Param());
                cmd->Show();
            }
            opened = true;
        }
        if (firstOnly)
            break;
    }
    return opened;
}

bool CFunPageShortcutManager::ExecuteShortcut(unsigned int group)
{
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
        if (it->groupID == group) {
            const _tagShortcut_History replay = *it;
            ExecuteShortcut(replay.shortcutID, group, replay.targetID, replay.param);
            return false;
        }
    }
    openDefaultPages(group, true);
    return false;
}

bool CFunPageShortcutManager::RollbackGroup(unsigned int group)
{
    if (m_history.size() < 2)
        return false;
    unsigned int count = 0;
    for (auto it = m_history.end(); it != m_history.begin();) {
        --it;
        if (it->groupID != group)
            continue;
        _tagShortcut_Info* info = findEntry(group, it->shortcutID);
        if (++count == 1) {
            if (info && info->cmd)
                info->cmd->Hide();
            it = m_history.erase(it);
        } else {
            if (info && info->cmd)
                info->cmd->Show();
            break;
        }
    }
    if (count == 1)
        openDefaultPages(group, false);

    CViewElement* view = CMonitorViewManager::Instance()->GetViewContentByID(group);
    if (!view || view->IsFloatingMode() || !view->IsTabbedMode() || m_history.empty())
        return true;
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
        if (it->groupID == group)
            break;
        CViewElement* other = CMonitorViewManager::Instance()->GetViewContentByID(it->groupID);
        if (!other || other->IsFloatingMode())
            break;
        if (other->IsHideView()) {
            const _tagShortcut_History replay = *it;
            ExecuteShortcut(replay.shortcutID, replay.groupID, replay.targetID, replay.param);
            break;
        }
    }
    return true;
}

bool CFunPageShortcutManager::PageCtrl(unsigned int group, unsigned int id, signed char show)
{
    _tagShortcut_Info* info = findEntry(group, id);
    if (!info || !info->cmd)
        return false;
    return show ? info->cmd->Show() : info->cmd->Hide();
}

// ---- iterator ----

CShortcutIterator::CShortcutIterator(unsigned int id)
{
    CFunPageShortcutManager* registry = CFunPageShortcutManager::Instance();
    auto it = registry->m_byID.find(id);
    if (it == registry->m_byID.end())
        return;
    for (auto entry : it->second)
        m_items.push_back(*entry);
}

CShortcutIterator::CShortcutIterator()
{
    const auto& entries = CFunPageShortcutManager::Instance()->m_entries;
    m_items.assign(entries.begin(), entries.end());
}

CShortcutIterator::CShortcutIterator(const QString& cmdId)
{
    CFunPageShortcutManager* registry = CFunPageShortcutManager::Instance();
    auto it = registry->m_byCmd.constFind(cmdId);
    if (it != registry->m_byCmd.constEnd() && !it.value().empty())
        m_items.push_back(*it.value().front());
}

CShortcutIterator::~CShortcutIterator() = default;

void CShortcutIterator::SetNext()
{
    if (m_pos < m_items.size())
        ++m_pos;
}

bool CShortcutIterator::HasItem() const
{
    return m_pos < m_items.size();
}

unsigned int CShortcutIterator::GetShortcutID() const
{
    return HasItem() ? m_items[m_pos].shortcutID : 0;
}

QString CShortcutIterator::GetStrIDShortcut() const
{
    return HasItem() ? m_items[m_pos].cmdID : QString();
}

QString CShortcutIterator::GetStrUIName() const
{
    return HasItem() ? m_items[m_pos].uiName : QString();
}

CExeShortcutCmdObject* CShortcutIterator::GetCmdObjectShortcut() const
{
    return HasItem() ? m_items[m_pos].cmd : nullptr;
}

unsigned int CShortcutIterator::GetGroupID() const
{
    return HasItem() ? m_items[m_pos].groupID : 0;
}
