// The rights value of the account pages: its own operations and its blocks, byte for byte.
#include "corvane/users/Rights.h"

#include <gtest/gtest.h>

#include "tests/corvane/users/UsersFixture.h"

using namespace users_test;

namespace {

// Returns a copy of the bytes of one rights block, counted from 0 in pack order. The index has to
// be below the number of blocks, as std::advance does not check the end of the list.
std::vector<unsigned char> BlockBytes(const CConfigPack& pack, int index)
{
    CConfigPack::BlockInfoList list;
    pack.GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, list);
    auto it = list.begin();
    std::advance(it, index);
    return std::vector<unsigned char>(it->pBuf, it->pBuf + it->nLen);
}

} // namespace

TEST(CRightsValue, MakesOneBlockPerEntryAndItsAddressedCopy)
{
    CRights rights(5u, 0x2ull);
    rights.SetNodeRight(9, 0x41);
    CConfigPack pack;
    // Two entries, each written once plain and once addressed to user 9, give four blocks of 60
    // bytes, 240 in all. The last argument asks for the addressed copies; with 0 below, only the
    // two plain blocks (120 bytes) remain.
    EXPECT_TRUE(rights.RightMakePack(9, CONFIGPACK_STRUCT::OPERATOR_ADD, pack, 1));
    EXPECT_EQ(pack.GetBlockBufLen(), 240u);
    const std::vector<unsigned char> first = BlockBytes(pack, 0);
    // The numbers are little-endian: 0x02, 0x05 reads as 0x0502, which is 1282. The header takes
    // 36 bytes and the record 24 (0x18), so the destination starts at byte 28, the user at 36, the
    // node at 44 and the mask at 52.
    const std::vector<unsigned char> expected = {
        0x02, 0x05, 0, 0, 0, 0, 0, 0, // item 1282
        0x01, 0x00, 0x02, 0x00,       // one record, add
        0x18, 0, 0, 0, 0, 0, 0, 0,    // record size
        0x18, 0, 0, 0, 0, 0, 0, 0,    // data length
        0, 0, 0, 0, 0, 0, 0, 0,       // destination
        0x09, 0, 0, 0, 0, 0, 0, 0,    // user
        0x05, 0, 0, 0, 0, 0, 0, 0,    // node
        0x02, 0, 0, 0, 0, 0, 0, 0,    // mask
    };
    EXPECT_EQ(first, expected);
    // (node, destination) in order.
    const std::pair<unsigned char, unsigned char> order[] = {{5, 0}, {5, 9}, {9, 0}, {9, 9}};
    // Comparing only the lowest byte of node and destination is enough, since the IDs used here
    // are below 256.
    for (int i = 0; i < 4; ++i) {
        const std::vector<unsigned char> b = BlockBytes(pack, i);
        ASSERT_EQ(b.size(), 60u);
        EXPECT_EQ(b[44], order[i].first) << i;
        EXPECT_EQ(b[28], order[i].second) << i;
    }

    CConfigPack plain;
    rights.RightMakePack(9, CONFIGPACK_STRUCT::OPERATOR_MODIFY, plain, 0);
    EXPECT_EQ(plain.GetBlockBufLen(), 120u);
    CConfigPack none;
    // No entries is not an error: the call succeeds and adds no block.
    EXPECT_TRUE(CRights().RightMakePack(9, CONFIGPACK_STRUCT::OPERATOR_ADD, none, 1));
    EXPECT_EQ(none.GetBlockBufLen(), 0u);
}

TEST(CRightsValue, CopiesListsAndDirectEntries)
{
    CRights a(3u, 0x6ull);
    a.SetNodeRight(7, 0);
    CRights b(a);
    // Changes a after b was copied from it, so b has to keep 0x6 for node 3 while c, assigned
    // later, gets 0x1.
    a.SetNodeRight(3, 0x1);
    CRights c;
    c = a;
    // Assigning to itself must not empty the entries, which the second GetRightsList below
    // confirms.
    c = c;
    // The stray entry 99 shows that GetRightsList replaces the map's contents and does not merge
    // into them.
    std::map<unsigned int, unsigned long long> list{{99, 1}};
    b.GetRightsList(list);
    EXPECT_EQ(list, (std::map<unsigned int, unsigned long long>{{3, 0x6}, {7, 0}}));
    c.GetRightsList(list);
    EXPECT_EQ(list, (std::map<unsigned int, unsigned long long>{{3, 0x1}, {7, 0}}));

    unsigned long long mask = 0xAB;
    EXPECT_FALSE(b.GetNodeDirectRight(42, mask));
    EXPECT_EQ(mask, 0xABu) << "an absent node leaves the variable";
    // A stored mask of 0 counts as an entry: the call returns true and writes 0, unlike the absent
    // node 42.
    EXPECT_TRUE(b.GetNodeDirectRight(7, mask));
    EXPECT_EQ(mask, 0u);
    b.RemoveNodeRight(7);
    b.RemoveNodeRight(1234);
    EXPECT_FALSE(b.GetNodeDirectRight(7, mask));
    b.RemoveAll();
    b.GetRightsList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(UsersTest, RightsFollowTheNodeTree)
{
    CUserIterator it(static_cast<unsigned int>(OPER));
    CRights rights(it.GetNext());
    // The system key is the account's own ID; the node manager does not know it.
    unsigned long long mask = 0;
    EXPECT_TRUE(rights.GetNodeRight(OPER, mask));
    EXPECT_EQ(mask, 0x41u);
    EXPECT_EQ(CRights(nullptr).Entries().size(), 0u);

    rights.SetNodeRight(AREA_SUB, 0x2);
    // The result is the part of the requested mask that is granted. The channel's own entry wins
    // over the area's 0x2, so the full 0x6 comes back; once it is removed, the area leaves 0x6 &
    // 0x2 = 0x2.
    EXPECT_EQ(rights.CheckNodeRights(0x6, CH_A1), 0x6u) << "own entry";
    rights.RemoveNodeRight(CH_A1);
    EXPECT_EQ(rights.CheckNodeRights(0x6, CH_A1), 0x2u) << "from its area";
    EXPECT_EQ(rights.CheckNodeRights(0x1C0, SENSOR), 0x1C0u) << "alarm input: its device";
    EXPECT_TRUE(rights.GetNodeRight(CH_FREE, mask)) << "channel in no area: its device";
    EXPECT_EQ(mask, 0x1C0u);
    rights.SetNodeRight(CH_FREE, 0);
    EXPECT_FALSE(rights.HasNodeRight(CH_FREE)) << "a zero entry stops inheritance";
    EXPECT_FALSE(rights.GetNodeRight(CH_B1, mask));
    // The mask still held 0x1C0, so this 0 was written by the failed call. GetNodeDirectRight
    // differs: it leaves the variable alone when it finds nothing.
    EXPECT_EQ(mask, 0u);
}
