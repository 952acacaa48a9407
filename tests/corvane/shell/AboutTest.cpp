/*
 * Checks the about dialog from two sides. The date conversion is run as a static function over a
 * table of compiler dates, and the dialog itself is built to check its size, texts and ways of
 * closing. The closing test runs the real modal loop and clicks from a timer inside it.
 */
#include <gtest/gtest.h>

#include "corvane/shell/AboutDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

struct DateCase
{
    // The compiler pads a day below ten with a blank, as in "Jan  5 2025", so the conversion has
    // to cope with two blanks. An unknown month or an empty text gives an empty result.
    const char* compiler;
    const char* expected;
};

class ShellAboutDate : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(ShellAboutDate, CompilerDateBecomesYearMonthDay)
{
    EXPECT_EQ(AboutDlg::FormatBuildDate(QString::fromLatin1(GetParam().compiler)).toStdString(),
              std::string(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(ShellAbout, ShellAboutDate,
                         ::testing::Values(DateCase{"Jan  5 2025", "2025/01/05"}, DateCase{"Dec 16 2026", "2026/12/16"},
                                           DateCase{"Feb 29 2024", "2024/02/29"}, DateCase{"Sep  1 2030", "2030/09/01"},
                                           DateCase{"Foo 12 2024", ""}, DateCase{"", ""}));

TEST(ShellAbout, ShowsVersionAndDate)
{
    AboutDlg dlg(nullptr);
    EXPECT_EQ(dlg.size(), QSize(424, 256));
    EXPECT_TRUE(dlg.versionLine()->text().contains(QStringLiteral("1.0.1")));
    EXPECT_TRUE(dlg.dateLine()->text().startsWith(LANGUAGE_SRC_GetResourceString("IDCS_DATE")));
    // The pattern is tied to the end of the line, so nothing may follow the date.
    EXPECT_TRUE(dlg.dateLine()->text().contains(QRegularExpression(QStringLiteral("\\d{4}/\\d{2}/\\d{2}$"))));
}

TEST(ShellAbout, OkAndCloseButtonBothEndTheDialog)
{
    for (int which = 0; which < 2; ++which) {
        AboutDlg dlg(nullptr);
        // exec blocks until the dialog ends, so the click is queued beforehand and runs once the
        // dialog's event loop starts.
        QTimer::singleShot(0, &dlg, [&dlg, which]() {
            if (which == 0)
                dlg.okButton()->click();
            else
                dlg.closeButton()->click();
        });
        dlg.exec();
        EXPECT_FALSE(dlg.isVisible()) << which;
    }
}

} // namespace
