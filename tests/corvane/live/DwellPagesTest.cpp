// The channel-group and scheme pages opened through the real registry in a function-pane view,
// then edited: the pack handed to the store block by block, the store afterwards and the page
// shown after the return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>

#include "RegistryFixture.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/live/AddChannelGroupDlg.h"
#include "corvane/live/AddSchemeDlg.h"
#include "corvane/live/ChangeChannelGroupDlg.h"
#include "corvane/live/ChangeChannelGroupDwellTimeDlg.h"
#include "corvane/live/ChangeChannelGroupMonitorSpotDlg.h"
#include "corvane/live/ChangeChannelGroupNameDlg.h"
#include "corvane/live/ChannelGroupBodyDlg.h"
#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DeleteChannelGroupDlg.h"
#include "corvane/live/DwellItemDwellTimeBase.h"
#include "corvane/live/SchemeBodyDlg.h"
#include "corvane/live/SchemeChangeDlg.h"
#include "corvane/live/SchemeModifGroupDlg.h"
#include "corvane/live/SchemeDeleteDlg.h"
#include "corvane/live/SchemeModifyDwellTimeDlg.h"
#include "corvane/live/SchemeModifyNameDlg.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "corvane/views/TitleViewBase.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/RetriedSave.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;
using DW = CCfgItem_DWellSolution;

namespace {

// Expected texts are looked up in the same resources the pages use, so the tests hold no wording
// of their own.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// One block of a pack as the store got it.
struct Block
{
    unsigned int item = 0;
    unsigned int op = 0;
    std::string record;
    // The record is compared byte for byte, padding included, so a stray byte behind a short name
    // makes two blocks differ.
    bool operator==(const Block& o) const { return item == o.item && op == o.op && record == o.record; }
};
// Used by the test framework to print a block when a comparison fails. All numbers are in hex: an
// added item reads 20006/2/58B, where 58 is the 88-byte record. Blocks that differ in content
// alone print alike.
std::ostream& operator<<(std::ostream& os, const Block& b)
{
    return os << std::hex << b.item << "/" << b.op << "/" << b.record.size() << "B";
}

// Sits among the settings store's own items and so is handed the packs the store processes. Its
// Save() succeeds without writing, so a save that fails has failed for another reason.
class PackRecorder : public CConfigItemBase
{
public:
    bool GetItemInfo(QDomDocument&) const override { return false; }
    bool Save() override { return true; }
    // Called for a pack whose save then fails as well, which the retry test relies on to compare
    // the first attempt with the second.
    void UpdateData(const CConfigPack& pack) override
    {
        CConfigPack::BlockInfoList blocks;
        pack.GetConfigDataList(blocks);
        std::vector<Block> out;
        for (const CConfigPack::_data_block_info& block : blocks) {
            ConfigItemUtil::BlockView view;
            if (!ConfigItemUtil::ViewBlock(block, view))
                continue;
            // The view points into the pack, which may be gone when a test looks, so the bytes are
            // copied. dataLength spans the whole data of the block; several records in one block
            // would end up in one string.
            out.push_back(
                {unsigned(view.head->itemID), view.op, std::string(view.records, size_t(view.head->dataLength))});
        }
        // One entry is added per update, even when no block could be viewed, so the size of packs
        // counts updates and not blocks.
        packs.push_back(out);
    }
    std::vector<std::vector<Block>> packs;
};

// The program's items and the recorder.
class Items : public CCfgItem_AbstractFactoryBase
{
public:
    // Holds a reference to the fixture's pointer, not a copy of it. That pointer stays null until
    // the manager asks for its items in CreateCfgItems().
    explicit Items(PackRecorder*& recorder) : m_recorder(recorder) {}
    bool CreateCfgItems(CfgItemMap& items) override
    {
        m_inner.CreateCfgItems(items);
        m_recorder = new PackRecorder;
        // 999 is the key under which the recorder is filed beside the program's items, and by
        // which DestroyCfgItems() finds it again.
        items[999] = m_recorder;
        return true;
    }
    void DestroyCfgItems(CfgItemMap& items) override
    {
        // The recorder was created here and is deleted here. Its entry is erased before the inner
        // factory runs, which thus gets back just the items it made itself.
        delete items[999];
        items.erase(999);
        m_inner.DestroyCfgItems(items);
    }

private:
    CCfgItemFactory_MC m_inner;
    PackRecorder*& m_recorder;
};

std::string ItemRecord(unsigned int id, const char* name, long long dwell, int kind)
{
    // Laid out by offset: ID at 0, name at 8, dwell time at 72, kind at 80. Starting from 88 zero
    // bytes terminates the name and fills the 7 bytes after the kind. The name must fit into the
    // 64 bytes before the dwell time.
    std::string r(88, '\0');
    const unsigned long long id64 = id;
    std::memcpy(&r[0], &id64, 8);
    std::memcpy(&r[8], name, std::strlen(name));
    std::memcpy(&r[72], &dwell, 8);
    r[80] = char(kind);
    return r;
}

// Both IDs take 8 bytes although the program's IDs are unsigned int: the parent at 0, the child at
// 8.
std::string LinkRecord(unsigned long long parent, unsigned long long child)
{
    std::string r(16, '\0');
    std::memcpy(&r[0], &parent, 8);
    std::memcpy(&r[8], &child, 8);
    return r;
}

// A kind of 2 is a channel group and 1 is a scheme. Modify and delete blocks carry the full record
// too, so a test must give the name and dwell time stored at that moment.
Block ItemBlock(unsigned op, unsigned id, const char* name, long long dwell, int kind)
{
    return {0x20006, op, ItemRecord(id, name, dwell, kind)};
}

Block LinkBlock(unsigned op, unsigned parent, unsigned child)
{
    return {0x20007, op, LinkRecord(parent, child)};
}

// One step per modal widget that comes up; the message boxes' texts are kept.
class ModalSteps
{
public:
    using Step = std::function<void(QWidget*)>;
    // Must exist before the click that opens a box: the click does not return while the modal loop
    // runs, and it is this timer, firing inside that loop, that answers the box.
    explicit ModalSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    std::vector<QString> boxes;

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A modal widget is served once; while it is still up, later ticks leave it alone. When
        // the steps are used up a further box is neither recorded nor closed, so a test lists one
        // step for each box it expects.
        if (!modal || modal == m_last.data() || m_next >= m_steps.size())
            return;
        // m_last is a QPointer, so it turns null when the widget is destroyed. A later box that
        // happens to get the same address is then still seen as new.
        m_last = modal;
        if (auto* box = qobject_cast<Zanth_MessageBox*>(modal))
            boxes.push_back(box->textLabel()->text());
        // Run outside this timer's call: a step that opens a modal loop must let the timer fire.
        Step step = m_steps[m_next++];
        // The widget may close between this call and the queued one. The guarded pointer then
        // skips the step, which counts as used all the same. The step itself is captured by copy.
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, [step, target] {
            if (target)
                step(target);
        });
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

ModalSteps::Step BoxOk()
{
    // The lambda returns nothing, as ASSERT_NE requires. If the modal widget is no message box,
    // the step fails there before it can use a null pointer.
    return [](QWidget* w) {
        auto* box = qobject_cast<Zanth_MessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(Zanth_MessageBox::BTN_OK)->click();
    };
}

// The ID of the view that hosts the pages. The registry knows it too: it is the group ID of the
// page shortcuts, and running it as a shortcut brings back the page from the history.
constexpr unsigned kPane = 7100;
// Channels 11, 12 in area 100 "Site"; 13 in no area.
constexpr unsigned kArea = 100;

class DwellPagesTest : public RegistryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folders are redirected before the manager starts and loads, so that settings are
        // read from and written to the temporary directory.
        CConfigPaths::SetProgramFolder(dir.path());
        CARROW_SetExePath(QFile::encodeName(dir.path()).constData());
        ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&items), 0);
        CLocalConfigManager::Instance()->LoadConfig();
        TANDREL_Initial(0x1201);
        // Channel 13 gets no relation to an area on purpose. Several tests use it to show which
        // pages list a channel that lies outside the area tree.
        PackBuilder b;
        b.Add(DEV, CONFIGPACK_STRUCT::OPERATOR_ADD, Device(1, "DVR"))
            .Add(CH, CONFIGPACK_STRUCT::OPERATOR_ADD,
                 std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{
                     Channel(1, 0, 11, "CH1"), Channel(1, 1, 12, "CH2"), Channel(1, 2, 13, "CH3")})
            .Add(AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, Area(kArea, "Site"))
            .Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_ADD,
                 std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>{Relation(11, kArea), Relation(12, kArea)});
        TANDREL_UpdateNodeInfo(&b);
        // Registered under 8 before the base fixture is set up; CreateView() below names the same
        // 8 to have the pane built by this factory.
        factories[8] = &pane;
        RegistryFixture::SetUp();
        ASSERT_TRUE(vm()->CreateView(kPane, 8, QStringLiteral("pane"), 1));
        vm()->SwitchViewMode(kPane, 2);
        vm()->ShowView(kPane);
        // Without a shown main window isVisible() would be false for every page, since Qt counts a
        // child as visible only when its ancestors are.
        main.show();
        ui = vm()->GetViewContentByID(kPane)->m_pUIManager;
    }
    // Undoes SetUp() from the inside out: the view and the registry go first, then the node data
    // and the settings manager beneath them.
    void TearDown() override
    {
        vm()->DestroyView(kPane);
        RegistryFixture::TearDown();
        TANDREL_Quit();
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
        // The folder set in SetUp() is deleted together with dir, so the paths are reset and do
        // not point to it any longer.
        CConfigPaths::SetProgramFolder(QString());
        CARROW_SetExePath("");
    }
    // Writes straight to the store, without the pages and their name check, so a test can set up
    // what it likes. The list of packs is emptied afterwards; call this before the action under
    // test, or its pack is lost too.
    unsigned Make(int kind, const char* name, int dwell, const std::vector<unsigned>& members)
    {
        unsigned id = 0;
        CLocalConfigManager::Instance()->Update(CDWellPackBuilder::Create(kind, name, dwell, members, &id).get());
        recorder->packs.clear();
        return id;
    }
    // An absent ID gives a default item whose members are empty as well; use Exists() where the
    // two must be told apart.
    DW::CItemInfo Stored(unsigned id)
    {
        DW::CDWellIter it(id);
        return it.HasNext() ? it.GetNext() : DW::CItemInfo();
    }
    bool Exists(unsigned id) { return DW::CDWellIter(id).HasNext(); }
    template <class P> P* Page(unsigned element)
    {
        // The cast gives null both for a missing widget and for one of another class. That is
        // reported as a failure but the null is still returned, because a function with a result
        // cannot use ASSERT.
        P* p = qobject_cast<P*>(ui->GetViewWndElement(element));
        EXPECT_NE(p, nullptr) << std::hex << element;
        return p;
    }
    // Opens a page through the registry, from the list page so that a return has a page to go to.
    void Open(unsigned listShortcut, unsigned shortcut, unsigned id)
    {
        // The list page goes into the history first. After OK the page returns to what came before
        // it, which is why tests expect the list's element to be shown.
        reg()->ExecuteShortcut(listShortcut, 0, _tagFunc_Page_Jump_Param());
        reg()->ExecuteShortcut(shortcut, id, _tagFunc_Page_Jump_Param());
        QApplication::processEvents();
    }
    bool Shown(unsigned element) { return ui->GetViewWndElement(element)->isVisible(); }
    std::vector<Block> OnlyPack()
    {
        // More or fewer than one pack is a failure, but the last one is still returned so that the
        // comparison of its blocks is reported as well. With no pack at all the result is empty.
        EXPECT_EQ(recorder->packs.size(), 1u);
        return recorder->packs.empty() ? std::vector<Block>() : recorder->packs.back();
    }

    QTemporaryDir dir;
    // Filled in by items when the manager creates its items, and owned by items, not by the
    // fixture.
    PackRecorder* recorder = nullptr;
    Items items{recorder};
    CViewFuncPaneFactory pane;
    CViewUIManagerBase* ui = nullptr;
};

