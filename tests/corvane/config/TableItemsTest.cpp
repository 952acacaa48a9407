// Items 256, 258 and 263: file and packs in, iterator output and file after Save out.
#include <QFile>
#include <QSettings>

#include <map>

#include "ConfigFixture.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/ConfigRecords.h"
#include "platform/carrow/Carrow.h"

using CONFIGPACK_STRUCT::OPERATOR_ADD;
using CONFIGPACK_STRUCT::OPERATOR_DELETE;
using CONFIGPACK_STRUCT::OPERATOR_MODIFY;
typedef CCfgItem_DWellSolution DW;

namespace {

// An owner of 0 stands for an entry that was added earlier in the same pack with ID 0, whose real
// ID the sender cannot know yet.
_tagDWell_Link_Info Link(uint64_t owner, uint64_t member)
{
    return _tagDWell_Link_Info{owner, member};
}

} // namespace

// Each case starts from the same file, sends one pack and compares the dump of all entries, first
// in memory and then after a save and a restart.
TEST_F(ConfigTest, DwellPacksGiveTheirEntriesAndOneNoticeEach)
{
    struct Case {
        const char* name;
        std::function<void(CConfigPack&)> build;
        std::string expected;
    };
    // An entry is dumped as ID, type, name, dwell time and members, with type 1 for a scheme and 2
    // for a channel group. In the first case group 20 takes the new name and the time 99 but keeps
    // members 501 and 502, as its record carries none. Group 21 is deleted, yet scheme 10 still
    // lists it, so code that walks a scheme has to expect members without an entry.
    const std::vector<Case> cases = {
        {"modify keeps members, delete of a group leaves it in schemes",
         [](CConfigPack& p) {
             AddRecord(p, 0x20006, OPERATOR_MODIFY, DwellRecord(20, "renamed", 2, 99));
             AddRecord(p, 0x20006, OPERATOR_DELETE, DwellRecord(21, "", 2));
         },
         "10:1:scheme:60:[20,21,] 20:2:renamed:99:[501,502,] "},
        {"link add of a present member and link delete of an absent one change nothing",
         [](CConfigPack& p) {
             // Both operators can be repeated without harm: 20 is not listed twice, removing 77
             // does nothing, and owner 99 does not exist.
             AddRecord(p, 0x20007, OPERATOR_ADD, Link(10, 20));
             AddRecord(p, 0x20007, OPERATOR_DELETE, Link(10, 77));
             AddRecord(p, 0x20007, OPERATOR_DELETE, Link(99, 20));
         },
         "10:1:scheme:60:[20,21,] 20:2:g1:60:[501,502,] 21:2:g2:60:[] "},
        {"an add with an existing ID keeps the entry; a modify of an absent ID does nothing",
         [](CConfigPack& p) {
             // The add does not act as a modify: group 20 keeps its name and time. The link with
             // owner 0 has no newly made entry to go to and is dropped.
             AddRecord(p, 0x20006, OPERATOR_ADD, DwellRecord(20, "other", 2, 5));
             AddRecord(p, 0x20006, OPERATOR_MODIFY, DwellRecord(55, "x", 2, 5));
             AddRecord(p, 0x20007, OPERATOR_ADD, Link(0, 5));
         },
         "10:1:scheme:60:[20,21,] 20:2:g1:60:[501,502,] 21:2:g2:60:[] "},
        {"link delete removes the member",
         [](CConfigPack& p) { AddRecord(p, 0x20007, OPERATOR_DELETE, Link(20, 501)); },
         "10:1:scheme:60:[20,21,] 20:2:g1:60:[502,] 21:2:g2:60:[] "},
    };
    // The ID arrays are little-endian 32-bit numbers: \x14 is 20, \x15 is 21, and \xf5\x1 is
    // 0x1F5, that is 501. The number of members is the smaller of the stored count and the IDs
    // present: scheme 10 asks for 3 and has 2, while group 21 has one ID but a count of 0 and gets
    // none.
    const QByteArray file = "[SCHEME_DWELL__INFO]\nItemNumber=1\n[SCHEME_DWELL_0]\nItemID=10\nItemName=scheme\n"
                            "ItemNumber=3\nCHGROUPID=@ByteArray(\\x14\\0\\0\\0\\x15\\0\\0\\0)\n"
                            "[CH_GROUP_DWELL_INFO]\nItemNumber=3\n[CH_GROUP_DWELL_0]\nItemID=20\nItemName=g1\n"
                            "ItemNumber=2\nCHID=@ByteArray(\\xf5\\x1\\0\\0\\xf6\\x1\\0\\0)\n"
                            "[CH_GROUP_DWELL_1]\nItemID=21\nItemName=g2\nItemNumber=0\n"
                            "CHID=@ByteArray(\\x1\\0\\0\\0)\n"
                            "[CH_GROUP_DWELL_2]\nItemID=10\nItemName=dup\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, as the case before has saved its changed entries into it.
        WriteFile("AppBasicCfg.ini", file);
        StartManager();
        // Scheme ItemNumber 3 with 8 bytes of IDs: two members; a group with a scheme's ID is dropped.
        ASSERT_EQ(DwellDump(), "10:1:scheme:60:[20,21,] 20:2:g1:60:[501,502,] 21:2:g2:60:[] ");
        NoticeRecorder rec;
        CLocalConfigManager::Instance()->AddObserver(&rec);
        CConfigPack pack;
        c.build(pack);
        CLocalConfigManager::Instance()->Update(&pack);
        EXPECT_EQ(DwellDump(), c.expected);
        // One notice for the pack, however many records it holds, and also when none of them
        // changed anything.
        EXPECT_EQ(rec.types, std::vector<QString>{"DWell_Solution"});
        CLocalConfigManager::Instance()->DeleteObserver(&rec);
        // What was saved loads back the same.
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
        StopManager();
        StartManager();
        EXPECT_EQ(DwellDump(), c.expected);
        StopManager();
    }
}

