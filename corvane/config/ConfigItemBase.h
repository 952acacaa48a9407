// Frame of the local settings items: the base class, the program-folder paths, the settings-file
// access and the helpers the items share.
#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/Observer.h"

class QSettings;

// The program folder that locates the settings files. Tests point it at a temporary folder.
class CConfigPaths
{
public:
    static QString ProgramFolder();
    static QString FilePath(const QString& fileName);
    // The application basic settings file ("Korvel.ini") of the program folder.
    static QString AppBasicConfigFile();
    // An empty folder goes back to the running program's folder.
    static void SetProgramFolder(const QString& folder);
};

class CConfigItemBase : public CSyncObservable<QDomDocument&>
{
public:
    CConfigItemBase();
    ~CConfigItemBase() override;

    // A copy of the values an item holds, for Restore to put back.
    class CKept
    {
    public:
        virtual ~CKept() {}
    };
    // An item without values of its own keeps nothing (null) and restores nothing.
    virtual std::unique_ptr<CKept> Keep() const;
    virtual void Restore(const CKept& kept);

    // While held, the item's notices wait; Release sends them, or drops them when send is false.
    void HoldNotices();
    void ReleaseNotices(bool send);

    virtual bool GetItemInfo(QDomDocument& doc) const = 0;
    virtual bool Load();
    virtual bool LoadUserData();
    virtual bool Save() = 0;
    virtual void UpdateData(const CConfigPack& pack) = 0;

    bool SetUserID(unsigned int id);
    static QString GetCfgFile();

protected:
    // A copy has no observers and no held notices; an assignment takes none of the base's state.
    CConfigItemBase(const CConfigItemBase& other);
    CConfigItemBase& operator=(const CConfigItemBase&) { return *this; }

    // Sends the notice to every observer, or keeps it while notices are held.
    void SendNotice(QDomDocument& notice);

    bool m_perUser;
    unsigned int m_userID;

private:
    bool m_holding;
    std::vector<QDomDocument> m_held;
};

// Keep and Restore of an item whose values are all its copyable members: Self is copied whole.
template <class Self>
class CCfgItemValues : public CConfigItemBase
{
public:
    std::unique_ptr<CKept> Keep() const override { return std::make_unique<Copy>(static_cast<const Self&>(*this)); }
    void Restore(const CKept& kept) override { static_cast<Self&>(*this) = static_cast<const Copy&>(kept).values; }

private:
    struct Copy : CKept
    {
        explicit Copy(const Self& self) : values(self) {}
        Self values;
    };
};

