// Deleting devices through the delete page on the real database, node tree and login manager.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/devices/DeviceDeleteDlg.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "corvane/views/FuncPageJumpParam.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/NodeIterator.h"
#include "lexora/Lexora.h"
#include "tests/corvane/RetriedSave.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tools/devsim/DevSim.h"

#include <QSettings>
#include <QLabel>

#include <cstring>

namespace {

// Asks the node tree itself rather than the page, so it shows whether a delete has really arrived
// there. It works for areas as well as devices.
bool Exists(unsigned int id)
{
    COneNodeIterator it(id);
    return it.GetNode() != nullptr;
}

// Stores a manual trigger naming the given device by applying a one-record pack directly to the
// local configuration, without involving the page. The tests then watch whether a delete clears
// it.
void SetManualTrigger(unsigned int device)
{
    _tagAlarm_Manual_Trigger_Param r;
    // The record is passed on as raw bytes, so unset fields and padding are zeroed first.
    std::memset(&r, 0, sizeof r);
    r.deviceID = device;
    r.alarmOutIndex = 2;
    std::strcpy(r.alarmName, "siren");
    r.alarmEnable = 1;
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = CONFIGPACK_DATA_ITEM_ID::ITEM_MANUAL_TRIGGER_ALARM_SET;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    // With a single record the record size and the length of the whole data are the same.
    head.recordSize = sizeof r;
    head.dataLength = sizeof r;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&r), int(sizeof r));
    CLocalConfigManager::Instance()->Update(&pack);
}

// The stored setting as its file has it.
QString ManualTrigger(const char* key)
{
    CCfgItemIterator it(268);
    // A marker that differs from each value the tests expect, so a setting that does not exist
    // cannot pass for a cleared one.
    if (!it.HasNext())
        return "<none>";
    // Writes the item out first; the lines below read the file, not the object in memory.
    it.GetNext()->Save();
    QSettings ini(CConfigItemBase::GetCfgFile(), QSettings::IniFormat);
    // Values come back as text, which is why the tests compare with "0" and "-1" instead of
    // numbers.
    return ini.value(QStringLiteral("ALARM_MANUAL_TRIGGER/") + key).toString();
}

// Four devices in one area. Device A points at a simulated device on loopback and has its account,
// so it can really connect; Keep is the one that no test deletes.
class DeletePage : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        area = CreateArea("Lobby");
        // The simulated device has to be started before the pack is built, because A is created
        // with the port it listens on.
        ASSERT_TRUE(dev.Start());
        ASSERT_TRUE(Save([&](CConfigPack& pack) {
            a = CARROW_CreateDev(pack, area, 0x102, "A", "127.0.0.1", dev.Port(), "admin", "secret", 2, 1, 0, 0, 2,
                                 nullptr, 0, 0);
            b = CARROW_CreateDev(pack, area, 0x102, "B", "127.0.10.3", 6036, "admin", "x", 2, 1, 0, 0, 2, nullptr, 0, 0);
            c = CARROW_CreateDev(pack, area, 0x102, "C", "127.0.10.4", 6036, "admin", "x", 2, 1, 0, 0, 2, nullptr, 0, 0);
            keep = CARROW_CreateDev(pack, area, 0x102, "Keep", "127.0.10.5", 6036, "admin", "x", 2, 1, 0, 0, 2,
                                    nullptr, 0, 0);
        }));
        // Wide enough for the names of all four devices; the tests of the shortened title narrow
        // the page or pass a longer list.
        page.resize(1200, 400);
    }
    // The tests use the result either within the same expression or, with a named list, while that
    // list is still in scope, so the IDs are alive when the page reads them.
    _tagFunc_Page_Jump_Param With(const std::list<unsigned int>& ids)
    {
        _tagFunc_Page_Jump_Param param;
        FuncPageJump::SetIDList(param, &ids);
        return param;
    }
    // The configuration is filled field by field in a lambda that is called at once, since the
    // member needs it complete at construction. One channel and one account match how A is
    // created.
    devsim::Device dev{[] {
        devsim::DeviceConfig c;
        c.channels = 1;
        c.accounts = {{"admin", "secret"}};
        return c;
    }()};
    unsigned int area = 0, a = 0, b = 0, c = 0, keep = 0;
    // Built with the fixture, before the devices exist, so it knows of none until a test calls
    // SetExeParam. Being declared last, it is destroyed before the simulated device.
    DeviceDeleteDlg page;
};

