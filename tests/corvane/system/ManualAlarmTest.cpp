// The manual alarm output page and its outputs panel, on a node tree of two devices.
#include "SystemPagesFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <cstring>

#include "corvane/config/ConfigRecords.h"
#include "corvane/system/MonitorSpotAlarmOutWnd.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"

namespace {

// Checks the page that stores one manual alarm output setting, and the panel of exclusive output
// choices it embeds. The fixture puts two devices in the node tree, writes a setting to the ini
// file and reloads it. A test then shows the page, compares its widgets with that setting and
// presses OK. The saved record is read back out of the raw block that reaches the factory, so the
// recorded blocks have to be cleared between loading a setting and committing one.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

class ManualAlarm : public SystemPagesTest
{
protected:
    // The first name carries markup on purpose, so a widget that renders rich text would show
    // something other than the stored name. The output counts differ, so the size of the panel
    // tells which device is selected.
    void SetUp() override
    {
        SystemPagesTest::SetUp();
        AddAlarmOutDevices({{10, "gate <b>1</b>", 8}, {11, "yard", 2}});
    }
    void store(uint64_t device, int output, const char* name, int enable)
    {
        QByteArray ini = "[ALARM_MANUAL_TRIGGER]\ndevice_id=" + QByteArray::number(qulonglong(device))
                         + "\nalarm_out_index=" + QByteArray::number(output) + "\nalarm_name=" + name
                         + "\nalarm_enable=" + QByteArray::number(enable) + "\n";
        writeFile("AppBasicCfg.ini", ini);
        CLocalConfigManager::Instance()->LoadConfig();
        // Drops whatever loading recorded, so a block seen later can only come from the page.
        m_factory.blocks.clear();
    }
    // Returns the record of the single block written since the last clear. The block is a 36-byte
    // head followed by one 80-byte record, 116 bytes in all. A block of another size fails the
    // test and gives a zeroed record, because copying from it could read past its end.
    _tagAlarm_Manual_Trigger_Param committed()
    {
        _tagAlarm_Manual_Trigger_Param r{};
        const QByteArray block = onlyBlock();
        // An ASSERT can't stand here, since it returns no value and this method has one to return;
        // hence the EXPECT followed by a plain test.
        EXPECT_EQ(block.size(), 116);
        if (block.size() != 116)
            return r;
        const BlockHead h = ReadHead(block);
        EXPECT_EQ(uint64_t(h.itemID), 0x2000eu);
        EXPECT_EQ(h.count, 1u);
        EXPECT_EQ(h.op, 4u);
        EXPECT_EQ(uint64_t(h.recordSize), 80u);
        std::memcpy(&r, block.constData() + 36, sizeof r);
        // Clearing here lets a test commit again and still find exactly one block.
        m_factory.blocks.clear();
        return r;
    }
};

TEST(MonitorSpotAlarmOutWnd, ExclusiveChecksAndCells)
{
    MonitorSpotAlarmOutWnd panel;
    panel.resize(500, 100);
    for (int i = 0; i < 5; ++i)
        panel.addItem(i, QString::number(i + 1));
    panel.adjustItems();
    // Three cells of 150 fit beside the left margin of 5 in a width of 500, so item 3 wraps to x 5
    // on the second row, 25 lower.
    const QPoint cells[] = {{5, 0}, {155, 0}, {305, 0}, {5, 25}, {155, 25}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel.items()[i]->geometry(), QRect(cells[i], QSize(150, 25))) << i;
    panel.items()[2]->click();
    panel.items()[4]->click();
    EXPECT_EQ(panel.currentIndex(), 4);
    EXPECT_FALSE(panel.items()[2]->isChecked());
    // Clicking the checked item again unchecks it, so unlike a radio group the panel can go back
    // to no choice, reported as -1.
    panel.items()[4]->click();
    EXPECT_EQ(panel.currentIndex(), -1);
    panel.setChecked(1);
    EXPECT_EQ(panel.currentIndex(), 1);
    // An index past the last item clears the choice instead of keeping item 1 checked.
    panel.setChecked(9);
    EXPECT_EQ(panel.currentIndex(), -1);
    EXPECT_EQ(panel.itemText(0), "1");
    EXPECT_TRUE(panel.itemText(5).isEmpty());
}

TEST_F(ManualAlarm, ShowsTheStoredSetting)
{
    struct Case
    {
        const char* what;
        uint64_t device;
        int output;
        int shownDevice;
        int checked;
        bool status;
    };
    const Case cases[] = {
        {"present", 11, 1, 1, 1, true},
        {"missing device", 99, 1, 0, -1, false},
        {"output beyond the count", 11, 5, 1, -1, false},
    };
    // One page serves all cases, so each showing must also replace what the previous case left in
    // the boxes and the panel.
    SystemManualTriggerCmdDlg page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(c.device, c.output, "siren", 1);
        ShowPage(page);
        ASSERT_EQ(page.deviceBox()->count(), 2);
        EXPECT_EQ(page.deviceBox()->itemText(0), "gate <b>1</b>");
        EXPECT_EQ(page.deviceBox()->itemData(0).toUInt(), 10u);
        // An unknown device falls back to the first one: 99 gives index 0 with its eight outputs,
        // none checked. Device 11 with output 5 stays selected, but as it has only two outputs
        // nothing is checked there either.
        EXPECT_EQ(page.deviceBox()->currentIndex(), c.shownDevice);
        EXPECT_EQ(page.outputsPanel()->count(), c.shownDevice == 0 ? 8 : 2);
        EXPECT_EQ(page.outputsPanel()->itemText(0), T("IDCS_ALARM_OUT_D").arg(1));
        EXPECT_EQ(page.outputsPanel()->currentIndex(), c.checked);
        // Outputs are stored from 0 and shown from 1, so stored output 1 reads as 2 in the status
        // line.
        EXPECT_EQ(page.statusLine()->text(),
                  c.status ? T("IDCS_CURRENT_TRIGGER_ALARM_INFO_S_D").arg("yard", QString::number(c.output + 1))
                           : T("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"));
        EXPECT_TRUE(page.nameEdit()->isEnabled());
    }
    // The status line includes the device name, which may hold markup that must appear literally.
    EXPECT_EQ(page.statusLine()->textFormat(), Qt::PlainText);
}

