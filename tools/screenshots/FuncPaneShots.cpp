// funcpane_screenshots <output folder>: shows the function-pane view with the shipped layout file
// in a real window of the current platform, in English and in Chinese: the home page, a list page
// and a change page with their task panels, the system-settings menu page, and a page on each of
// the titled frames. Writes funcpane_<what>_<lang>_<platform>.png and exits non-zero when a file
// is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FrameTabCtrl.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ModifyBodyViewBase.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/TitleViewBase.h"
#include "corvane/views/ViewElement.h"
#include "corvane/viewtypes/ViewFuncPaneFactory.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "lexora/Lexora.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// The view is created under this id and looked up by it again; each language pass creates it anew.
const unsigned int kPaneID = 8000;

struct Shot
{
    const char* name;
    // The id under which the pane's manager hands out the page; an id it has no page for is
    // skipped.
    unsigned int element;
    const char* mainTitle;  // for the titled frames, whose stand-in pages carry none yet
    const char* childTitle;
};

// The two titles are resource ids, not texts. They are looked up only when the page turns out to
// be a TitleViewBase or a ModifyBodyViewBase, and ignored otherwise.
const Shot kShots[] = {
    {"home", 0x6002, nullptr, nullptr},
    {"device_list", 0xb002, "IDCS_CHANGE_DELETE_DEVICE", "IDCS_VIEW_CHANGE_DEVICE_SET"},
    {"user_change", 0x7005, nullptr, nullptr},
    {"system_menu", 0xc002, nullptr, nullptr},
    {"title_page", 0x7004, "IDCS_SET_ACCOUNT_PERMISSION", "IDCS_CHANGE_OR_DELETE_USER"},
    {"title_line_page", 0x7003, "IDCS_CREATE_ACCOUNT", "IDCS_CHANGE_ACCOUNT_DESCRIPTION"},
};

QStringList Shoot(const QDir& out, unsigned long language, const QString& suffix)
{
    // The texts are reloaded before any widget is built, so pages that read them while being
    // constructed get the new language.
    LANGUAGE_SRC_Quit();
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
    QStringList written;
    QWidget main;
    main.setObjectName(QStringLiteral("funcPaneMain"));
    // The selector names this one object, so the dark background does not spread to the child
    // widgets, as a plain QWidget rule would.
    main.setStyleSheet(QStringLiteral("QWidget#funcPaneMain { background-color: rgb(20,25,30); }"));
    main.resize(1280, 760);
    CFrameTabCtrl tabs(nullptr);
    CViewFuncPaneFactory factory;
    // The key 8 must equal the view type given to CreateView below, which is how the factory is
    // found.
    std::map<unsigned int, CViewAbstractFactory*> table{{8, &factory}};
    CMonitorViewManager* vm = CMonitorViewManager::Instance();
    // The manager is a singleton that outlives this call, while the window, table, tabs and
    // factory are locals. That is why Quit has to run before the function returns.
    vm->InitialViewFrame(&main, &table, &tabs);
    vm->CreateView(kPaneID, 8, QStringLiteral("pane"), 1);
    vm->SwitchViewMode(kPaneID, 2);
    vm->ShowView(kPaneID);
    CViewUIManagerBase* wnd = vm->GetViewContentByID(kPaneID)->m_pUIManager;
    main.show();
    for (const Shot& shot : kShots) {
        QWidget* page = wnd->GetViewWndElement(shot.element);
        if (!page)
            continue;
        if (auto* titled = qobject_cast<TitleViewBase*>(page)) {
            titled->setMainTitle(LANGUAGE_SRC_GetResourceString(shot.mainTitle));
            titled->setChildTitle(LANGUAGE_SRC_GetResourceString(shot.childTitle));
        } else if (auto* list = qobject_cast<ModifyBodyViewBase*>(page)) {
            list->setMainTitle(LANGUAGE_SRC_GetResourceString(shot.mainTitle));
            list->setChildTitle(LANGUAGE_SRC_GetResourceString(shot.childTitle));
        }
        // The pages share one parent area, so the earlier ones are hidden to leave just the
        // current page in the picture.
        for (QWidget* other : wnd->GetViewTopWnd()->pages())
            other->hide();
        page->resize(wnd->GetViewTopWnd()->size());
        page->show();
        page->raise();
        shots::Settle(&main);
        written << shots::SaveWindow(&main, out, QStringLiteral("funcpane_%1_%2").arg(QLatin1String(shot.name), suffix));
    }
    // Takes the view down while the objects lent to the manager still exist, and leaves it ready
    // for the next language.
    vm->Quit();
    CFunPageShortcutManager::Release();
    return written;
}

} // namespace

const char kUsage[] = "funcpane_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    // Qt has already removed its own options, such as -platform, from this list, so args[1] is the
    // output folder.
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    QDir().mkpath(args[1]);
    const QDir out(args[1]);
    QTemporaryDir folder;
    if (!shots::SeedLayout(QStringLiteral(KORVEL_SOURCE_DIR "/data/FuncPaneCfg.xml"), QDir(folder.path())))
        return 1;
    CConfigPaths::SetProgramFolder(folder.path());
    QFont font("DejaVu Sans");
    // A size in pixels keeps the text equally large whatever the screen's resolution.
    font.setPixelSize(13);
    app.setFont(font);
    app.setStyleSheet(SkinResources::StyleSheet());
    const QString platform = QGuiApplication::platformName();
    // Each call loads its own language, so the result does not depend on which operand runs first;
    // the names are joined with English first. On xcb the home page becomes funcpane_home_en_xcb.
    const QStringList written = Shoot(out, 0x409, "en_" + platform) + Shoot(out, 0x804, "zh_" + platform);
    LANGUAGE_SRC_Quit();
    CConfigPaths::SetProgramFolder(QString());
    return shots::CheckWritten("funcpane_screenshots", written, out);
}