// Links with owner 0 go to the entry added last before them. Members 7 and 8 therefore land in the
// scheme and 9 in the group, although all of them arrive in one pack; the order of the blocks in a
// pack carries meaning and must be kept.
TEST_F(ConfigTest, NewDwellEntriesTakeNewIDsAndTheirOwnLinks)
{
    StartManager();
    CConfigPack pack;
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, "first", 1));
    AddRecords(pack, 0x20007, OPERATOR_ADD, std::vector<_tagDWell_Link_Info>{Link(0, 7), Link(0, 8)});
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, "second", 2));
    AddRecord(pack, 0x20007, OPERATOR_ADD, Link(0, 9));
    CLocalConfigManager::Instance()->Update(&pack);
    DW::CDWellSolutionIter schemes;
    ASSERT_TRUE(schemes.HasNext());
    const DW::CItemInfo first = schemes.GetNext();
    EXPECT_EQ(first.m_members, (std::vector<unsigned int>{7, 8}));
    DW::CDWellCHGroupIter groups;
    ASSERT_TRUE(groups.HasNext());
    const DW::CItemInfo second = groups.GetNext();
    EXPECT_EQ(second.m_members, std::vector<unsigned int>{9});
    // ID 0 is the request for a new ID, so no stored entry may have it.
    EXPECT_NE(first.m_id, 0u);
    EXPECT_NE(first.m_id, second.m_id);
    // Typed iterators by ID.
    EXPECT_FALSE(DW::CDWellSolutionIter(second.m_id).HasNext());
    // The general iterator finds an entry of either type, the typed ones only their own: the
    // group's ID yields nothing among the schemes.
    EXPECT_TRUE(DW::CDWellIter(second.m_id).HasNext());
    EXPECT_TRUE(DW::CDWellCHGroupIter(second.m_id).HasNext());
}

