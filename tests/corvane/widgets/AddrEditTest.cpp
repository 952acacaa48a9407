/*
 * Drives the IP and MAC address edits in two ways: by key presses in a shown window, and through
 * setText() and text() on an edit that is never shown. Tables of cases feed the parameterised
 * tests. A key case fills the fields, places focus and cursor, and lets typeKeys() send each key
 * to whichever field has the focus by then, so one sequence can run across fields. Plain tests
 * after the tables cover signals, padding, out-of-range part numbers and isEmpty(), which changes
 * the fields it looks at.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/MyMacAddrEdit.h"

namespace {

// Keys of the sequences: '<' Backspace, '{' Left arrow, '}' Right arrow; others typed as is.
void typeKeys(const char* keys)
{
    // The focus is looked up again for every key, because the key before may have moved it: with
    // "1." the dot leaves the first field, and a further key would go to the second. A failed
    // ASSERT returns from this helper only, and the calling test runs on to its own checks.
    for (const char* k = keys; *k; ++k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        switch (*k) {
        case '<': QTest::keyClick(target, Qt::Key_Backspace); break;
        case '{': QTest::keyClick(target, Qt::Key_Left); break;
        case '}': QTest::keyClick(target, Qt::Key_Right); break;
        case ':': QTest::keyClick(target, Qt::Key_Colon, Qt::NoModifier); break;
        default: QTest::keyClick(target, *k); break;
        }
    }
}

// Puts an edit of either kind into a real window, since QApplication::focusWidget() stays null
// while no window of the program is active.
template <class Edit>
class AddrFixture
{
public:
    AddrFixture()
    {
        window.resize(400, 60);
        // The window is the Qt parent and deletes the edit, so the fixture has no destructor.
        edit = new Edit(&window);
        edit->setGeometry(10, 10, 300, 26);
        window.show();
        QApplication::setActiveWindow(&window);
        active = QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    Edit* edit;
    bool active = false;
};

// One row of a typing table, shared by both edits. IP rows fill four of the six texts; the other
// two are null pointers, which the loops up to 4 don't read.
struct KeyCase
{
    const char* name;
    const char* start[6];  // texts of the fields before typing
    int field;             // field that has the focus
    int cursor;            // its cursor position, -1 for the end
    const char* keys;
    int focusAfter;
    const char* after[6];
    bool selectedAfter;  // the focused field has all its text selected
};

// A field is left as soon as no further digit could fit. "30" moves on because 300 is above 255,
// while "25" waits, as 250 to 255 are still possible. In "256" the 6 is refused, so "25" remains
// and the focus stays.
const KeyCase kIpKeys[] = {
    {"ThirtyMovesAfterTwoDigits", {"", "", "", ""}, 0, -1, "30", 1, {"30", "", "", ""}, false},
    {"OneNineTwoMovesAfterThree", {"", "7", "", ""}, 0, -1, "192", 1, {"192", "7", "", ""}, true},
    {"TwentyFiveStays", {"", "", "", ""}, 0, -1, "25", 0, {"25", "", "", ""}, false},
    {"TwentyFiveFiveMoves", {"", "", "", ""}, 0, -1, "255", 1, {"255", "", "", ""}, false},
    {"TwoFiftySixRefused", {"", "", "", ""}, 0, -1, "256", 0, {"25", "", "", ""}, false},
    {"FourthDigitRefused", {"", "", "", ""}, 3, -1, "1234", 3, {"", "", "", "123"}, false},
    {"DotMovesFromAFieldWithText", {"", "4", "", ""}, 0, -1, "1.", 1, {"1", "4", "", ""}, true},
    {"DotInAnEmptyFieldStays", {"", "", "", ""}, 1, -1, ".", 1, {"", "", "", ""}, false},
    {"DotInTheFourthFieldStays", {"", "", "", "9"}, 3, -1, ".", 3, {"", "", "", "9"}, false},
    {"BackspaceInEmptySecondField", {"12", "", "", ""}, 1, -1, "<", 0, {"1", "", "", ""}, false},
    {"BackspaceInEmptyFirstField", {"", "", "", ""}, 0, -1, "<", 0, {"", "", "", ""}, false},
    {"LeftAtStartMovesLeft", {"12", "34", "", ""}, 1, 0, "{", 0, {"12", "34", "", ""}, false},
    {"RightAtEndMovesRight", {"12", "34", "", ""}, 0, -1, "}", 1, {"12", "34", "", ""}, false},
    {"RightInTheLastFieldStays", {"", "", "", "5"}, 3, -1, "}", 3, {"", "", "", "5"}, false},
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class WidgetsIpKeys : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

TEST_P(WidgetsIpKeys, TypingMovesTheFocus)
{
    const KeyCase& c = GetParam();
    AddrFixture<MyIpAddrEdit> f;
    for (int i = 0; i < 4; ++i)
        f.edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(i))->setText(c.start[i]);
    MyIpPartLineEdit* start = f.edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(c.field));
    // Focus is set after all fields are filled, so the row alone decides where typing starts.
    start->setFocus();
    // Text left selected would be replaced by the first key or removed whole by Backspace, so the
    // selection is dropped before the cursor is placed.
    start->deselect();
    start->setCursorPosition(c.cursor < 0 ? start->text().size() : c.cursor);
    typeKeys(c.keys);
    MyIpPartLineEdit* focused = f.edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(c.focusAfter));
    EXPECT_EQ(QApplication::focusWidget(), focused);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.edit->getIpPartLineEdit(MyIpPartLineEdit::IpPartType(i))->text(), QString(c.after[i])) << i;
    // Only rows with the flag set are checked; false makes no claim about the selection.
    if (c.selectedAfter) {
        EXPECT_EQ(focused->selectedText(), focused->text());
    }
    // These checks go by row name, so a renamed row loses them. Moving back lands at the end of
    // the field: Backspace turns "12" into "1" with the cursor at 1, and Left keeps "12" with the
    // cursor at 2.
    if (QString(c.name) == "BackspaceInEmptySecondField" || QString(c.name) == "LeftAtStartMovesLeft") {
        EXPECT_EQ(focused->cursorPosition(), focused->text().size());
    }
    // Moving right enters the next field before its first character.
    if (QString(c.name) == "RightAtEndMovesRight") {
        EXPECT_EQ(focused->cursorPosition(), 0);
    }
}

// The row name becomes the end of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsIpKeys, ::testing::ValuesIn(kIpKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

namespace {

struct TextCase
{
    const char* in;
    bool accepted;
    const char* out;
};

// Leading zeros are accepted and dropped by text(). Spaces at either end, a missing or extra part
// and a part above 255 refuse the whole text.
const TextCase kIpTexts[] = {
    {"10.1.2.3", true, "10.1.2.3"},
    {"010.001.000.255", true, "10.1.0.255"},
    {"255.255.255.255", true, "255.255.255.255"},
    {"10.1.2", false, "0.0.0.0"},
    {"", false, "0.0.0.0"},
    {"256.1.1.1", false, "0.0.0.0"},
    {"1.2.3.4 ", false, "0.0.0.0"},
    {" 1.2.3.4", false, "0.0.0.0"},
    {"1.2.3.4.5", false, "0.0.0.0"},
    {"a.b.c.d", false, "0.0.0.0"},
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.in << '"';
}

class WidgetsIpText : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(WidgetsIpText, SetTextAndNormalisedText)
{
    MyIpAddrEdit edit;
    // A known address goes in first, so a refused text is seen to clear the old one and not just
    // to leave it.
    edit.setText("9.9.9.9");
    EXPECT_EQ(edit.setText(GetParam().in), GetParam().accepted);
    EXPECT_EQ(edit.text(), QString(GetParam().out));
    if (!GetParam().accepted) {
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(edit.getIpPartLineEdit(MyIpPartLineEdit::IpPartType(i))->text().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsIpText, ::testing::ValuesIn(kIpTexts));

TEST(WidgetsIpEdit, NewEditAndIsEmpty)
{
    MyIpAddrEdit edit;
    EXPECT_EQ(edit.text(), QString("0.0.0.0"));
    // isEmpty() answers true and then writes "0" into each empty field, so the same call gives
    // false a few lines below.
    EXPECT_TRUE(edit.isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(edit.getIpPartLineEdit(MyIpPartLineEdit::IpPartType(i))->text(), QString("0"));
    EXPECT_FALSE(edit.isEmpty());
    // Part numbers just outside 0 to 3 give a null pointer.
    EXPECT_EQ(edit.getIpPartLineEdit(MyIpPartLineEdit::IpPartType(4)), nullptr);
    EXPECT_EQ(edit.getIpPartLineEdit(MyIpPartLineEdit::IpPartType(-1)), nullptr);
    // The field keeps "010" as it was set; only text() normalises it.
    edit.setText("010.001.000.255");
    EXPECT_EQ(edit.getIpPartLineEdit(MyIpPartLineEdit::IP_PART_1)->text(), QString("010"));
}

TEST(WidgetsIpEdit, TypingEmitsBothSignalsWithTheRawFields)
{
    AddrFixture<MyIpAddrEdit> f;
    QSignalSpy changed(f.edit, &MyIpAddrEdit::textchanged);
    QSignalSpy edited(f.edit, &MyIpAddrEdit::textedited);
    // The focus goes to the whole edit, yet the key has to arrive in the first field.
    f.edit->setFocus();
    typeKeys("1");
    // One key gives one signal of each kind. These are ASSERTs because the lines below index into
    // the spies.
    ASSERT_EQ(changed.size(), 1);
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QString("1..."));
    EXPECT_EQ(edited[0][0].toString(), QString("1..."));
    EXPECT_EQ(QApplication::focusWidget(), f.edit->getIpPartLineEdit(MyIpPartLineEdit::IP_PART_1));
}

// ---- MAC

namespace {

// Two hex digits fill a field whatever their value, so the move depends on length alone, and
// letters keep their case.
const KeyCase kMacKeys[] = {
    {"TwoHexDigitsMoveOn", {"", "", "", "", "", ""}, 0, -1, "aB", 1, {"aB", "", "", "", "", ""}, false},
    {"NonHexRefused", {"", "", "", "", "", ""}, 0, -1, "g-", 0, {"", "", "", "", "", ""}, false},
    {"ThirdCharacterRefused", {"", "", "", "", "", ""}, 5, -1, "abc", 5, {"", "", "", "", "", "ab"}, false},
    {"ColonMovesFromADigit", {"", "", "", "", "", ""}, 0, -1, "a:", 1, {"a", "", "", "", "", ""}, false},
    {"ColonInAnEmptyFieldStays", {"", "", "", "", "", ""}, 2, -1, ":", 2, {"", "", "", "", "", ""}, false},
    {"ColonInTheSixthFieldStays", {"", "", "", "", "", "1"}, 5, -1, ":", 5, {"", "", "", "", "", "1"}, false},
    {"BackspaceAcrossFields", {"", "", "", "", "ab", ""}, 5, -1, "<", 4, {"", "", "", "", "a", ""}, false},
    {"RightMovesInTheFifthField", {"", "", "", "", "ab", ""}, 4, -1, "}", 5, {"", "", "", "", "ab", ""}, false},
};

class WidgetsMacKeys : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

TEST_P(WidgetsMacKeys, TypingMovesTheFocus)
{
    const KeyCase& c = GetParam();
    AddrFixture<MyMacAddrEdit> f;
    for (int i = 0; i < 6; ++i)
        f.edit->getMacPartLineEdit(MyMacPartLineEdit::MacPartType(i))->setText(c.start[i]);
    MyMacPartLineEdit* start = f.edit->getMacPartLineEdit(MyMacPartLineEdit::MacPartType(c.field));
    start->setFocus();
    start->deselect();
    start->setCursorPosition(c.cursor < 0 ? start->text().size() : c.cursor);
    typeKeys(c.keys);
    EXPECT_EQ(QApplication::focusWidget(), f.edit->getMacPartLineEdit(MyMacPartLineEdit::MacPartType(c.focusAfter)));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.edit->getMacPartLineEdit(MyMacPartLineEdit::MacPartType(i))->text(), QString(c.after[i])) << i;
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsMacKeys, ::testing::ValuesIn(kMacKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

namespace {

// Exactly six groups of two hex digits joined by colons are accepted. A refused text leaves text()
// empty, where the IP edit gives zeros.
const TextCase kMacTexts[] = {
    {"00:1a:2B:3c:4D:5e", true, "00:1a:2B:3c:4D:5e"},
    {"FF:FF:FF:FF:FF:FF", true, "FF:FF:FF:FF:FF:FF"},
    {"00-1a-2B-3c-4D-5e", false, ""},
    {"00:1a:2B:3c:4D", false, ""},
    {"00:1a:2B:3c:4D:5e:6f", false, ""},
    {"0:1a:2B:3c:4D:5e", false, ""},
    {"", false, ""},
    {"00:1a:2B:3c:4D:5g", false, ""},
};

class WidgetsMacText : public ::testing::TestWithParam<TextCase>
{
};

} // namespace

TEST_P(WidgetsMacText, SetTextRoundTrips)
{
    MyMacAddrEdit edit;
    edit.setText("11:22:33:44:55:66");
    EXPECT_EQ(edit.setText(GetParam().in), GetParam().accepted);
    EXPECT_EQ(edit.text(), QString(GetParam().out));
    // An accepted address is accepted again in the form text() returns. After a refusal text() is
    // "", which is itself refused, so the same flag fits both kinds of row.
    EXPECT_EQ(edit.setText(edit.text()), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsMacText, ::testing::ValuesIn(kMacTexts));

TEST(WidgetsMacEdit, PartialFieldsArePadded)
{
    MyMacAddrEdit edit;
    EXPECT_EQ(edit.text(), QString());
    edit.getMacPartLineEdit(MyMacPartLineEdit::MAC_PART_1)->setText("0A");
    // One filled field is enough for text() to pad the other five with "00"; with all six empty it
    // gives an empty string.
    EXPECT_EQ(edit.text(), QString("0A:00:00:00:00:00"));
    // A one-digit group gets a leading zero in its own case, so the text is always valid.
    edit.getMacPartLineEdit(MyMacPartLineEdit::MAC_PART_1)->setText("a");
    edit.getMacPartLineEdit(MyMacPartLineEdit::MAC_PART_6)->setText("F");
    EXPECT_EQ(edit.text(), QString("0a:00:00:00:00:0F"));
    EXPECT_TRUE(edit.setText(edit.text()));
    EXPECT_EQ(edit.getMacPartLineEdit(MyMacPartLineEdit::MacPartType(6)), nullptr);
}

TEST(WidgetsMacEdit, IsEmptyFillsZeros)
{
    MyMacAddrEdit edit;
    // As in the IP edit, the first call reports empty and fills the fields, here with zeros that
    // text() then shows.
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(edit.text(), QString("00:00:00:00:00:00"));
    EXPECT_FALSE(edit.isEmpty());
}
