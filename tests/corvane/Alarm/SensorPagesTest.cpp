// The sensor pages over the node tree and the trigger library: the list page following area,
// sensor and rule changes, and the packs that the linkage, rename, move and membership pages
// build (the data managers stay idle, so each pack stays with its page).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <cstring>
#include <functional>
#include <memory>
#include <tuple>

#include "corvane/Alarm/AMMAddRemoveAlarmInSpotDlg.h"
#include "corvane/Alarm/AMMAlarmInConfigDlg.h"
#include "corvane/Alarm/AMMChangeAreaOfSensorDlg.h"
#include "corvane/Alarm/AMMRenameSensorDlg.h"
#include "corvane/Alarm/AMMSetAlarmInRelateActionDlg.h"
#include "corvane/Alarm/UpdateAlarmPreviewSetDlg.h"
#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/TaskPanel.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"
#include "platform/halvard/Halvard.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/Alarm/ModalTexts.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/RetriedSave.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/tandrel/PackFixture.h"

using namespace tandrel_test;

namespace {

// Expected texts come from the language resource, so the tests hold no wording of their own.
QString T(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// All nodes share one tree, so the IDs must differ between kinds as well. kCam0 to kCam4 are
// channels 0 to 4 of the one device; kFree1 and kFree2 are the sensors that no area holds.
enum : unsigned int {
    kDevice = 10, kServer = 50, kHall = 100, kYard = 101, kPorch = 102,
    kCam0 = 11, kCam1 = 12, kCam2 = 13, kCam3 = 14, kCam4 = 15,
    kDoor = 21, kGate = 22, kFree1 = 23, kFree2 = 24,
};
// AddRules writes under this item ID and Rules looks for it, so both must use the same one.
const unsigned int kRuleItem = 0x603;

// Actions as the pages show them: 1 fills the record list, 2 the preview list, 3 ticks the sound
// box. The fields not set here stay zero, which is why the expected rules below end in 0 for
// triggerInfo2.
_alarm_trigger_info Rule(unsigned int id, unsigned int sensor, unsigned char action, unsigned int target)
{
    _alarm_trigger_info r{};
    r.indexID = id;
    r.aduNodeID = kServer;
    r.alarmNodeID = sensor;
    r.alarmType = 2;
    r.triggerType = action;
    r.triggerInfo1 = target;
    return r;
}

struct Idle
{
    CDatabaseManager database;
    CLocalOtherDataManager other;
};

class SensorPages : public ::testing::Test
{
protected:
    // The areas are nested: Hall holds Yard, Yard holds Porch. Door, Cam0 and Cam1 are in Hall,
    // Gate and Cam2 in Yard; Cam3, Cam4 and the two free sensors are in no area. The tests'
    // expected rows and counts follow from this layout, so changing it means recounting them.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        CARROW_SetExePath(folder.path().toUtf8().constData());
        TANDREL_Initial(0x1201);
        HALVARD_Initial(0x1201);
        PackBuilder b;
        b.Add(OTHER, OPERATOR_ADD, Other(kServer, 0xB))
            .Add(DEV, OPERATOR_ADD, Device(kDevice, "DVR"))
            .Add(AREA, OPERATOR_ADD, std::vector<_ncfg_area_info>{Area(kHall, "Hall"), Area(kYard, "Yard"),
                                                                 Area(kPorch, "Porch")})
            .Add(CH, OPERATOR_ADD,
                 std::vector<_ncfg_device_ch_info>{Channel(kDevice, 0, kCam0, "Cam0"), Channel(kDevice, 1, kCam1, "Cam1"),
                                                   Channel(kDevice, 2, kCam2, "Cam2"), Channel(kDevice, 3, kCam3, "Cam3"),
                                                   Channel(kDevice, 4, kCam4, "Cam4")})
            .Add(SENSOR, OPERATOR_ADD,
                 std::vector<_ncfg_device_sensor_info>{Sensor(kDevice, 0, kDoor, "Door"), Sensor(kDevice, 1, kGate, "Gate"),
                                                       Sensor(kDevice, 2, kFree1, "S3"), Sensor(kDevice, 3, kFree2, "S4")})
            .Add(ATREE, OPERATOR_ADD,
                 std::vector<_ncfg_disptch_device_info>{Relation(kYard, kHall), Relation(kPorch, kYard),
                                                        Relation(kDoor, kHall), Relation(kGate, kYard),
                                                        Relation(kCam0, kHall), Relation(kCam1, kHall),
                                                        Relation(kCam2, kYard)});
        TANDREL_UpdateNodeInfo(&b);
        // Door starts with three preview cameras, the sound and one record camera; Gate has no
        // rule. The rule IDs matter, since the saves are checked for the very IDs they delete.
        AddRules({Rule(901, kDoor, 2, kCam0), Rule(902, kDoor, 2, kCam1), Rule(903, kDoor, 2, kCam3),
                  Rule(904, kDoor, 3, 0), Rule(905, kDoor, 1, kCam2)});
    }
    // Ended in the reverse order of SetUp, the trigger library before the node tree.
    void TearDown() override
    {
        HALVARD_Quit();
        TANDREL_Quit();
    }
    // The operation can be given, so this also serves to delete rules, as the list test does with
    // rule 905.
    void AddRules(const std::vector<_alarm_trigger_info>& rules, OPERATOR_TYPE op = OPERATOR_ADD)
    {
        PackBuilder b;
        b.Add(kRuleItem, op, rules);
        HALVARD_UpdateInfo(&b);
    }
    template <class Page>
    void Open(Page& page, unsigned int node)
    {
        // The managers are set before the node, since opening for a node may already need them. A
        // page can be opened again this way, and several tests do so to see what is left of the
        // node before.
        page.SetDataManagers(&idle.database, &idle.other);
        page.SetExeParam(node, _tagFunc_Page_Jump_Param{});
    }
    // The rules the pack creates and the rule IDs it deletes.
    static std::pair<std::vector<std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>>, std::vector<unsigned>>
    Rules(const CConfigPack* pack)
    {
        // A null pack gives two empty lists, the same as a pack without rules. A test that means
        // "nothing was built" therefore has to compare configPack() with nullptr itself.
        std::pair<std::vector<std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>>, std::vector<unsigned>> out;
        if (!pack)
            return out;
        for (const BlockView& v : Blocks(*pack)) {
            if (v.item != kRuleItem)
                continue;
            for (unsigned i = 0; i < v.count; ++i) {
                _alarm_trigger_info r;
                // The block is plain bytes with no promise of alignment, so each record is copied
                // out and not read through a cast pointer. Record i starts at i * sizeof r.
                std::memcpy(&r, v.data.data() + i * sizeof r, sizeof r);
                // The two operations are kept apart: additions are compared by content, as they
                // have no known ID yet, and deletions by ID. Blocks with another operation are
                // left out.
                if (v.op == OPERATOR_ADD)
                    out.first.emplace_back(unsigned(r.alarmNodeID), r.alarmType, r.triggerType, unsigned(r.triggerInfo1),
                                           unsigned(r.triggerInfo2));
                else if (v.op == OPERATOR_DELETE)
                    out.second.push_back(unsigned(r.indexID));
            }
        }
        return out;
    }
    // The (child, parent) area relations the pack adds.
    static std::vector<std::pair<unsigned, unsigned>> Relations(const CConfigPack* pack)
    {
        std::vector<std::pair<unsigned, unsigned>> out;
        if (!pack)
            return out;
        // Whatever isn't a deletion counts, so a move is found whether the page writes it as an
        // addition or a modification. Deletions must be looked for separately, as the membership
        // test does.
        for (const BlockView& v : Blocks(*pack))
            if (v.item == ATREE && v.op != OPERATOR_DELETE)
                for (unsigned i = 0; i < v.count; ++i) {
                    _ncfg_disptch_device_info r;
                    std::memcpy(&r, v.data.data() + i * sizeof r, sizeof r);
                    out.emplace_back(unsigned(r.childID), unsigned(r.parentID));
                }
        return out;
    }
    // Top-level rows only; children of a tree row are not listed.
    static QStringList Rows(QTreeWidget* list, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }
    // Searches at every depth by the node ID kept in column 0 under Qt::UserRole. Null means the
    // node has no row, which the tests use to check that something is not listed.
    static QTreeWidgetItem* Row(QTreeWidget* tree, unsigned int node)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toUInt() == node)
                return *it;
        return nullptr;
    }
    // The result is dereferenced without a check, so the node must be in the tree at the time of
    // the call. The name is read afresh each time and thus follows renames.
    static QString Full(unsigned int node)
    {
        COneNodeIterator one(node);
        char name[128] = {};
        one.GetNode()->GetNodeFullName(name, sizeof name);
        return QString::fromUtf8(name);
    }
    QTemporaryDir folder;
    Idle idle;
};

} // namespace

