// What devices report by themselves, written back through the database manager, and the system
// saves of the channel pages.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <map>
#include <sqlite3.h>
#include <memory>
#include <thread>

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devconfig/DeviceReports.h"
#include "corvane/config/AppLogCtrl.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "platform/carrow/Carrow.h"
#include "platform/brasko/WireCodec.h"
#include "quillet/Quillet.h"
#include "quillet/QuilletStream.h"
#include "quillet/StreamCtrl.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"
#include "tests/corvane/shell/ShellDb.h"

using namespace devconfig_test;
using namespace CONFIGPACK_STRUCT;

namespace {

// Channel nodes follow their device's ID, so channel number n is kDev + 1 + n; the flood test
// counts its channels the same way.
constexpr unsigned kDev = 300;
constexpr unsigned kCh = 301;  // channel number 0 of kDev

// Keeps a copy of every pack instead of writing it.
class PackLog : public CDatabaseManager
{
public:
    void UpdateCfgData(CConfigPack* pack, void*) override
    {
        // The copy belongs to the list, so a test can read it after the caller's pack is gone. The
        // context is ignored and no save result is announced.
        std::lock_guard<std::mutex> guard(lock);
        packs.emplace_back(pack->GetSelfCopy());
    }
    // Nothing waits here: a reported value the tree does not hold is kept as a pack at once.
    void UpdateReportedData(uint32_t, unsigned int, const std::string&, CConfigPack* pack,
                            const std::function<bool()>& stored) override
    {
        // The predicate tells whether the tree already holds the value. A true answer leaves Count
        // unchanged, which is what the "writes nothing" rows check.
        if (!stored())
            UpdateCfgData(pack, nullptr);
    }
    // Locked because packs may also arrive from a library thread, as when a simulated device
    // reports in.
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return packs.size();
    }
    std::mutex lock;
    std::vector<std::unique_ptr<CConfigPack>> packs;
};

// The blocks of one item of a pack: {head, record bytes}.
std::vector<std::pair<_ncfg_item_head, std::string>> Blocks(const CConfigPack& pack, unsigned item)
{
    std::vector<std::pair<_ncfg_item_head, std::string>> out;
    CConfigPack::BlockInfoList blocks;
    // The list points into the pack's own memory, so heads and records are copied out and the
    // result does not depend on the pack living on.
    pack.GetItemBlockInfoList(static_cast<int>(item), blocks);
    for (const auto& b : blocks) {
        _ncfg_item_head head;
        // Copied bytewise, since the buffer need not be aligned for the structure.
        std::memcpy(&head, b.pBuf, sizeof head);
        // The block length includes the head, so the record bytes are what remains. A block must
        // be at least one head long, as the subtraction is unsigned.
        out.emplace_back(head, std::string(b.pBuf + sizeof head, size_t(b.nLen) - sizeof head));
    }
    return out;
}

// A device change as the builder makes it: the device record exactly, and how many channel and
// sensor records of which operator (their new node IDs are drawn afresh on every build).
std::string Shape(const CConfigPack& pack)
{
    // Eight channel records in one block add "|item/operatorx8" behind the device record, so a
    // wrong number of channels shows while differing node IDs do not.
    std::string out;
    for (const auto& b : Blocks(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO))
        out += std::to_string(b.first.operatorType) + ":" + b.second;
    for (unsigned item : {unsigned(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO),
                          unsigned(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_SENSOR_INFO)})
        for (const auto& b : Blocks(pack, item))
            out += "|" + std::to_string(item) + "/" + std::to_string(b.first.operatorType) + "x" +
                   std::to_string(b.first.recordCount);
    return out;
}

