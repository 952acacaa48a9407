#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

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

TEST_F(MackleWindow, CleanLeavesAWidgetWithoutNativeWindowAlone)
{
    QWidget* plain = new QWidget(&window);
    plain->show();
    cleanVideoDisplayWnd(plain);
    EXPECT_FALSE(plain->testAttribute(Qt::WA_NativeWindow));
    EXPECT_FALSE(plain->autoFillBackground());
    cleanVideoDisplayWnd(nullptr);
}