using ChosenRows = DwellPagesTest;

} // namespace

TEST_F(DwellPagesTest, ListPagesShowEveryItemWithItsMembersAndFollowTheCurrentRow)
{
    // 4040 is no known channel and 5050, below, no known group. The number in brackets counts
    // stored members, so it reads 4 and 2, while the child rows leave out the unknown ones and
    // come to 3 and 1.
    const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 10, {12, 13, 4040, 11});
    const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 20, {g, 5050});
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* groups = Page<ChannelGroupBodyDlg>(0xB006);
    ASSERT_TRUE(groups->isVisible());
    QTreeWidget* list = groups->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem* top = list->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Front (4)") << "a member that is gone still counts";
    EXPECT_EQ(top->data(0, Qt::UserRole).toUInt(), g);
    // Checked with ASSERT since the rows are then used by index; child() gives null for an index
    // out of range.
    ASSERT_EQ(top->childCount(), 3);
    EXPECT_EQ(top->child(0)->text(0), "Site");
    EXPECT_TRUE(top->child(0)->text(1).contains("CH2"));
    EXPECT_EQ(top->child(1)->text(0), "") << "a channel in no area";
    EXPECT_EQ(top->child(1)->textAlignment(1), int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_FALSE(groups->changeButton()->isEnabled());
    // A member row is current here, which is not enough: the buttons act on an item, so they wait
    // for a top-level row.
    list->setCurrentItem(top->child(0));
    EXPECT_FALSE(groups->deleteButton()->isEnabled());
    list->setCurrentItem(top);
    EXPECT_TRUE(groups->changeButton()->isEnabled());
    EXPECT_TRUE(groups->deleteButton()->isEnabled());

    reg()->ExecuteShortcut(0x10205F, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* schemes = Page<SchemeBodyDlg>(0xB00E);
    ASSERT_TRUE(schemes->isVisible());
    ASSERT_EQ(schemes->list()->topLevelItemCount(), 1);
    QTreeWidgetItem* scheme = schemes->list()->topLevelItem(0);
    EXPECT_EQ(scheme->text(0), "Tour (2)");
    EXPECT_EQ(scheme->data(0, Qt::UserRole).toUInt(), s);
    ASSERT_EQ(scheme->childCount(), 1);
    EXPECT_EQ(scheme->child(0)->text(0), "Front");
    // A group's row in the scheme list has the ID in its second column, where a channel's row in
    // the group list has the channel.
    EXPECT_EQ(scheme->child(0)->text(1), QString::number(g));
}

TEST_F(DwellPagesTest, ListPageRebuildsOnReturnAndItsButtonsOpenTheirPages)
{
    const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 10, {11});
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    auto* groups = Page<ChannelGroupBodyDlg>(0xB006);
    QTreeWidget* list = groups->list();
    // No current row: delete does nothing.
    groups->deleteButton()->setEnabled(true);
    // The button was switched on by hand, since the page keeps it off while no row is current.
    // That lets the click reach the page's own handling, which must cope with the missing row.
    groups->deleteButton()->click();
    EXPECT_TRUE(Shown(0xB006));
    list->setCurrentItem(list->topLevelItem(0));
    groups->deleteButton()->click();
    QApplication::processEvents();
    ASSERT_TRUE(Shown(0xB00A));
    Page<DeleteChannelGroupDlg>(0xB00A)->okButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(Exists(g));
    ASSERT_TRUE(Shown(0xB006));
    // The page object is the same as before the delete, so the row can disappear only if the page
    // refreshes when it is shown again.
    EXPECT_EQ(list->topLevelItemCount(), 0) << "rebuilt when shown again";
    EXPECT_FALSE(groups->changeButton()->isEnabled());
}