std::string Repeat(const std::string& s, int n)
{
    // A count of zero or less gives an empty text.
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class ReportsTest : public DevConfigTest
{
protected:
    // Both program folders are set before the base fixture and the local configuration start, so
    // these work with the test's folder. The factory has to be given to Initial before LoadConfig.
    // The pack log takes the manager's place before the first device is added.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.valid());
        CConfigPaths::SetProgramFolder(m_dir.path());
        CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
        DevConfigTest::SetUp();
        CDatabaseManager::m_instance = &m_db;
        ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&m_factory), 0);
        CLocalConfigManager::Instance()->LoadConfig();
        AddTreeDevices({{kDev, 0x102, ClosedPort(), 2, ""}});
    }
    void TearDown() override
    {
        // The base goes down first, while the manager pointer still leads to the pack log, so a
        // late report finds a target.
        DevConfigTest::TearDown();
        // The pointer is cleared, not released: the pack log is a member of the fixture and not a
        // heap object of the singleton.
        CDatabaseManager::m_instance = nullptr;
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    void StoreChoice(unsigned device, int value)
    {
        CConfigPack pack;
        _tagCH_Stream_Item item{device, value};
        std::vector<_tagCH_Stream_Item> items{item};
        const unsigned int none = 0;
        // OPERATOR_ADD is used for a device that already has a choice too; the GUI-thread test
        // stores to the same eight IDs again and again.
        pack.AddListItemInfo(items, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_SET, OPERATOR_ADD, none);
        CLocalConfigManager::Instance()->Update(&pack);
    }
    int StoredChoice(unsigned device)
    {
        CCfgItem_CHStreamSet::CIterator it(device);
        // The -1 for a device without an entry matches the -1 that the report-in rows use for "no
        // stored choice".
        return it.HasNext() ? it.GetNext().second : -1;
    }

    // Declared first and so destroyed last: the folder outlives the factory and the pack log.
    ShellDbFolder m_dir;
    CCfgItemFactory_MC m_factory;
    PackLog m_db;
};

} // namespace

// Reported channel names: one 514 block per change, the record the stored one with the new name
// (cut on a character boundary to 63 bytes) and byte 95 set; unchanged or unknown writes nothing.
TEST_F(ReportsTest, ChannelNamesWriteOneModifyPerChange)
{
    const std::string cjk = "\xE4\xB8\xAD";  // three bytes
    // The multi-byte row has 1 + 22 * 3 = 67 bytes. Twenty characters make 61, a twenty-first
    // would make 64 and pass the limit of 63, so the cut falls at 61 and not inside a character.
    struct Row {
        const char* name;
        unsigned channel;
        std::string reported;
        bool writes;
        std::string stored;
    } rows[] = {
        {"equal", kCh, "ch0", false, ""},
        {"different", kCh, "Gate", true, "Gate"},
        {"over-long ASCII", kCh, std::string(70, 'x'), true, std::string(63, 'x')},
        {"over-long multi-byte", kCh, "a" + Repeat(cjk, 22), true, "a" + Repeat(cjk, 20)},
        {"unknown channel", 4444, "Gate", false, ""},
    };
    // Taken once for all rows: the pack log does not apply packs to the tree, so every row is
    // compared with the same stored record, whose name is "ch0".
    COneNodeIterator it(kCh);
    CONFIGPACK_STRUCT::_ncfg_device_ch_info before;
    std::memcpy(&before, it.GetNode()->GetNodeInfo(), sizeof before);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t count = m_db.Count();
        Ctrl()->ChannelNameUpdateObserver(row.channel, row.reported.c_str());
        // Fatal, because the lines below read the last pack and would otherwise look at that of an
        // earlier row.
        ASSERT_EQ(m_db.Count(), count + (row.writes ? 1 : 0));
        if (!row.writes)
            continue;
        const auto blocks = Blocks(*m_db.packs.back(), CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].first.recordCount, 1u);
        EXPECT_EQ(blocks[0].first.operatorType, uint16_t(OPERATOR_MODIFY));
        EXPECT_EQ(uint64_t(blocks[0].first.recordSize), 96u);
        EXPECT_EQ(uint64_t(blocks[0].first.destination), 0u);
        ASSERT_EQ(blocks[0].second.size(), 96u);
        // Starting from the stored record proves that all other fields are handed on unchanged.
        // The name is cleared first, so a short one such as "Gate" must be followed by zeros.
        CONFIGPACK_STRUCT::_ncfg_device_ch_info expected = before;
        std::memset(expected.name, 0, sizeof expected.name);
        std::memcpy(expected.name, row.stored.data(), row.stored.size());
        expected.reserved[2] = 1;
        EXPECT_EQ(blocks[0].second, std::string(reinterpret_cast<const char*>(&expected), 96));
    }
    // Once stored, the same over-long report writes nothing again.
    TANDREL_UpdateNodeInfo(m_db.packs.back().get());
    // The last pack is that of the multi-byte row, as the unknown channel wrote none. The tree now
    // holds 61 bytes while the report has 67, so the comparison has to be made with the name after
    // the cut.
    const size_t count = m_db.Count();
    Ctrl()->ChannelNameUpdateObserver(kCh, ("a" + Repeat(cjk, 22)).c_str());
    EXPECT_EQ(m_db.Count(), count);
}

