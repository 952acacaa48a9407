// Interface selection through the listing seam, and the pairs made on it (loopback addresses).
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "pingwen/MulticastSocket.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <strings.h>

#include <cstring>

namespace pingwen_test {
namespace {

_TNICInfo Nic(const char* name, uint32_t state = 2, const char* address = "127.0.0.1")
{
    _TNICInfo n;
    std::strncpy(n.name, name, sizeof(n.name) - 1);
    n.state = state;
    if (address) {
        inet_pton(AF_INET, address, &n.address);
        n.hasAddress = true;
        inet_pton(AF_INET, "255.0.0.0", &n.mask);
        n.hasMask = true;
    }
    return n;
}

std::vector<std::string> Names(const std::vector<_TNICInfo>& list)
{
    std::vector<std::string> out;
    for (const _TNICInfo& n : list)
        out.push_back(n.name);
    return out;
}

TEST(PingwenListing, SelectionTable)
{
    const struct
    {
        const char* name;
        std::vector<_TNICInfo> list;
        std::vector<std::string> used;
    } cases[] = {
        {"all running with an address", {Nic("en0"), Nic("en1"), Nic("eth2")}, {"en0", "en1", "eth2"}},
        {"not running", {Nic("en0", 1), Nic("en1"), Nic("en2", 3)}, {"en1"}},
        {"no IPv4 address", {Nic("en0", 2, nullptr), Nic("en1")}, {"en1"}},
        {"a running bond restricts to bonds", {Nic("en0"), Nic("bond0"), Nic("eth1"), Nic("bond1")}, {"bond0", "bond1"}},
        {"a bond that does not run restricts nothing", {Nic("en0"), Nic("bond0", 1)}, {"en0"}},
        {"an interface listed twice", {Nic("en0"), Nic("en0", 2, "127.0.0.2"), Nic("en1")}, {"en0", "en1"}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(SelectUsableNICs(c.list)), c.used);
    }
}

TEST(PingwenListing, NamesFlagsAndOrder)
{
    const unsigned int ethernet = IFF_UP | IFF_RUNNING | IFF_MULTICAST;
    const struct { const char* name; unsigned int flags; bool listed; } names[] = {
        {"en0", ethernet, true},          {"enp3s0", ethernet, true},   {"eth1", ethernet, true},
        {"ETH2", ethernet, true},         {"bond0", ethernet, true},    {"Bond1", ethernet, true},
        {"wlan0", ethernet, false},       {"wlp2s0", ethernet, false},  {"br0", ethernet, false},
        {"virbr0", ethernet, false},      {"veth12", ethernet, false},  {"docker0", ethernet, false},
        {"lo", ethernet | IFF_LOOPBACK, false}, {"eth3", IFF_UP | IFF_RUNNING, false},
        {"en1", ethernet | IFF_LOOPBACK, false}, {"eth4", IFF_MULTICAST, true},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsListedInterface(n.name, n.flags), n.listed) << n.name;

    std::vector<_TNICInfo> list = {Nic("eth10"), Nic("eth2"), Nic("en1"), Nic("bond0"), Nic("eth1"), Nic("enp3s0"),
                                   Nic("eth")};
    // By the number at the end ("enp3s0" ends in 0; none sorts first), then by name.
    OrderNICs(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"eth", "bond0", "enp3s0", "en1", "eth1", "eth2", "eth10"}));
}

TEST(PingwenListing, InterfaceMatchIsExactAndBounded)
{
    char field[20];
    std::memset(field, 0, sizeof(field));
    std::strcpy(field, "en10");
    EXPECT_FALSE(IsMatchNIC("en1", field, sizeof(field)));
    EXPECT_TRUE(IsMatchNIC("en10", field, sizeof(field)));
    EXPECT_FALSE(IsMatchNIC("", field, sizeof(field)));
    std::memset(field, 'e', sizeof(field));  // unterminated
    EXPECT_FALSE(IsMatchNIC("eeeeeeeeeeeeeee", field, sizeof(field)));
}

TEST(PingwenListing, HostListingTakesOnlySearchedNamesInOrder)
{
    std::vector<_TNICInfo> list;
    ASSERT_TRUE(Get_AllMacNIC_InfoEx(list, true));
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = list[i].name;
        EXPECT_TRUE(strncasecmp(name.c_str(), "en", 2) == 0 || strncasecmp(name.c_str(), "eth", 3) == 0 ||
                    strncasecmp(name.c_str(), "bond", 4) == 0)
            << name;
        EXPECT_TRUE(list[i].state == 1 || list[i].state == 2) << name;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(name, list[j].name);
    }
}

struct PairCase
{
    const char* name;
    std::vector<_TNICInfo> list;
    std::vector<std::string> pairs;
    int receiving;
};

TEST(PingwenListing, PairsOnTheListedInterfaces)
{
    const PairCase cases[] = {
        {"five usable entries give four pairs",
         {Nic("en0"), Nic("en1"), Nic("en2"), Nic("en3"), Nic("en4")},
         {"en0", "en1", "en2", "en3"},
         8},
        {"not running and without address get none",
         {Nic("en0", 1), Nic("en1", 2, nullptr), Nic("en2")},
         {"en2"},
         2},
        {"bond", {Nic("eth0"), Nic("bond0"), Nic("bond1")}, {"bond0", "bond1"}, 4},
        {"listed twice", {Nic("en0"), Nic("en0"), Nic("en1")}, {"en0", "en1"}, 4},
        // 192.0.2.1 is on no interface of the host: its sockets cannot be made; the others still are.
        {"one failing interface",
         {Nic("en0"), Nic("en1", 2, "192.0.2.1"), Nic("en2"), Nic("en3"), Nic("en4")},
         {"en0", "en2", "en3", "en4"},
         8},
        {"nothing usable", {Nic("en0", 1)}, {}, 0},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPingwen engine;
        engine.SetNicLister([&](std::vector<_TNICInfo>& out) {
            out = c.list;
            return true;
        });
        EXPECT_TRUE(engine.Initial());
        std::vector<std::string> pairs;
        for (int i = 0; i < engine.PairCount(); ++i)
            pairs.push_back(engine.PairName(i));
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(engine.ReceivingCount(), c.receiving);
        EXPECT_TRUE(engine.Quit());
        EXPECT_EQ(engine.PairCount(), 0);
        EXPECT_EQ(engine.ReceivingCount(), 0);
    }
}

TEST(PingwenListing, QuitTwiceAndInitialAgain)
{
    CPingwen engine;
    engine.SetNicLister([](std::vector<_TNICInfo>& out) {
        out = {Nic("en0"), Nic("en1")};
        return true;
    });
    engine.Initial();
    // Initial on an open engine re-opens without leaving threads behind.
    engine.Initial();
    EXPECT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.ReceivingCount(), 4);
    engine.Quit();
    engine.Quit();
    EXPECT_EQ(engine.PairCount(), 0);
    engine.Initial();
    EXPECT_EQ(engine.PairCount(), 2);
    EXPECT_EQ(engine.ReceivingCount(), 4);
    engine.Quit();
}

TEST(PingwenListing, FailedListingOpensNothingAndStillSucceeds)
{
    CPingwen engine;
    engine.SetNicLister([](std::vector<_TNICInfo>&) { return false; });
    EXPECT_TRUE(engine.Initial());
    EXPECT_EQ(engine.PairCount(), 0);
    EXPECT_TRUE(engine.SendTo_WhenSearch("x", 1));
}

} // namespace
} // namespace pingwen_test
