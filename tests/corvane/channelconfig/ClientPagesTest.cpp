// The client-side pages of a channel on a temporary database: the packs they commit, block by
// block, and what the trigger library and the channel node hold once the database manager has
// written them.
#include <QTreeWidget>

#include <cstring>
#include <memory>
#include <sstream>

#include "corvane/channelconfig/DeviceMonitorSpotMotionAlarmSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotRecordSetupSysDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotVideoLossSysDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/users/ScheduleSelectLocalDlg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "platform/wendle/Wendle.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/DatabaseManager/DbMgrFixture.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

using namespace CONFIGPACK_DATA_ITEM_ID;
using CONFIGPACK_STRUCT::_alarm_trigger_info;
using chcfg_test::T;

namespace {

// The controller with a copy of every committed pack; the commit itself is the real one.
class PackCtrl : public CAppConfigCtrl
{
public:
    bool SaveSysAlarmTriggerInfo(CConfigPack* pack) override
    {
        // The copy is taken before the real commit runs, so the record shows the pack as the page
        // built it, whatever the commit does with it.
        packs.emplace_back(pack->GetSelfCopy());
        return CAppConfigCtrl::SaveSysAlarmTriggerInfo(pack);
    }
    std::vector<std::unique_ptr<CConfigPack>> packs;
};

// A pack as the builders' records: "Del(rule)", "Create(source,type,action,target,parameter)",
// "Schedule(op,channel,schedule)", "Stream(channel,type)".
std::vector<std::string> Blocks(const CConfigPack& pack)
{
    std::vector<std::string> out;
    CConfigPack::BlockInfoList list;
    pack.GetConfigDataList(list);
    for (const auto& block : list) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        // Head and records are copied out with memcpy because the buffer is a plain byte block
        // with no promise of alignment. The records follow the head directly, and each one gives
        // its own string, so a block of two deletions yields two entries.
        std::memcpy(&head, block.pBuf, sizeof head);
        const char* records = block.pBuf + sizeof head;
        for (uint32_t i = 0; i < head.recordCount; ++i) {
            std::ostringstream s;
            if (head.itemID == ITEM_ALARM_TRIGGER_INFO) {
                _alarm_trigger_info r;
                std::memcpy(&r, records + i * sizeof r, sizeof r);
                // A deletion is shown by its rule id alone, while a rule under any other operator
                // prints as Create. The remaining fields of a deleted record therefore play no
                // part in the comparisons.
                if (head.operatorType == CONFIGPACK_STRUCT::OPERATOR_DELETE)
                    s << "Del(" << r.indexID << ")";
                else
                    s << "Create(" << r.alarmNodeID << "," << int(r.alarmType) << "," << int(r.triggerType) << ","
                      << r.triggerInfo1 << "," << r.triggerInfo2 << ")";
            } else if (head.itemID == ITEM_RECORD_SCHEDULE) {
                CONFIGPACK_STRUCT::_node_schedule_info r;
                std::memcpy(&r, records + i * sizeof r, sizeof r);
                // The operator is kept as a number here, so adding and removing a schedule read
                // differently in the expected text.
                s << "Schedule(" << int(head.operatorType) << "," << r.nodeID << "," << r.scheduleID << ")";
            } else if (head.itemID == ITEM_DEVICE_CH_INFO) {
                CONFIGPACK_STRUCT::_ncfg_device_ch_info r;
                std::memcpy(&r, records + i * sizeof r, sizeof r);
                s << "Stream(" << r.nodeID << "," << int(r.recordStream) << ")";
            } else {
                // An item the tests do not know still leaves an entry, so an unexpected block
                // makes a comparison fail instead of going unnoticed.
                s << "item " << head.itemID;
            }
            out.push_back(s.str());
        }
    }
    return out;
}

std::string Create(unsigned source, int type, int action, unsigned target)
{
    // Has to match the text Blocks writes character for character. The parameter is always 0, so
    // Create(7, 1, 2, 9) gives "Create(7,1,2,9,0)".
    return "Create(" + std::to_string(source) + "," + std::to_string(type) + "," + std::to_string(action) + "," +
           std::to_string(target) + ",0)";
}

std::string Del(unsigned rule)
{
    return "Del(" + std::to_string(rule) + ")";
}

