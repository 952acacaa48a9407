#include "tests/corvane/devicexml/DocTestSupport.h"

#include <gtest/gtest.h>

using XML_DEVICE_INFO::CXmlParse;

namespace {

QString Nested(int levels)
{
    // The root is the first level.
    QString text = "<device_config_info>";
    for (int i = 1; i < levels; ++i)
        text += "<e>";
    text += "x";
    for (int i = 1; i < levels; ++i)
        text += "</e>";
    return text + "</device_config_info>";
}

QString OfSize(int bytes)
{
    const QString head = "<device_config_info><name>";
    const QString tail = "</name></device_config_info>";
    return head + QString(bytes - head.size() - tail.size(), 'a') + tail;
}

TEST(DeviceXmlHostileInput, RefusedTextsLeaveTheDocumentEmpty)
{
    const int limit = static_cast<int>(CXmlParse::MaxTextSize);
    const QString full = doctest::Reply("<channels><channel index=\"0\"><name>YWJj</name></channel></channels>");
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"internal entity", "<!DOCTYPE d [<!ENTITY e \"boom\">]><device_config_info>&e;</device_config_info>"},
        {"doctype alone", "<!DOCTYPE device_config_info><device_config_info/>"},
        {"undeclared entity", "<device_config_info>&nbsp;</device_config_info>"},
        {"entity in an attribute", "<device_config_info a=\"&e;\"/>"},
        {"two roots", "<device_config_info/><device_config_info/>"},
        {"text after the root", "<device_config_info/>tail"},
        {"element after the root", "<device_config_info/><x/>"},
        {"NUL", QString("<device_config_info>a") + QChar(0) + "b</device_config_info>"},
        {"one byte over the limit", OfSize(limit + 1)},
        {"65 levels", Nested(65)},
        {"100000 levels", Nested(100000)},
        {"empty", ""},
        {"blank", "  \n "},
        {"truncated", full.left(full.size() - 1)},
        {"truncated in a tag", full.left(40)},
        {"truncated in an attribute", "<device_config_info><channels><channel index=\"0"},
        {"numeric reference to NUL", "<device_config_info>&#0;</device_config_info>"},
        {"control character", QString("<device_config_info>a") + QChar(1) + "</device_config_info>"},
    };
    for (const auto& c : cases) {
        CXmlParse xml;
        // A loaded document is emptied by the refused one.
        xml.LoadXml(full);
        EXPECT_FALSE(xml.LoadXml(c.text)) << c.what;
        EXPECT_TRUE(xml.GetRootEment().isNull()) << c.what;
        EXPECT_EQ(xml.GetXml(), QString()) << c.what;
        QString name = "unchanged";
        EXPECT_EQ(xml.GetNameByChNum(0, name), 0) << c.what;
        EXPECT_EQ(name, "unchanged") << c.what;
        EXPECT_EQ(xml.GetChannelNum(), 0) << c.what;
    }
}

TEST(DeviceXmlHostileInput, TakenTexts)
{
    const int limit = static_cast<int>(CXmlParse::MaxTextSize);
    const struct {
        const char* what;
        QString text;
        const char* nameText;
    } cases[] = {
        {"64 levels", Nested(64), nullptr},
        {"exactly the limit", OfSize(limit), nullptr},
        {"comments", "<!-- a --><device_config_info><!-- b --><name>n</name></device_config_info><!-- c -->", "n"},
        {"CDATA", "<device_config_info><name><![CDATA[a<b]]></name></device_config_info>", "a<b"},
        {"numeric references", "<device_config_info><name>&#65;&#x42;&amp;&lt;</name></device_config_info>", "AB&<"},
        {"declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device_config_info><name>d</name></device_config_info>\n",
         "d"},
        {"non-ASCII", QString::fromUtf8("<device_config_info><name>\xE4\xB8\xAD</name></device_config_info>"),
         "\xE4\xB8\xAD"},
    };
    for (const auto& c : cases) {
        CXmlParse xml;
        EXPECT_TRUE(xml.LoadXml(c.text)) << c.what;
        EXPECT_FALSE(xml.GetRootEment().isNull()) << c.what;
        if (c.nameText) {
            EXPECT_EQ(xml.GetSingleNodeText("name"), QString::fromUtf8(c.nameText)) << c.what;
        }
        // What the wrapper writes loads again (the indent makes a text at the limit longer).
        CXmlParse again;
        if (c.text.size() < limit / 2) {
            EXPECT_TRUE(again.LoadXml(xml.GetXml())) << c.what;
        }
    }
}

TEST(DeviceXmlHostileInput, NumbersThatOverflowReadZero)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<device_channel_num>2147483648</device_channel_num>"
                                      "<device_sensor_num>-2147483649</device_sensor_num>"
                                      "<device_alarmout_num>99999999999999999999</device_alarmout_num>"
                                      "<time_zone>2147483647</time_zone>",
                                      "product_type=\"0x10\""));
    EXPECT_EQ(xml.GetChannelNum(), 0);
    EXPECT_EQ(xml.GetSensorNum(), 0);
    EXPECT_EQ(xml.GetAlarmOutNum(), 0);
    EXPECT_EQ(xml.GetTimeZone(), 2147483647);
    EXPECT_EQ(xml.GetProductType(), 0);
}

} // namespace