TEST_F(ManualAlarm, CommitChecksAndBlock)
{
    // Starts from a disabled setting for a device that isn't in the tree, so no output is checked
    // and the name can't be edited.
    store(0, -1, "", 0);
    SystemManualTriggerCmdDlg page;
    ShowPage(page);
    EXPECT_FALSE(page.nameEdit()->isEnabled());
    page.enableBox()->setChecked(true);
    EXPECT_TRUE(page.nameEdit()->isEnabled());
    {
        BoxCloser closer;
        page.nameEdit()->setText("   ");
        // Both the name and the output are missing here, yet one box appears: the name is checked
        // first, and a name of spaces counts as empty. With the name filled in, the second click
        // gets as far as the output check.
        page.okButton()->click();
        page.nameEdit()->setText("siren");
        page.okButton()->click();
        ASSERT_EQ(closer.texts.size(), 2u);
        EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_ALARM_OUT_EMPTY"));
        EXPECT_EQ(closer.texts[1], T("IDCS_PROMPT_SELECT_ALARM_OUTPUT"));
        EXPECT_TRUE(m_factory.blocks.empty());
    }
    page.outputsPanel()->items()[2]->click();
    // Trimmed and cut at a character boundary to 60 bytes.
    page.nameEdit()->setText("  " + QString(29, QChar(0x00e9)) + "abc  ");
    page.okButton()->click();
    auto r = committed();
    // The stored device 0 wasn't found, so the page had selected the first device, and its id is
    // what gets saved.
    EXPECT_EQ(r.deviceID, 10u);
    EXPECT_EQ(r.alarmOutIndex, 2);
    EXPECT_EQ(r.alarmEnable, 1);
    // Each of the 29 accented letters takes two bytes in UTF-8, 58 in all; "ab" fills the 60 and
    // "c" is dropped.
    EXPECT_EQ(QByteArray(r.alarmName), (QString(29, QChar(0x00e9)) + "ab").toUtf8());
    // The commit reaches the ini file as well as the block.
    EXPECT_TRUE(readFile("AppBasicCfg.ini").contains("alarm_out_index=2"));
    // A disabled setting is stored as shown, without the checks.
    ShowPage(page);
    page.enableBox()->setChecked(false);
    page.nameEdit()->clear();
    page.outputsPanel()->setChecked(-1);
    page.okButton()->click();
    r = committed();
    EXPECT_EQ(r.alarmEnable, 0);
    EXPECT_EQ(r.alarmOutIndex, -1);
    EXPECT_EQ(r.deviceID, 10u);
}

TEST_F(ManualAlarm, NoDevices)
{
    // Restarting the library empties the node tree that SetUp filled.
    TANDREL_Quit();
    TANDREL_Initial(0x1201);
    SystemManualTriggerCmdDlg page;
    ShowPage(page);
    EXPECT_EQ(page.deviceBox()->count(), 0);
    EXPECT_EQ(page.outputsPanel()->count(), 0);
    EXPECT_EQ(page.statusLine()->text(), T("IDCS_CURRENT_TRIGGER_ALARM_INFO_NULL"));
    // With the alarm not enabled, OK saves without a device: id 0 and output -1.
    page.okButton()->click();
    const auto r = committed();
    EXPECT_EQ(r.deviceID, 0u);
    EXPECT_EQ(r.alarmOutIndex, -1);
    EXPECT_EQ(r.alarmEnable, 0);
}

} // namespace
