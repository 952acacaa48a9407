/*
 * Feeds small device replies to CXmlParse and checks what its getters return and what its setters
 * leave in the document. A test loads a body through doctest::Load and doctest::Reply, reads it,
 * then writes and either reads again or compares the whole text with EXPECT_SAME_DOC. Three states
 * are kept apart, because the defaults differ between them: a parser without a document, a loaded
 * reply that lacks the element, and a reply that has it. The tests share no parser, so they can
 * run in any order.
 */
#include "tests/corvane/devicexml/DocTestSupport.h"

#include <gtest/gtest.h>

using namespace XML_DEVICE_INFO;

namespace {

// Text getters return this literal in place of a value they cannot find, so callers must compare
// against it rather than test for an empty string. The wording, with its space before the
// exclamation mark, is part of what is checked.
const QString kMissing = QStringLiteral("node is not exist !");

TEST(DeviceXmlIdentity, KindAndCounts)
{
    // Type 0 is a real answer (ipc), so an unknown type has to be -1. The third row shows that the
    // match is case-sensitive, "DVR" giving -1, and that counts come from the child elements of
    // the first two rows: the same figure as an attribute, or under the tag sensor_num, still
    // counts as 0.
    const struct {
        const char* attributes;
        const char* children;
        int type, channels, sensors, outputs;
    } cases[] = {
        {"dev_type=\"dvr\"", "<device_channel_num>8</device_channel_num>", 1, 8, 0, 0},
        {"dev_type=\"ipc\"", "<device_sensor_num>4</device_sensor_num><device_alarmout_num>2</device_alarmout_num>", 0, 0,
         4, 2},
        {"dev_type=\"DVR\" device_alarmout_num=\"3\"", "<sensor_num>5</sensor_num>", -1, 0, 0, 0},
        {"", "", -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CXmlParse xml;
        doctest::Load(xml, doctest::Reply(c.children, c.attributes));
        EXPECT_EQ(xml.GetDeviceType(), c.type) << c.attributes;
        EXPECT_EQ(xml.GetChannelNum(), c.channels) << c.children;
        EXPECT_EQ(xml.GetSensorNum(), c.sensors) << c.children;
        EXPECT_EQ(xml.GetAlarmOutNum(), c.outputs) << c.children;
    }
    CXmlParse empty;
    EXPECT_EQ(empty.GetDeviceType(), -1);
}

TEST(DeviceXmlIdentity, NameNumberAndClients)
{
    // Without a document the name and the range keep what the caller put in, which is why they
    // start with recognisable values. Note the two defaults: the ID comes back empty, the user
    // number as kMissing.
    CXmlParse empty;
    QString name = "kept";
    int low = 7, high = 8;
    EXPECT_EQ(empty.GetDeviceName(name), 0);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(empty.GetDeviceID(low, high), QString());
    EXPECT_EQ(empty.GetUserNumber(low, high), kMissing);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 8);

    CXmlParse xml;
    // Two characters of three UTF-8 bytes each, so a name whose bytes were decoded as Latin-1 on
    // the way through Base64 would not compare equal.
    const QString chinese = QString::fromUtf8("\xE5\xA4\xA7\xE9\x97\xA8");
    doctest::Load(xml, doctest::Reply("<name max_len=\"32\">" + CXmlParse::QStringToSBase64Coder(chinese) +
                                      "</name><id min=\"1\" max=\"999\">12</id><max_client_num>5</max_client_num>"));
    // The return value is the max_len attribute, not a success code; the decoded name arrives
    // through the parameter.
    EXPECT_EQ(xml.GetDeviceName(name), 32);
    EXPECT_EQ(name, chinese);
    xml.SetDeviceName("Gate 2");
    // Still 32 after the write: the setter replaces the text and leaves the attribute alone.
    EXPECT_EQ(xml.GetDeviceName(name), 32);
    EXPECT_EQ(name, "Gate 2");
    EXPECT_EQ(xml.GetDeviceID(low, high), "12");
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 999);
    xml.SetDeviceID(40);
    EXPECT_EQ(xml.GetDeviceID(low, high), "40");
    EXPECT_EQ(xml.GetUserNumber(low, high), "5");
    // max_client_num has no min or max, so both bounds are overwritten with 0. The 1 and 999 read
    // for the ID must not survive into this answer.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    xml.SetUserNum(3);
    EXPECT_EQ(xml.GetUserNumber(low, high), "3");

