// The registration and login dialogs, the main window and the pages and windows named below with
// the program's look: every visible label, button, combo box item, tree header and tree cell
// fits its room, every character has a glyph, and the empty tab bar is dark. The language follows the system locale as in the program; CTest runs
// the test once in English and once with LC_ALL=zh_CN.UTF-8.
#include <gtest/gtest.h>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/AboutDlg.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/shell/FindPWDDlg.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/shell/LockMonitorDlg.h"
#include "corvane/shell/LoginDlg.h"
#include "corvane/shell/MainMenuBar.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "corvane/shell/RegisterAdminUserDlg.h"
#include "corvane/shell/ShellMain.h"
#include "corvane/shell/UserModifyPwdDlg.h"
#include "corvane/devsync/PBBackupByTime.h"
#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/users/UserManagerBodyDlg.h"
#include "corvane/users/UserManagerPaneDlg.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/views/FuncPanePage.h"
#include "corvane/views/OrganizeViewDlg.h"
#include "corvane/views/PopupDialog.h"
#include "lexora/Lexora.h"
#include "tests/corvane/users/UsersSeed.h"
#include "tests/corvane/widgets/CellFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

bool chinese()
{
    return QLocale::system().name() == QLatin1String("zh_CN");
}

// Texts that do not fit, with the widget's class, its text, the room and the room needed.
class Findings
{
public:
    void tooWide(const QWidget* w, const QString& text, QSize room, QSize needed)
    {
        m_lines << QStringLiteral("%1 \"%2\": %3 x %4 px for %5 x %6 px")
                       .arg(QLatin1String(w->metaObject()->className()), text)
                       .arg(room.width())
                       .arg(room.height())
                       .arg(needed.width())
                       .arg(needed.height());
    }
    // Every character of a visible text has a glyph in the widget's font (with its fallbacks).
    void glyphs(const QWidget* w, const QString& text)
    {
        const QFontMetrics fm(w->font());
        const QVector<uint> chars = text.toUcs4();
        for (uint c : chars) {
            if (c > ' ' && !fm.inFontUcs4(c)) {
                m_lines << QStringLiteral("%1 \"%2\": no glyph for U+%3")
                               .arg(QLatin1String(w->metaObject()->className()), text)
                               .arg(c, 4, 16, QLatin1Char('0'));
                return;
            }
        }
    }
    std::string report() const { return m_lines.join(QLatin1Char('\n')).toStdString(); }
    bool empty() const { return m_lines.isEmpty(); }

private:
    QStringList m_lines;
};

// The part of a rectangle of the widget that its parents up to the window leave visible.
QRect visible(const QWidget* w, const QRect& local)
{
    const QWidget* window = w->window();
    QRect r(w->mapTo(window, local.topLeft()), local.size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r & window->rect();
}

void checkLabel(const QLabel* label, Findings& f)
{
    const QString text = label->text();
    if (text.isEmpty())
        return;
    const int m = label->margin();
    const QRect inner = label->contentsRect().adjusted(m, m, -m, -m);
    const QRect room = visible(label, inner);
    const QFontMetrics fm = label->fontMetrics();
    if (label->wordWrap()) {
        // Wrapped at the label's own width, then seen through what its parents show of it.
        const QRect need = fm.boundingRect(QRect(0, 0, inner.width(), 100000), Qt::TextWordWrap, text);
        if (need.width() > room.width() || need.height() > room.height())
            f.tooWide(label, text, room.size(), need.size());
    } else {
        const QSize need = fm.size(0, text);
        if (need.width() > room.width())
            f.tooWide(label, text, room.size(), need);
    }
    f.glyphs(label, text);
}

void checkButton(const QAbstractButton* button, Findings& f)
{
    const QString text = button->text();
    if (text.isEmpty())
        return;
    const int need = button->fontMetrics().horizontalAdvance(text);
    const QRect room = visible(button, button->contentsRect());
    if (need > room.width())
        f.tooWide(button, text, room.size(), QSize(need, 0));
    f.glyphs(button, text);
}

// Each item, shown as the current one, must fit the box's text field.
void checkCombo(const QComboBox* box, Findings& f)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    const QRect field =
        visible(box, box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box));
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        const int need = box->fontMetrics().horizontalAdvance(text);
        if (need > field.width())
            f.tooWide(box, text, field.size(), QSize(need, 0));
        f.glyphs(box, text);
    }
}

