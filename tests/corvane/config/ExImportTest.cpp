// Export file, its check, the all-or-nothing import and the resume record.
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "ConfigFixture.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ExImportDataManager.h"
#include "corvane/config/ExportFileCheck.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/pwhash/PwHash.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/Tandrel.h"

namespace {

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;

// Reads the file in binary mode, so every byte comes back as stored. A path that can't be opened
// gives an empty string, not an error; CreateDatabase would then run an empty schema and the first
// insert would fail instead.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A serialised pack of the given blocks, written by hand so that tests can break any field.
struct RawBlock {
    // The fields follow the 36-byte item head: id at offset 0 (8 bytes), count at 8 and op at 10
    // (2 bytes each), size at 12, length at 20 and destination at 28 (8 bytes each). size is the
    // length of one record and length that of all of them, so a sound block has count x size ==
    // length == data.size(). Nothing here enforces that, which is what the malformed cases need.
    uint64_t id;
    uint16_t count;
    uint16_t op;
    uint64_t size;
    uint64_t length;
    uint64_t destination;
    std::string data;
};

// A sound block that carries a whole file as one record: count is 1, so the record size and the
// data length are both the number of bytes. Tests that want a wrong count or size fill a RawBlock
// themselves.
RawBlock FileBlock(uint64_t id, const std::string& data)
{
    return RawBlock{id, 1, OPERATOR_ADD, data.size(), data.size(), 0, data};
}

// Layout: a 24-byte pack header, then all heads, then all data in the same order. With n blocks
// the first data byte lies at 24 + 36n, and each further block starts where the lengths before it
// end. The lengths written are those in the RawBlock, so a false one shifts where a reader looks
// for the next block.
std::string Serialise(const std::vector<RawBlock>& blocks)
{
    std::string out(24, '\0');
    // The three words are the header's own size, the number of blocks and the format. The
    // malformed cases change each of them in turn: 25 for the first, 1000000 for the second, 3 for
    // the third.
    const uint64_t words[3] = {24, blocks.size(), 2};
    std::memcpy(&out[0], words, 24);
    for (const RawBlock& b : blocks) {
        // Zeroed first, so that a byte the assignments below don't cover can't carry stack content
        // into the file.
        _ncfg_item_head h{};
        h.itemID = b.id;
        h.recordCount = b.count;
        h.operatorType = b.op;
        h.recordSize = b.size;
        h.dataLength = b.length;
        h.destination = b.destination;
        out.append(reinterpret_cast<const char*>(&h), sizeof(h));
    }
    for (const RawBlock& b : blocks)
        out += b.data;
    return out;
}

// Puts the 56-byte file header in front of a pack. The header is built for this payload's real
// size, so the outer fields are right and a refusal has to come from the payload.
std::string WithHeader(const std::string& payload)
{
    unsigned char header[ExportFile::HEADER_SIZE];
    ExportFile::BuildHeader(payload.size(), header);
    return std::string(reinterpret_cast<const char*>(header), sizeof(header)) + payload;
}

// Overwrites eight bytes in host byte order and never grows the string; offset + 8 must lie within
// it. Used on fields that are narrower, it would spill into the next one, so the two-byte operator
// is changed byte by byte instead.
void Put64(std::string& s, size_t offset, uint64_t v)
{
    std::memcpy(&s[offset], &v, 8);
}

// What stands in a settings file's place instead of the file.
enum class Place { Fifo, Folder, Device, OverTheBlockLimit };

const char* PlaceName(Place p)
{
    switch (p) {
    case Place::Fifo: return "FIFO";
    case Place::Folder: return "folder";
    case Place::Device: return "link to /dev/zero";
    case Place::OverTheBlockLimit: return "file over the block limit";
    }
    return "";
}

// True when the path holds what MakePlace put there.
bool HoldsPlace(const QString& path, Place p)
{
    // lstat looks at the path itself. stat would follow the link to /dev/zero and report a
    // character device, and the Device row could not tell that its link still stands.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    switch (p) {
    case Place::Fifo: return S_ISFIFO(st.st_mode);
    case Place::Folder: return S_ISDIR(st.st_mode);
    case Place::Device: return S_ISLNK(st.st_mode);
    case Place::OverTheBlockLimit: return S_ISREG(st.st_mode) && uint64_t(st.st_size) > ExportFile::MAX_SETTINGS_BLOCK;
    }
    return false;
}

void MakePlace(const QString& path, Place p)
{
    // The settings file has to go first, as mkfifo, mkdir and symlink all fail on a name that
    // exists. unlink does not remove a folder, so a Folder place must be cleared with RemovePlace
    // before the next one is made. The ASSERTs leave just this function: the calling test records
    // the failure and runs on.
    const QByteArray local = QFile::encodeName(path);
    ::unlink(local.constData());
    switch (p) {
    case Place::Fifo: ASSERT_EQ(::mkfifo(local.constData(), 0600), 0); break;
    case Place::Folder: ASSERT_EQ(::mkdir(local.constData(), 0700), 0); break;
    case Place::Device: ASSERT_EQ(::symlink("/dev/zero", local.constData()), 0); break;
    case Place::OverTheBlockLimit: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that has to be refused. Growing the file
        // without writing to it takes next to no disk space.
        ASSERT_TRUE(f.resize(qint64(ExportFile::MAX_SETTINGS_BLOCK) + 1)); // sparse
        break;
    }
    }
}

void RemovePlace(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    // unlink handles the FIFO, the link (not its target) and the regular file; it fails on a
    // folder, and then rmdir takes over, which works while the folder is empty.
    if (::unlink(local.constData()) != 0)
        ::rmdir(local.constData());
}

} // namespace