TEST_F(DwellPagesTest, RenamePagesFollowTheNameRules)
{
    const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 30, {12, 11});
    Make(DW::TYPE_CH_GROUP, "Back", 10, {});
    const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 20, {g});
    // 61 bytes, one over the limit of 60, so the last letter is lost and "abc" remains behind the
    // wide characters.
    const QString wide = QString(19, QChar(0x4E2D)) + QStringLiteral("abcd"); // 57 + 4 bytes
    struct Case
    {
        const char* what;
        QString typed;
        const char* refusal; // the error box, or null
        const char* stored;  // the name written, null for nothing written
    };
    // The order matters, since the cases share one group. The name is still "Front" when the same
    // name is typed with blanks around it; from "Tour" on, the accepted cases rename the group for
    // the next one.
    const std::vector<Case> cases = {
        {"blanks", "   ", "IDCS_PROMPT_NAME_EMPTY", nullptr},
        {"the same with blanks", "  Front ", nullptr, nullptr},
        {"a group's name", "Back", "IDCS_PROMPT_NAME_EXIST", nullptr},
        {"a scheme's name", "Tour", nullptr, "Tour"},
        {"letter case", "tour", nullptr, "tour"},
        {"60-byte cut", wide, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder->packs.clear();
        Open(0x102058, 0x10205A, g);
        auto* page = Page<ChangeChannelGroupNameDlg>(0xB009);
        ASSERT_TRUE(page->isVisible());
        page->nameEdit()->setText(c.typed);
        const QString before = Stored(g).m_name;
        std::vector<ModalSteps::Step> steps;
        // A step is given only where a box is expected. In the other cases the driver has nothing
        // to do and the click returns by itself.
        if (c.refusal)
            steps.push_back(BoxOk());
        ModalSteps driver(steps);
        page->okButton()->click();
        if (c.refusal) {
            EXPECT_EQ(driver.boxes, std::vector<QString>{T(c.refusal)});
            EXPECT_TRUE(page->isVisible());
            EXPECT_TRUE(recorder->packs.empty());
            continue;
        }
        EXPECT_TRUE(Shown(0xB006)) << "back on the list";
        // Three outcomes: the name in the table, the cut name for the long text, or the name from
        // before when the typed text, once trimmed, is what is stored already.
        const QString expected = c.stored          ? QString::fromUtf8(c.stored)
                                 : c.typed == wide ? QString(19, QChar(0x4E2D)) + QStringLiteral("abc")
                                                   : before;
        if (c.stored || c.typed == wide) {
            ASSERT_EQ(recorder->packs.size(), 1u);
            // Operation 4 with the untouched dwell time of 30 and kind 2: a rename sends the
            // complete record, so the other fields have to be carried over from the store.
            EXPECT_EQ(recorder->packs[0], (std::vector<Block>{ItemBlock(4, g, expected.toUtf8().constData(), 30, 2)}));
        } else {
            EXPECT_TRUE(recorder->packs.empty());
        }
        // Members travel in links of their own and not in the item block, so they must survive the
        // rename in the order 12, 11.
        const DW::CItemInfo stored = Stored(g);
        EXPECT_EQ(stored.m_name, expected);
        EXPECT_EQ(stored.m_dwellTime, 30);
        EXPECT_EQ(stored.m_members, (std::vector<unsigned>{12, 11}));
    }
    // Scheme page: a scheme may take a group's name; an item gone returns without writing.
    recorder->packs.clear();
    Open(0x10205F, 0x102061, s);
    auto* scheme = Page<SchemeModifyNameDlg>(0xB012);
    EXPECT_EQ(scheme->nameEdit()->text(), "Tour");
    scheme->nameEdit()->setText("Back");
    scheme->okButton()->click();
    EXPECT_EQ(Stored(s).m_name, "Back");
    // No item has this ID. OK must leave for the list without a box, and the single pack counted
    // below is still that of the rename to "Back".
    Open(0x10205F, 0x102061, 987654);
    scheme->nameEdit()->setText("Other");
    scheme->okButton()->click();
    EXPECT_TRUE(Shown(0xB00E));
    EXPECT_EQ(recorder->packs.size(), 1u);
}

TEST_F(DwellPagesTest, DwellTimePagesShowTheStoredChoiceAndAlwaysWrite)
{
    // The choices stand for 10, 20, 30, 60, 120, 300 and 600 seconds at index 0 to 6, so 60
    // selects index 3 and 600 index 6. 45 has no entry of its own.
    const unsigned a = Make(DW::TYPE_CH_GROUP, "A", 60, {11});
    const unsigned b = Make(DW::TYPE_CH_GROUP, "B", 600, {});
    const unsigned c = Make(DW::TYPE_CH_GROUP, "C", 45, {});
    Open(0x102058, 0x10205C, a);
    auto* page = Page<ChangeChannelGroupDwellTimeDlg>(0xB00C);
    EXPECT_EQ(page->choices()->currentText(), "1 " + T("IDCS_MINUTE"));
    page->okButton()->click();
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{ItemBlock(4, a, "A", 60, 2)})) << "written although unchanged";
    EXPECT_TRUE(Shown(0xB006));
    Open(0x102058, 0x10205C, b);
    EXPECT_EQ(page->choices()->currentIndex(), 6);
    // Picked for B but not saved. The page object is reused, so this choice is still set when C is
    // opened and finds no entry for 45.
    page->choices()->setCurrentIndex(1);
    Open(0x102058, 0x10205C, c);
    EXPECT_EQ(page->choices()->currentIndex(), 1) << "45 keeps the choice shown before";
    recorder->packs.clear();
    page->okButton()->click();
    // Index 1 stands for 20, so OK replaces C's 45 by what the page was showing, not by what was
    // stored.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{ItemBlock(4, c, "C", 20, 2)}));
    EXPECT_EQ(Stored(c).m_dwellTime, 20);

    const unsigned s = Make(DW::TYPE_SCHEME, "S", 10, {a});
    Open(0x10205F, 0x102062, s);
    auto* scheme = Page<SchemeModifyDwellTimeDlg>(0xB013);
    scheme->choices()->setCurrentIndex(5);
    scheme->okButton()->click();
    EXPECT_EQ(Stored(s).m_dwellTime, 300);
    EXPECT_EQ(Stored(s).m_members, (std::vector<unsigned>{a}));
}

