/*
 * Checks two text helpers: the message for an error code, and the wrapping of a label's text to a
 * pixel width. The codes run as one table, and a separate case repeats a few lookups in a language
 * that lacks the texts. The wrapping is judged by two results together, the returned line count
 * and the text left in the label.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

// ---- error-code texts

namespace {

struct CodeCase
{
    unsigned int code;
    const char* expected;
};

// Unlisted codes fall back to a text with the number in unsigned decimal: 0xFFFFFFFF gives
// 4294967295, not -1. Code 0x20000002 has a fallback wording of its own.
const CodeCase kCodes[] = {
    {0x20000013, "Network disconnected"},
    {0x20000016, "Failed"},
    {0x20000017, "Not online"},
    {0x2000001F, "Invalid parameter"},
    {0x20000020, "Not supported"},
    {0x20000021, "Device busy"},
    {0x20000023, "No such user"},
    {0x20000024, "Wrong password"},
    {0x20000026, "Too many connections"},
    {0x20000029, "No permission"},
    {0x20000033, "Already logged in"},
    {0x20000034, "Login timed out"},
    {0x2000003D, "Device version not supported"},
    {0x2000003F, "Not supported"},
    {0x20000040, "Wrong device type"},
    {0x20000002, "Unknown error: 536870914"},
    {5, "Unknown error code: 5"},
    {0, "Unknown error code: 0"},
    {0x20000014, "Unknown error code: 536870932"},
    {0xFFFFFFFFu, "Unknown error code: 4294967295"},
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << std::hex << "0x" << c.code;
}

class WidgetsErrorCode : public ::testing::TestWithParam<CodeCase>
{
};

} // namespace

TEST_P(WidgetsErrorCode, TextOfCode)
{
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(GetParam().code), QString(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsErrorCode, ::testing::ValuesIn(kCodes));

TEST(WidgetsErrorCodeMissingTexts, DecimalNumberAloneAndEmptyTableTexts)
{
    UseTestLanguage(0x804);  // a language file without these identifiers
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(5), QString("5"));
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000002), QString("536870914"));
    // A code with a text of its own gives an empty string here, with no number in its place.
    EXPECT_EQ(CErrorCodeString::GetErrorCodeString(0x20000020), QString());
    // The lookup is static and takes no language, so the setting outlives this test; without this
    // line later tests would run with 0x804.
    UseTestLanguage(0x409);
}

// ---- AdjustText

namespace {

struct WrapCase
{
    const char* name;
    const char* text;
    int width;  // -1: the width of the word "alpha beta" in the label's font
    const char* expected;
    int lines;
};

// Each word in a result keeps a trailing space, which does not count against the width. At width 0
// no word fits, so "a b c" gets a line feed before each of its three words: 3 breaks, 4 lines.
const WrapCase kWraps[] = {
    {"ThreeWordsAtZero", "a b c", 0, "\na \nb \nc ", 4},
    {"NegativeWidth", "a b", -5, "\na \nb ", 3},
    {"Empty", "", 100, "", 1},
    {"OnlySpacesAndLineFeeds", "  \n \n  ", 100, "", 1},
    {"TwoWordsFit", "alpha beta", -1, "alpha beta ", 1},
    {"RunsOfSpacesCollapse", "  alpha    beta  ", -1, "alpha beta ", 1},
    {"LineFeedJoinsWords", "alpha\nbeta", 1000, "alphabeta ", 1},
    {"TabsStayInWords", "a\tb c", 1000, "a\tb c ", 1},
    {"NoSpacesNeverBreaks", "abcdefghijklmnopqrstuvwxyz", 10, "\nabcdefghijklmnopqrstuvwxyz ", 2},
};

void PrintTo(const WrapCase& c, std::ostream* os)
{
    *os << c.name;
}

class WidgetsAdjustText : public ::testing::TestWithParam<WrapCase>
{
};

} // namespace

TEST_P(WidgetsAdjustText, Wraps)
{
    const WrapCase& c = GetParam();
    QLabel label(QString::fromUtf8(c.text));
    const int width = c.width == -1 ? label.fontMetrics().horizontalAdvance("alpha beta") : c.width;
    EXPECT_EQ(AdjustText(&label, width), c.lines);
    EXPECT_EQ(label.text(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsAdjustText, ::testing::ValuesIn(kWraps),
                         [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(WidgetsAdjustTextRewrap, NarrowThenWideAgain)
{
    QLabel label("alpha beta");
    const QFontMetrics fm = label.fontMetrics();
    const int oneWord = fm.horizontalAdvance("alpha") + 1;
    EXPECT_EQ(AdjustText(&label, oneWord), 2);
    EXPECT_EQ(label.text(), QString("alpha \nbeta "));
    // The input is now the wrapped text "alpha \nbeta ". Its line feed is dropped, but the space
    // before it still keeps the two words apart.
    EXPECT_EQ(AdjustText(&label, fm.horizontalAdvance("alpha beta")), 1);
    EXPECT_EQ(label.text(), QString("alpha beta "));
    // A first word wider than the width starts with an empty line; later words get their own.
    EXPECT_EQ(AdjustText(&label, 2), 3);
    EXPECT_EQ(label.text(), QString("\nalpha \nbeta "));
}
