/*
 * Sets up and tears down a working program folder around each settings-page test, and records what
 * the pages commit. SetUp fills the folder, opens the database on it, starts the account
 * libraries, and finally loads the store through RecordingFactory. That factory adds one extra
 * item beside the real ones, so a pack handed to the store also lands as raw bytes in the
 * factory's block list. Tests read that list through onlyBlock and decode the head with ReadHead.
 * TearDown undoes the steps, with the store going before the libraries and the database.
 */
#include "SystemPagesFixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <cstring>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"

namespace {

// Must differ from the keys the real factory fills in, because CreateCfgItems assigns to this key
// and would replace an entry already there.
const unsigned int kRecorderID = 0x7fff0001;

// Takes every block of every pack; holds nothing of its own.
class RecordingItem : public CConfigItemBase
{
public:
    explicit RecordingItem(std::vector<QByteArray>& out) : m_out(out) {}
    bool GetItemInfo(QDomDocument&) const override { return false; }
    bool Save() override { return true; }
    void UpdateData(const CConfigPack& pack) override
    {
        CConfigPack::BlockInfoList list;
        pack.GetConfigDataList(list);
        // Each block is copied into its own byte array, so a test can read it after the pack is
        // gone.
        for (const CConfigPack::_data_block_info& b : list)
            m_out.emplace_back(b.pBuf, b.nLen);
    }

private:
    std::vector<QByteArray>& m_out;
};

} // namespace

bool RecordingFactory::CreateCfgItems(CfgItemMap& items)
{
    if (!m_real.CreateCfgItems(items))
        return false;
    items[kRecorderID] = new RecordingItem(blocks);
    return true;
}

void RecordingFactory::DestroyCfgItems(CfgItemMap& items)
{
    // The recorder was allocated here, so it is deleted and erased first; the real factory then
    // gets back a map holding just its own items.
    auto it = items.find(kRecorderID);
    if (it != items.end()) {
        delete it->second;
        items.erase(it);
    }
    m_real.DestroyCfgItems(items);
}

void SystemPagesTest::SetUp()
{
    ASSERT_TRUE(m_folder.valid());
    CConfigPaths::SetProgramFolder(m_folder.path());
    CARROW_SetExePath(QFile::encodeName(m_folder.path()).constData());
    QFile::copy(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml", path("FuncPaneCfg.xml"));
    // QFile::copy carries over the source's permissions, so a read-only source tree would
    // otherwise leave a read-only copy.
    QFile(path("FuncPaneCfg.xml")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    writeFile("AppBasicCfg.ini", "[SNAP_CONFIG]\nSnapNumber=5\n");
    writeFile("Korvel.ini", "");
    ASSERT_TRUE(CDatabaseManager::Instance()->Initial(0x1201, m_folder.dbPath()));
    TANDREL_Initial(0x1201);
    OSPRY_Initial(0x1201);
    const UserRow users[] = {{USER_SUPER, "super", "pw", 5, false}, {USER_ADMIN, "admin", "pw", 4, false}};
    for (const UserRow& u : users)
        m_folder.addUser(u);
    m_folder.mirrorUsers(users, 2);
    login(USER_SUPER);
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&m_factory), 0);
    CLocalConfigManager::Instance()->LoadConfig();
    // Drops whatever the first load pushed through the recorder, so a test starts counting at
    // zero.
    m_factory.blocks.clear();
}

void SystemPagesTest::TearDown()
{
    // No event loop runs between tests, so pending deleteLater calls are carried out here, while
    // the store still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // TearDown also runs when an ASSERT stopped SetUp early, so the store may not have been
    // created yet.
    if (CLocalConfigManager::m_instance) {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
    }
    OSPRY_Quit();
    TANDREL_Quit();
    CDatabaseManager::Release();
    CConfigPaths::SetProgramFolder(QString());
}

QByteArray SystemPagesTest::readFile(const char* name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SystemPagesTest::writeFile(const char* name, const QByteArray& bytes) const
{
    QFile f(path(name));
    // A failed ASSERT returns from this helper alone; the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void SystemPagesTest::login(unsigned int userID)
{
    CAppBasicConfig::Instance()->SetCurrLoginUserID(userID);
}

QByteArray SystemPagesTest::onlyBlock()
{
    EXPECT_EQ(m_factory.blocks.size(), 1u);
    return m_factory.blocks.empty() ? QByteArray() : m_factory.blocks.back();
}

BlockHead ReadHead(const QByteArray& block)
{
    BlockHead h{};
    // A block too short for a head yields all zeros instead of a read past its end.
    if (block.size() < 36)
        return h;
    const char* p = block.constData();
    // The fields are packed without gaps (8+2+2+8+8+8 = 36) and in another order than BlockHead
    // declares them, so each is copied from its own offset.
    std::memcpy(&h.itemID, p, 8);
    std::memcpy(&h.count, p + 8, 2);
    std::memcpy(&h.op, p + 10, 2);
    std::memcpy(&h.recordSize, p + 12, 8);
    std::memcpy(&h.dataLength, p + 20, 8);
    std::memcpy(&h.destination, p + 28, 8);
    return h;
}

