// The demo fixture: seeded recorders load through the database manager into the node tree; a
// database that already holds a device is refused and left byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/Database/DbFixture.h"
#include "tools/demoseed/DemoSeed.h"

namespace {

class Loader : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override { TANDREL_UpdateNodeInfo(pack); }
};

std::string Name(const CLocalNode* node)
{
    char buffer[256] = {0};
    node->GetNodeFullName(buffer, sizeof buffer);
    return buffer;
}

class DemoSeedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        database = folder + "/SystemDb.db3";
        CreateDatabase(database);
    }
    std::string WritePassword(const char* text, mode_t mode)
    {
        const std::string path = folder + "/devsim-password";
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        ::chmod(path.c_str(), mode);
        return path;
    }
    QByteArray Bytes() const
    {
        QFile f(QString::fromStdString(database));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The rows of a query, one string a row with its columns separated by spaces.
    std::vector<std::string> Rows(const std::string& sql) const
    {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::string row;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    row += (c ? " " : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                rows.push_back(row);
            }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    // Loads the database into the node tree as the program does.
    bool LoadTree()
    {
        TANDREL_Initial(0x1201);
        CDatabaseManager* manager = CDatabaseManager::Instance();
        manager->ChangePackObservable()->AddObserver(&loader);
        return manager->Initial(0x1201, QString::fromStdString(database)) && manager->Start();
    }
    void UnloadTree()
    {
        CDatabaseManager* manager = CDatabaseManager::Instance();
        manager->Stop();
        manager->ChangePackObservable()->DeleteObserver(&loader);
        manager->Quit();
        CDatabaseManager::Release();
        TANDREL_Quit();
    }

    QTemporaryDir dir;
    std::string folder, database;
    Loader loader;
};

} // namespace

// A site seeded with its super administrator holds what the registration of a first start makes
// (the alarm server among them), and the recorders' alarm linkage previews the channels named,
// from the inputs named; without a super administrator there is no alarm server to link to.
TEST_F(DemoSeedTest, AlarmLinkageGoesToTheAlarmServerOfTheRegisteredSite)
{
    demoseed::Recorder dvr{"DVR", "Site", 9100, 4, 3};
    dvr.previewOnAlarm = {{0, 1}, {2, 3}};
    std::vector<std::vector<unsigned int>> channels;
    std::string error;
    ASSERT_EQ(demoseed::Seed(folder, database, "pw", {dvr}, {{"boss", "boss-pw", true, {}, 0}}, channels, error),
              demoseed::kSeeded)
        << error;
    const std::vector<std::string> servers = Rows("SELECT SERVERS_ID FROM T_OTHER_SERVERS WHERE NODE_TYPE = 11");
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(Rows("SELECT NAME FROM T_USER_INFO WHERE USER_LEVEL = 5"), std::vector<std::string>{"boss"});
    const std::vector<std::string> inputs = Rows("SELECT NODE_ID FROM T_DEVICE_SENSOR_INFO ORDER BY SENSOR_NUMBER");
    ASSERT_EQ(inputs.size(), 3u);
    ASSERT_EQ(channels.size(), 1u);
    ASSERT_EQ(channels[0].size(), 4u);
    EXPECT_EQ(Rows("SELECT ADU_NODE_ID, NODE_ID, ALARM_TYPE, TRIGGER_TYPE, TRIGGER_INFO_1 FROM T_ALARM_TRIGGER "
                   "ORDER BY NODE_ID"),
              (std::vector<std::string>{servers[0] + " " + inputs[0] + " 2 2 " + std::to_string(channels[0][1]),
                                        servers[0] + " " + inputs[2] + " 2 2 " + std::to_string(channels[0][3])}));

    QTemporaryDir other;
    const std::string bare = other.path().toStdString() + "/SystemDb.db3";
    CreateDatabase(bare);
    EXPECT_EQ(demoseed::Seed(other.path().toStdString(), bare, "pw", {dvr}, {}, channels, error), demoseed::kFailed);
    EXPECT_NE(error.find("no alarm server"), std::string::npos) << error;
}