// ---------------------------------------------------------------- list page

TEST_F(SensorPages, TheListShowsAreasWithTheirSensorsAndTheSelectionDecidesTheButtons)
{
    AMMAlarmInConfigDlg page;
    // The page is given a turn of the event loop before its tree is read.
    QCoreApplication::processEvents();
    QTreeWidgetItem* hall = Row(page.sensorTree(), kHall);
    ASSERT_NE(hall, nullptr);
    ASSERT_NE(Row(page.sensorTree(), kDoor), nullptr);
    EXPECT_EQ(Row(page.sensorTree(), kDoor)->parent(), hall);
    EXPECT_EQ(Row(page.sensorTree(), kGate)->parent(), Row(page.sensorTree(), kYard));
    EXPECT_EQ(Row(page.sensorTree(), kFree1), nullptr); // in no area
    // isVisible() is false for every child of a hidden window, so without this the visibility
    // checks below would say nothing about the selection.
    page.show();
    page.sensorTree()->setCurrentItem(Row(page.sensorTree(), kDoor));
    // A sensor and an area enable opposite sets of buttons: add/remove works on an area, while
    // rename, linkage and move work on a sensor. Selecting the hall below turns all four over.
    EXPECT_FALSE(page.addRemoveButton()->isEnabled());
    EXPECT_TRUE(page.renameButton()->isEnabled() && page.linkageButton()->isEnabled() && page.moveButton()->isEnabled());
    EXPECT_TRUE(page.soundBox()->isChecked());
    EXPECT_TRUE(page.soundBox()->isVisible());
    // These are the targets of rules 901 to 903. The second column gives each camera's area; Cam3
    // is in none, so its cell is empty.
    EXPECT_EQ(Rows(page.previewList()), (QStringList{Full(kCam0), Full(kCam1), Full(kCam3)}));
    EXPECT_EQ(Rows(page.previewList(), 1), (QStringList{"Hall", "Hall", ""}));
    // The record list is filled, never shown.
    EXPECT_EQ(Rows(page.recordList()), QStringList{Full(kCam2)});
    EXPECT_FALSE(page.recordList()->isVisible());
    page.sensorTree()->setCurrentItem(hall);
    EXPECT_TRUE(page.addRemoveButton()->isEnabled());
    EXPECT_FALSE(page.renameButton()->isEnabled() || page.linkageButton()->isEnabled() || page.moveButton()->isEnabled());
    EXPECT_FALSE(page.previewList()->isVisible());
    EXPECT_FALSE(page.soundBox()->isVisible());
}