namespace ConfigItemUtil {

// Settings of a file as Qt INI with the UTF-8 codec. OpenForWrite creates a missing file with
// mode 0600 first, so that the settings it later holds are never readable by others. A path that
// holds no regular file (a FIFO, a device, a folder) or a file over 64 MiB is left as it is: its
// settings read as empty and their write fails, with a report.
std::unique_ptr<QSettings> OpenForRead(const QString& file);
std::unique_ptr<QSettings> OpenForWrite(const QString& file);
// True when the path holds no file or a regular file of at most 64 MiB; otherwise false, with a
// report.
bool IsUsableSettingsFile(const QString& file);
// The settings of the items' file as OpenCfgFile hands them out: settings of their own, or those
// of the write session open on this thread, left at the top group when released.
struct CfgFileRelease
{
    bool owned = true;
    void operator()(QSettings* settings) const;
};
using CfgFile = std::unique_ptr<QSettings, CfgFileRelease>;
// The settings file of the items (AppBasicCfg.ini), opened in the group when one is given; null
// when there is no file name. Within a write session, the session's settings.
CfgFile OpenCfgFile(bool write, const char* group = nullptr);
// Writes the settings out (atomically: a new file renamed over the old one, synced to disk).
// False, with a debug-log report naming the caller, when the file could not be written. The
// settings of a write session are written when the session finishes.
bool FinishWrite(QSettings& settings, const char* source, int line);

// While it is open, every item saved on this thread writes into one settings object, which Finish
// writes out once: one rewrite and one sync of the file for all of them, not one each. A session
// opened within another adds to the outer one, and its Finish leaves the write to it.
class CfgWriteSession
{
public:
    CfgWriteSession();
    ~CfgWriteSession();
    CfgWriteSession(const CfgWriteSession&) = delete;
    CfgWriteSession& operator=(const CfgWriteSession&) = delete;
    // False, with a debug-log report, when the file could not be written (or there is none).
    bool Finish(const char* source, int line);

private:
    std::unique_ptr<QSettings> m_settings; // null for a session within another, or once finished
    bool m_inner = false;
};

// Creates the file with mode 0600 when it is missing; an existing file is set to 0600.
bool EnsurePrivateFile(const QString& file);

// The simple notice: a processing instruction, then top-level Operator "Modify" and
// Info_Type infoType as node values.
QDomDocument MakeSimpleNotice(const QString& infoType);
// The processing instruction every item document starts with.
void AppendInstruction(QDomDocument& doc);
// Appends an element whose value is its node value / its text child.
void AppendNodeValue(QDomDocument& doc, const QString& tag, const QString& value);
void AppendTextChild(QDomDocument& doc, const QString& tag, const QString& value);
// Node value of the first element of that tag; false when the document has none.
bool FirstNodeValue(const QDomDocument& doc, const QString& tag, QString& value);

// The longest prefix of at most maxBytes bytes that ends on a character boundary.
QByteArray CutUtf8(const QByteArray& utf8, int maxBytes);
// Copies text into a fixed field, cut to size - 1 bytes at a character boundary, zero-filled.
void CopyToField(char* field, size_t size, const QByteArray& utf8);
void CopyToField(char* field, size_t size, const QString& text);
// The text of a field up to its first zero byte, at most size bytes.
QByteArray FieldBytes(const char* field, size_t size);

// 32-bit values in machine byte order, as the byte arrays of the file hold them. A remainder
// shorter than four bytes is ignored.
std::vector<uint32_t> ReadU32Array(const QByteArray& bytes);
QByteArray WriteU32Array(const std::vector<uint32_t>& values);

// Number of sections of the file whose name is prefix followed by a decimal number; a count read
// from the file is cut to it.
int CountNumberedSections(QSettings& settings, const QString& prefix);

// Walks the records of a block; false for a block whose head is inconsistent with its length.
struct BlockView {
    const CONFIGPACK_STRUCT::_ncfg_item_head* head;
    const char* records;
    uint32_t count;
    uint64_t recordSize;
    uint16_t op;
};
bool ViewBlock(const CConfigPack::_data_block_info& block, BlockView& view);

} // namespace ConfigItemUtil

namespace ConfigItemUtil {

// Calls fn(record, operator) for each record of each block of the list, in order, with a copy of the record
// (records may sit unaligned in the block). Blocks with an inconsistent head or with records
// smaller than R are skipped.
template <class R, class Fn>
void ForEachRecord(const CConfigPack::BlockInfoList& blocks, Fn fn)
{
    for (const CConfigPack::_data_block_info& block : blocks) {
        BlockView view;
        if (!ViewBlock(block, view) || view.recordSize < sizeof(R))
            continue;
        for (uint32_t i = 0; i < view.count; ++i) {
            R record;
            std::memcpy(&record, view.records + i * view.recordSize, sizeof(R));
            fn(record, view.op);
        }
    }
}

// Calls fn(item ID, a list of that one block) for every well-formed block, in pack order.
template <class Fn>
void ForEachBlock(const CConfigPack& pack, Fn fn)
{
    CConfigPack::BlockInfoList blocks;
    pack.GetConfigDataList(blocks);
    for (const CConfigPack::_data_block_info& block : blocks) {
        BlockView view;
        if (ViewBlock(block, view))
            fn(static_cast<uint32_t>(view.head->itemID), CConfigPack::BlockInfoList{block});
    }
}

} // namespace ConfigItemUtil
