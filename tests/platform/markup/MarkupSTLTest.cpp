/*
 * Checks the XML wrapper CMarkupSTL and the parser markup::CheckedParse on small texts: what is
 * accepted, how the position moves, what edits write, and how top-level values are read. A
 * CMarkupSTL holds a text and a current position; FindElem moves forward along one level, IntoElem
 * and OutOfElem change the level, and the getters and edits act on the current element. Many
 * checks therefore depend on the calls before them. A refused text stays readable as it was given
 * but offers no elements.
 */
#include "platform/markup/MarkupSTL.h"
#include "platform/markup/CheckedParse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rewinds before and after, so the result does not depend on where the caller stood, but the
// caller's position is lost.
std::vector<std::string> TopLevelNames(CMarkupSTL& xml)
{
    std::vector<std::string> names;
    xml.ResetPos();
    while (xml.FindElem())
        names.push_back(xml.GetTagName());
    return names;
}

TEST(MarkupParse, AcceptsDocumentsAndFragments)
{
    struct Case {
        const char* text;
        std::vector<std::string> top;
    } cases[] = {
        {"<root><a/></root>", {"root"}},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root/>", {"root"}},
        {"<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"6\"/>", {"ITEM", "ITEM"}},
        {"  <A>1</A>\n<B>2</B>  ", {"A", "B"}},
        {"<!-- note --><A/>", {"A"}},
    };
    for (const Case& c : cases) {
        CMarkupSTL xml(c.text);
        EXPECT_TRUE(xml.IsWellFormed()) << c.text;
        EXPECT_EQ(TopLevelNames(xml), c.top) << c.text;
    }
}

TEST(MarkupParse, RefusedInputFindsNothing)
{
    // The content alone fills the limit, so the seven characters of the two tags push the document
    // over it.
    const std::string big = "<a>" + std::string(CMarkupSTL::MaxDocSize, 'x') + "</a>";
    // The entry with a zero byte in the text gives its length of 10, because a string made from a
    // plain literal would stop at the zero and test something else.
    const std::string cases[] = {
        "",
        "plain text",
        "<a><b></a>",
        "<a",
        "<a>text</a>trailing",
        "<a x=\"1></a>",
        "<!DOCTYPE a><a/>",
        "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>",
        "<a>&e;</a>",
        "<a>&nbsp;</a>",
        "<a v=\"&e;\"/>",
        "<a>&#0;</a>",
        "<a>&#xD800;</a>",
        "<a>& b</a>",
        std::string("<a>x\0y</a>", 10),
        big,
    };
    for (const std::string& text : cases) {
        CMarkupSTL xml;
        // Passes the length explicitly so that the embedded zero reaches the parser.
        xml.SetDoc(text.data(), text.size());
        EXPECT_FALSE(xml.IsWellFormed()) << text.substr(0, 40);
        EXPECT_FALSE(xml.FindElem()) << text.substr(0, 40);
        EXPECT_FALSE(xml.FindElem("a"));
        EXPECT_FALSE(xml.IntoElem());
        EXPECT_EQ(xml.GetTagName(), "");
        // A refused document is not rebuilt by an edit; an empty one may be built.
        EXPECT_EQ(xml.AddElem("b"), text.empty());
        // AddElem has just built a document from the empty one, so its text no longer equals the
        // input.
        if (text.empty())
            continue;
        // Neither the failed searches nor the failed edit may alter the text of a refused
        // document.
        EXPECT_EQ(xml.GetDoc(), text);
    }
}

TEST(MarkupParse, TruncatedInputNeverReadsPastTheLength)
{
    const std::string full = "<A x=\"1\"><B>text</B><C/></A>";
    // Each proper prefix is tried, from nothing up to the text that lacks just the final bracket,
    // and each must be refused. The vector holds exactly n bytes with no zero behind them, so a
    // parser looking for a terminator would leave the buffer.
    for (size_t n = 0; n < full.size(); ++n) {
        // The bytes after n are not part of the document.
        std::vector<char> bytes(full.begin(), full.begin() + static_cast<long>(n));
        CMarkupSTL xml;
        xml.SetDoc(bytes.data(), bytes.size());
        EXPECT_FALSE(xml.IsWellFormed()) << n;
        EXPECT_FALSE(xml.FindElem()) << n;
    }
    CMarkupSTL xml;
    xml.SetDoc(full.data(), full.size());
    EXPECT_TRUE(xml.IsWellFormed());
}