// Reported stream texts: one 527 block {channel, 0, text cut to 251 bytes}.
TEST_F(ReportsTest, StreamTextsWriteOneModifyPerChange)
{
    const std::string text = "<ID>301</ID><ITEM RES=\"D1\" RATE=\"25\"/>";
    const std::string euro = "\xE2\x82\xAC";
    // The multi-byte row has 2 + 90 * 3 = 272 bytes, and 2 + 83 * 3 is exactly 251: a character
    // that ends on the limit is kept whole.
    struct Row {
        const char* name;
        unsigned channel;
        std::string reported;
        bool writes;
        std::string stored;
    } rows[] = {
        {"different", kCh, text, true, text},
        {"over-long ASCII", kCh, std::string(300, 'r'), true, std::string(251, 'r')},
        {"over-long multi-byte", kCh, "ab" + Repeat(euro, 90), true, "ab" + Repeat(euro, 83)},
        {"unknown channel", 4444, text, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t count = m_db.Count();
        Ctrl()->ChannelStreamUpdateObserver(row.channel, row.reported.c_str());
        ASSERT_EQ(m_db.Count(), count + (row.writes ? 1 : 0));
        if (!row.writes)
            continue;
        const auto blocks = Blocks(*m_db.packs.back(), CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].first.operatorType, uint16_t(OPERATOR_MODIFY));
        ASSERT_EQ(blocks[0].second.size(), 260u);
        // Four bytes of channel ID, four zero bytes, then 252 for the text: 251 bytes at most and
        // at least one terminating zero. The tail behind a short text must be zero too.
        std::string expected(260, '\0');
        const uint32_t id = kCh;
        std::memcpy(&expected[0], &id, 4);
        expected.replace(8, row.stored.size(), row.stored);
        EXPECT_EQ(blocks[0].second, expected);
        // Stored, the same report again writes nothing.
        TANDREL_UpdateNodeInfo(m_db.packs.back().get());
        // The full report is sent, not the cut one, so an over-long text must also be recognised
        // as already stored.
        Ctrl()->ChannelStreamUpdateObserver(row.channel, row.reported.c_str());
        EXPECT_EQ(m_db.Count(), count + 1);
    }
}