QString FullName(unsigned node)
{
    // The zeroed buffer makes an unknown node come out as an empty name.
    char name[256] = {};
    COneNodeIterator it(node);
    if (CLocalNode* n = it.GetNode())
        n->GetNodeFullName(name, sizeof name);
    return QString::fromUtf8(name);
}

// The targets of the stored rules of (source, type, action), in rule order.
std::vector<unsigned> Targets(unsigned source, unsigned type, unsigned action)
{
    std::vector<unsigned> out;
    // Reads the trigger library and not the committed packs, so a new rule appears here only after
    // the database manager has written it and passed it on. A sound rule has no camera and is
    // listed with target 0.
    CAlarmTriggerIterator it(source, type, action);
    while (CTriggerNode* node = it.GetNext())
        out.push_back(node->GetTriggerNodeID());
    return out;
}

// Runs the pages against the real database manager with the recording controller in the
// singleton's place. Tests look at two moments: Committed shows what a page handed over at once,
// and Written waits for the libraries to catch up.
class ClientPagesTest : public DbMgrTest
{
protected:
    void SetUp() override
    {
        DbMgrTest::SetUp();
        ctrl = new PackCtrl;
        CAppConfigCtrl::m_instance = ctrl;
        ASSERT_TRUE(m_manager->CreateDefaultInfo("admin", "pw1"));
        // The observer is in place before Start, so it misses no pack that starting may send out.
        m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
        ASSERT_TRUE(m_manager->Start());
        CUserIterator users;
        const CUserNode* super = users.GetNext();
        ASSERT_NE(super, nullptr);
        // The first user listed becomes the logged-in one. The users are read after Start, and the
        // assertion above ends set-up if none has arrived.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(super->GetID());
        // The camera picker lists the channels of the area tree.
        CConfigPack areaPack;
        // The area is written before the devices, whose creation needs its id as parent.
        const unsigned area = CARROW_CreateArea(areaPack, 0, "hall");
        ASSERT_NE(area, 0u);
        ASSERT_TRUE(WriteAndForward(areaPack));
        unsigned short port = 9000;
        for (const char* name : {"dvr one", "dvr two"}) {
            CConfigPack pack;
            const unsigned device = CARROW_CreateDev(pack, area, 0x102, name, "127.0.10.5", port++, "admin", "Dev!Pw", 2,
                                                     3, 1, 1, 2, nullptr, 0, 0);
            ASSERT_NE(device, 0u);
            ASSERT_TRUE(WriteAndForward(pack));
            // The channels can be listed only once the device's pack has been written and
            // forwarded, because the iterator reads the node library.
            CDevCHIterator it(device);
            while (CLocalNode* node = it.GetNext())
                channels.push_back(node->GetNodeID());
        }
        // Three channels for each device: channels[0] to [2] belong to "dvr one" and [3] to [5] to
        // "dvr two". The tests rely on these positions.
        ASSERT_EQ(channels.size(), 6u);
        tree = new chcfg_test::TreeCmd;
        create = new chcfg_test::TreeCmd;
        auto* shortcuts = CFunPageShortcutManager::Instance();
        // A page that leaves opens the tree page, so the nodes recorded by this command tell the
        // tests whether, and for which channel, a page has left.
        shortcuts->RegisterShortcut(chcfg_test::kTreePageID, QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"),
                                    QStringLiteral("IDCS_AREA_MANAGE"), tree, 0, 1);
        shortcuts->RegisterShortcut(0x10203f, QStringLiteral("CMDID_CREATE_SCHEDULE"),
                                    QStringLiteral("IDCS_CREATE_SCHEDULE"), create, 0, 1);
    }
    void TearDown() override
    {
        // The registry is released before the two commands it points to are deleted. The
        // controller goes only after the base tear-down and after the instance pointer has been
        // cleared. If an assertion ended set-up early, tree and create are still null and deleting
        // them does nothing.
        CFunPageShortcutManager::Release();
        delete tree;
        delete create;
        DbMgrTest::TearDown();
        CAppConfigCtrl::m_instance = nullptr;
        delete ctrl;
        CAppLiveAndTalkbackStreamCtrl::Release();
        CPlayerManager::Instance()->Quit();
        CPlayerManager::Release();
    }
    // Writes rules and schedules through the database, as another page would have.
    template <class Fn> auto Stored(Fn fn)
    {
        // The function fills the pack and returns an id or a success flag; zero or false counts as
        // a failure. These checks are EXPECTs because an ASSERT cannot be used in a function that
        // returns a value. The pack goes past the recording controller, so it does not turn up in
        // Committed.
        CConfigPack pack;
        auto result = fn(pack);
        EXPECT_TRUE(result);
        EXPECT_TRUE(WriteAndForward(pack));
        return result;
    }
    // The packs committed so far, each as its blocks.
    std::vector<std::vector<std::string>> Committed()
    {
        // Rebuilt from all recorded packs at each call, so entry 1 is the second save since the
        // packs were last cleared, not the newest one.
        std::vector<std::vector<std::string>> out;
        for (const auto& p : ctrl->packs)
            out.push_back(Blocks(*p));
        return out;
    }
    // Waits until the database manager has applied what was committed.
    static bool Written(const std::function<bool()>& pred) { return devconfig_test::Eventually(pred, 15000); }
    void Open(DeviceMonitorSpotConfigBaseDlg& page, unsigned channel)
    {
        // Goes to the page directly and not through the registry. The page must be loaded when the
        // call returns, as nothing here waits. A failed assertion ends this helper but not the
        // test that called it.
        page.SetExeParam(channel, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(page.isLoaded());
        ASSERT_TRUE(page.body()->isVisibleTo(&page));
    }
    // Runs the camera picker: picks `camera` (0: confirms as it opens; ~0u: cancels), and
    // records the preselection.
    void Pick(DeviceMonitorSpotLinkageSysBase& page, unsigned camera)
    {
        // The handler has to be set before the click at the end, which is what brings the box up.
        OnModal([this, camera](QWidget* modal) {
            auto* box = qobject_cast<DEVICE::MonitorspotRecordResBox*>(modal);
            ASSERT_TRUE(box);
            // Read before anything is selected, so it holds what the page handed to the picker and
            // not the choice made below.
            box->GetRecordChIDList(preselected);
            if (camera == ~0u)
                return box->slot_cancel();
            // The node id of a row sits in the role after Qt::UserRole. With camera 0 no row is
            // touched, and an id that is not in the tree likewise leaves the preselection to be
            // confirmed.
            for (QTreeWidgetItemIterator it(box->tree()); *it; ++it)
                if (camera && (*it)->data(0, Qt::UserRole + 1).toUInt() == camera)
                    box->tree()->setCurrentItem(*it);
            box->slot_Enter();
        });
        page.popupButton()->click();
    }

    PackCtrl* ctrl = nullptr;
    std::vector<unsigned> channels;
    chcfg_test::TreeCmd* tree = nullptr;
    chcfg_test::TreeCmd* create = nullptr;
    std::list<unsigned int> preselected;
};

// Stand-ins for the two pages, so that one test body serves both.
struct PageKind {
    const char* what;
    // The alarm type as stored in the trigger rules, by which the page tells its own rules from
    // those of the other page.
    unsigned char type;
    // Each call gives a new page that belongs to the caller.
    std::function<DeviceMonitorSpotLinkageSysBase*()> make;
};
const std::vector<PageKind> kKinds = {
    {"motion", 1, [] { return new DeviceMonitorSpotMotionAlarmSysDlg; }},
    {"video loss", 3, [] { return new DeviceMonitorSpotVideoLossSysDlg; }},
};

TEST_F(ClientPagesTest, ChangingThePopupCameraReplacesItsRuleAndTheSoundRuleFollowsTheBox)
{
    for (const PageKind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        ctrl->packs.clear();
        // The two kinds work on different channels, 0 and 5, so rules left by the first round
        // cannot appear in the second. The cameras a and b are neither of them.
        const unsigned ch = channels[kind.type == 1 ? 0 : 5], a = channels[1], b = channels[4];
        // Action 2 is the popup rule that names a camera; action 3, further down, is the sound
        // rule, whose target is 0.
        const unsigned rule = Stored([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, ch, kind.type, 2, a, 0); });
        std::unique_ptr<DeviceMonitorSpotLinkageSysBase> page(kind.make());
        Open(*page, ch);
        EXPECT_EQ(page->bigScreenTarget(), a);
        EXPECT_FALSE(page->soundBox()->isChecked());
        EXPECT_EQ(page->targetLabel()->text(), T("IDCS_CURRENT_TRIGGER_CHANNEL") + FullName(a));
        Pick(*page, b);
        EXPECT_EQ(preselected, std::list<unsigned>{a});
        EXPECT_EQ(page->bigScreenTarget(), b);
        page->soundBox()->setChecked(true);
        page->okButton()->click();
        // Changing the camera does not edit the stored rule: the page deletes it and creates
        // another, and the newly ticked sound adds its own rule. All three records travel in one
        // pack, in this order.
        ASSERT_EQ(Committed(), (std::vector<std::vector<std::string>>{
                                   {Del(rule), Create(ch, kind.type, 2, b), Create(ch, kind.type, 3, 0)}}));
        EXPECT_EQ(tree->targets.back(), ch) << "a save leaves at once";
        // The save only hands the pack over and the page leaves straight away, so the library has
        // to be polled before the new rules can be read.
        ASSERT_TRUE(Written([&] { return Targets(ch, kind.type, 2) == std::vector<unsigned>{b}; }));
        ASSERT_TRUE(Written([&] { return Targets(ch, kind.type, 3) == std::vector<unsigned>{0}; }));
        // The other alarm type's rules are not this page's.
        EXPECT_TRUE(Targets(ch, kind.type == 1 ? 3 : 1, 2).empty());

        // Reopened: the new rules; unticking the sound deletes its rule, and B -> A -> B is no change.
        Open(*page, ch);
        EXPECT_EQ(page->bigScreenTarget(), b);
        EXPECT_TRUE(page->soundBox()->isChecked());
        EXPECT_TRUE(page->audioLinked());
        // The stored target is b by now. Going to a and back to b must count as unchanged, which
        // is why the next pack holds the sound deletion and no popup records.
        Pick(*page, a);
        Pick(*page, b);
        CAlarmTriggerIterator sound(ch, kind.type, 3);
        ASSERT_TRUE(sound.HasNext());
        // The rule was created by the page, so its id is not known to the test and has to be read
        // from the library.
        const unsigned soundRule = unsigned(sound.GetNext()->GetAlarmTriggerInfo().indexID);
        page->soundBox()->setChecked(false);
        page->okButton()->click();
        ASSERT_EQ(Committed().size(), 2u);
        EXPECT_EQ(Committed()[1], std::vector<std::string>{Del(soundRule)});
        ASSERT_TRUE(Written([&] { return Targets(ch, kind.type, 3).empty(); }));

        // Nothing changed: nothing is committed, and the page leaves all the same.
        Open(*page, ch);
        // Counted before the click, since the earlier saves of this loop have already added
        // entries.
        const size_t left = tree->targets.size();
        page->okButton()->click();
        EXPECT_EQ(Committed().size(), 2u);
        EXPECT_EQ(tree->targets.size(), left + 1);
    }
}