// The dwell-time pages after their item was deleted elsewhere: OK goes back without writing.
TEST_F(DwellPagesTest, DwellTimePagesOfAnItemGoneReturnWithoutWriting)
{
    // One row per kind, so that the group page and the scheme page go through the same steps by
    // way of their common base class.
    struct Case
    {
        int kind;
        unsigned list, shortcut, element, listElement;
    };
    for (const Case& c : {Case{DW::TYPE_CH_GROUP, 0x102058, 0x10205C, 0xB00C, 0xB006},
                          Case{DW::TYPE_SCHEME, 0x10205F, 0x102062, 0xB013, 0xB00E}}) {
        SCOPED_TRACE(c.kind);
        const unsigned id = Make(c.kind, "Gone", 60, {});
        Open(c.list, c.shortcut, id);
        auto* page = Page<DwellItemDwellTimeBase>(c.element);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Shown(c.element));
        // Deleted behind the open page's back. The page keeps the ID it was opened with, and must
        // find out on OK that the item is no longer there.
        CLocalConfigManager::Instance()->Update(
            (c.kind == DW::TYPE_CH_GROUP ? CDWellPackBuilder::DeleteGroup(Stored(id))
                                         : CDWellPackBuilder::DeleteScheme(Stored(id))).get());
        ASSERT_FALSE(Exists(id));
        // The delete above was recorded as well; clearing it leaves packs empty unless OK writes
        // something.
        recorder->packs.clear();
        page->choices()->setCurrentIndex(3);
        page->okButton()->click();
        EXPECT_TRUE(recorder->packs.empty());
        // A late write must not bring the deleted item back under its old ID.
        EXPECT_FALSE(Exists(id));
        EXPECT_TRUE(Shown(c.listElement));
        EXPECT_FALSE(Shown(c.element));
    }
}

// The fourteen pages as the page table registers them: command string, title, element and the
// page class the registry shows there, each behind the virtual-matrix right.
TEST_F(DwellPagesTest, TheFourteenPagesAreRegisteredWithTheirCommandStrings)
{
    struct Row
    {
        unsigned id;
        const char* cmd;
        const char* title;
        unsigned element;
        const char* page;
    };
    const Row rows[] = {
        {0x102057, "CMDID_CREATE_CAMERA_GROUP", "IDCS_ADD_CHANNEL_GROUP", 0xB007, "AddChannelGroupDlg"},
        {0x102058, "CMDID_CHANGE_AND_DELETE_CAMERA_GROUP", "IDCS_CHANGE_DELETE_MP_GROUP", 0xB006, "ChannelGroupBodyDlg"},
        {0x102059, "CMDID_CHANGE_CAMERA_GROUP", "IDCS_CHANGE_MP_GROUP", 0xB008, "ChangeChannelGroupDlg"},
        {0x10205A, "CMDID_CHANGE_CAMERA_GROUP_NAME", "IDCS_CHANGE_MP_NAME", 0xB009, "ChangeChannelGroupNameDlg"},
        {0x10205B, "CMDID_DELETE_CAMERA_GROUP", "IDCS_DELETE_MP_GROUP", 0xB00A, "DeleteChannelGroupDlg"},
        {0x10205C, "CMDID_CHANGE_CAMERA_GROUP_DWELL_TIME", "IDCS_CHANGE_MP_GROUP_DWELL_TIME", 0xB00C,
         "ChangeChannelGroupDwellTimeDlg"},
        {0x10205D, "CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT", "IDCS_ADD_OR_REMOVE_MP_FROM_GROUP", 0xB00B,
         "ChangeChannelGroupMonitorSpotDlg"},
        {0x10205E, "CMDID_CREATE_CAMERA_SCHEME", "IDCS_CREATE_GROUP_DWELL_SCHEME", 0xB00F, "AddSchemeDlg"},
        {0x10205F, "CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME", "IDCS_CHANGE_DELETE_GROUP_DWELL_TIME", 0xB00E, "SchemeBodyDlg"},
        {0x102060, "CMDID_CHANGE_CAMERA_SCHEME", "IDCS_CHANGE_GROUP_DWELL_SCHEME", 0xB011, "SchemeChangeDlg"},
        {0x102061, "CMDID_CHANGE_CAMERA_SCHEME_NAME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_NAME", 0xB012, "SchemeModifyNameDlg"},
        {0x102062, "CMDID_CHNAGE_CAMERA_SCHEME_DWELL_TIME", "IDCS_CHANGE_GROUP_DWELL_SCHEME_TIME", 0xB013,
         "SchemeModifyDwellTimeDlg"},
        {0x102063, "CMDID_CHNAGE_CAMERA_SCHEME_GROUP", "IDCS_CHANGE_SCHEME_GROUP", 0xB014, "SchemeModifGroupDlg"},
        {0x102064, "CMDID_DELETE_CAMERA_SCHEME", "IDCS_DELETE_GROUP_DWELL_SCHEME", 0xB010, "SchemeDeleteDlg"},
    };
    // The change and delete pages need an existing target, so one group and one scheme holding it
    // are made before the pages are opened.
    const unsigned g = Make(DW::TYPE_CH_GROUP, "G", 10, {11});
    const unsigned s = Make(DW::TYPE_SCHEME, "S", 10, {g});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cmd);
        // Looked up by ID first and by command string further down; both ways must lead to the
        // same entry.
        CShortcutIterator byID(r.id);
        ASSERT_TRUE(byID.HasItem());
        EXPECT_EQ(byID.GetStrIDShortcut(), QLatin1String(r.cmd));
        EXPECT_EQ(byID.GetStrUIName(), T(r.title));
        EXPECT_EQ(byID.GetGroupID(), kPane);
        ASSERT_NE(byID.GetCmdObjectShortcut(), nullptr);
        EXPECT_EQ(byID.GetCmdObjectShortcut()->m_elementID, r.element);
        CShortcutIterator byCmd{QString::fromLatin1(r.cmd)};
        ASSERT_TRUE(byCmd.HasItem());
        EXPECT_EQ(byCmd.GetShortcutID(), r.id);
        // The registry opens the page class at its element.
        const bool scheme = r.id >= 0x10205E && r.id <= 0x102064;
        Open(scheme ? 0x10205F : 0x102058, r.id, scheme ? s : g);
        QWidget* shown = ui->GetViewWndElement(r.element);
        ASSERT_NE(shown, nullptr);
        // The meta object gives the class of the actual widget, so a page placed at the wrong
        // element is noticed although it is visible.
        EXPECT_STREQ(shown->metaObject()->className(), r.page);
        EXPECT_TRUE(shown->isVisible());
    }
}

TEST_F(DwellPagesTest, DeletePagesRemoveTheLinksFirst)
{
    const unsigned g = Make(DW::TYPE_CH_GROUP, "G", 10, {12, 11});
    const unsigned other = Make(DW::TYPE_CH_GROUP, "O", 10, {13});
    const unsigned lone = Make(DW::TYPE_CH_GROUP, "L", 10, {});
    // The group stands second in one scheme and first in the other, so its removal is tried at
    // both places and the other member must remain.
    const unsigned s1 = Make(DW::TYPE_SCHEME, "S1", 10, {other, g});
    const unsigned s2 = Make(DW::TYPE_SCHEME, "S2", 20, {g, other});
    Open(0x102058, 0x10205B, g);
    auto* page = Page<DeleteChannelGroupDlg>(0xB00A);
    page->okButton()->click();
    // The schemes' links come first, then the group's channels in stored order, 12 before 11, and
    // the item last, so no link is left that names a deleted item.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{LinkBlock(3, s1, g), LinkBlock(3, s2, g), LinkBlock(3, g, 12),
                                              LinkBlock(3, g, 11), ItemBlock(3, g, "G", 10, 2)}));
    EXPECT_FALSE(Exists(g));
    EXPECT_EQ(Stored(s1).m_members, std::vector<unsigned>{other});
    EXPECT_EQ(Stored(s2).m_members, std::vector<unsigned>{other});
    EXPECT_TRUE(Shown(0xB006));

    recorder->packs.clear();
    Open(0x102058, 0x10205B, lone);
    page->okButton()->click();
    // Without members and without a scheme that holds it, the group needs no link blocks.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{ItemBlock(3, lone, "L", 10, 2)}));

    // A scheme: its links, then itself; no group changes. An item gone returns without writing.
    recorder->packs.clear();
    Open(0x10205F, 0x102064, s1);
    Page<SchemeDeleteDlg>(0xB010)->okButton()->click();
    // The scheme lost its link to the first group when that was deleted above, so one link is left
    // to remove.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{LinkBlock(3, s1, other), ItemBlock(3, s1, "S1", 10, 1)}));
    EXPECT_EQ(Stored(other).m_members, std::vector<unsigned>{13});
    recorder->packs.clear();
    Open(0x10205F, 0x102064, s1);
    Page<SchemeDeleteDlg>(0xB010)->okButton()->click();
    EXPECT_TRUE(recorder->packs.empty());
    EXPECT_TRUE(Shown(0xB00E));
}