// Report-in texts: the counts a device sent, strictly read, or nothing at all.
TEST_F(ReportsTest, ReportInCountsUpdateTheDeviceOrWriteNothing)
{
    // The counts are read only where a write is expected; in the other rows they are zero fillers.
    // The choice afterwards is checked in every row, so a refused report must leave it alone.
    struct Row {
        const char* name;
        std::string text;
        int storedChoice;  // -1: no entry
        bool writes;
        int streams, channels, sensors, alarmOuts, type;
        // A stored choice above 0 moves to the reported number of streams (2 becomes 3, or 3
        // becomes 2); a stored 0 and a missing entry stay as they are. In the written rows the
        // type equals the stream count.
        int choiceAfter;
    } rows[] = {
        {"in order", "<CHANNEL_COUNT>8</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>2</ALARMOUT_COUNT>"
                     "<STREAM_COUNT>3</STREAM_COUNT>", 2, true, 3, 8, 4, 2, 3, 3},
        {"out of order", "<STREAM_COUNT>2</STREAM_COUNT><ALARMOUT_COUNT>0</ALARMOUT_COUNT><SENSOR_COUNT>16"
                         "</SENSOR_COUNT><CHANNEL_COUNT>16</CHANNEL_COUNT>", 3, true, 2, 16, 16, 0, 2, 2},
        {"stored choice 0", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                            "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 0, true, 3, 4, 4, 1, 3, 0},
        {"no stored choice", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                             "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", -1, true, 3, 4, 4, 1, 3, -1},
        {"missing element", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><STREAM_COUNT>3"
                            "</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"non-numeric", "<CHANNEL_COUNT>4a</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                        "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"negative", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>-1</SENSOR_COUNT><ALARMOUT_COUNT>1"
                     "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"channels above 256", "<CHANNEL_COUNT>257</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                               "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"no channel", "<CHANNEL_COUNT>0</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                       "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"streams above 16", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>1"
                             "</ALARMOUT_COUNT><STREAM_COUNT>17</STREAM_COUNT>", 2, false, 0, 0, 0, 0, 0, 2},
        {"not XML", "<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>4", 2, false, 0, 0, 0, 0, 0, 2},
        {"a DOCTYPE", "<!DOCTYPE x [<!ENTITY n \"4\">]><CHANNEL_COUNT>&n;</CHANNEL_COUNT><SENSOR_COUNT>4"
                      "</SENSOR_COUNT><ALARMOUT_COUNT>1</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>", 2, false,
         0, 0, 0, 0, 0, 2},
    };
    // Raised before use, so the rows get the devices 401 to 412 and none starts with a choice
    // stored by another.
    unsigned device = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++device;
        AddTreeDevices({{device, 0x102, ClosedPort(), 2, ""}});
        // A row with -1 leaves the device without an entry, which is a different case from a
        // stored 0.
        if (row.storedChoice >= 0)
            StoreChoice(device, row.storedChoice);
        const size_t count = m_db.Count();
        Ctrl()->NotityAutoReportDevInfo(device, row.text.data(), int(row.text.size()));
        ASSERT_EQ(m_db.Count(), count + (row.writes ? 1 : 0));
        // Read straight after the call: when the report comes in on the test's own thread, the
        // choice has changed by the time the call returns.
        EXPECT_EQ(StoredChoice(device), row.choiceAfter);
        if (!row.writes)
            continue;
        CConfigPack expected;
        // Built from the same tree as the written pack, because the pack log applied nothing in
        // between. Only the shapes are compared, since both builds draw their own node IDs.
        ASSERT_TRUE(CARROW_UpdateDev(expected, device, row.streams, row.channels, row.sensors, row.alarmOuts,
                                     row.type));
        // Compared inside EXPECT_TRUE, so a failure does not print the raw record bytes.
        EXPECT_TRUE(Shape(*m_db.packs.back()) == Shape(expected));
    }
    // Only the length counts: bytes past it are not read.
    const std::string text = "<CHANNEL_COUNT>8</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>2"
                             "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>";
    {
        SCOPED_TRACE("the counter at its end");
        ++device;
        AddTreeDevices({{device, 0x102, ClosedPort(), 2, ""}});
        // The device has two channels and reports eight, so new IDs are needed while the counter
        // has none left. The whole change must be dropped, not written in part. This comes after
        // the table because the rows there need free IDs.
        CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID);
        const size_t count = m_db.Count();
        Ctrl()->NotityAutoReportDevInfo(device, text.data(), int(text.size()));
        EXPECT_EQ(m_db.Count(), count) << "new channels without IDs are not written";
    }
    DEVICE_REPORTS::ReportInCounts counts;
    // Twenty bytes less end the text inside the last opening tag, at "<STREAM_CO". The rest still
    // lies in the buffer, so a reader that went past the given length would find all four counts.
    EXPECT_FALSE(DEVICE_REPORTS::ReadReportInCounts(text.data(), text.size() - 20, counts));
    EXPECT_TRUE(DEVICE_REPORTS::ReadReportInCounts(text.data(), text.size(), counts));
    EXPECT_EQ(counts.channels, 8);
    // The buffer is shorter than this length, so the refusal has to come from the length alone,
    // before a byte is read.
    EXPECT_FALSE(DEVICE_REPORTS::ReadReportInCounts(text.data(), DEVICE_REPORTS::kMaxReportInLength + 1, counts));
}

// A report-in arrives on a library thread while the GUI thread changes the stream choices: the
// device's choice is read and changed on the GUI thread, after the report, never beside those
// changes (ThreadSanitizer reports a read of the choices on the library thread).
TEST_F(ReportsTest, AReportInFromALibraryThreadChangesTheChoiceOnTheGuiThread)
{
    // This thread as the GUI thread.
    static int argc = 1;
    // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // are static. The name is a writable array because argv takes no constant strings.
    static char name[] = "reports";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // A second application object is not allowed, so one is made only if the test main has none.
    // The thread that makes it becomes the GUI thread, which is why this happens before the
    // library thread starts.
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    const unsigned device = 480;
    AddTreeDevices({{device, 0x102, ClosedPort(), 2, ""}});
    StoreChoice(device, 2);
    const std::string text = "<CHANNEL_COUNT>8</CHANNEL_COUNT><SENSOR_COUNT>4</SENSOR_COUNT><ALARMOUT_COUNT>2"
                             "</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>";
    // Atomic, as this thread polls it while the other one sets it.
    std::atomic<bool> reported{false};
    std::thread library([&] {
        Ctrl()->NotityAutoReportDevInfo(device, text.data(), int(text.size()));
        reported = true;
    });
    // Runs until the report is through and for at least 50 rounds, so the changes overlap with it.
    // It stores to the IDs 490 to 497 and never to 480, so the device's own choice can change
    // through the report alone.
    for (int round = 0; !reported || round < 50; ++round)
        StoreChoice(490 + unsigned(round % 8), 1 + round % 3);
    // After the join the report has certainly been handled, so the unchanged 2 below means that
    // the change is waiting in the event queue, not that the report is late.
    library.join();
    EXPECT_EQ(StoredChoice(device), 2) << "changed only once the GUI thread runs its events";
    // Delivers the queued change: the choice becomes the 3 streams reported.
    QCoreApplication::processEvents();
    EXPECT_EQ(StoredChoice(device), 3);
}

