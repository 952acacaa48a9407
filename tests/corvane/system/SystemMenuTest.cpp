// The settings menu: its reader on a table of files, and the page on the real registry.
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/views/RegistryFixture.h"

#include <QDir>
#include <QFile>
#include <QResizeEvent>
#include <QTemporaryDir>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/system/SystemConfigBodyDlg.h"
#include "corvane/system/SystemMenuCfg.h"
#include "corvane/views/LinkBoard.h"
#include "lexora/Lexora.h"

namespace {

using Calls = std::vector<std::string>;

// Covers the settings menu from its XML file to the clicks on its links. Small documents are put
// together from group strings, whose ids and children go in unescaped, so a case can insert raw
// elements. The reader is first run on such documents directly and its groups are flattened to
// text for comparison. The later tests write a document into a temporary program folder, build the
// menu page from it and check its boards, then click links and read from the log which commands
// ran. The file has to be in place before the page is constructed.
QByteArray group(const char* id, const char* children = "")
{
    return QByteArray("<mainItem><id>") + id + "</id><name>IDCS_BASIC_CONFIG</name><imgName>funcPane_log.png</imgName>"
           "<subItem>" + children + "</subItem></mainItem>";
}

// The first group lies outside systemManager and must not be read. B has no links, and the second
// link of C has no name.
const QByteArray kThree = "<?xml version=\"1.0\"?><sysConfig><funPane>" + group("OUTSIDE") + "</funPane><systemManager>"
                          + group("A", "<item id=\"A1\" name=\"IDCS_BROWSE\"/>") + group("B")
                          + group("C", "<item id=\"C1\" name=\"IDCS_BROWSE\"/><item id=\"C2\"/>")
                          + "</systemManager></sysConfig>";

// Writes each group as id[icon](link=name,...), for example A[funcPane_log.png](A1=IDCS_BROWSE).
// The group's own name is left out; the board test checks it through the link text.
QStringList ids(const QList<SystemMenuCfg::Group>& groups)
{
    QStringList out;
    for (const SystemMenuCfg::Group& g : groups) {
        QStringList links;
        for (const SystemMenuCfg::Link& l : g.children)
            links << l.id + "=" + l.name;
        out << g.id + "[" + g.imgName + "](" + links.join(",") + ")";
    }
    return out;
}

// The groups are compared even where ok is false, because the reader keeps what it had read before
// it stopped.
struct MenuCase
{
    const char* what;
    QByteArray file;
    bool ok;
    QStringList groups;
};

TEST(SystemMenuCfg, FileTable)
{
    // The text ends just before the second link of C, so C is still returned with its first link
    // although the read fails.
    const int cut = kThree.indexOf("<item id=\"C2\"");
    // The padding alone is as long as the size limit, so group B lies wholly beyond it. Group A
    // comes before the limit and is kept, but the document is cut off and the read fails.
    QByteArray big = "<sysConfig><systemManager>" + group("A") + "<pad>";
    big += QByteArray(int(SystemMenuCfg::kMaxFileSize), 'x');
    big += "</pad>" + group("B") + "</systemManager></sysConfig>";
    // An icon name with a path or a quote is emptied while its group stays. Elements count at any
    // depth below their parent: the id B nested in x replaces A, and the link inside y is taken
    // because y is within subItem. The link outside subItem is ignored.
    const MenuCase cases[] = {
        {"three groups, one outside", kThree, true,
         {"A[funcPane_log.png](A1=IDCS_BROWSE)", "B[funcPane_log.png]()",
          "C[funcPane_log.png](C1=IDCS_BROWSE,C2=)"}},
        {"cut in the third group", kThree.left(cut), false,
         {"A[funcPane_log.png](A1=IDCS_BROWSE)", "B[funcPane_log.png]()", "C[funcPane_log.png](C1=IDCS_BROWSE)"}},
        {"missing attributes and elements", "<sysConfig><systemManager><mainItem><subItem><item/>"
                                            "<item name=\"N\"/></subItem></mainItem></systemManager></sysConfig>",
         true, {"[](=,=N)"}},
        {"hostile icon names", "<sysConfig><systemManager><mainItem><id>A</id><imgName>../x.png</imgName></mainItem>"
                               "<mainItem><id>B</id><imgName>a');x</imgName></mainItem></systemManager></sysConfig>",
         true, {"A[]()", "B[]()"}},
        {"deeper and duplicate elements, the later wins",
         "<sysConfig><systemManager><wrap><mainItem><id>A</id><x><id>B</id></x><item id=\"no\"/>"
         "<subItem><y><item id=\"deep\"/></y></subItem></mainItem></wrap></systemManager></sysConfig>",
         true, {"B[](deep=)"}},
        {"a DOCTYPE ends the walk", "<!DOCTYPE x [<!ENTITY a \"b\">]><sysConfig><systemManager>" + group("A")
                                        + "</systemManager></sysConfig>",
         false, {}},
        {"reading ends at the end of sysConfig", "<r><sysConfig></sysConfig><systemManager>" + group("A")
                                                     + "</systemManager></r>",
         true, {}},
        {"only the first MiB is read", big, false, {"A[funcPane_log.png]()"}},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so no groups carry over from the one before.
        QList<SystemMenuCfg::Group> groups;
        EXPECT_EQ(SystemMenuCfg::Read(c.file, groups), c.ok);
        EXPECT_EQ(ids(groups), c.groups);
    }
}

TEST(SystemMenuCfg, MissingFile)
{
    QList<SystemMenuCfg::Group> groups;
    EXPECT_FALSE(SystemMenuCfg::ReadFile(QStringLiteral("/nonexistent/FuncPaneCfg.xml"), groups));
    EXPECT_TRUE(groups.isEmpty());
}

class SystemMenu : public RegistryFixture
{
protected:
    // The program folder is set before the base fixture starts, so everything set up there already
    // sees the temporary one.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CConfigPaths::SetProgramFolder(dir.path());
        RegistryFixture::SetUp();
    }
    void TearDown() override
    {
        RegistryFixture::TearDown();
        // The folder setting is static and outlives the test, whereas the directory is removed
        // together with the fixture object, so the setting must not go on pointing to it.
        CConfigPaths::SetProgramFolder(QString());
    }
    // Call it before constructing the page. The file is closed when the method returns, so the
    // page finds all of its bytes.
    void write(const QByteArray& bytes)
    {
        QFile f(dir.filePath("FuncPaneCfg.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(SystemMenu, BoardsInAColumn)
{
    write(kThree);
    SystemConfigBodyDlg page;
    page.resize(1000, 600);
    // The page is never shown, and Qt holds back the resize event of a hidden widget, so the event
    // is sent by hand to make the page lay out its boards.
    QResizeEvent ev(page.size(), QSize());
    QApplication::sendEvent(&page, &ev);
    ASSERT_EQ(page.boards().size(), 3);
    const char* mains[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        LinkBoard* b = page.boards()[i];
        // Boards are 70 high and follow each other without a gap, at y 30, 100 and 170. Their
        // width of 670 leaves 100 free at the right of the 1000-wide page.
        EXPECT_EQ(b->geometry(), QRect(230, 30 + 70 * i, 670, 70)) << i;
        EXPECT_EQ(b->mainLink()->CMDID(), mains[i]);
        EXPECT_EQ(b->mainLink()->text(), LANGUAGE_SRC_GetResourceString("IDCS_BASIC_CONFIG"));
    }
    // A link without a name still gets its place on the board.
    EXPECT_EQ(page.boards()[2]->childLinks().size(), 2);
}

TEST_F(SystemMenu, MissingFileGivesNoBoards)
{
    // Created before the page so that a box raised during construction would be noticed.
    BoxCloser closer;
    SystemConfigBodyDlg page;
    EXPECT_TRUE(page.boards().isEmpty());
    EXPECT_TRUE(closer.texts.empty());
}

TEST_F(SystemMenu, LinksOpenTheirPages)
{
    write(kThree);
    SystemConfigBodyDlg menu;
    // Only A and C1 are registered as commands; B and C2 stay unknown to the registry.
    RecordingCmd* a = page("A", 0x102003, 7);
    page("C1", 0x102004, 7, MASK_ALL);
    // Every link opens with view 0 and a zero parameter.
    a->last.words[3] = 9;
    menu.boards()[0]->mainLink()->click();
    // Taking the log also empties it, so the checks below see only later clicks.
    EXPECT_EQ(log.take(), (Calls{"exec:A:0", "show:A"}));
    // The word was set to 9 beforehand, so a zero proves that the click passed a new parameter.
    EXPECT_EQ(a->last.words[3], 0u);
    // Unregistered and empty command strings do nothing.
    menu.boards()[1]->mainLink()->click();
    menu.boards()[2]->childLinks()[1]->click();
    EXPECT_TRUE(log.take().empty());
    // Without the right the registry's box shows and the current page stays.
    login(USER_ADMIN);
    BoxCloser closer;
    menu.boards()[2]->childLinks()[0]->click();
    // The refusal comes before the command runs, so neither an exec nor a show is logged.
    EXPECT_TRUE(log.take().empty());
    ASSERT_EQ(closer.texts.size(), 1u);
    EXPECT_EQ(closer.texts[0], LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_S").arg(QStringLiteral("C1")));
}

} // namespace
