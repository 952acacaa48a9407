/*
 * Drives the account and rights store behind the OSPRY calls: packs of user and right records go
 * in through OSPRY_UpdateNodeInfo, and iterators hand out the account nodes that the tests read
 * back. The store is shared by the whole process, so the fixture empties it around each test. Most
 * updates go through two helpers that put one block in one pack, which makes each helper call one
 * update. Tests that need several blocks in one update, malformed blocks or a second thread build
 * their packs themselves.
 */
#include "platform/ospry/Ospry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/pwhash/PwHash.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

using CONFIGPACK_STRUCT::_node_access_rights;
using CONFIGPACK_STRUCT::_user_info;
using TEST_PACK::AddBlock;
using TEST_PACK::ADD;
using TEST_PACK::DEL;
using TEST_PACK::MOD;

namespace {

constexpr uint32_t USERS = CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO;
constexpr uint32_t RIGHTS = CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS;

// The record is zeroed first and each copy stops one byte short of its field, so both strings stay
// terminated and longer text is cut. What is not passed in, such as the lock flag or the MAC
// bytes, stays 0.
_user_info User(uint32_t id, const char* name, uint8_t level, const char* password = "")
{
    _user_info u{};
    u.userID = id;
    u.userLevel = level;
    std::strncpy(u.name, name, sizeof(u.name) - 1);
    std::strncpy(u.password, password, sizeof(u.password) - 1);
    return u;
}

_node_access_rights Right(uint32_t user, uint32_t node, uint64_t mask)
{
    return {user, node, mask};
}

// The pack is destroyed on return, so whatever a later read finds must be held by the store
// itself.
void ApplyUsers(uint16_t op, const std::vector<_user_info>& users)
{
    CConfigPack pack;
    AddBlock(pack, USERS, op, users);
    OSPRY_UpdateNodeInfo(&pack);
}

void ApplyRights(uint16_t op, const std::vector<_node_access_rights>& rights)
{
    CConfigPack pack;
    AddBlock(pack, RIGHTS, op, rights);
    OSPRY_UpdateNodeInfo(&pack);
}

std::string NameOf(CUserNode* user)
{
    if (!user)
        return "<none>";
    char buffer[128] = {};
    EXPECT_TRUE(user->GetAccountName(buffer, sizeof(buffer)));
    return buffer;
}

// An unknown account gives a map with the single entry 0xFFFFFFFF to 0, which cannot be mistaken
// for the empty map of an account without entries. The map is returned by value and so outlives
// the iterator.
NodeRightMap RightsOf(uint32_t id)
{
    CUserIterator it(id);
    CUserNode* user = it.GetNext();
    return user ? user->GetNodeRightMap() : NodeRightMap{{0xFFFFFFFF, 0}};
}

class OspryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSPRY_Initial(0x1201);
        ONLINEOSPRY_SetVirtualIDLimits(10, 10000000);
        // Quit comes last so that the test starts without accounts left by an earlier one. The
        // tests then apply packs without another OSPRY_Initial, so the store has to accept updates
        // after a Quit.
        OSPRY_Quit();
    }
    void TearDown() override { OSPRY_Quit(); }
};

