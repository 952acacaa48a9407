/*
 * Packs the client's settings files and database rows into one export file, reads such a file back
 * in, and keeps a record in FuncPaneCfg.xml of an import still to be resumed. An export runs the
 * import's own payload check before it writes. An import checks the file, puts the new settings
 * into temporary files beside their targets, replaces the database and renames the temporary files
 * last, so a bad file or a full disk stops it before a target changes. The payload of the last
 * good check stays in m_pack, where BlockData finds single blocks.
 */
#include "corvane/config/ExImportDataManager.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ExportFileCheck.h"
#include "corvane/config/SafeFile.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/DebugLog.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/markup/MarkupSTL.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

using namespace ExportFile;

namespace {

// Gives the path in the file system's own encoding, as the POSIX calls and SafeFile need it.
std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString FuncPaneFile()
{
    return CConfigPaths::FilePath(QStringLiteral("FuncPaneCfg.xml"));
}

QString NodeIDFile()
{
    return CConfigPaths::FilePath(QStringLiteral("NodeIDValue.dat"));
}

enum class FileBlock { Added, Absent, Unreadable };

// Adds the file's bytes as one block (count 1, add, size = length). A file that stands but is no
// regular file within a block's limit (a FIFO, a device, a folder), or that cannot be read, is
// Unreadable: never read, and never left out as if it were missing.
FileBlock AddFileBlock(CConfigPack& pack, const QString& file, uint32_t blockID)
{
    std::string bytes;
    if (!SafeFile::ReadAll(Local(file), MAX_SETTINGS_BLOCK, bytes)) {
        // Asked only after the read failed. The lookup follows symbolic links, so a link whose
        // target is gone counts as absent.
        if (!QFileInfo::exists(file))
            return FileBlock::Absent;
        const QByteArray text = "export: not a readable regular file within the block limit: " + file.toUtf8();
        CDebugLog::AbnormalLog(text.constData(), __FILE__, __LINE__);
        return FileBlock::Unreadable;
    }
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = blockID;
    // The whole file is one record, which meets the check's rule that count times size equals the
    // data length: a file of 500 bytes gives 1 x 500 = 500.
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = bytes.size();
    head.dataLength = bytes.size();
    head.destination = 0;
    pack.SetConfigBlockByItem(head, bytes.data(), static_cast<int>(bytes.size()));
    return FileBlock::Added;
}

// Only a regular file within the size of an export is hashed: a device or a FIFO named by the
// record would never end (or never open) the read. The open does not wait for a FIFO's writer.
bool FileDigest(const QString& path, QString& hex)
{
    const int fd = ::open(Local(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    // The type and size are taken from the open descriptor, not from the path, so the file that
    // was tested is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > MAX_FILE_SIZE ||
        sodium_init() < 0) {
        ::close(fd);
        return false;
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<unsigned char> buf(1 << 16);
    bool ok = true;
    uint64_t total = 0;
    for (;;) {
        const ssize_t r = ::read(fd, buf.data(), buf.size());
        // A read broken off by a signal is simply repeated; any other error ends the loop with ok
        // false, and 0 is the normal end of the file.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            ok = false;
        if (r <= 0)
            break;
        total += uint64_t(r);
        if (total > MAX_FILE_SIZE) {
            ok = false; // grew past the limit while it was read
            break;
        }
        crypto_hash_sha256_update(&state, buf.data(), static_cast<unsigned long long>(r));
    }
    ::close(fd);
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, out);
    // The result is 64 lower-case hexadecimal digits. It is set even when a read failed, so a
    // caller must look at the return value before using it.
    hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof(out)).toHex());
    return ok;
}

// Passed to the payload check as its rule for the node-ID block; export and import hand over the
// same one, so both judge that block alike.
bool NodeIDFileValid(const char* bytes, size_t length)
{
    return CARROW_IsValidNodeIDFile(bytes, length);
}

} // namespace

// m_pack is never null: it is made here and CheckFile only swaps it for a new pack. BlockData
// relies on this.
CExImportDataManager::CExImportDataManager() : m_pack(new CConfigPack) {}