    CXmlParse bare;
    doctest::Load(bare, doctest::Reply(""));
    EXPECT_EQ(bare.GetDeviceName(name), 0);
    // Unlike the parser without a document above, a loaded reply that lacks the element overwrites
    // the name with kMissing.
    EXPECT_EQ(name, kMissing);
    // What was read as missing is never written back.
    bare.SetDeviceName(name);
    EXPECT_EQ(bare.GetAuthorization(), kMissing);
    bare.SetAuthorization("on");
    bare.SetRecRecycle("on");
    bare.SetTimeZone(3);
    // None of the four setters may create the element it writes to, so the reply is still the
    // empty one.
    EXPECT_SAME_DOC(bare.GetXml(), doctest::Reply(""));
}

TEST(DeviceXmlIdentity, Choices)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<video_format><item id=\"1\">PAL</item><item id=\"2\">NTSC</item></video_format>"
                                      "<vga_resolution><item id=\"1\">800x600</item></vga_resolution>"
                                      "<date_format><item id=\"0\">YY-MM-DD</item></date_format>"
                                      "<hour_format sel=\"1\"><item id=\"0\">12hour</item><item id=\"1\">24hour</item>"
                                      "</hour_format>"));
    IdValueList list;
    // The element exists but carries no sel, so the choice is reported as missing while the list
    // is filled all the same.
    EXPECT_EQ(xml.GetVideoFormat(list), kMissing);
    EXPECT_EQ(list.size(), 2u);
    // 2 is one of the listed ids, so sel is created. The resolution below lists id 1 alone, so
    // choosing 2 there writes nothing.
    xml.SetVideoFormat(2);
    EXPECT_EQ(xml.GetDOMElementPtr("video_format").attribute("sel"), "2");
    xml.SetResolution(2);
    EXPECT_FALSE(xml.GetDOMElementPtr("vga_resolution").hasAttribute("sel"));
    list.clear();
    // A numeric getter answers 0 when the element is there without sel, and -1 when the element
    // itself is absent, as the last parser in this test shows. Here 0 is also a listed id, so the
    // two cases cannot be told apart from the result.
    EXPECT_EQ(xml.GetDateFormat(list), 0);
    EXPECT_EQ(list.size(), 1u);
    xml.SetDateFormat(3);
    EXPECT_FALSE(xml.GetDOMElementPtr("date_format").hasAttribute("sel"));
    list.clear();
    EXPECT_EQ(xml.GetTimeFormat(list), 1);
    xml.SetTimeFormat(0);
    EXPECT_EQ(xml.GetTimeFormat(list), 0);

    xml.RemoveVideoFormat();
    list.clear();
    EXPECT_EQ(xml.GetVideoFormat(list), kMissing);
    EXPECT_TRUE(list.empty());
    xml.SetVideoFormat(1); // nothing to write into
    EXPECT_TRUE(xml.GetDOMElementPtr("video_format").isNull());

    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    EXPECT_EQ(none.GetDateFormat(list), -1);
    EXPECT_EQ(none.GetTimeFormat(list), -1);
    EXPECT_EQ(none.GetResolution(list), kMissing);
}