TEST(MarkupParse, DecodesPredefinedAndNumericReferences)
{
    // &#65; gives A, &#x42; gives B and &#x4E2D; becomes the three UTF-8 bytes E4 B8 AD.
    // References inside CDATA are plain text, so its &amp; stays as written, while the one before
    // it turns into a single ampersand.
    CMarkupSTL xml("<a v=\"&quot;x&apos; &lt;&gt;\">&amp;&#65;&#x42;&#x4E2D;<![CDATA[<raw>&amp;]]></a>");
    ASSERT_TRUE(xml.FindElem("a"));
    EXPECT_EQ(xml.GetAttrib("v"), "\"x' <>");
    EXPECT_EQ(xml.GetData(), "&AB\xE4\xB8\xAD<raw>&amp;");
    EXPECT_EQ(xml.GetAttrib("missing"), "");
}

TEST(MarkupParse, TrailingZeroBytesAreNotPartOfTheText)
{
    const char reply[] = "<CHANNEL_COUNT>4</CHANNEL_COUNT>";
    CMarkupSTL xml;
    xml.SetDoc(reply, sizeof(reply)); // with the terminating zero
    ASSERT_TRUE(xml.FindElem("CHANNEL_COUNT"));
    EXPECT_EQ(xml.GetData(), "4");
    // The length still counts the zero that parsing ignored.
    EXPECT_EQ(xml.GetDocLength(), sizeof(reply));
}

TEST(MarkupDocument, KeepsBinaryBytesUntilAnEdit)
{
    std::string bytes;
    // The first byte is zero, so a copy that relied on a terminator would come out empty.
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    CMarkupSTL xml;
    xml.SetDoc(bytes.data(), bytes.size());
    EXPECT_FALSE(xml.FindElem());
    EXPECT_EQ(xml.GetDoc(), bytes);
    EXPECT_EQ(xml.GetDocLength(), 256u);

    // Copy construction and assignment must both carry the full length, also for a text that did
    // not parse.
    CMarkupSTL copy(xml);
    EXPECT_EQ(copy.GetDoc(), bytes);
    CMarkupSTL assigned;
    assigned = xml;
    EXPECT_EQ(assigned.GetDocLength(), 256u);

    CMarkupSTL empty;
    EXPECT_EQ(empty.GetDoc(), "");
    EXPECT_FALSE(empty.FindElem());
}

TEST(MarkupNavigation, SequentialFindElemContinuesAfterTheLastFound)
{
    CMarkupSTL xml("<CHANNEL_COUNT>4</CHANNEL_COUNT><X/><SENSOR_COUNT>2</SENSOR_COUNT>"
                   "<ALARMOUT_COUNT>1</ALARMOUT_COUNT><STREAM_COUNT>3</STREAM_COUNT>");
    ASSERT_TRUE(xml.FindElem("CHANNEL_COUNT"));
    EXPECT_EQ(xml.GetData(), "4");
    // Skips X in between; a search by name passes over other elements but does not turn back.
    ASSERT_TRUE(xml.FindElem("SENSOR_COUNT"));
    EXPECT_EQ(xml.GetData(), "2");
    // Not found after the current one: the position stays.
    EXPECT_FALSE(xml.FindElem("CHANNEL_COUNT"));
    EXPECT_EQ(xml.GetTagName(), "SENSOR_COUNT");
    ASSERT_TRUE(xml.FindElem("STREAM_COUNT"));
    EXPECT_EQ(xml.GetData(), "3");
    EXPECT_FALSE(xml.FindElem());
    xml.ResetPos();
    // An empty name matches any element, as the call without a name does.
    ASSERT_TRUE(xml.FindElem(""));
    EXPECT_EQ(xml.GetTagName(), "CHANNEL_COUNT");
}