CExImportDataManager::~CExImportDataManager() {}

int CExImportDataManager::ExportData(const QString& path)
{
    CConfigPack pack;
    // Korvel.ini is required; the other two are left out only when they are missing.
    if (AddFileBlock(pack, CConfigPaths::AppBasicConfigFile(), BLOCK_APP_INI) != FileBlock::Added ||
        AddFileBlock(pack, CConfigItemBase::GetCfgFile(), BLOCK_APP_BASIC_CFG) == FileBlock::Unreadable ||
        AddFileBlock(pack, NodeIDFile(), BLOCK_NODE_ID_VALUE) == FileBlock::Unreadable)
        return RESULT_OPEN_FAILED;
    {
        // The four modules add their blocks to one inner pack, and its serialised bytes become a
        // single block of the outer pack. The inner heads keep their own counts and sizes, so the
        // outer head counts just one record.
        CConfigPack model;
        TANDREL_GetAllNodeInfo(model);
        SCHE_GetAllNodeInfo(model);
        HALVARD_GetAllTriggerInfo(model);
        OSPRY_GetAllUserInfo(model);
        char* buf = nullptr;
        const int len = model.GetBlockBuf(buf);
        // With nothing to serialise the database block is left out, and the check further down
        // then refuses the export, because that block is required.
        if (len > 0) {
            CONFIGPACK_STRUCT::_ncfg_item_head head{};
            head.itemID = BLOCK_DATABASE;
            head.recordCount = 1;
            head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
            head.recordSize = static_cast<uint64_t>(len);
            head.dataLength = static_cast<uint64_t>(len);
            pack.SetConfigBlockByItem(head, buf, len);
        }
        if (buf)
            model.ReleaseConfigData(buf);
    }
    // Starts as null so that the failing path can tell whether there is a buffer to give back.
    char* payload = nullptr;
    const int len = pack.GetBlockBuf(payload);
    // A file the import would refuse (no accounts to log in with) is not written as a success.
    if (len <= 0 || static_cast<uint64_t>(len) + HEADER_SIZE > MAX_FILE_SIZE ||
        CheckPayload(payload, static_cast<uint64_t>(len), &NodeIDFileValid) != RESULT_IMPORT_SUCCESS) {
        if (payload)
            pack.ReleaseConfigData(payload);
        CDebugLog::AbnormalLog("export: the configuration would not pass the import's check", __FILE__, __LINE__);
        return RESULT_OPEN_FAILED;
    }
    unsigned char header[HEADER_SIZE];
    BuildHeader(static_cast<uint64_t>(len), header);
    // Header and payload go out as two pieces of one file. The result is held in ok so that the
    // payload buffer is released on success and on failure alike.
    const bool ok = SafeFile::WriteAtomic(Local(path), {{header, sizeof(header)}, {payload, static_cast<size_t>(len)}});
    pack.ReleaseConfigData(payload);
    if (!ok) {
        CDebugLog::AbnormalLog("export file not written", __FILE__, __LINE__);
        return RESULT_OPEN_FAILED;
    }
    return RESULT_EXPORT_SUCCESS;
}

