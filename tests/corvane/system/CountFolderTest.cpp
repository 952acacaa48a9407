// The snapshot-count page and the two folder pages: what they show, the block they commit, and
// a settings file that cannot be written.
#include "SystemPagesFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QDir>
#include <QDomDocument>
#include <QShowEvent>

#include <cstring>

#include "corvane/config/ConfigRecords.h"
#include "corvane/system/BackupPathSetDlg.h"
#include "corvane/system/CapturePathSetDlg.h"
#include "corvane/system/SetCaptureDefaultNumberDlg.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/Observer.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Adds to the system page fixture a settings file written by the test, a recording folder dialog
// and a check of the head of a committed block.
class CountFolder : public SystemPagesTest
{
protected:
    // Replaces the settings file and makes the shared configuration manager read it. The recorded
    // blocks are cleared last, so a test sees only what a page commits afterwards.
    void reload(const QByteArray& ini)
    {
        writeFile("AppBasicCfg.ini", ini);
        CLocalConfigManager::Instance()->LoadConfig();
        m_factory.blocks.clear();
    }
    // A block is a 36-byte head followed by its payload, so a 4-byte count makes 40 bytes. The
    // ASSERT leaves only this helper, not the calling test.
    void checkHead(const QByteArray& block, uint64_t id, uint64_t size)
    {
        ASSERT_EQ(block.size(), int(36 + size));
        const BlockHead h = ReadHead(block);
        EXPECT_EQ(uint64_t(h.itemID), id);
        EXPECT_EQ(h.count, 1u);
        EXPECT_EQ(h.op, 4u);
        EXPECT_EQ(uint64_t(h.recordSize), size);
        EXPECT_EQ(uint64_t(h.dataLength), size);
        EXPECT_EQ(uint64_t(h.destination), 0u);
    }
    void choose(const QString& folder)
    {
        // The folder is captured by value because the lambda stays installed after choose returns.
        // An empty folder plays a cancelled dialog.
        SystemPage::SetFileChooser([folder, this](QWidget*, SystemPage::FileDialog kind, const QString&,
                                                 const QString& start, const QString&) {
            kinds.push_back(kind);
            starts.push_back(start);
            return folder;
        });
    }
    void TearDown() override
    {
        // The installed lambda writes to kinds and starts through this, so it has to go before the
        // fixture does.
        SystemPage::SetFileChooser(nullptr);
        SystemPagesTest::TearDown();
    }
    std::vector<SystemPage::FileDialog> kinds;
    QStringList starts;
};

