// The demo fixture: seeded recorders load through the database manager into the node tree; a
// database that already holds a device is refused and left byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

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

    QTemporaryDir dir;
    std::string folder, database;
};

} // namespace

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

    // Load as the program does.
    TANDREL_Initial(0x1201);
    CDatabaseManager* manager = CDatabaseManager::Instance();
    Loader loader;
    manager->ChangePackObservable()->AddObserver(&loader);
    ASSERT_TRUE(manager->Initial(0x1201, QString::fromStdString(database)));
    ASSERT_TRUE(manager->Start());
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
        const unsigned area = areas[devName == "DVR" ? "Site" : "Hall"];
        unsigned channels = 0;
        for (CDevCHIterator ch(dev->GetNodeID()); CLocalNode* c = ch.GetNext();) {
            ++channels;
            EXPECT_EQ(c->GetAreaParentNodeID(), area) << Name(c);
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
    manager->Stop();
    manager->ChangePackObservable()->DeleteObserver(&loader);
    manager->Quit();
    CDatabaseManager::Release();
    TANDREL_Quit();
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