TEST(MarkupNavigation, FindIndexElemCountsOnlyThatName)
{
    CMarkupSTL xml("<ITEM RES=\"D1\"/><OTHER/><ITEM RES=\"CIF\"/><ITEM RES=\"QCIF\"/>");
    // The cases run on one object in this order. Index 2 followed by 1 shows that counting starts
    // from the beginning and not from the current element. Index 3 and -1 fail and leave the
    // position on CIF, and OTHER does not use up an index.
    struct {
        int index;
        bool found;
        const char* res;
    } cases[] = {{0, true, "D1"}, {2, true, "QCIF"}, {1, true, "CIF"}, {3, false, "CIF"}, {-1, false, "CIF"}};
    for (const auto& c : cases) {
        EXPECT_EQ(xml.FindIndexElem("ITEM", c.index), c.found) << c.index;
        EXPECT_EQ(xml.GetAttrib("RES"), c.res) << c.index;
    }
}

TEST(MarkupNavigation, IntoAndOutOfElements)
{
    CMarkupSTL xml("<sysConfig><resumeCfg><path>/a</path><flag>1</flag></resumeCfg><x/></sysConfig>");
    // Nothing is current yet, so there is no element to enter.
    EXPECT_FALSE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("sysConfig"));
    EXPECT_EQ(xml.GetData(), ""); // has child elements
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("resumeCfg"));
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("flag"));
    EXPECT_EQ(xml.GetData(), "1");
    // Leaving makes the parent current again, which is why the next FindElem goes on to its
    // sibling x and not back to the first child.
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(xml.GetTagName(), "resumeCfg");
    ASSERT_TRUE(xml.FindElem());
    EXPECT_EQ(xml.GetTagName(), "x");
    ASSERT_TRUE(xml.OutOfElem());
    EXPECT_EQ(xml.GetTagName(), "sysConfig");
    // The position is at the top level already.
    EXPECT_FALSE(xml.OutOfElem());
}

TEST(MarkupNavigation, CopyKeepsThePosition)
{
    CMarkupSTL xml("<a><b>1</b><c>2</c></a>");
    ASSERT_TRUE(xml.FindElem("a"));
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("c"));
    CMarkupSTL copy(xml);
    // The current element and its level both come along: the copy can read c and also step out to
    // a.
    EXPECT_EQ(copy.GetTagName(), "c");
    EXPECT_EQ(copy.GetData(), "2");
    ASSERT_TRUE(copy.OutOfElem());
    EXPECT_EQ(copy.GetTagName(), "a");
    // The copy is deep: editing it leaves the original alone.
    ASSERT_TRUE(copy.SetAttrib("k", "v"));
    EXPECT_EQ(xml.GetDoc(), "<a><b>1</b><c>2</c></a>");
    EXPECT_EQ(copy.GetDoc(), "<a k=\"v\"><b>1</b><c>2</c></a>");
}

TEST(MarkupWriting, BuildsADocumentFromScratch)
{
    CMarkupSTL xml;
    ASSERT_TRUE(xml.AddElem("ERROR_CODE", "536870945"));
    EXPECT_EQ(xml.GetDoc(), "<ERROR_CODE>536870945</ERROR_CODE>");
    EXPECT_TRUE(xml.IsWellFormed());

    CMarkupSTL tree;
    ASSERT_TRUE(tree.AddElem("ROOT"));
    ASSERT_TRUE(tree.SetAttrib("ver", "1"));
    // Adding a child leaves ROOT current, so A and B become siblings under it. The position inside
    // moves to the newest child, and IntoElem therefore lands on B, ready for SetData.
    ASSERT_TRUE(tree.AddChildElem("A", "1"));
    ASSERT_TRUE(tree.AddChildElem("B"));
    ASSERT_TRUE(tree.IntoElem());
    EXPECT_EQ(tree.GetTagName(), "B");
    ASSERT_TRUE(tree.SetData("2"));
    EXPECT_EQ(tree.GetDoc(), "<ROOT ver=\"1\"><A>1</A><B>2</B></ROOT>");
    // A space, an empty name and a leading digit are not valid in an element name; AddElem refuses
    // them rather than write a text that could not be parsed again.
    EXPECT_FALSE(tree.AddElem("bad name"));
    EXPECT_FALSE(tree.AddElem(""));
    EXPECT_FALSE(tree.AddElem("1x"));
}