// At the counter's end an entry that asks for a new ID is not made, and neither are its links:
// two of them would both take ID 0 and become one.
TEST_F(ConfigTest, NewDwellEntriesAtTheCounterEndAreNotMade)
{
    StartManager();
    // Uses up the counter after the start, so the adds below find no ID left.
    CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID);
    CConfigPack pack;
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, "first", 2));
    AddRecords(pack, 0x20007, OPERATOR_ADD, std::vector<_tagDWell_Link_Info>{Link(0, 7), Link(0, 8)});
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, "second", 2));
    AddRecord(pack, 0x20007, OPERATOR_ADD, Link(0, 9));
    CLocalConfigManager::Instance()->Update(&pack);
    // The second check asks for ID 0 directly, which is where an entry would sit if a failed ID
    // request were used as an ID.
    EXPECT_FALSE(DW::CDWellCHGroupIter().HasNext());
    EXPECT_FALSE(DW::CDWellIter(0).HasNext());
}

// With no views stored and the counter at its end, no default view is made under ID 0 + 4321.
TEST_F(ConfigTest, NoDefaultViewsAtTheCounterEnd)
{
    // Here the counter must end before the start, since it is the start that would make the
    // default views.
    CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID);
    StartManager();
    CCfgItem_TabPage::CIterator it;
    EXPECT_FALSE(it.HasNext());
}

// IDs are shared by views, schemes and groups, so loading must lift the counter above the highest
// ID of them all. Here the view's 950001 decides, not the group's 900000; a new entry would
// otherwise take over the ID of a loaded one sooner or later.
TEST_F(ConfigTest, LoadedIDsAreNeverHandedOutAgain)
{
    // A settings file from another installation with high IDs, and no counter file.
    WriteFile("AppBasicCfg.ini", "[CH_GROUP_DWELL_INFO]\nItemNumber=1\n[CH_GROUP_DWELL_0]\nItemID=900000\n"
                                 "[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=5\nItemID=950001\n");
    StartManager();
    const unsigned int next = CARROW_GetNodeIDValue();
    EXPECT_GT(next, 950001u);
}

TEST_F(ConfigTest, DwellNameOf64BytesIsTakenWhole)
{
    StartManager();
    _tagDWell_Item_Info r = DwellRecord(0, "", 2);
    // Fills the field to its last byte and leaves no terminator, so the reader has to stop at the
    // field's size.
    std::memset(r.name, 'n', sizeof(r.name));
    CConfigPack pack;
    AddRecord(pack, 0x20006, OPERATOR_ADD, r);
    CLocalConfigManager::Instance()->Update(&pack);
    DW::CDWellCHGroupIter it;
    ASSERT_TRUE(it.HasNext());
    const DW::CItemInfo e = it.GetNext();
    EXPECT_EQ(e.m_name, QString(64, 'n'));
    DW::CItemInfo multi = e;
    multi.m_name = QString(31, 'a') + QString(2, QChar(0x20AC)); // 31 + 6 bytes ...
    // Each of these characters takes three bytes in UTF-8, so the name now has 31 + 12 * 3 = 67
    // bytes.
    multi.m_name += QString(10, QChar(0x20AC));                  // ... then beyond 64
    // The conversion to the record has to shorten the name to its 64-byte field.
    const _tagDWell_Item_Info back = multi;
    // Taken with an explicit length, because a full field has no terminator.
    const QByteArray bytes = QByteArray(back.name, 64);
    // Only valid UTF-8 survives the way through QString and back; a broken sequence would return
    // as a replacement character with other bytes.
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes); // no character cut in half
}