TEST_F(SensorPages, TheListFollowsRenamesMovesAndRulesOfTheSelectedSensorOnly)
{
    AMMAlarmInConfigDlg page;
    QCoreApplication::processEvents();
    page.sensorTree()->setCurrentItem(Row(page.sensorTree(), kDoor));
    // A device rename renames its sensors in areas and its listed cameras.
    PackBuilder rename;
    rename.Add(DEV, OPERATOR_MODIFY, Device(kDevice, "NVR"));
    TANDREL_UpdateNodeInfo(&rename);
    QCoreApplication::processEvents();
    // The sensor itself wasn't touched: its full name contains the device's name, so a change of
    // the device alone must reach this row.
    EXPECT_EQ(Row(page.sensorTree(), kDoor)->text(0), Full(kDoor));
    EXPECT_TRUE(Full(kDoor).contains("NVR"));
    EXPECT_EQ(Rows(page.previewList()).front(), Full(kCam0));
    // An area rename renames the area column.
    PackBuilder area;
    area.Add(AREA, OPERATOR_MODIFY, Area(kHall, "Lobby"));
    TANDREL_UpdateNodeInfo(&area);
    QCoreApplication::processEvents();
    EXPECT_EQ(Row(page.sensorTree(), kHall)->text(0), "Lobby");
    EXPECT_EQ(Rows(page.previewList(), 1), (QStringList{"Lobby", "Lobby", ""}));
    // Rules: one for the selected sensor shows at once, one for another sensor changes nothing.
    AddRules({Rule(910, kDoor, 2, kCam4), Rule(911, kGate, 2, kCam2)});
    QCoreApplication::processEvents();
    // Three rows plus rule 910 make four. Rule 911 belongs to Gate; had the page taken it in,
    // there would be five.
    EXPECT_EQ(Rows(page.previewList()).size(), 4);
    EXPECT_EQ(Rows(page.previewList()).back(), Full(kCam4));
    AddRules({Rule(905, kDoor, 1, kCam2)}, OPERATOR_DELETE);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.recordList()->topLevelItemCount(), 0);
    // A sensor moved to another area leaves its row and appears under the new one.
    PackBuilder move;
    // The same child with a new parent: Gate goes from Yard to Hall, and the page has to move the
    // row without being opened again.
    move.Add(ATREE, OPERATOR_MODIFY, Relation(kGate, kHall));
    TANDREL_UpdateNodeInfo(&move);
    QCoreApplication::processEvents();
    ASSERT_NE(Row(page.sensorTree(), kGate), nullptr);
    EXPECT_EQ(Row(page.sensorTree(), kGate)->parent(), Row(page.sensorTree(), kHall));
}

// ---------------------------------------------------------------- linkage page

TEST_F(SensorPages, TheLinkageSavesOnlyTheDifference)
{
    AMMSetAlarmInRelateActionDlg page;
    Open(page, kDoor);
    ASSERT_EQ(page.previewList()->topLevelItemCount(), 3);
    // A camera in no area is listed with an empty area column.
    EXPECT_EQ(Rows(page.previewList(), 1), (QStringList{"Hall", "Hall", ""}));
    // Remove Cam1, add Cam4.
    page.previewList()->setCurrentItem(page.previewList()->topLevelItem(1));
    // The slot is called directly with the row, as no real click happens here; it is what enables
    // the remove button. Index 1 is Cam1, the target of rule 902.
    page.slot_enableRemoveLiveMonitorSpot(page.previewList()->topLevelItem(1));
    ASSERT_TRUE(page.removePreviewButton()->isEnabled());
    page.slot_removeLiveMonitorSpot();
    // The last argument is the most rows the list may hold. Removing Cam1 left two, so Cam4 makes
    // three and fits.
    page.AddChosen(page.previewList(), page.addPreviewButton(), {kCam4}, 4);
    page.slot_Enter();
    const auto rules = Rules(page.configPack());
    using R = std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>;
    // One rule added for Cam4 and one deleted for Cam1. The untouched rules 901 and 903 to 905
    // must not show up in either list, or an unchanged linkage would be written again.
    EXPECT_EQ(rules.first, (std::vector<R>{R(kDoor, 2, 2, kCam4, 0)}));
    EXPECT_EQ(rules.second, std::vector<unsigned>{902});
}

TEST_F(SensorPages, TheLinkageWithoutChangesSavesNothingAndTheSoundIsOneRule)
{
    {
        AMMSetAlarmInRelateActionDlg page;
        Open(page, kDoor);
        page.slot_Enter();
        // Without a difference no pack is built at all, and the page doesn't go into its saving
        // state, where it would wait for an answer.
        EXPECT_EQ(page.configPack(), nullptr);
        EXPECT_FALSE(page.isSaving());
    }
    {
        AMMSetAlarmInRelateActionDlg page;
        Open(page, kDoor);
        page.soundBox()->setChecked(false);
        page.slot_Enter();
        const auto rules = Rules(page.configPack());
        EXPECT_TRUE(rules.first.empty());
        // Clearing the box deletes the existing sound rule by its ID; ticking it for Gate, below,
        // adds one with action 3 and no target.
        EXPECT_EQ(rules.second, std::vector<unsigned>{904});
    }
    {
        AMMSetAlarmInRelateActionDlg page;
        Open(page, kGate);
        page.soundBox()->setChecked(true);
        page.slot_Enter();
        using R = std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>;
        EXPECT_EQ(Rules(page.configPack()).first, (std::vector<R>{R(kGate, 2, 3, 0, 0)}));
    }
}

