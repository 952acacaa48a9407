// The backup and restore pages on the real store and export, with the file dialogs through the
// seam and the boxes answered.
#include "SystemPagesFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QDomDocument>
#include <QShowEvent>
#include <QTextEdit>

#include <cstring>

#include "corvane/config/ExImportDataManager.h"
#include "corvane/system/BackupCfgDlg.h"
#include "corvane/system/ResumeCfgDlg.h"
#include "corvane/system/SystemPageSupport.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

namespace {

// Expected texts come from the same string table the pages read, so the tests compare by id and
// hold for whichever language is loaded.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Takes the place of the file dialogs: each browse click lands in the lambda, which notes what the
// page asked for and returns the prepared answer.
struct Dialogs
{
    Dialogs()
    {
        // The lambda reads answer when it is called, so a test changes the member between clicks
        // without installing the chooser again. It holds this, so the object must outlive every
        // browse click.
        SystemPage::SetFileChooser([this](QWidget*, SystemPage::FileDialog kind, const QString& caption,
                                          const QString& folder, const QString& filter) {
            kinds.push_back(kind);
            captions.push_back(caption);
            folders.push_back(folder);
            filters.push_back(filter);
            return answer;
        });
    }
    // Takes the lambda out before the members it writes to are gone.
    ~Dialogs() { SystemPage::SetFileChooser(nullptr); }
    // An empty string plays the cancelled dialog.
    QString answer;
    // This list and the three below grow together, one entry per dialog, so back() on each of them
    // describes the same, latest call.
    std::vector<SystemPage::FileDialog> kinds;
    std::vector<QString> captions, folders, filters;
};

class BackupRestore : public SystemPagesTest
{
protected:
    void TearDown() override
    {
        // The property sits on the application object, which outlives each test. Left true by a
        // successful restore, it would fail the later tests that expect no restart.
        qApp->setProperty("restart", false);
        AlertMessageBox::forceDestroy();
        SystemPagesTest::TearDown();
    }
    // Writes a genuine backup through the real export and returns its full path. The result is
    // checked with EXPECT, so the path comes back even when the export failed and the caller's own
    // checks then fail too.
    QString exportFile(const char* name = "cfg.dat")
    {
        CExImportDataManager m;
        EXPECT_EQ(m.ExportData(path(name)), 275);
        return path(name);
    }
    // Parses the layout file anew on each call, so the test sees what reached the disk. If the
    // element is missing, the null element returned reads as empty attributes and the comparisons
    // fail instead of crashing.
    QDomElement resume()
    {
        QDomDocument doc;
        doc.setContent(readFile("FuncPaneCfg.xml"));
        return doc.documentElement().firstChildElement(QStringLiteral("resumeCfg"));
    }
    Dialogs dialogs;
};

// Both pages go through the same round: choose, cancel, choose again, show. Only the dialog's
// kind, caption, start folder and filter differ, and the table holds those.
TEST_F(BackupRestore, FileFieldAndOK)
{
    BackupCfgDlg backup;
    ResumeCfgDlg restore;
    struct Case
    {
        TitleViewBase* page;
        BEXLineEdit* field;
        BEXPushButton* browse;
        SystemPage::FileDialog kind;
        QString caption, folder, filter;
    };
    const Case cases[] = {
        {&backup, backup.fileEdit(), backup.browseButton(), SystemPage::FileDialog::Save, T("IDCS_SAVE_AS"),
         QStringLiteral("."), T("IDCS_BACKUP_FILE") + " (*.dat)"},
        {&restore, restore.fileEdit(), restore.browseButton(), SystemPage::FileDialog::Open, QString(), QString(),
         T("IDCS_RESTORE_FILE") + " (*.dat)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.page->okButton()->isEnabled());
        dialogs.answer = "/tmp/a.dat";
        c.browse->click();
        EXPECT_EQ(c.field->text(), "/tmp/a.dat");
        EXPECT_TRUE(c.page->okButton()->isEnabled());
        EXPECT_EQ(dialogs.kinds.back(), c.kind);
        EXPECT_EQ(dialogs.captions.back(), c.caption);
        EXPECT_EQ(dialogs.folders.back(), c.folder);
        EXPECT_EQ(dialogs.filters.back(), c.filter);
        // A cancelled dialog keeps the text but disables OK.
        dialogs.answer.clear();
        c.browse->click();
        EXPECT_EQ(c.field->text(), "/tmp/a.dat");
        EXPECT_FALSE(c.page->okButton()->isEnabled());
        // Every show starts empty.
        dialogs.answer = "/tmp/b.dat";
        // Fills the field and enables OK once more, so that the empty field checked below can only
        // be the work of the show.
        c.browse->click();
        // The row keeps just a base pointer, so its address tells which concrete page to hand to
        // ShowPage.
        if (c.page == &backup)
            ShowPage(backup);
        else
            ShowPage(restore);
        EXPECT_TRUE(c.field->text().isEmpty());
        EXPECT_FALSE(c.page->okButton()->isEnabled());
    }
}

// One page runs both cases in order. After the good export the field is empty and OK is off; after
// the failed one the file name and OK stay, so the user can try again.
TEST_F(BackupRestore, BackupReportsItsResultAndClearsOnlyAfterAnExport)
{
    BackupCfgDlg page;
    struct Case
    {
        QString file;
        QString text;
        bool cleared;
    };
    const Case cases[] = {
        {path("out.dat"), T("IDCS_FILE_EXPORT_SUCCESS"), true},
        {path("no/such/folder/out.dat"), T("IDCS_OPEN_FILE_FAILED"), false},
    };
    for (const Case& c : cases) {
        dialogs.answer = c.file;
        page.browseButton()->click();
        // Removes the box of the previous round. Otherwise the success box of the first case would
        // satisfy the ASSERT below in the second, even if the page showed nothing.
        AlertMessageBox::forceDestroy();
        page.okButton()->click();
        ASSERT_TRUE(AlertMessageBox::instance());
        EXPECT_TRUE(AlertMessageBox::instance()->textArea()->toPlainText().contains(c.text)) << c.file.toStdString();
        EXPECT_EQ(page.fileEdit()->text(), c.cleared ? QString() : c.file);
        EXPECT_EQ(page.okButton()->isEnabled(), !c.cleared);
    }
    CExImportDataManager m;
    // Reads the first case's file back through the importer's own check, after the failed second
    // export has run.
    EXPECT_EQ(m.CheckFile(path("out.dat")), 271);
}

TEST_F(BackupRestore, BackupStaysWhenTheSettingsCannotBeWritten)
{
    BackupCfgDlg page;
    QFile::remove(path("AppBasicCfg.ini"));
    // A folder under the settings file's name makes opening it for writing fail whatever rights
    // the test runs with, which permission bits would not do for root.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("AppBasicCfg.ini"));
    dialogs.answer = path("out.dat");
    page.browseButton()->click();
    // Must exist before the click, because the box is answered while click() is still running.
    BoxCloser closer;
    page.okButton()->click();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(QFile::exists(path("out.dat")));
    EXPECT_EQ(page.fileEdit()->text(), path("out.dat"));
}

// Each bad file is a good backup with one thing changed: cut to 55 bytes, byte 30 replaced, or
// byte 8 replaced. All three must be turned down before the page asks anything or touches the
// layout file.
TEST_F(BackupRestore, RestoreRefusesWhatFailsTheCheck)
{
    const QString good = exportFile();
    QByteArray bytes = readFile("cfg.dat");
    writeFile("short.dat", bytes.left(55));
    QByteArray foreign = bytes;
    // Writing through the index detaches this copy, so bytes stays as exported for the next
    // variant.
    foreign[30] = 'X';
    writeFile("foreign.dat", foreign);
    QByteArray version = bytes;
    version[8] = 7;
    writeFile("version.dat", version);
    struct Case
    {
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {"short.dat", "IDCS_FILE_LENGTH_ILLEGALITY"},
        {"foreign.dat", "IDCS_FILE_ILLEGALITY"},
        {"version.dat", "IDCS_FILE_ILLEGALITY"},
    };
    const QByteArray layout = readFile("FuncPaneCfg.xml");
    ResumeCfgDlg page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.answer = path(c.file);
        page.browseButton()->click();
        BoxCloser closer;
        page.okButton()->click();
        // Exactly one box means that the refusal came instead of the restart question, not after
        // it.
        ASSERT_EQ(closer.texts.size(), 1u);
        EXPECT_EQ(closer.texts[0], T(c.text));
        EXPECT_EQ(readFile("FuncPaneCfg.xml"), layout);
        EXPECT_EQ(page.fileEdit()->text(), path(c.file));
        EXPECT_TRUE(page.okButton()->isEnabled());
        EXPECT_FALSE(qApp->property("restart").toBool());
    }
}

TEST_F(BackupRestore, RestoreAnsweredNoChangesNothing)
{
    const QString file = exportFile();
    const QByteArray layout = readFile("FuncPaneCfg.xml");
    ResumeCfgDlg page;
    dialogs.answer = file;
    page.browseButton()->click();
    BoxCloser closer({Zanth_MessageBox::BTN_NO});
    page.okButton()->click();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM"));
    EXPECT_EQ(readFile("FuncPaneCfg.xml"), layout);
    EXPECT_EQ(page.fileEdit()->text(), file);
    EXPECT_FALSE(qApp->property("restart").toBool());
}

TEST_F(BackupRestore, RestoreAnsweredYesRecordsAndCloses)
{
    const QString file = exportFile();
    // A plain visible window stands for the program's own; the page closing it is how the test
    // sees the program being shut down.
    QWidget top;
    top.show();
    ResumeCfgDlg page;
    dialogs.answer = file;
    page.browseButton()->click();
    BoxCloser closer({Zanth_MessageBox::BTN_YES});
    page.okButton()->click();
    ASSERT_EQ(closer.texts.size(), 1u);
    // The request is kept in the layout file, where it outlasts the process that is about to end.
    const QDomElement r = resume();
    EXPECT_EQ(r.attribute("flag"), "1");
    EXPECT_EQ(r.attribute("path"), file);
    EXPECT_EQ(r.attribute("userName"), "super");
    EXPECT_EQ(r.attribute("password"), "");
    EXPECT_EQ(r.attribute("digest").size(), 64);
    EXPECT_TRUE(qApp->property("restart").toBool());
    EXPECT_FALSE(top.isVisible());
}

TEST_F(BackupRestore, RestoreThatCannotBeRecordedDoesNotRestart)
{
    const QString file = exportFile();
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
    };
    // The cases run in this order on one folder: the first leaves a layout file without a place
    // for the record, the second swaps that file for a folder.
    const Case cases[] = {
        {"no resume record", [&] { writeFile("FuncPaneCfg.xml", "<sysConfig><systemManager/></sysConfig>"); }},
        {"layout file not replaceable", [&] {
             // A folder of this name can neither be opened for writing nor be replaced by renaming
             // a file over it.
             QFile::remove(path("FuncPaneCfg.xml"));
             QDir(m_folder.path()).mkdir("FuncPaneCfg.xml");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        QWidget top;
        top.show();
        ResumeCfgDlg page;
        dialogs.answer = file;
        page.browseButton()->click();
        BoxCloser closer({Zanth_MessageBox::BTN_YES});
        page.okButton()->click();
        // The first box is the restart question, answered yes; the second reports that the record
        // could not be written. The windows must then stay open.
        ASSERT_EQ(closer.texts.size(), 2u);
        EXPECT_EQ(closer.texts[1], T("IDCS_IMPORT_SYSTEM_FILE_FAIL"));
        EXPECT_FALSE(qApp->property("restart").toBool());
        EXPECT_TRUE(top.isVisible());
    }
}

TEST_F(BackupRestore, OnlyTheSuperAdministratorRestores)
{
    const QString file = exportFile();
    const QByteArray layout = readFile("FuncPaneCfg.xml");
    login(USER_ADMIN);
    ResumeCfgDlg page;
    dialogs.answer = file;
    page.browseButton()->click();
    // No question is expected here, yet yes is supplied: if the page did ask, the restore would go
    // on and the layout and restart checks below would catch it.
    BoxCloser closer({Zanth_MessageBox::BTN_YES});
    page.okButton()->click();
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], T("IDCS_NO_ACCOUNT_PERMISSION"));
    EXPECT_EQ(readFile("FuncPaneCfg.xml"), layout);
    EXPECT_FALSE(qApp->property("restart").toBool());
}

} // namespace