TEST_F(OspryTest, AccountDataAndLevels)
{
    _user_info full = User(7, "alice", 4, "stored-form");
    std::strcpy(full.email, "a@b.c");
    std::strcpy(full.tel, "0123456789");
    std::strcpy(full.description, "night shift");
    full.lockFlag = 1;
    full.rightsCtrlEnable = 1;
    full.macLimited = 1;
    const unsigned char mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    // The account's MAC address travels in the first six bytes of reserved0, and GetLimitedMAC has
    // to give back the same bytes.
    std::memcpy(full.reserved0, mac, 6);
    ApplyUsers(ADD, {full, User(8, "bob", 2), User(9, "root", 5)});

    CUserIterator it(7u);
    CUserNode* alice = it.GetNext();
    ASSERT_NE(alice, nullptr);
    EXPECT_EQ(alice->GetID(), 7u);
    EXPECT_EQ(alice->GetUserLevel(), 4);
    char text[512];
    ASSERT_TRUE(alice->GetAccountPSW(text, 128));
    EXPECT_STREQ(text, "stored-form");
    ASSERT_TRUE(alice->GetEmail(text, 128));
    EXPECT_STREQ(text, "a@b.c");
    ASSERT_TRUE(alice->GetPhoneNum(text, 32));
    EXPECT_STREQ(text, "0123456789");
    // A size of 5 leaves room for four characters and the terminator: "0123456789" is cut to
    // "0123" and the call still succeeds. Size 0, tried on the description below, cannot even hold
    // the terminator and has to fail.
    ASSERT_TRUE(alice->GetPhoneNum(text, 5));
    EXPECT_STREQ(text, "0123");
    ASSERT_TRUE(alice->GetDescription(text, 512));
    EXPECT_STREQ(text, "night shift");
    EXPECT_FALSE(alice->GetDescription(text, 0));
    EXPECT_TRUE(alice->IsLock());
    EXPECT_TRUE(alice->IsEnableRightCtrl());
    EXPECT_TRUE(alice->IsLimited());
    EXPECT_EQ(std::memcmp(alice->GetLimitedMAC(), mac, 6), 0);
    // Comparing the raw bytes of the whole record means that a store which rewrites any field,
    // even an unused one, fails here.
    EXPECT_EQ(std::memcmp(&alice->GetUserInfo(), &full, sizeof(full)), 0);

    // Exactly one of the three answers is true for each account: level 5 is super administrator
    // and is not counted by IsOnlyAdmin, level 4 is administrator, level 2 is operator.
    struct Level {
        uint32_t id;
        bool super, admin, op;
    } levels[] = {{7, false, true, false}, {8, false, false, true}, {9, true, false, false}};
    for (const Level& l : levels) {
        CUserIterator one(l.id);
        CUserNode* user = one.GetNext();
        ASSERT_NE(user, nullptr) << l.id;
        EXPECT_EQ(user->IsSuperAdmin(), l.super) << l.id;
        EXPECT_EQ(user->IsOnlyAdmin(), l.admin) << l.id;
        EXPECT_EQ(user->IsOperator(), l.op) << l.id;
    }
    CUserIterator bob(8u);
    CUserNode* b = bob.GetNext();
    EXPECT_FALSE(b->IsLock());
    EXPECT_FALSE(b->IsEnableRightCtrl());
    EXPECT_FALSE(b->IsLimited());
}

TEST_F(OspryTest, TextFieldsWithoutTerminatorStayBounded)
{
    _user_info u = User(3, "", 2);
    // User() always leaves a terminator, so the field is overwritten directly. The output buffer
    // is larger than the field, so only the field's own width can stop the copy: 64 characters for
    // the name and 16 for the phone number, without running on into the next member.
    std::memset(u.name, 'n', sizeof(u.name)); // no NUL in the field
    std::memset(u.tel, '5', sizeof(u.tel));
    ApplyUsers(ADD, {u});
    CUserIterator it(3u);
    CUserNode* user = it.GetNext();
    ASSERT_NE(user, nullptr);
    char name[128];
    ASSERT_TRUE(user->GetAccountName(name, sizeof(name)));
    EXPECT_EQ(std::string(name), std::string(64, 'n'));
    char tel[128];
    ASSERT_TRUE(user->GetPhoneNum(tel, sizeof(tel)));
    EXPECT_EQ(std::string(tel), std::string(16, '5'));
}