TEST_F(DeletePage, NamesTheDevicesDeletesThemInOrderAndClosesTheConnection)
{
    // A must be connected first; otherwise the later check that its connection is gone would hold
    // without the delete having done anything.
    ASSERT_TRUE(WaitUntil([&] { return BRASKO_HasNetNode(a); }));
    // The trigger names B, the middle of the three, so clearing it has to consider the whole list
    // and not just its first device.
    SetManualTrigger(b);
    const std::list<unsigned int> ids{a, b, c};
    page.SetExeParam(0, With(ids));
    // The title is the text key, a space and the names joined by semicolons, in list order.
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_DELETE_ENCODE_DEVICE_S A;B;C");
    EXPECT_EQ(page.devices(), ids) << "a copy of the caller's list";
    page.slot_Enter();
    ASSERT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
    // The end of saving and the disappearance of the nodes are waited for separately, as the tree
    // may follow later.
    EXPECT_TRUE(WaitUntil([&] { return !Exists(a) && !Exists(b) && !Exists(c); }));
    EXPECT_TRUE(Exists(keep));
    // A cleared trigger is not all zeros: the alarm output index goes to -1, while device and
    // enable flag go to 0 and the name becomes empty.
    EXPECT_EQ(ManualTrigger("device_id"), "0");
    EXPECT_EQ(ManualTrigger("alarm_out_index"), "-1");
    EXPECT_EQ(ManualTrigger("alarm_name"), "");
    EXPECT_EQ(ManualTrigger("alarm_enable"), "0");
    EXPECT_TRUE(WaitUntil([&] { return !BRASKO_HasNetNode(a) && dev.OpenConnections() == 0; }));
    // Taken after the connection is closed, so any growth during the pause would be a new dial to
    // the deleted device.
    const size_t dialled = dev.Records().size();
    QThread::msleep(1500);  // the login manager dials once a second: a deleted device is never dialled again
    EXPECT_EQ(dev.Records().size(), dialled);
}

TEST_F(DeletePage, GoneDevicesArePassedOverAndTheOthersDeletedInOnePack)
{
    const unsigned int gone = 0x7FFFFF;
    // Makes sure the made-up ID is really unused; otherwise the test would prove nothing about
    // gone devices.
    ASSERT_FALSE(Exists(gone));
    const std::list<unsigned int> ids{a, gone, b};
    page.SetExeParam(0, With(ids));
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_DELETE_ENCODE_DEVICE_S A;B");
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_TRUE(closer.texts.empty());
    // Checked right after slot_Enter, with no event loop pass in between, so the pack built by the
    // page can still be examined below.
    ASSERT_TRUE(page.isSaving()) << "the delete was refused";
    ASSERT_NE(page.configPack(), nullptr);
    CConfigPack::BlockInfoList blocks;
    page.configPack()->GetItemBlockInfoList(CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, blocks);
    std::vector<unsigned int> deleted;
    // Each block is a head followed by its records. They are copied out with memcpy because the
    // buffer gives no promise of alignment for these structs.
    for (const auto& block : blocks) {
        CONFIGPACK_STRUCT::_ncfg_item_head head;
        std::memcpy(&head, block.pBuf, sizeof head);
        ASSERT_EQ(head.operatorType, CONFIGPACK_STRUCT::OPERATOR_DELETE);
        for (uint16_t i = 0; i < head.recordCount; ++i) {
            CONFIGPACK_STRUCT::_ncfg_device_info record;
            // Record i starts after the head plus i times the size stated in the head: record 0
            // directly behind the head, record 1 one recordSize further.
            std::memcpy(&record, block.pBuf + sizeof head + i * head.recordSize, sizeof record);
            deleted.push_back(record.nodeID);
        }
    }
    // The ID in the middle is dropped and the order of the remaining two is kept.
    EXPECT_EQ(deleted, (std::vector<unsigned int>{a, b}));
    ASSERT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(a) && !Exists(b); }));
    EXPECT_TRUE(Exists(c) && Exists(keep));
}

// Opened for no device (none chosen, only gone IDs, an area), after a delete of A was cancelled:
// the page says so, names nobody, and its OK says so again and deletes nothing.
TEST_F(DeletePage, ForNoDeviceTheTitleNamesNobodyAndOKDeletesNothing)
{
    // The list flag separates a parameter that carries no list at all from one that carries an
    // empty list; both must behave alike.
    const struct {
        const char* what;
        bool list;
        std::list<unsigned int> ids;
    } cases[] = {
        {"no list", false, {}},
        {"an empty list", true, {}},
        {"gone devices only", true, {0x7FFFFF, 0x7FFFFD}},
        {"an area", true, {area}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shows A first, so that a name or ID left over from the cancelled visit would appear in
        // the checks below.
        page.SetExeParam(0, With({a}));
        ASSERT_EQ(page.mainTitle()->text(), "IDCS_DELETE_ENCODE_DEVICE_S A");
        page.slot_Cancel();
        BoxCloser closer;
        page.SetExeParam(0, c.list ? With(c.ids) : _tagFunc_Page_Jump_Param());
        // The closer was created after the cancel, so this box comes from opening the page for no
        // device. Pressing OK adds the second one.
        EXPECT_EQ(closer.texts, std::vector<QString>{"IDCS_PROMPT_DEVICE_NOT_EXIST"});
        // The space after the key stays even though no name follows it.
        EXPECT_EQ(page.mainTitle()->text(), "IDCS_DELETE_ENCODE_DEVICE_S ");
        page.slot_Enter();
        EXPECT_EQ(closer.texts, std::vector<QString>(2, "IDCS_PROMPT_DEVICE_NOT_EXIST"));
        EXPECT_FALSE(page.isSaving());
        EXPECT_EQ(page.configPack(), nullptr);
    }
    // Gives a delete started by mistake time to take effect, and the queued events a chance to
    // run, before the nodes are checked.
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Exists(a) && Exists(b) && Exists(c) && Exists(keep) && Exists(area));
}