TEST_F(SensorPages, TheLinkageKeepsItsLimits)
{
    AMMSetAlarmInRelateActionDlg page;
    Open(page, kDoor);
    EXPECT_TRUE(page.addPreviewButton()->isEnabled());
    // Two cameras are chosen but there is room for one: 3 + 2 = 5 is over the limit of 4, so the
    // list stops at 4 and the add button goes off.
    page.AddChosen(page.previewList(), page.addPreviewButton(), {kCam2, kCam4}, 4);
    EXPECT_EQ(page.previewList()->topLevelItemCount(), 4);
    EXPECT_FALSE(page.addPreviewButton()->isEnabled());
    // Rules that already exceed the limit: the save refuses.
    AddRules({Rule(920, kDoor, 2, kCam2), Rule(921, kDoor, 2, kCam4)});
    // Opening again drops the unsaved row from above and reads the stored rules: three from SetUp
    // and the two new ones. All five are listed although that is over the limit, so the user can
    // remove some.
    Open(page, kDoor);
    ASSERT_EQ(page.previewList()->topLevelItemCount(), 5);
    EXPECT_FALSE(page.addPreviewButton()->isEnabled());
    // The limit is checked again at save time, because the list can be over it without anything
    // having been added on the page.
    EXPECT_TRUE(ModalTexts([&] { page.slot_Enter(); }).contains(T("IDCS_PROMPT_MAX_ASSOCIATE_LIVE_MP")));
    EXPECT_EQ(page.configPack(), nullptr);
}

// Opened for no sensor (none chosen, a camera, one gone) after the door: the page says so, shows
// neither the door's name nor its cameras, leaves only Cancel on, and its OK says so again and
// builds nothing.
TEST_F(SensorPages, TheLinkageForNoSensorSaysSoAndSavesNothing)
{
    AMMSetAlarmInRelateActionDlg page;
    // Three ways of having no sensor: no node at all, a node that exists but is a camera, and an
    // ID that isn't in the tree.
    for (unsigned int node : {0u, unsigned(kCam0), 0x7FFFFFu}) {
        SCOPED_TRACE(node);
        // Opened for the door first, so there is a name and a camera list that could wrongly stay
        // behind.
        Open(page, kDoor);
        ASSERT_TRUE(page.mainTitle()->text().contains(Full(kDoor)));
        // Created after the door's opening and anew in each round, so its texts hold only what
        // this node caused.
        BoxCloser closer;
        Open(page, node);
        EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_PROMPT_SENSOR_NOT_EXIST")});
        EXPECT_EQ(page.mainTitle()->text(), T("IDCS_CHANGE_SENSOR_ALARM_TRIGGER_S").replace("%1", ""));
        EXPECT_EQ(page.previewList()->topLevelItemCount(), 0);
        EXPECT_FALSE(page.okButton()->isEnabled());
        EXPECT_FALSE(page.soundBox()->isEnabled());
        EXPECT_FALSE(page.addPreviewButton()->isEnabled());
        EXPECT_TRUE(page.cancelButton()->isEnabled());
        // setChecked works on a disabled box too. It puts a change on the page, so the missing
        // pack comes from the refusal and not from there being nothing to save.
        page.soundBox()->setChecked(true);
        page.slot_Enter();
        // Two equal texts: one from the opening, one from OK.
        EXPECT_EQ(closer.texts, std::vector<QString>(2, T("IDCS_PROMPT_SENSOR_NOT_EXIST")));
        EXPECT_EQ(page.configPack(), nullptr);
    }
}

TEST_F(SensorPages, TheCameraPickerAddsItsTickedChannels)
{
    AMMSetAlarmInRelateActionDlg page;
    Open(page, kGate);
    ASSERT_EQ(page.previewList()->topLevelItemCount(), 0);
    bool picked = false;
    // The picker blocks its caller, so the timer is set first and fires inside the picker's own
    // event loop. There it ticks the cameras and confirms, which lets the call below return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<DEVICE::AMMAddRelateMonitorSpotBox*>(QApplication::activeModalWidget());
        // If another window or none is on top, `picked` stays false and the assertion after the
        // call reports it.
        if (!box)
            return;
        for (QTreeWidgetItemIterator it(box->tree()); *it; ++it) {
            const unsigned int id = (*it)->data(0, Qt::UserRole).toUInt();
            if (id == kCam2 || id == kCam1)
                (*it)->setCheckState(0, Qt::Checked);
        }
        picked = true;
        box->slot_Enter();
    });
    page.OnBnClickedBtnAddLiveChannal();
    ASSERT_TRUE(picked);
    // In ID order.
    EXPECT_EQ(Rows(page.previewList()), (QStringList{Full(kCam1), Full(kCam2)}));
    page.slot_Enter();
    using R = std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>;
    EXPECT_EQ(Rules(page.configPack()).first, (std::vector<R>{R(kGate, 2, 2, kCam1, 0), R(kGate, 2, 2, kCam2, 0)}));
}

// ---------------------------------------------------------------- rename page

TEST_F(SensorPages, ARenameIsTrimmedCutAndNeverBlank)
{
    struct Case
    {
        QString typed;
        QByteArray saved;
    };
    QString cjk;
    // Each of these characters takes three bytes in UTF-8, so the 60 typed make 180 bytes. The
    // saved name is expected to hold 20 of them, 60 bytes, cut between characters and not inside
    // one.
    for (int i = 0; i < 60; ++i)
        cjk += QChar(0x95E8);
    const Case cases[] = {{"  Gate  ", "Gate"}, {cjk, QString(20, QChar(0x95E8)).toUtf8()}};
    for (const Case& c : cases) {
        AMMRenameSensorDlg page;
        Open(page, kDoor);
        EXPECT_EQ(page.nameEdit()->text(), "Door");
        // Widens the edit's own limit, so the long text reaches the save uncut and it is the save
        // that shortens it.
        page.nameEdit()->setMaxLength(100);
        page.nameEdit()->setText(c.typed);
        page.slot_Enter();
        ASSERT_NE(page.configPack(), nullptr);
        QByteArray saved;
        for (const BlockView& v : Blocks(*page.configPack()))
            if (v.item == SENSOR) {
                _ncfg_device_sensor_info s;
                // Copies the first record of the block only; a rename concerns one sensor.
                std::memcpy(&s, v.data.data(), sizeof s);
                saved = QByteArray(s.name);
            }
        EXPECT_EQ(saved, c.saved);
    }
    AMMRenameSensorDlg page;
    Open(page, kDoor);
    // Blanks alone are trimmed to nothing, and an empty name is refused with a prompt before a
    // pack is built.
    page.nameEdit()->setText("   ");
    EXPECT_TRUE(ModalTexts([&] { page.slot_Enter(); }).contains(T("IDCS_PROMPT_NAME_EMPTY")));
    EXPECT_EQ(page.configPack(), nullptr);
}