TEST(DeviceXmlIdentity, TimeServerBuzzerAndVersion)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(""));
    _TIME_SERVER_INFO_ server;
    server.server = "kept";
    // True although the reply has no time_server: a loaded document is enough, and the fields keep
    // their old values. The parser without a document answers false.
    EXPECT_TRUE(xml.GetTimeServerInfo(server));
    EXPECT_EQ(server.server, "kept");
    CXmlParse empty;
    EXPECT_FALSE(empty.GetTimeServerInfo(server));

    doctest::Load(xml, doctest::Reply("<time_server max_len=\"64\" char_encode=\"utf-8\">" +
                                      CXmlParse::QStringToSBase64Coder("pool.example") + "</time_server>"
                                      "<buzzer switch=\"on\"><hold_time_list_sec sel=\"20\" min=\"1\" max=\"3\">"
                                      "<item id=\"10\">10s</item><item id=\"20\">20s</item></hold_time_list_sec></buzzer>"
                                      "<version><kernel>3.1</kernel></version>",
                                      "sn=\"S1\" firmwarever=\"2.0\""));
    EXPECT_TRUE(xml.GetTimeServerInfo(server));
    EXPECT_FALSE(server.sync);
    EXPECT_EQ(server.max_len, 64);
    EXPECT_EQ(server.server, "pool.example");
    EXPECT_EQ(server.char_encode, "utf-8");
    xml.SetTimeServer("yes", "time.example");
    // The setter takes a sync value but does not add the attribute where the device sent none. The
    // server text, by contrast, is replaced in the same call, in Base64.
    EXPECT_FALSE(xml.GetDOMElementPtr("time_server").hasAttribute("sync"));
    EXPECT_EQ(xml.GetDOMElementPtr("time_server").text(), CXmlParse::QStringToSBase64Coder("time.example"));

    _DEV_BUZZER_INFO_ buzzer;
    EXPECT_TRUE(xml.GetDevBuzzerInfo(buzzer));
    EXPECT_EQ(buzzer.switch_text, "on");
    EXPECT_EQ(buzzer.hold_time_sel, 20);
    // The range and the items are merged into one list. Min 1 to max 3 gives the ids 1, 2 and 3,
    // each named by its own number, and the items add 10 and 20 with their texts.
    EXPECT_EQ(buzzer.hold_time_list,
              (IdValueList{{1, "1"}, {2, "2"}, {3, "3"}, {10, "10s"}, {20, "20s"}}));
    buzzer.switch_text = "off";
    buzzer.hold_time_sel = 10;
    xml.SetDevBuzzerInfo(buzzer);
    // A fresh structure, so the values checked next must have come from the document and not from
    // the one just written.
    _DEV_BUZZER_INFO_ again;
    xml.GetDevBuzzerInfo(again);
    EXPECT_EQ(again.switch_text, "off");
    EXPECT_EQ(again.hold_time_sel, 10);

    EXPECT_EQ(xml.GetVersionInfo(QString("kernel")), "3.1");
    // Looking up one version by name gives an empty string when it is absent, whereas the
    // structure below is filled with kMissing.
    EXPECT_EQ(xml.GetVersionInfo(QString("mcu")), "");
    _VERSION_INFO_ version;
    EXPECT_TRUE(xml.GetVersionInfo(version));
    EXPECT_EQ(version.sn, "S1");
    EXPECT_EQ(version.firmwarever, "2.0");
    EXPECT_EQ(version.mcuver, kMissing);
    EXPECT_FALSE(empty.GetVersionInfo(version));
}

// Both modes are present with opposite sel values. The XML comment between the two time points and
// the extra element after them test reading by position: a comment must not count as a point, and
// the third element must pass through a write unchanged.
const char* const kDst =
    "<daylight_saving_time><enable>off</enable>"
    "<weekmode sel=\"no\"><begin_time><month>2</month><week>1</week><day>0</day><hour hourmode=\"yes\">02:00:00</hour>"
    "</begin_time><!-- c --><end_time><month>9</month><week>5</week><day>0</day><hour>03:00:00</hour></end_time>"
    "<third><month>1</month></third></weekmode>"
    "<daymode sel=\"yes\"><begin_time>03-01 02:00:00</begin_time><end_time>10-01 03:00:00</end_time></daymode>"
    "<week_list><item id=\"1\">first</item><item id=\"5\">last</item></week_list>"
    "<time_offset_minute sel=\"60\"><item id=\"30\">30</item><item id=\"60\">60</item></time_offset_minute>"
    "</daylight_saving_time>";