TEST_F(DemoSeedTest, SeededRecordersLoadIntoTheNodeTree)
{
    std::string password, error;
    ASSERT_TRUE(demoseed::ReadPasswordFile(WritePassword("pw-1\n", 0600), password, error)) << error;
    EXPECT_EQ(password, "pw-1");
    demoseed::Recorder dvr16{"DVR16", "Hall", 9101, 16};
    dvr16.sensors = 3;
    ASSERT_EQ(demoseed::Seed(folder, database, password, {{"DVR", "Site", 9100, 4}, dvr16}, error),
              demoseed::kSeeded)
        << error;

    ASSERT_TRUE(LoadTree());
    std::map<std::string, unsigned> areas;
    for (CAreaTreeNLRIterator it; CLocalNode* n = it.GetNext();)
        if (n->IsArea())
            areas[Name(n)] = n->GetNodeID();
    ASSERT_EQ(areas.size(), 2u);
    std::vector<std::string> dvr;
    int devices = 0;
    for (CPUIterator it; CLocalNode* dev = it.GetNext();) {
        ++devices;
        char address[64] = {0}, second[64] = {0};
        dev->GetConnectIP(address, sizeof address, second, sizeof second);
        EXPECT_STREQ(address, "127.0.0.1");
        unsigned short port = 0;
        dev->GetPort(port);
        const std::string devName = Name(dev);
        // Added into its area as the Create device page adds it: the device is in the area, its
        // channels under it.
        EXPECT_EQ(dev->GetAreaParentNodeID(), areas[devName == "DVR" ? "Site" : "Hall"]) << devName;
        unsigned channels = 0;
        for (CDevCHIterator ch(dev->GetNodeID()); CLocalNode* c = ch.GetNext();) {
            ++channels;
            EXPECT_EQ(c->GetAreaParentNodeID(), dev->GetNodeID()) << Name(c);
            // No stream text of the demo's own: the recorder reports its streams after its login.
            EXPECT_EQ(c->GetChStreamCount(), 0u);
            EXPECT_STREQ(c->GetChStreamInfo(), "");
            if (devName == "DVR")
                dvr.push_back(Name(c));
        }
        EXPECT_EQ(channels, devName == "DVR" ? 4u : 16u);
        // The recorder's alarm inputs by number.
        std::vector<unsigned> inputs;
        for (CDevSensorIterator in(dev->GetNodeID()); CLocalNode* a = in.GetNext();)
            inputs.push_back(a->GetSensorInNum() & 0xFFFF);
        EXPECT_EQ(inputs, devName == "DVR" ? std::vector<unsigned>{} : (std::vector<unsigned>{0, 1, 2}));
        EXPECT_EQ(port, devName == "DVR" ? 9100 : 9101);
    }
    EXPECT_EQ(devices, 2);
    EXPECT_EQ(dvr, (std::vector<std::string>{"DVR_CH1", "DVR_CH2", "DVR_CH3", "DVR_CH4"}));
    UnloadTree();
}

// A channel moved into an area below its recorder's is held there and nowhere else, and an account
// given rights on that area holds them on the area's node, not on single channels.
TEST_F(DemoSeedTest, RightsGoOnTheAreaThatHoldsAMovedChannel)
{
    demoseed::Recorder dvr{"DVR", "Site", 9100, 3};
    dvr.channelAreas = {{0, "Door"}};
    demoseed::User keeper{"keeper", "keep-pw", false, {}, 0x21};
    keeper.areas = {"Door"};
    std::vector<std::vector<unsigned int>> channels;
    std::string error;
    ASSERT_EQ(demoseed::Seed(folder, database, "pw", {dvr}, {{"boss", "boss-pw", true, {}, 0}, keeper}, channels, error),
              demoseed::kSeeded)
        << error;
    ASSERT_EQ(channels.size(), 1u);
    ASSERT_EQ(channels[0].size(), 3u);

    ASSERT_TRUE(LoadTree());
    std::map<std::string, unsigned> areas;
    std::map<std::string, unsigned> parents;
    for (CAreaTreeNLRIterator it; CLocalNode* n = it.GetNext();)
        if (n->IsArea()) {
            areas[Name(n)] = n->GetNodeID();
            parents[Name(n)] = n->GetAreaParentNodeID();
        }
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(parents["Door"], areas["Site"]);
    std::vector<unsigned> held;
    unsigned device = 0;
    for (unsigned ch : channels[0]) {
        COneNodeIterator it(ch);
        const CLocalNode* c = it.GetNode();
        ASSERT_NE(c, nullptr);
        held.push_back(c->GetAreaParentNodeID());
        device = c->GetDevID();
    }
    // The recorder stands in "Site" with the channels that have no area of their own.
    COneNodeIterator dev(device);
    ASSERT_NE(dev.GetNode(), nullptr);
    EXPECT_EQ(dev.GetNode()->GetAreaParentNodeID(), areas["Site"]);
    EXPECT_EQ(held, (std::vector<unsigned>{areas["Door"], device, device}));
    UnloadTree();

    EXPECT_EQ(Rows("SELECT R.NODE_ID, R.LOWBIT_RIGHT FROM T_USER_RIGHT_INFO R JOIN T_USER_INFO U ON U.USER_ID = R.USER_ID "
                   "WHERE U.NAME = 'keeper'"),
              std::vector<std::string>{std::to_string(areas["Door"]) + " 33"});
    // An area of no recorder's is refused.
    keeper.areas = {"Roof"};
    QTemporaryDir other;
    const std::string again = other.path().toStdString() + "/SystemDb.db3";
    CreateDatabase(again);
    EXPECT_EQ(demoseed::Seed(other.path().toStdString(), again, "pw", {dvr}, {keeper}, channels, error), demoseed::kFailed);
}

TEST_F(DemoSeedTest, ASecondRunIsRefusedAndChangesNothing)
{
    std::string error;
    ASSERT_EQ(demoseed::Seed(folder, database, "pw", {{"DVR", "Site", 9100, 4}}, error), demoseed::kSeeded) << error;
    const QByteArray before = Bytes();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(demoseed::Seed(folder, database, "pw", {{"DVR", "Site", 9100, 4}}, error), demoseed::kRefused);
    EXPECT_EQ(Bytes(), before);
    // A database that cannot be read is an error, not a refusal.
    EXPECT_EQ(demoseed::Seed(folder, folder + "/missing.db3", "pw", {{"DVR", "Site", 9100, 4}}, error),
              demoseed::kFailed);
}

TEST_F(DemoSeedTest, PasswordFileMustBePrivateAndNotEmpty)
{
    std::string password, error;
    EXPECT_FALSE(demoseed::ReadPasswordFile(WritePassword("pw\n", 0644), password, error));
    EXPECT_FALSE(demoseed::ReadPasswordFile(WritePassword("", 0600), password, error));
    EXPECT_FALSE(demoseed::ReadPasswordFile(folder + "/none", password, error));
}
