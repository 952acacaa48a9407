// live_screenshots <output folder>: the live page against a simulated recorder of sixteen channels
// and a second recorder that cannot be reached: the channel tree with both, the tile area with 4
// and 16 cells playing, the cell toolbar over a picture, a cell's context menu, and the group and
// scheme panes, in English and Chinese. Writes live_<what>_<lang>_<platform>.png; under X11 the
// pictures are taken from the screen (the native cells, the toolbar and the open menu as the
// operator sees them), offscreen the floating windows are drawn over the page. Exits non-zero when
// a picture is missing or a step does not come about.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFont>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewFuncPageMain.h"
#include "corvane/live/Zanth_LiveChannelUI.h"
#include "corvane/live/Zanth_LiveDwellPanes.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/GatherCtrlWnd.h"
#include "corvane/widgets/VideoToolbar.h"
#include "lexora/Lexora.h"
#include "platform/brasko/Brasko.h"
#include "quillet/Quillet.h"
#include "tandrel/Tandrel.h"
#include "tests/corvane/live/LiveDevsimFixture.h"
#include "tests/tandrel/PackFixture.h"
#include "tools/devsim/DevSim.h"
#include "tools/screenshots/ShotSupport.h"

using namespace live_view_test;

namespace {

QDir g_out;
QStringList g_written;

constexpr unsigned kAnnex = 901;
constexpr unsigned kOffline = 700;

class LiveShots : public LiveDevsimTest, public ::testing::WithParamInterface<const char*>
{
protected:
    unsigned Channels() override { return 16; }
    // The recorder in "Site"; a second one, whose port refuses connects, in "Annex".
    void Seed() override
    {
        LiveDevsimTest::Seed();
        AddDevices({{kOffline, 0x102, "127.0.0.1", ClosedPort(), 4, 4}});
        std::vector<unsigned> channels;
        for (unsigned n = 0; n < 16; ++n)
            channels.push_back(Ch(n));
        for (unsigned n = 1; n <= 4; ++n)
            channels.push_back(kOffline + n);
        GrantLive(channels);
        using namespace tandrel_test;
        PackBuilder b;
        b.Add(AREA, CONFIGPACK_STRUCT::OPERATOR_ADD, Area(kAnnex, "Annex"))
            .Add(ATREE, CONFIGPACK_STRUCT::OPERATOR_ADD, Relation(kOffline, kAnnex));
        TANDREL_UpdateNodeInfo(&b);
    }

    void SetUp() override
    {
        shots::UseLanguage(KORVEL_SOURCE_DIR "/data", std::string(GetParam()) == "zh" ? 0x804 : 0x409);
        LiveDevsimTest::SetUp();
        if (HasFatalFailure())
            return;
        OpenPage(QSize(1280, 760), 0, true);
    }
    // The page with the floating windows over it: from the screen under X11, else each drawn
    // where it stands.
    void Shot(const QString& what, const QList<QWidget*>& above = {})
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString platform = QGuiApplication::platformName();
        const QPoint origin = page->mapToGlobal(QPoint(0, 0));
        QImage image;
        if (platform == QLatin1String("xcb"))
            image = page->screen()->grabWindow(0, origin.x(), origin.y(), page->width(), page->height()).toImage();
        if (image.isNull()) {
            image = page->grab().toImage();
            QPainter p(&image);
            for (QWidget* w : above)
                if (w && w->isVisible())
                    p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
        }
        const QString path = g_out.filePath(QStringLiteral("live_%1_%2_%3.png").arg(what, GetParam(), platform));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        g_written << path;
    }
    // Opens the first `count` channels in as many cells and waits until each has shown a picture
    // and ten further frames in the new layout.
    bool Play(int count)
    {
        op->SetDivideMode(count);
        for (int cell = 0; cell < count; ++cell)
            op->OpenStream(Ch(unsigned(cell)), cell);
        std::vector<std::unique_ptr<FrameCounter>> counters;
        for (int cell = 0; cell < count; ++cell) {
            counters.emplace_back(new FrameCounter);
            CPlayerManager::Instance()->AddObserver(op->PortOf(cell), counters.back().get());
        }
        const bool playing = Eventually([&] {
            QCoreApplication::processEvents();
            for (int cell = 0; cell < count; ++cell)
                if (!LiveCellView(op, cell).HasImage() || counters[size_t(cell)]->frames < 10)
                    return false;
            return true;
        }, 30000);
        for (int cell = 0; cell < count; ++cell)
            CPlayerManager::Instance()->DeleteObserver(op->PortOf(cell), counters[size_t(cell)].get());
        return playing;
    }

};

} // namespace

TEST_P(LiveShots, EveryPartOfTheLivePage)
{
    Zanth_LiveChannelUI* pane = page->m_pChannelUI;
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        QTreeWidgetItem* ch = pane->GetTreeItemByItemData(Ch(0));
        return ch && ch->foreground(0).color() == QColor(192, 193, 194);
    }, 15000));
    ASSERT_NE(pane->GetTreeItemByItemData(kOffline), nullptr);
    pane->Tree()->expandAll();
    Shot(QStringLiteral("channel_tree"));

    ASSERT_TRUE(Play(4));
    Shot(QStringLiteral("4_cells"));
    // The toolbar shows under the pointer over a playing cell.
    const QPoint at = host->At(0);
    QMouseEvent move(QEvent::MouseMove, at, tiles->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tiles, &move);
    ASSERT_TRUE(tiles->CellToolbar()->isVisible());
    Shot(QStringLiteral("cell_toolbar"), {tiles->CellToolbar()});
    tiles->CellToolbar()->hide();

    // The menu runs its own loop: taken and closed from within it.
    bool menuShown = false;
    QTimer poll;
    int seen = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QPointer<QWidget> menu = QApplication::activePopupWidget();
        if (!menu || ++seen < 5)
            return;
        poll.stop();
        menuShown = true;
        Shot(QStringLiteral("context_menu"), {menu.data()});
        menu->close();
    });
    poll.start(50);
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, tiles->mapToGlobal(at));
    QCoreApplication::sendEvent(tiles, &context);
    poll.stop();
    EXPECT_TRUE(menuShown);

    ASSERT_TRUE(Play(16));
    Shot(QStringLiteral("16_cells"));

    AddDwell(9001, 2, 10, {Ch(0), Ch(1)});
    AddDwell(9002, 1, 20, {9001});
    page->m_pGatherCtrl->setCurrentWidget(page->m_pChannelGroupUI);
    page->m_pChannelGroupUI->slot_itemPressed(page->m_pChannelGroupUI->List()->topLevelItem(0), 0);
    Shot(QStringLiteral("group_pane"));
    page->m_pGatherCtrl->setCurrentWidget(page->m_pSchemeUI);
    page->m_pSchemeUI->slot_itemPressed(page->m_pSchemeUI->List()->topLevelItem(0), 0);
    Shot(QStringLiteral("scheme_pane"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LiveShots, ::testing::Values("en", "zh"));

const char kUsage[] = "live_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The arguments gtest left.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!shots::Begin(app, args, kUsage, g_out))
        return 2;
    const int failed = RUN_ALL_TESTS();
    return failed + shots::CheckWritten("live_screenshots", g_written, g_out);
}
