#pragma once

// The data managers of a page's save, whose first write fails and whose later writes succeed.
// Every pack the database manager is asked to write is kept; the saves are answered, on the
// calling thread, when Answer runs.

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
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

} // namespace retried_save