// A device that reports in by its number: libquillet hands its counts to the controller.
TEST_F(ReportsTest, ADeviceReportingInUpdatesItsCounts)
{
    CConfigPack create;
    const unsigned id = CARROW_CreateDev(create, 0, 0x102, "reporter", "4711", 1, 0x1FF);
    ASSERT_NE(id, 0u);
    // Puts the new device into the tree, where the number the simulated device sends can be
    // matched to it.
    TANDREL_UpdateNodeInfo(&create);
    ASSERT_TRUE(QUILLET_Start());
    const unsigned short port = FreePort();
    // The port is given before Start, so that the controller listens on it from the beginning.
    Ctrl()->SetAutoReportPort(port);
    ASSERT_TRUE(Ctrl()->Start());
    devsim::DeviceConfig config;
    // The same number as the text in CARROW_CreateDev; it is the link between the connection and
    // the device node.
    config.number = 4711;
    devsim::Device reporter(config);
    ASSERT_TRUE(reporter.Start());
    // Set before connecting out, so the text is ready when the report-in is made. The elements are
    // in another order than in the record, as the counts are found by name.
    reporter.SetSelfDescription("<STREAM_COUNT>3</STREAM_COUNT><CHANNEL_COUNT>6</CHANNEL_COUNT>"
                                "<ALARMOUT_COUNT>1</ALARMOUT_COUNT><SENSOR_COUNT>2</SENSOR_COUNT>");
    ASSERT_TRUE(reporter.ConnectOut("127.0.0.1", port));
    // The report arrives on a library thread, so the test polls, for at most eight seconds.
    ASSERT_TRUE(Eventually([&] { return m_db.Count() >= 1; }, 8000));
    CConfigPack expected;
    // The arguments are streams, channels, sensors, alarm outputs and type; the type is again the
    // stream count.
    ASSERT_TRUE(CARROW_UpdateDev(expected, id, 3, 6, 2, 1, 3));
    std::lock_guard<std::mutex> guard(m_db.lock);
    EXPECT_TRUE(Shape(*m_db.packs.front()) == Shape(expected));
    reporter.Stop();
}

namespace {

// The last name and stream text each channel was reported with, seen after the controller's own
// observers.
class LastReported : public CDevChannelNameUpdateObserver, public CDevChannelStreamUpdateObserver
{
public:
    void ChannelNameUpdateObserver(unsigned int channel, const char* name) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // A later report overwrites the earlier one, so the map shows how far the flood has got.
        names[channel] = name;
    }
    void ChannelStreamUpdateObserver(unsigned int channel, const char* text) override
    {
        std::lock_guard<std::mutex> guard(lock);
        streams[channel] = text;
    }
    bool Holds(unsigned int channel, const std::string& name, const std::string& stream)
    {
        std::lock_guard<std::mutex> guard(lock);
        // A channel that has not reported yet gets an empty entry here and simply does not match.
        // Both values are read under one lock, so they belong to the same moment.
        return names[channel] == name && streams[channel] == stream;
    }
    std::mutex lock;
    std::map<unsigned int, std::string> names, streams;
};

// The change packs the manager hands on: applied to the node tree, as the shell's forwarder does,
// and the reported records among them counted.
class Forwarder : public CSyncObserver<CConfigPack*>
{
public:
    void Update(CConfigPack* pack, CSyncObservable<CConfigPack*>*) override
    {
        // The tree must follow what is written: a repeated report is recognised by comparing it
        // with the tree, and without this the stored values would be written again.
        TANDREL_UpdateNodeInfo(pack);
        std::lock_guard<std::mutex> guard(lock);
        for (unsigned item : {unsigned(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO),
                              unsigned(CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO)})
            written[item] += Blocks(*pack, item).size();
    }
    size_t Written(unsigned item)
    {
        std::lock_guard<std::mutex> guard(lock);
        return written[item];
    }
    std::mutex lock;
    std::map<unsigned, size_t> written;
};