// The header sections and the cells of the rows in view: each text with its check box, icon
// and margins within its column.
void checkTree(const QTreeView* tree, Findings& f)
{
    const QHeaderView* header = tree->header();
    const QAbstractItemModel* model = tree->model();
    if (!model)
        return;
    if (header->isVisibleTo(tree->window())) {
        for (int c = 0; c < header->count(); ++c) {
            const QString text = model->headerData(c, Qt::Horizontal).toString();
            if (header->isSectionHidden(c) || text.isEmpty())
                continue;
            const int need = header->fontMetrics().horizontalAdvance(text) + 8;
            if (need > header->sectionSize(c))
                f.tooWide(tree, text, QSize(header->sectionSize(c), header->height()), QSize(need, 0));
            f.glyphs(header, text);
        }
    }
    for (QModelIndex row = tree->indexAt(QPoint(1, 1)); row.isValid(); row = tree->indexBelow(row)) {
        const QRect rowRect = tree->visualRect(row);
        if (rowRect.top() > tree->viewport()->height())
            break;
        for (int c = 0; c < model->columnCount(row.parent()); ++c) {
            const QModelIndex cell = row.siblingAtColumn(c);
            const QString text = cell.data().toString();
            const QRect room = tree->visualRect(cell);
            if (text.isEmpty() || room.isEmpty())
                continue;
            const int need = cellfit::Needed(tree, cell);
            if (need > room.width() + 1)
                f.tooWide(tree, text, room.size(), QSize(need, 0));
            f.glyphs(tree, text);
        }
    }
}

void checkWindow(QWidget* window, Findings& f)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, f);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, f);
        else if (auto* box = qobject_cast<QComboBox*>(w))
            checkCombo(box, f);
        else if (auto* tree = qobject_cast<QTreeView*>(w))
            checkTree(tree, f);
    }
}

void show(QWidget* w)
{
    w->show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

struct WindowCase
{
    const char* name;
    std::function<QWidget*()> make;
};

void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

// A temporary program folder, the language files of the tree and the locale's language.
class ShellLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        CConfigPaths::SetProgramFolder(m_folder.path());
        ProgramFolder::setPath(QStringLiteral(KORVEL_SOURCE_DIR "/data"));
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", chinese() ? 0x804 : 0x409);
    }
    void TearDown() override
    {
        ProgramFolder::setPath(QString());
        CConfigPaths::SetProgramFolder(QString());
    }
    QTemporaryDir m_folder;
};

class ShellTextFit : public ShellLook, public ::testing::WithParamInterface<WindowCase>
{
};

const WindowCase kWindows[] = {
    {"Registration", []() -> QWidget* { return new RegisterAdminUserDlg(nullptr); }},
    {"Login", []() -> QWidget* { return new LoginDlg(nullptr); }},
    {"PasswordRecovery",
     []() -> QWidget* {
         // The longest question of the registration, as it was stored.
         CAppBasicConfig::Instance()->SetPWDProtectedGroup1(LANGUAGE_SRC_GetResourceString("IDCS_HIGH_SCHOOL_TEACHER_NAME"),
                                                            QStringLiteral("x"));
         return new FindPWDDlg(QStringLiteral("admin"), nullptr);
     }},
    {"PasswordChange", []() -> QWidget* { return new UserModifyPwdDlg(nullptr); }},
    {"Lock", []() -> QWidget* { return new LockMonitorDlg(nullptr); }},
    {"About", []() -> QWidget* { return new AboutDlg(nullptr); }},
    {"MainWindow",
     []() -> QWidget* {
         auto* w = new MainWindow;
         w->resize(1280, 800);
         return w;
     }},
};

} // namespace

TEST_P(ShellTextFit, EveryTextFitsAndHasItsGlyphs)
{
    std::unique_ptr<QWidget> window(GetParam().make());
    show(window.get());
    Findings f;
    checkWindow(window.get(), f);
    EXPECT_TRUE(f.empty()) << f.report();
}