// Opened for no sensor (none chosen, an area, one gone meanwhile) the page says so and shows no
// name of the sensor before; its OK says so again and builds nothing.
TEST_F(SensorPages, ARenameForNoSensorSaysSoAndSavesNothing)
{
    for (unsigned int node : {0u, unsigned(kHall), 0x7FFFFFu}) {
        SCOPED_TRACE(node);
        AMMRenameSensorDlg page;
        Open(page, kDoor);
        BoxCloser closer;
        Open(page, node);
        EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_PROMPT_SENSOR_NOT_EXIST")});
        EXPECT_EQ(page.nameEdit()->text(), "");
        // A valid name is typed, so the refusal can only come from the missing sensor and not from
        // the empty name.
        page.nameEdit()->setText("Gate");
        page.slot_Enter();
        EXPECT_EQ(closer.texts, std::vector<QString>(2, T("IDCS_PROMPT_SENSOR_NOT_EXIST")));
        EXPECT_EQ(page.configPack(), nullptr);
    }
}

// ---------------------------------------------------------------- move page

TEST_F(SensorPages, TheMovePagePreselectsTheAreaAndFollowsTheAreaTree)
{
    AMMChangeAreaOfSensorDlg page;
    Open(page, kGate);
    EXPECT_EQ(page.CurrentArea(), kYard);
    // OK on the preselected area is no move, so no pack is built.
    page.slot_Enter(); // the same area
    EXPECT_EQ(page.configPack(), nullptr);
    ASSERT_TRUE(page.SelectArea(kHall));
    page.slot_Enter();
    EXPECT_EQ(Relations(page.configPack()), (std::vector<std::pair<unsigned, unsigned>>{{kGate, kHall}}));
    // A new area appears under its parent; a deleted one leaves with its sub-areas.
    AMMChangeAreaOfSensorDlg other;
    // This page wasn't opened for a sensor, yet it lists the areas and follows the tree. The
    // counts below are relative to this value.
    const size_t before = other.AreaEntryCount();
    PackBuilder add;
    add.Add(AREA, OPERATOR_ADD, Area(103, "Shed")).Add(ATREE, OPERATOR_ADD, Relation(103, kPorch));
    TANDREL_UpdateNodeInfo(&add);
    QCoreApplication::processEvents();
    EXPECT_EQ(other.AreaEntryCount(), before + 1);
    // Shed is chosen just before it is deleted, so the page must also cope with losing its current
    // entry.
    ASSERT_TRUE(other.SelectArea(103));
    PackBuilder del;
    // Relations and areas go in one pack. Shed and Porch both leave, so the count goes from before
    // + 1 to before - 1.
    del.Add(ATREE, OPERATOR_DELETE, std::vector<_ncfg_disptch_device_info>{Relation(103, kPorch), Relation(kPorch, kYard)})
        .Add(AREA, OPERATOR_DELETE, std::vector<_ncfg_area_info>{Area(103), Area(kPorch)});
    TANDREL_UpdateNodeInfo(&del);
    QCoreApplication::processEvents();
    // SelectArea answers false for an area without an entry, which is how the test sees that both
    // are gone.
    EXPECT_FALSE(other.SelectArea(103));
    EXPECT_FALSE(other.SelectArea(kPorch));
    EXPECT_EQ(other.AreaEntryCount(), before - 1);
    // The remaining entries are sound.
    EXPECT_TRUE(other.SelectArea(kYard));
    EXPECT_EQ(other.CurrentArea(), kYard);
}

// ---------------------------------------------------------------- membership page

TEST_F(SensorPages, MembershipSavesOnlyRealMoves)
{
    AMMAddRemoveAlarmInSpotDlg page;
    Open(page, kHall);
    // Door is the only direct member; Gate sits in a sub-area and is neither member nor offered.
    ASSERT_EQ(page.m_rightLeaves.size(), 1);
    // The two free sensors are on the same device, so they hang under one top-level row.
    EXPECT_EQ(page.m_leftLeaves.size(), 2);
    EXPECT_EQ(page.leftTree()->topLevelItemCount(), 1);
    // Both free sensors right: the device row goes; one back: it returns.
    for (QTreeWidgetItem* r : page.m_leftLeaves)
        r->setCheckState(0, Qt::Checked);
    // The device row exists only while it has a free sensor below it: with both moved over it
    // disappears, and it returns with the first one that comes back.
    page.slot_MoveToRight();
    EXPECT_EQ(page.leftTree()->topLevelItemCount(), 0);
    EXPECT_EQ(page.m_rightLeaves.size(), 3);
    // Of Door, S3 and S4 on the right the last goes back. With Door taken out afterwards S3 alone
    // remains, so the save should add S3 and remove Door; S4, moved there and back, must leave no
    // trace.
    page.m_rightLeaves.last()->setCheckState(0, Qt::Checked);
    page.slot_MoveToLeft();
    EXPECT_EQ(page.leftTree()->topLevelItemCount(), 1);
    // Door out, S3 in.
    page.m_rightLeaves.first()->setCheckState(0, Qt::Checked);
    page.slot_MoveToLeft();
    page.slot_Enter();
    auto changes = Relations(page.configPack());
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ(changes, (std::vector<std::pair<unsigned, unsigned>>{{kFree1, kHall}}));
    bool doorOut = false;
    // Relations leaves deletions out, so Door's removal is looked for in the blocks themselves.
    for (const BlockView& v : Blocks(*page.configPack()))
        doorOut = doorOut || (v.item == ATREE && v.op == OPERATOR_DELETE);
    EXPECT_TRUE(doorOut);
    // Right and back: nothing.
    AMMAddRemoveAlarmInSpotDlg again;
    // The first page's pack was not applied, so this page starts from the same members: Door
    // alone.
    Open(again, kHall);
    again.m_leftLeaves.first()->setCheckState(0, Qt::Checked);
    again.slot_MoveToRight();
    again.m_rightLeaves.last()->setCheckState(0, Qt::Checked);
    again.slot_MoveToLeft();
    again.slot_Enter();
    // Only the final state is compared with the stored one. A sensor that went over and came back
    // is no change, so no pack is built.
    EXPECT_EQ(again.configPack(), nullptr);
}