int CExImportDataManager::ReadChecked(const QString& path, std::string& bytes)
{
    const std::string local = Local(path);
    struct stat st;
    // A path that is missing or is no regular file counts as size 0, so it ends with the length
    // code and not with the open code.
    const uint64_t size = ::stat(local.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
    if (size < HEADER_SIZE)
        return RESULT_LENGTH_ILLEGAL;
    if (size > MAX_FILE_SIZE)
        return RESULT_ILLEGAL;
    const bool whole = SafeFile::ReadAll(local, MAX_FILE_SIZE, bytes);
    // A read that fell short is graded by how far it came: no bytes at all is a failed open, less
    // than a header is a failed read, and a full header without all of the rest is a short
    // payload.
    if (!whole && bytes.empty())
        return RESULT_OPEN_FAILED;
    if (bytes.size() < HEADER_SIZE)
        return RESULT_READ_FAILED;
    if (!whole)
        return RESULT_PAYLOAD_SHORT;
    // A file that changed size while it was read fails the size field of its header.
    return CheckFileBytes(bytes.data(), bytes.size(), &NodeIDFileValid);
}

int CExImportDataManager::CheckFile(const QString& path)
{
    // The old payload goes before the new check starts, so after a failed check m_pack is empty
    // and does not still hold an earlier file.
    m_pack.reset(new CConfigPack);
    std::string bytes;
    const int result = ReadChecked(path, bytes);
    if (result != RESULT_IMPORT_SUCCESS)
        return result;
    // Only the bytes after the header are a pack. ReadChecked has made sure that there are at
    // least HEADER_SIZE bytes, so the subtraction cannot wrap.
    m_pack->SetConfigBlockByID(bytes.data() + HEADER_SIZE, static_cast<int>(bytes.size() - HEADER_SIZE));
    return RESULT_IMPORT_SUCCESS;
}

std::string CExImportDataManager::BlockData(unsigned int blockID) const
{
    CConfigPack::BlockInfoList blocks;
    m_pack->GetItemBlockInfoList(static_cast<int>(blockID), blocks);
    // A missing block and a block without data both give an empty string. A caller that must tell
    // them apart asks for the block list itself, as ImportData does.
    if (blocks.empty())
        return std::string();
    // The first block is enough, because the check refuses a file that repeats a block ID. The
    // block's buffer begins with its head, which is cut off here.
    const auto& block = blocks.front();
    const size_t headSize = sizeof(CONFIGPACK_STRUCT::_ncfg_item_head);
    return std::string(block.pBuf + headSize, static_cast<size_t>(block.nLen) - headSize);
}

int CExImportDataManager::ImportData(const QString& path)
{
    // The file is read and checked again even if CheckFile has already passed it, so the data
    // imported below comes from the very bytes that were checked.
    const int checked = CheckFile(path);
    if (checked != RESULT_IMPORT_SUCCESS)
        return checked;

    // One settings file to replace. An empty temp means that nothing is waiting to be renamed for
    // it.
    struct Target {
        unsigned int block;
        QString file;
        std::string temp;
    };
    std::vector<Target> targets = {{BLOCK_APP_INI, CConfigPaths::AppBasicConfigFile(), {}},
                                   {BLOCK_APP_BASIC_CFG, CConfigItemBase::GetCfgFile(), {}},
                                   {BLOCK_NODE_ID_VALUE, NodeIDFile(), {}}};
    // Runs on each failing way out once the targets are listed, and again after the renames, when
    // only a file that could not be renamed still has its temp name.
    auto removeTemps = [&targets]() {
        for (Target& t : targets) {
            SafeFile::Remove(t.temp);
            t.temp.clear();
        }
    };
    // All new contents are written out before the database is touched, so an error here leaves
    // both the settings and the database as they were.
    for (Target& t : targets) {
        CConfigPack::BlockInfoList blocks;
        m_pack->GetItemBlockInfoList(static_cast<int>(t.block), blocks);
        // A block that the export left out changes nothing: without a node-ID block, for example,
        // the present NodeIDValue.dat stays.
        if (blocks.empty())
            continue;
        // A FIFO, a device or a folder in the file's place is left as it stands, as the settings
        // store leaves it, and nothing changes.
        if (!ConfigItemUtil::IsUsableSettingsFile(t.file)) {
            removeTemps();
            return RESULT_SYSTEM_FILE_FAIL;
        }
        const std::string data = BlockData(t.block);
        // The temporary file lies in its target's folder, so the later rename does not have to
        // cross file systems.
        if (!SafeFile::WriteTempBeside(Local(t.file), {{data.data(), data.size()}}, t.temp)) {
            removeTemps();
            CDebugLog::AbnormalLog("import: settings file not written", __FILE__, __LINE__);
            return RESULT_SYSTEM_FILE_FAIL;
        }
    }

    bool written;
    {
        CConfigPack model;
        const std::string data = BlockData(BLOCK_DATABASE);
        if (!data.empty())
            model.SetConfigBlockByID(data.data(), static_cast<int>(data.size()));
        written = CDatabaseManager::Instance()->ReplaceAllItem(&model);
    }
    // The targets have not been renamed over yet, so removing the temporary files is all the
    // clean-up they need.
    if (!written) {
        removeTemps();
        CDebugLog::AbnormalLog("import: database not replaced", __FILE__, __LINE__);
        return RESULT_SYSTEM_DB_FAIL;
    }

    bool renamed = true;
    for (Target& t : targets) {
        if (t.temp.empty())
            continue;
        // A committed file gives up its temp name, so that removeTemps does not go after it.
        if (SafeFile::Commit(t.temp, Local(t.file)))
            t.temp.clear();
        else
            renamed = false;
    }
    removeTemps();
    // The counter reads NodeIDValue.dat again.
    CARROW_SetExePath(QFile::encodeName(CConfigPaths::ProgramFolder()).constData());
    if (!renamed) {
        CDebugLog::AbnormalLog("import: settings file not replaced", __FILE__, __LINE__);
        return RESULT_SYSTEM_FILE_FAIL;
    }
    return RESULT_IMPORT_SUCCESS;
}

bool CExImportDataManager::GetResumeCfg(_IMPORT_INFO_& info)
{
    // Cleared first, so that every early return reports that no import is pending.
    info.flag = 0;
    std::string doc;
    if (!SafeFile::ReadAll(Local(FuncPaneFile()), CMarkupSTL::MaxDocSize, doc))
        return false;
    CMarkupSTL xml;
    xml.SetDoc(doc);
    if (!xml.FindElem("sysConfig") || !xml.IntoElem() || !xml.FindElem("resumeCfg"))
        return false;
    info.path = QString::fromStdString(xml.GetAttrib("path"));
    info.userName = QString::fromStdString(xml.GetAttrib("userName"));
    info.password = QString::fromStdString(xml.GetAttrib("password"));
    info.digest = QString::fromStdString(xml.GetAttrib("digest"));
    // Only the low byte of the number counts: 1 is pending, 256 is not, as 256 & 0xFF is 0. Text
    // that is no number reads as 0, and a flag without a path is not pending either.
    const int flag = QString::fromStdString(xml.GetAttrib("flag")).trimmed().toInt();
    const bool pending = (flag & 0xFF) != 0 && !info.path.isEmpty();
    info.flag = pending ? 1 : 0;
    return pending;
}

bool CExImportDataManager::WriteResumeCfg(_IMPORT_INFO_& info)
{
    const std::string file = Local(FuncPaneFile());
    std::string doc;
    struct stat st;
    // The stat result is needed again at the end, where its permission bits are given to the file
    // that replaces this one.
    if (::stat(file.c_str(), &st) != 0 || !SafeFile::ReadAll(file, CMarkupSTL::MaxDocSize, doc))
        return false;
    CMarkupSTL xml;
    xml.SetDoc(doc);
    if (!xml.FindElem("sysConfig") || !xml.IntoElem() || !xml.FindElem("resumeCfg"))
        return false;
    QString digest;
    // Without the digest the start-up import would refuse the file: nothing is recorded.
    if (info.flag != 0 && !FileDigest(info.path, digest))
        return false;
    // The caller's record gets the new digest too. With flag 0 it becomes empty, and
    // CheckResumeDigest refuses an empty digest.
    info.digest = digest;
    xml.SetAttrib("flag", QByteArray::number(int(info.flag)).constData());
    xml.SetAttrib("path", info.path.toUtf8().constData());
    xml.SetAttrib("userName", info.userName.toUtf8().constData());
    // Written empty whatever info holds, so a password left by an earlier record is overwritten.
    xml.SetAttrib("password", "");
    xml.SetAttrib("digest", digest.toLatin1().constData());
    // The writer drops the declaration; the file keeps the one it had.
    std::string out;
    if (doc.compare(0, 5, "<?xml") == 0) {
        // The two characters that close the declaration are kept with it, hence end + 2. If they
        // are not found, the file is written without a declaration.
        const size_t end = doc.find("?>");
        if (end != std::string::npos)
            out = doc.substr(0, end + 2) + "\n";
    }
    out += xml.GetDoc();
    if (!SafeFile::WriteAtomic(file, {{out.data(), out.size()}}, st.st_mode & 07777)) {
        CDebugLog::AbnormalLog("resume record not written", __FILE__, __LINE__);
        return false;
    }
    return true;
}

// Hashes the file anew and compares it with the record. The stored digest is trimmed and put in
// lower case first, since FileDigest writes lower case.
int CExImportDataManager::CheckResumeDigest(const _IMPORT_INFO_& info)
{
    QString digest;
    if (info.digest.isEmpty() || !FileDigest(info.path, digest))
        return RESULT_ILLEGAL;
    const QByteArray a = digest.toLatin1();
    const QByteArray b = info.digest.trimmed().toLower().toLatin1();
    return a == b ? RESULT_IMPORT_SUCCESS : RESULT_ILLEGAL;
}

namespace {

// Ties a result code to two string IDs: text for GetResultMsgByErrorCode and box for the message
// box. They differ where the box asks the user to choose something, as for 256 and 259.
struct ResultText {
    int code;
    const char* text;
    const char* box;
};

const ResultText kResultTexts[] = {
    {256, "IDCS_FILE_PATH_NULL", "IDCS_CHOOSE_IMPORT_FILE_PATH"},
    {257, "IDCS_FILE_NOT_EXIST", "IDCS_FILE_NOT_EXIST"},
    {259, "IDCS_FILE_NAME_NULL", "IDCS_CHOOSE_IMPORT_FILE"},
    {261, "IDCS_FILE_TYPE_ERROR", "IDCS_FILE_TYPE_ERROR"},
    {267, "IDCS_OPEN_FILE_FAILED", "IDCS_OPEN_FILE_FAILED"},
    {268, "IDCS_FILE_ILLEGALITY", "IDCS_FILE_ILLEGALITY"},
    {269, "IDCS_FILE_LENGTH_ILLEGALITY", "IDCS_FILE_LENGTH_ILLEGALITY"},
    {271, "IDCS_IMPORT_SUCCESS", "IDCS_IMPORT_SUCCESS"},
    {275, "IDCS_FILE_EXPORT_SUCCESS", "IDCS_FILE_EXPORT_SUCCESS"},
    {276, "IDCS_ALLOCATION_BUFF_FAIL", "IDCS_ALLOCATION_BUFF_FAIL"},
    {277, "IDCS_IMPORT_SYSTEM_FILE_FAIL", "IDCS_IMPORT_SYSTEM_FILE_FAIL"},
    {279, "IDCS_IMPORT_SYSTEM_DB_FAIL", "IDCS_IMPORT_SYSTEM_DB_FAIL"},
    {280, "IDCS_IMPORT_SYSTEM_EMAP_DB_FAIL", "IDCS_IMPORT_SYSTEM_EMAP_DB_FAIL"},
    {281, "IDCS_IMPORT_EMAP_FILE_FAIL", "IDCS_IMPORT_EMAP_FILE_FAIL"},
    {282, "IDCS_UNEXIMPORT", "IDCS_UNEXIMPORT"},
};

// Gives null for a code without a row. The message is then an empty string, and ShowResultMessage
// opens no box.
const ResultText* FindResult(int code)
{
    for (const ResultText& r : kResultTexts)
        if (r.code == code)
            return &r;
    return nullptr;
}

} // namespace

QString CExImportDataManager::GetResultMsgByErrorCode(int code)
{
    const ResultText* r = FindResult(code);
    return r ? LANGUAGE_SRC_GetResourceString(r->text) : QString();
}

void CExImportDataManager::ShowResultMessage(int code)
{
    const ResultText* r = FindResult(code);
    if (r)
        Zanth_MessageBox::Warning(LANGUAGE_SRC_GetResourceString(r->box));
}