// Names with characters outside the BMP reach the settings file whole, and a file that holds them
// (with Chinese and plain names) loads them as they stand.
TEST_F(ConfigTest, DwellNamesOutsideTheBmpAreWrittenAndReadWhole)
{
    // The sequences that start with \xf0 are four bytes long, and QString holds each such
    // character as two units. A writer that treats the units one by one would tear them apart.
    const QByteArray emoji = "\xf0\x9f\x98\x80 \xf0\xa0\x80\x80\xf0\x9d\x84\x9e end";
    const QByteArray chinese = "\xe7\x9b\x91\xe6\x8e\xa7 \xf0\x9f\x8f\xa0";
    StartManager();
    CConfigPack pack;
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, emoji.constData(), 2));
    AddRecord(pack, 0x20006, OPERATOR_ADD, DwellRecord(0, chinese.constData(), 1));
    CLocalConfigManager::Instance()->Update(&pack);
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    StopManager();
    const QByteArray file = ReadFile("AppBasicCfg.ini");
    // Read as raw bytes, so escapes in place of the characters would not match. Quotes around the
    // value are accepted, as they do not change what is read back.
    EXPECT_TRUE(file.contains("ItemName=" + emoji) || file.contains("ItemName=\"" + emoji + "\"")) << file.constData();
    EXPECT_TRUE(file.contains("ItemName=" + chinese)) << file.constData();

    // Written by hand instead of saved, so this half tests the reader without relying on the
    // writer above.
    WriteFile("AppBasicCfg.ini", "[CH_GROUP_DWELL_INFO]\nItemNumber=2\n[CH_GROUP_DWELL_0]\nItemID=30\nItemName=" + emoji
                                     + "\n[CH_GROUP_DWELL_1]\nItemID=31\nItemName=plain\n"
                                       "[SCHEME_DWELL__INFO]\nItemNumber=1\n[SCHEME_DWELL_0]\nItemID=32\nItemName="
                                     + chinese + "\n");
    StartManager(true);
    // Collects groups and schemes in one map by ID, so that a lost entry, an extra one or a wrong
    // name all fail the single comparison.
    std::map<unsigned int, QString> names;
    for (DW::CDWellCHGroupIter it; it.HasNext();) {
        const DW::CItemInfo e = it.GetNext();
        names[e.m_id] = e.m_name;
    }
    for (DW::CDWellSolutionIter it; it.HasNext();) {
        const DW::CItemInfo e = it.GetNext();
        names[e.m_id] = e.m_name;
    }
    EXPECT_EQ(names, (std::map<unsigned int, QString>{
                         {30, QString::fromUtf8(emoji)}, {31, QStringLiteral("plain")}, {32, QString::fromUtf8(chinese)}}));
}

namespace {

_tagView_Item_Info View(uint32_t id, uint32_t type, const char* name)
{
    _tagView_Item_Info v{};
    v.viewID = id;
    v.pageType = type;
    // Copies at most the size of the field; a shorter name is padded with zeros, a full one gets
    // no terminator.
    std::strncpy(v.name, name, sizeof(v.name));
    v.displayState = 3;
    v.monitorIndex = 1;
    v.left = 10;
    v.top = 20;
    v.right = 109;
    v.bottom = 219;
    v.viewMode = 3;
    return v;
}

// Builds the cell record of a view. All MAX_CELLS places are filled whatever the count says, so
// the places behind the count hold believable nodes and a reader that ignores the count is found
// out. The count itself may be larger than the array, as in the test with 500.
_tagPreview_Page_Info Cells(uint32_t id, int count, uint32_t base)
{
    _tagPreview_Page_Info p{};
    p.viewID = id;
    p.dwellFlag = 7;
    p.dwellSchemeID = 44;
    p.cellCount = count;
    for (int c = 0; c < _tagPreview_Page_Info::MAX_CELLS; ++c) {
        p.cellNodeID[c] = base + static_cast<uint32_t>(c);
        p.cellState[c] = 1;
    }
    return p;
}

// Gives the number of cells of a preview view, -1 for a view of another type and -2 when no view
// has this ID, so a test can tell an empty view from an absent one.
int CellCount(unsigned int viewID)
{
    CCfgItem_TabPage::CIterator it(viewID);
    if (!it.HasNext())
        return -2;
    // The iterator hands out the base type; the cast gives null for a view that has no cells.
    auto* p = dynamic_cast<CCfgItem_TabPage::CPreviewPageInfo*>(it.GetNext());
    return p ? static_cast<int>(p->m_cells.size()) : -1;
}

} // namespace