// Opened for no area (none chosen, a sensor, one gone) after the hall: the page says so, shows
// neither the hall's name nor an alarm input to move, and its OK says so again and builds nothing.
TEST_F(SensorPages, MembershipForNoAreaSaysSoAndSavesNothing)
{
    AMMAddRemoveAlarmInSpotDlg page;
    for (unsigned int node : {0u, unsigned(kDoor), 0x7FFFFFu}) {
        SCOPED_TRACE(node);
        Open(page, kHall);
        // Makes sure the hall did offer sensors; otherwise the empty lists checked below would
        // prove nothing.
        ASSERT_FALSE(page.m_leftLeaves.isEmpty());
        BoxCloser closer;
        // The sensor is an existing node of the wrong kind; like no node and an unknown ID it must
        // clear both trees and the leaf lists, which could otherwise keep pointers to rows of the
        // hall.
        Open(page, node);
        EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_PROMPT_AREA_NOT_EXIST")});
        EXPECT_EQ(page.mainTitle()->text(), T("IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_S").replace("%1", ""));
        EXPECT_EQ(page.rightTree()->topLevelItemCount(), 0);
        EXPECT_EQ(page.leftTree()->topLevelItemCount(), 0);
        EXPECT_TRUE(page.m_leftLeaves.isEmpty());
        page.slot_Enter();
        EXPECT_EQ(closer.texts, std::vector<QString>(2, T("IDCS_PROMPT_AREA_NOT_EXIST")));
        EXPECT_EQ(page.configPack(), nullptr);
    }
}

// ---------------------------------------------------------------- a failed save, then another

namespace {

class RetriedSave : public SensorPages
{
protected:
    // A page saving to the given managers, opened for the node and shown.
    template <class Page>
    static std::unique_ptr<Page> Shown(retried_save::Managers& m, unsigned int node)
    {
        // Saves go to the given managers and not to the idle ones, so that they can be answered.
        // The page is sized and shown because the cases work it with real mouse clicks.
        auto page = std::make_unique<Page>();
        m.Attach(*page);
        page->SetExeParam(node, _tagFunc_Page_Jump_Param{});
        page->resize(900, 600);
        page->show();
        return page;
    }
};

} // namespace

