/*
 * Drives the modal message box through clicks, keys and its close button and checks the button bit
 * that comes back, then measures the layout of the box. Each ResultCase row supplies one user
 * action, which the parameterized test hands to OnModal before it calls the static function that
 * opens the box and returns the answer. The remaining tests use the shorthand static functions, or
 * build a box directly and read its button order, geometry and size.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

namespace {

enum class Action { Click, Key, Close };

struct ResultCase
{
    const char* name;
    // Sum of button bits: 1 Yes, 2 No, 4 Yes to all, 8 No to all, 16 OK, 32 Cancel. So 48 offers
    // OK and Cancel.
    int mask;
    Action action;
    int what;  // the button bit to click, or the key
    Qt::KeyboardModifiers modifiers;
    // The bit of the button that answers, or 0 when the box is dismissed and no button in the mask
    // stands for a refusal.
    int expected;
};

// Escape picks Cancel first, then No, then No to all, and otherwise gives 0: mask 63 returns 32,
// 15 returns 2, 13 returns 8 and 16 returns 0.
const ResultCase kResults[] = {
    {"ChoiceYes", 3, Action::Click, 1, Qt::NoModifier, 1},
    {"ChoiceNo", 3, Action::Click, 2, Qt::NoModifier, 2},
    {"ChoiceEscape", 3, Action::Key, Qt::Key_Escape, Qt::NoModifier, 2},
    {"ChoiceReturn", 3, Action::Key, Qt::Key_Return, Qt::NoModifier, 1},
    {"ChoiceEnter", 3, Action::Key, Qt::Key_Enter, Qt::KeypadModifier, 1},
    {"ChoiceClose", 3, Action::Close, 0, Qt::NoModifier, 2},
    {"ChoiceControlPeriod", 3, Action::Key, Qt::Key_Period, Qt::ControlModifier, 2},
    {"QuestionOk", 48, Action::Click, 16, Qt::NoModifier, 16},
    {"QuestionCancel", 48, Action::Click, 32, Qt::NoModifier, 32},
    {"QuestionEscape", 48, Action::Key, Qt::Key_Escape, Qt::NoModifier, 32},
    {"QuestionClose", 48, Action::Close, 0, Qt::NoModifier, 32},
    {"OkOnlyEscape", 16, Action::Key, Qt::Key_Escape, Qt::NoModifier, 0},
    {"OkOnlyClose", 16, Action::Close, 0, Qt::NoModifier, 0},
    {"YesOnlyClose", 1, Action::Close, 0, Qt::NoModifier, 0},
    {"AllButtonsEscapeIsCancel", 63, Action::Key, Qt::Key_Escape, Qt::NoModifier, 32},
    {"AllNotWithNoEscapeIsNo", 1 | 2 | 4 | 8, Action::Key, Qt::Key_Escape, Qt::NoModifier, 2},
    {"AllNotOnlyEscape", 1 | 4 | 8, Action::Key, Qt::Key_Escape, Qt::NoModifier, 8},
    {"AllYesClick", 63, Action::Click, 4, Qt::NoModifier, 4},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResultCase; without it a failure would print the raw bytes of the row.
void PrintTo(const ResultCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxResult : public ::testing::TestWithParam<ResultCase>
{
};

} // namespace

TEST_P(MessageBoxResult, ButtonKeyOrClose)
{
    const ResultCase& c = GetParam();
    // Registered first because message() does not return until the box is answered. The row is
    // captured by value.
    OnModal([c](QWidget* modal) {
        Zanth_MessageBox* box = qobject_cast<Zanth_MessageBox*>(modal);
        // ASSERT_NE returns from the lambda only, so the test body still goes on to its own check.
        ASSERT_NE(box, nullptr);
        if (c.action == Action::Click)
            box->button(c.what)->click();
        else if (c.action == Action::Close)
            box->closeButton()->click();
        else
            QTest::keyClick(box, Qt::Key(c.what), c.modifiers);
    });
    EXPECT_EQ(Zanth_MessageBox::message("Proceed?", c.mask, Zanth_MessageBox::ICON_QUESTION), c.expected);
}

// The row names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Widgets, MessageBoxResult, ::testing::ValuesIn(kResults),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

TEST(WidgetsMessageBox, StaticFunctionsUseTheirButtons)
{
    OnModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(Zanth_MessageBox::Choice("Exit?"), 2);
    OnModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(Zanth_MessageBox::Choice("Exit?"), 1);
    OnModal([](QWidget* modal) { qobject_cast<Zanth_MessageBox*>(modal)->closeButton()->click(); });
    EXPECT_EQ(Zanth_MessageBox::Question("Import?"), 32);
    OnModal([](QWidget* modal) {
        Zanth_MessageBox* box = qobject_cast<Zanth_MessageBox*>(modal);
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(16)->click();
    });
    Zanth_MessageBox::Error("Failed");
}

TEST(WidgetsMessageBox, ButtonTextsAndOrder)
{
    // Never shown: the list order and the default button are settled by the constructor. The list
    // runs from left to right, so Yes comes last.
    Zanth_MessageBox box("x", 63, 0);
    const QList<BEXPushButton*> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 6);
    const char* expected[] = {"No to all", "Yes to all", "Cancel", "OK", "No", "Yes"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(buttons[i]->text(), QString(expected[i]));
    EXPECT_TRUE(box.button(1)->isDefault());
}

TEST(WidgetsMessageBox, ButtonGeometryForAllButtons)
{
    Zanth_MessageBox box("Some text", 63, 1);
    box.resize(900, 200);
    box.show();
    // Read back after show(), so the expected places follow the size the box really has.
    const int w = box.width();
    const int h = box.height();
    // Buttons are 90 wide and step by 100, except for a wider gap left of Cancel. At a width of
    // 900, Cancel starts at 500 and Yes to all at 380, which leaves 30 pixels between them instead
    // of 10.
    const struct { int bit; int x; } places[] = {{1, w - 100}, {2, w - 200}, {16, w - 300}, {32, w - 400},
                                                 {4, w - 520}, {8, w - 620}};
    for (const auto& p : places) {
        EXPECT_EQ(box.button(p.bit)->geometry(), QRect(p.x, h - 50, 90, 32)) << "bit " << p.bit;
    }
    EXPECT_EQ(box.icon()->geometry(), QRect(20, 45, 48, 48));
    EXPECT_EQ(box.textLabel()->geometry(), QRect(80, 60, w - 100, h - 95));
    EXPECT_EQ(box.separator()->geometry(), QRect(10, h - 65, w - 20, 1));
}

TEST(WidgetsMessageBox, SizeFollowsTheText)
{
    {
        Zanth_MessageBox box("Short", 16, 3);
        EXPECT_EQ(box.size(), QSize(420, 150));
    }
    {
        const QString text = "first line\nsecond line\nthird line";
        Zanth_MessageBox box(text, 16, 3);
        // Measured with the box's own font, so the test does not depend on the fonts installed.
        // With flags 0, size() treats newlines as line breaks and returns the height of three
        // lines.
        const QFontMetrics fm(box.font());
        EXPECT_EQ(box.font().pixelSize(), 15);
        EXPECT_EQ(box.height(), fm.size(0, text).height() + 150);
        EXPECT_GT(box.height(), 150 + 2 * fm.height());
    }
    {
        // One unbroken line, long enough to push the box past its 420 pixel width for short text.
        const QString wide(120, QChar('W'));
        Zanth_MessageBox box(wide, 16, 3);
        EXPECT_EQ(box.width(), QFontMetrics(box.font()).size(0, wide).width() + 100);
    }
}