// Gives each test a small running installation in the fixture's temporary folder: a database made
// from the shipped schema, the four libraries started on it, and the three files an export
// carries. Tests export this state, change it, import and compare Snapshot() values. Result codes
// used throughout: 275 export done, 271 file accepted or import done, 267 file can't be opened or
// written, 268 content refused, 269 missing or too short, 273 other version, 277 settings files
// failed, 279 database failed.
class ConfigExImportTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_db = Path("SystemDb.db3").toStdString();
        // The tables must exist before the manager opens the database, and the libraries must be
        // running before LoadModel hands them the pack at the end.
        CreateDatabase();
        ASSERT_TRUE(CDatabaseManager::Instance()->Initial(0x1201, QString::fromStdString(m_db)));
        TANDREL_Initial(0x1201);
        OSPRY_Initial(0x1201);
        SCHE_Initial();
        HALVARD_Initial(0x1201);
        WriteFile("Korvel.ini", "[PWD_PROTECTED_SECTION]\nQUESTION_1=q\n");
        WriteFile("AppBasicCfg.ini", "[SNAP_CONFIG]\nSnapNumber=3\n");
        CARROW_GetNodeIDValue(); // writes NodeIDValue.dat
        LoadModel(Model(1000));
    }
    void TearDown() override
    {
        // Stops in the reverse order of the start. The database manager goes after the libraries,
        // and the base class, which owns the folder, comes last.
        HALVARD_Quit();
        SCHE_Quit();
        OSPRY_Quit();
        TANDREL_Quit();
        CDatabaseManager::Release();
        ConfigTest::TearDown();
    }

    // Uses a connection of its own and closes it before the database manager opens the same file,
    // so no lock or open handle is left over.
    void CreateDatabase()
    {
        const std::string schema = Slurp(KORVEL_SOURCE_DIR "/data/SystemDb.sql");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_db.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // A small installation: a device with two channels, a schedule and a user with a right.
    std::unique_ptr<CConfigPack> Model(uint32_t base)
    {
        // IDs are fixed offsets from base, which other tests rely on. With base 1000 the device is
        // 1000, its channels 1002 and 1004, the schedule 1010 and the user 1020. Two models whose
        // bases lie far enough apart, such as 1000 and 5000, can stand side by side.
        auto pack = std::make_unique<CConfigPack>();
        _ncfg_device_info dev{};
        dev.nodeID = base;
        std::strcpy(dev.name, "recorder");
        std::strcpy(dev.address, "127.0.0.1");
        dev.port = 9000;
        dev.channelCount = 2;
        std::strcpy(dev.password, "device-pw");
        dev.nodeType = 0x101;
        AddRecord(*pack, 513, OPERATOR_ADD, dev);
        std::vector<_ncfg_device_ch_info> chs(2);
        for (uint32_t i = 0; i < 2; ++i) {
            chs[i] = _ncfg_device_ch_info{};
            chs[i].deviceID = base;
            chs[i].channelNumber = i;
            // Steps of two: channel 0 gets base + 2, channel 1 gets base + 4.
            // ExportsWithOneRowChangedByHandAreRefused looks up channel 1002 by this rule.
            chs[i].nodeID = base + 2 + 2 * i;
            std::snprintf(chs[i].name, sizeof(chs[i].name), "ch%u", i);
        }
        AddRecords(*pack, 514, OPERATOR_ADD, chs);
        // The node library exports a stream record for every channel.
        std::vector<_ncfg_ch_stream_info> streams(2);
        for (uint32_t i = 0; i < 2; ++i) {
            streams[i] = _ncfg_ch_stream_info{};
            streams[i].nodeID = chs[i].nodeID;
        }
        AddRecords(*pack, 527, OPERATOR_ADD, streams);
        _schedule_name sch{};
        sch.scheduleID = base + 10;
        std::strcpy(sch.name, "week");
        AddRecord(*pack, 520, OPERATOR_ADD, sch);
        _schedule_time_section sec{base + 10, 0, 1, 0, 86400, 0};
        AddRecord(*pack, 519, OPERATOR_ADD, sec);
        _user_info user{};
        std::strcpy(user.name, "admin");
        // The account holds a hash, not the password, made at the low cost the test program sets
        // at its start. The device password above is plain text.
        std::strcpy(user.password, PwHash::Make("pw").value().c_str());
        user.userID = base + 20;
        // Level 5 is a super administrator. At least one named account of that level must be in
        // the database block, or the check refuses the file with 268.
        user.userLevel = 5;
        AddRecord(*pack, 1281, OPERATOR_ADD, user);
        AddRecord(*pack, 1282, OPERATOR_ADD, _node_access_rights{base + 20, base, 0x1FF});
        return pack;
    }

    // Brings the database and the running libraries to the same state from one pack. Both are
    // needed: the export takes the accounts from OSPRY's memory, as ExportFailuresLeaveNoFile
    // shows by restarting it, while DbDump reads the tables. The blocks are OPERATOR_ADD, so a
    // second model comes on top of the first, and an import has to take its rows away again.
    void LoadModel(std::unique_ptr<CConfigPack> pack)
    {
        ASSERT_TRUE(CDatabaseManager::Instance()->UpdateDataToDataBase(pack.get()));
        TANDREL_UpdateNodeInfo(pack.get());
        SCHE_UpdateInfo(pack.get());
        OSPRY_UpdateNodeInfo(pack.get());
        HALVARD_UpdateInfo(pack.get());
    }

    // Every row of every table, sorted, as text.
    std::string DbDump()
    {
        // A second connection beside the manager's, so the dump shows what is in the file and not
        // what the manager believes it wrote.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(m_db.c_str(), &db), SQLITE_OK);
        std::vector<std::string> tables;
        // The callbacks capture nothing, which lets them pass as C function pointers; their target
        // comes through the void pointer. Returning 0 goes on to the next row, any other value
        // would end the query.
        sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
            [](void* t, int, char** v, char**) {
                static_cast<std::vector<std::string>*>(t)->push_back(v[0]);
                return 0;
            },
            &tables, nullptr);
        std::string out;
        for (const std::string& t : tables) {
            std::vector<std::string> rows;
            sqlite3_exec(
                db, ("SELECT * FROM \"" + t + "\"").c_str(),
                [](void* r, int n, char** v, char**) {
                    // Each column ends with a bar and a null column is spelled out: the row (7,
                    // null) becomes "7|NULL|". The bars keep (1, 23) and (12, 3) apart.
                    std::string row;
                    for (int i = 0; i < n; ++i)
                        row += std::string(v[i] ? v[i] : "NULL") + "|";
                    static_cast<std::vector<std::string>*>(r)->push_back(row);
                    return 0;
                },
                &rows, nullptr);
            // An import writes the rows anew, and SELECT without ORDER BY promises no order.
            // Sorting makes two dumps equal when they hold the same rows, however these were
            // inserted.
            std::sort(rows.begin(), rows.end());
            out += t + ":\n";
            for (const std::string& r : rows)
                out += "  " + r + "\n";
        }
        sqlite3_close(db);
        return out;
    }

    // All that an import may replace: the database and the three files. FuncPaneCfg.xml is left
    // out on purpose, since the resume record in it changes during tests that compare two states.
    struct State {
        std::string db;
        QByteArray app, basic, nodeID;
        bool operator==(const State& o) const
        {
            return db == o.db && app == o.app && basic == o.basic && nodeID == o.nodeID;
        }
    };
    State Snapshot()
    {
        return State{DbDump(), ReadFile("Korvel.ini"), ReadFile("AppBasicCfg.ini"), ReadFile("NodeIDValue.dat")};
    }

    int Export(const char* name = "backup.cfg")
    {
        CExImportDataManager mgr;
        return mgr.ExportData(Path(name));
    }

    // The export on a thread of its own. Should it still be blocked on the FIFO after a generous
    // bound, a writer's open releases its read and the row fails instead of hanging the run.
    int ExportReleasingFifo(const char* name, const QString& fifo)
    {
        std::packaged_task<int()> task([this, name]() { return Export(name); });
        // The future has to be taken before the task is moved into the thread; afterwards this
        // task object is empty.
        std::future<int> result = task.get_future();
        std::thread thread(std::move(task));
        const bool blocked = result.wait_for(std::chrono::seconds(60)) != std::future_status::ready;
        if (blocked) {
            // O_NONBLOCK keeps the test itself from hanging: with no reader the open fails at once
            // with ENXIO. With a reader waiting in open it succeeds and wakes it, and the close
            // gives that reader an end of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        // Join before anything can leave the function, as destroying a joinable thread ends the
        // program. The check below is an EXPECT because a function that returns a value can't use
        // ASSERT.
        thread.join();
        EXPECT_FALSE(blocked) << "the export blocked on " << fifo.toStdString();
        return result.get();
    }

    std::string m_db;
};

