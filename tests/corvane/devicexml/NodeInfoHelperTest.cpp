/*
 * Checks the capability answers that CNodeInfoHelper gives for devices and channels, and the names
 * CGetStringByNodeType gives to device types. The fixture fills the TANDREL node store once for
 * its whole suite, and SetText then replaces the stream-information text of one node. That text
 * stays until it is replaced again, so a test that depends on it sets it first. A helper is built
 * for a node id, and ChannelFlags or DeviceFlags packs its answers into a string of digits, so one
 * comparison covers a whole family and shows which flag is off.
 */
#include "corvane/devicexml/NodeInfoHelper.h"

#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Flags = std::string; // one '0' or '1' per flag, in the family's order

// For plain records only: the bytes are overwritten, which would wreck a type with virtual
// functions or owning members. Fields that a test does not set, and the rest of a text array, are
// then zero.
template <typename T>
T zeroed()
{
    T r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// Devices 1 (recorder), 2 (camera), 3 (mobile recorder), 4 (other maker's recorder), each with
// one channel numbered 10 * device + 1, and the stream-information texts given.
class NodeFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
        TANDREL_Initial(0x1201);
        std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> devices;
        std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info> channels;
        // Indexed by id - 1, so the order must follow the four devices described above the class.
        const unsigned int types[] = {0x102, 0x103, 0x104, 0x105};
        for (unsigned int id = 1; id <= 4; ++id) {
            auto d = zeroed<CONFIGPACK_STRUCT::_ncfg_device_info>();
            d.nodeID = id;
            d.nodeType = types[id - 1];
            d.channelCount = 1;
            devices.push_back(d);
            auto c = zeroed<CONFIGPACK_STRUCT::_ncfg_device_ch_info>();
            c.deviceID = id;
            // Gives 11, 21, 31 and 41, which cannot collide with the device ids 1 to 4.
            c.nodeID = id * 10 + 1;
            channels.push_back(c);
        }
        CConfigPack pack;
        const unsigned int dest = 0;
        pack.AddListItemInfo(devices, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        pack.AddListItemInfo(channels, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_CH_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
        TANDREL_UpdateNodeInfo(&pack);
    }
    static void TearDownTestSuite()
    {
        // Shut down in the reverse order of the set-up.
        TANDREL_Quit();
        LANGUAGE_SRC_Quit();
    }

    // Gives the node a new stream-information text through a pack, as the database does.
    static void SetText(unsigned int nodeID, const std::string& text)
    {
        auto r = zeroed<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>();
        r.nodeID = nodeID;
        // strncpy writes no terminator when the text fills the space it is given. Copying one byte
        // less than the array into a zeroed record keeps the last byte zero; a longer text is cut
        // without notice.
        std::strncpy(r.streamInfo, text.c_str(), sizeof(r.streamInfo) - 1);
        CConfigPack pack;
        const unsigned int dest = 0;
        // Sent as a modification even the first time, although the set-up adds no
        // stream-information record.
        pack.AddListItemInfo(std::vector<CONFIGPACK_STRUCT::_ncfg_ch_stream_info>{r},
                             CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_MODIFY, dest);
        TANDREL_UpdateNodeInfo(&pack);
    }

    // The position in this list is the position in the flag string, so the order has to match the
    // codes named above the channel table: digit 3 is p, digit 4 is pp, digit 11 is s.
    static Flags ChannelFlags(CNodeInfoHelper& h)
    {
        const signed char v[] = {h.SupportFunVideoLoss(), h.SupportFunMotion(), h.SupportFunPTZ(),
                                 h.SupportFunPTZProtocol(), h.SupportFunRecord(), h.SupportFunEncodeInfoCfg(),
                                 h.SupportFunCruiseLine(), h.SupportFunPresetPoint(),
                                 h.SupportFunPTZTrajectory(), h.SupportFunPTZOther(),
                                 h.SuppotrFunColorRegulate(), h.SupportStreamToFile()};
        return ToText(v, sizeof v);
    }
    // Same scheme with the codes of the device table. Letters are shared between the families but
    // mean different things: t is the PTZ trajectory for a channel and talkback for a device, m is
    // motion for a channel and e-mail for a device.
    static Flags DeviceFlags(CNodeInfoHelper& h)
    {
        const signed char v[] = {h.SupportFunSensorAlarmIn(), h.SupportFunDisk(), h.SupportFunAlarmOut(),
                                 h.SupportFunLogQuery(), h.SupportFunAbnormalAlarm(), h.SupportFunTalkback(),
                                 h.SupportFunUserManager(), h.SupportFunDDNS(), h.SupportFunEMail()};
        return ToText(v, sizeof v);
    }
    // A value other than 0 or 1 becomes '?', which matches no expected string, so a stray value
    // cannot pass as a yes. The callers pass sizeof as the count, which holds because a signed
    // char is one byte.
    static Flags ToText(const signed char* v, size_t n)
    {
        Flags f;
        for (size_t i = 0; i < n; ++i)
            f += v[i] == 0 ? '0' : v[i] == 1 ? '1' : '?';
        return f;
    }
};

using NodeInfoHelperTest = NodeFixture;

TEST_F(NodeInfoHelperTest, ChannelCodesClearTheirOwnFlags)
{
    //            order: l m p pp r e c z t w s v
    const struct {
        // Codes are compared whole and by case. "p:pp:" clears digits 3 and 4, giving
        // 110011111111, while "ppp" and "P" clear nothing. Empty codes between colons are skipped,
        // and the last code counts even without a colon after it, as the v in the fourth row
        // shows.
        const char* text;
        Flags flags;
    } cases[] = {
        {"<nofunc>p:pp:</nofunc>", "110011111111"},
        {"<nofunc>::s:</nofunc>", "111111111101"},
        {"<nofunc>P:</nofunc>", "111111111111"},
        {"<nofunc>l:m:r:e:c:z:t:w:v</nofunc>", "001100000010"},
        {"<nofunc>d:o:u:x:ppp</nofunc>", "111111111111"},
        {"<nofunc></nofunc>", "111111111111"},
        {"<AUDIO>1</AUDIO>", "111111111111"},
        {"", "111111111111"},
        // Later elements are found after earlier ones.
        {"<AUDIO>1</AUDIO><nofunc>v:</nofunc>", "111111111110"},
    };
    for (const auto& c : cases) {
        SetText(11, c.text);
        // Built anew for each row, after the text is set, because a helper keeps the flags it
        // loaded at its first query.
        CNodeInfoHelper helper(11);
        EXPECT_EQ(ChannelFlags(helper), c.flags) << c.text;
    }
}

TEST_F(NodeInfoHelperTest, DeviceCodesClearTheirOwnFlags)
{
    //            order: s d o l e t u n m
    const struct {
        // "l:e:u:n:m:" leaves s, d, o and t, hence 111001000. The two-letter codes starting with m
        // must not clear the flag of m itself.
        const char* text;
        Flags flags;
    } cases[] = {
        {"<nofunc>t</nofunc>", "111110111"},
        {"<nofunc>s:d:o:</nofunc>", "000111111"},
        {"<nofunc>w:3:r:a:mi:ma:mt:mm:ms:mg:</nofunc>", "111111111"},
        {"<nofunc>l:e:u:n:m:</nofunc>", "111001000"},
        {"<nofunc>T:</nofunc>", "111111111"},
        {"<AUDIO>0</AUDIO>", "111111111"},
    };
    for (const auto& c : cases) {
        SetText(1, c.text);
        CNodeInfoHelper helper(1);
        EXPECT_EQ(DeviceFlags(helper), c.flags) << c.text;
    }
}

TEST_F(NodeInfoHelperTest, WrongKindOrUnknownNodeAnswersZero)
{
    // An empty text leaves all flags of the matching family at 1, so the zeros below come from the
    // kind of node and not from a code.
    SetText(1, "");
    SetText(11, "");
    CNodeInfoHelper device(1);
    EXPECT_EQ(ChannelFlags(device), "000000000000");
    CNodeInfoHelper channel(11);
    EXPECT_EQ(DeviceFlags(channel), "000000000");
    CNodeInfoHelper unknown(999);
    EXPECT_EQ(ChannelFlags(unknown), "000000000000");
    EXPECT_EQ(DeviceFlags(unknown), "000000000");
    EXPECT_EQ(unknown.SupportAudioCtrl(), 0);
    EXPECT_EQ(unknown.SupportPTZCtrl(), 0);
    EXPECT_EQ(unknown.SupportMultiChPlay(), 0);
}

TEST_F(NodeInfoHelperTest, OneObjectAnswersBothFamiliesOfADevice)
{
    // A channel question first must not leave the device flags unloaded.
    SetText(1, "<nofunc>t:</nofunc>");
    CNodeInfoHelper helper(1);
    EXPECT_EQ(helper.SupportFunPTZ(), 0);
    EXPECT_EQ(helper.SupportFunTalkback(), 0);
    // Talkback answering 0 could also mean that nothing was loaded; disk answering 1 rules that
    // out.
    EXPECT_EQ(helper.SupportFunDisk(), 1);
}

TEST_F(NodeInfoHelperTest, FlagsAreASnapshotAndSetAllKeepsTheLoadedMark)
{
    SetText(11, "<nofunc>p:</nofunc>");
    CNodeInfoHelper helper(11);
    EXPECT_EQ(helper.SupportFunPTZ(), 0);
    SetText(11, "");
    // The text no longer forbids p, but this helper still answers from its first load.
    EXPECT_EQ(helper.SupportFunPTZ(), 0);
    helper.SetAllChannelFlagState(1);
    EXPECT_EQ(ChannelFlags(helper), "111111111111");

    // Set before the first query: the load still runs and overrides the value.
    CNodeInfoHelper fresh(11);
    fresh.SetAllChannelFlagState(0);
    EXPECT_EQ(ChannelFlags(fresh), "111111111111");
}

TEST_F(NodeInfoHelperTest, AudioAndPtzControlAreReadAfreshEachCall)
{
    const struct {
        // A missing element means 0 for audio but 1 for PTZ. An element that is there without a
        // number in it reads as 0 for either, and a 2 is handed on unchanged, so the PTZ answer is
        // not a plain yes or no.
        const char* text;
        signed char audio;
        signed char ptz;
    } cases[] = {
        {"", 0, 1},
        {"<AUDIO>1</AUDIO><PTZEnable>0</PTZEnable>", 1, 0},
        {"<PTZEnable>2</PTZEnable><AUDIO>0</AUDIO>", 0, 2},
        {"<AUDIO>x</AUDIO><PTZEnable></PTZEnable>", 0, 0},
        {"not xml", 0, 1},
    };
    // One helper serves all rows on purpose: unlike the flags, these two answers must follow the
    // text as it changes.
    CNodeInfoHelper helper(11);
    for (const auto& c : cases) {
        SetText(11, c.text);
        EXPECT_EQ(helper.SupportAudioCtrl(), c.audio) << c.text;
        EXPECT_EQ(helper.SupportPTZCtrl(), c.ptz) << c.text;
    }
    SetText(1, "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>");
    CNodeInfoHelper device(1);
    // Both elements say 1, yet a device node answers 0, since these questions apply to channels.
    EXPECT_EQ(device.SupportAudioCtrl(), 0);
    EXPECT_EQ(device.SupportPTZCtrl(), 0);
}

TEST_F(NodeInfoHelperTest, MultiChannelPlayFollowsTheDeviceType)
{
    const struct {
        // The question goes to a channel, but its device's type decides: 0x102 and 0x104 play
        // several channels, 0x103 and 0x105 do not.
        unsigned int channel;
        signed char answer;
    } cases[] = {{11, 1}, {21, 0}, {31, 1}, {41, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CNodeInfoHelper(c.channel).SupportMultiChPlay(), c.answer) << c.channel;
}

TEST(DeviceTypeNames, ExactlyFourTypesHaveAName)
{
    // This test does not use the fixture, so it has to load and release the language resources
    // itself.
    LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    EXPECT_EQ(CGetStringByNodeType::GetStringByNodeType(0x102), LANGUAGE_SRC_GetResourceString("IDCS_BEX_DVR"));
    EXPECT_EQ(CGetStringByNodeType::GetStringByNodeType(0x103), LANGUAGE_SRC_GetResourceString("IDCS_BEX_IPC"));
    EXPECT_EQ(CGetStringByNodeType::GetStringByNodeType(0x105),
              LANGUAGE_SRC_GetResourceString("IDCS_OTHER_DEVICE_TYPE"));
    EXPECT_EQ(CGetStringByNodeType::GetStringByNodeType(0x106),
              LANGUAGE_SRC_GetResourceString("IDCS_OTHER_DEVICE_TYPE2"));
    // Without this check the comparisons above would also hold if both sides were empty because no
    // resources had been loaded.
    EXPECT_FALSE(CGetStringByNodeType::GetStringByNodeType(0x102).isEmpty());
    // 0x104 has no name here, although the fixture uses it as the type of device 3.
    for (int type : {0x104, 0x107, 0x101, 0})
        EXPECT_TRUE(CGetStringByNodeType::GetStringByNodeType(type).isEmpty()) << type;
    LANGUAGE_SRC_Quit();
}

} // namespace