TEST_F(OspryTest, CheckPasswordVerifiesHashesAndOldClearTexts)
{
    // The test cost covers only the making of this one hash. It is reset before the first check,
    // so verifying must not depend on the cost then in force, and before the assertion, so a
    // failed Make does not leave it set for later tests.
    ASSERT_TRUE(PwHash::SetCostForTests(1, 1));
    const auto hash = PwHash::Make("pw1");
    PwHash::ResetCost();
    ASSERT_TRUE(hash.has_value());
    ApplyUsers(ADD, {User(1, "hashed", 5, hash->c_str()), User(2, "legacy", 2, "old")});
    CUserIterator hashed("hashed");
    CUserNode* h = hashed.GetNext();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->CheckPassword("pw1"));
    EXPECT_FALSE(h->CheckPassword("PW1"));
    EXPECT_FALSE(h->CheckPassword(hash->c_str())); // the stored form is not a password
    EXPECT_FALSE(h->CheckPassword(nullptr));
    char stored[128];
    h->GetAccountPSW(stored, sizeof(stored));
    EXPECT_EQ(std::string(stored), *hash);

    CUserIterator legacy("legacy");
    CUserNode* l = legacy.GetNext();
    ASSERT_NE(l, nullptr);
    // This record holds the password itself, not a hash. It still has to be accepted, with upper
    // and lower case kept apart.
    EXPECT_TRUE(l->CheckPassword("old"));
    EXPECT_FALSE(l->CheckPassword("Old"));
}

TEST_F(OspryTest, RightChecksOfAccounts)
{
    ApplyUsers(ADD, {User(1, "root", 5), User(2, "op", 2), User(4, "admin", 4), User(6, "imported", 4),
                     User(7, "old-op", 2)});
    // An entry whose node equals the account's own ID holds its system rights, such as node 2 for
    // account 2; the others are rights on ordinary nodes. Account 7 is an operator with a wider
    // system entry than account 2, to show which stored bits count at that level. Account 1 gets
    // no entry at all.
    ApplyRights(ADD, {Right(2, 2, 0x41), Right(2, 500, 0x6), Right(2, 501, 0), Right(4, 4, 0x8DF),
                      Right(6, 6, ~0ull), Right(7, 7, 0x847)});
    // As a mask, all ones is passed only by the super administrator: account 6 has every bit
    // stored and still fails, while account 1 passes without an entry.
    const unsigned long long ALL = ~0ull;
    // Here check is the answer expected from CheckNodeRight, which needs every bit of the mask:
    // with 0x6 stored on node 500, mask 0x6 passes and 0x7 fails for its lowest bit. The other
    // answer, has, belongs to HasNodeRight, which takes no mask and asks for any right at all. The
    // two can differ: mask 0 on node 999 asks for nothing and passes, though the account has no
    // right there.
    struct Case {
        const char* name;
        uint32_t user, node;
        unsigned long long mask;
        bool check, has;
    } cases[] = {
        {"super admin holds every right", 1, 12345, 0x3F, true, true},
        {"super admin on its own ID", 1, 1, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, true, true},
        {"system entry bit", 2, 2, RIGHT_TYPE_DEF::SYSTEM_RIGHT_BROADCAST, true, true},
        {"system entry other bit", 2, 2, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, false, true},
        {"multi-bit mask all held", 2, 500, 0x6, true, true},
        {"multi-bit mask partly held", 2, 500, 0x7, false, true},
        {"mask 0 on a node without right", 2, 999, 0, true, false},
        {"mask 0 on a zero entry", 2, 501, 0, true, false},
        {"zero entry", 2, 501, 0x2, false, false},
        {"node unknown to the node manager", 2, 999, 0x2, false, false},
        {"administrator system rights", 4, 4, RIGHT_TYPE_DEF::SYSTEM_RIGHT_ALARM_MANAGE, true, true},
        {"other account's entry", 4, 500, 0x2, false, false},
        {"all ones: administrator holding every bit", 6, 6, ALL, false, true},
        {"all ones: super admin", 1, 1, ALL, true, true},
        {"all ones: operator", 2, 2, ALL, false, true},
        {"operator's imported manager bit", 7, 7, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, false, true},
        {"operator's imported log bit", 7, 7, RIGHT_TYPE_DEF::SYSTEM_RIGHT_LOG, true, true},
        {"administrator keeps manager bits", 4, 4, RIGHT_TYPE_DEF::SYSTEM_RIGHT_DEVICE_MANAGE, true, true},
    };
    for (const Case& c : cases) {
        CUserIterator it(c.user);
        CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr) << c.name;
        EXPECT_EQ(user->CheckNodeRight(c.node, c.mask), c.check) << c.name;
        EXPECT_EQ(user->HasNodeRight(c.node), c.has) << c.name;
    }
    // A caller whose iterator finds no user answers no right.
    CUserIterator unknown(77u);
    EXPECT_FALSE(unknown.HasUser());
    EXPECT_EQ(unknown.GetNext(), nullptr);
}