TEST_F(CountFolder, CountSelectionAndCommit)
{
    struct Case
    {
        const char* stored;
        QString shown;
        uint32_t committed;
    };
    // The box offers 1 to 10. A stored 12 has no item, so the page shows 5, and pressing OK then
    // stores 5 in its place.
    const Case cases[] = {{"5", "5", 5}, {"8", "8", 8}, {"12", "5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        reload(QByteArray("[SNAP_CONFIG]\nSnapNumber=") + c.stored + "\n");
        SetCaptureDefaultNumberDlg page;
        ASSERT_EQ(page.countBox()->count(), 10);
        EXPECT_EQ(page.countBox()->itemText(0), "1");
        EXPECT_EQ(page.countBox()->itemData(9).toInt(), 10);
        EXPECT_EQ(page.countBox()->currentText(), c.shown);
        page.okButton()->click();
        const QByteArray block = onlyBlock();
        checkHead(block, 0x20001, 4);
        uint32_t count = 0;
        // The payload begins right after the 36-byte head; copying it out avoids reading an
        // integer at an address that may not be aligned.
        std::memcpy(&count, block.constData() + 36, 4);
        EXPECT_EQ(count, c.committed);
        EXPECT_TRUE(readFile("AppBasicCfg.ini").contains("SnapNumber=" + QByteArray::number(c.committed)));
    }
}

// The store changes from 3 to 7 after the page is built, and showing the page still gives 3: the
// value is taken in the constructor and not on show.
TEST_F(CountFolder, CountReadsOnlyAtConstructionAndNotifiesAChange)
{
    reload("[SNAP_CONFIG]\nSnapNumber=3\n");
    SetCaptureDefaultNumberDlg page;
    reload("[SNAP_CONFIG]\nSnapNumber=7\n");
    ShowPage(page);
    EXPECT_EQ(page.countBox()->currentText(), "3");
    // Created after the reloads, so that only notices caused by the commit are counted.
    StoreNotices notices;
    // Index 8 is the count 9, since index 0 is 1. It differs from the stored 7, so the commit is a
    // real change and is announced.
    page.countBox()->setCurrentIndex(8);
    page.okButton()->click();
    EXPECT_EQ(notices.types, QStringList{"Snap_Frame_Count"});
}

TEST_F(CountFolder, FailedWriteShowsAndStays)
{
    SetCaptureDefaultNumberDlg page;
    QFile::remove(path("AppBasicCfg.ini"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("AppBasicCfg.ini"));
    BoxCloser closer;
    page.okButton()->click();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
}

// Both pages edit one record of three paths, so each commit must carry the other two unchanged.
TEST_F(CountFolder, FolderPagesKeepTheOtherPaths)
{
    reload("[PATH_CONFIG]\nbakcup_Path=/b/\nrecord_Path=/r\ncapture_Path=/c/\n");
    BackupPathSetDlg backup;
    CapturePathSetDlg capture;
    struct Case
    {
        PathSetPageBase* page;
        QString shown, chosen;
        QByteArray b, r, c;
    };
    // The backup page shows and sets the record path, not the backup path: "/r" turns into
    // "/data/bk/" while "/b/" stays. The second row expects that new value, although its page was
    // built before the first commit, so the rows depend on their order.
    const Case cases[] = {
        {&backup, "/r", "/data/bk", "/b/", "/data/bk/", "/c/"},
        {&capture, "/c/", "/pics/", "/b/", "/data/bk/", "/pics/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        ShowPage(*c.page);
        EXPECT_EQ(c.page->pathEdit()->text(), c.shown);
        EXPECT_TRUE(c.page->okButton()->isEnabled());
        choose(c.chosen);
        c.page->browseButton()->click();
        EXPECT_EQ(kinds.back(), SystemPage::FileDialog::Folder);
        EXPECT_EQ(starts.back(), c.shown);
        // Drops what came before, so the block examined below belongs to this OK.
        m_factory.blocks.clear();
        c.page->okButton()->click();
        const QByteArray block = onlyBlock();
        checkHead(block, 0x20003, 768);
        _tagPath_Info p;
        std::memcpy(&p, block.constData() + 36, sizeof p);
        EXPECT_EQ(QByteArray(p.backupPath), c.b);
        EXPECT_EQ(QByteArray(p.recordPath), c.r);
        EXPECT_EQ(QByteArray(p.capturePath), c.c);
        // The file gets the folder with a closing slash, added only when the chosen name lacks
        // one.
        EXPECT_TRUE(readFile("AppBasicCfg.ini").contains(c.chosen.endsWith('/') ? c.chosen.toUtf8() : c.chosen.toUtf8() + "/"));
    }
}

TEST_F(CountFolder, FolderChecks)
{
    reload("[PATH_CONFIG]\nbakcup_Path=/b/\nrecord_Path=/r/\ncapture_Path=/c/\n");
    CapturePathSetDlg page;
    ShowPage(page);
    // A cancelled dialog keeps the folder and disables OK.
    choose(QString());
    page.browseButton()->click();
    EXPECT_EQ(page.pathEdit()->text(), "/c/");
    EXPECT_FALSE(page.okButton()->isEnabled());
    // A folder too long for the field is refused, never shortened; exactly 255 bytes fits.
    struct Case
    {
        QString folder;
        const char* box;
    };
    // The limit counts UTF-8 bytes with the closing slash. 127 two-byte letters after "/" make 1 +
    // 254 = 255 bytes, and the added slash makes 256, one too many, though it is only 129
    // characters. With 253 plain letters it is 1 + 253 + 1 = 255, which fits.
    const Case cases[] = {
        {"/" + QString(300, 'x'), "IDCS_PROMPT_PATH_TOO_LONG"},
        {"/" + QString(127, QChar(0x00e9)), "IDCS_PROMPT_PATH_TOO_LONG"}, // 255 bytes, then the "/"
        {"/" + QString(253, 'y'), nullptr},
    };
    for (const Case& c : cases) {
        m_factory.blocks.clear();
        choose(c.folder);
        page.browseButton()->click();
        BoxCloser closer;
        page.okButton()->click();
        if (c.box) {
            ASSERT_EQ(closer.texts.size(), 1u);
            EXPECT_EQ(closer.texts[0], T(c.box));
            EXPECT_TRUE(m_factory.blocks.empty());
        } else {
            EXPECT_TRUE(closer.texts.empty());
            const QByteArray block = onlyBlock();
            ASSERT_EQ(block.size(), 804);
            // The capture path is the last of three 256-byte fields, so it starts 512 bytes into
            // the payload. Building the array from a pointer stops at the terminating zero, so
            // this also checks that the text is terminated.
            EXPECT_EQ(QByteArray(block.constData() + 36 + 512), c.folder.toUtf8() + "/");
        }
    }
    // A page showing no folder (nothing stored) has OK disabled; forced, it says so.
    reload("[PATH_CONFIG]\ncapture_Path=\n");
    // Reloading does not touch a page that is already open, so the field is emptied by hand.
    page.pathEdit()->clear();
    m_factory.blocks.clear();
    BoxCloser closer;
    // Calls the slot directly, because click() on a disabled button does nothing.
    page.slot_Enter();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_EMPTY_PATH"));
    EXPECT_TRUE(m_factory.blocks.empty());
}

} // namespace