TEST_F(DwellPagesTest, PagesNeedTheVirtualMatrixRight)
{
    // An operator with every right of the others but 0x10.
    CConfigPack pack;
    CONFIGPACK_STRUCT::_user_info info{};
    // The struct starts zeroed and one byte less than its size is copied, so the name stays
    // terminated.
    std::strncpy(info.name, "viewer", sizeof info.name - 1);
    info.userID = 60;
    info.userLevel = 2;
    addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
    CONFIGPACK_STRUCT::_node_access_rights right{};
    right.userID = 60;
    right.nodeID = 60;
    // 0x8DF with the bits 0x40 and 0x10 cleared leaves 0x88F.
    right.rightMask = 0x8DF & ~0x50ull;
    addRecordBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
    // The user and the rights have to be known before login(60) can take effect with them.
    OSPRY_UpdateNodeInfo(&pack);
    login(60);
    ModalSteps driver({BoxOk()});
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    // ASSERT guards the access to the first box. Its text must name the refused page by its title.
    ASSERT_EQ(driver.boxes.size(), 1u);
    EXPECT_TRUE(driver.boxes[0].contains(T("IDCS_CHANGE_DELETE_MP_GROUP"))) << driver.boxes[0].toStdString();
    EXPECT_FALSE(Shown(0xB006));
}

namespace {

// Channel IDs of the checked member rows, and of all member rows, in tree order.
std::vector<unsigned> MemberIDs(const std::vector<QTreeWidgetItem*>& rows, bool checkedOnly)
{
    // Keeps the order of the rows passed in, so the result can be compared directly with the order
    // in which members are stored.
    std::vector<unsigned> out;
    for (QTreeWidgetItem* row : rows)
        if (!checkedOnly || row->checkState(0) == Qt::Checked)
            out.push_back(row->data(0, AddChannelGroupDlg::ROLE_NODE_ID).toUInt());
    return out;
}

} // namespace