TEST(DeviceXmlIdentity, DaylightSavingReadAndWrite)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply(kDst));
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(xml.GetDaylightSavingTimeInfo(dst));
    EXPECT_FALSE(dst.enable);
    EXPECT_TRUE(dst.has_weekmode);
    EXPECT_FALSE(dst.weekmode_sel);
    EXPECT_EQ(dst.week_begin.month, 2);
    EXPECT_EQ(dst.week_begin.week, 1);
    EXPECT_TRUE(dst.week_begin.hourmode);
    EXPECT_EQ(dst.week_begin.hour, "02:00:00");
    // Month 9 comes from end_time, so the comment node before it was skipped when the second point
    // was looked up.
    EXPECT_EQ(dst.week_end.month, 9);
    EXPECT_FALSE(dst.week_end.hourmode);
    EXPECT_TRUE(dst.has_daymode);
    EXPECT_EQ(dst.day_begin_time, "03-01 02:00:00");
    EXPECT_EQ(dst.week_list.size(), 2u);
    EXPECT_EQ(dst.time_offset_minute, 60);
    EXPECT_EQ(dst.time_offset_list.size(), 2u);

    dst.enable = true;
    dst.weekmode_sel = true;
    dst.week_begin.month = 3;
    dst.week_end.hour = "04:00:00";
    dst.day_end_time = "11-01 03:00:00";
    dst.time_offset_minute = 30;
    xml.SetDaylightSavingTimeInfo(dst);
    // One flag drives two attributes: selecting weekmode also turns daymode to "no". The end hour
    // gets its new text but no hourmode attribute, because the device sent none there.
    EXPECT_SAME_DOC(xml.GetXml(),
                    doctest::Reply(
                        "<daylight_saving_time><enable>on</enable>"
                        "<weekmode sel=\"yes\"><begin_time><month>3</month><week>1</week><day>0</day>"
                        "<hour hourmode=\"yes\">02:00:00</hour></begin_time><end_time><month>9</month><week>5</week>"
                        "<day>0</day><hour>04:00:00</hour></end_time><third><month>1</month></third></weekmode>"
                        "<daymode sel=\"no\"><begin_time>03-01 02:00:00</begin_time><end_time>11-01 03:00:00</end_time>"
                        "</daymode><week_list><item id=\"1\">first</item><item id=\"5\">last</item></week_list>"
                        "<time_offset_minute sel=\"30\"><item id=\"30\">30</item><item id=\"60\">60</item>"
                        "</time_offset_minute></daylight_saving_time>"));
    // The other direction: clearing the flag hands the selection back to daymode, so exactly one
    // of the two modes is marked.
    dst.weekmode_sel = false;
    xml.SetDaylightSavingTimeInfo(dst);
    EXPECT_EQ(xml.GetDOMElementPtr("daylight_saving_time").firstChildElement("daymode").attribute("sel"), "yes");
}

TEST(DeviceXmlIdentity, DaylightSavingPartsMissing)
{
    CXmlParse xml;
    doctest::Load(xml, doctest::Reply("<daylight_saving_time><weekmode><a><month>1</month></a><b/></weekmode>"
                                      "</daylight_saving_time>"));
    _DAYLIGHT_SAVING_TIME_ dst;
    ASSERT_TRUE(xml.GetDaylightSavingTimeInfo(dst));
    // The first child of weekmode is taken as the begin point whatever its name; its absent hour
    // reads as kMissing.
    EXPECT_EQ(dst.week_begin.month, 1);
    EXPECT_EQ(dst.week_begin.hour, kMissing);
    EXPECT_FALSE(dst.has_daymode);
    EXPECT_EQ(dst.day_begin_time, "01-01 00:00:00");
    EXPECT_EQ(dst.time_offset_minute, 0);
    EXPECT_TRUE(dst.time_offset_list.empty());
    // Points named otherwise are read by position but not written back.
    const QString before = xml.GetXml();
    dst.week_begin.month = 5;
    xml.SetDaylightSavingTimeInfo(dst);
    EXPECT_SAME_DOC(xml.GetXml(), before);

    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    _DAYLIGHT_SAVING_TIME_ untouched;
    untouched.time_offset_minute = 9;
    // False for a loaded reply without the element, and the structure keeps its 9.
    // GetTimeServerInfo answers true in the same situation, so the two results cannot be read
    // alike.
    EXPECT_FALSE(none.GetDaylightSavingTimeInfo(untouched));
    EXPECT_EQ(untouched.time_offset_minute, 9);
}

} // namespace