// The blocks of a pack take effect in their order: views 200 and 300 must be added before the cell
// records that name them, and the last cell record for a view wins.
TEST_F(ConfigTest, ViewPacksAddModifyDeleteAndReplaceCells)
{
    WriteFile("AppBasicCfg.ini", "[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=1\nItemID=100\nDivideCount=4\n");
    StartManager();
    // Four cells asked for, the default arrays hold one byte: no cells, no defaults created.
    EXPECT_EQ(CellCount(100), 0);
    EXPECT_EQ(CellCount(101), -2);

    CConfigPack pack;
    AddRecord(pack, 0x20008, OPERATOR_ADD, View(200, 1, "live 2"));
    AddRecord(pack, 0x20008, OPERATOR_ADD, View(300, 5, "log"));
    AddRecord(pack, 0x20009, OPERATOR_MODIFY, Cells(200, 16, 1000));
    // Replaces the 16 cells from the line above instead of adding to them, so 9 remain.
    AddRecord(pack, 0x20009, OPERATOR_MODIFY, Cells(200, 9, 2000));
    AddRecord(pack, 0x20009, OPERATOR_MODIFY, Cells(300, 4, 1));     // not a preview view
    AddRecord(pack, 0x20009, OPERATOR_MODIFY, Cells(100, 500, 3000)); // cut to 128 cells
    // Changes type, monitor and name at once; of these three, the name alone is taken over.
    _tagView_Item_Info moved = View(200, 2, "renamed");
    moved.monitorIndex = 5;
    AddRecord(pack, 0x20008, OPERATOR_MODIFY, moved);
    CLocalConfigManager::Instance()->Update(&pack);

    EXPECT_EQ(CellCount(200), 9);
    EXPECT_EQ(CellCount(300), -1);
    EXPECT_EQ(CellCount(100), 128);
    {
        CCfgItem_TabPage::CIterator it(200);
        auto* v = dynamic_cast<CCfgItem_TabPage::CPreviewPageInfo*>(it.GetNext());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_name, "renamed");
        EXPECT_EQ(v->m_pageType, 1u); // a modify keeps type and monitor
        EXPECT_EQ(v->m_monitorIndex, 1);
        EXPECT_TRUE(v->IsSolutionDWell());
        unsigned int node = 0;
        int state = 0;
        // Index 8 is the last of the nine cells: 2000 + 8 = 2008.
        v->GetItemInfo(8, node, state);
        EXPECT_EQ(node, 2008u);
        // Index 9 lies behind the end. The record did carry 2009 there, and node still holds 2008
        // from the call before, so the 0 must be written by the getter.
        v->GetItemInfo(9, node, state);
        EXPECT_EQ(node, 0u);
    }
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    // After the restart the counts must come from the file, including the one cut to 128.
    StopManager();
    StartManager();
    EXPECT_EQ(CellCount(200), 9);
    EXPECT_EQ(CellCount(100), 128);

    // Delete, then add again: a new record's cell data.
    CConfigPack again;
    // Delete and add of the same ID in one pack must not bring back the nine cells of the old
    // view.
    AddRecord(again, 0x20008, OPERATOR_DELETE, View(200, 1, ""));
    AddRecord(again, 0x20008, OPERATOR_ADD, View(200, 1, "back"));
    CLocalConfigManager::Instance()->Update(&again);
    EXPECT_EQ(CellCount(200), 0);
}

