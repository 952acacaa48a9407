// Stream choice: the stream for a cell's size against the device setting, the busy step and the
// stream menu, with channels and settings given through node and settings packs.
#include <cstring>
#include <string>

#include "corvane/config/ConfigRecords.h"
#include "corvane/live/NodeStreamHelper.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/config/ConfigFixture.h"

using namespace CONFIGPACK_STRUCT;
using namespace CONFIGPACK_DATA_ITEM_ID;
using VEYRA_DEFINE::OSSIC_STREAM_TYPE;

namespace {

constexpr unsigned kDev = 500;
constexpr unsigned kCh = 501;

class StreamChoiceTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        TANDREL_Initial(0x1201);
        CConfigPack pack;
        _ncfg_device_info d;
        std::memset(&d, 0, sizeof d);
        d.nodeID = kDev;
        d.channelCount = 1;
        d.nodeType = 0x102;
        std::strcpy(d.name, "dev");
        _ncfg_device_ch_info c;
        std::memset(&c, 0, sizeof c);
        c.deviceID = kDev;
        c.nodeID = kCh;
        std::strcpy(c.name, "ch");
        AddRecord(pack, ITEM_DEVICE_INFO, OPERATOR_ADD, d);
        AddRecord(pack, ITEM_DEVICE_CH_INFO, OPERATOR_ADD, c);
        TANDREL_UpdateNodeInfo(&pack);
    }
    void TearDown() override
    {
        TANDREL_ClearNodeInfo();
        ConfigTest::TearDown();
    }
    // The channel's stream text in the form the node manager reads.
    void Streams(const std::vector<std::string>& resolutions)
    {
        std::string text;
        for (const std::string& r : resolutions)
            text += "<ITEM RES=\"" + r + "\" RATE=\"25\"/>";
        _ncfg_ch_stream_info s;
        std::memset(&s, 0, sizeof s);
        s.nodeID = kCh;
        std::strncpy(s.streamInfo, text.c_str(), sizeof s.streamInfo - 1);
        CConfigPack pack;
        AddRecord(pack, ITEM_CH_STREAM_INFO, OPERATOR_ADD, s);
        TANDREL_UpdateNodeInfo(&pack);
    }
    // Item 263 for the device; no value removes the entry.
    void Setting(int value, bool present = true)
    {
        CConfigPack pack;
        AddRecord(pack, ITEM_CH_STREAM_SET, present ? OPERATOR_MODIFY : OPERATOR_DELETE,
                  _tagCH_Stream_Item{kDev, value});
        CLocalConfigManager::Instance()->Update(&pack);
    }
};

} // namespace

TEST_F(StreamChoiceTest, StreamForTheCell)
{
    struct Case {
        std::vector<std::string> streams;
        int width, height;
        int setting; // 0: no entry
        unsigned expected;
    };
    const Case cases[] = {
        {{"1080P", "CIF"}, 640, 480, 0, 1},
        {{"1080P", "CIF"}, 352, 288, 0, 2},
        {{"1080P", "CIF"}, 400, 200, 0, 1},      // CIF is narrower than the cell
        {{"1080P", "CIF"}, 352, 288, 2, 2},
        {{"1080P", "CIF"}, 1920, 1080, 2, 2},    // the setting keeps them off the main stream
        {{"1080P", "CIF"}, 100, 100, 1, 2},      // a lower setting changes nothing
        {{"D1", "HD1", "CIF"}, 300, 200, 0, 3},  // HD1 shares D1's width: passed over
        {{"D1", "720P", "CIF"}, 300, 200, 0, 3}, // a larger stream later in the list still counts
        {{"D1", "D1", "QCIF"}, 300, 200, 0, 1},  // the twin is passed over, QCIF ends the walk
        {{"D1", "XYZ", "CIF"}, 300, 200, 0, 1},  // an unknown name ends the walk
        {{"XYZ", "CIF"}, 1, 1, 0, 1},
        {{"QQVGA", "CIF"}, 640, 480, 0, 1},      // even the first stream is smaller
        {{"1080P", "CIF"}, 100, 100, 3, 3},      // a setting above the streams is kept
        {{"1080P", "CIF"}, 1920, 1080, -1, 1},   // outside 1 to 5: no setting
        {{"1080P", "CIF"}, 1920, 1080, 6, 1},
        {{"1080P", "CIF"}, 1920, 1080, 0x7FFFFFFF, 1},
        {{"1080P", "CIF"}, 1920, 1080, 5, 5},
        {{"CIF"}, 1920, 1080, 0, 2},             // one stream: the sub stream type
        {{"CIF"}, 10, 10, 5, 2},                 // whatever the setting
        {{}, 10, 10, 3, 0},                      // no streams: not shown
    };
    for (const Case& c : cases) {
        Streams(c.streams);
        Setting(c.setting, c.setting != 0);
        EXPECT_EQ(unsigned(CNodeStreamHelper(kCh).GetSteamType(c.width, c.height)), c.expected)
            << c.streams.size() << " streams, cell " << c.width << "x" << c.height << ", setting " << c.setting;
    }
    EXPECT_EQ(CNodeStreamHelper(4242).GetSteamType(10, 10), VEYRA_DEFINE::OSSIC_STREAM_NONE);
}

TEST_F(StreamChoiceTest, NextStreamAfterABusyDevice)
{
    const unsigned expected[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {6, 6}, {8, 8}};
    for (const auto& e : expected)
        EXPECT_EQ(unsigned(CNodeStreamHelper::GetNextStreamType(OSSIC_STREAM_TYPE(e[0]))), e[1]) << e[0];
}

TEST_F(StreamChoiceTest, StreamMenu)
{
    typedef CNodeStreamHelper::StreamList List;
    Streams({"1080P", "MAINSTREAM", "SUBSTREAM"});
    List list{{VEYRA_DEFINE::OSSIC_STREAM_AUDIO, QStringLiteral("kept")}};
    CNodeStreamHelper(kCh).GetStreamStr(list);
    EXPECT_EQ(list, (List{{VEYRA_DEFINE::OSSIC_STREAM_AUDIO, QStringLiteral("kept")},
                          {VEYRA_DEFINE::OSSIC_STREAM_MAIN, QStringLiteral("1 1080P 25fps")},
                          {VEYRA_DEFINE::OSSIC_STREAM_SUB, LANGUAGE_SRC_GetResourceString("IDCS_MAIN_STREAM_TIP")},
                          {VEYRA_DEFINE::OSSIC_STREAM_THIRD, LANGUAGE_SRC_GetResourceString("IDCS_SUB_STREAM_TIP")}}));
    EXPECT_FALSE(LANGUAGE_SRC_GetResourceString("IDCS_SUB_STREAM_TIP").isEmpty());

    Streams({"D1"});
    Setting(4);
    list.clear();
    CNodeStreamHelper(kCh).GetStreamStr(list);
    EXPECT_EQ(list, (List{{VEYRA_DEFINE::OSSIC_STREAM_SUB, QStringLiteral("1 D1 25fps")}}));

    // Not a channel, or no node: nothing.
    list.clear();
    CNodeStreamHelper(kDev).GetStreamStr(list);
    CNodeStreamHelper(4242).GetStreamStr(list);
    EXPECT_TRUE(list.empty());
    QString text = QStringLiteral("same");
    EXPECT_TRUE(CNodeStreamHelper(kCh).GetRecStream(text));
    EXPECT_EQ(text, QStringLiteral("same"));
}
