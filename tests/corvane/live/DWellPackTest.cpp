// Channel-group and scheme packs: blocks checked byte by byte, and each edit applied by the
// settings store with its notice; the name rules and the dwell-time choices.
#include <cstring>

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/DWellPackBuilder.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tests/corvane/config/ConfigFixture.h"

using namespace CONFIGPACK_STRUCT;
typedef CCfgItem_DWellSolution DW;
typedef CDWellPackBuilder B;

namespace {

// A decoded copy of one block that owns its name, so it stays usable without the pack's buffer.
// For a link, the name, kind and tailZero keep the zero values that Block b{} gives them.
struct Block {
    uint64_t itemID;
    uint16_t count, op;
    uint64_t recordSize, dataLength, destination;
    int length;
    uint64_t a, b;      // item: ID and dwell time; link: parent and child
    std::string name;   // item only
    unsigned kind;      // item only
    bool tailZero;      // item only: the 7 bytes after the kind
};

// Copies the value out instead of casting the pointer, because header fields start at offsets such
// as 12, 20 and 28, where an 8-byte read through a cast pointer would be misaligned.
template <class T>
T At(const char* p, size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Takes the blocks apart by fixed offsets rather than through the program's structs, so a change
// of layout there shows up here. One record is decoded per block; Shape() checks that the count is
// 1.
std::vector<Block> Blocks(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);
    std::vector<Block> out;
    for (const auto& info : list) {
        const char* p = info.pBuf;
        Block b{};
        b.itemID = At<uint64_t>(p, 0);
        b.count = At<uint16_t>(p, 8);
        b.op = At<uint16_t>(p, 10);
        b.recordSize = At<uint64_t>(p, 12);
        b.dataLength = At<uint64_t>(p, 20);
        b.destination = At<uint64_t>(p, 28);
        b.length = info.nLen;
        // The header is 8 + 2 + 2 + 8 + 8 + 8 = 36 bytes, so an item block is 36 + 88 = 124 bytes
        // long and a link block 36 + 16 = 52, the lengths Shape() expects.
        const char* r = p + 36;
        if (b.itemID == 0x20006) {
            b.a = At<uint64_t>(r, 0);
            // The name field runs from offset 8 to 72. The bound of 64 stops the search at the
            // field's end when a name fills it without a terminator, so the dwell time behind it
            // is not read as text.
            b.name.assign(r + 8, strnlen(r + 8, 64));
            b.b = At<uint64_t>(r, 72);
            b.kind = static_cast<unsigned char>(r[80]);
            b.tailZero = true;
            for (int i = 81; i < 88; ++i)
                b.tailZero = b.tailZero && r[i] == 0;
        } else {
            // Whatever is not an item is decoded as a link here; Shape() then insists that its ID
            // is 0x20007.
            b.a = At<uint64_t>(r, 0);
            b.b = At<uint64_t>(r, 8);
        }
        out.push_back(b);
    }
    return out;
}

// Compact form of the blocks: "item op ID" or "link op parent>child".
std::vector<std::string> Shape(const CConfigPack& pack)
{
    // The header checks common to the tests sit here, so that a test can compare plain strings.
    // They are EXPECTs because the function returns a value, which the ASSERT macros don't allow.
    // Operation 2 adds, 3 deletes and 4 modifies: channel 33 added to group 7 reads "link 2 7>33".
    std::vector<std::string> out;
    for (const Block& b : Blocks(pack)) {
        EXPECT_EQ(b.count, 1);
        EXPECT_EQ(uint64_t(b.destination), 0u);
        EXPECT_EQ(uint64_t(b.dataLength), uint64_t(b.recordSize));
        if (b.itemID == 0x20006) {
            EXPECT_EQ(b.length, 124);
            EXPECT_EQ(uint64_t(b.recordSize), 88u);
            out.push_back("item " + std::to_string(b.op) + " " + std::to_string(b.a));
        } else {
            EXPECT_EQ(uint64_t(b.itemID), 0x20007u);
            EXPECT_EQ(b.length, 52);
            EXPECT_EQ(uint64_t(b.recordSize), 16u);
            out.push_back("link " + std::to_string(b.op) + " " + std::to_string(b.a) + ">" + std::to_string(b.b));
        }
    }
    return out;
}

// An ID the store doesn't hold gives a default item; the delete tests recognise that by its m_id
// of 0.
DW::CItemInfo Find(unsigned id)
{
    DW::CDWellIter it(id);
    return it.HasNext() ? it.GetNext() : DW::CItemInfo();
}

class DWellPackTest : public ConfigTest
{
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartManager();
        CLocalConfigManager::Instance()->AddObserver(&notices);
        // Groups 1 {11, 12} and 2 {12, 13}, group 3 {11}; schemes 5 {1, 2} and 6 {1}.
        g1 = Make(DW::TYPE_CH_GROUP, "G1", {11, 12});
        g2 = Make(DW::TYPE_CH_GROUP, "G2", {12, 13});
        g3 = Make(DW::TYPE_CH_GROUP, "G3", {11});
        s5 = Make(DW::TYPE_SCHEME, "S5", {g1, g2});
        s6 = Make(DW::TYPE_SCHEME, "S6", {g1});
        // The five items made above have each sent their own notice. Dropping those lets a test
        // count from zero, so one applied pack must leave exactly one entry.
        notices.types.clear();
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so it has to leave the manager before it is
        // destroyed with the fixture.
        CLocalConfigManager::Instance()->DeleteObserver(&notices);
        ConfigTest::TearDown();
    }
    unsigned Make(int kind, const char* name, const std::vector<unsigned>& members)
    {
        unsigned id = 0;
        // Create() returns an owning pointer. As a temporary it lives to the end of this
        // statement, so the raw pointer handed to Apply() stays valid during the update.
        Apply(B::Create(kind, QString::fromUtf8(name), 30, members, &id).get());
        return id;
    }
    void Apply(CConfigPack* pack) { CLocalConfigManager::Instance()->Update(pack); }