TEST_F(ClientPagesTest, WithoutARuleThePickerOffersTheChannelItselfAndCancelKeepsTheTarget)
{
    const unsigned ch = channels[2];
    DeviceMonitorSpotMotionAlarmSysDlg page;
    Open(page, ch);
    EXPECT_EQ(page.bigScreenTarget(), 0u);
    EXPECT_EQ(page.targetLabel()->text(), T("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"));
    Pick(page, ~0u);
    // The preselection is only a suggestion of the picker. The page's own target stays 0 until the
    // box is confirmed, so opening and cancelling cannot create a rule.
    EXPECT_EQ(preselected, std::list<unsigned>{ch});
    EXPECT_EQ(page.bigScreenTarget(), 0u) << "a cancelled picker changes nothing";
    Pick(page, 0);
    EXPECT_EQ(page.bigScreenTarget(), ch) << "confirmed as it opened: the channel itself";
    page.okButton()->click();
    // No deletion goes with it, because there was no rule to replace.
    EXPECT_EQ(Committed(), (std::vector<std::vector<std::string>>{{Create(ch, 1, 2, ch)}}));
    ASSERT_TRUE(Written([&] { return Targets(ch, 1, 2) == std::vector<unsigned>{ch}; }));
}

TEST_F(ClientPagesTest, TwoPopupRulesShowTheFirstAndAChangeDeletesBoth)
{
    const unsigned ch = channels[3], a = channels[0], b = channels[1], c = channels[5];
    // Both rules share source, type and action and differ only in the camera; the page shows the
    // one created first.
    const unsigned first = Stored([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, ch, 3, 2, a, 0); });
    const unsigned second = Stored([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, ch, 3, 2, b, 0); });
    DeviceMonitorSpotVideoLossSysDlg page;
    Open(page, ch);
    EXPECT_EQ(page.bigScreenTarget(), a);
    Pick(page, c);
    page.okButton()->click();
    // Every popup rule of the channel is deleted, not just the one shown; otherwise the second
    // would survive beside the new one and b would still pop up.
    EXPECT_EQ(Committed(), (std::vector<std::vector<std::string>>{{Del(first), Del(second), Create(ch, 3, 2, c)}}));
    ASSERT_TRUE(Written([&] { return Targets(ch, 3, 2) == std::vector<unsigned>{c}; }));
}

