/*
 * Covers the parts of CXmlParse on which reading and writing a reply rest: the life of the
 * document, loading and saving, channel lookup, node and attribute access, id lists, ranges and
 * Base64. Tests make their own parsers, fill them by doctest::Load or CreateDocument, and check
 * the outcome through getters, GetXml or DOM handles. A parser holds one document at a time; a
 * failed load leaves it empty, while CreateDocument refuses to run until the old document is
 * released.
 */
#include "tests/corvane/devicexml/DocTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using XML_DEVICE_INFO::CXmlParse;
using XML_DEVICE_INFO::IdValueList;
using XML_DEVICE_INFO::_ID_VALUE_;

namespace {

const QString kMissing = QStringLiteral("node is not exist !");

IdValueList Entries(std::initializer_list<std::pair<int, const char*>> entries)
{
    IdValueList list;
    for (const auto& e : entries)
        list.push_back(_ID_VALUE_{e.first, QString::fromUtf8(e.second)});
    return list;
}

TEST(DeviceXmlCore, RequestSkeletonAndSerialisedForm)
{
    CXmlParse xml;
    EXPECT_EQ(xml.GetXml(), QString());
    EXPECT_TRUE(xml.GetRootEment().isNull());
    xml.SetCommonParamer(); // nothing on an empty document
    EXPECT_EQ(xml.GetXml(), QString());

    ASSERT_TRUE(xml.CreateDocument("device_config_info"));
    xml.SetCommonParamer();
    const QString text = xml.GetXml();
    EXPECT_SAME_DOC(text, "<device_config_info dev_type=\"\" product_type=\"\" device_alarmout_num=\"\">"
                          "<sensor_num/><device_channel_num/></device_config_info>");
    // Empty texts are written as an opening and a closing tag, one space of indent, no declaration.
    EXPECT_TRUE(text.contains("\n <sensor_num></sensor_num>\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("<device_channel_num></device_channel_num>"));
    EXPECT_FALSE(text.contains("<?xml"));

    // A second create changes nothing; after a release it works again.
    EXPECT_FALSE(xml.CreateDocument("other"));
    EXPECT_EQ(xml.GetRootEment().tagName(), "device_config_info");
    xml.ReleaseDocument();
    EXPECT_EQ(xml.GetXml(), QString());
    EXPECT_TRUE(xml.CreateDocument("device_config_info"));
}

TEST(DeviceXmlCore, LoadEmptiesTheDocumentFirst)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<device_channel_num>4</device_channel_num>"));
    EXPECT_EQ(xml.GetSingleNodeText("device_channel_num"), "4");
    doctest::Load(xml, doctest::Reply("<name>x</name>"));
    EXPECT_EQ(xml.GetSingleNodeText("device_channel_num"), kMissing);
    // A failed parse does not bring the former document back: the root is null, and name, loaded
    // before, reads as missing.
    EXPECT_FALSE(xml.LoadXml("not xml"));
    EXPECT_TRUE(xml.GetRootEment().isNull());
    EXPECT_EQ(xml.GetSingleNodeText("name"), kMissing);
    EXPECT_EQ(xml.GetXml(), QString());
    // A created document is replaced by a load as well.
    CXmlParse created;
    created.CreateDocument("device_config_info");
    EXPECT_FALSE(created.LoadXml("<a>"));
    EXPECT_TRUE(created.GetRootEment().isNull());
}

TEST(DeviceXmlCore, SaveWritesAnOwnerOnlyFileThatLoadsAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("reply.xml");
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<channels><channel index=\"0\"><name>YWJj</name></channel></channels>"));
    ASSERT_TRUE(xml.Save(path));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Masking with 0777 removes the file type bits and leaves the permissions: read and write for
    // the owner, nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is indented by four spaces a level, so channel, two levels below the root, has
    // eight, whereas GetXml uses one space a level.
    EXPECT_TRUE(file.readAll().contains("\n        <channel index=\"0\">"));
    file.close();

