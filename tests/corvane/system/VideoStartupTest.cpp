// The video display page and the start-up page: what they show of the stored item, the block
// they commit, and the enabling of the restart section.
#include "SystemPagesFixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QShowEvent>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "corvane/config/ConfigRecords.h"
#include "corvane/system/SystemStartAndMainTainDlg.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/Observer.h"
#include "lexora/Lexora.h"

namespace {

// Adds the two steps these tests repeat: loading a chosen settings file into the store, and
// unpacking the record a page commits.
class VideoStartup : public SystemPagesTest
{
protected:
    // Replaces the whole settings file, so keys left out of ini are absent from the load. Blocks
    // recorded during the load are dropped, which leaves the next commit as the sole entry.
    void reload(const QByteArray& ini)
    {
        writeFile("AppBasicCfg.ini", ini);
        CLocalConfigManager::Instance()->LoadConfig();
        m_factory.blocks.clear();
    }
    template <class R>
    R committed(uint64_t id)
    {
        // Returned zeroed when the block has the wrong size. The function returns a value, so it
        // can't use ASSERT to stop and must leave by hand before the copy reads past a short
        // block.
        R r{};
        const QByteArray block = onlyBlock();
        EXPECT_EQ(block.size(), int(36 + sizeof(R)));
        if (block.size() != int(36 + sizeof(R)))
            return r;
        const BlockHead h = ReadHead(block);
        EXPECT_EQ(uint64_t(h.itemID), id);
        EXPECT_EQ(h.count, 1u);
        // The pages commit with operator code 4, and with one record, so the record size and the
        // data length are equal.
        EXPECT_EQ(h.op, 4u);
        EXPECT_EQ(uint64_t(h.recordSize), sizeof(R));
        EXPECT_EQ(uint64_t(h.dataLength), sizeof(R));
        std::memcpy(&r, block.constData() + 36, sizeof r);
        // Emptied so that a second commit in the same test again finds exactly one block; without
        // it onlyBlock would count two.
        m_factory.blocks.clear();
        return r;
    }
};

TEST_F(VideoStartup, VideoShowsAndCommits)
{
    VideoFrameAndTitleDisplayDlg page;
    ASSERT_EQ(page.titleBox()->count(), 3);
    const char* items[] = {"IDCS_NULL", "IDCS_DEVC_MP_NAME", "IDCS_DEVICE_MP_NAME"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.titleBox()->itemText(i), LANGUAGE_SRC_GetResourceString(items[i]));
        // The stored title format is the list index plus one: format 2 is shown at index 1 and
        // written back as 2.
        EXPECT_EQ(page.titleBox()->itemData(i).toInt(), i + 1);
    }
    struct Case
    {
        // Proportion 3 selects the fill button and 4 the original button.
        int proportion, title;
        bool original;
        int index;
        uint32_t storedProportion, storedTitle;
    };
    // The last two rows hold values the page doesn't offer. Proportion 9 shows as original and is
    // committed as 4; titles 7 and 0 both show index 0 and are committed as 1.
    const Case cases[] = {
        {3, 2, false, 1, 3, 2}, {4, 3, true, 2, 4, 3}, {9, 7, true, 0, 4, 1}, {3, 0, false, 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proportion << "/" << c.title);
        reload(QByteArray("[VIDEO_PARAMETER]\nVideo_Display_Proportion=") + QByteArray::number(c.proportion)
               + "\nVideo_Display_Title_Format=" + QByteArray::number(c.title) + "\n");
        // The same page object serves all the cases, so this show event is what makes it read the
        // newly loaded values.
        ShowPage(page);
        EXPECT_EQ(page.originalButton()->isChecked(), c.original);
        EXPECT_EQ(page.fillButton()->isChecked(), !c.original);
        EXPECT_EQ(page.titleBox()->currentIndex(), c.index);
        page.okButton()->click();
        const auto r = committed<_tagVideo_Display_Param>(0x20002);
        EXPECT_EQ(r.proportion, c.storedProportion);
        EXPECT_EQ(r.titleFormat, c.storedTitle);
    }
    // A change made and cancelled is forgotten at the next show; an unchanged OK rewrites the
    // file but tells nobody.
    page.fillButton()->setChecked(true);
    // The last case committed 3 and 1, so after the cancel the next show must bring back the fill
    // button and index 0.
    page.titleBox()->setCurrentIndex(2);
    page.cancelButton()->click();
    ShowPage(page);
    EXPECT_TRUE(page.fillButton()->isChecked());
    EXPECT_EQ(page.titleBox()->currentIndex(), 0);
    // With the file removed, finding content in it afterwards proves that OK wrote it, even though
    // no value changed.
    QFile::remove(path("AppBasicCfg.ini"));
    StoreNotices notices;
    page.okButton()->click();
    EXPECT_TRUE(notices.types.isEmpty());
    EXPECT_FALSE(readFile("AppBasicCfg.ini").isEmpty());
}

