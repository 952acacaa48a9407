// devsim's answers to the non-stream commands, called directly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimConfigDoc.h"

namespace w = brasko_wire;

namespace {

// Collects what Handle gives back through its reference arguments. The status starts at 0, so
// handled has to be checked to tell a success from a command that was not taken.
struct Answer {
    bool handled = false;
    uint32_t status = 0;
    std::vector<uint8_t> reply;
    bool noReply = false;
    bool reboot = false;
    std::string Text() const { return std::string(reply.begin(), reply.end()); }
};

// Calls the handler directly, without socket or login. The Commands object keeps its state between
// calls, so the order of requests within a test matters.
Answer Ask(devsim::Commands& c, uint32_t command, const std::vector<uint8_t>& payload) {
    Answer a;
    a.handled = c.Handle(command, payload.data(), uint32_t(payload.size()), a.status, a.reply, a.noReply, a.reboot);
    return a;
}

// Adds no NUL at the end; tests that want one in the payload append it themselves.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Two channels, one alarm output and number 12 are what the tests count on: the device name and
// the default id carry the 12, and alarm output 1 is out of range.
devsim::DeviceConfig Config() {
    devsim::DeviceConfig c;
    c.channels = 2;
    c.alarmOuts = 1;
    c.number = 12;
    return c;
}

// A search request with a head of 20 bytes and one channel entry of 8. The head holds the start,
// the end, the entry count at 16 and the type mask at 17; the entry holds the node ID and, at 24,
// the channel number.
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
    // An element in the request names an item to return. The ptz item is one the device does not
    // keep at the top level, and only the second of the two channels is asked for.
    const Answer a = Ask(c, 0x903, Bytes("<device_config_info dev_type=\"\"><sensor_num/><name/><ptz/>"
                                         "<channels><channel index=\"1\"/></channels></device_config_info>"));
    ASSERT_TRUE(a.handled);
    EXPECT_EQ(a.status, 0u);
    const std::string t = a.Text();
    // A search from the end limited to position 0 succeeds only if the text starts with this, so
    // the counts are attributes of the root element.
    EXPECT_EQ(t.rfind("<device_config_info dev_type=\"dvr\" product_type=\"0\" device_alarmout_num=\"1\">", 0), 0u) << t;
    EXPECT_NE(t.find("<device_channel_num>2</device_channel_num>"), std::string::npos);
    EXPECT_NE(t.find(">ZGV2c2ltIDEy</name>"), std::string::npos) << "base64 of \"devsim 12\"";
    EXPECT_NE(t.find("<channel index=\"1\">"), std::string::npos);
    EXPECT_EQ(t.find("<channel index=\"0\">"), std::string::npos);
    EXPECT_NE(t.find("</name><channels"), std::string::npos) << "an item it does not keep is left out";
    EXPECT_EQ(t.find("<id>"), std::string::npos) << "an item not asked for is left out";
}

TEST(DevsimReqConfig, SaveMergesAndRestoreResets) {
    devsim::Commands c(Config());
    ASSERT_EQ(Ask(c, 0x904, Bytes("<device_config_info><ptz><speed>3</speed></ptz><id>99</id>"
                                  "<channels><channel index=\"0\"><name>QQ==</name></channel></channels>"
                                  "</device_config_info>")).status,
              0u);
    const std::string doc = c.ConfigDocument();
    EXPECT_EQ(doc.find("<ptz><speed>3</speed></ptz>"), std::string::npos) << "unknown items are ignored";
    EXPECT_NE(doc.find("<id>99</id>"), std::string::npos);
    EXPECT_EQ(doc.find("<id>12</id>"), std::string::npos);
    // The brightness item directly after the new name shows that the name was replaced in its
    // place, and that the channel was not swapped for the shorter block sent.
    EXPECT_NE(doc.find("<channel index=\"0\"><name>QQ==</name><brightness"), std::string::npos)
        << "the block's other items stay";
    EXPECT_NE(doc.find("<channel index=\"1\">"), std::string::npos) << "other channels stay";
    // Text that is not well-formed XML gets an error status.
    EXPECT_NE(Ask(c, 0x904, Bytes("<oops")).status, 0u);
    // The restore command drops the saved id 99 and brings back 12, and it is counted.
    Ask(c, 0x909, {});
    EXPECT_NE(c.ConfigDocument().find(">12</id>"), std::string::npos);
    EXPECT_EQ(c.RestoreCount(), 1u);
}