// The first write fails and the page stays; Save again writes the same pack, and once that
// write succeeded a third Save finds nothing left to write. A page of the local settings meets a
// settings file that cannot be written until it is healed; the store keeps its values until then.
TEST_F(RetriedSave, TheSecondPackEqualsTheFirst)
{
    using namespace page_clicks;
    // Declared out here because the settings case creates them inside its edit function, while its
    // other functions and the loop use them later.
    std::unique_ptr<retried_save::SettingsStore> store;
    std::unique_ptr<retried_save::BlockedSettingsFile> blocked;
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<TitleViewBase>(retried_save::Managers&)> edit;
        // Set for a page of the local settings: heals the file, gives the packs handed to the
        // store and the values the store holds.
        std::function<void()> heal = nullptr;
        std::function<std::vector<std::string>()> written = nullptr;
        std::function<QString()> stored = nullptr;
    };
    // Gives the stored settings item as text, so that two states can be compared as a whole. If
    // there is no such item the text is that of an empty document.
    auto previewValues = [] {
        QDomDocument doc;
        CCfgItemIterator it(257);
        if (it.HasNext())
            it.GetNext()->GetItemInfo(doc);
        return doc.toString();
    };
    const std::vector<Case> cases = {
        {"linkage: one preview camera removed",
         [](retried_save::Managers& m) -> std::unique_ptr<TitleViewBase> {
             auto page = Shown<AMMSetAlarmInRelateActionDlg>(m, kDoor);
             VistaTreeWidget* list = page->previewList();
             // Clicks the row of Cam1, so the remove button is enabled by the selection itself and
             // not by calling a slot.
             ClickRow(list, IndexOf(list, list->topLevelItem(1)));
             QTest::mouseClick(page->removePreviewButton(), Qt::LeftButton);
             return page;
         }},
        {"area members: one member taken out",
         [](retried_save::Managers& m) -> std::unique_ptr<TitleViewBase> {
             auto page = Shown<AMMAddRemoveAlarmInSpotDlg>(m, kHall);
             TickRow(page->rightTree(), IndexOf(page->rightTree(), page->m_rightLeaves.first()));
             QTest::mouseClick(page->moveLeftButton(), Qt::LeftButton);
             return page;
         }},
        {"alarm preview settings: pop-up turned over",
         [&](retried_save::Managers& m) -> std::unique_ptr<TitleViewBase> {
             // The order counts: the store must exist before the page reads it, and the file is
             // blocked only after the page has loaded and been edited, so that the save is the
             // first thing to fail.
             store = std::make_unique<retried_save::SettingsStore>(folder.path());
             auto page = Shown<UpdateAlarmPreviewSetDlg>(m, 0);
             QTest::mouseClick(page->popupBox(), Qt::LeftButton);
             blocked = std::make_unique<retried_save::BlockedSettingsFile>();
             return page;
         },
         [&] { blocked->Heal(); }, [&] { return store->Written(); }, previewValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh managers for each case, so the count of written packs starts at zero.
        retried_save::Managers m;
        std::unique_ptr<TitleViewBase> page = c.edit(m);
        // Taken after the edit but before the first save: an edit alone must not reach the store.
        const QString before = c.stored ? c.stored() : QString();
        QWidget* ok = page->okButton();
        BoxCloser closer;
        QTest::mouseClick(ok, Qt::LeftButton);
        // The first answer is a failure. The page has to show the prompt, stay open and keep its
        // changes, or the second save would have less to write.
        m.Answer(*page);
        ASSERT_EQ(closer.texts, std::vector<QString>{T("IDCS_DATA_UPDATE_FAIL")});
        if (c.stored) {
            EXPECT_EQ(c.stored(), before) << "the store keeps what was not written";
        }
        if (c.heal)
            c.heal();
        QTest::mouseClick(ok, Qt::LeftButton);
        m.Answer(*page);
        const std::vector<std::string> written = c.written ? c.written() : m.Written();
        // The failed attempt counts too, so there are two packs. Their equality shows that the
        // failure neither dropped nor doubled a change, and that the page didn't take the values
        // for saved.
        ASSERT_EQ(written.size(), 2u);
        EXPECT_FALSE(written[0].empty());
        EXPECT_EQ(written[1], written[0]);
        // Still the one text from the failure: the successful save raises no prompt.
        EXPECT_EQ(closer.texts.size(), 1u);
        if (c.stored) {
            EXPECT_NE(c.stored(), before);
            // The page goes first, since it works on the store; then the file's block and the
            // store itself, so nothing is left for a later case. The third save below is for the
            // database pages only.
            page.reset();
            blocked.reset();
            store.reset();
            continue;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
        m.Answer(*page);
        // After the success the page must treat what it wrote as the stored state. If it still
        // compared with the old values, a third pack would appear here.
        EXPECT_EQ(m.Written().size(), 2u);
        EXPECT_EQ(closer.texts.size(), 1u);
    }
}

// ---------------------------------------------------------------- chosen rows

namespace {

// A page of the registry that records the node each opening hands it.
struct HandedPage : CExeShortcutCmdObject
{
    // The log is kept by reference and shared by all pages of the fixture, so it has to live as
    // long as they do.
    HandedPage(unsigned int id, std::vector<std::pair<unsigned, unsigned>>& log) : id(id), log(log) {}
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param) override
    {
        // Records the page's own ID with the node, so a button that opens the wrong page fails as
        // well as one that hands on the wrong node.
        log.emplace_back(id, target);
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    unsigned int id;
    std::vector<std::pair<unsigned, unsigned>>& log;
};

class ChosenRows : public SensorPages
{
protected:
    void SetUp() override
    {
        SensorPages::SetUp();
        OSPRY_Initial(0x1201);
        CONFIGPACK_STRUCT::_user_info super{};
        std::strcpy(super.name, "super");
        super.userID = 1;
        super.userLevel = 5;
        PackBuilder b;
        b.Add(CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, OPERATOR_ADD, super);
        OSPRY_UpdateNodeInfo(&b);
        // The user is added to the library first, so that the ID set here belongs to a known user.
        CAppBasicConfig::Instance()->SetCurrLoginUserID(1);
        for (unsigned int id : {kSelf, kAddRemove, kRename, kLinkage, kMove}) {
            pages.emplace_back(new HandedPage(id, handed));
            // The manager gets a plain pointer while `pages` keeps the ownership, so the manager
            // must be released before `pages` is cleared.
            CFunPageShortcutManager::Instance()->RegisterShortcut(id, QString::fromLatin1(Command(id)), QString::number(id),
                                                                  pages.back().get(), 0, 1);
        }
        // The shipped layout gives the list page its task panel.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"),
                                folder.filePath(QStringLiteral("FuncPaneCfg.xml"))));
        CConfigPaths::SetProgramFolder(folder.path());
    }
    void TearDown() override
    {
        CConfigPaths::SetProgramFolder(QString());
        // The test below runs TearDown and SetUp again within the same folder, and QFile::copy
        // doesn't overwrite: with the file left there the next SetUp would fail.
        QFile::remove(folder.filePath(QStringLiteral("FuncPaneCfg.xml")));
        CFunPageShortcutManager::Release();
        pages.clear();
        handed.clear();
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        SensorPages::TearDown();
    }
    enum : unsigned int { kSelf = 0x102085, kAddRemove = 0x102088, kRename = 0x102087, kLinkage = 0x10208a, kMove = 0x10208b };
    // Gives the command name for the IDs above. It must match the layout file, since the test
    // finds the task panel's links by it. Any ID not listed falls to the move page.
    static const char* Command(unsigned int id)
    {
        return id == kSelf        ? "CMDID_CHANGE_ALARM_IN_CONFIG"
               : id == kAddRemove ? "CMDID_ADD_REMOVE_ALARM_IN_SPOT"
               : id == kRename    ? "CMDID_CHANGE_ALARM_IN_SPOT_NAME"
               : id == kLinkage   ? "CMDID_SET_ALARM_IN_RELATE_ACTION"
                                  : "CMDID_CHANGE_AREA_OF_SENSOR";
    }
    std::vector<std::unique_ptr<HandedPage>> pages;
    std::vector<std::pair<unsigned, unsigned>> handed;
};

} // namespace