TEST_F(DwellPagesTest, CreatePagesCheckTheNameAndAddTheTickedMembersInTreeOrder)
{
    // One name is taken by a group and one by a scheme: the first must be refused for a new group
    // and the second accepted.
    Make(DW::TYPE_CH_GROUP, "Front", 10, {});
    const unsigned scheme = Make(DW::TYPE_SCHEME, "Tour", 10, {});
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    reg()->ExecuteShortcut(0x102057, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* page = Page<AddChannelGroupDlg>(0xB007);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(MemberIDs(page->memberRows(), false), (std::vector<unsigned>{11, 12})) << "13 lies in no area";
    struct Case
    {
        const char* typed;
        const char* box; // null: accepted
    };
    for (const Case& c : {Case{"  ", "IDCS_PROMPT_NAME_EMPTY"}, Case{"Front", "IDCS_PROMPT_NAME_EXIST"}}) {
        page->nameEdit()->setText(c.typed);
        // Made anew for each case, before the click, so that its list of texts holds the one box
        // of this case.
        ModalSteps driver({BoxOk()});
        page->okButton()->click();
        EXPECT_EQ(driver.boxes, std::vector<QString>{T(c.box)}) << c.typed;
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(recorder->packs.empty());
    }
    // A scheme's name is free for a group; ticking the area ticks its channels.
    page->nameEdit()->setText("Tour");
    // Index 4 is the choice of 120 seconds, the dwell time expected in the item block below.
    page->choices()->setCurrentIndex(4);
    QTreeWidgetItem* area = page->GetTreeItemByItemData(kArea);
    ASSERT_NE(area, nullptr);
    area->setCheckState(0, Qt::Checked);
    // Read before OK to show that the tick spreads from the area at once and is not worked out
    // while saving.
    EXPECT_EQ(page->GetTreeItemByItemData(12)->checkState(0), Qt::Checked);
    page->okButton()->click();
    ASSERT_EQ(recorder->packs.size(), 1u);
    const std::vector<Block>& pack = recorder->packs[0];
    ASSERT_EQ(pack.size(), 3u);
    unsigned long long id = 0;
    // The ID is handed out while saving and unknown to the test, so it is read from the first 8
    // bytes of the item's record. The links must then name the same ID as their parent.
    std::memcpy(&id, pack[0].record.data(), 8);
    EXPECT_EQ(pack[0], ItemBlock(2, unsigned(id), "Tour", 120, 2));
    EXPECT_EQ(pack[1], LinkBlock(2, unsigned(id), 11));
    EXPECT_EQ(pack[2], LinkBlock(2, unsigned(id), 12));
    EXPECT_EQ(Stored(unsigned(id)).m_members, (std::vector<unsigned>{11, 12}));
    EXPECT_TRUE(Shown(0xB006));

    // Again: the dwell choice stays; nothing ticked gives the item block alone.
    recorder->packs.clear();
    reg()->ExecuteShortcut(0x102057, 0, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page->choices()->currentIndex(), 4);
    EXPECT_TRUE(page->nameEdit()->text().isEmpty());
    page->nameEdit()->setText("Empty");
    page->okButton()->click();
    ASSERT_EQ(OnlyPack().size(), 1u);

    // The scheme page: the root ticks every group, added in ascending ID.
    recorder->packs.clear();
    reg()->ExecuteShortcut(0x10205F, 0, _tagFunc_Page_Jump_Param());
    reg()->ExecuteShortcut(0x10205E, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* schemes = Page<AddSchemeDlg>(0xB00F);
    // Three groups by now: "Front", and "Tour" and "Empty", which were created through the page.
    ASSERT_EQ(schemes->memberRows().size(), 3u);
    schemes->tree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    schemes->nameEdit()->setText("All");
    schemes->okButton()->click();
    std::vector<unsigned> groups;
    for (DW::CDWellCHGroupIter it; it.HasNext();)
        groups.push_back(it.GetNext().m_id);
    unsigned created = 0;
    // The scheme made at the start is known by its ID, so the other one must be the one just
    // created.
    for (DW::CDWellSolutionIter it; it.HasNext();) {
        const DW::CItemInfo s = it.GetNext();
        if (s.m_id != scheme)
            created = s.m_id;
    }
    EXPECT_EQ(Stored(created).m_members, groups);
}

// At the counter's end the create pages say the save failed and make nothing: two groups made
// there would both take ID 0 and become one.
TEST_F(DwellPagesTest, CreatePagesAtTheCounterEndFailAndMakeNothing)
{
    // Uses up the IDs, so that the next request for a new one cannot be met.
    CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID);
    // Fills in the name, presses OK and expects the one failure box. The page has to stay open, so
    // the second attempt can go on with the same page object.
    auto save = [&](DwellItemCreateBase* page, QAbstractButton* ok, const char* name) {
        page->nameEdit()->setText(name);
        ModalSteps driver({BoxOk()});
        ok->click();
        EXPECT_EQ(driver.boxes, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")}) << name;
        EXPECT_TRUE(page->isVisible()) << name << ": the page stays open";
    };
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    reg()->ExecuteShortcut(0x102057, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* groups = Page<AddChannelGroupDlg>(0xB007);
    ASSERT_NE(groups, nullptr);
    // A ticked member makes sure that the save fails because of the ID and not because the page is
    // empty.
    groups->GetTreeItemByItemData(11)->setCheckState(0, Qt::Checked);
    save(groups, groups->okButton(), "Front");
    groups->GetTreeItemByItemData(12)->setCheckState(0, Qt::Checked);
    save(groups, groups->okButton(), "Back");
    reg()->ExecuteShortcut(0x10205F, 0, _tagFunc_Page_Jump_Param());
    reg()->ExecuteShortcut(0x10205E, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* schemes = Page<AddSchemeDlg>(0xB00F);
    ASSERT_NE(schemes, nullptr);
    save(schemes, schemes->okButton(), "Tour");
    // No pack was recorded, so the pages gave up before the store was asked to change anything.
    EXPECT_TRUE(recorder->packs.empty());
    EXPECT_FALSE(DW::CDWellCHGroupIter().HasNext()) << "no group was made";
    EXPECT_FALSE(DW::CDWellSolutionIter().HasNext()) << "no scheme was made";
}

TEST_F(DwellPagesTest, SaveAsGroupTicksTheHandedChannelsAndAReplayDoesNot)
{
    reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
    // Out of order and with an unknown 4040: the result has to follow the tree, 11 before 12, and
    // pass over an ID that has no row.
    const FuncPageJump::IDList shown{12, 4040, 11};
    _tagFunc_Page_Jump_Param param;
    FuncPageJump::SetIDList(param, &shown);
    reg()->ExecuteShortcut(0x102057, 0, param);
    QApplication::processEvents();
    auto* page = Page<AddChannelGroupDlg>(0xB007);
    EXPECT_EQ(MemberIDs(page->memberRows(), true), (std::vector<unsigned>{11, 12}));
    // The area is opened up so that the ticked channels can be seen.
    EXPECT_TRUE(page->GetTreeItemByItemData(kArea)->isExpanded());
    // From the history: a fresh tree, nothing ticked.
    reg()->ExecuteShortcut(kPane);
    QApplication::processEvents();
    EXPECT_TRUE(page->isVisible());
    // The list of channels belongs to the one jump that carried it; showing the page again from
    // the history must not tick them a second time.
    EXPECT_TRUE(MemberIDs(page->memberRows(), true).empty());
}

TEST_F(DwellPagesTest, LinkPagesLeadToTheirPagesAndShowARename)
{
    const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 10, {11});
    Open(0x102058, 0x102059, g);
    auto* links = Page<ChangeChannelGroupDlg>(0xB008);
    ASSERT_TRUE(links->isVisible());
    EXPECT_EQ(links->description()->textLabel()->text(), "Front");
    EXPECT_EQ(links->link(DwellItemChangeBase::LINK_DWELL_TIME)->text(), T("IDCS_CHANGE_GROUP_TIME"));
    // The link page is now the page before the rename page, so OK returns here and not to the
    // list.
    links->link(DwellItemChangeBase::LINK_NAME)->click();
    auto* rename = Page<ChangeChannelGroupNameDlg>(0xB009);
    ASSERT_TRUE(rename->isVisible());
    rename->nameEdit()->setText("Renamed");
    rename->okButton()->click();
    ASSERT_TRUE(Shown(0xB008));
    // The description was filled when the page was first opened. It can show the new name only if
    // the page reads the item again on return.
    EXPECT_EQ(links->description()->textLabel()->text(), "Renamed");
    struct Row
    {
        DwellItemChangeBase::Link link;
        unsigned element;
    };
    for (const Row& r :
         {Row{DwellItemChangeBase::LINK_DWELL_TIME, 0xB00Cu}, Row{DwellItemChangeBase::LINK_MEMBERS, 0xB00Bu},
          Row{DwellItemChangeBase::LINK_OTHERS, 0xB006u}}) {
        // The previous click has left the link page, so it is opened afresh for each link.
        Open(0x102058, 0x102059, g);
        links->link(r.link)->click();
        EXPECT_TRUE(Shown(r.element)) << std::hex << r.element;
    }
    // Coming from the link page does not preselect the group in the list.
    EXPECT_EQ(Page<ChannelGroupBodyDlg>(0xB006)->list()->currentItem(), nullptr);
    const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 10, {g});
    Open(0x10205F, 0x102060, s);
    auto* schemeLinks = Page<SchemeChangeDlg>(0xB011);
    EXPECT_EQ(schemeLinks->link(DwellItemChangeBase::LINK_DWELL_TIME)->text(), T("IDCS_CHANGE_GROUP_TIME"));
    schemeLinks->link(DwellItemChangeBase::LINK_MEMBERS)->click();
    EXPECT_TRUE(Shown(0xB014));
}

TEST_F(DwellPagesTest, MemberPagesRewriteTheLinksFromTheRightSide)
{
    // OK without a move: the stored [12, 11, 13] becomes the walking order [11, 12]; 13 lies in no area.
    const unsigned g = Make(DW::TYPE_CH_GROUP, "G", 10, {12, 11, 13});
    Open(0x102058, 0x10205D, g);
    auto* page = Page<ChangeChannelGroupMonitorSpotDlg>(0xB00B);
    ASSERT_TRUE(page->isVisible());
    // Channel 13 is stored but has no place in the area tree, so the right side shows two of the
    // three members.
    EXPECT_EQ(page->m_rightLeaves.size(), 2);
    page->okButton()->click();
    // All three stored links are deleted, in stored order, but just the two rows on the right are
    // added again. Channel 13 thus drops out of the group even though nobody moved it.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{LinkBlock(3, g, 12), LinkBlock(3, g, 11), LinkBlock(3, g, 13),
                                              LinkBlock(2, g, 11), LinkBlock(2, g, 12)}));
    EXPECT_EQ(Stored(g).m_members, (std::vector<unsigned>{11, 12}));
    EXPECT_TRUE(Shown(0xB006));

    // One moved back with "<<" is no member after OK; an empty right side deletes every link.
    recorder->packs.clear();
    Open(0x102058, 0x10205D, g);
    ASSERT_EQ(page->m_rightLeaves.size(), 2);
    // The first row on the right is channel 11, so 12 is the member that stays.
    page->m_rightLeaves[0]->setCheckState(0, Qt::Checked);
    page->slot_MoveToLeft();
    page->okButton()->click();
    EXPECT_EQ(Stored(g).m_members, std::vector<unsigned>{12});
    recorder->packs.clear();
    Open(0x102058, 0x10205D, g);
    // Ticking the top row ticks what lies below it, so the move empties the right side.
    page->rightTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    page->slot_MoveToLeft();
    page->okButton()->click();
    // With nothing to add, the pack consists of the delete for the one link still stored.
    EXPECT_EQ(OnlyPack(), (std::vector<Block>{LinkBlock(3, g, 12)}));
    EXPECT_TRUE(Stored(g).m_members.empty());

    // The scheme page: the root checks every group; ">>" moves them all.
    const unsigned other = Make(DW::TYPE_CH_GROUP, "O", 10, {});
    const unsigned s = Make(DW::TYPE_SCHEME, "S", 10, {});
    Open(0x10205F, 0x102063, s);
    auto* schemes = Page<SchemeModifGroupDlg>(0xB014);
    schemes->leftTree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    schemes->slot_MoveToRight();
    schemes->okButton()->click();
    // Neither group was picked by hand; they are added in the order in which the tree lists them,
    // the older one first.
    EXPECT_EQ(Stored(s).m_members, (std::vector<unsigned>{g, other}));
}