TEST_F(ConfigExImportTest, ExportWritesHeaderAndBlocksInOrder)
{
    ASSERT_EQ(Export(), 275);
    const std::string file = ReadFile("backup.cfg").toStdString();
    ASSERT_GT(file.size(), 56u);
    uint64_t words[3];
    std::memcpy(words, file.data(), 24);
    EXPECT_EQ(words[0], 56u);
    EXPECT_EQ(words[1], 2u);
    // The third word counts the whole file, header included, so a file that was cut or extended no
    // longer agrees with it.
    EXPECT_EQ(words[2], file.size());
    // The length is given because the name has 19 characters and five zero bytes fill it to 24;
    // without it the string would end at the first zero.
    EXPECT_EQ(file.substr(24, 24), std::string("BEX_VEYRAONE_CLIENT\0\0\0\0\0", 24));
    uint64_t reserved;
    std::memcpy(&reserved, file.data() + 48, 8);
    EXPECT_EQ(reserved, 0u);

    CConfigPack pack;
    // The pack starts right after the 56-byte header. Each listed buffer begins with the block's
    // 36-byte head, followed by its data, which is why the data is taken from pBuf + 36 below.
    pack.SetConfigBlockByID(file.data() + 56, static_cast<int>(file.size() - 56));
    CConfigPack::BlockInfoList blocks;
    pack.GetConfigDataList(blocks);
    std::vector<uint64_t> ids;
    for (const auto& b : blocks) {
        _ncfg_item_head h;
        std::memcpy(&h, b.pBuf, sizeof(h));
        ids.push_back(h.itemID);
        EXPECT_EQ(h.recordCount, 1);
        EXPECT_EQ(h.operatorType, OPERATOR_ADD);
        EXPECT_EQ(uint64_t(h.recordSize), uint64_t(h.dataLength));
        EXPECT_EQ(uint64_t(b.nLen), 36 + uint64_t(h.dataLength));
    }
    // The order is part of the format under test: 257 is Korvel.ini, 260 AppBasicCfg.ini, 262
    // NodeIDValue.dat and 258 the database, itself a serialised pack.
    EXPECT_EQ(ids, (std::vector<uint64_t>{257, 260, 262, 258}));
    EXPECT_EQ(std::string(blocks.front().pBuf + 36, blocks.front().nLen - 36), ReadFile("Korvel.ini").toStdString());
    struct stat st;
    ASSERT_EQ(::stat(Path("backup.cfg").toUtf8().constData(), &st), 0);
    // The backup holds the accounts, so just its owner may read it, whatever the umask of the
    // process.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ConfigExImportTest, ExportFailuresLeaveNoFile)
{
    QFile::remove(Path("AppBasicCfg.ini"));
    QFile::remove(Path("NodeIDValue.dat"));
    ASSERT_EQ(Export("without-optional.cfg"), 275); // the two optional files are left out
    QFile::remove(Path("Korvel.ini"));
    EXPECT_EQ(Export("no-app.cfg"), 267);
    EXPECT_FALSE(QFile::exists(Path("no-app.cfg")));
    // Any content will do for the export. The file is back so that the next failure can come only
    // from the missing folder.
    WriteFile("Korvel.ini", "x");
    CExImportDataManager mgr;
    EXPECT_EQ(mgr.ExportData(Path("missing-folder/out.cfg")), 267);
    // Without a super administrator the file could never be imported.
    OSPRY_Quit();
    // The restart empties the accounts in memory while the database keeps its rows.
    OSPRY_Initial(0x1201);
    EXPECT_EQ(Export("no-accounts.cfg"), 267);
    EXPECT_FALSE(QFile::exists(Path("no-accounts.cfg")));
    EXPECT_TRUE(QDir(Path("missing-folder")).isEmpty() || !QDir(Path("missing-folder")).exists());
}

// A file that stands but is no regular file within a block's limit is neither read (a FIFO would
// block the export) nor left out as if it were missing: the export fails and writes nothing.
TEST_F(ConfigExImportTest, ExportOverFilesThatAreNoRegularFilesFailsWithoutAFile)
{
    // Twelve exports, three files in four places each. One file is out of place at a time and is
    // put back before the next, so each row shows that this file alone stops the export.
    for (const char* file : {"Korvel.ini", "AppBasicCfg.ini", "NodeIDValue.dat"}) {
        const QByteArray kept = ReadFile(file);
        for (Place place : {Place::Fifo, Place::Folder, Place::Device, Place::OverTheBlockLimit}) {
            SCOPED_TRACE(std::string(file) + " as " + PlaceName(place));
            MakePlace(Path(file), place);
            // An output left by an earlier row would make the existence check below meaningless.
            QFile::remove(Path("out.cfg"));
            EXPECT_EQ(ExportReleasingFifo("out.cfg", Path(file)), 267);
            EXPECT_FALSE(QFile::exists(Path("out.cfg")));
            EXPECT_TRUE(HoldsPlace(Path(file), place));
            RemovePlace(Path(file));
        }
        WriteFile(file, kept);
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.tmp.*"}).isEmpty());
    // With all three files back the same call succeeds, so the failures above came from the
    // places.
    EXPECT_EQ(Export("out.cfg"), 275);
}

TEST_F(ConfigExImportTest, RoundTripRestoresDatabaseAndFiles)
{
    ASSERT_EQ(Export(), 275);
    const State exported = Snapshot();
    // Change everything.
    LoadModel(Model(5000));
    WriteFile("Korvel.ini", "changed");
    WriteFile("AppBasicCfg.ini", "changed");
    // Raises the counter far above the model's IDs, and taking an ID then writes the file, so the
    // counter file differs from the exported one as well.
    CARROW_EnsureNodeIDAbove(7000000);
    CARROW_GetNodeIDValue();
    // Guards the test: if the changes had no effect, the comparisons after the import would prove
    // nothing.
    ASSERT_FALSE(Snapshot() == exported);

    CExImportDataManager mgr;
    ASSERT_EQ(mgr.ImportData(Path("backup.cfg")), 271);
    const State imported = Snapshot();
    // Compared one by one, not with operator==, so that a failure names the part that was not
    // restored.
    EXPECT_EQ(imported.db, exported.db);
    EXPECT_EQ(imported.app, exported.app);
    EXPECT_EQ(imported.basic, exported.basic);
    EXPECT_EQ(imported.nodeID, exported.nodeID);
    struct stat st;
    ASSERT_EQ(::stat(Path("AppBasicCfg.ini").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The counter read the imported file again and still never repeats a loaded ID.
    EXPECT_NE(CARROW_GetNodeIDValue(), 0u);
}

// An earlier program ran its counter on past this one's end. The export that carries its counter
// file passes the check both ways, the import restores that file, and the counter has ended: none
// of the values below the mark is surely free.
TEST_F(ConfigExImportTest, ACounterFileRunPastTheEndExportsAndImports)
{
    const QByteArray earlier = QByteArray::fromHex("4b4e4944010000000090ffff46ebefb0"); // mark 0xFFFF9000
    WriteFile("NodeIDValue.dat", earlier);
    ASSERT_EQ(Export(), 275);
    QFile::remove(Path("NodeIDValue.dat"));
    // With its file gone, the counter is started afresh on the folder and hands out an ID. The
    // ended counter at the close of the test can therefore come only from the imported file.
    CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
    ASSERT_NE(CARROW_GetNodeIDValue(), 0u);
    LoadModel(Model(5000));

    CExImportDataManager mgr;
    ASSERT_EQ(mgr.ImportData(Path("backup.cfg")), 271);
    EXPECT_EQ(ReadFile("NodeIDValue.dat"), earlier);
    CARROW_EnsureNodeIDAbove(0x10010);
    // 0 is the counter's answer when it has no ID left to give; the round trip above expects the
    // opposite.
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u);
}

TEST_F(ConfigExImportTest, MalformedFilesAreRefusedBeforeAnythingChanges)
{
    // Each case breaks one thing in a file that is otherwise sound, then checks the code from the
    // file check, the import and the check on bytes. A refusal must leave the database and all
    // three files as they were.
    ASSERT_EQ(Export(), 275);
    const std::string good = ReadFile("backup.cfg").toStdString();
    const std::string app = ReadFile("Korvel.ini").toStdString();
    const std::string nodeFile = ReadFile("NodeIDValue.dat").toStdString();
    // Database packs of one device and the given accounts.
    auto databasePack = [](std::vector<_user_info> users) {
        CConfigPack inner;
        _ncfg_device_info dev{};
        dev.nodeID = 9;
        AddRecord(inner, 513, OPERATOR_ADD, dev);
        // With no users the pack gets no account block at all, not an empty one.
        if (!users.empty())
            AddRecords(inner, 1281, OPERATOR_ADD, users);
        char* innerBuf = nullptr;
        const int innerLen = inner.GetBlockBuf(innerBuf);
        // Copied before the release below, since the buffer belongs to the pack.
        const std::string bytes(innerBuf, static_cast<size_t>(innerLen));
        inner.ReleaseConfigData(innerBuf);
        return bytes;
    };
    // Each account an ID of its own.
    auto user = [id = uint64_t(30)](const char* name, uint8_t level) mutable {
        _user_info u{};
        std::strcpy(u.name, name);
        u.userID = id++;
        u.userLevel = level;
        return u;
    };
    const std::string innerPack = databasePack({user("super", 5)});
    // Works on a copy, so each case starts from the sound pack and holds just its own change. The
    // offsets used reach into the pack's first head, which starts after the 24-byte pack header; a
    // further head would begin 36 bytes on, at 60.
    auto innerWith = [&](std::function<void(std::string&)> change) {
        std::string p = innerPack;
        change(p);
        return p;
    };
    // Offsets inside the single inner head: id 24, op 24+10, size 24+12, destination 24+28.
    struct Case {
        // An empty file string stands for a file that does not exist, not for one of zero bytes.
        const char* name;
        std::string file;
        int code;
    };
    std::string sizeField = good, version = good, identity = good, headerSize = good;
    // The first four changes hit the file header: total size at 16, version at 8, identity at 24,
    // header size at 0. The three after them hit the pack header, which starts at 56.
    Put64(sizeField, 16, good.size() + 1);
    Put64(version, 8, 1);
    identity[24] = 'X';
    Put64(headerSize, 0, 57);
    std::string packWord = good, formatWord = good, countWord = good;
    Put64(packWord, 56, 25);
    Put64(formatWord, 56 + 16, 3);
    // A million heads would take 36,000,000 bytes, far more than the file has. The count must be
    // held against the remaining size before heads are read by it.
    Put64(countWord, 56 + 8, 1000000);
    // Just two cases lack a whole header and give 269; 55 bytes is one short of it. A wrong
    // version has its own code, 273, and every other fault gives 268. The accepted ones show what
    // is not demanded: blocks 260 and 262 may be absent, the order is free among those tried, and
    // the super administrator need not come first.
    const std::vector<Case> cases = {
        {"55 bytes", good.substr(0, 55), 269},
        {"missing file", std::string(), 269},
        {"file-size field one more", sizeField, 268},
        {"version 1", version, 273},
        {"identity", identity, 268},
        {"header size", headerSize, 268},
        {"cut inside the payload", good.substr(0, good.size() - 10), 268},
        {"pack header word", packWord, 268},
        {"pack format word", formatWord, 268},
        {"block count beyond the heads", countWord, 268},
        {"data lengths short of the rest", WithHeader(Serialise({FileBlock(257, app)}) + "x"), 268},
        {"count x size differs from the length",
         WithHeader(Serialise({RawBlock{257, 2, OPERATOR_ADD, app.size(), app.size(), 0, app}})), 268},
        {"257 twice", WithHeader(Serialise({FileBlock(257, app), FileBlock(257, app)})), 268},
        {"257 missing", WithHeader(Serialise({FileBlock(260, "[a]\n")})), 268},
        {"empty payload", WithHeader(Serialise({})), 268},
        {"unknown top-level block", WithHeader(Serialise({FileBlock(257, app), FileBlock(259, "x")})), 268},
        {"settings block above 16 MiB",
         WithHeader(Serialise({FileBlock(257, std::string(16 * 1024 * 1024 + 1, 'a'))})), 268},
        {"node-ID file that is not one", WithHeader(Serialise({FileBlock(257, app), FileBlock(262, "garbage")})),
         268},
        {"database item unknown",
         WithHeader(Serialise({FileBlock(257, app), FileBlock(258, innerWith([](std::string& p) { Put64(p, 24, 600); }))})),
         268},
        {"database record size",
         WithHeader(Serialise(
             {FileBlock(257, app), FileBlock(258, innerWith([](std::string& p) { Put64(p, 24 + 12, 275); }))})),
         268},
        {"database operator",
         WithHeader(Serialise({FileBlock(257, app), FileBlock(258, innerWith([](std::string& p) { p[24 + 10] = 4; }))})),
         268},
        {"database destination",
         WithHeader(Serialise(
             {FileBlock(257, app), FileBlock(258, innerWith([](std::string& p) { Put64(p, 24 + 28, 5); }))})),
         268},
        {"database pack cut", WithHeader(Serialise({FileBlock(257, app), FileBlock(258, innerPack.substr(0, 40))})),
         268},
        // An import clears every table first: without accounts nobody could log in afterwards.
        {"database block missing", WithHeader(Serialise({FileBlock(257, app), FileBlock(262, nodeFile)})), 268},
        {"database without accounts", WithHeader(Serialise({FileBlock(257, app), FileBlock(258, databasePack({}))})),
         268},
        {"database without a super administrator",
         WithHeader(Serialise({FileBlock(257, app), FileBlock(258, databasePack({user("admin", 4), user("op", 2)}))})),
         268},
        {"super administrator without a name",
         WithHeader(Serialise({FileBlock(257, app), FileBlock(258, databasePack({user("", 5)}))})), 268},
        {"a valid hand-made file", WithHeader(Serialise({FileBlock(257, app), FileBlock(262, nodeFile),
                                                         FileBlock(258, innerPack)})),
         271},
        {"super administrator after another account",
         WithHeader(Serialise({FileBlock(257, app), FileBlock(258, databasePack({user("op", 2), user("super", 5)}))})),
         271},
    };
    // Taken once for all rows. That holds because refused files change nothing and accepted ones
    // are checked here but not imported.
    const State before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.file.empty())
            WriteFile("mutated.cfg", QByteArray::fromStdString(c.file));
        else
            QFile::remove(Path("mutated.cfg"));
        CExImportDataManager check;
        EXPECT_EQ(check.CheckFile(Path("mutated.cfg")), c.code);
        if (c.code != 271) {
            CConfigPack::BlockInfoList kept;
            // A refused check must hand out no blocks, so that a caller who overlooks the code has
            // nothing to apply.
            check.CheckedPack()->GetConfigDataList(kept);
            EXPECT_TRUE(kept.empty());
            // A fresh object, so the import has to make the check itself and can't lean on a
            // result left by the one above.
            CExImportDataManager import;
            EXPECT_EQ(import.ImportData(Path("mutated.cfg")), c.code);
            EXPECT_TRUE(Snapshot() == before);
        }
        // The same rules over bytes in memory. The test for a node-ID file is passed in as a
        // function, so this check does not decide itself what such a file looks like.
        EXPECT_EQ(ExportFile::CheckFileBytes(c.file.data(), c.file.size(), &CARROW_IsValidNodeIDFile),
                  c.file.empty() ? 269 : c.code);
    }
}

namespace {

uint64_t Get64(const std::string& s, size_t offset)
{
    // Copied because the offsets are not aligned: heads are 36 bytes long, so the second one
    // already starts off an eight-byte boundary.
    uint64_t v;
    std::memcpy(&v, s.data() + offset, 8);
    return v;
}

using Change = std::function<bool(std::string&)>;

// Changes, in place, the first record of the item in the database block of an export file whose
// field holds the value. False when there is none.
template <class T, class F, class Fn>
bool ChangeRecord(std::string& file, uint32_t item, F T::*field, uint64_t value, Fn change)
{
    // Goes through the blocks of the pack at this offset and hands over each head with the offset
    // of its data, until fn returns true. It serves both levels, the export's own pack and the one
    // inside the database block.
    auto walk = [&](size_t pack, const std::function<bool(const _ncfg_item_head&, size_t)>& fn) {
        const uint64_t n = Get64(file, pack + 8);
        // Data starts behind all the heads. For an export of four blocks: 56 + 24 + 4 x 36 = 224.
        size_t data = pack + 24 + n * sizeof(_ncfg_item_head);
        for (uint64_t i = 0; i < n; ++i) {
            _ncfg_item_head h;
            std::memcpy(&h, file.data() + pack + 24 + i * sizeof(h), sizeof(h));
            if (fn(h, data))
                return true;
            // Needed for skipped blocks too, as a block's place follows only from the lengths
            // before it.
            data += h.dataLength;
        }
        return false;
    };
    return walk(ExportFile::HEADER_SIZE, [&](const _ncfg_item_head& outer, size_t at) {
        return outer.itemID == ExportFile::BLOCK_DATABASE && walk(at, [&](const _ncfg_item_head& h, size_t records) {
            // False means go on, so when an item is spread over several blocks they are searched
            // in turn.
            if (h.itemID != item)
                return false;
            for (uint16_t i = 0; i < h.recordCount; ++i) {
                T r;
                std::memcpy(&r, file.data() + records + i * sizeof(T), sizeof(T));
                if (uint64_t(r.*field) == value) {
                    change(r);
                    // Written over the same bytes: sizes, counts and lengths stay right. Just the
                    // meaning of the row changes, so a refusal can't come from the structural
                    // checks.
                    std::memcpy(&file[records + i * sizeof(T)], &r, sizeof(T));
                    return true;
                }
            }
            return false;
        });
    });
}

} // namespace

// Files the program wrote, with one row changed by hand: rows whose meaning would hide nodes,
// make a node that cannot be deleted or that the connections skip, let one account log in as
// another, or reach another camera, are refused before anything changes.
TEST_F(ConfigExImportTest, ExportsWithOneRowChangedByHandAreRefused)
{
    // Device 1000, channel 1002 and user 1020 come from Model(1000); the others are added below.
    const uint32_t area = 1030, inner = 1032, admin = 1020, twin = 1040, device = 1000, channel = 1002, sensor = 1050;
    {
        auto pack = std::make_unique<CConfigPack>();
        AddRecords(*pack, ITEM_AREA_INFO, OPERATOR_ADD,
                   std::vector<_ncfg_area_info>{{area, 0, "site"}, {inner, 0, "hall"}});
        // Pairs of child and parent, with 0 for the top: 1030 at the top, 1032 in it and channel
        // 1002 in that. The loop cases bend these links.
        AddRecords(*pack, ITEM_AREA_TREE, OPERATOR_ADD,
                   std::vector<_ncfg_disptch_device_info>{{area, 0}, {inner, area}, {channel, inner}});
        _ncfg_device_sensor_info input{};
        input.deviceID = device;
        input.nodeID = sensor;
        AddRecord(*pack, ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, input);
        _user_info op{};
        std::strcpy(op.name, "twin");
        std::strcpy(op.password, PwHash::Make("pw").value().c_str());
        op.userID = twin;
        op.userLevel = 2;
        AddRecord(*pack, ITEM_USER_INFO, OPERATOR_ADD, op);
        LoadModel(std::move(pack));
    }
    ASSERT_EQ(Export(), 275);
    const std::string good = ReadFile("backup.cfg").toStdString();

    // The row of the item whose field holds the value, changed.
    auto row = [](uint32_t item, auto field, uint64_t value, auto change) -> Change {
        // Captured by value: the returned change runs long after this call, and its arguments must
        // still be there.
        return [=](std::string& f) { return ChangeRecord(f, item, field, value, change); };
    };
    auto tree = [&](uint64_t child, uint64_t parent) {
        // Looks up the row by the child and replaces the parent. tree(1030, 1032) makes a loop, as
        // 1032 already lies in 1030.
        return row(ITEM_AREA_TREE, &_ncfg_disptch_device_info::childID, child,
                   [=](_ncfg_disptch_device_info& r) { r.parentID = parent; });
    };
    auto deviceID = [&](uint64_t id) {
        return row(ITEM_DEVICE_INFO, &_ncfg_device_info::nodeID, device, [=](_ncfg_device_info& r) { r.nodeID = id; });
    };
    auto channelRow = [&](std::function<void(_ncfg_device_ch_info&)> change) {
        return row(ITEM_DEVICE_CH_INFO, &_ncfg_device_ch_info::nodeID, channel, change);
    };
    auto areaID = [&](uint32_t id) {
        return row(ITEM_AREA_INFO, &_ncfg_area_info::nodeID, inner, [=](_ncfg_area_info& r) { r.nodeID = id; });
    };
    auto sensorID = [&](uint64_t id) {
        return row(ITEM_DEVICE_SENSOR_INFO, &_ncfg_device_sensor_info::nodeID, sensor,
                   [=](_ncfg_device_sensor_info& r) { r.nodeID = id; });
    };
    auto userID = [&](uint64_t from, uint64_t to) {
        return row(ITEM_USER_INFO, &_user_info::userID, from, [=](_user_info& r) { r.userID = to; });
    };
    const uint64_t testLogin = 0xFFFFFFFFu;
    struct Case {
        const char* name;
        Change change;
        int code;
    };
    // The channel numbers show why the range matters: cut to eight bits, 256 would become 0 and
    // 300 would become 44, and 2^32 cut to 32 bits is 0 again, each the number of some other
    // channel. In the accepted device rows the channels still name device 1000, so the check does
    // not ask that a channel's device be in the file.
    const std::vector<Case> cases = {
        {"an area that holds itself", tree(area, area), 268},
        {"two areas that hold each other", tree(area, inner), 268},
        {"a channel's area that holds itself", tree(inner, inner), 268},
        {"device node ID 0", deviceID(0), 268},
        {"device node ID of the test login", deviceID(testLogin), 268},
        {"device node ID above what a file may hold", deviceID(CARROW_LAST_STORED_NODE_ID + 1u), 268},
        {"channel node ID 0", channelRow([](_ncfg_device_ch_info& r) { r.nodeID = 0; }), 268},
        {"channel of device 0", channelRow([](_ncfg_device_ch_info& r) { r.deviceID = 0; }), 268},
        {"area node ID 0", areaID(0), 268},
        {"alarm input of the test login's ID", sensorID(testLogin), 268},
        {"two users with one ID", userID(twin, admin), 268},
        {"user ID 0", userID(twin, 0), 268},
        {"channel number 256", channelRow([](_ncfg_device_ch_info& r) { r.channelNumber = 256; }), 268},
        {"channel number 300", channelRow([](_ncfg_device_ch_info& r) { r.channelNumber = 300; }), 268},
        {"channel number 2^32", channelRow([](_ncfg_device_ch_info& r) { r.channelNumber = 1ull << 32; }), 268},
        // The edges of the ranges still import.
        {"channel number 255", channelRow([](_ncfg_device_ch_info& r) { r.channelNumber = 255; }), 271},
        {"device node ID at the counter's end", deviceID(CARROW_LAST_NODE_ID), 271},
        // An earlier program took IDs past the counter's end.
        {"device node ID past the counter's end", deviceID(CARROW_LAST_NODE_ID + 2u), 271},
        {"device node ID at the end of what a file may hold", deviceID(CARROW_LAST_STORED_NODE_ID), 271},
        {"an area moved to the top", tree(inner, 0), 271},
    };
    const State before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        // The first check catches a row that was not found, the second a change that wrote the
        // value already there. Either would send the untouched file through and blame the check.
        ASSERT_TRUE(c.change(file)) << "no such row in the export";
        ASSERT_NE(file, good);
        WriteFile("changed.cfg", QByteArray::fromStdString(file));
        CExImportDataManager check;
        EXPECT_EQ(check.CheckFile(Path("changed.cfg")), c.code);
        if (c.code != 271) {
            CExImportDataManager import;
            EXPECT_EQ(import.ImportData(Path("changed.cfg")), c.code);
            EXPECT_TRUE(Snapshot() == before);
        }
    }
    // The file as the program wrote it imports.
    LoadModel(Model(5000));
    CExImportDataManager mgr;
    EXPECT_EQ(mgr.ImportData(Path("backup.cfg")), 271);
    // The model added just before is gone again, so the database is back at the state of the
    // export.
    EXPECT_EQ(DbDump(), before.db);
}