// A name as typed comes back whole at the next start, characters beyond the BMP too, and the file
// holds it as plain UTF-8 text.
TEST_F(ConfigTest, ViewAndDwellNamesComeBackWholeAtTheNextStart)
{
    WriteFile("AppBasicCfg.ini", "[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=1\nItemID=100\nDivideCount=4\n"
                                 "[SCHEME_DWELL__INFO]\nItemNumber=1\n[SCHEME_DWELL_0]\nItemID=10\nItemName=s\n"
                                 "[CH_GROUP_DWELL_INFO]\nItemNumber=1\n[CH_GROUP_DWELL_0]\nItemID=20\nItemName=g\n");
    // Plain text, characters of three bytes and characters of four bytes in UTF-8, the last at the
    // end of a name as well.
    const char* const cases[] = {
        "plain name",
        "\xe7\x9b\x91\xe6\x8e\xa7\xe4\xb8\xad\xe5\xbf\x83 \xe5\x8c\x97\xe9\x97\xa8",
        "\xf0\x9f\x98\x80 \xf0\xa0\x80\x80\xf0\x9d\x84\x9e end",
        "x\xf0\x9f\x98\x80",
    };
    StartManager();
    for (const char* text : cases) {
        const QString name = QString::fromUtf8(text);
        CConfigPack pack;
        // Modifies, not adds: the IDs 100, 10 and 20 from the file stay valid through all rounds,
        // and each round overwrites the names of the one before.
        AddRecord(pack, 0x20008, OPERATOR_MODIFY, View(100, 1, text));
        AddRecord(pack, 0x20006, OPERATOR_MODIFY, DwellRecord(10, text, 1));
        AddRecord(pack, 0x20006, OPERATOR_MODIFY, DwellRecord(20, text, 2));
        CLocalConfigManager::Instance()->Update(&pack);
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig()) << text;
        StopManager();
        // The file holds each name as its UTF-8 text.
        const QByteArray written = ReadFile("AppBasicCfg.ini");
        EXPECT_TRUE(written.contains(QByteArray("ItemName=") + text)) << text;
        // One line more: the process's settings cache reads the file anew, as the next start does.
        WriteFile("AppBasicCfg.ini", written + "\n");
        StartManager();
        CCfgItem_TabPage::CIterator view(100);
        ASSERT_TRUE(view.HasNext()) << text;
        EXPECT_EQ(view.GetNext()->m_name, name);
        DW::CDWellSolutionIter schemes;
        ASSERT_TRUE(schemes.HasNext()) << text;
        EXPECT_EQ(schemes.GetNext().m_name, name);
        DW::CDWellCHGroupIter groups;
        ASSERT_TRUE(groups.HasNext()) << text;
        EXPECT_EQ(groups.GetNext().m_name, name);
    }
}

TEST_F(ConfigTest, HugeCountsInTheFileAreCutToWhatIsThere)
{
    // No count may be trusted to size memory or a loop. Of two billion pages one section exists,
    // and its 99999 divisions become 128. The stream list claims four billion entries, but its
    // arrays hold four bytes each, which is a single entry: node 9 with stream 2. The scheme count
    // has no sections behind it at all.
    WriteFile("AppBasicCfg.ini", "[PAGE_INFO]\nItemNumber=2000000000\n[PAGE_0]\nPageType=4\nItemID=7\n"
                                 "DivideCount=99999\n[CH_STREAM_INFO]\nItemNumber=4000000000\n"
                                 "SubItemState=@ByteArray(\\x2\\0\\0\\0)\nSubItemID=@ByteArray(\\x9\\0\\0\\0)\n"
                                 "[SCHEME_DWELL__INFO]\nItemNumber=2147483647\n");
    StartManager();
    int views = 0;
    CCfgItem_TabPage::CIterator it;
    while (it.HasNext()) {
        CCfgItem_TabPage::CItemInfo* v = it.GetNext();
        int divide = 0;
        v->GetDivideInfo(divide);
        EXPECT_EQ(divide, 128);
        ++views;
    }
    EXPECT_EQ(views, 1);
    CCfgItem_CHStreamSet::CIterator stream(9);
    ASSERT_TRUE(stream.HasNext());
    EXPECT_EQ(stream.GetNext().second, 2);
}