TEST_F(DwellPagesTest, ANestedChannelIsListedOnceAndLeavesWhenMovedBack)
{
    // Area 101 inside "Site" holds channel 14.
    using namespace CONFIGPACK_STRUCT;
    // The channel lies two levels down: 14 in area 101, which is itself in area 100.
    PackBuilder b;
    b.Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(1, 3, 14, "CH4")})
        .Add(AREA, OPERATOR_ADD, Area(101, "Sub"))
        .Add(ATREE, OPERATOR_ADD, std::vector<_ncfg_disptch_device_info>{Relation(101, kArea), Relation(14, 101)});
    TANDREL_UpdateNodeInfo(&b);
    const unsigned g = Make(DW::TYPE_CH_GROUP, "G", 10, {14, 11});
    Open(0x102058, 0x10205D, g);
    auto* page = Page<ChangeChannelGroupMonitorSpotDlg>(0xB00B);
    int listed = 0;
    QTreeWidgetItem* nested = nullptr;
    // Both sides are searched together, because a channel listed by its own area and by the outer
    // one would turn up twice, possibly once on each side.
    for (QTreeWidgetItem* leaf : page->m_leftLeaves + page->m_rightLeaves)
        if (leaf->data(0, TreeItemExchangeBaseDlg::ROLE_KEY).toUInt() == 14) {
            ++listed;
            nested = leaf;
        }
    // Besides the count, this guarantees that nested is set before it is used.
    ASSERT_EQ(listed, 1);
    ASSERT_TRUE(page->m_rightLeaves.contains(nested));
    nested->setCheckState(0, Qt::Checked);
    page->slot_MoveToLeft();
    // The row must return to the inner area it belongs to and not to the outer one at the top.
    EXPECT_EQ(nested->parent()->data(0, TreeItemExchangeBaseDlg::ROLE_KEY).toUInt(), 101u) << "back under its own area";
    page->okButton()->click();
    EXPECT_EQ(Stored(g).m_members, std::vector<unsigned>{11});
}

namespace {

// Every item of the store: kind, ID, name, dwell time and members.
std::string StoreDump()
{
    // Gives the store as one string, so two states can be compared at once. After the kind, group
    // 7 named "Front" with 30 seconds and the members 12 and 11 reads ":7:Front:30,12,11;". Groups
    // come first, then schemes.
    std::ostringstream out;
    // Takes the common base by reference, so one body serves both iterators.
    auto dump = [&](DW::CIterBase& it) {
        while (it.HasNext()) {
            const DW::CItemInfo item = it.GetNext();
            out << item.m_type << ':' << item.m_id << ':' << item.m_name.toStdString() << ':' << item.m_dwellTime;
            for (unsigned member : item.m_members)
                out << ',' << member;
            out << ';';
        }
    };
    DW::CDWellCHGroupIter groups;
    dump(groups);
    DW::CDWellSolutionIter schemes;
    dump(schemes);
    return out.str();
}

class StoreNotices : public CSyncObserver<QDomDocument&>
{
public:
    // Listening starts with construction and ends in the destructor, so the count covers the
    // lifetime of the object. Declare it after the setup whose notices should not count.
    StoreNotices() { CLocalConfigManager::Instance()->AddObserver(this); }
    ~StoreNotices() override { LeaveAllObservables(); }
    void Update(QDomDocument&, CSyncObservable<QDomDocument&>*) override { ++count; }
    int count = 0;
};

// The pack with the ID a new item got when it was built taken out, since every build takes one.
std::vector<Block> WithoutNewID(std::vector<Block> pack)
{
    // The first 8 bytes are the item's own ID in an item block and the parent's in a link block.
    // In a create pack both are the new ID; the member's ID from byte 8 on is left in the
    // comparison.
    for (Block& block : pack)
        std::fill(block.record.begin(), block.record.begin() + 8, '\0');
    return pack;
}

using RetriedSave = DwellPagesTest;

} // namespace

// The first OK meets a settings file that cannot be written: the failure is shown, the page stays
// and the store, and those who listen to it, hear of no change. The second OK writes the same pack.
TEST_F(RetriedSave, TheSecondPackEqualsTheFirst)
{
    struct Case
    {
        const char* name;
        // Opens and edits the page.
        std::function<TitleViewBase*()> edit;
        unsigned listElement;
        std::function<std::vector<Block>(std::vector<Block>)> compared;
    };
    auto same = [](std::vector<Block> pack) { return pack; };
    // The edit functions run one by one inside the loop below and share a single store, so a later
    // case finds the items that earlier ones left behind.
    const std::vector<Case> cases = {
        {"create a group",
         [&] {
             reg()->ExecuteShortcut(0x102058, 0, _tagFunc_Page_Jump_Param());
             reg()->ExecuteShortcut(0x102057, 0, _tagFunc_Page_Jump_Param());
             auto* page = Page<AddChannelGroupDlg>(0xB007);
             page->nameEdit()->setText("New");
             page->GetTreeItemByItemData(11)->setCheckState(0, Qt::Checked);
             return page;
         },
         0xB006, WithoutNewID},
        {"rename a group",
         [&] {
             const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 30, {12});
             Open(0x102058, 0x10205A, g);
             auto* page = Page<ChangeChannelGroupNameDlg>(0xB009);
             page->nameEdit()->setText("Back");
             return page;
         },
         0xB006, same},
        {"delete a group",
         [&] {
             const unsigned g = Make(DW::TYPE_CH_GROUP, "Front", 30, {12, 11});
             Make(DW::TYPE_SCHEME, "Tour", 20, {g});
             Open(0x102058, 0x10205B, g);
             return Page<DeleteChannelGroupDlg>(0xB00A);
         },
         0xB006, same},
        {"a scheme's dwell time",
         [&] {
             const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 20, {});
             Open(0x10205F, 0x102062, s);
             auto* page = Page<SchemeModifyDwellTimeDlg>(0xB013);
             page->choices()->setCurrentIndex(5);
             return page;
         },
         0xB00E, same},
        {"a scheme's members",
         [&] {
             Make(DW::TYPE_CH_GROUP, "Front", 30, {});
             const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 20, {});
             Open(0x10205F, 0x102063, s);
             auto* page = Page<SchemeModifGroupDlg>(0xB014);
             // The row is ticked and moved by real mouse clicks. Which group comes first on the
             // left does not matter, as the two packs are compared with each other and not with
             // fixed IDs.
             page_clicks::TickRow(page->leftTree(), page_clicks::IndexOf(page->leftTree(), page->m_leftLeaves.first()));
             QTest::mouseClick(page->moveRightButton(), Qt::LeftButton);
             return page;
         },
         0xB00E, same},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleViewBase* page = c.edit();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        recorder->packs.clear();
        const std::string before = StoreDump();
        // Created after the page was opened and edited, so the updates made by that setup are not
        // counted.
        StoreNotices notices;
        retried_save::BlockedSettingsFile blocked;
        // Stops the test if the file can still be written, because the first OK would then succeed
        // and prove nothing.
        ASSERT_TRUE(blocked.Blocked());
        {
            // Each click has a closer of its own, so the texts of the failed save are not mixed
            // with those of the retry.
            BoxCloser closer;
            QTest::mouseClick(page->okButton(), Qt::LeftButton);
            EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")});
        }
        EXPECT_TRUE(page->isVisible()) << "the page stays for a retry";
        // Memory must match the unwritten file: a change kept in the store after a failed save
        // would be visible here.
        EXPECT_EQ(StoreDump(), before);
        EXPECT_EQ(notices.count, 0);
        blocked.Heal();
        {
            BoxCloser closer;
            QTest::mouseClick(page->okButton(), Qt::LeftButton);
            EXPECT_TRUE(closer.texts.empty());
        }
        EXPECT_TRUE(Shown(c.listElement)) << "back on the list";
        // Two entries, because the recorder is handed the pack of the failed attempt as well as
        // that of the successful one.
        EXPECT_EQ(recorder->packs.size(), 2u);
        if (recorder->packs.size() == 2u) {
            // Two empty packs would be equal too, so the first must hold blocks for the comparison
            // to mean something.
            EXPECT_FALSE(recorder->packs[0].empty());
            EXPECT_EQ(c.compared(recorder->packs[1]), c.compared(recorder->packs[0]));
        }
        // The retry has really changed the store; returning to the list alone would not show that.
        EXPECT_NE(StoreDump(), before);
        EXPECT_EQ(notices.count, 1);
    }
}