TEST_F(DeletePage, TheTitleFollowsThePageWidth)
{
    page.resize(400, 400);
    page.SetExeParam(0, With({a, b, c, keep}));
    // At width 400 the four names do not fit, so the title is cut and ends in six dots.
    EXPECT_TRUE(page.mainTitle()->text().endsWith("......"));
    page.show();
    page.resize(1200, 400);
    QCoreApplication::processEvents();
    // After widening, all names are back, so the title has to be rebuilt from the device list and
    // not from its shortened text.
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_DELETE_ENCODE_DEVICE_S A;B;C;Keep");
    page.resize(400, 400);
    // Resizing reaches the page as an event, so the title is checked after the event loop has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(page.mainTitle()->text().endsWith("......"));
}

TEST_F(DeletePage, OtherDevicesLeaveTheManualTriggerAlone)
{
    // The trigger names Keep while C is deleted, so a delete that cleared the setting without
    // comparing devices would fail here.
    SetManualTrigger(keep);
    const std::list<unsigned int> ids{c};
    page.SetExeParam(0, With(ids));
    page.slot_Enter();
    ASSERT_TRUE(WaitUntil([&] { return !page.isSaving() && !Exists(c); }));
    EXPECT_EQ(ManualTrigger("device_id"), QString::number(keep));
    EXPECT_EQ(ManualTrigger("alarm_enable"), "1");
}

// A delete whose write fails leaves the manual trigger naming the device; the retry that is
// written clears it.
TEST_F(DeletePage, AFailedDeleteKeepsTheManualTriggerUntilAWriteSucceeds)
{
    SetManualTrigger(b);
    // Attached to the page before it is used, so the test decides through Answer when a save is
    // answered. The first answer here is a failure, the second a success.
    retried_save::Managers managers;
    managers.Attach(page);
    page.SetExeParam(0, With({b}));
    {
        // The block limits the closer to the first attempt, so its texts hold just the failure
        // message.
        BoxCloser closer;
        page.slot_Enter();
        managers.Answer(page);
        EXPECT_EQ(closer.texts, std::vector<QString>{LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL")});
    }
    EXPECT_EQ(ManualTrigger("device_id"), QString::number(b));
    EXPECT_EQ(ManualTrigger("alarm_enable"), "1");
    // Pressed again without a new SetExeParam: after the failure the page must still hold its
    // device list.
    page.slot_Enter();
    managers.Answer(page);
    // Two writes show that the second OK really sent the delete again.
    ASSERT_EQ(managers.Written().size(), 2u);
    EXPECT_EQ(ManualTrigger("device_id"), "0");
    EXPECT_EQ(ManualTrigger("alarm_enable"), "0");
}

TEST_F(DeletePage, LongListsStopWithDotsAndAReplayDeletesNothing)
{
    std::list<unsigned int> many;
    // Forty rounds of two names give 80 entries, far more than the title can hold. Repeated IDs
    // are allowed here because this list is only shown, never deleted.
    for (int i = 0; i < 40; ++i) {
        many.push_back(a);
        many.push_back(b);
    }
    page.SetExeParam(0, With(many));
    const QString title = page.mainTitle()->text();
    EXPECT_TRUE(title.endsWith("......")) << title.toStdString();
    // Counts 20 pixels per character and leaves 50 free, without the six dots: at width 1200 that
    // is 1150 / 20, so at most 57 characters before the dots.
    EXPECT_LE((title.size() - 6) * 20, page.width() - 50);

    // The copy kept for the page history carries no device list, so going back to the page cannot
    // repeat a delete. OK then answers as it does for no device.
    _tagFunc_Page_Jump_Param replay = FuncPageJump::HistoryCopy(With({a, b}));
    BoxCloser closer;
    page.SetExeParam(0, replay);
    EXPECT_TRUE(page.devices().empty());
    page.slot_Enter();
    EXPECT_FALSE(page.isSaving());
    EXPECT_EQ(closer.texts, std::vector<QString>(2, "IDCS_PROMPT_DEVICE_NOT_EXIST"));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Exists(a) && Exists(b));
}

} // namespace