TEST_F(OspryTest, HasPasswordFollowsTheStoredForm)
{
    // An account without a password can be stored as empty text or as the hash of an empty string,
    // so a filled field alone does not prove that there is a password. The strings from Make live
    // until the end of this statement and User copies them, so the pointers are still valid when
    // read.
    ApplyUsers(ADD, {User(1, "empty-clear", 2, ""), User(2, "clear", 2, "pw"),
                     User(3, "empty-hash", 2, PwHash::Make("")->c_str()), User(4, "hash", 2, PwHash::Make("x")->c_str())});
    const bool expected[] = {false, true, false, true};
    for (unsigned int id = 1; id <= 4; ++id) {
        CUserIterator it(id);
        CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->HasPassword(), expected[id - 1]) << id;
        EXPECT_EQ(user->HasPassword(), expected[id - 1]) << id; // the kept answer
    }
}

TEST_F(OspryTest, PacksApplyByKeys)
{
    TEST_PACK::CountingObserver observer;
    OSPRY_AddUpdateObserver(&observer);
    EXPECT_EQ(observer.added, 1);
    EXPECT_NE(observer.lastSource, nullptr);

    ApplyUsers(ADD, {User(1, "a", 2), User(2, "b", 2)});
    ApplyRights(ADD, {Right(1, 100, 0x1), Right(1, 101, 0x2), Right(2, 100, 0x4)});
    // The observer is told once for each pack, not for each record: two packs with five records
    // give 2.
    EXPECT_EQ(observer.completed, 2);
    EXPECT_EQ(RightsOf(1), (NodeRightMap{{100, 0x1}, {101, 0x2}}));

    // The steps run in this order on one store and build on each other: the right for account 3
    // arrives first and has to wait for the account that the next step adds. Records in delete
    // steps only need their keys, so their names and masks are left empty or 0.
    struct Step {
        const char* name;
        uint32_t item;
        uint16_t op;
        std::vector<_user_info> users;
        std::vector<_node_access_rights> rights;
        // True when the step changes the store, which is when one completed call is due. Changing
        // or deleting an unknown key and using an undefined operator change nothing and must stay
        // silent.
        bool told;
    } steps[] = {
        {"modify user", USERS, MOD, {User(1, "a2", 4)}, {}, true},
        {"modify unknown user", USERS, MOD, {User(9, "x", 2)}, {}, false},
        {"modify right", RIGHTS, MOD, {}, {Right(1, 101, 0x20)}, true},
        {"modify unknown right", RIGHTS, MOD, {}, {Right(1, 555, 0x20)}, false},
        {"delete right", RIGHTS, DEL, {}, {Right(1, 100, 0)}, true},
        {"delete unknown right", RIGHTS, DEL, {}, {Right(2, 101, 0)}, false},
        {"right before its account", RIGHTS, ADD, {}, {Right(3, 100, 0x8)}, true},
        {"account joins its rights", USERS, ADD, {User(3, "c", 2)}, {}, true},
        {"delete account", USERS, DEL, {User(2, "", 0)}, {}, true},
        {"bad operator", USERS, 9, {User(1, "zz", 2)}, {}, false},
    };
    for (const Step& s : steps) {
        const int before = observer.completed;
        CConfigPack pack;
        if (s.item == USERS)
            AddBlock(pack, USERS, s.op, s.users);
        else
            AddBlock(pack, RIGHTS, s.op, s.rights);
        OSPRY_UpdateNodeInfo(&pack);
        EXPECT_EQ(observer.completed - before, s.told ? 1 : 0) << s.name;
    }
    CUserIterator one(1u);
    CUserNode* a = one.GetNext();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(NameOf(a), "a2");
    EXPECT_EQ(a->GetUserLevel(), 4);
    // Of the two entries added at the start, 100 was deleted and 101 went from 0x2 to 0x20.
    // Modifying the unknown node 555 must not have created an entry.
    EXPECT_EQ(RightsOf(1), (NodeRightMap{{101, 0x20}}));
    EXPECT_EQ(RightsOf(3), (NodeRightMap{{100, 0x8}}));
    EXPECT_FALSE(CUserIterator(2u).HasUser());
    EXPECT_FALSE(CUserIterator(9u).HasUser());

    // The deleted account's entries stay and come back with it, as the table keeps them.
    ApplyUsers(ADD, {User(2, "b", 2)});
    EXPECT_EQ(RightsOf(2), (NodeRightMap{{100, 0x4}}));
    OSPRY_DelUpdateObserver(&observer);
    ApplyUsers(ADD, {User(5, "e", 2)});
    EXPECT_EQ(observer.added, 1);
}