// Each button hands on the highlighted row, and is disabled while none is: a row let go with
// Ctrl+click, the first row made current by focus, the chosen sensor moved or gone. The task
// panel's link to the same page does the same. The linkage page's remove button takes the
// highlighted camera.
TEST_F(ChosenRows, SensorPageButtonsTakeTheHighlightedRow)
{
    using namespace page_clicks;
    enum Then { NOTHING, DOOR_MOVES, DOOR_GOES, GATE_GOES };
    const char* const thenNames[] = {"nothing", "the door moves", "the door goes", "the gate goes"};
    // Not a registered page: the value only marks the rows that test the linkage page's own
    // button.
    const unsigned int kRemovePreview = 1; // the linkage page of the door, its remove button
    // The steps are played first, then the tree change, and only then are button and link tested.
    // A node of 0 means that nothing must be handed on.
    const struct {
        std::vector<Step> steps;
        Then then;
        unsigned int page;
        unsigned int node; // handed on or removed; 0: the button is disabled
    } rows[] = {
        {{{Act::Click, kDoor}}, NOTHING, kRename, kDoor},
        {{{Act::Click, kHall}, {Act::Click, kDoor}}, NOTHING, kLinkage, kDoor},
        {{{Act::Click, kDoor}}, NOTHING, kMove, kDoor},
        {{{Act::Click, kDoor}, {Act::Click, kYard}}, NOTHING, kAddRemove, kYard},
        {{{Act::Click, kDoor}}, NOTHING, kAddRemove, 0},
        {{{Act::Click, kDoor}, {Act::CtrlClick, kDoor}}, NOTHING, kRename, 0},
        {{{Act::Click, kYard}, {Act::CtrlClick, kYard}}, NOTHING, kAddRemove, 0},
        {{{Act::Focus, 0}}, NOTHING, kAddRemove, 0},
        {{{Act::Click, kDoor}}, DOOR_MOVES, kRename, 0},
        {{{Act::Click, kDoor}}, DOOR_GOES, kLinkage, 0},
        {{{Act::Click, kGate}}, DOOR_MOVES, kMove, kGate},
        {{{Act::Click, kDoor}}, GATE_GOES, kRename, kDoor},
        {{{Act::Click, kCam1}}, NOTHING, kRemovePreview, kCam1},
        {{{Act::Click, kCam0}, {Act::Click, kCam3}}, NOTHING, kRemovePreview, kCam3},
        {{{Act::Click, kCam1}, {Act::CtrlClick, kCam1}}, NOTHING, kRemovePreview, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Describe(row.steps) + ", then " + thenNames[row.then]);
        // Each row starts from a fresh tree, since the one before may have moved or deleted a
        // sensor. The framework's own SetUp and TearDown enclose the loop, so the calls stay
        // paired.
        TearDown();
        SetUp();
        AMMAlarmInConfigDlg list;
        AMMSetAlarmInRelateActionDlg linkage;
        QWidget& page = row.page == kRemovePreview ? static_cast<QWidget&>(linkage) : list;
        if (row.page == kRemovePreview)
            Open(linkage, kDoor);
        page.resize(1000, 700);
        page.show();
        QCoreApplication::processEvents();
        QTreeWidget* tree = row.page == kRemovePreview ? static_cast<QTreeWidget*>(linkage.previewList()) : list.sensorTree();
        Play(tree, row.steps, [&](int node) {
            // Finds the row by node ID at any depth and stops at the first hit. Without a hit
            // value(0) gives an invalid index.
            const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::UserRole, unsigned(node),
                                                               1, Qt::MatchExactly | Qt::MatchRecursive);
            return found.value(0);
        });
        // A fatal failure inside Play returns from Play only, so the test has to stop itself here.
        ASSERT_FALSE(HasFatalFailure());
        PackBuilder change;
        if (row.then == DOOR_MOVES)
            change.Add(ATREE, OPERATOR_MODIFY, Relation(kDoor, kPorch));
        else if (row.then == DOOR_GOES || row.then == GATE_GOES)
            change.Add(ATREE, OPERATOR_DELETE, row.then == DOOR_GOES ? Relation(kDoor, kHall) : Relation(kGate, kYard));
        if (row.then != NOTHING) {
            // The change comes after the selection. A chosen sensor that moves gets a new row and
            // must lose the highlight, while a change to the other sensor must leave it alone.
            TANDREL_UpdateNodeInfo(&change);
            QCoreApplication::processEvents();
        }
        CustomButton* button = row.page == kRename          ? list.renameButton()
                               : row.page == kLinkage       ? list.linkageButton()
                               : row.page == kMove          ? list.moveButton()
                               : row.page == kRemovePreview ? linkage.removePreviewButton()
                                                            : list.addRemoveButton();
        EXPECT_EQ(button->isEnabled(), row.node != 0);
        // Read before the click, so the expected list is this one less the removed camera.
        const QStringList cameras = Rows(tree);
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        using Handed = std::vector<std::pair<unsigned, unsigned>>;
        if (row.page == kRemovePreview) {
            QStringList expected = cameras;
            if (row.node)
                expected.removeOne(Full(row.node));
            EXPECT_EQ(Rows(tree), expected);
            // Removing a camera acts within the linkage page and must open no other.
            EXPECT_EQ(handed, Handed{});
        } else {
            const Handed expected = row.node ? Handed{{row.page, row.node}} : Handed{};
            EXPECT_EQ(handed, expected);
            // Emptied so that the link's opening is compared on its own and not together with the
            // button's.
            handed.clear();
            CTaskButton* link = list.taskPane()->button(QString::fromLatin1(Command(row.page)));
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->isEnabled(), row.node != 0);
            // Clicked even when disabled: with no row highlighted the click must hand on nothing.
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_EQ(handed, expected);
        }
    }
}