// The pack passes the file check but fails in the database, which is the late failure the import
// has to undo.
TEST_F(ConfigExImportTest, DatabaseFailureChangesNothing)
{
    CConfigPack inner;
    _ncfg_device_info dev{};
    dev.nodeID = 9;
    AddRecords(inner, 513, OPERATOR_ADD, std::vector<_ncfg_device_info>{dev, dev}); // DEVICE_ID is unique
    // Without a named super administrator the file would be refused with 268 and the insert would
    // never be tried.
    _user_info super{};
    std::strcpy(super.name, "super");
    super.userID = 30;
    super.userLevel = 5;
    AddRecord(inner, 1281, OPERATOR_ADD, super);
    char* buf = nullptr;
    const int len = inner.GetBlockBuf(buf);
    const std::string innerPack(buf, static_cast<size_t>(len));
    inner.ReleaseConfigData(buf);
    // Both settings texts differ from the present files, so one that was replaced before the
    // database failed would show in the snapshot.
    WriteFile("dup.cfg", QByteArray::fromStdString(WithHeader(
                             Serialise({FileBlock(257, "other app"), FileBlock(260, "other basic"),
                                        FileBlock(258, innerPack)}))));
    const State before = Snapshot();
    CExImportDataManager mgr;
    EXPECT_EQ(mgr.ImportData(Path("dup.cfg")), 279);
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.tmp.*"}).isEmpty());
    EXPECT_EQ(CExImportDataManager::GetResultMsgByErrorCode(279),
              LANGUAGE_SRC_GetResourceString("IDCS_IMPORT_SYSTEM_DB_FAIL"));
}