TEST_F(ClientPagesTest, APopupCameraThatIsGoneShowsNoneAndKeepsItsRule)
{
    const unsigned ch = channels[1];
    // No node has this id, which is the state a rule is in after its camera has been removed.
    Stored([&](CConfigPack& p) { return CARROW_CreateAlarmTrigger(p, ch, 1, 2, 987654, 0); });
    DeviceMonitorSpotMotionAlarmSysDlg page;
    Open(page, ch);
    EXPECT_EQ(page.targetLabel()->text(), T("IDCS_CURRENT_TRIGGER_CHANNEL_NULL"));
    // The label says there is no camera, yet the page keeps the stored id. Confirming therefore
    // compares 987654 with 987654, finds no change and leaves the rule as it is.
    EXPECT_EQ(page.bigScreenTarget(), 987654u);
    page.okButton()->click();
    EXPECT_TRUE(Committed().empty());
    EXPECT_EQ(Targets(ch, 1, 2), std::vector<unsigned>{987654});
}

// The channel's streams as the node describes them.
void SetStreams(unsigned channel, const std::string& items)
{
    // Changes the node library alone, without the database, and replaces the whole stream text of
    // the channel. The cleared structure and the shortened copy keep the text terminated.
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
    std::memset(&s, 0, sizeof s);
    s.nodeID = channel;
    std::strncpy(s.streamInfo, items.c_str(), sizeof s.streamInfo - 1);
    CConfigPack pack;
    AddBlock(pack, ITEM_CH_STREAM_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, std::vector<decltype(s)>{s});
    TANDREL_UpdateNodeInfo(&pack);
}