// Change and Delete open their page for the highlighted item, and are disabled while no item row
// is highlighted: a row let go with Ctrl+click, a member row, the first row made current by focus.
TEST_F(ChosenRows, DwellListButtonsOpenTheHighlightedItem)
{
    using namespace page_clicks;
    const unsigned g[] = {Make(DW::TYPE_CH_GROUP, "A", 10, {11}), Make(DW::TYPE_CH_GROUP, "B", 10, {12}),
                          Make(DW::TYPE_CH_GROUP, "C", 10, {13})};
    const unsigned s = Make(DW::TYPE_SCHEME, "Tour", 20, {g[0], g[1]});
    enum Button { CHANGE, DELETE };
    // A step's key is a single number, so rows and member rows share one range: 1 is the second
    // item row, and 101 the first member under that row.
    const int kFirstMember = 100; // rows from here on: the first member of item row - 100
    // After a Ctrl+click on the chosen row, Qt still treats it as current while it is no longer
    // highlighted. These cases tell a button that follows the highlight from one that follows the
    // current row.
    const struct {
        bool schemes;
        std::vector<Step> steps;
        Button button;
        unsigned int page;
        unsigned int item; // 0: the button is disabled
    } rows[] = {
        {false, {{Act::Click, 1}}, CHANGE, 0x102059, g[1]},
        {false, {{Act::Click, 0}, {Act::Click, 2}}, DELETE, 0x10205B, g[2]},
        {false, {{Act::Click, 1}, {Act::CtrlClick, 1}}, CHANGE, 0x102059, 0},
        {false, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, 0x10205B, 0},
        {false, {{Act::Click, 1}, {Act::Click, kFirstMember + 1}}, DELETE, 0x10205B, 0},
        {false, {{Act::Focus, 0}}, CHANGE, 0x102059, 0},
        {true, {{Act::Click, 0}}, DELETE, 0x102064, s},
        {true, {{Act::Click, 0}, {Act::CtrlClick, 0}}, CHANGE, 0x102060, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.schemes ? "schemes: " : "groups: ") + Describe(row.steps));
        reg()->ExecuteShortcut(row.schemes ? 0x10205F : 0x102058, 0, _tagFunc_Page_Jump_Param());
        QApplication::processEvents();
        // The cast to the shared base gives both branches of the conditional the same type.
        DwellItemBodyBase* page = row.schemes ? static_cast<DwellItemBodyBase*>(Page<SchemeBodyDlg>(0xB00E))
                                              : Page<ChannelGroupBodyDlg>(0xB006);
        ASSERT_NE(page, nullptr);
        QTreeWidget* list = page->list();
        Play(list, row.steps, [&](int key) {
            // For 101 the remainder is 1, so top is row 1 and its first child is returned. For a
            // key below 100, top itself is the answer.
            const QModelIndex top = list->model()->index(key % kFirstMember, 0);
            return key < kFirstMember ? top : list->model()->index(0, 0, top);
        });
        // A failed ASSERT inside Play() ends just that function, so the test has to check for it
        // and stop by itself.
        ASSERT_FALSE(HasFatalFailure());
        CustomButton* button = row.button == CHANGE ? page->changeButton() : page->deleteButton();
        EXPECT_EQ(button->isEnabled(), row.item != 0);
        // Opening a page adds to the history, so its length tells whether the click led anywhere.
        const size_t before = reg()->history().size();
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        if (row.item == 0) {
            EXPECT_EQ(reg()->history().size(), before);
        } else {
            // ASSERT, since back() needs an entry. The last entry must name both the right page
            // and the highlighted item, not merely some page.
            ASSERT_GT(reg()->history().size(), before);
            EXPECT_EQ(reg()->history().back().shortcutID, row.page);
            EXPECT_EQ(reg()->history().back().targetID, row.item);
        }
    }
}

// A device added into an area holds its channels under it: the create page lists them under that
// area, as it lists channels placed one by one.
TEST_F(DwellPagesTest, CreatePagesListTheChannelsOfADeviceAddedIntoAnArea)
{
    // A single relation puts device 2 into area 201. Its channels 21 and 22 have none of their
    // own, so the page must find them by way of the device.
    PackBuilder b;
    b.Add(DEV, CONFIGPACK_STRUCT::OPERATOR_ADD, Device(2, "NVR"))
        .Add(CH, CONFIGPACK_STRUCT::OPERATOR_ADD,
             std::vector<CONFIGPACK_STRUCT::_ncfg_device_ch_info>{Channel(2, 0, 21, "CH1"), Channel(2, 1, 22, "CH2")})
        .Add(AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, Area(201, "Hall"))
        .Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_ADD, Relation(2, 201));
    TANDREL_UpdateNodeInfo(&b);
    reg()->ExecuteShortcut(0x102057, 0, _tagFunc_Page_Jump_Param());
    QApplication::processEvents();
    auto* page = Page<AddChannelGroupDlg>(0xB007);
    ASSERT_TRUE(page->isVisible());
    std::vector<unsigned> listed = MemberIDs(page->memberRows(), false);
    // The order between the two areas is not the point here, so the IDs are sorted before the
    // comparison.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<unsigned>{11, 12, 21, 22}));
    for (QTreeWidgetItem* row : page->memberRows()) {
        const unsigned id = row->data(0, AddChannelGroupDlg::ROLE_NODE_ID).toUInt();
        // A top-level row has no parent, so this also shows that no channel is listed outside an
        // area.
        ASSERT_NE(row->parent(), nullptr) << id;
        // The IDs above 20 are the new device's channels and belong under 201; 11 and 12 from the
        // fixture stay under 100.
        EXPECT_EQ(row->parent()->data(0, AddChannelGroupDlg::ROLE_NODE_ID).toUInt(), id > 20 ? 201u : unsigned(kArea))
            << id;
    }
}