TEST_F(VideoStartup, StartupEnablingFollowsTheRestartBox)
{
    SystemStartAndMainTainDlg page;
    // These four are the widgets that the restart box switches on and off together.
    QWidget* fields[] = {page.userEdit(), page.passwordEdit(), page.intervalBox(), page.timeEdit()};
    EXPECT_TRUE(page.autoRebootBox()->isChecked());
    for (QWidget* w : fields)
        EXPECT_TRUE(w->isEnabled());
    page.userEdit()->setText("op");
    page.autoRebootBox()->setChecked(false);
    for (QWidget* w : fields)
        EXPECT_FALSE(w->isEnabled());
    // Disabling a field must leave its text alone, so ticking the box again brings back what was
    // typed.
    EXPECT_EQ(page.userEdit()->text(), "op");
    EXPECT_EQ(page.passwordEdit()->echoMode(), QLineEdit::Password);
    page.autoRebootBox()->setChecked(true);
    for (QWidget* w : fields)
        EXPECT_TRUE(w->isEnabled());
}

TEST_F(VideoStartup, StartupRoundTrip)
{
    SystemStartAndMainTainDlg page;
    ShowPage(page);
    page.autoLoginBox()->setChecked(true);
    page.autoRebootBox()->setChecked(false);
    // Cut at a character boundary to 63 bytes.
    page.userEdit()->setText(QString(31, QChar(0x00e9)) + "xy");
    page.passwordEdit()->setText("s3cret");
    page.intervalBox()->setCurrentIndex(page.intervalBox()->findText("15"));
    // Local time, as in the edit widget; the record keeps the same moment as milliseconds since
    // the epoch.
    const QDateTime when(QDate(2026, 3, 4), QTime(2, 30, 15), Qt::LocalTime);
    page.timeEdit()->setDateTime(when);
    page.okButton()->click();
    const auto r = committed<_tagServer_Start_Maintain_Param>(0x2000b);
    EXPECT_EQ(r.autoLoginNext, 1);
    EXPECT_EQ(r.autoStart, 0);
    EXPECT_EQ(r.restartPC, 0);
    // The accented letter takes two bytes in UTF-8, so 31 of them make 62 and the x fills byte 63.
    // The y no longer fits and is dropped.
    EXPECT_EQ(QByteArray(r.userName), (QString(31, QChar(0x00e9)) + "x").toUtf8());
    EXPECT_EQ(QByteArray(r.password), "s3cret");
    EXPECT_EQ(r.intervalDay, 15);
    EXPECT_EQ(int64_t(r.rebootTime), when.toMSecsSinceEpoch());
    // The password goes to the store as typed, but that plain text must not appear in the settings
    // file.
    EXPECT_FALSE(readFile("AppBasicCfg.ini").contains("s3cret"));
    // Shown again from the store, with the restart fields disabled but filled.
    SystemStartAndMainTainDlg again;
    ShowPage(again);
    EXPECT_TRUE(again.autoLoginBox()->isChecked());
    EXPECT_FALSE(again.autoRebootBox()->isChecked());
    EXPECT_FALSE(again.userEdit()->isEnabled());
    EXPECT_EQ(again.passwordEdit()->text(), "s3cret");
    EXPECT_EQ(again.intervalBox()->currentText(), "15");
    EXPECT_EQ(again.timeEdit()->dateTime(), when);
}

TEST_F(VideoStartup, StartupIntervalNotOffered)
{
    reload("[SYA_MAINTAIN_CONFIG]\nlInterval_day=9\n");
    SystemStartAndMainTainDlg page;
    ShowPage(page);
    // An interval of 9 days isn't in the list, so nothing is selected, and committing without a
    // selection writes 0.
    EXPECT_EQ(page.intervalBox()->currentIndex(), -1);
    page.okButton()->click();
    EXPECT_EQ(committed<_tagServer_Start_Maintain_Param>(0x2000b).intervalDay, 0);
}

TEST_F(VideoStartup, StartupTimeBeforeTheEpochAtUtcPlus8)
{
    // The time zone belongs to the whole process, so the old value is kept and put back at the end
    // for the tests that follow.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    {
        // The inner scope destroys both pages before the time zone is switched back.
        SystemStartAndMainTainDlg page;
        ShowPage(page);
        page.timeEdit()->setTime(QTime(5, 0, 0));
        page.okButton()->click();
        const auto r = committed<_tagServer_Start_Maintain_Param>(0x2000b);
        EXPECT_LT(int64_t(r.rebootTime), 0);
        // 05:00 on 1 January 1970 at UTC+8 is 21:00 UTC the day before, three hours short of the
        // epoch: -10,800,000 ms. The sign has to survive the store for the second page to show
        // 05:00 again.
        EXPECT_EQ(int64_t(r.rebootTime), -3 * 3600 * 1000LL);
        SystemStartAndMainTainDlg again;
        ShowPage(again);
        EXPECT_EQ(again.timeEdit()->time(), QTime(5, 0, 0));
    }
    // A null array means TZ was not set at all, which differs from set but empty, so the variable
    // is removed in that case.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

} // namespace
