#pragma once

// The data managers of a page's save, whose first write fails and whose later writes succeed.
// Every pack the database manager is asked to write is kept; the saves are answered, on the
// calling thread, when Answer runs. For the local settings store, a settings file that cannot
// be written until it is healed.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <string>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "layer3_abstract/ConfigPack.h"

namespace retried_save {

class FailOnceWriter : public CDatabaseManager
{
public:
    bool UpdateDataToDataBase(CConfigPack* pack) override
    {
        packs.emplace_back(pack->GetSelfCopy());
        return packs.size() > 1;
    }
    std::vector<std::unique_ptr<CConfigPack>> packs;
};

// The serial form of a pack, to compare two packs byte for byte.
inline std::string Bytes(const CConfigPack& pack)
{
    char* buffer = nullptr;
    const int length = pack.GetBlockBuf(buffer);
    std::string out(buffer ? buffer : "", buffer ? size_t(length) : 0);
    pack.ReleaseConfigData(buffer);
    return out;
}

struct Managers
{
    // The page saves to these two.
    void Attach(CFuncPageWorkLayerWidget& page) { page.SetDataManagers(&database, &other); }

    // Both managers answer the page's save as their threads would; then the page takes the result.
    void Answer(CFuncPageWorkLayerWidget& page)
    {
        database.Stop();
        static_cast<CSyncObservable<void*>&>(other).NotifyObserver(static_cast<void*>(&page));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The serial forms of the packs written so far, the failed one first.
    std::vector<std::string> Written() const
    {
        std::vector<std::string> out;
        for (const auto& pack : database.packs)
            out.push_back(Bytes(*pack));
        return out;
    }

    FailOnceWriter database;
    CLocalOtherDataManager other;
};

// The local settings store over a folder, with the program's items and one more that keeps the
// serial form of every pack the store is handed.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& folder)
    {
        CConfigPaths::SetProgramFolder(folder);
        CLocalConfigManager::Instance()->Initial(&m_factory);
        CLocalConfigManager::Instance()->LoadConfig();
    }
    ~SettingsStore()
    {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    std::vector<std::string> Written() const { return m_packs; }

private:
    class Recorder : public CConfigItemBase
    {
    public:
        explicit Recorder(std::vector<std::string>& packs) : m_packs(packs) {}
        bool GetItemInfo(QDomDocument&) const override { return false; }
        bool Save() override { return true; }
        void UpdateData(const CConfigPack& pack) override { m_packs.push_back(Bytes(pack)); }

    private:
        std::vector<std::string>& m_packs;
    };
    class Factory : public CCfgItem_AbstractFactoryBase
    {
    public:
        explicit Factory(std::vector<std::string>& packs) : m_packs(packs) {}
        bool CreateCfgItems(CfgItemMap& items) override
        {
            m_real.CreateCfgItems(items);
            items[kRecorderID] = new Recorder(m_packs);
            return true;
        }
        void DestroyCfgItems(CfgItemMap& items) override { m_real.DestroyCfgItems(items); }

    private:
        CCfgItemFactory_MC m_real;
        std::vector<std::string>& m_packs;
    };
    static constexpr unsigned int kRecorderID = 0x7fff0002;

    std::vector<std::string> m_packs;
    Factory m_factory{m_packs};
};

// While it stands, a folder takes the place of the store's settings file, so that every write of
// the store fails; Heal puts the file back as it was.
class BlockedSettingsFile
{
public:
    BlockedSettingsFile() : m_file(CConfigItemBase::GetCfgFile()), m_aside(m_file + QStringLiteral(".aside"))
    {
        m_moved = QFile::rename(m_file, m_aside);
        m_blocked = QDir().mkdir(m_file);
    }
    ~BlockedSettingsFile() { Heal(); }
    BlockedSettingsFile(const BlockedSettingsFile&) = delete;
    BlockedSettingsFile& operator=(const BlockedSettingsFile&) = delete;

    bool Blocked() const { return m_blocked; }
    void Heal()
    {
        if (m_blocked)
            QDir().rmdir(m_file);
        if (m_moved)
            QFile::rename(m_aside, m_file);
        m_blocked = m_moved = false;
    }

private:
    QString m_file;
    QString m_aside;
    bool m_moved = false;
    bool m_blocked = false;
};

} // namespace retried_save