TEST_F(OspryTest, IteratorsWalkASnapshotByIdAndName)
{
    ApplyUsers(ADD, {User(3, "carol", 2), User(1, "alice", 4), User(2, "bob", 2)});
    // Both iterators are made before the delete and the rename, and have to keep showing what they
    // found then: bob is still there and alice has her old name. The walk goes by ID, so the pack
    // order 3, 1, 2 comes out as 1, 2, 3.
    CAllUserIterator all;
    CUserIterator byName("bob");
    ApplyUsers(DEL, {User(2, "", 0)});
    ApplyUsers(MOD, {User(1, "alice2", 4)});

    std::string names;
    while (all.HasUser())
        names += NameOf(all.GetNext()) + " ";
    EXPECT_EQ(names, "alice bob carol ");
    EXPECT_EQ(all.GetNext(), nullptr);
    EXPECT_EQ(NameOf(byName.GetNext()), "bob");

    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{"alice2", "alice2"}, {"alice", "<none>"}, {"ALICE2", "<none>"}, {"bob", "<none>"},
                 {"", "<none>"},       {"carol", "carol"}};
    // Iterators made now see the current state. A name matches only in full and in the same case,
    // the name before the rename and the deleted account are gone, and an empty name finds nobody.
    for (const Case& c : cases) {
        CUserIterator it(c.name);
        EXPECT_EQ(NameOf(it.GetNext()), c.expected) << c.name;
    }
    CUserIterator none(static_cast<const char*>(nullptr));
    EXPECT_FALSE(none.HasUser());
    // Without an argument the iterator walks all accounts; after the delete these are alice2 and
    // carol.
    CUserIterator fresh;
    int count = 0;
    while (fresh.GetNext())
        ++count;
    EXPECT_EQ(count, 2);
}

TEST_F(OspryTest, SkipsAddressedAndLyingBlocks)
{
    TEST_PACK::CountingObserver observer;
    OSPRY_AddUpdateObserver(&observer);
    TEST_PACK::LogCapture log;
    CConfigPack pack;
    // The record itself is well formed; only its destination keeps it from being applied.
    AddBlock(pack, USERS, ADD, std::vector<_user_info>{User(1, "a", 2)}, /*destination*/ 5);
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = RIGHTS;
    head.operatorType = ADD;
    head.recordCount = 1;
    head.recordSize = 60; // the whole block size, not the record's
    head.dataLength = 60;
    TEST_PACK::AddRawBlock(pack, head, 60);
    head.itemID = USERS;
    head.recordSize = sizeof(_user_info);
    head.recordCount = 2;
    head.dataLength = sizeof(_user_info); // two records claimed in one record's room
    TEST_PACK::AddRawBlock(pack, head, sizeof(_user_info));
    OSPRY_UpdateNodeInfo(&pack);
    EXPECT_FALSE(CAllUserIterator().HasUser());
    // Three blocks but two messages: the two malformed blocks are reported, while the one for
    // another destination is passed over quietly.
    EXPECT_EQ(log.Texts().size(), 2u);
    // A pack from which no block is applied must not be announced as an update.
    EXPECT_EQ(observer.completed, 0);
    OSPRY_DelUpdateObserver(&observer);
}

