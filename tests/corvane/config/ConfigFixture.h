// A temporary program folder with the settings manager over it, and small pack and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/DeletedChannels.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/ConfigRecords.h"
#include "layer3_abstract/ConfigPack.h"

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the manager over the folder (Initial, and LoadConfig when load is true).
    void StartManager(bool load = true);
    void StopManager();

    QString Path(const char* name) const;
    QByteArray ReadFile(const char* name) const;
    void WriteFile(const char* name, const QByteArray& bytes) const;
    // The settings file's value of a key.
    QVariant IniValue(const QString& key) const;
    bool IniContains(const QString& key) const;

    CConfigItemBase* Item(unsigned int id);
    QDomDocument ItemDoc(unsigned int id);

    QTemporaryDir m_dir;
    CCfgItemFactory_MC m_factory;
};

// The groups' side of a channel deletion, heard from the node tree while it lives, as the program
// has it. Made after the node tree's start and gone before its end.
class DeletedChannelGroupsHeard
{
public:
    DeletedChannelGroupsHeard();
    ~DeletedChannelGroupsHeard();
    DeletedChannelGroupsHeard(const DeletedChannelGroupsHeard&) = delete;
    DeletedChannelGroupsHeard& operator=(const DeletedChannelGroupsHeard&) = delete;

private:
    CDeletedChannelGroups m_owner;
};

// A block of one item with the given records.
template <class R>
void AddRecords(CConfigPack& pack, unsigned int blockID, uint16_t op, const std::vector<R>& records,
                uint64_t recordSize = sizeof(R))
{
    const size_t headSize = sizeof(CONFIGPACK_STRUCT::_ncfg_item_head);
    std::vector<char> data(records.size() * recordSize, 0);
    for (size_t i = 0; i < records.size(); ++i)
        std::memcpy(data.data() + i * recordSize, &records[i], std::min<uint64_t>(recordSize, sizeof(R)));
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = blockID;
    head.recordCount = static_cast<uint16_t>(records.size());
    head.operatorType = op;
    head.recordSize = recordSize;
    head.dataLength = data.size();
    char* buf = new char[headSize + data.size()];
    std::memcpy(buf, &head, headSize);
    if (!data.empty())
        std::memcpy(buf + headSize, data.data(), data.size());
    pack.AddBlockInfo(static_cast<int>(blockID), {buf, static_cast<int>(headSize + data.size())});
}

template <class R>
void AddRecord(CConfigPack& pack, unsigned int blockID, uint16_t op, const R& record)
{
    AddRecords(pack, blockID, op, std::vector<R>{record});
}

inline _tagDWell_Item_Info DwellRecord(uint64_t id, const char* name, uint8_t type, int64_t time = 30)
{
    _tagDWell_Item_Info r{};
    r.id = id;
    std::strncpy(r.name, name, sizeof(r.name));
    r.type = type;
    r.dwellTime = time;
    return r;
}

// "id:type:name:time:[members]" of every dwell entry, ascending ID.
std::string DwellDump();

// Records every notice with the thread it came on.
class NoticeRecorder : public CSyncObserver<QDomDocument&>
{
public:
    ~NoticeRecorder() override { LeaveAllObservables(); }
    void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*) override;
    // Info_Type of each notice: the node value of the simple form, the text of the text form.
    std::vector<QString> types;
    std::vector<QString> operators;
    std::vector<QDomDocument> docs;
    std::vector<bool> onGuiThread;
};