    CXmlParse again;
    ASSERT_TRUE(again.load(path));
    EXPECT_SAME_DOC(again.GetXml(), xml.GetXml());
    // A file that cannot be read empties the parser just as bad XML does, so the document loaded
    // before is gone.
    EXPECT_FALSE(again.load(dir.filePath("missing.xml")));
    EXPECT_TRUE(again.GetRootEment().isNull());
    EXPECT_FALSE(xml.Save(dir.filePath("no/such/dir.xml")));
}

TEST(DeviceXmlCore, ChannelLookupByIndex)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<channels><!-- c --><block>first</block>"
                                      "<channel index=\"2\">two</channel><channel index=\"0\">zero</channel>"
                                      "<channel index=\"1\">one</channel><channel index=\"2\">again</channel>"
                                      "</channels>"));
    // Channel 0 is the first element child whatever its tag or index, so it gives first and not
    // zero. Other numbers are matched by the index attribute, and the first of two equal ones
    // wins: 2 gives two, not again. Unused and negative numbers give a null node.
    const struct {
        int number;
        const char* text;
    } cases[] = {{0, "first"}, {1, "one"}, {2, "two"}, {3, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        const QDomNode n = xml.GetChannelNode(c.number, "channels", "channel");
        if (!c.text) {
            EXPECT_TRUE(n.isNull()) << c.number;
        } else {
            EXPECT_EQ(xml.GetNodeText(n), c.text) << c.number;
        }
    }
    EXPECT_TRUE(xml.GetChannelNode(0, "sensors", "sensor").isNull());
    CXmlParse empty;
    EXPECT_TRUE(empty.GetChannelNode(0, "channels", "channel").isNull());
}

TEST(DeviceXmlCore, PrimitiveReadersAndWriters)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<a x=\"1\" y=\"\" n=\"YWJj\">t<b>u</b></a><c/>"));
    QDomElement a = xml.GetDOMElementPtr("a");
    EXPECT_EQ(xml.GetAttrValueByAttrName(a, "x"), "1");
    EXPECT_EQ(xml.GetAttrValueByAttrName(a, "y"), "");
    EXPECT_EQ(xml.GetAttrValueByAttrName(a, "z"), kMissing);
    EXPECT_EQ(xml.GetAttrValueByAttrName(QDomNode(), "x"), kMissing);
    EXPECT_EQ(xml.GetAttrValueByAttrNameEx(a, "n"), "abc");
    EXPECT_EQ(xml.GetAttrValueByAttrNameEx(a, "z"), kMissing);
    // Text of nested elements is joined in: t and the u inside b give tu.
    EXPECT_EQ(xml.GetNodeText(a), "tu");
    EXPECT_EQ(xml.GetNodeText(QDomNode()), kMissing);
    EXPECT_EQ(xml.GetNodeTextEx(QDomNode()), kMissing);
    EXPECT_EQ(xml.GetNodeTextEx(xml.GetDOMElementPtr("c")), "");

    // A key already in the map keeps its value, so x stays old while y and n are added.
    QMap<QString, QString> attributes{{"x", "old"}};
    xml.GetNodeAttributeInfo(a, attributes);
    EXPECT_EQ(attributes, (QMap<QString, QString>{{"x", "old"}, {"y", ""}, {"n", "YWJj"}}));

    // SetAttrByNode changes only an attribute that is there; AddAttribute creates.
    xml.SetAttrByNode(a, "z", "9");
    EXPECT_FALSE(a.hasAttribute("z"));
    xml.SetAttrByNode(a, "x", "2");
    EXPECT_EQ(a.attribute("x"), "2");
    EXPECT_TRUE(xml.AddAttribute(a, "z", "9"));
    EXPECT_EQ(a.attribute("z"), "9");
    EXPECT_FALSE(xml.AddAttribute(QDomElement(), "z", "9"));
    // The missing-node text is never written.
    xml.SetAttrByNode(a, "x", kMissing);
    EXPECT_EQ(a.attribute("x"), "2");

    // SetNodeText replaces an element's empty text, appends to an empty element.
    QDomElement added = xml.AddElement(xml.GetRootEment(), "d", "");
    xml.SetNodeText(added, "v");
    EXPECT_EQ(added.childNodes().count(), 1);
    EXPECT_EQ(added.text(), "v");
    QDomElement c = xml.GetDOMElementPtr("c");
    xml.SetNodeText(c, "w");
    EXPECT_EQ(c.text(), "w");
    xml.SetNodeText(c, kMissing);
    EXPECT_EQ(c.text(), "w");
    EXPECT_TRUE(xml.AddElement(QDomElement(), "e", "x").isNull());
}