const char kThree[] = "<ITEM RES=\"1080P\" RATE=\"25\"/><ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"6\"/>";

TEST_F(ClientPagesTest, TheRecordedStreamIsCommittedOnEverySave)
{
    struct Row {
        const char* what;
        std::string streams;
        std::vector<QString> texts;
        // The stream numbers behind the list entries; these are committed, not the list positions.
        // A single D1 stream sits at position 0 but has type 2.
        std::vector<int> types;
        // With 0 the channel keeps what it already has, because all rows share one channel. The
        // last row thus starts with the 1 saved by the row before it.
        int recorded;  // stored before the opening; 0: as the defaults leave it
        // The expected list position, or -1 for an empty list.
        int current;
    };
    // In the second row the recorded type 3 selects position 2. In the fourth, type 5 matches no
    // entry, so the list falls back to position 0 and saving commits type 1. The named streams
    // show a translated name in place of number, size and rate, and "xSUBSTREAMx" shows that the
    // name need only be contained in the text.
    const std::vector<Row> rows = {
        {"one stream", "<ITEM RES=\"D1\" RATE=\"25\"/>", {"1 D1 25fps"}, {2}, 0, 0},
        {"three streams, the third recorded", kThree, {"1 1080P 25fps", "2 D1 25fps", "3 CIF 6fps"}, {1, 2, 3}, 3, 2},
        {"named streams", "<ITEM RES=\"MAINSTREAM\" RATE=\"25\"/><ITEM RES=\"xSUBSTREAMx\" RATE=\"6\"/>",
         {T("IDCS_MAIN_STREAM_TIP"), T("IDCS_SUB_STREAM_TIP")}, {1, 2}, 2, 1},
        {"a recorded stream that no item has", kThree, {"1 1080P 25fps", "2 D1 25fps", "3 CIF 6fps"}, {1, 2, 3}, 5, 0},
        {"no stream", "", {}, {}, 0, -1},
    };
    DeviceMonitorSpotRecordSetupSysDlg page;
    const unsigned ch = channels[0];
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One page object serves all rows, so the recorded packs are dropped to let each row
        // expect exactly one.
        ctrl->packs.clear();
        SetStreams(ch, row.streams);
        if (row.recorded)
            Stored([&](CConfigPack& p) { return CARROW_SetRecStream(p, ch, row.recorded); });
        Open(page, ch);
        std::vector<QString> texts;
        std::vector<int> types;
        for (int i = 0; i < page.streamList()->count(); ++i) {
            texts.push_back(page.streamList()->itemText(i));
            types.push_back(page.streamList()->itemData(i).toInt());
        }
        EXPECT_EQ(texts, row.texts);
        EXPECT_EQ(types, row.types);
        EXPECT_EQ(page.streamList()->currentIndex(), row.current);
        page.okButton()->click();
        std::vector<std::string> expected;
        if (row.current >= 0)
            expected.push_back("Stream(" + std::to_string(ch) + "," + std::to_string(row.types[size_t(row.current)]) + ")");
        // One pack is expected even without streams: the list then holds a single pack with no
        // blocks, which is not the same as no commit.
        EXPECT_EQ(Committed(), std::vector<std::vector<std::string>>{expected});
        if (row.current >= 0) {
            // Waiting here keeps a late write of this row from changing the node after the next
            // row has prepared it.
            ASSERT_TRUE(Written([&] {
                COneNodeIterator it(ch);
                return it.GetNode()->GetRecordStream() == row.types[size_t(row.current)];
            }));
        }
    }
}