INSTANTIATE_TEST_SUITE_P(Shell, ShellTextFit, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Pages and windows of the function pane and the views, over a node tree with areas, devices and
// channels, four accounts and the shipped layout file in the program folder.
class PageTextFit : public ShellTextFit
{
protected:
    void SetUp() override
    {
        ShellTextFit::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"),
                                m_folder.filePath(QStringLiteral("FuncPaneCfg.xml"))));
        users_test::LoadNodes();
        OSPRY_Initial(0x1201);
        using namespace users_test;
        AddAccounts({{SUPER, "root", 5}, {ADMIN, "alice", 4}, {OPER, "bob", 2}, {OTHER, "carol", 2}},
                    {{ADMIN, ADMIN, 0x8DF}, {ADMIN, AREA_TOP, 0x3F}, {OPER, CH_A1, 0x6}, {OPER, DEV_A, 0x1C0}});
        CAppBasicConfig::Instance()->SetCurrLoginUserID(SUPER);
    }
    void TearDown() override
    {
        CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
        OSPRY_Quit();
        TANDREL_Quit();
        ShellTextFit::TearDown();
    }
};

template <class W>
QWidget* sized(W* w, QSize size)
{
    w->resize(size);
    return w;
}

const WindowCase kPages[] = {
    {"UserManager", []() { return sized(new UserManagerBodyDlg, QSize(1280, 800)); }},
    {"UserRightsPane",
     []() -> QWidget* {
         auto* pane = new UserManagerPaneDlg;
         pane->resize(420, 560);
         pane->showUserRight(users_test::ADMIN);
         return pane;
     }},
    {"WeekEditor",
     []() -> QWidget* {
         auto* page = new QWidget;
         page->resize(920, 7 * 84 + 41);
         auto* week = new ScheduleWnd(page);
         week->setGeometry(20, 20, 880, 7 * 84 + 1);
         week->resizeItem(880, 85);
         return page;
     }},
    {"FloatingView",
     []() -> QWidget* {
         auto* view = new PopupDialog(9999, nullptr, Qt::WindowFlags());
         view->resize(1024, 768);
         view->setTabText(LANGUAGE_SRC_GetResourceString("IDCS_ALARM_PREVIEW"));
         return view;
     }},
    {"OrganiseViews", []() -> QWidget* { return new OrganizeViewDlg(nullptr); }},
    {"FunctionPane", []() { return sized(new CFuncPanePage(nullptr, 8000), QSize(1280, 760)); }},
    {"LogViewer", []() { return sized(new LocalLogViewTopWnd, QSize(1400, 760)); }},
    {"BackupPage", []() { return sized(new PBBackupByTime, QSize(1280, 800)); }},
};

TEST_P(PageTextFit, EveryTextFitsAndHasItsGlyphs)
{
    std::unique_ptr<QWidget> window(GetParam().make());
    show(window.get());
    Findings f;
    checkWindow(window.get(), f);
    EXPECT_TRUE(f.empty()) << f.report();
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTextFit, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The main menu's titles and entries, as the open menus show them.
TEST_F(ShellLook, MenuTextsHaveTheirGlyphs)
{
    MainWindow w;
    w.resize(1280, 800);
    show(&w);
    Findings f;
    int entries = 0;
    for (QAction* title : w.mainMenu()->actions()) {
        f.glyphs(w.mainMenu(), title->text());
        QMenu* menu = title->menu();
        ASSERT_NE(menu, nullptr);
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator()) {
                f.glyphs(menu, entry->text());
                ++entries;
            }
        }
    }
    EXPECT_GT(entries, 10);
    EXPECT_TRUE(f.empty()) << f.report();
    // The texts are those of the language the locale picks.
    const QString start = w.mainMenu()->actions().value(0)->text();
    EXPECT_EQ(start, LANGUAGE_SRC_GetResourceString("IDCS_START"));
    if (chinese()) {
        EXPECT_TRUE(start.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")))) << start.toStdString();
    }
}

// With no view the tab bar shows the skin's dark bar over its bottom strip: no light band of the
// platform's window colour in it.
TEST_F(ShellLook, EmptyTabBarShowsTheDarkSkin)
{
    MainWindow w;
    w.resize(1280, 800);
    show(&w);
    ASSERT_TRUE(w.tabBar()->tabs().isEmpty());
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect bar = w.tabBar()->geometry();
    int light = 0;
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        for (int x = bar.left(); x <= bar.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200)
                ++light;
        }
    }
    // The add button's plus is the only light thing the bar shows.
    EXPECT_LT(light, 100);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        qputenv("LC_ALL", "C.UTF-8");
    QApplication app(argc, argv);
    ShellApplyLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