TEST_F(OspryTest, ExportRoundTripsAndSplits)
{
    ApplyUsers(ADD, {User(1, "a", 5), User(2, "b", 2)});
    // More than the 65535 records that fit in one block, so both the import and the export have to
    // split the rights.
    constexpr uint32_t kRights = 70000;
    std::vector<_node_access_rights> many;
    // Each node gets its own number as mask, node 1001 gets 1 and node 71000 gets 70000, so an
    // entry lost, swapped or repeated at the block boundary shows in the comparison.
    for (uint32_t node = 1; node <= kRights; ++node)
        many.push_back(Right(2, 1000 + node, node));
    CConfigPack in;
    AddBlock(in, RIGHTS, ADD, std::vector<_node_access_rights>(many.begin(), many.begin() + 65535));
    AddBlock(in, RIGHTS, ADD, std::vector<_node_access_rights>(many.begin() + 65535, many.end()));
    // The export has to carry this entry too, although no user record belongs to it; adding
    // account 8 at the end brings it to light.
    AddBlock(in, RIGHTS, ADD, std::vector<_node_access_rights>{Right(8, 1, 0x41)}); // no account
    OSPRY_UpdateNodeInfo(&in);

    CConfigPack exported;
    ASSERT_TRUE(OSPRY_GetAllUserInfo(exported));
    std::vector<int> sizes;
    const auto rights = TEST_PACK::RecordsOf<_node_access_rights>(exported, RIGHTS, &sizes);
    // 70000 entries of account 2 and one of account 8 make 70001: a full block of 65535 and a
    // second one of 4466. With the single block of users that makes the three blocks counted
    // below.
    EXPECT_EQ(sizes, (std::vector<int>{65535, int(kRights) + 1 - 65535}));
    EXPECT_EQ(TEST_PACK::RecordsOf<_user_info>(exported, USERS).size(), 2u);
    CConfigPack::BlockInfoList blocks;
    exported.GetConfigDataList(blocks);
    EXPECT_EQ(blocks.size(), 3u);

    // This copy is taken before the Quit, because afterwards the store has nothing left to compare
    // the import with.
    const NodeRightMap before = RightsOf(2);
    OSPRY_Quit();
    EXPECT_FALSE(CAllUserIterator().HasUser());
    OSPRY_UpdateNodeInfo(&exported);
    EXPECT_EQ(RightsOf(2), before);
    EXPECT_EQ(RightsOf(2).size(), size_t(kRights));
    ApplyUsers(ADD, {User(8, "h", 2)});
    EXPECT_EQ(RightsOf(8), (NodeRightMap{{1, 0x41}}));
}

// Readers on one thread while another applies packs: every node read is whole.
TEST_F(OspryTest, ReadersSeeWholeAccountsWhilePacksApply)
{
    ApplyUsers(ADD, {User(1, "even", 2)});
    ApplyRights(ADD, {Right(1, 1, 0x41)});
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (uint32_t i = 0; !stop; ++i) {
            CConfigPack pack;
            const bool odd = i % 2;
            // Both blocks go into one pack, so a reader may see "even", level 2 and 0x41, or
            // "odd", level 4 and 0x8DF, but no mixture of the two. Separate packs would allow a
            // new name with old rights.
            AddBlock(pack, USERS, MOD, std::vector<_user_info>{User(1, odd ? "odd" : "even", odd ? 4 : 2)});
            AddBlock(pack, RIGHTS, MOD, std::vector<_node_access_rights>{Right(1, 1, odd ? 0x8DF : 0x41)});
            OSPRY_UpdateNodeInfo(&pack);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // A new iterator in each pass picks up the current state, and everything checked in that
        // pass is read from the one node it returns.
        CUserIterator it(1u);
        CUserNode* user = it.GetNext();
        ASSERT_NE(user, nullptr);
        const std::string name = NameOf(user);
        ASSERT_EQ(user->IsOnlyAdmin(), name == "odd");
        // Name and rights of one node belong to the same pack.
        ASSERT_EQ(user->CheckNodeRight(1, 0x800), name == "odd") << i;
        // 0x8DF contains both bits of 0x41, so this holds whichever pack was applied last; only
        // bit 0x800 tells the two apart.
        ASSERT_TRUE(user->CheckNodeRight(1, 0x41));
    }
    stop = true;
    writer.join();
}

} // namespace