TEST_F(ConfigExImportTest, RenameFailureKeepsTheRecordAndTheNextStartSucceeds)
{
    ASSERT_EQ(Export(), 275);
    const State exported = Snapshot();
    WriteFile("FuncPaneCfg.xml", "<sysConfig><resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/></sysConfig>");
    CExImportDataManager page;
    _IMPORT_INFO_ record{1, Path("backup.cfg"), "admin", ""};
    page.WriteResumeCfg(record);
    QFile::remove(Path("AppBasicCfg.ini"));
    // A folder under the settings file's name: a file can't be renamed over it, so the import
    // can't finish this file.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("AppBasicCfg.ini"));

    // The start-up steps of the shell.
    auto startUp = [this]() {
        // 0 means that no import is pending. The digest is checked before the import, and the
        // record is cleared only on 271; a failed import therefore stays pending and is tried
        // again at the next start.
        CExImportDataManager mgr;
        _IMPORT_INFO_ info;
        if (!mgr.GetResumeCfg(info))
            return 0;
        const int digest = mgr.CheckResumeDigest(info);
        if (digest != 271)
            return digest;
        const int result = mgr.ImportData(info.path);
        if (result == 271) {
            _IMPORT_INFO_ empty;
            mgr.WriteResumeCfg(empty);
        }
        return result;
    };
    // The record must survive this failure, and no half-written temporary file may stay beside the
    // settings.
    EXPECT_EQ(startUp(), 277);
    _IMPORT_INFO_ still;
    EXPECT_TRUE(CExImportDataManager().GetResumeCfg(still));
    EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.tmp.*"}).isEmpty());
    ASSERT_TRUE(QDir(m_dir.path()).rmdir("AppBasicCfg.ini"));
    EXPECT_EQ(startUp(), 271);
    EXPECT_TRUE(Snapshot() == exported);
    EXPECT_FALSE(CExImportDataManager().GetResumeCfg(still));
    // The successful start cleared the record, so a further one must not import again.
    EXPECT_EQ(startUp(), 0);
}

