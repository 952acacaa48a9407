// The owner of the settings items: load all, save all, apply a pack, register observers.
#pragma once

#include <QDomDocument>

#include <list>
#include <map>

#include "corvane/config/ConfigItemBase.h"
#include "layer3_abstract/Singleton.h"

typedef std::map<unsigned int, CConfigItemBase*> CfgItemMap;

class CCfgItem_AbstractFactoryBase
{
public:
    virtual ~CCfgItem_AbstractFactoryBase() {}
    virtual bool CreateCfgItems(CfgItemMap& items) = 0;
    virtual void DestroyCfgItems(CfgItemMap& items) = 0;
};

// Creates the twelve items of the program.
class CCfgItemFactory_MC : public CCfgItem_AbstractFactoryBase
{
public:
    bool CreateCfgItems(CfgItemMap& items) override;
    void DestroyCfgItems(CfgItemMap& items) override;
};

class CLocalConfigManager : public CSingleton<CLocalConfigManager>
{
public:
    CLocalConfigManager();
    ~CLocalConfigManager() override;
    CLocalConfigManager(const CLocalConfigManager&) = delete;
    CLocalConfigManager& operator=(const CLocalConfigManager&) = delete;

    int Initial(CCfgItem_AbstractFactoryBase* factory);
    void Quit();
    void Ready();
    void UnReady();

    bool LoadConfig();
    // Nothing is written before LoadConfig has run, so that the initial values never replace the
    // file. False when any item could not be written.
    bool SaveAllConfig();
    bool SetUserID(unsigned int id);
    // On the GUI thread (or without an application) the pack is applied at once. From any other
    // thread a copy goes to the GUI thread, where it is applied later.
    int Update(CConfigPack* pack);
    // On the GUI thread: applies the pack and writes every item. When the write fails, every item
    // gets back the values it held before and no observer hears of the change; false then.
    bool Commit(const CConfigPack& pack);

    bool AddObserver(CSyncObserver<QDomDocument&>* observer);
    void DeleteObserver(CSyncObserver<QDomDocument&>* observer);

    const CfgItemMap& Items() const { return m_items; }

private:
    void Apply(const CConfigPack& pack);

    CfgItemMap m_items;
    CCfgItem_AbstractFactoryBase* m_factory;
    bool m_loaded;
};

// The item of one ID, at most one.
class CCfgItemIterator
{
public:
    explicit CCfgItemIterator(unsigned int itemID);
    CCfgItemIterator(const CCfgItemIterator&) = delete;
    CCfgItemIterator& operator=(const CCfgItemIterator&) = delete;
    bool HasNext() const;
    CConfigItemBase* GetNext();

private:
    std::list<CConfigItemBase*> m_items;
    std::list<CConfigItemBase*>::const_iterator m_pos;
};
