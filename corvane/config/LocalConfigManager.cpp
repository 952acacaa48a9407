/*
 * Holds the settings items in one map keyed by item ID and runs load, save and change across all
 * of them. Initial fills the map through a factory, LoadConfig permits later writes, and Quit
 * gives the map back to the same factory. A pack reaches the items through Apply: Update calls it
 * directly or posts a copy to the GUI thread, and Commit wraps it in a save with rollback. The map
 * has no lock of its own.
 */
#include "corvane/config/LocalConfigManager.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <utility>
#include <vector>

#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/CfgItemSysMaintainSet.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/CfgItemXmlText.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "layer3_abstract/DebugLog.h"

bool CCfgItemFactory_MC::CreateCfgItems(CfgItemMap& items)
{
    // The map owns these objects until DestroyCfgItems. It is expected to be empty here, since
    // assigning over a used key would lose the old pointer.
    items[257] = new CCfgItem_AlarmPreviewSet;
    items[256] = new CCfgItem_DWellSolution;
    items[258] = new CCfgItem_TabPage;
    items[262] = new CCfgItem_BasicSetting;
    items[263] = new CCfgItem_CHStreamSet;
    items[264] = new CCfgItem_SnapFrameCount;
    items[265] = new CCfgItem_VideoParam;
    items[266] = new CCfgItem_PathSet;
    items[267] = new CCfgItem_SysMaintainSet;
    items[268] = new CCfgItem_ManualTriggerAlarmSet;
    items[269] = new CCfgItem_LogMaintainInfo;
    items[270] = new CCfgItem_UserRightSet;
    return true;
}

void CCfgItemFactory_MC::DestroyCfgItems(CfgItemMap& items)
{
    for (auto& entry : items)
        delete entry.second;
    // Clearing drops the dangling pointers, so a second call finds nothing to delete.
    items.clear();
}

CLocalConfigManager::CLocalConfigManager() : m_factory(nullptr), m_loaded(false) {}

CLocalConfigManager::~CLocalConfigManager()
{
    Quit();
}

int CLocalConfigManager::Initial(CCfgItem_AbstractFactoryBase* factory)
{
    // The factory is borrowed, not owned, and has to outlive Quit, which the destructor also
    // calls.
    m_factory = factory;
    if (!factory)
        return -1;
    factory->CreateCfgItems(m_items);
    return 0;
}

void CLocalConfigManager::Quit()
{
    if (m_factory)
        m_factory->DestroyCfgItems(m_items);
    m_factory = nullptr;
    m_items.clear();
    m_loaded = false;
}

void CLocalConfigManager::Ready() {}

void CLocalConfigManager::UnReady() {}

bool CLocalConfigManager::LoadConfig()
{
    for (auto& entry : m_items)
        if (entry.second)
            entry.second->Load();
    m_loaded = true;
    return true;
}

bool CLocalConfigManager::SaveAllConfig()
{
    // This counts as success, so a Commit before LoadConfig keeps the applied values although
    // nothing was written.
    if (!m_loaded)
        return true;
    // The items write into one settings object, and the file is written once for all of them.
    ConfigItemUtil::CfgWriteSession session;
    bool ok = true;
    for (auto& entry : m_items) {
        // One failed item is logged and the loop goes on, so the others still get their turn.
        if (entry.second && !entry.second->Save()) {
            ok = false;
            const QByteArray text = "settings item not saved: " + QByteArray::number(entry.first);
            CDebugLog::AbnormalLog(text.constData(), __FILE__, __LINE__);
        }
    }
    // Finish stands first so that it runs even after an item failed; behind ok it would be skipped
    // by the short circuit.
    return session.Finish(__FILE__, __LINE__) && ok;
}

bool CLocalConfigManager::SetUserID(unsigned int id)
{
    for (auto& entry : m_items)
        if (entry.second)
            entry.second->SetUserID(id);
    return true;
}

int CLocalConfigManager::Update(CConfigPack* pack)
{
    if (!pack)
        return 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // The caller keeps its pack and may free it at once, hence the copy, which PostToGuiThread
        // takes over. The 0 returned then means posted, not applied.
        CLocalOtherDataManager::Instance()->PostToGuiThread(pack->GetSelfCopy());
        return 0;
    }
    Apply(*pack);
    return 0;
}

bool CLocalConfigManager::Commit(const CConfigPack& pack)
{
    // Every item's values are kept and its notices held before Apply touches the first one, so a
    // rollback covers them all.
    std::vector<std::pair<CConfigItemBase*, std::unique_ptr<CConfigItemBase::CKept>>> kept;
    for (auto& entry : m_items) {
        if (!entry.second)
            continue;
        kept.emplace_back(entry.second, entry.second->Keep());
        entry.second->HoldNotices();
    }
    Apply(pack);
    const bool saved = SaveAllConfig();
    for (auto& item : kept) {
        // The old values return before the notices are released, so no notice can go out while an
        // item still holds rejected data.
        if (!saved && item.second)
            item.first->Restore(*item.second);
        item.first->ReleaseNotices(saved);
    }
    return saved;
}

void CLocalConfigManager::Apply(const CConfigPack& pack)
{
    for (auto& entry : m_items)
        if (entry.second)
            entry.second->UpdateData(pack);
}

bool CLocalConfigManager::AddObserver(CSyncObserver<QDomDocument&>* observer)
{
    if (!observer)
        return true;
    for (auto& entry : m_items)
        if (entry.second)
            entry.second->AddObserver(observer);
    return true;
}

void CLocalConfigManager::DeleteObserver(CSyncObserver<QDomDocument&>* observer)
{
    if (!observer)
        return;
    for (auto& entry : m_items)
        if (entry.second)
            entry.second->DeleteObserver(observer);
}

CCfgItemIterator::CCfgItemIterator(unsigned int itemID)
{
    const CfgItemMap& items = CLocalConfigManager::Instance()->Items();
    auto found = items.find(itemID);
    if (found != items.end() && found->second)
        m_items.push_back(found->second);
    // Taken after the push: begin of a still empty list equals end and would stay there. An
    // unknown ID leaves the list empty and HasNext false.
    m_pos = m_items.begin();
}

bool CCfgItemIterator::HasNext() const
{
    return m_pos != m_items.end();
}

CConfigItemBase* CCfgItemIterator::GetNext()
{
    // There is no end check, so HasNext must have returned true just before.
    return *m_pos++;
}