// Waits for one particular save: the object's own address goes along as the context, and results
// of other writes, which carry another context, leave the flag alone.
class Saved : public CSyncObserver<void*>
{
public:
    void Update(void* context, CSyncObservable<void*>*) override
    {
        if (context == this)
            done = true;
    }
    std::atomic<bool> done{false};
};

std::string StoredText(const QString& db, const std::string& query)
{
    sqlite3* handle = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(db.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The column text belongs to the statement, so it is copied before this line. Finalizing a
        // null statement does nothing.
        sqlite3_finalize(st);
    }
    // Also needed after a failed open, since SQLite may hand out a handle then too.
    sqlite3_close(handle);
    return out;
}

// 0x90F notices of `records` names each, channel numbers 0 and 1 in turn, named "<tag><i>", the
// last record of each channel named "<tag>last<n>".
std::vector<uint8_t> NameNotice(unsigned device, int records, const std::string& tag)
{
    // A record has 44 bytes: the device at 0, the channel number at 4 and the name from 8. The
    // zero fill ends the name, which therefore has to stay below 36 bytes.
    std::vector<uint8_t> out(size_t(records) * 44, 0);
    for (int i = 0; i < records; ++i) {
        uint8_t* rec = &out[size_t(i) * 44];
        brasko_wire::PutU32(rec, device);
        rec[4] = uint8_t(i % 2);
        // With 1000 records and the tag "n3-", record 0 is "n3-0" and the last two are "n3-last0"
        // and "n3-last1". With two records and no tag there are just "last0" and "last1".
        const std::string name = i >= records - 2 ? tag + "last" + std::to_string(i % 2) : tag + std::to_string(i);
        std::memcpy(rec + 8, name.data(), name.size());
    }
    return out;
}

// A 0x915 text of channel number `n`, all of one length.
std::string StreamText(unsigned n, unsigned value)
{
    char text[64];
    // The value is padded to six digits, so with a one-digit channel number the length is the same
    // for values up to 999999. The texts are sent as one array with a single length, so a
    // differing one would shift all that follow.
    std::snprintf(text, sizeof text, "<S><CHANNEL_NUM>%u</CHANNEL_NUM><R>%06u</R></S>", n, value);
    return text;
}

} // namespace