    NoticeRecorder notices;
    unsigned g1 = 0, g2 = 0, g3 = 0, s5 = 0, s6 = 0;
};

} // namespace

TEST_F(DWellPackTest, CreateGivesTheItemThenItsMembersInPickOrder)
{
    unsigned id = 0;
    // The members are given out of numeric order on purpose: a builder or store that sorted them
    // would yield 31, 32, 33 and fail the comparisons below.
    auto pack = B::Create(DW::TYPE_CH_GROUP, QStringLiteral("Gate"), 20, {33, 31, 32}, &id);
    EXPECT_NE(id, 0u);
    for (unsigned used : {g1, g2, g3, s5, s6})
        EXPECT_NE(id, used);
    const auto blocks = Blocks(*pack);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].op, OPERATOR_ADD);
    EXPECT_EQ(blocks[0].a, id);
    EXPECT_EQ(blocks[0].name, "Gate");
    EXPECT_EQ(blocks[0].b, 20u);
    EXPECT_EQ(blocks[0].kind, 2u);
    EXPECT_TRUE(blocks[0].tailZero);
    const std::string I = std::to_string(id);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"item 2 " + I, "link 2 " + I + ">33", "link 2 " + I + ">31",
                                                     "link 2 " + I + ">32"}));
    Apply(pack.get());
    const DW::CItemInfo made = Find(id);
    EXPECT_EQ(made.m_members, (std::vector<unsigned>{33, 31, 32}));
    EXPECT_EQ(made.m_type, DW::TYPE_CH_GROUP);
    EXPECT_EQ(made.m_dwellTime, 20);
    // Four blocks were applied, yet there is a single notice: the store reports per pack, not per
    // block.
    EXPECT_EQ(notices.types, std::vector<QString>{QStringLiteral("DWell_Solution")});

    // A member given twice is stored once; an empty group can be made.
    const unsigned twice = Make(DW::TYPE_CH_GROUP, "Twice", {7, 8, 7});
    EXPECT_EQ(Find(twice).m_members, (std::vector<unsigned>{7, 8}));
    const unsigned empty = Make(DW::TYPE_SCHEME, "Empty", {});
    EXPECT_EQ(Find(empty).m_type, DW::TYPE_SCHEME);
    EXPECT_TRUE(Find(empty).m_members.empty());
}

