// Every settings page is one instance for all its openings: opened on setting A, then on setting
// B that lacks A's optional values (or holds one no choice offers), it shows and saves what a page
// opened on B alone shows and saves.
#include "SystemPagesFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/shell/PageSnapshot.h"

#include <cstring>
#include <functional>
#include <memory>

#include "corvane/system/BackupPathSetDlg.h"
#include "corvane/system/CapturePathSetDlg.h"
#include "corvane/system/LogMaintainDlg.h"
#include "corvane/system/SystemManualTriggerCmdDlg.h"
#include "corvane/system/SystemStartAndMainTainDlg.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/views/TitleViewBase.h"

namespace {

// Looks for state that leaks from one opening of a settings page into the next. For each row, one
// page is shown on setting A and then on B, while a second page of the same type is shown on B
// only. The two must then look alike, and pressing OK on them must give the same blocks and the
// same message boxes. Settings travel through the ini file and the shared configuration manager,
// so both pages read the same store and the order of loading, showing and saving matters.
class ReusedSettingsPages : public SystemPagesTest
{
protected:
    void SetUp() override
    {
        SystemPagesTest::SetUp();
        // For the manual alarm output page: 10 with eight outputs, 11 with two.
        AddAlarmOutDevices({{10, "gate", 8}, {11, "yard", 2}});
    }
    // Replaces the whole ini file, so keys of the previous setting that the new text lacks are
    // gone from it. Blocks recorded up to the end of the load are dropped.
    void reload(const QByteArray& ini)
    {
        writeFile("AppBasicCfg.ini", ini);
        CLocalConfigManager::Instance()->LoadConfig();
        m_factory.blocks.clear();
    }
    // OK on the page: the boxes it shows and the blocks it handed the store.
    std::string enter(TitleViewBase& page)
    {
        // Blocks and box texts are joined into one string so that a single comparison covers both.
        // The blocks keep their zero bytes, since the conversion goes by length.
        m_factory.blocks.clear();
        // Has to exist before OK is pressed, as its texts are what the result reports.
        BoxCloser closer;
        page.slot_Enter();
        std::string out;
        for (const QByteArray& block : m_factory.blocks)
            out += block.toStdString();
        for (const QString& text : closer.texts)
            out += "\nbox " + text.toStdString();
        return out;
    }
};

TEST_F(ReusedSettingsPages, TheSecondSettingShowsAndSavesWhatAFreshPageDoes)
{
    using Make = std::function<TitleViewBase*()>;
    struct Row {
        const char* name;
        // A factory and not a page, because every row needs two separate instances.
        Make make;
        QByteArray a;
        QByteArray b;
    };
    // In the first row A stores output 1, the name "siren" and enable 1, while B stores only
    // device 10. A page that fills in just the values it finds would still show "siren" and save
    // it for device 10. An empty B means that nothing is stored at all.
    const Row rows[] = {
        {"manual alarm output, another device without name and enable",
         [] { return new SystemManualTriggerCmdDlg; },
         "[ALARM_MANUAL_TRIGGER]\ndevice_id=11\nalarm_out_index=1\nalarm_name=siren\nalarm_enable=1\n",
         "[ALARM_MANUAL_TRIGGER]\ndevice_id=10\n"},
        {"manual alarm output, a device that is gone", [] { return new SystemManualTriggerCmdDlg; },
         "[ALARM_MANUAL_TRIGGER]\ndevice_id=11\nalarm_out_index=1\nalarm_name=siren\nalarm_enable=1\n",
         "[ALARM_MANUAL_TRIGGER]\ndevice_id=99\nalarm_out_index=1\n"},
        {"log retention, a value not offered", [] { return new LogMaintainDlg; },
         "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=15\n", "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=10\n"},
        {"log retention, none stored", [] { return new LogMaintainDlg; }, "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=30\n",
         ""},
        {"video display, none stored", [] { return new VideoFrameAndTitleDisplayDlg; },
         "[VIDEO_PARAMETER]\nVideo_Display_Proportion=3\nVideo_Display_Title_Format=3\n", ""},
        {"start-up, an interval not offered", [] { return new SystemStartAndMainTainDlg; },
         "[SYA_MAINTAIN_CONFIG]\nauto_login_next=1\nauto_start=1\nrestart_PC=0\nlInterval_day=15\n",
         "[SYA_MAINTAIN_CONFIG]\nlInterval_day=9\n"},
        {"capture folder, only its own path", [] { return new CapturePathSetDlg; },
         "[PATH_CONFIG]\nbakcup_Path=/b/\nrecord_Path=/r/\ncapture_Path=/c/\n", "[PATH_CONFIG]\ncapture_Path=/d/\n"},
        {"backup folder, only its own path", [] { return new BackupPathSetDlg; },
         "[PATH_CONFIG]\nbakcup_Path=/b/\nrecord_Path=/r/\ncapture_Path=/c/\n", "[PATH_CONFIG]\nbakcup_Path=/e/\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<TitleViewBase> reused(row.make());
        std::unique_ptr<TitleViewBase> fresh(row.make());
        reload(row.a);
        ShowPage(*reused);
        // B is loaded once and both pages are shown on it before either is saved. Were the fresh
        // page shown after the first OK, it would read what the reused page had just written and
        // could hide a difference.
        reload(row.b);
        ShowPage(*reused);
        ShowPage(*fresh);
        // Compared before OK is pressed, while both pages still show what they loaded.
        EXPECT_EQ(PageSnapshot(reused.get()), PageSnapshot(fresh.get()));
        EXPECT_EQ(enter(*reused), enter(*fresh));
    }
}

} // namespace