// A settings file's place that holds a FIFO, a device or a folder is not written over: the import
// fails before the database is touched and leaves every place as it stands.
TEST_F(ConfigExImportTest, ImportOverFilesThatAreNoRegularFilesChangesNothing)
{
    ASSERT_EQ(Export(), 275);
    // Makes the database differ from the backup. If the import touched it before failing, the dump
    // would no longer equal this one.
    LoadModel(Model(5000));
    const std::string changed = DbDump(); // what an import would replace
    const std::vector<const char*> files = {"Korvel.ini", "AppBasicCfg.ini", "NodeIDValue.dat"};
    for (const char* file : files) {
        const QByteArray kept = ReadFile(file);
        for (Place place : {Place::Fifo, Place::Folder, Place::Device}) {
            SCOPED_TRACE(std::string(file) + " as " + PlaceName(place));
            MakePlace(Path(file), place);
            // The other files, read before and after (the test never opens the FIFO).
            auto others = [&]() {
                std::vector<QByteArray> bytes;
                for (const char* other : files)
                    if (std::strcmp(other, file) != 0)
                        bytes.push_back(ReadFile(other));
                return bytes;
            };
            const std::vector<QByteArray> before = others();
            CExImportDataManager mgr;
            EXPECT_EQ(mgr.ImportData(Path("backup.cfg")), 277);
            EXPECT_EQ(DbDump(), changed);
            EXPECT_TRUE(HoldsPlace(Path(file), place));
            EXPECT_EQ(others(), before);
            EXPECT_TRUE(QDir(m_dir.path()).entryList({"*.tmp.*"}).isEmpty());
            RemovePlace(Path(file));
        }
        // All three files must be regular again before the next is replaced, and for the final
        // import, which shows that the backup itself was sound.
        WriteFile(file, kept);
    }
    CExImportDataManager mgr;
    EXPECT_EQ(mgr.ImportData(Path("backup.cfg")), 271);
}