TEST(MarkupWriting, AddsASiblingAfterTheFirstElementOfAReply)
{
    CMarkupSTL xml("<CHANNEL_COUNT>4</CHANNEL_COUNT>\n<SENSOR_COUNT>2</SENSOR_COUNT>");
    ASSERT_TRUE(xml.FindElem());
    // Goes in behind the current element, not at the end of the document.
    ASSERT_TRUE(xml.AddElem("DEVICE_TYPE", "258"));
    // The line break between the original elements is gone, since an edit writes the text anew
    // from the elements.
    EXPECT_EQ(xml.GetDoc(), "<CHANNEL_COUNT>4</CHANNEL_COUNT><DEVICE_TYPE>258</DEVICE_TYPE><SENSOR_COUNT>2</SENSOR_COUNT>");
    CMarkupSTL back(xml.GetDoc().c_str());
    EXPECT_EQ(TopLevelNames(back), (std::vector<std::string>{"CHANNEL_COUNT", "DEVICE_TYPE", "SENSOR_COUNT"}));
}

TEST(MarkupWriting, EscapesTextsAndDropsCharactersXmlCannotCarry)
{
    CMarkupSTL xml;
    // The tab and the two-byte C3 A9 are valid and stay. The control bytes 01 and 1F, the stray FF
    // and the encoded surrogate ED A0 80 are dropped, so the text before and after them closes up.
    ASSERT_TRUE(xml.AddElem("A", "a<b>&c\x01\x1F\t\xC3\xA9\xFF\xED\xA0\x80z"));
    ASSERT_TRUE(xml.SetAttrib("q", "\"x\" & <y>\x02"));
    const std::string doc = xml.GetDoc();
    EXPECT_EQ(doc.find('\x01'), std::string::npos);
    EXPECT_EQ(doc.find('\xFF'), std::string::npos);
    // Parsing the written text again shows that the escapes are undone exactly and that the output
    // is well formed.
    CMarkupSTL back(doc.c_str());
    ASSERT_TRUE(back.FindElem("A")) << doc;
    EXPECT_EQ(back.GetData(), "a<b>&c\t\xC3\xA9z");
    EXPECT_EQ(back.GetAttrib("q"), "\"x\" & <y>");
    // Data cannot replace child elements.
    CMarkupSTL parent("<P><C/></P>");
    ASSERT_TRUE(parent.FindElem());
    // Would otherwise lose the child C.
    EXPECT_FALSE(parent.SetData("x"));
}


// The given number of elements, one inside the other, with a text in the innermost; 2 gives
// <e><e>x</e></e>.
std::string Nested(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e>";
    text += "x";
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return text;
}

