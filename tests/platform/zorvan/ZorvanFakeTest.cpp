// The recording double: the log, the answers it is told to give, and the callbacks it fires.
#include <gtest/gtest.h>

#include "platform/zorvan/fake/zorvan_fake.h"

namespace {

// The double keeps its log, its prepared answers and its callbacks in global state. Without the
// reset, calls from an earlier test would turn up in Names().
class ZorvanFakeTest : public ::testing::Test {
protected:
    void SetUp() override { zorvan_fake::Reset(); }
};

// The callbacks are lambdas without captures, so they reach these counters through the user
// pointer given at registration.
struct Seen {
    int display = 0, draw = 0, write = 0, capture = 0;
    int lastPort = 0;
};

} // namespace

TEST_F(ZorvanFakeTest, LogsEveryCallWithItsArgumentsInOrder)
{
    int port = 0;
    ASSERT_TRUE(ZORVAN_CreatePort(port));
    EXPECT_EQ(port, 1);
    ZORVAN_SetStreamOpenMode(port, 2);
    const uint8_t packet[3] = {1, 2, 3};
    ZORVAN_InputData(port, packet, 3);
    ZORVAN_ShowText(port, "text");
    const tagRECT r{1, 2, 3, 4};
    ZORVAN_SetDisplayRegion(port, 0, &r, nullptr, true);
    EXPECT_EQ(zorvan_fake::Names(),
              (std::vector<std::string>{"ZORVAN_CreatePort", "ZORVAN_SetStreamOpenMode",
                                        "ZORVAN_InputData", "ZORVAN_ShowText",
                                        "ZORVAN_SetDisplayRegion"}));
    const auto calls = zorvan_fake::Calls();
    EXPECT_EQ(calls[1].args, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(calls[2].data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(calls[3].text, "text");
    // The arguments are flattened into numbers: port 1, region 0, the four sides of the rectangle,
    // 0 for the null pointer and 1 for true.
    EXPECT_EQ(calls[4].args, (std::vector<int64_t>{1, 0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(ZorvanFakeTest, AnswersAsTold)
{
    // The number is used up call by call: two inputs are refused and the third is accepted.
    zorvan_fake::RefuseInputData(2);
    const uint8_t b[1] = {0};
    EXPECT_FALSE(ZORVAN_InputData(1, b, 1));
    EXPECT_FALSE(ZORVAN_InputData(1, b, 1));
    EXPECT_TRUE(ZORVAN_InputData(1, b, 1));

    // Starting from 5 shows that a failed create writes 0 into the port.
    int port = 5;
    zorvan_fake::FailCreatePort(true);
    EXPECT_FALSE(ZORVAN_CreatePort(port));
    EXPECT_EQ(port, 0);

    zorvan_fake::FailPlaySound(true);
    EXPECT_FALSE(ZORVAN_PlaySound(1));

    int w = 0, h = 0;
    zorvan_fake::SetPictureSize(352, 288);
    ASSERT_TRUE(ZORVAN_GetPictureSize(1, w, h));
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);
    zorvan_fake::FailGetPictureSize(true);
    EXPECT_FALSE(ZORVAN_GetPictureSize(1, w, h));

    uint8_t out[4];
    int n = 0;
    const uint8_t pcm[10] = {};
    EXPECT_TRUE(ZORVAN_AudioEncode(1, pcm, 8, out, 4, n));
    // The encoded size is half the input: 8 bytes give 4, which just fills the buffer, while 10
    // bytes would need 5 and are refused.
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(ZORVAN_AudioEncode(1, pcm, 10, out, 4, n)) << "the result exceeds the capacity";
}

TEST_F(ZorvanFakeTest, FiresTheRegisteredCallbacks)
{
    Seen seen;
    // With no callback registered for the port, firing answers false.
    EXPECT_FALSE(zorvan_fake::FireDisplay(3, FRAME_TYPE{}, FRAME_INFO{}));
    ZORVAN_SetDisplayCBFun(3, [](int p, const FRAME_TYPE&, const FRAME_INFO&, void* u) {
        static_cast<Seen*>(u)->display++;
        static_cast<Seen*>(u)->lastPort = p;
    }, &seen);
    ZORVAN_SetDrawFun(3, [](int, void*, void* u) { static_cast<Seen*>(u)->draw++; }, &seen);
    ZORVAN_SetWriteFileCBFun(3, [](int, const FRAME_TYPE&, const _file_time&, void* u) {
        static_cast<Seen*>(u)->write++;
    }, &seen);
    // The format is filled in by the call: it goes in zeroed and comes back with a rate of 8000.
    tWAVEFORMATEX f{};
    ASSERT_TRUE(ZORVAN_StartAudioCapture(3, [](int, const void*, int, void* u) {
        static_cast<Seen*>(u)->capture++;
    }, &seen, 0, f));
    EXPECT_EQ(f.nSamplesPerSec, 8000u);
    EXPECT_TRUE(zorvan_fake::FireDisplay(3, FRAME_TYPE{}, FRAME_INFO{}));
    EXPECT_TRUE(zorvan_fake::FireDraw(3, nullptr));
    EXPECT_TRUE(zorvan_fake::FireWrite(3, FRAME_TYPE{}, _file_time{0}));
    const uint8_t pcm[640] = {};
    EXPECT_TRUE(zorvan_fake::FireCapture(3, pcm, 640));
    // Each of the four kinds fired once; the refused FireDisplay before the registration must not
    // count.
    EXPECT_EQ(seen.display + seen.draw + seen.write + seen.capture, 4);
    EXPECT_EQ(seen.lastPort, 3);
    ZORVAN_DestroyPort(3);
    EXPECT_FALSE(zorvan_fake::FireDisplay(3, FRAME_TYPE{}, FRAME_INFO{})) << "forgotten with the port";
}