// The start-up clears the record after an import only when it can tell whether that worked.
TEST_F(ConfigExImportTest, ResumeRecordWriteReportsWhetherItWasWritten)
{
    ASSERT_EQ(Export(), 275);
    CExImportDataManager mgr;
    _IMPORT_INFO_ info{1, Path("backup.cfg"), "admin", ""};
    QFile::remove(Path("FuncPaneCfg.xml"));
    // Writing needs an existing file with a resumeCfg element; neither is created.
    EXPECT_FALSE(mgr.WriteResumeCfg(info)) << "no file";
    WriteFile("FuncPaneCfg.xml", "<sysConfig><funcPane/></sysConfig>");
    EXPECT_FALSE(mgr.WriteResumeCfg(info)) << "no record in the file";
    WriteFile("FuncPaneCfg.xml", "<sysConfig><resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/></sysConfig>");
    // A pending record whose file gives no digest would be refused at the start: not written.
    const QByteArray before = ReadFile("FuncPaneCfg.xml");
    // A path to nothing and an empty path. The file must stay the same to the byte, so the digest
    // has to be taken before anything is written.
    for (const QString& missing : {Path("gone.dat"), QString()}) {
        _IMPORT_INFO_ noDigest{1, missing, "admin", ""};
        EXPECT_FALSE(mgr.WriteResumeCfg(noDigest)) << missing.toStdString();
        EXPECT_EQ(ReadFile("FuncPaneCfg.xml"), before);
    }
    EXPECT_TRUE(mgr.WriteResumeCfg(info));
    _IMPORT_INFO_ read;
    EXPECT_TRUE(mgr.GetResumeCfg(read));
    _IMPORT_INFO_ empty;
    // A default record clears the entry. It has no path and so no digest, which is allowed because
    // it is not pending.
    EXPECT_TRUE(mgr.WriteResumeCfg(empty));
    EXPECT_FALSE(mgr.GetResumeCfg(read));
}

TEST_F(ConfigExImportTest, ResumeRecordRoundTripAndDigest)
{
    ASSERT_EQ(Export(), 275);
    const QByteArray funcPane = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sysConfig>"
                                "<funcPane id=\"7\"><page name=\"users\">text</page></funcPane>"
                                "<resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"old\"/></sysConfig>\n";
    WriteFile("FuncPaneCfg.xml", funcPane);
    ::chmod(Path("FuncPaneCfg.xml").toUtf8().constData(), 0640);
    CExImportDataManager mgr;
    _IMPORT_INFO_ info{1, Path("backup.cfg"), "admin", "secret"};
    mgr.WriteResumeCfg(info);

    const QByteArray written = ReadFile("FuncPaneCfg.xml");
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(written));
    const QDomElement resume = doc.documentElement().firstChildElement("resumeCfg");
    EXPECT_EQ(resume.attribute("flag"), "1");
    EXPECT_EQ(resume.attribute("path"), Path("backup.cfg"));
    EXPECT_EQ(resume.attribute("userName"), "admin");
    // The attribute stays but is emptied: the old value goes, and the password given in the record
    // is not stored anywhere in the file.
    EXPECT_TRUE(resume.hasAttribute("password"));
    EXPECT_EQ(resume.attribute("password"), "");
    // 64 characters, which CheckResumeDigest later compares with the file the path names.
    EXPECT_EQ(resume.attribute("digest").size(), 64);
    EXPECT_FALSE(written.contains("secret"));
    const QDomElement page = doc.documentElement().firstChildElement("funcPane").firstChildElement("page");
    EXPECT_EQ(page.attribute("name"), "users");
    EXPECT_EQ(page.text(), "text");
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    struct stat st;
    ASSERT_EQ(::stat(Path("FuncPaneCfg.xml").toUtf8().constData(), &st), 0);
    // The rewrite keeps the mode the file had, 0640 here, unlike the imported settings files,
    // which end up as 0600.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    _IMPORT_INFO_ read;
    ASSERT_TRUE(mgr.GetResumeCfg(read));
    EXPECT_EQ(read.flag, 1);
    EXPECT_EQ(mgr.CheckResumeDigest(read), 271);
    // A file planted or changed after the page wrote the record.
    QByteArray changed = ReadFile("backup.cfg");
    // Flips one bit of the last byte. The size stays the same, so just the content can give the
    // change away.
    changed[changed.size() - 1] = static_cast<char>(changed[changed.size() - 1] ^ 1);
    WriteFile("backup.cfg", changed);
    EXPECT_EQ(mgr.CheckResumeDigest(read), 268);
    // A record without a digest is refused, not let through unchecked.
    read.digest.clear();
    EXPECT_EQ(mgr.CheckResumeDigest(read), 268);

    // Flag 1 with an empty path is no pending import.
    WriteFile("FuncPaneCfg.xml", "<sysConfig><resumeCfg flag=\"1\" path=\"\" userName=\"a\" password=\"\"/></sysConfig>");
    EXPECT_FALSE(mgr.GetResumeCfg(read));
    // read still held 1 from before, so GetResumeCfg has to reset the flag and not merely return
    // false.
    EXPECT_EQ(read.flag, 0);
    WriteFile("FuncPaneCfg.xml", "<sysConfig><other/></sysConfig>");
    EXPECT_FALSE(mgr.GetResumeCfg(read));
}