TEST(MarkupCheckedParse, OptionsForOneRootDocuments)
{
    markup::ParseOptions options;
    options.singleRoot = true;
    options.keepComments = true;
    options.maxDepth = 64;
    // The limit counts the whole text and is inclusive: the tags take 7 characters, so 57 of
    // content make exactly 64 and pass, while 60 make 67 and fail.
    options.maxSize = 64;
    struct Case {
        std::string text;
        bool taken;
    } cases[] = {
        {"<r><a/><!-- c --></r>", true},
        {"<?pi x?><r/>\n", true},
        {"<r/><r/>", false},
        {"<r/>tail", false},
        {"<r/><![CDATA[x]]>", false},
        {"<r>" + std::string(60, 'x') + "</r>", false},
        {"<r>" + std::string(57, 'x') + "</r>", true},
    };
    for (const Case& c : cases) {
        pugi::xml_document tree;
        EXPECT_EQ(markup::CheckedParse(tree, c.text.data(), c.text.size(), options), c.taken) << c.text;
        // A refused text must leave the tree empty, so a caller cannot pick up half a document.
        EXPECT_EQ(!tree.first_child().empty(), c.taken) << c.text;
    }
    pugi::xml_document tree;
    const std::string kept = "<r><!-- c --><a/></r>";
    // The same tree is used for both parses, and the second has to replace what the first left.
    ASSERT_TRUE(markup::CheckedParse(tree, kept.data(), kept.size(), options));
    EXPECT_EQ(tree.child("r").first_child().type(), pugi::node_comment);
    // Processing instructions are dropped.
    const std::string pi = "<r><?pi x?><a/></r>";
    ASSERT_TRUE(markup::CheckedParse(tree, pi.data(), pi.size(), options));
    EXPECT_STREQ(tree.child("r").first_child().name(), "a");
}

TEST(MarkupCheckedParse, NestingLimitCountsTheRootAsLevelOne)
{
    markup::ParseOptions options;
    options.maxDepth = 64;
    // 63, 64 and 65 surround the limit; 5000 shows that far deeper input is refused in the same
    // way.
    for (int levels : {1, 63, 64, 65, 5000}) {
        const std::string text = Nested(levels);
        pugi::xml_document tree;
        EXPECT_EQ(markup::CheckedParse(tree, text.data(), text.size(), options), levels <= 64) << levels;
    }
    // Siblings after a deep branch are still checked at their own level.
    const std::string text = "<r>" + Nested(63) + "<b/></r>";
    pugi::xml_document tree;
    EXPECT_TRUE(markup::CheckedParse(tree, text.data(), text.size(), options));
}

TEST(MarkupTopElement, ReadsByNameInAnyOrder)
{
    // The spaces around 1 check that a number may be padded.
    CMarkupSTL xml("<PTZEnable>0</PTZEnable><nofunc>p:pp:</nofunc><AUDIO> 1 </AUDIO><X>-7</X>");
    std::string data;
    int value = 99;
    ASSERT_TRUE(xml.GetTopElemData("nofunc", data));
    EXPECT_EQ(data, "p:pp:");
    // The earlier element is found after a later one.
    EXPECT_TRUE(xml.GetTopElemInt("PTZEnable", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(xml.GetTopElemInt("AUDIO", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(xml.GetTopElemInt("X", value));
    EXPECT_EQ(value, -7);
    // Set again so that the failed read below can be seen to leave the caller's value alone.
    value = 99;
    EXPECT_FALSE(xml.GetTopElemInt("Missing", value));
    EXPECT_EQ(value, 99);
    // Unlike in FindElem, an empty name matches nothing here.
    EXPECT_FALSE(xml.GetTopElemData("", data));

    // A nested element of that name is not a top-level one.
    CMarkupSTL nested("<A><nofunc>x</nofunc></A>");
    EXPECT_FALSE(nested.GetTopElemData("nofunc", data));
}

TEST(MarkupTopElement, NumbersThatAreNotSigned32BitReadZero)
{
    // Both ends of the range are covered, and one past the upper end reads 0 instead of wrapping.
    // The lowest value is written as a subtraction because 2147483648 does not fit an int literal.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"<N>2147483647</N>", 2147483647},
        {"<N>-2147483648</N>", -2147483647 - 1},
        {"<N>2147483648</N>", 0},
        {"<N>99999999999999999999</N>", 0},
        {"<N>12ab</N>", 0},
        {"<N></N>", 0},
        {"<N>-</N>", 0},
        {"<N>+5</N>", 5},
    };
    for (const auto& c : cases) {
        CMarkupSTL xml(c.text);
        // Starts at 42 so that a zero must have been written by the call.
        int value = 42;
        // The call reports that the element exists, not that its text is a number; a caller cannot
        // tell a bad number from a real 0.
        EXPECT_TRUE(xml.GetTopElemInt("N", value)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