TEST_F(DWellPackTest, ModifyChangesNameAndTimeOnly)
{
    // This is a copy, so the edits below reach the store by way of the pack and in no other way.
    DW::CItemInfo item = Find(g1);
    item.m_name = QStringLiteral("Renamed");
    item.m_dwellTime = 600;
    item.m_type = DW::TYPE_SCHEME; // neither kind nor members travel with a modify
    item.m_members.clear();
    auto pack = B::Modify(item);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"item 4 " + std::to_string(g1)}));
    // The changed kind does reach the block, as 1 for a scheme. It is the store that keeps the
    // kind it already has, as the type check after Apply() shows.
    EXPECT_EQ(Blocks(*pack)[0].kind, 1u);
    Apply(pack.get());
    const DW::CItemInfo after = Find(g1);
    EXPECT_EQ(after.m_name, QStringLiteral("Renamed"));
    EXPECT_EQ(after.m_dwellTime, 600);
    EXPECT_EQ(after.m_type, DW::TYPE_CH_GROUP);
    EXPECT_EQ(after.m_members, (std::vector<unsigned>{11, 12}));
    EXPECT_EQ(notices.types.size(), 1u);
}

TEST_F(DWellPackTest, ChangeMembersRemovesAllThenAddsInTheNewOrder)
{
    // Channel 12 stays a member but is still removed and added again, because the order of the
    // adds sets the order of the members. Removing just 13 and adding 14 would leave {12, 14}
    // instead of {14, 12}.
    auto pack = B::ChangeMembers(Find(g2), {14, 12});
    const std::string G = std::to_string(g2);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"link 3 " + G + ">12", "link 3 " + G + ">13",
                                                     "link 2 " + G + ">14", "link 2 " + G + ">12"}));
    Apply(pack.get());
    EXPECT_EQ(Find(g2).m_members, (std::vector<unsigned>{14, 12}));
    EXPECT_EQ(notices.types.size(), 1u);
}

TEST_F(DWellPackTest, DeletingAGroupTakesItOutOfEverySchemeFirst)
{
    // The builder is given g1's item alone and looks up the schemes that hold it, as they stand
    // when the pack is built. Links go before the item they refer to: both schemes' links, then
    // g1's own channels, then g1.
    auto pack = B::DeleteGroup(Find(g1));
    const std::string G = std::to_string(g1);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"link 3 " + std::to_string(s5) + ">" + G,
                                                     "link 3 " + std::to_string(s6) + ">" + G, "link 3 " + G + ">11",
                                                     "link 3 " + G + ">12", "item 3 " + G}));
    Apply(pack.get());
    EXPECT_EQ(Find(g1).m_id, 0u);
    EXPECT_EQ(Find(s5).m_members, std::vector<unsigned>{g2});
    EXPECT_TRUE(Find(s6).m_members.empty());
    EXPECT_EQ(Find(g2).m_members, (std::vector<unsigned>{12, 13}));
    EXPECT_EQ(notices.types.size(), 1u);
}

TEST_F(DWellPackTest, DeletingASchemeLeavesItsGroups)
{
    // Just the links going out from s5 are removed. The groups keep their channels, and s6 keeps
    // its own link to g1.
    auto pack = B::DeleteScheme(Find(s5));
    const std::string S = std::to_string(s5);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"link 3 " + S + ">" + std::to_string(g1),
                                                     "link 3 " + S + ">" + std::to_string(g2), "item 3 " + S}));
    Apply(pack.get());
    EXPECT_EQ(Find(s5).m_id, 0u);
    EXPECT_EQ(Find(g1).m_members, (std::vector<unsigned>{11, 12}));
    EXPECT_EQ(Find(s6).m_members, std::vector<unsigned>{g1});
}

TEST_F(DWellPackTest, ARemovedChannelLeavesEveryGroupThatHoldsIt)
{
    // Channel 11 is held by g1 and g3 but not by g2, so two links are deleted and no item block is
    // written. g3 loses its last member this way.
    auto pack = B::ChannelRemoved(11);
    ASSERT_TRUE(pack);
    EXPECT_EQ(Shape(*pack), (std::vector<std::string>{"link 3 " + std::to_string(g1) + ">11",
                                                     "link 3 " + std::to_string(g3) + ">11"}));
    Apply(pack.get());
    EXPECT_EQ(Find(g1).m_members, std::vector<unsigned>{12});
    EXPECT_TRUE(Find(g3).m_members.empty());
    EXPECT_EQ(Find(g2).m_members, (std::vector<unsigned>{12, 13}));
    EXPECT_FALSE(B::ChannelRemoved(99)); // held by no group: no pack
}