// A record that names a device, a FIFO, a folder or a file larger than any export is refused
// without reading it: /dev/zero would be hashed for ever, a FIFO would block the open.
TEST_F(ConfigExImportTest, ResumeRecordNamingNoRegularFileIsRefusedUnread)
{
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    const QString large = Path("large.cfg");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the largest export; the same file is cut to exactly the limit at the end
        // of the test.
        ASSERT_TRUE(f.resize(qint64(ExportFile::MAX_FILE_SIZE) + 1)); // sparse
    }
    const QString toZero = Path("zero-link");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), toZero));
    WriteFile("FuncPaneCfg.xml", "<sysConfig><resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/></sysConfig>");
    const QByteArray funcPane = ReadFile("FuncPaneCfg.xml");
    // Both the device itself and a link to it are tried, as a look at the link alone would miss
    // what it leads to.
    for (const QString& path : {QStringLiteral("/dev/zero"), fifo, toZero, m_dir.path(), large}) {
        SCOPED_TRACE(path.toStdString());
        CExImportDataManager mgr;
        _IMPORT_INFO_ record{1, path, "admin", ""};
        EXPECT_FALSE(mgr.WriteResumeCfg(record));
        EXPECT_EQ(ReadFile("FuncPaneCfg.xml"), funcPane);
        // A record planted by hand, as the start reads it.
        _IMPORT_INFO_ planted{1, path, "admin", ""};
        // As long as a written digest, so the refusal is not the one for an empty digest.
        planted.digest = QString(64, QLatin1Char('0'));
        EXPECT_EQ(mgr.CheckResumeDigest(planted), 268);
        // The large file is regular, so its size is what is wrong: 268. The others are no files to
        // read at all and count as missing: 269.
        EXPECT_EQ(mgr.ImportData(path), path == large ? 268 : 269);
    }
    // The limit is the export's: a file of that size is hashed.
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(qint64(ExportFile::MAX_FILE_SIZE)));
    }
    CExImportDataManager mgr;
    _IMPORT_INFO_ record{1, large, "admin", ""};
    // Also fills in record.digest: the record was made without one, and the next line passes it
    // straight to the check, which refuses an empty digest.
    EXPECT_TRUE(mgr.WriteResumeCfg(record));
    EXPECT_EQ(mgr.CheckResumeDigest(record), 271);
}

TEST_F(ConfigExImportTest, ResumeRecordKeepsTheShippedLayout)
{
    // A pending record is written only for a file whose digest can be taken.
    ASSERT_EQ(Export(), 275);
    QFile shipped(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray layout = shipped.readAll();
    WriteFile("FuncPaneCfg.xml", layout);
    CExImportDataManager mgr;
    _IMPORT_INFO_ info{1, Path("backup.cfg"), "admin", ""};
    ASSERT_TRUE(mgr.WriteResumeCfg(info));

    QDomDocument before, after;
    ASSERT_TRUE(before.setContent(layout));
    ASSERT_TRUE(after.setContent(ReadFile("FuncPaneCfg.xml")));
    EXPECT_EQ(after.documentElement().firstChildElement("resumeCfg").attribute("flag"), "1");
    // The function pane, the task panels and the system menu come through unchanged.
    int compared = 0;
    // Elements are paired by their position in the document, so a changed order fails as well as a
    // changed content.
    for (const char* tag : {"funPane", "subPage", "systemManager"}) {
        const QDomNodeList a = before.elementsByTagName(tag);
        const QDomNodeList b = after.elementsByTagName(tag);
        ASSERT_EQ(a.size(), b.size()) << tag;
        for (int i = 0; i < a.size(); ++i, ++compared) {
            QString x, y;
            QTextStream sx(&x), sy(&y);
            a.at(i).save(sx, 0);
            b.at(i).save(sy, 0);
            // The streams buffer their output; unflushed, x and y could both be empty and compare
            // equal.
            sx.flush();
            sy.flush();
            EXPECT_EQ(x, y) << tag;
        }
    }
    // Without this the test would pass if the shipped file had none of these elements.
    EXPECT_GT(compared, 10);
}

TEST_F(ConfigExImportTest, StartUpImportWithoutNodeIDBlockKeepsTheCounterFile)
{
    // Without the file the export leaves out block 262, the situation this test is about.
    QFile::remove(Path("NodeIDValue.dat"));
    ASSERT_EQ(Export(), 275);
    const std::string exportedDb = DbDump();
    CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
    // Starts a new counter and writes its file, which the import must then leave alone, as the
    // backup has nothing to put in its place.
    CARROW_GetNodeIDValue();
    const QByteArray counter = ReadFile("NodeIDValue.dat");
    ASSERT_FALSE(counter.isEmpty());
    LoadModel(Model(8000));
    WriteFile("FuncPaneCfg.xml", "<sysConfig><resumeCfg flag=\"0\" path=\"\" userName=\"\" password=\"\"/></sysConfig>");
    CExImportDataManager mgr;
    _IMPORT_INFO_ record{1, Path("backup.cfg"), "admin", ""};
    // From here on the steps of a start: read the record, check the digest, import, clear the
    // record.
    mgr.WriteResumeCfg(record);

    _IMPORT_INFO_ info;
    ASSERT_TRUE(mgr.GetResumeCfg(info));
    ASSERT_EQ(mgr.CheckResumeDigest(info), 271);
    ASSERT_EQ(mgr.ImportData(info.path), 271);
    _IMPORT_INFO_ empty;
    mgr.WriteResumeCfg(empty);

    EXPECT_EQ(ReadFile("NodeIDValue.dat"), counter);
    EXPECT_EQ(DbDump(), exportedDb);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(ReadFile("FuncPaneCfg.xml")));
    // Cleared means emptied: the element stays, since a later WriteResumeCfg fails when it is
    // missing.
    const QDomElement resume = doc.documentElement().firstChildElement("resumeCfg");
    EXPECT_EQ(resume.attribute("flag"), "0");
    EXPECT_EQ(resume.attribute("path"), "");
    EXPECT_EQ(resume.attribute("userName"), "");
    EXPECT_FALSE(mgr.GetResumeCfg(info));
}

// Needs no installation, just the language file that the test program loads in main.
TEST(ConfigExImportTexts, ResultCodesGiveTheirTexts)
{
    const std::pair<int, const char*> texts[] = {
        {256, "IDCS_FILE_PATH_NULL"},   {267, "IDCS_OPEN_FILE_FAILED"},       {268, "IDCS_FILE_ILLEGALITY"},
        {269, "IDCS_FILE_LENGTH_ILLEGALITY"}, {271, "IDCS_IMPORT_SUCCESS"}, {275, "IDCS_FILE_EXPORT_SUCCESS"},
        {277, "IDCS_IMPORT_SYSTEM_FILE_FAIL"}, {282, "IDCS_UNEXIMPORT"}};
    for (const auto& t : texts) {
        EXPECT_EQ(CExImportDataManager::GetResultMsgByErrorCode(t.first), LANGUAGE_SRC_GetResourceString(t.second));
        // Equality alone would pass if a text were missing from the language file and both sides
        // came back empty.
        EXPECT_FALSE(CExImportDataManager::GetResultMsgByErrorCode(t.first).isEmpty()) << t.first;
    }
    // Codes without a text give an empty string. 273, which the check returns for another version,
    // is one of them, so a caller that shows the text must expect none.
    for (int none : {258, 260, 273, 274, 278, -1, 0, 300})
        EXPECT_TRUE(CExImportDataManager::GetResultMsgByErrorCode(none).isEmpty()) << none;
}