TEST_F(ClientPagesTest, TheStreamQuestionComesOnlyForTheFirstOfTwoAndCancelTakesTheChoiceBack)
{
    const unsigned ch = channels[1];
    DeviceMonitorSpotRecordSetupSysDlg page;
    SetStreams(ch, "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>");
    // Stream 2 is recorded, so the page opens at position 1 and the move to position 0 below is a
    // real change; Qt signals nothing when the index stays the same.
    Stored([&](CConfigPack& p) { return CARROW_SetRecStream(p, ch, 2); });
    Open(page, ch);
    ASSERT_EQ(page.streamList()->currentIndex(), 1);
    {
        // Each box closer lives in its own scope, so its answer and its recorded texts belong to
        // that step alone.
        BoxCloser boxes({Zanth_MessageBox::BTN_CANCEL});
        page.streamList()->setCurrentIndex(0);
        EXPECT_EQ(boxes.texts, std::vector<QString>{T("IDCS_PROMPT_RECODE_STREAM_MAY_FAILED")});
        EXPECT_EQ(page.streamList()->currentIndex(), 1) << "Cancel takes the choice back";
    }
    {
        BoxCloser boxes({Zanth_MessageBox::BTN_OK});
        page.streamList()->setCurrentIndex(0);
        EXPECT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(page.streamList()->currentIndex(), 0);
        page.streamList()->setCurrentIndex(1);
        EXPECT_EQ(boxes.texts.size(), 1u) << "the second stream asks nothing";
    }
    SetStreams(ch, kThree);
    Open(page, ch);
    BoxCloser boxes({Zanth_MessageBox::BTN_OK});
    // Both steps change the index, and the second ends on the first stream, the very choice that
    // raises the question when there are only two.
    page.streamList()->setCurrentIndex(2);
    page.streamList()->setCurrentIndex(0);
    EXPECT_TRUE(boxes.texts.empty()) << "three streams ask nothing";
}