TEST_F(DWellPackTest, NameRules)
{
    // 60 characters of three bytes are 180 bytes. With names limited to 60 bytes, 20 characters
    // remain.
    const QString wide(60, QChar(0x4E2D)); // three bytes each in UTF-8
    struct Case {
        QString text;
        int kind;
        const char* refusal;
        QString name;
    };
    // A name is trimmed first, then compared with those of its own kind, minding letter case. The
    // limit counts bytes: "ab" and 19 wide characters take 2 + 57 = 59 bytes, and a twentieth
    // would make 62, so it is dropped whole. A refused name comes back empty.
    const Case cases[] = {
        {QString(), DW::TYPE_CH_GROUP, "IDCS_PROMPT_NAME_EMPTY", QString()},
        {QStringLiteral(" \t "), DW::TYPE_SCHEME, "IDCS_PROMPT_NAME_EMPTY", QString()},
        {QStringLiteral("G1"), DW::TYPE_CH_GROUP, "IDCS_PROMPT_NAME_EXIST", QString()},
        {QStringLiteral("  G1 "), DW::TYPE_CH_GROUP, "IDCS_PROMPT_NAME_EXIST", QString()},
        {QStringLiteral("G1"), DW::TYPE_SCHEME, nullptr, QStringLiteral("G1")}, // the other kind may share it
        {QStringLiteral("S5"), DW::TYPE_CH_GROUP, nullptr, QStringLiteral("S5")},
        {QStringLiteral("g1"), DW::TYPE_CH_GROUP, nullptr, QStringLiteral("g1")},
        {QStringLiteral(" Yard "), DW::TYPE_CH_GROUP, nullptr, QStringLiteral("Yard")},
        {QString(61, QLatin1Char('a')), DW::TYPE_CH_GROUP, nullptr, QString(60, QLatin1Char('a'))},
        {wide, DW::TYPE_CH_GROUP, nullptr, QString(20, QChar(0x4E2D))},
        {QStringLiteral("ab") + QString(30, QChar(0x4E2D)), DW::TYPE_SCHEME, nullptr,
         QStringLiteral("ab") + QString(19, QChar(0x4E2D))}, // cut at a character boundary
    };
    for (const Case& c : cases) {
        const B::NameResult r = B::CheckName(c.text, c.kind);
        // EXPECT_STREQ takes two null pointers as equal, so a null refusal in the table stands for
        // an accepted name.
        EXPECT_STREQ(r.refusal, c.refusal) << c.text.toStdString();
        EXPECT_EQ(r.name, c.name) << c.text.toStdString();
    }
    // The cut name is what the store keeps.
    const QString cut = B::CheckName(wide, DW::TYPE_CH_GROUP).name;
    unsigned id = 0;
    Apply(B::Create(DW::TYPE_CH_GROUP, cut, 10, {}, &id).get());
    EXPECT_EQ(Find(id).m_name, QString(20, QChar(0x4E2D)));
    // The uncut text is refused as well, so the comparison with stored names is made on the cut
    // form.
    EXPECT_STREQ(B::CheckName(wide, DW::TYPE_CH_GROUP).refusal, "IDCS_PROMPT_NAME_EXIST");
}

TEST_F(DWellPackTest, DwellTimeChoices)
{
    const QString s = LANGUAGE_SRC_GetResourceString("IDCS_SECONDS");
    const QString m = LANGUAGE_SRC_GetResourceString("IDCS_MINUTE");
    // With an empty unit text the comparisons below could agree on bare numbers, so both words
    // must exist first.
    ASSERT_FALSE(s.isEmpty());
    ASSERT_FALSE(m.isEmpty());
    const auto choices = B::DWellTimeChoices();
    // Times below 60 seconds are shown in seconds and the others in whole minutes: 300 reads as 5
    // minutes. The order matters too, since the pages pick a choice by its index.
    const std::vector<std::pair<QString, int>> expected = {
        {"10 " + s, 10}, {"20 " + s, 20}, {"30 " + s, 30}, {"1 " + m, 60}, {"2 " + m, 120}, {"5 " + m, 300}, {"10 " + m, 600}};
    ASSERT_EQ(choices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(choices[i].text, expected[i].first) << i;
        EXPECT_EQ(choices[i].seconds, expected[i].second) << i;
    }
}