// An entry whose ID is no 32-bit number is dropped; a value of the wrong type or beyond its field
// takes the default instead of being cut to fit.
TEST_F(ConfigTest, EntriesAndValuesOfTheWrongShapeCountAsMissing)
{
    // Two of the three views go because of their IDs. Group ID 4294967296 is 2^32 and would become
    // 0 if it were cut to 32 bits, so that group goes too. In view 7000 the bad values fall back
    // one by one: monitor -1, left and right 0, while the valid bottom of 600 stays.
    WriteFile("AppBasicCfg.ini",
              "[PAGE_INFO]\nItemNumber=3\n[PAGE_0]\nPageType=5\nItemID=abc\n[PAGE_1]\nPageType=5\nItemID=-3\n"
              "[PAGE_2]\nPageType=5\nItemID=7000\nMonitorIndex=first\nrcViewTopWindow_Left=-5000000000\n"
              "rcViewTopWindow_Right=99999999999\nrcViewTopWindow_Bottom=600\n"
              "[CH_GROUP_DWELL_INFO]\nItemNumber=2\n[CH_GROUP_DWELL_0]\nItemID=4294967296\n"
              "[CH_GROUP_DWELL_1]\nItemID=800\nDWellTime=-7\n");
    StartManager();
    // A dropped ID must not move the counter either: -3 taken as unsigned would be 4294967293,
    // close enough to the top to end it.
    EXPECT_NE(CARROW_GetNodeIDValue(), 0u) << "the counter goes on below the IDs that are dropped";
    std::vector<unsigned int> ids;
    CCfgItem_TabPage::CIterator it;
    while (it.HasNext()) {
        CCfgItem_TabPage::CItemInfo* v = it.GetNext();
        ids.push_back(v->m_viewID);
        EXPECT_EQ(v->m_monitorIndex, -1);
        EXPECT_EQ(v->m_left, 0);
        EXPECT_EQ(v->m_right, 0);
        EXPECT_EQ(v->m_bottom, 600);
    }
    EXPECT_EQ(ids, std::vector<unsigned int>{7000});
    DW::CDWellCHGroupIter groups;
    ASSERT_TRUE(groups.HasNext());
    const DW::CItemInfo group = groups.GetNext();
    EXPECT_EQ(group.m_id, 800u);
    // The negative time is replaced by the default of 60, but the group itself is kept, as its ID
    // is valid.
    EXPECT_EQ(group.m_dwellTime, 60);
    EXPECT_FALSE(groups.HasNext());
}

// The settings of an earlier program, whose counter ran on past this one's end: every entry with a
// 32-bit ID loads and outlives a save, and the counter has ended, as none of its values is surely
// free.
TEST_F(ConfigTest, EntriesPastTheCounterEndLoadAndEndTheCounter)
{
    struct Case {
        const char* what;
        QByteArray file;
        unsigned int id;
        bool view;
    };
    // The IDs are written in decimal in the file and in hexadecimal beside it: 4294934528 is 2^32
    // - 32768, or 0xFFFF8000. They climb to 4294967295, the largest 32-bit number, which still has
    // to load.
    const Case cases[] = {
        {"a channel group", "[CH_GROUP_DWELL_INFO]\nItemNumber=1\n[CH_GROUP_DWELL_0]\nItemID=4294934528\n"
                            "ItemName=old\nItemNumber=1\nCHID=@ByteArray(\\x14\\0\\0\\0)\n",
         0xFFFF8000u, false},
        {"a scheme", "[SCHEME_DWELL__INFO]\nItemNumber=1\n[SCHEME_DWELL_0]\nItemID=4294966784\nItemName=tour\n",
         0xFFFFFE00u, false},
        {"a group at the top of 32 bits", "[CH_GROUP_DWELL_INFO]\nItemNumber=1\n[CH_GROUP_DWELL_0]\nItemID=4294967280\n",
         0xFFFFFFF0u, false},
        {"a view", "[PAGE_INFO]\nItemNumber=1\n[PAGE_0]\nPageType=5\nItemID=4294967295\n", 0xFFFFFFFFu, true},
    };
    // Tells whether an entry with this ID is loaded. Schemes and groups are asked for by ID; views
    // are walked and compared one by one.
    auto present = [](unsigned int id, bool view) {
        if (!view)
            return DW::CDWellIter(id).HasNext();
        CCfgItem_TabPage::CIterator it;
        while (it.HasNext())
            if (it.GetNext()->m_viewID == id)
                return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends the counter, so its file is removed and the path set again; otherwise a
        // case could pass on the ended counter of the one before.
        QFile::remove(Path("NodeIDValue.dat"));
        CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
        WriteFile("AppBasicCfg.ini", c.file);
        StartManager();
        EXPECT_TRUE(present(c.id, c.view));
        // The counter answers 0 once it has ended, which is why 0 cannot serve as an ID.
        EXPECT_EQ(CARROW_GetNodeIDValue(), 0u);
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
        StopManager();
        StartManager();
        EXPECT_TRUE(present(c.id, c.view)) << "kept by the save";
        StopManager();
    }
}

