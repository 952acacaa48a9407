#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "mackle/Mackle.h"

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "mackle_tests";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Constructed before the fixture's widgets.
struct AppFirst
{
    AppFirst() { app(); }
};

class MackleWindow : public ::testing::Test, private AppFirst
{
protected:
    void SetUp() override
    {
        window.resize(320, 240);
        window.show();
    }
    long handle() { return static_cast<long>(window.winId()); }
    QWidget window;
};

} // namespace

TEST(MackleFreeSize, RootHasSpaceAndMissingPathHasNone)
{
    char root[] = "/";
    EXPECT_GT(getFileSystemFreeSize(root), 0u);
    char missing[] = "/no/such/folder/anywhere";
    EXPECT_EQ(getFileSystemFreeSize(missing), 0u);
    EXPECT_EQ(getFileSystemFreeSize(nullptr), 0u);
}

TEST(MackleFreeSize, FilePathGivesItsFileSystem)
{
    char file[] = KORVEL_SOURCE_DIR "/CMakeLists.txt";
    char source[] = KORVEL_SOURCE_DIR;
    // A file and its folder lie on the same file system.
    const uint64_t a = getFileSystemFreeSize(file);
    const uint64_t b = getFileSystemFreeSize(source);
    EXPECT_GT(a, 0u);
    EXPECT_NEAR(double(a), double(b), 64.0 * 1024 * 1024);
}

TEST_F(MackleWindow, ToggleOnlyWhenAllowed)
{
    toggleMacWindowFullScreen(handle());
    EXPECT_FALSE(isMacWindowFullScreen(handle()));

    enableMacWindowFullScreen(handle());
    enableMacWindowFullScreen(handle());  // twice keeps it allowed
    toggleMacWindowFullScreen(handle());
    EXPECT_TRUE(isMacWindowFullScreen(handle()));
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);
    toggleMacWindowFullScreen(handle());
    EXPECT_FALSE(isMacWindowFullScreen(handle()));
    EXPECT_FALSE(window.windowState() & Qt::WindowFullScreen);
}

TEST_F(MackleWindow, DisableForbidsAndNeverAllows)
{
    // Forbidding a window that never allowed full screen keeps it forbidden.
    disableMacWindowFullScreen(handle());
    toggleMacWindowFullScreen(handle());
    EXPECT_FALSE(isMacWindowFullScreen(handle()));

    enableMacWindowFullScreen(handle());
    disableMacWindowFullScreen(handle());
    toggleMacWindowFullScreen(handle());
    EXPECT_FALSE(isMacWindowFullScreen(handle()));
}

TEST_F(MackleWindow, QtFullScreenIsNotNativeFullScreen)
{
    enableMacWindowFullScreen(handle());
    window.showFullScreen();
    EXPECT_FALSE(isMacWindowFullScreen(handle()));
}

TEST_F(MackleWindow, HandleOfAChildUsesItsWindow)
{
    QWidget* child = new QWidget(&window);
    child->setAttribute(Qt::WA_NativeWindow);
    child->show();
    const long childHandle = static_cast<long>(child->winId());
    enableMacWindowFullScreen(childHandle);
    toggleMacWindowFullScreen(childHandle);
    EXPECT_TRUE(isMacWindowFullScreen(handle()));
}

TEST_F(MackleWindow, UnknownHandleDoesNothing)
{
    enableMacWindowFullScreen(0);
    toggleMacWindowFullScreen(0);
    EXPECT_FALSE(isMacWindowFullScreen(0));
    EXPECT_FALSE(isMacWindowFullScreen(123456789));
}

TEST_F(MackleWindow, CleanGivesANativeWidgetAFreshBlackWindow)
{
    QWidget* video = new QWidget(&window);
    video->setAttribute(Qt::WA_NativeWindow);
    video->setGeometry(10, 10, 100, 80);
    video->show();
    const WId before = video->winId();
    cleanVideoDisplayWnd(video);
    EXPECT_NE(video->winId(), before);
    EXPECT_TRUE(video->autoFillBackground());
    EXPECT_EQ(video->palette().color(QPalette::Window), QColor(Qt::black));
}

// A video cell: a native window of its own under plain ancestors.
TEST_F(MackleWindow, CleanedWindowShowsAndHidesWithTheWidgetsAncestors)
{
    QWidget* area = new QWidget(&window);
    area->setGeometry(0, 0, 200, 200);
    area->show();
    QWidget* video = new QWidget(area);
    video->setAttribute(Qt::WA_DontCreateNativeAncestors);
    video->setGeometry(10, 10, 100, 80);
    video->show();
    video->winId();
    const auto windowShown = [video] { return video->windowHandle() && video->windowHandle()->isVisible(); };

    cleanVideoDisplayWnd(video);
    EXPECT_FALSE(video->isHidden());
    EXPECT_TRUE(video->isVisible());
    EXPECT_TRUE(windowShown());
    area->hide();
    EXPECT_FALSE(video->isVisible());
    EXPECT_FALSE(windowShown()) << "a mapped window would stay over whatever shows there next";
    area->show();
    EXPECT_TRUE(video->isVisible());
    EXPECT_TRUE(windowShown());

    // Cleaned under a hidden area: nothing shows until the area does.
    area->hide();
    cleanVideoDisplayWnd(video);
    EXPECT_FALSE(video->isHidden());
    EXPECT_FALSE(windowShown());
    area->show();
    EXPECT_TRUE(video->isVisible());
    EXPECT_TRUE(windowShown());

    // A widget hidden by hand stays hidden.
    video->hide();
    cleanVideoDisplayWnd(video);
    EXPECT_TRUE(video->isHidden());
    EXPECT_FALSE(windowShown());
}

TEST_F(MackleWindow, CleanLeavesAWidgetWithoutNativeWindowAlone)
{
    QWidget* plain = new QWidget(&window);
    plain->show();
    cleanVideoDisplayWnd(plain);
    EXPECT_FALSE(plain->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(plain->autoFillBackground());
    cleanVideoDisplayWnd(nullptr);
}