TEST_F(ClientPagesTest, TheScheduleChangesOnlyWhenAnotherIsChosenAndTheCreateRequestSavesNothing)
{
    const unsigned ch = channels[4];
    SetStreams(ch, "<ITEM RES=\"D1\" RATE=\"25\"/>");
    // The times are seconds of the day: 28800 to 43200, eight o'clock to noon.
    SCHE_TIME_SECTION section{1, 8 * 3600, 12 * 3600};
    const unsigned schedule = Stored([&](CConfigPack& p) { return CARROW_CreateSchedule(p, "day shift", &section, 1); });
    Stored([&](CConfigPack& p) { return CARROW_ApplyRecSchedule(p, ch, schedule); });
    DeviceMonitorSpotRecordSetupSysDlg page;
    auto pick = [&](std::function<void(ScheduleSelectLocalDlg*)> act) {
        // The action is captured by value because it runs later, when the box appears; setting the
        // handler comes before the click for the same reason.
        OnModal([act](QWidget* modal) {
            auto* box = qobject_cast<ScheduleSelectLocalDlg*>(modal);
            ASSERT_TRUE(box);
            act(box);
        });
        page.scheduleButton()->click();
    };
    // The stream block goes with each save of this page, so it is expected in the packs below even
    // where only the schedule matters. The lone D1 stream has type 2.
    const std::string stream = "Stream(" + std::to_string(ch) + ",2)";

    // The stored one chosen again: no schedule change.
    Open(page, ch);
    EXPECT_EQ(page.storedScheduleId(), schedule);
    pick([](ScheduleSelectLocalDlg* box) { box->slot_enter(); });
    EXPECT_EQ(page.chosenScheduleId(), schedule);
    page.okButton()->click();
    // The picker was confirmed with the same schedule, so the pack carries the stream and no
    // schedule block.
    EXPECT_EQ(Committed(), (std::vector<std::vector<std::string>>{{stream}}));

    // Cleared in the picker: the schedule goes to 0.
    Open(page, ch);
    pick([](ScheduleSelectLocalDlg* box) {
        for (QTreeWidgetItemIterator it(box->list()); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked) {
                (*it)->setCheckState(0, Qt::Unchecked);
                // Changing the check state in code does not emit itemClicked, so the slot is
                // called by hand, as a click would have done.
                box->slot_itemClicked(*it, 0);
            }
        box->slot_enter();
    });
    EXPECT_EQ(page.chosenScheduleId(), 0u);
    page.okButton()->click();
    ASSERT_EQ(Committed().size(), 2u);
    // The block names the schedule being taken away, not 0, and stands before the stream in the
    // same pack.
    EXPECT_EQ(Committed()[1], (std::vector<std::string>{"Schedule(3," + std::to_string(ch) + "," +
                                                        std::to_string(schedule) + ")", stream}));
    // The page is opened again below and must find no stored schedule, so the removal has to reach
    // the node first. GetRecordSchedule answers false once the channel has none.
    ASSERT_TRUE(Written([&] {
        unsigned id = 0;
        COneNodeIterator it(ch);
        return !it.GetNode()->GetRecordSchedule(id);
    }));

    // The create request opens the create page with node 0 and commits nothing.
    Open(page, ch);
    EXPECT_EQ(page.storedScheduleId(), 0u);
    const size_t trees = tree->targets.size();
    pick([](ScheduleSelectLocalDlg* box) { box->slot_createSchedule(); });
    // Comparing the whole list also proves that the create page was opened just once in this test.
    EXPECT_EQ(create->targets, std::vector<unsigned>{0});
    EXPECT_EQ(Committed().size(), 2u);
    // The tree page was not opened, so this way out differs from a save, which always adds an
    // entry there.
    EXPECT_EQ(tree->targets.size(), trees);
}

TEST_F(ClientPagesTest, ANodeThatIsNoChannelOpensNothing)
{
    DeviceMonitorSpotRecordSetupSysDlg record;
    DeviceMonitorSpotMotionAlarmSysDlg motion;
    for (DeviceMonitorSpotConfigBaseDlg* page : {static_cast<DeviceMonitorSpotConfigBaseDlg*>(&record),
                                                 static_cast<DeviceMonitorSpotConfigBaseDlg*>(&motion)}) {
        const size_t trees = tree->targets.size();
        // Called directly, because the Open helper asserts that the page has loaded. For an id
        // without a node the page keeps its body hidden and goes back to the tree page, hence one
        // entry more for each of the two pages.
        page->SetExeParam(123456, _tagFunc_Page_Jump_Param());
        EXPECT_FALSE(page->body()->isVisibleTo(page));
        EXPECT_EQ(tree->targets.size(), trees + 1);
    }
    EXPECT_TRUE(Committed().empty());
}

} // namespace