// A device floods names and stream texts of its two channels: at most one value of each waits,
// what is stored at the end is the last value sent, and a page's save is written meanwhile.
TEST_F(ReportsTest, FloodsOfReportsKeepTheLatestValueOfEachChannelAndHoldUpNoSave)
{
    const unsigned dev = 600;
    devsim::DeviceConfig config;
    config.channels = 2;
    // Leaves the flood as the only source of names and stream texts, so the counts below are not
    // disturbed by reports at login.
    config.reportOnLogin = false;
    config.accounts = {{"admin", "secret"}};
    devsim::Device sim(config);
    ASSERT_TRUE(sim.Start());
    Login({{dev, 0x102, sim.Port(), 2, "flooder"}});
    ASSERT_TRUE(Eventually([&] { return sim.LoggedInConnections() == 1; }));

    // A real manager, not the fixture's pack log, and at first without Start, so that waiting
    // values can be counted in peace.
    CDatabaseManager real;
    ASSERT_TRUE(real.Initial(0x1201, m_dir.dbPath()));
    {
        // The device and its channels in the database as in the tree.
        std::vector<_ncfg_device_info> devices(1);
        std::vector<_ncfg_device_ch_info> channels(2);
        COneNodeIterator d(dev);
        std::memcpy(&devices[0], d.GetNode()->GetNodeInfo(), sizeof devices[0]);
        for (unsigned n = 0; n < 2; ++n) {
            COneNodeIterator c(dev + 1 + n);
            std::memcpy(&channels[n], c.GetNode()->GetNodeInfo(), sizeof channels[n]);
        }
        // Reports are written as changes to existing records, so the rows have to be in the
        // database first. They go in directly, as the database thread is not running.
        CConfigPack pack;
        const unsigned int none = 0;
        pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, OPERATOR_ADD, none);
        pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, OPERATOR_ADD, none);
        ASSERT_TRUE(real.UpdateDataToDataBase(&pack));
    }
    // Takes over only now that the rows exist; from here on the reports go to the real manager.
    CDatabaseManager::m_instance = &real;
    Forwarder forwarder;
    real.ChangePackObservable()->AddObserver(&forwarder);
    LastReported last;
    // The controller registered its observers earlier, so once this one has seen a value, the
    // controller has already handed it on. That is why the waiting reports can be counted as soon
    // as the last values are seen.
    QUILLET_AddChannelNameChangeObserver(&last);
    QUILLET_AddChannelStreamChangeObserver(&last);

    // With the database thread not running: everything sent waits, at most one value a channel.
    const int kRecords = 1000, kNotices = 20;
    std::vector<uint8_t> names;
    for (int i = 0; i < kNotices; ++i) {
        // Only the last notice has an empty tag. Earlier ones end in names like "n18-last0", so a
        // plain "last0" is not seen before the final notice.
        const std::vector<uint8_t> one = NameNotice(dev, kRecords, i + 1 == kNotices ? "" : "n" + std::to_string(i) + "-");
        names.insert(names.end(), one.begin(), one.end());
    }
    std::string streams;
    const unsigned kTexts = 2000;
    // The channels take turns, so the last text of channel 0 carries 1998 and that of channel 1
    // carries 1999.
    for (unsigned i = 0; i < kTexts; ++i)
        streams += StreamText(i % 2, i);
    const uint32_t textLength = uint32_t(StreamText(0, 0).size());
    sim.SendNotices(0x90F, names.data(), uint32_t(kRecords * 44), kNotices);
    sim.SendNotices(0x915, reinterpret_cast<const uint8_t*>(streams.data()), textLength, kTexts);
    size_t mostPending = 0;
    const auto settled = [&] {
        // Sampled at every poll, so a queue that grows during the flood and shrinks again is
        // noticed too.
        mostPending = std::max(mostPending, real.PendingReports());
        return last.Holds(dev + 1, "last0", StreamText(0, kTexts - 2)) &&
               last.Holds(dev + 2, "last1", StreamText(1, kTexts - 1));
    };
    ASSERT_TRUE(Eventually(settled, 20000));
    EXPECT_LE(mostPending, 4u) << "one name and one stream text a channel";
    // Two channels with one name and one stream text each. Nothing has been written yet, as the
    // thread has not been started.
    EXPECT_EQ(real.PendingReports(), 4u);
    // Stop writes out what waits even though Start was not called. Of 10000 names and 1000 texts a
    // channel, one each may reach the database.
    real.Stop();
    EXPECT_EQ(forwarder.Written(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO), 2u);
    EXPECT_EQ(forwarder.Written(CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO), 2u);
    for (unsigned n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const std::string id = std::to_string(dev + 1 + n);
        EXPECT_EQ(StoredText(m_dir.dbPath(), "SELECT CHANNEL_NAME FROM T_DEVICE_CHLS_INFO WHERE NODE_ID = " + id),
                  "last" + std::to_string(n));
        // The expected values are 1998 for channel 0 and 1999 for channel 1.
        EXPECT_EQ(StoredText(m_dir.dbPath(), "SELECT STREAMINFO FROM T_CHL_STREAM_INFO WHERE CHANNEL_ID = " + id),
                  StreamText(n, kTexts - 2 + n));
        COneNodeIterator c(dev + 1 + n);
        char name[64] = {};
        // The tree is checked beside the database: the forwarder must have applied the same last
        // value.
        c.GetNode()->GetNodeName(name, sizeof name);
        EXPECT_EQ(std::string(name), "last" + std::to_string(n));
    }
    // The stored values again write nothing.
    const std::vector<uint8_t> same = NameNotice(dev, 2, "");
    const std::string sameStream = StreamText(0, kTexts - 2);
    {
        std::lock_guard<std::mutex> guard(last.lock);
        // Emptied so that the wait below can only be met by the new notices; the values left from
        // the flood would satisfy it at once.
        last.names.clear();
        last.streams.clear();
    }
    sim.SendNotices(0x90F, same.data(), uint32_t(same.size()), 1);
    sim.SendNotices(0x915, reinterpret_cast<const uint8_t*>(sameStream.data()), textLength, 1);
    ASSERT_TRUE(Eventually([&] { return last.Holds(dev + 1, "last0", sameStream); }));
    // The tree already holds these values, so they must not even be queued.
    EXPECT_EQ(real.PendingReports(), 0u);

    // With the thread running, a page's save is written while the device goes on flooding.
    ASSERT_TRUE(real.Start());
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        for (int round = 0; flooding && round < 200; ++round) {
            // The final notice and the last two texts are left out, so no round sends the values
            // stored above and there is always something to write.
            sim.SendNotices(0x90F, names.data(), uint32_t(kRecords * 44), kNotices - 1);
            sim.SendNotices(0x915, reinterpret_cast<const uint8_t*>(streams.data()), textLength, kTexts - 2);
        }
    });
    // The save has to meet a queue that is already filled, or it would prove nothing about
    // waiting.
    ASSERT_TRUE(Eventually([&] { return real.PendingReports() > 0; }, 20000));
    Saved saved;
    real.SaveResultObservable()->AddObserver(&saved);
    {
        CConfigPack pack;
        std::vector<_ncfg_area_info> areas(1);
        // Zeroed before filling, so no chance bytes reach the database, and the name stays
        // terminated because one byte less than its size is copied.
        std::memset(&areas[0], 0, sizeof areas[0]);
        areas[0].nodeID = 7100;
        std::strncpy(areas[0].name, "Gate", sizeof areas[0].name - 1);
        const unsigned int none = 0;
        pack.AddListItemInfo(areas, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO, OPERATOR_ADD, none);
        real.UpdateCfgData(&pack, &saved);
    }
    EXPECT_TRUE(Eventually([&] { return saved.done.load(); }, 20000)) << "the save waits for no flood";
    // The limit of one value of each kind a channel holds with the database thread running as
    // well.
    EXPECT_LE(real.PendingReports(), 4u);
    // The flood ends first, then the database thread. Only then are the observers taken off, as
    // they are locals that the other threads call.
    flooding = false;
    flood.join();
    real.Stop();
    real.SaveResultObservable()->DeleteObserver(&saved);
    real.ChangePackObservable()->DeleteObserver(&forwarder);
    QUILLET_DelChannelNameChangeObserver(&last);
    QUILLET_DelChannelStreamChangeObserver(&last);
    // The real manager is destroyed at the end of this test, so the pointer goes back to the pack
    // log before the fixture is torn down.
    CDatabaseManager::m_instance = &m_db;
}

