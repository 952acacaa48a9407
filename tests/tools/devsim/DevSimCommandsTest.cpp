// devsim's answers to the non-stream commands, called directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

namespace w = brasko_wire;

namespace {

struct Answer {
    bool handled = false;
    uint32_t status = 0;
    std::vector<uint8_t> reply;
    bool noReply = false;
    bool reboot = false;
    std::string Text() const { return std::string(reply.begin(), reply.end()); }
};

Answer Ask(devsim::Commands& c, uint32_t command, const std::vector<uint8_t>& payload) {
    Answer a;
    a.handled = c.Handle(command, payload.data(), uint32_t(payload.size()), a.status, a.reply, a.noReply, a.reboot);
    return a;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

devsim::DeviceConfig Config() {
    devsim::DeviceConfig c;
    c.channels = 2;
    c.alarmOuts = 1;
    c.number = 12;
    return c;
}

std::vector<uint8_t> EventSearch(uint64_t start, uint64_t end, uint8_t mask, uint32_t channel, uint8_t number) {
    std::vector<uint8_t> p(28, 0);
    w::PutU64(p.data(), start);
    w::PutU64(p.data() + 8, end);
    p[16] = 1;
    p[17] = mask;
    w::PutU32(p.data() + 20, channel);
    p[24] = number;
    return p;
}

}  // namespace

TEST(DevsimReqConfig, GetAnswersTheCountsAndTheNamedItemsOnly) {
    devsim::Commands c(Config());
    const Answer a = Ask(c, 0x903, Bytes("<device_config_info dev_type=\"\"><sensor_num/><name/><ptz/>"
                                         "<channels><channel index=\"1\"/></channels></device_config_info>"));
    ASSERT_TRUE(a.handled);
    EXPECT_EQ(a.status, 0u);
    const std::string t = a.Text();
    EXPECT_EQ(t.rfind("<device_config_info dev_type=\"dvr\" product_type=\"0\" device_alarmout_num=\"1\">", 0), 0u) << t;
    EXPECT_NE(t.find("<device_channel_num>2</device_channel_num>"), std::string::npos);
    EXPECT_NE(t.find("<name>ZGV2c2ltIDEy</name>"), std::string::npos) << "base64 of \"devsim 12\"";
    EXPECT_NE(t.find("<channel index=\"1\">"), std::string::npos);
    EXPECT_EQ(t.find("<channel index=\"0\">"), std::string::npos);
    EXPECT_EQ(t.find("<ptz"), std::string::npos) << "an item it does not keep is left out";
    EXPECT_EQ(t.find("<id>"), std::string::npos) << "an item not asked for is left out";
}

TEST(DevsimReqConfig, SaveMergesAndRestoreResets) {
    devsim::Commands c(Config());
    ASSERT_EQ(Ask(c, 0x904, Bytes("<device_config_info><ptz><speed>3</speed></ptz><id>99</id>"
                                  "<channels><channel index=\"0\"><name>QQ==</name></channel></channels>"
                                  "</device_config_info>")).status,
              0u);
    const std::string doc = c.ConfigDocument();
    EXPECT_NE(doc.find("<ptz><speed>3</speed></ptz>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<id>99</id>"), std::string::npos);
    EXPECT_EQ(doc.find("<id>12</id>"), std::string::npos);
    EXPECT_NE(doc.find("<channel index=\"0\"><name>QQ==</name></channel>"), std::string::npos);
    EXPECT_NE(doc.find("<channel index=\"1\">"), std::string::npos) << "other channels stay";
    EXPECT_NE(Ask(c, 0x904, Bytes("<oops")).status, 0u);
    Ask(c, 0x909, {});
    EXPECT_NE(c.ConfigDocument().find("<id>12</id>"), std::string::npos);
    EXPECT_EQ(c.RestoreCount(), 1u);
}

TEST(DevsimReqSearch, RecordsAreFilteredByChannelTypeAndTime) {
    devsim::Commands c(Config());
    const uint64_t day = 1700006400;
    c.SetRecordSegments(0, {{0x2, day, day + 100}, {0x4, day + 50, day + 60}, {0x8, day + 500, day + 600}});
    struct Row {
        const char* name;
        std::vector<uint8_t> request;
        size_t records;
    } rows[] = {
        {"all types", EventSearch(day, day + 1000, 0, 901, 0), 3},
        {"motion only", EventSearch(day, day + 1000, 0x4, 901, 0), 1},
        {"schedule or sensor", EventSearch(day, day + 1000, 0xA, 901, 0), 2},
        {"time range", EventSearch(day + 200, day + 1000, 0, 901, 0), 1},
        {"another channel", EventSearch(day, day + 1000, 0, 902, 1), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Answer a = Ask(c, 0x801, row.request);
        EXPECT_EQ(a.status, 0u);
        ASSERT_EQ(a.reply.size(), 24 * row.records);
        for (size_t i = 0; i < row.records; ++i) EXPECT_EQ(w::GetU32(a.reply.data() + 24 * i), 901u);
    }
    EXPECT_EQ(c.ChannelNodeID(1), 902u) << "learnt from the request";
    EXPECT_NE(Ask(c, 0x801, std::vector<uint8_t>(20 + 3, 1)).status, 0u) << "entries beyond the payload";
}

TEST(DevsimReqFaults, RefusalsCountDownAndAlarmOutputsAreChecked) {
    devsim::Commands c(Config());
    c.Refuse(0x90D, 0x20000021u, 2, 2);
    for (int i = 0; i < 2; ++i) {
        const Answer a = Ask(c, 0x90D, {});
        EXPECT_EQ(a.status, 0x20000021u);
        EXPECT_EQ(a.reply.size(), 2u);
    }
    EXPECT_EQ(Ask(c, 0x90D, {}).status, 0u);
    std::vector<uint8_t> out(4, 0);
    w::PutU32(out.data(), 1);
    EXPECT_EQ(Ask(c, 0xD01, out).status, 0x2000001Fu) << "one output only";
    out[0] = 0;
    EXPECT_EQ(Ask(c, 0xD01, out).status, 0u);
    EXPECT_TRUE(c.AlarmOut(0));
    c.SetNoReply(0x914, true);
    EXPECT_TRUE(Ask(c, 0x914, std::vector<uint8_t>(12, 0)).noReply);
    EXPECT_TRUE(Ask(c, 0x908, {}).reboot);
    EXPECT_FALSE(Ask(c, 0x501, {}).handled) << "streams are not answered here";
}