TEST_F(ConfigTest, OldViewSectionsBehindACountOfZeroAreIgnored)
{
    WriteFile("AppBasicCfg.ini", "[PAGE_INFO]\nItemNumber=0\n[PAGE_0]\nPageType=1\nItemID=12345\n");
    StartManager();
    // Section PAGE_0 is complete, but the count of 0 says that it is a leftover, so its view must
    // not appear.
    EXPECT_EQ(CellCount(12345), -2);
    int views = 0;
    CCfgItem_TabPage::CIterator it;
    // GetNext moves the iterator on, so the condition both checks a view and steps past it.
    while (it.HasNext() && it.GetNext())
        ++views;
    // A count of 0 is treated like a file without views, and the five default views are made.
    EXPECT_EQ(views, 5);
}

// Each case sends its records in one pack, each in a block of its own, then checks the choices in
// memory, the count in the file and the state after a restart.
TEST_F(ConfigTest, StreamChoicePacksAndFile)
{
    struct Case {
        const char* name;
        // The operator, then the record with the node ID and the stream chosen for it.
        std::vector<std::pair<uint16_t, _tagCH_Stream_Item>> records;
        std::map<unsigned int, int> expected;
    };
    // For stream choices a modify makes an entry that is missing, unlike for dwell entries.
    // Operator 7 is none of add, modify and delete, and its record is ignored.
    const std::vector<Case> cases = {
        {"add then modify keeps the modify", {{OPERATOR_ADD, {5, 2}}, {OPERATOR_MODIFY, {5, 3}}}, {{5, 3}}},
        {"modify creates", {{OPERATOR_MODIFY, {6, 1}}}, {{6, 1}}},
        {"delete of an absent node", {{OPERATOR_DELETE, {6, 0}}}, {}},
        {"delete the last", {{OPERATOR_ADD, {5, 2}}, {OPERATOR_DELETE, {5, 0}}}, {}},
        {"other operator", {{7, {5, 2}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before has saved, so each case starts without stored choices.
        QFile::remove(Path("AppBasicCfg.ini"));
        StartManager();
        CConfigPack pack;
        for (const auto& r : c.records)
            AddRecord(pack, 0x2000a, r.first, r.second);
        CLocalConfigManager::Instance()->Update(&pack);
        // The cases use no nodes but these two, so asking for both also finds an entry that should
        // not be there.
        for (unsigned int node : {5u, 6u}) {
            CCfgItem_CHStreamSet::CIterator it(node);
            EXPECT_EQ(it.HasNext(), c.expected.count(node) == 1) << node;
            if (it.HasNext()) {
                EXPECT_EQ(it.GetNext().second, c.expected.at(node));
            }
        }
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
        EXPECT_EQ(IniValue("CH_STREAM_INFO/ItemNumber").toUInt(), c.expected.size());
        StopManager();
        StartManager();
        // A choice that was deleted must not return from the file, and one that was kept must.
        CCfgItem_CHStreamSet::CIterator reloaded(5);
        EXPECT_EQ(reloaded.HasNext(), c.expected.count(5) == 1);
        StopManager();
    }
}