TEST(DeviceXmlCore, ChoicesAndRanges)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<f sel=\"1\"><item id=\"0\">A</item><!-- x --><item id=\"1\">B</item>"
                                      "<item>C</item><item id=\"z\">D</item></f>"));
    // The list is appended to, and ids that are absent or not numeric become 0, so it may hold 0
    // several times.
    IdValueList list = Entries({{7, "kept"}});
    xml.GetChildNodeIDValues(xml.GetDOMElementPtr("f"), list);
    EXPECT_EQ(list, Entries({{7, "kept"}, {0, "A"}, {1, "B"}, {0, "C"}, {0, "D"}}));
    xml.GetChildNodeIDValues(QDomNode(), list);
    EXPECT_EQ(list.size(), 5u);

    // A map takes the first entry for an id: the existing 1 stays old, and of the three items that
    // come out as 0 only A is kept.
    std::map<int, QString> map{{1, "old"}};
    xml.GetChildNodeIDValues(xml.GetDOMElementPtr("f"), map);
    EXPECT_EQ(map, (std::map<int, QString>{{0, "A"}, {1, "old"}}));

    // Both ends are included, and a low end above the high one gives nothing. The missing-node
    // text at either end also gives nothing, while other text that is not a number counts as 0, so
    // x to 1 gives 0 and 1.
    const struct {
        QString low, high;
        IdValueList expected;
    } ranges[] = {
        {"1", "3", Entries({{1, "1"}, {2, "2"}, {3, "3"}})},
        {"5", "5", Entries({{5, "5"}})},
        {"3", "1", {}},
        {kMissing, "3", {}},
        {"1", kMissing, {}},
        {"-2", "-1", Entries({{-2, "-2"}, {-1, "-1"}})},
        {"x", "1", Entries({{0, "0"}, {1, "1"}})},
    };
    for (const auto& r : ranges) {
        IdValueList got = Entries({{9, "front"}});
        xml.InitialTimeListByMinMax(r.low, r.high, got);
        IdValueList expected = Entries({{9, "front"}});
        expected.insert(expected.end(), r.expected.begin(), r.expected.end());
        EXPECT_EQ(got, expected) << r.low.toStdString() << ".." << r.high.toStdString();
    }
    // A device range is bounded, and the top of the integers ends the loop.
    IdValueList huge;
    // 2147483647 - 2147483600 + 1 = 48. The high end is the largest int, so an int counter stepped
    // past it would overflow.
    xml.InitialTimeListByMinMax("2147483600", "2147483647", huge);
    EXPECT_EQ(huge.size(), 48u);
    EXPECT_EQ(huge.back().id, 2147483647);
    huge.clear();
    // The full int range would be 2^32 entries; the list stops at MaxRangeEntries however wide the
    // range in a reply is.
    xml.InitialTimeListByMinMax("-2147483648", "2147483647", huge);
    EXPECT_EQ(huge.size(), static_cast<size_t>(CXmlParse::MaxRangeEntries));
}

