#pragma once

#include "corvane/views/FuncPageJumpParam.h"
#include "layer3_abstract/Singleton.h"

#include <QHash>
#include <QString>

#include <deque>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

class CExeShortcutCmdObject;

// Registry of the function pages: opens them by shortcut ID after the user's right check, keeps the
// history of openings per group and rolls a group back to its previous page. GUI thread only.
class CFunPageShortcutManager : public CSingleton<CFunPageShortcutManager>
{
public:
    struct _tagShortcut_Info
    {
        unsigned int shortcutID = 0;
        QString cmdID;
        QString uiName;
        CExeShortcutCmdObject* cmd = nullptr;
        unsigned int groupID = 0;
        unsigned long long rightMask = 0;
        bool isDefault = false;
    };

    struct _tagShortcut_History
    {
        unsigned int shortcutID = 0;
        unsigned int groupID = 0;
        unsigned int targetID = 0;
        _tagFunc_Page_Jump_Param param;
    };

    // The node a page's right is read from: the user's system entry, or the channels (the page
    // opens when one channel grants the right, and checks each channel it acts on itself).
    enum class RightNode { System, AnyChannel };

    CFunPageShortcutManager();
    ~CFunPageShortcutManager() override;

    bool RegisterShortcut(unsigned int id, QString cmdId, QString uiName, CExeShortcutCmdObject* cmd,
                          const unsigned long long& rightMask, unsigned int group,
                          RightNode rightNode = RightNode::System);
    bool SetGroupDefaultPage(unsigned int group, unsigned int id);
    // Hands back the command object of the removed entry; true also when nothing matched.
    bool UnRegisterShortcut(unsigned int id, unsigned int group, CExeShortcutCmdObject*& cmd);

    // Opens the page of that ID after the right check.
    bool ExecuteShortcut(unsigned int id, unsigned int target, _tagFunc_Page_Jump_Param param);
    // Opens the page of that ID in that group; a page that needs a right is checked too.
    bool ExecuteShortcut(unsigned int id, unsigned int group, unsigned int target, _tagFunc_Page_Jump_Param param);
    // Shows the group's current page again, or its default page.
    bool ExecuteShortcut(unsigned int group);
    // Hides the group's current page and shows its previous one.
    bool RollbackGroup(unsigned int group);
    bool PageCtrl(unsigned int group, unsigned int id, signed char show);

    bool HasRightToJump(unsigned int id);
    void HideGroupCurrItem(unsigned int group, unsigned int id);

    static const unsigned int HISTORY_LIMIT = 300;
    const std::deque<_tagShortcut_History>& history() const { return m_history; }

private:
    friend class CShortcutIterator;
    typedef std::list<_tagShortcut_Info>::iterator Entry;

    struct Right
    {
        unsigned long long mask = 0;
        RightNode node = RightNode::System;
        unsigned int registrations = 0;
    };

    _tagShortcut_Info* findEntry(unsigned int group, unsigned int id);
    // Mask 0 opens for everyone; any other mask needs the right, refused with the error box.
    bool passesRight(const _tagShortcut_Info& entry, bool checkZeroMask);
    void showNoRight(const _tagShortcut_Info& entry);
    void trimHistory();
    void open(_tagShortcut_Info& entry, unsigned int target, _tagFunc_Page_Jump_Param param);
    // The page the group's history ends on, 0 for none.
    unsigned int lastOfGroup(unsigned int group) const;
    bool openDefaultPages(unsigned int group, bool firstOnly);

    std::list<_tagShortcut_Info> m_entries;
    std::deque<_tagShortcut_History> m_history;
    unsigned int m_historyLimit = HISTORY_LIMIT;
    std::map<unsigned int, Right> m_rights;
    std::unordered_map<unsigned int, std::vector<Entry>> m_byID;
    QHash<QString, std::vector<Entry>> m_byCmd;
};

// A snapshot of registered pages, taken at construction.
class CShortcutIterator
{
public:
    // Every entry of that ID, in registration order.
    explicit CShortcutIterator(unsigned int id);
    // Every entry.
    CShortcutIterator();
    // The first entry of that command string, or none.
    explicit CShortcutIterator(const QString& cmdId);
    virtual ~CShortcutIterator();
    virtual void SetNext();

    bool HasItem() const;
    unsigned int GetShortcutID() const;
    QString GetStrIDShortcut() const;
    QString GetStrUIName() const;
    CExeShortcutCmdObject* GetCmdObjectShortcut() const;
    unsigned int GetGroupID() const;

private:
    std::vector<CFunPageShortcutManager::_tagShortcut_Info> m_items;
    std::size_t m_pos = 0;
};
