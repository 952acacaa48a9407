// The settings pages saved through a write that fails once: the failure leaves the store and the
// page as they were, and the retry writes what the first try wrote.
#include "SystemPagesFixture.h"
#include "tests/corvane/RetriedSave.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

#include "corvane/system/BackupCfgDlg.h"
#include "corvane/system/SetCaptureDefaultNumberDlg.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/system/VideoFrameAndTitleDisplayDlg.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The item's values, which its document holds as node values of its top-level elements.
QString StoredItem(unsigned int itemID)
{
    QDomDocument doc;
    SystemPage::ItemDocument(itemID, doc);
    QString values;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        values += n.nodeName() + QLatin1Char('=') + n.nodeValue() + QLatin1Char(';');
    return values;
}

class RetriedSave : public SystemPagesTest
{
protected:
    void TearDown() override
    {
        SystemPage::SetFileChooser(nullptr);
        AlertMessageBox::forceDestroy();
        SystemPagesTest::TearDown();
    }
    template <class Page>
    static std::unique_ptr<Page> Shown()
    {
        auto page = std::make_unique<Page>();
        page->resize(800, 400);
        page->show();
        return page;
    }
    // The text of every box the last click brought up.
    static std::vector<QString> Boxes(const BoxCloser& closer)
    {
        std::vector<QString> texts = closer.texts;
        if (AlertMessageBox::instance())
            texts.push_back(AlertMessageBox::instance()->textArea()->toPlainText());
        AlertMessageBox::forceDestroy();
        return texts;
    }
};

} // namespace

// The first OK fails: the failure is shown, and what the page and the store hold is left as it
// was. The second OK, with the write healed, writes the same block and takes effect.
TEST_F(RetriedSave, TheSecondWriteEqualsTheFirst)
{
    std::unique_ptr<retried_save::BlockedSettingsFile> blocked;
    const QString target = path("exports/cfg.dat");
    QString proportion;
    struct Case
    {
        const char* name;
        // Shows and edits the page, and makes its write fail.
        std::function<std::unique_ptr<TitleViewBase>()> edit;
        std::function<void()> heal;
        // What a failed write leaves as it was.
        std::function<QString(TitleViewBase&)> kept;
        QString failText;
        // The write took effect.
        std::function<bool()> written;
    };
    const std::vector<Case> cases = {
        {"snapshot count",
         [&] {
             auto page = Shown<SetCaptureDefaultNumberDlg>();
             page->countBox()->setCurrentIndex(8);
             blocked = std::make_unique<retried_save::BlockedSettingsFile>();
             return std::unique_ptr<TitleViewBase>(std::move(page));
         },
         [&] { blocked->Heal(); }, [](TitleViewBase&) { return StoredItem(264); }, T("IDCS_DATA_UPDATE_FAIL"),
         [] { return StoredItem(264).contains("Snap_Frame_Count=9;"); }},
        {"display proportion",
         [&] {
             auto page = Shown<VideoFrameAndTitleDisplayDlg>();
             // The stored values: 3 fills the cell, 4 keeps the picture's proportion.
             const bool toFill = page->originalButton()->isChecked();
             proportion = toFill ? "3" : "4";
             QTest::mouseClick(toFill ? page->fillButton() : page->originalButton(), Qt::LeftButton);
             blocked = std::make_unique<retried_save::BlockedSettingsFile>();
             return std::unique_ptr<TitleViewBase>(std::move(page));
         },
         [&] { blocked->Heal(); }, [](TitleViewBase&) { return StoredItem(265); }, T("IDCS_DATA_UPDATE_FAIL"),
         [&] { return StoredItem(265).contains("Video_Display_Proportion=" + proportion + ";"); }},
        {"backup into a folder not yet there",
         [&] {
             auto page = Shown<BackupCfgDlg>();
             SystemPage::SetFileChooser(
                 [&](QWidget*, SystemPage::FileDialog, const QString&, const QString&, const QString&) { return target; });
             QTest::mouseClick(page->browseButton(), Qt::LeftButton);
             return std::unique_ptr<TitleViewBase>(std::move(page));
         },
         [&] { QDir(m_folder.path()).mkdir("exports"); },
         [](TitleViewBase& page) {
             auto& backup = static_cast<BackupCfgDlg&>(page);
             return backup.fileEdit()->text() + (backup.okButton()->isEnabled() ? " enabled" : " disabled");
         },
         T("IDCS_OPEN_FILE_FAILED"), [&] { return QFile::exists(target); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_factory.blocks.clear();
        std::unique_ptr<TitleViewBase> page = c.edit();
        const QString before = c.kept(*page);
        StoreNotices notices;
        {
            BoxCloser closer;
            QTest::mouseClick(page->okButton(), Qt::LeftButton);
            EXPECT_EQ(Boxes(closer), std::vector<QString>{c.failText});
        }
        EXPECT_EQ(c.kept(*page), before);
        EXPECT_TRUE(notices.types.isEmpty()) << "no notice of a change not written";
        const std::vector<QByteArray> first = m_factory.blocks;
        c.heal();
        {
            BoxCloser closer;
            QTest::mouseClick(page->okButton(), Qt::LeftButton);
            EXPECT_TRUE(closer.texts.empty());
            Boxes(closer);
        }
        EXPECT_TRUE(c.written());
        const std::vector<QByteArray>& all = m_factory.blocks;
        ASSERT_EQ(all.size(), 2 * first.size());
        EXPECT_EQ(std::vector<QByteArray>(all.begin() + first.size(), all.end()), first);
        if (!first.empty()) {
            EXPECT_NE(c.kept(*page), before) << "the retry took effect in the store";
            EXPECT_EQ(notices.types.size(), 1);
        }
        blocked.reset();
    }
}