TEST(DevsimReqSearch, RecordsAreFilteredByChannelTypeAndTime) {
    devsim::Commands c(Config());
    const uint64_t day = 1700006400;
    // The first number of each segment is its type bit, which the request's mask is matched
    // against; the others are its start and end in seconds.
    c.SetRecordSegments(0, {{0x2, day, day + 100}, {0x4, day + 50, day + 60}, {0x8, day + 500, day + 600}});
    // A mask of 0 takes all three segments. 0xA is 0x2 and 0x8 together and so finds the first and
    // the last. A start of day + 200 leaves only the segment from day + 500, as the others have
    // ended by then.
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
        // A record is 24 bytes long and starts with the node ID from the request, though the
        // segments were stored under channel number 0.
        for (size_t i = 0; i < row.records; ++i) EXPECT_EQ(w::GetU32(a.reply.data() + 24 * i), 901u);
    }
    EXPECT_EQ(c.ChannelNodeID(1), 902u) << "learnt from the request";
    // All 23 bytes are 1, so the count at byte 16 announces one entry of 8 bytes, but only 3 bytes
    // follow the head of 20.
    EXPECT_NE(Ask(c, 0x801, std::vector<uint8_t>(20 + 3, 1)).status, 0u) << "entries beyond the payload";
}

TEST(DevsimReqSearch, DefaultListsFollowLocalDaysAndRawRepliesAreSentAsSet) {
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library take up the new zone, on which the local midnights below depend.
    tzset();
    devsim::Commands c(Config());
    // Local midnights in Berlin: 2026-03-10 and its next day, and the spring change day (23 hours).
    const uint64_t d = 1773097200, next = d + 86400, spring = 1774738800;
    // The start of the returned record is the local midnight even if the range begins later: a
    // request for the last hour of a day still gets the record of the whole day.
    struct Row {
        const char* name;
        uint64_t start, end;
        std::vector<uint64_t> firstStarts; // the schedule recordings, one per local day
    } rows[] = {
        {"one local day", d, d + 86399, {d}},
        {"a local day's last hour", d + 82800, d + 86399, {d}},
        {"two local days", d + 80000, next + 100, {d, next}},
        {"the day after the spring change starts 23 hours on", spring, spring + 82800 + 10, {spring, spring + 82800}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The mask 0x2 leaves only the schedule recordings, so the number of records equals the
        // number of local days touched.
        const Answer a = Ask(c, 0x801, EventSearch(row.start, row.end, 0x2, 901, 0));
        ASSERT_EQ(a.reply.size(), 24 * row.firstStarts.size());
        for (size_t i = 0; i < row.firstStarts.size(); ++i) {
            EXPECT_EQ(w::GetU64(a.reply.data() + 24 * i + 8), row.firstStarts[i]);
            // A record lasts 86399 seconds whatever the length of the day. On the spring change
            // day of 82800 seconds it therefore runs 3599 seconds past the next local midnight.
            EXPECT_EQ(w::GetU64(a.reply.data() + 24 * i + 16), row.firstStarts[i] + 86399);
        }
    }
    // A raw reply goes out as it is, for its channel only, whatever the range and mask.
    const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    c.SetRecordReply(0, raw);
    // The range 0 to 10 and the mask 0x1 show that neither filters a raw reply, and its 10 bytes
    // need not form a whole record.
    EXPECT_EQ(Ask(c, 0x801, EventSearch(0, 10, 0x1, 901, 0)).reply, raw);
    EXPECT_EQ(Ask(c, 0x801, EventSearch(d, d + 100, 0, 902, 1)).reply.size(), 24u * 1) << "channel 1 keeps its list";
}

TEST(DevsimReqFaults, RefusalsCountDownAndAlarmOutputsAreChecked) {
    devsim::Commands c(Config());
    // Sets the status for this command, the number of requests to refuse and the size of the reply
    // that goes with each refusal. The third request is answered normally again.
    c.Refuse(0x90D, 0x20000021u, 2, 2);
    for (int i = 0; i < 2; ++i) {
        const Answer a = Ask(c, 0x90D, {});
        EXPECT_EQ(a.status, 0x20000021u);
        EXPECT_EQ(a.reply.size(), 2u);
    }
    EXPECT_EQ(Ask(c, 0x90D, {}).status, 0u);
    std::vector<uint8_t> out(4, 0);
    // The payload is just the output number. The device has one output, so 1 is refused and 0 is
    // accepted.
    w::PutU32(out.data(), 1);
    EXPECT_EQ(Ask(c, 0xD01, out).status, 0x2000001Fu) << "one output only";
    // The low byte comes first, so clearing it turns output number 1 into 0. The payload is now
    // all zeros and still switches the output on: the command itself carries that meaning.
    out[0] = 0;
    EXPECT_EQ(Ask(c, 0xD01, out).status, 0u);
    EXPECT_TRUE(c.AlarmOut(0));
    // The command is still handled, but the caller is told through noReply to send nothing back.
    c.SetNoReply(0x914, true);
    EXPECT_TRUE(Ask(c, 0x914, std::vector<uint8_t>(12, 0)).noReply);
    // Handle only reports the wish to reboot through its flag; acting on it is left to the caller.
    EXPECT_TRUE(Ask(c, 0x908, {}).reboot);
    EXPECT_FALSE(Ask(c, 0x501, {}).handled) << "streams are not answered here";
}

TEST(DevsimReqConfig, BlocksOfEveryListAndTheirNamedItems) {
    devsim::DeviceConfig config = Config();
    config.kind = devsim::Kind::kMobileRecorder;
    config.sensors = 3;
    devsim::Commands c(config);
    // Sensor 2 is the last of the three and names one item, so only that item comes back. Sensor 7
    // does not exist and is left out without an error. The alarm output names no item and comes
    // back whole.
    const std::string t = Ask(c, 0x903, Bytes("<device_config_info><sensors><sensor index=\"2\"><switch/></sensor>"
                                              "<sensor index=\"7\"/></sensors><alarmouts><alarmout index=\"0\"/>"
                                              "</alarmouts><car_info/><speed_alarm/></device_config_info>"))
                              .Text();
    EXPECT_NE(t.find("<sensors"), std::string::npos) << t;
    EXPECT_NE(t.find("<sensor index=\"2\"><switch>off</switch></sensor>"), std::string::npos) << "only the named item";
    EXPECT_EQ(t.find("<sensor index=\"7\""), std::string::npos);
    EXPECT_NE(t.find("<alarmout index=\"0\"><name>"), std::string::npos) << "a block naming nothing comes whole";
    EXPECT_NE(t.find("<car_info>"), std::string::npos) << "the mobile recorder's own items";
    EXPECT_NE(t.find("<highspeed_alarm"), std::string::npos);

    // The lambda is called on the spot, to change the kind of the usual configuration before the
    // object is built from it.
    devsim::Commands camera([] {
        devsim::DeviceConfig k = Config();
        k.kind = devsim::Kind::kIPCamera;
        return k;
    }());
    // The same request that a mobile recorder answers finds no such item on a camera, so the kind
    // decides which items the document holds.
    EXPECT_EQ(Ask(camera, 0x903, Bytes("<device_config_info><car_info/></device_config_info>")).Text().find("<car_info"),
              std::string::npos);
}

TEST(DevsimReqConfig, SavesMergeItemsOfBlocksAndUserChanges) {
    devsim::DeviceConfig config = Config();
    // The accounts become users numbered by their position: admin is user 0, which is modified
    // below, and guest is user 1, which is deleted.
    config.accounts = {{"admin", "pw0"}, {"guest", "pw1"}};
    devsim::Commands c(config);
    ASSERT_EQ(Ask(c, 0x904, Bytes("<device_config_info><alarmouts><alarmout index=\"0\"><name>QQ==</name><extra/>"
                                  "</alarmout><alarmout index=\"5\"><name>Qg==</name></alarmout></alarmouts>"
                                  "<users><userlist/><addusers><user id=\"7\"><name>Yw==</name></user></addusers>"
                                  "<deleteusers><user id=\"1\"/></deleteusers><modifyusers><user id=\"0\"><name>ZA==</name>"
                                  "</user></modifyusers></users></device_config_info>"))
                  .status,
              0u);
    const std::string doc = c.ConfigDocument();
    // The hold time list directly after the name shows both rules at once: the unknown extra
    // element went nowhere, and the items not sent are still there.
    EXPECT_NE(doc.find("<alarmout index=\"0\"><name>QQ==</name><hold_time_list_sec"), std::string::npos) << doc;
    EXPECT_EQ(doc.find("<extra"), std::string::npos) << "unknown child items are ignored";
    // Alarm outputs differ from channels here: output 5 is dropped because the device has no such
    // block, while a save that carries an unknown channel adds it.
    EXPECT_EQ(doc.find("Qg=="), std::string::npos) << "no block is added";
    // A modified user takes the items it carries and keeps the others (its password here).
    EXPECT_NE(doc.find("<user id=\"0\"><name>ZA==</name><password>" + devsim::Base64("pw0") + "</password><level>"),
              std::string::npos)
        << "modified by item";
    EXPECT_EQ(doc.find("<user id=\"1\">"), std::string::npos) << "deleted";
    // An added user is stored as it was sent, without default items such as a level filled in.
    EXPECT_NE(doc.find("<user id=\"7\"><name>Yw==</name></user>"), std::string::npos) << "added";
    EXPECT_EQ(doc.find("addusers"), std::string::npos) << "the change lists are not kept";

    // The setter reports text it cannot parse by returning false. Text it accepts replaces the
    // whole document instead of being merged as a save is, and reads back unchanged.
    EXPECT_FALSE(c.SetConfigDocument("<oops"));
    EXPECT_TRUE(c.SetConfigDocument("<device_config_info><name>eA==</name></device_config_info>"));
    EXPECT_EQ(c.ConfigDocument(), "<device_config_info><name>eA==</name></device_config_info>");
    // The document set above has no users, so finding them again shows that the defaults were
    // built anew from the configuration.
    c.ResetConfig();
    EXPECT_NE(c.ConfigDocument().find("<users"), std::string::npos);
}

TEST(DevsimReqConfig, ASavedPtzBlockReplacesOnlyThePartsItCarries) {
    devsim::Commands c(Config());
    std::vector<uint8_t> payload = Bytes("<device_config_info><channels><channel index=\"1\"><ptz><switch>on</switch>"
                                         "<cruises cruise_max_count=\"8\"><cruise index=\"0\"/></cruises><odd/></ptz>"
                                         "</channel></channels></device_config_info>");
    // The closing NUL counts in the payload size, and the save must accept it.
    payload.push_back(0);
    ASSERT_EQ(Ask(c, 0x904, payload).status, 0u);
    const std::string doc = c.ConfigDocument();
    const size_t one = doc.find("<channel index=\"1\">");
    // Has to stop the test here, since substr throws when its start is npos.
    ASSERT_NE(one, std::string::npos);
    // The channel up to the end of its PTZ block (its linkage lists hold channel elements too).
    const std::string block = doc.substr(one, doc.find("</ptz>", one) - one);
    // The switch takes the new value in its old place, before the address that was not sent. The
    // cruises are replaced as a whole, attribute and entries together.
    EXPECT_NE(block.find("<ptz><switch>on</switch><address"), std::string::npos) << block;
    EXPECT_NE(block.find("<presets max_count=\"16\""), std::string::npos) << "the presets stay";
    EXPECT_NE(block.find("<cruises cruise_max_count=\"8\"><cruise index=\"0\"/></cruises>"), std::string::npos);
    EXPECT_EQ(block.find("<odd"), std::string::npos) << "unknown parts are ignored";
}

TEST(DevsimReqConfig, ASavedChannelReplacesOnlyTheItemsItCarriesAndAMissingOneIsAdded) {
    devsim::Commands c(Config());
    const std::string before = c.ConfigDocument();
    // As the pages send it: the text and its NUL.
    std::vector<uint8_t> payload = Bytes("<device_config_info><channels><channel index=\"1\"><hue default=\"128\" "
                                         "max=\"255\">7</hue></channel><channel index=\"5\"><hue>9</hue></channel>"
                                         "</channels></device_config_info>");
    payload.push_back(0);
    ASSERT_EQ(Ask(c, 0x904, payload).status, 0u);
    const std::string doc = c.ConfigDocument();
    const size_t one = doc.find("<channel index=\"1\">");
    ASSERT_NE(one, std::string::npos);
    const std::string block = doc.substr(one, doc.find("</channel>", one) - one);
    EXPECT_NE(block.find("<hue default=\"128\" max=\"255\">7</hue>"), std::string::npos) << block;
    EXPECT_NE(block.find("<brightness"), std::string::npos) << "the other items stay";
    EXPECT_NE(block.find("<streams"), std::string::npos) << "the other items stay";
    // The new channel holds only the item it was sent with; no defaults are added to it.
    EXPECT_NE(doc.find("<channel index=\"5\"><hue>9</hue></channel>"), std::string::npos) << "added whole";
    // Compares all text in front of channel 1, so the save may not alter the device items or
    // channel 0 by a single byte.
    EXPECT_EQ(doc.substr(0, doc.find("<channel index=\"1\">")), before.substr(0, before.find("<channel index=\"1\">")));
}

namespace {

// The order on the wire is not that of the arguments: the second value comes first, then the first
// value, the node ID and the action. Swapping the values would store the speed as the preset
// number.
std::vector<uint8_t> PtzControl(uint32_t channel, uint32_t action, uint32_t value1, uint32_t value2) {
    std::vector<uint8_t> p(20, 0);
    w::PutU32(p.data(), value2);
    w::PutU32(p.data() + 4, value1);
    w::PutU32(p.data() + 8, channel);
    w::PutU32(p.data() + 12, action);
    p[16] = 1;
    return p;
}

// Asks for the presets or the cruises of a channel, depending on the command it is sent with:
// 0xB03 or 0xB04.
std::vector<uint8_t> PtzList(uint32_t channel) {
    std::vector<uint8_t> p(8, 0);
    w::PutU32(p.data(), channel);
    p[4] = 1;
    return p;
}

}  // namespace

TEST(DevsimReqPtz, PresetStoreTakesValueTwoAndSeededListsAnswerAsSet) {
    devsim::Commands c(Config());
    // Speed 4, preset 7: the stored preset is 7, once however often it is stored.
    ASSERT_TRUE(Ask(c, 0xB02, PtzControl(501, 103, 4, 7)).handled);
    ASSERT_TRUE(Ask(c, 0xB02, PtzControl(501, 103, 5, 7)).handled);
    Answer a = Ask(c, 0xB03, PtzList(501));
    // A list entry takes 44 bytes: 4 for the node ID, 4 for the number and 36 for the name. A size
    // of 44 therefore means that storing preset 7 twice left one entry.
    ASSERT_EQ(a.reply.size(), 44u);
    EXPECT_EQ(w::GetU32(a.reply.data()), 501u);
    EXPECT_EQ(w::GetU32(a.reply.data() + 4), 7u);
    // Both control commands are on record, although the second one added no preset.
    EXPECT_EQ(c.PtzCommands().size(), 2u);

    // Seeded: order kept, a 36-byte name without NUL, a foreign node ID.
    const std::string full(36, 'n');
    // Replaces the stored list, so preset 7 is gone. Number 9 stays ahead of 2, as the list is not
    // sorted.
    c.SetPresets(501, {{9, "nine"}, {2, full, 777}});
    a = Ask(c, 0xB03, PtzList(501));
    ASSERT_EQ(a.reply.size(), 88u);
    EXPECT_EQ(w::GetU32(a.reply.data() + 4), 9u);
    // This way of reading needs the NUL after a short name. The 36-byte name fills its field and
    // has none, so it is taken by its length below.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.reply.data() + 8)), "nine");
    // The second entry starts at 44, which puts its node ID at 44, its number at 48 and its name
    // at 52 to 87. The node ID 777 given with the preset goes out in place of the requested 501.
    EXPECT_EQ(w::GetU32(a.reply.data() + 44), 777u);
    EXPECT_EQ(w::GetU32(a.reply.data() + 48), 2u);
    EXPECT_EQ(std::string(a.reply.begin() + 52, a.reply.end()), full);

    // Cruises: the default one until set; a list set empty stays empty.
    a = Ask(c, 0xB04, PtzList(502));
    ASSERT_EQ(a.reply.size(), 44u);
    // An empty list that was set is not the same as no list: the default cruise must not come
    // back.
    c.SetCruises(502, {});
    EXPECT_TRUE(Ask(c, 0xB04, PtzList(502)).reply.empty());
    c.SetCruises(502, {{3, "tour"}});
    a = Ask(c, 0xB04, PtzList(502));
    ASSERT_EQ(a.reply.size(), 44u);
    EXPECT_EQ(w::GetU32(a.reply.data()), 502u);
    EXPECT_EQ(w::GetU32(a.reply.data() + 4), 3u);
}