namespace {

// The results are added by the thread that writes the saves and polled by the test, hence the lock
// and the copy that Results returns. They are kept as int, so a failure prints numbers, not
// characters.
class SaveLog : public CAppLogCtrl
{
public:
    void AddLogSaveConfigOther(signed char ok) override
    {
        std::lock_guard<std::mutex> guard(lock);
        results.push_back(ok);
    }
    std::vector<int> Results()
    {
        std::lock_guard<std::mutex> guard(lock);
        return results;
    }
    std::mutex lock;
    std::vector<int> results;
};

} // namespace

// System saves: the pack goes to the real database manager; each save written gives one 0x8001
// record with the write's result.
TEST(SystemSaveTest, EachPendingSaveGivesOneRecordWithTheWriteResult)
{
    ShellDbFolder folder;
    ASSERT_TRUE(folder.valid());
    CConfigPaths::SetProgramFolder(folder.path());
    // Owned by the test: it is deleted by hand at the end, after the singleton pointer has been
    // cleared.
    SaveLog* log = new SaveLog;
    CAppLogCtrl::m_instance = log;
    CDatabaseManager* db = CDatabaseManager::Instance();
    ASSERT_TRUE(db->Initial(0x1201, folder.dbPath()));
    ASSERT_TRUE(db->Start());
    CAppConfigCtrl* ctrl = CAppConfigCtrl::Instance();
    for (int i = 0; i < 2; ++i) {
        // A pack for each save, with the node IDs 7000 and 7001, so the second does not collide
        // with the first.
        CConfigPack pack;
        std::vector<_ncfg_area_info> areas(1);
        std::memset(&areas[0], 0, sizeof areas[0]);
        areas[0].nodeID = 7000 + i;
        std::strncpy(areas[0].name, "area", sizeof areas[0].name - 1);
        const unsigned int none = 0;
        pack.AddListItemInfo(areas, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO, OPERATOR_ADD, none);
        EXPECT_TRUE(ctrl->SaveSysAlarmTriggerInfo(&pack));
    }
    // Waits for at least two records; the exact comparison after Stop then also catches one too
    // many.
    EXPECT_TRUE(Eventually([&] { return log->Results().size() >= 2; }));
    db->Stop();
    EXPECT_EQ(log->Results(), (std::vector<int>{1, 1}));
    // Another saver's result is not ours.
    db->SaveResultObservable()->NotifyObserver(nullptr);
    // The result announced above carries a null context, which belongs to no save of the
    // controller, so the number of records stays at two.
    EXPECT_EQ(log->Results().size(), 2u);
    // The controller goes first, while the manager it gets its results from still exists, and the
    // log last, since both may write to it until then.
    CAppConfigCtrl::Release();
    db->Quit();
    CDatabaseManager::Release();
    CAppLogCtrl::m_instance = nullptr;
    delete log;
    CConfigPaths::SetProgramFolder(QString());
}