TEST(DeviceXmlCore, Base64Table)
{
    // Whitespace and characters outside the alphabet are skipped, and the first padding sign after
    // data ends the input, so YWI=Yw== gives ab. Missing padding is accepted, but a lone last
    // character carries too few bits for a byte and is dropped. Decoded text stops at a zero byte,
    // which cuts YQBi after a, and the invalid UTF-8 byte in /w== turns into the replacement
    // character.
    const struct {
        const char* in;
        const char* out;
    } decode[] = {
        {"", ""},
        {"YWJj", "abc"},
        {"YW Jj", "abc"},
        {"YW\r\nJj\n", "abc"},
        {"YWI=", "ab"},
        {"YWI=Yw==", "ab"},
        {"Y*W#J!j", "abc"},
        {"YWJjZA", "abcd"},
        {"YWJjZ", "abc"},
        {"YQBi", "a"},
        {"5Lit5paH", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"/w==", "\xEF\xBF\xBD"},
        {"====", ""},
    };
    for (const auto& c : decode)
        EXPECT_EQ(CXmlParse::Base64CoderToQString(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // Text is cut at a null character before encoding, so only a remains of the fifth case. The
    // last case has no fixed result; it checks that 100 characters give no line break.
    const struct {
        QString in;
        const char* out;
    } encode[] = {
        {"", ""},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"), "5Lit5paH"},
        {QString("a") + QChar(0) + "b", "YQ=="},
        {QString(100, 'x'), nullptr},
    };
    for (const auto& c : encode) {
        const QString got = CXmlParse::QStringToSBase64Coder(c.in);
        if (c.out) {
            EXPECT_EQ(got, c.out) << c.in.toStdString();
        }
        EXPECT_FALSE(got.contains('\n'));
        // left(-1) returns the whole string, so the round trip is compared in full unless the
        // input has a null character, where the comparison stops.
        EXPECT_EQ(CXmlParse::Base64CoderToQString(got), c.in.left(c.in.indexOf(QChar(0)) < 0 ? -1 : c.in.indexOf(QChar(0))));
    }
}

TEST(DeviceXmlCore, ChannelNameItem)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<channels name_max_len=\"32\"><channel index=\"0\"><name>YWJj</name></channel>"
                                      "<channel index=\"1\"/></channels>"));
    QString name = "before";
    // The return value is name_max_len, also when the block has no name and the missing-node text
    // is delivered. Without a block it is 0 and name stays as it was, so check for 0 before using
    // the text.
    EXPECT_EQ(xml.GetNameByChNum(0, name), 32);
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(xml.GetNameByChNum(1, name), 32);
    EXPECT_EQ(name, kMissing);
    name = "before";
    EXPECT_EQ(xml.GetNameByChNum(5, name), 0);
    EXPECT_EQ(name, "before");

    const QString chinese = QString::fromUtf8("\xE9\x80\x9A\xE9\x81\x93 1");
    xml.SetNameByChNum(0, chinese);
    EXPECT_EQ(xml.GetNameByChNum(0, name), 32);
    EXPECT_EQ(name, chinese);
    EXPECT_EQ(xml.GetNodeText(xml.GetChannelNode(0, "channels", "channel").firstChildElement("name")),
              CXmlParse::QStringToSBase64Coder(chinese));
    xml.SetNameByChNum(0, "abc");
    EXPECT_EQ(xml.GetNodeText(xml.GetChannelNode(0, "channels", "channel").firstChildElement("name")), "YWJj");
    // No name element, no block, or the missing-node text: nothing is written.
    xml.SetNameByChNum(1, "x");
    xml.SetNameByChNum(7, "x");
    xml.SetNameByChNum(0, kMissing);
    EXPECT_SAME_DOC(xml.GetXml(), doctest::Reply("<channels name_max_len=\"32\"><channel index=\"0\"><name>YWJj</name>"
                                                 "</channel><channel index=\"1\"/></channels>"));
}

TEST(DeviceXmlCore, CommentsAreKeptForTheSave)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<!-- a --><x><![CDATA[<raw>]]></x><?pi skip?>"));
    const QString text = xml.GetXml();
    EXPECT_TRUE(text.contains("<!-- a -->"));
    // Processing instructions do not survive, while comments do. The search covers the entire
    // text, so no element name in it may contain these two letters.
    EXPECT_FALSE(text.contains("pi"));
    EXPECT_EQ(xml.GetSingleNodeText("x"), "<raw>");
}

} // namespace
