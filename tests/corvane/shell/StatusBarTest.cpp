/*
 * Drives a status bar on its own, without a main window, and reads the results back from its child
 * widgets. Slots and setters are called directly and buttons are clicked in code, so texts,
 * signals and geometry can be checked without waiting for a timer. The last test takes the eliding
 * label by itself and forces paints to see how its text changes.
 */
#include <gtest/gtest.h>

#include "corvane/shell/FrameStatusBar.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

TEST(ShellStatusBar, TickFillsCpuRamAndClock)
{
    CFrameStatusBar bar(nullptr);
    EXPECT_EQ(bar.ramLabel()->text(), LANGUAGE_SRC_GetResourceString("IDCS_STR_RAM"));
    EXPECT_EQ(bar.userLabel()->text(), LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME"));
    // Runs one tick by hand. Until then the RAM label holds the bare resource string; afterwards
    // no %1 may be left and a digit must be there.
    bar.slTimeout();
    EXPECT_FALSE(bar.ramLabel()->text().contains(QStringLiteral("%1")));
    EXPECT_TRUE(bar.ramLabel()->text().contains(QRegularExpression(QStringLiteral("\\d"))));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^CPU: \\d+%$")).match(bar.cpuLabel()->text()).hasMatch())
        << bar.cpuLabel()->text().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}:\\d{2}$"))
                    .match(bar.clockLabel()->text())
                    .hasMatch())
        << bar.clockLabel()->text().toStdString();
}

TEST(ShellStatusBar, ToggleStartsHiddenThenEmitsTrueFalse)
{
    CFrameStatusBar bar(nullptr);
    EXPECT_TRUE(bar.alarmListToggle()->property("listHiddenLook").toBool());
    QSignalSpy spy(&bar, &CFrameStatusBar::sgAlarmShow);
    bar.alarmListToggle()->click();
    bar.alarmListToggle()->click();
    ASSERT_EQ(spy.size(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());
    EXPECT_TRUE(bar.alarmListToggle()->property("listHiddenLook").toBool());
}

TEST(ShellStatusBar, UserLineAndAlarmButton)
{
    CFrameStatusBar bar(nullptr);
    bar.SetShowUser(QStringLiteral("admin"), QStringLiteral("Super"));
    EXPECT_EQ(bar.userLabel()->text(), LANGUAGE_SRC_GetResourceString("IDCS_USER_NAME") + QStringLiteral(": admin"));
    EXPECT_TRUE(bar.userLabel()->popup()->typeLine()->text().endsWith(QStringLiteral(": Super")));
    // isHidden() reads the widget's own flag, so it works although the bar was never shown;
    // isVisible() would be false before and after.
    EXPECT_TRUE(bar.manualAlarmButton()->isHidden());
    bar.ShowAlarmOutBtn(true, QStringLiteral("Siren"));
    EXPECT_FALSE(bar.manualAlarmButton()->isHidden());
    EXPECT_EQ(bar.manualAlarmButton()->toolTip(), QStringLiteral("Siren"));
    EXPECT_FALSE(bar.IsPulseRunning());
}

TEST(ShellStatusBar, LayoutFollowsTheWidth)
{
    CFrameStatusBar bar(nullptr);
    bar.resize(1270, 30);
    bar.show();
    // Positions hang on the right edge: the clock starts at 1270 - 210 = 1060 and its 160 px end
    // at 1220, where the toggle begins.
    EXPECT_EQ(bar.userLabel()->geometry(), QRect(1270 - 700, 2, 298, 30));
    EXPECT_EQ(bar.clockLabel()->geometry(), QRect(1270 - 210, 2, 160, 30));
    EXPECT_EQ(bar.alarmListToggle()->geometry(), QRect(1270 - 50, 5, 31, 25));
    EXPECT_EQ(bar.manualAlarmButton()->geometry(), QRect(1270 - 740, 6, 24, 24));
}

TEST(ShellElidedLabel, LongTextIsCutAndStaysCut)
{
    ElidedLabel label(QString(200, QLatin1Char('W')));
    label.resize(100, 20);
    // grab() paints at once. The cut is looked for in text() itself, and a later, wider paint must
    // not bring the full string back.
    label.grab();
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
    label.resize(2000, 20);
    label.grab();
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026)));
}

} // namespace
