/*
 * Loads small hand-written replies into CXmlParse and checks what its channel getters put into
 * record structs and what its setters leave in the document. Channels and Block build the XML
 * text, doctest::Load parses it, and the tests read, write and read again, or compare the
 * serialised document through EXPECT_SAME_DOC. The parser keeps its document between calls, so
 * later steps of a test depend on earlier writes. Setters aimed at a channel without a block also
 * depend on m_nTemplateChNum, which a test sets before calling them.
 */
#include "tests/corvane/devicexml/DocTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace XML_DEVICE_INFO;

namespace {

// Readers return this literal text for an absent element or attribute, which keeps it distinct
// from one that is present but empty. The spelling has to match the parser's own text exactly, or
// the comparisons below fail.
const QString kMissing = QStringLiteral("node is not exist !");

QString Channels(const QString& blocks, const QString& attributes = QString())
{
    // Both markers are filled by a single two-argument arg call, so a percent sign inside the
    // blocks is not taken for a marker. Without attributes the opening tag has no trailing space.
    return doctest::Reply(QStringLiteral("<channels%1>%2</channels>")
                              .arg(attributes.isEmpty() ? QString() : " " + attributes, blocks));
}

QString Block(int index, const QString& items)
{
    return QStringLiteral("<channel index=\"%1\">%2</channel>").arg(index).arg(items);
}

// Document order and index disagree here: position 0 holds index 1 and position 1 holds index 0.
// The first D1 entry combines a range with single items, while the second stream has no
// encode_mode, bitrate or quality.
const char* const kStreams =
    "<streams supportcopytoall=\"yes\"><group>"
    "<stream index=\"1\"><resolution sel=\"2\"><item id=\"1\" name=\"D1\"><rate_list min=\"1\" max=\"25\">"
    "<item id=\"30\">30</item><item id=\"60\">60</item></rate_list><bitrate_list><item id=\"512\">512kbps</item>"
    "</bitrate_list></item><item id=\"2\" name=\"CIF\"/></resolution><rate>25</rate>"
    "<encode_mode sel=\"1\" readonly=\"yes\"><item id=\"0\">vbr</item><item id=\"1\">cbr</item></encode_mode>"
    "<bitrate sel=\"512\"/><quality sel=\"3\"><item id=\"3\">best</item></quality></stream></group>"
    "<!-- main --><stream index=\"0\"><resolution sel=\"2\"><item id=\"1\" name=\"D1\"/><item id=\"2\" name=\"CIF\">"
    "<rate_list max=\"12\"/></item></resolution><rate>25</rate><stream_type><item id=\"0\">video</item></stream_type>"
    "</stream></streams>";

TEST(DeviceXmlStreams, PictureReadAndWrite)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, "<brightness default=\"64\" max=\"100\">50</brightness>"
                                         "<contrast>x</contrast><saturation max=\"9\">3</saturation>")));
    _IMG_INFO_ img;
    // A non-zero start value shows that the getter overwrites hue with 0 when the channel has no
    // hue element.
    img.hue = 7;
    xml.GetImgInfoByChNum(0, img);
    EXPECT_EQ(img.brightness_default, 64);
    EXPECT_EQ(img.brightness_max, 100);
    EXPECT_EQ(img.brightness, 50);
    EXPECT_EQ(img.contrast, 0);
    EXPECT_EQ(img.saturation_max, 9);
    EXPECT_EQ(img.hue, 0);
    xml.SetImgCurInfoByChNum(0, 10, 20, 30, 40);
    _IMG_INFO_ again;
    xml.GetImgInfoByChNum(0, again);
    EXPECT_EQ(again.brightness, 10);
    EXPECT_EQ(again.brightness_default, 64);
    EXPECT_EQ(again.contrast, 20);
    EXPECT_EQ(again.hue, 0); // no element to write into
    // A channel with no block is treated differently from a missing element: the getter leaves hue
    // at 5 instead of clearing it.
    _IMG_INFO_ untouched;
    untouched.hue = 5;
    xml.GetImgInfoByChNum(3, untouched);
    EXPECT_EQ(untouched.hue, 5);
}

TEST(DeviceXmlStreams, StreamsComeBackByPosition)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, kStreams)));
    std::map<int, _STREAM_INFO_> streams;
    ASSERT_TRUE(xml.GetStreamInfoByChNum(0, streams));
    ASSERT_EQ(streams.size(), 2u);
    // The map is keyed by position in the document, not by the index attribute, so key 0 holds the
    // stream with index 1. The references stay valid because streams is not changed again in this
    // test.
    const _STREAM_INFO_& sub = streams[0];
    const _STREAM_INFO_& main = streams[1];
    EXPECT_EQ(sub.index, 1);
    EXPECT_EQ(main.index, 0);
    ASSERT_EQ(sub.resolutions.size(), 2u);
    EXPECT_EQ(sub.resolutions.front().name, "D1");
    // The range 1 to 25 gives 25 rates, and the items 30 and 60 follow it, which makes 27 with 60
    // at the back.
    EXPECT_EQ(sub.resolutions.front().rates.size(), 27u);
    EXPECT_EQ(sub.resolutions.front().rates.back().id, 60);
    EXPECT_EQ(sub.resolutions.front().bitrates.front().text, "512kbps");
    EXPECT_TRUE(sub.resolutions.back().rates.empty());
    EXPECT_TRUE(main.resolutions.back().rates.empty()); // only "max"
    EXPECT_EQ(sub.encodeMode, 1);
    EXPECT_TRUE(sub.encodeModeReadOnly);
    EXPECT_EQ(sub.encodeModes.size(), 2u);
    EXPECT_EQ(sub.bitrate, 512);
    EXPECT_FALSE(sub.bitrateReadOnly);
    EXPECT_EQ(sub.quality, 3);
    EXPECT_EQ(sub.streamType, kMissing);
    EXPECT_EQ(main.streamType, kMissing); // element without "sel"
    EXPECT_EQ(main.streamTypes.size(), 1u);
    EXPECT_EQ(main.bitrate, 0);
    EXPECT_TRUE(xml.IsStreamSupportCopyToAll(0));
    EXPECT_FALSE(xml.IsSupportCustomDefBitrate(0));
    // The answer comes from the stream whose index is 0: its resolution 2 has a rate_list with max
    // 12. Resolution 1 has no rate_list there and gives 0, although the stream with index 1 lists
    // a maximum of 25 for the same id.
    EXPECT_EQ(xml.GetCHMainMinLimitRate(0, 2), 12);
    EXPECT_EQ(xml.GetCHMainMinLimitRate(0, 1), 0);

    std::map<int, _STREAM_INFO_> none;
    EXPECT_FALSE(xml.GetStreamInfoByChNum(1, none));
    EXPECT_TRUE(none.empty());
}

TEST(DeviceXmlStreams, BudgetWeightsAndCurrentUse)
{
    // Names are compared exactly, including case, so d1 and the empty name have no weight and give
    // 0. At rate 25 D1 costs 100 and CIF a quarter of that.
    const struct {
        int rate;
        const char* name;
        int used;
    } weights[] = {{25, "D1", 100}, {25, "1080P", 200}, {25, "WD1", 200}, {25, "HD1", 50},
                   {25, "720P", 50}, {25, "CIF", 25}, {25, "d1", 0}, {25, "", 0}};
    for (const auto& w : weights)
        EXPECT_EQ(CXmlParse::GetCurrentUsedRate(w.rate, w.name), w.used) << w.name;

    // The sel text picks an item by id, and that item's name sets the weight: 2 leads to CIF and
    // 25, 1 to D1 and 100. No item has id 3, and 02 does not match 2 because ids are compared as
    // text.
    const struct {
        const char* sel;
        int used;
    } channels[] = {{"2", 25}, {"1", 100}, {"3", 0}, {"02", 0}};
    for (const auto& c : channels) {
        CXmlParse xml;
        doctest::Load(xml, Channels(Block(0, QStringLiteral("<streams><stream index=\"0\"><resolution sel=\"%1\">"
                                                            "<item id=\"1\" name=\"D1\"/><item id=\"2\" name=\"CIF\"/>"
                                                            "</resolution><rate>25</rate></stream></streams>")
                                                 .arg(c.sel))));
        EXPECT_EQ(xml.GetCurCHUseRate(0), c.used) << c.sel;
        EXPECT_EQ(xml.GetCurCHUseRate(1), 0);
    }

    // All channels' use in one walk answers as the lookup by number does: blocks out of order, a
    // number given twice (the first counts), one out of range, one without streams.
    const auto main = [](const char* name, int rate) {
        return QStringLiteral("<streams><stream index=\"0\"><resolution sel=\"1\"><item id=\"1\" name=\"%1\"/>"
                              "</resolution><rate>%2</rate></stream></streams>")
            .arg(name)
            .arg(rate);
    };
    CXmlParse many;
    doctest::Load(many, Channels(Block(2, main("CIF", 10)) + Block(0, main("D1", 25)) + Block(0, main("CIF", 25)) +
                                 Block(5, main("D1", 5)) + Block(3, QString())));
    // Channel 0 counts only its first block, D1 at 25, for 100. Channel 1 has no block, channel 2
    // is CIF at 10 for 10, channel 3 has no streams, and channel 5 lies beyond the four requested.
    const std::vector<int> expected = {100, 0, 10, 0};
    EXPECT_EQ(many.GetCHsUseRates(4), expected);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(many.GetCHsUseRates(4)[size_t(ch)], many.GetCurCHUseRate(ch)) << ch;
    // With six channels requested, channel 5 is included. Use scales with the rate, so D1 at 5
    // costs 100 * 5 / 25 = 20.
    EXPECT_EQ(many.GetCHsUseRates(6)[5], 20);
    EXPECT_TRUE(many.GetCHsUseRates(0).empty());
    EXPECT_TRUE(many.GetCHsUseRates(-1).empty());

    // total_rate supplies the total when it is present, and total_rate_main stands in when it is
    // not. The by-total flag follows total_rate_main alone, so total_rate on its own gives 400
    // with the flag off.
    const struct {
        const char* attributes;
        int total;
        bool byTotal;
    } budgets[] = {{"total_rate=\"400\" total_rate_main=\"200\"", 400, true},
                   {"total_rate_main=\"200\"", 200, true},
                   {"total_rate=\"400\"", 400, false},
                   {"one_size_allch=\"yes\"", 0, false}};
    for (const auto& b : budgets) {
        CXmlParse xml;
        doctest::Load(xml, Channels("", b.attributes));
        EXPECT_EQ(xml.GetCHsTotalRate(), b.total) << b.attributes;
        EXPECT_EQ(xml.IsCalculationByTotalRate(), b.byTotal) << b.attributes;
    }
    CXmlParse flags;
    doctest::Load(flags, Channels("", "one_size_allch=\"yes\" one_rate_allch_sub=\"YES\""));
    EXPECT_TRUE(flags.IsAllCHOneResMain());
    EXPECT_FALSE(flags.IsAllCHSubUseSameRate());
}

TEST(DeviceXmlStreams, WritingStreams)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, kStreams)));
    _STREAM_SAVE_INFO_ save;
    save.resolution = 1;
    save.frameRate = 12;
    save.encodeMode = 0;
    save.bitrate = 256;
    save.quality = 2;
    save.streamType = 1;
    // The second argument is the index attribute, not a position, so this changes the stream found
    // at key 0 of the map read back. The one at key 1 keeps its rate of 25.
    xml.SetStreamInfoByChNum(0, 1, save);
    std::map<int, _STREAM_INFO_> streams;
    xml.GetStreamInfoByChNum(0, streams);
    EXPECT_EQ(streams[0].resolution, 1);
    EXPECT_EQ(streams[0].rate, 12);
    // encode_mode is marked readonly, yet the setter writes it. The flag is only reported to the
    // reader, so a caller who wants it respected has to check it.
    EXPECT_EQ(streams[0].encodeMode, 0);
    EXPECT_EQ(streams[0].bitrate, 256);
    EXPECT_EQ(streams[0].quality, 2);
    EXPECT_EQ(streams[0].streamType, kMissing); // not created
    EXPECT_EQ(streams[1].rate, 25);

    xml.SetCurRateByChNum(0, 0, 6);
    xml.SetMainResByChNum(0, 1);
    streams.clear();
    xml.GetStreamInfoByChNum(0, streams);
    EXPECT_EQ(streams[1].rate, 6);
    EXPECT_EQ(streams[1].resolution, 1);

    // Template copy for a new block: streams copied, then the record written into stream 0.
    xml.m_nTemplateChNum = 0;
    // Channel 0, now with rates 12 and 6, is the template. Channel 3 takes over both streams, then
    // the record replaces 6 by 3 in the stream with index 0, while the copied 12 stays. The copy
    // is independent, so channel 0 still reads 6 afterwards.
    save.frameRate = 3;
    xml.SetStreamInfoByChNum(3, 0, save);
    streams.clear();
    ASSERT_TRUE(xml.GetStreamInfoByChNum(3, streams));
    EXPECT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[1].rate, 3);
    EXPECT_EQ(streams[0].rate, 12);
    streams.clear();
    xml.GetStreamInfoByChNum(0, streams);
    EXPECT_EQ(streams[1].rate, 6); // the template is unchanged
}

TEST(DeviceXmlStreams, AllChannelValuesNeedAChannelsRoot)
{
    CXmlParse xml;
    // Here channels is the root element itself, which GetAllCHCurResSel needs. The replies built
    // by Channels nest it deeper, and the call on config below returns false and leaves the map
    // empty.
    doctest::Load(xml, "<channels><channel index=\"0\"><streams><stream index=\"1\"><rate>6</rate>"
                       "<resolution sel=\"2\"/></stream></streams></channel><!-- c -->"
                       "<channel index=\"1\"><streams><stream index=\"0\"/><stream index=\"1\"><rate>8</rate></stream>"
                       "</streams></channel></channels>");
    std::map<int, int> values;
    EXPECT_TRUE(xml.GetAllCHCurResSel(1, "rate", values));
    EXPECT_EQ(values, (std::map<int, int>{{0, 6}, {1, 8}}));
    values.clear();
    EXPECT_TRUE(xml.GetAllCHCurResSel(1, "resolution", values));
    // Channel 0 yields its sel of 2. Channel 1 has a stream with index 1 but no resolution in it,
    // and still gets an entry, with value 0.
    EXPECT_EQ(values, (std::map<int, int>{{0, 2}, {1, 0}}));
    values.clear();
    EXPECT_TRUE(xml.GetAllCHCurResSel(1, "quality", values));
    EXPECT_TRUE(values.empty());
    CXmlParse config;
    doctest::Load(config, Channels(Block(0, kStreams)));
    EXPECT_FALSE(config.GetAllCHCurResSel(1, "rate", values));
    EXPECT_TRUE(values.empty());
}

const char* const kNameStamp = "<name_stamp show=\"on\"><x_pos min=\"0\" max=\"704\">16</x_pos>"
                               "<y_pos min=\"0\" max=\"576\">32</y_pos></name_stamp>";
const char* const kTimeStamp = "<time_stamp show=\"ON\" sel=\"1\"><x_pos>1</x_pos><y_pos>2</y_pos>"
                               "<item id=\"0\">top_left</item><item id=\"1\">top_right</item><!-- c -->"
                               "<item id=\"2\">bottom_left</item><item id=\"3\">bottom_right</item></time_stamp>";

TEST(DeviceXmlOsd, StampsReadAndWrite)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, QString(kNameStamp) + kTimeStamp) + Block(1, "")));
    _OSD_STAMP_INFO_ name;
    ASSERT_TRUE(xml.GetOSDStampInfoByChNum(0, name));
    EXPECT_TRUE(name.show);
    EXPECT_EQ(name.x, 16);
    EXPECT_EQ(name.y, 32);
    EXPECT_EQ(name.xMax, 704);
    EXPECT_EQ(name.xMin, 0);
    EXPECT_EQ(name.yMax, 576);
    _TIME_STAMP_INFO_ time;
    ASSERT_TRUE(xml.GetTimeStampInfoByChNum(0, time));
    EXPECT_FALSE(time.show); // "ON"
    EXPECT_EQ(time.sel, "1");
    // Element children become choices whatever their tag, and comments are skipped. x_pos and
    // y_pos come first, without an id and thus as 0, and the four items follow. That makes six,
    // the first being 0 with the text of x_pos.
    ASSERT_EQ(time.choices.size(), 6u);
    EXPECT_EQ(time.choices.front(), (_ID_VALUE_{0, "1"}));
    EXPECT_EQ(time.choices.back(), (_ID_VALUE_{3, "bottom_right"}));

    // Channel 1 has a block but neither stamp. The name stamp getter then returns true and leaves
    // x as it was, whereas the time stamp getter returns false. For channel 5, which has no block,
    // the name stamp getter fails too.
    _OSD_STAMP_INFO_ kept;
    kept.x = 99;
    EXPECT_TRUE(xml.GetOSDStampInfoByChNum(1, kept));
    EXPECT_EQ(kept.x, 99);
    EXPECT_FALSE(xml.GetTimeStampInfoByChNum(1, time));
    EXPECT_FALSE(xml.GetOSDStampInfoByChNum(5, kept));

    name.show = false;
    name.x = 40;
    xml.SetOSDStampInfoByChNum(0, name);
    time.show = true;
    time.sel = "3";
    time.y = 9;
    xml.SetTimeStampInfoByChNum(0, time);
    _OSD_STAMP_INFO_ name2;
    xml.GetOSDStampInfoByChNum(0, name2);
    EXPECT_FALSE(name2.show);
    EXPECT_EQ(name2.x, 40);
    EXPECT_EQ(name2.xMax, 704);
    _TIME_STAMP_INFO_ time2;
    xml.GetTimeStampInfoByChNum(0, time2);
    EXPECT_TRUE(time2.show);
    EXPECT_EQ(time2.sel, "3");
    EXPECT_EQ(time2.y, 9);
}

// One reply holding only channel 0; a setter for channel N per the template rules.
TEST(DeviceXmlTemplateCopy, EachSetterCopiesByItsRule)
{
    const QString template0 = Block(0, QString(kNameStamp) + kTimeStamp +
                                           "<motion_alarm><switch>on</switch><buzzer>on</buzzer></motion_alarm>"
                                           "<video_loss><switch>on</switch></video_loss>"
                                           "<record><switch>on</switch></record>");
    CXmlParse xml;
    doctest::Load(xml, Channels(template0 + Block(1, "")));
    xml.m_nTemplateChNum = 0;

    _MOTION_ALARM_INFO_ motion;
    // Channel 2 has no block, so one is created with a copy of the template's motion_alarm.
    // Reading back on instead of this off shows that only the copy was kept.
    motion.strBuzzer = "off";
    xml.SetMotionAlarmInfoByChNum(2, motion);
    _MOTION_ALARM_INFO_ read;
    ASSERT_TRUE(xml.GetMotionAlarmInfoByChNum(2, read));
    EXPECT_TRUE(read.bSwitch);
    EXPECT_EQ(read.strBuzzer, "on"); // the record was not applied

    _VIDEO_LOSS_INFO_ loss;
    loss.strSwitch = "off";
    xml.SetVideoLossInfoByChNum(4, loss);
    _VIDEO_LOSS_INFO_ lossRead;
    ASSERT_TRUE(xml.GetVideoLossInfoByChNum(4, lossRead));
    EXPECT_EQ(lossRead.strSwitch, "on");

    _RECORD_INFO_ record;
    record.strSwitch = "off";
    xml.SetRecordInfoByChNum(5, record);
    _RECORD_INFO_ recordRead;
    ASSERT_TRUE(xml.GetRecordInfoByChNum(5, recordRead));
    EXPECT_EQ(recordRead.strSwitch, "on");

    // Existing channel 1 lacks the items: the "new block only" setters drop the record,
    // the name stamp is copied and not written, the time stamp copied and written.
    xml.SetMotionAlarmInfoByChNum(1, motion);
    xml.SetRecordInfoByChNum(1, record);
    _OSD_STAMP_INFO_ stamp;
    stamp.x = 1;
    xml.SetOSDStampInfoByChNum(1, stamp);
    _TIME_STAMP_INFO_ time;
    time.x = 7;
    time.sel = "2";
    xml.SetTimeStampInfoByChNum(1, time);
    // In channel 1 the name stamp keeps the template's position 16 rather than the passed 1. The
    // time stamp takes the values of the record, so y and show, which the test did not set, become
    // 0 and off.
    EXPECT_SAME_DOC(xml.GetXml(),
                    Channels(template0 + Block(1, QString(kNameStamp) +
                                                      "<time_stamp show=\"off\" sel=\"2\"><x_pos>7</x_pos><y_pos>0</y_pos>"
                                                      "<item id=\"0\">top_left</item><item id=\"1\">top_right</item>"
                                                      "<item id=\"2\">bottom_left</item><item id=\"3\">bottom_right</item>"
                                                      "</time_stamp>") +
                             Block(2, "<motion_alarm><switch>on</switch><buzzer>on</buzzer></motion_alarm>") +
                             Block(4, "<video_loss><switch>on</switch></video_loss>") +
                             Block(5, "<record><switch>on</switch></record>")));

    // A new block for a template without the item stays empty; no "channels": nothing at all.
    CXmlParse bare;
    doctest::Load(bare, Channels(Block(0, "")));
    bare.SetVideoLossInfoByChNum(3, loss);
    EXPECT_SAME_DOC(bare.GetXml(), Channels(Block(0, "") + Block(3, "")));
    CXmlParse none;
    doctest::Load(none, doctest::Reply(""));
    none.SetOSDStampInfoByChNum(3, stamp);
    none.SetStreamInfoByChNum(3, 0, _STREAM_SAVE_INFO_());
    EXPECT_SAME_DOC(none.GetXml(), doctest::Reply(""));
}

TEST(DeviceXmlLinkage, Schedules)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, "<record><schedule><week><mon><item start_time=\"0:0:00\" end_time=\"8:0:00\"/>"
                                         "<!-- c --><item start_time=\"9:0:00\"/></mon><wed/><mon><item/></mon>"
                                         "</week></schedule></record><motion_alarm><schedule/></motion_alarm>")));
    // The entry for sun is already there, and it survives because the getter adds to the map
    // without clearing it. The three keys are sun, mon and wed. The second mon element adds
    // nothing, and wed gets an empty list although it has no items.
    ScheduleMap week{{"sun", {}}};
    ASSERT_TRUE(xml.GetRecordSchduleInfo(0, week));
    ASSERT_EQ(week.size(), 3u);
    ASSERT_EQ(week["mon"].size(), 2u);
    EXPECT_EQ(week["mon"].front().strEndTime, "8:0:00");
    EXPECT_EQ(week["mon"].back().strEndTime, kMissing);
    EXPECT_TRUE(week["wed"].empty());
    EXPECT_FALSE(xml.GetMonitonAlarmSchduleInfo(0, week));
    EXPECT_FALSE(xml.GetRecordSchduleInfo(1, week));

    // The write replaces the content of week, so the old mon and wed disappear. Days are laid out
    // from sun to sat although sat comes first here, the unknown name xyz is dropped, and times go
    // in as plain text with no format check, as x and y show.
    const ScheduleMap edited{{"sat", {{"1:0:00", "2:0:00"}}}, {"sun", {{"0:0:00", "23:59:00"}, {"x", "y"}}}, {"xyz", {}}};
    xml.SetRecordSchduleInfo(0, edited);
    xml.SetMonitonAlarmSchduleInfo(0, edited); // no "week" to write into
    EXPECT_SAME_DOC(xml.GetXml(),
                    Channels(Block(0, "<record><schedule><week><sun><item start_time=\"0:0:00\" end_time=\"23:59:00\"/>"
                                      "<item start_time=\"x\" end_time=\"y\"/></sun><sat><item start_time=\"1:0:00\" "
                                      "end_time=\"2:0:00\"/></sat></week></schedule></record>"
                                      "<motion_alarm><schedule/></motion_alarm>")));
    const QDomElement weekElement = xml.GetChannelNode(0, "channels", "channel")
                                        .firstChildElement("record")
                                        .firstChildElement("schedule")
                                        .firstChildElement("week");
    EXPECT_EQ(weekElement.firstChildElement().tagName(), "sun");
    EXPECT_EQ(weekElement.lastChildElement().tagName(), "sat");
}

TEST(DeviceXmlLinkage, EmailAndPtzTriggers)
{
    CXmlParse xml;
    const QString title = QString::fromUtf8("\xE6\x8A\xA5\xE8\xAD\xA6");
    doctest::Load(xml, doctest::Reply(
                           "<alarm><email enable=\"yes\"><title max_len=\"32\">" + CXmlParse::QStringToSBase64Coder(title) +
                           "</title><attachment>yes</attachment><email_list><item id=\"2\"/><!-- c --><item id=\"0\"/>"
                           "</email_list></email><ptz_trigger><ch index=\"0\" sel=\"1\" number=\"3\" enable=\"yes\">"
                           "<t id=\"0\" count=\"0\">no trigger</t><t id=\"1\" count=\"8\">preset</t>"
                           "<t id=\"1\" count=\"9\">dup</t></ch><ch index=\"1\" number=\"2\"/><ch index=\"2\" sel=\"1\" "
                           "number=\"1\"/></ptz_trigger></alarm><other><email enable=\"no\"/></other>"
                           "<email_info><receivers><receiver id=\"4\"><name>YQ==</name><email_addr>a@example.org"
                           "</email_addr></receiver><receiver id=\"5\"/></receivers></email_info>"));
    const QDomElement alarm = xml.GetDOMElementPtr("alarm");
    _EMAIL_TRIGGER_INFO_ email;
    ASSERT_TRUE(xml.GetEmailTriggerInfo(alarm, email));
    EXPECT_TRUE(email.bEnable);
    EXPECT_TRUE(email.bAppendInfo);
    EXPECT_TRUE(email.bAttachment);
    EXPECT_EQ(email.nTitleMaxLen, 32);
    EXPECT_EQ(email.strTitle, title);
    EXPECT_EQ(email.strContext, kMissing);
    EXPECT_EQ(email.listEmailID, (std::list<int>{2, 0}));
    // Receivers come from email_info, outside the alarm element that was passed in. Their name is
    // left empty although receiver 4 has one in the reply, and a receiver without an address
    // carries the missing-node text.
    ASSERT_EQ(email.listReceiver.size(), 2u);
    EXPECT_EQ(email.listReceiver.front().id, 4);
    EXPECT_EQ(email.listReceiver.front().email_addr, "a@example.org");
    EXPECT_EQ(email.listReceiver.front().name, "");
    EXPECT_EQ(email.listReceiver.back().email_addr, kMissing);

    _EMAIL_TRIGGER_INFO_ bare;
    ASSERT_TRUE(xml.GetEmailTriggerInfo(xml.GetDOMElementPtr("other"), bare));
    EXPECT_FALSE(bare.bAppendInfo);
    EXPECT_TRUE(bare.listReceiver.empty());
    EXPECT_FALSE(xml.GetEmailTriggerInfo(xml.GetDOMElementPtr("email_info"), bare));

    email.listEmailID = {3, 1};
    email.bAttachment = false;
    email.strTitle = "t";
    email.strContext = "ignored, no element";
    xml.SetEmailTriggerInfo(alarm, email);
    _EMAIL_TRIGGER_INFO_ again;
    xml.GetEmailTriggerInfo(alarm, again);
    EXPECT_EQ(again.listEmailID, (std::list<int>{3, 1}));
    EXPECT_FALSE(again.bAttachment);
    EXPECT_EQ(again.strTitle, "t");
    EXPECT_TRUE(alarm.firstChildElement("email").firstChildElement("context").isNull());

    PtzTriggerMap ptz;
    const QDomElement triggers = alarm.firstChildElement("ptz_trigger");
    ASSERT_TRUE(xml.GetPTZTriggerInfo(triggers, ptz));
    ASSERT_EQ(ptz.size(), 3u);
    EXPECT_EQ(ptz[0].nSel, 1);
    EXPECT_EQ(ptz[0].nNumber, 3);
    EXPECT_TRUE(ptz[0].bEnable);
    ASSERT_EQ(ptz[0].mapType.size(), 2u);
    EXPECT_EQ(ptz[0].mapType[1].strName, "preset");
    EXPECT_EQ(ptz[0].mapType[1].nCount, 8);
    EXPECT_EQ(ptz[1].nSel, 0); // no "sel"
    EXPECT_FALSE(xml.GetPTZTriggerInfo(QDomNode(), ptz));

    PtzTriggerMap edit;
    // The map has no channel 2, so the setter adds a default entry to the caller's own map and
    // writes its -1 and 0 over sel 1 and number 1. To keep a channel's values, start from a map
    // filled by GetPTZTriggerInfo.
    edit[0].nSel = 2;
    edit[0].nNumber = 5;
    edit[1].nSel = 1;
    xml.SetPTZTriggerInfo(triggers, edit);
    EXPECT_EQ(edit.size(), 3u); // channel 2 gained its default entry
    PtzTriggerMap written;
    xml.GetPTZTriggerInfo(triggers, written);
    EXPECT_EQ(written[0].nSel, 2);
    EXPECT_EQ(written[0].nNumber, 5);
    // Channel 1 has no sel attribute, and the setter does not create one, so the passed 1 is lost.
    EXPECT_FALSE(triggers.firstChildElement().nextSiblingElement().hasAttribute("sel"));
    EXPECT_EQ(written[2].nSel, -1);
    EXPECT_EQ(written[2].nNumber, 0);
}

TEST(DeviceXmlMotion, DetectionGrid)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, "<motion_alarm><sensitivity min=\"1\" max=\"8\">3</sensitivity></motion_alarm>") +
                                Block(1, "<motion_alarm><sensitivity>2</sensitivity><area_info width=\"22\" height=\"3\" "
                                         "bit_width=\"32\"><item>5</item><!-- c --><item>x</item><w>4294967295</w>"
                                         "</area_info></motion_alarm>")));
    _MOTION_DETECTION_INFO_ grid;
    // Without area_info the call returns false, yet sensitivity and its limits have been filled
    // in, so a false result does not mean an untouched record.
    EXPECT_FALSE(xml.GetMotionDetectionInfoByChNum(0, grid));
    EXPECT_EQ(grid.nSensitivity, 3);
    EXPECT_EQ(grid.nSensitivityMin, 1);
    EXPECT_EQ(grid.nSensitivityMax, 8);
    EXPECT_TRUE(grid.listArea.empty());
    _MOTION_DETECTION_INFO_ area;
    ASSERT_TRUE(xml.GetMotionDetectionInfoByChNum(1, area));
    EXPECT_EQ(area.nWidth, 22);
    // Element children count as entries whatever their tag, and comments are skipped. Text that is
    // no number gives 0. 4294967295 is the largest 32-bit unsigned value and would not fit a
    // signed int.
    EXPECT_EQ(area.listArea, (std::list<uint32_t>{5, 0, 4294967295u}));
    // The list replaces all three old entries, including the w element, with four item elements,
    // and its length need not match the height of 3. The passed width 99 is not written: 22 stays.
    area.listArea = {1, 2, 3, 4};
    area.nWidth = 99;
    area.nSensitivity = 6;
    xml.SetMotionDetectionInfoByChNum(1, area);
    _MOTION_DETECTION_INFO_ again;
    xml.GetMotionDetectionInfoByChNum(1, again);
    EXPECT_EQ(again.listArea, (std::list<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(again.nWidth, 22);
    EXPECT_EQ(again.nSensitivity, 6);
    EXPECT_EQ(xml.GetChannelNode(1, "channels", "channel").firstChildElement("motion_alarm")
                  .firstChildElement("area_info").elementsByTagName("item").count(),
              4);
}

TEST(DeviceXmlMotion, AlarmRecord)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, "<motion_alarm><switch>on</switch><record_mask>18446744073709551615</record_mask>"
                                         "<alarmout_mask>3</alarmout_mask><big_view_mask singlesel=\"yes\">4</big_view_mask>"
                                         "<hold_time_list_sec min=\"10\" max=\"12\"><item id=\"0\">always</item>"
                                         "</hold_time_list_sec></motion_alarm>")));
    _MOTION_ALARM_INFO_ alarm;
    ASSERT_TRUE(xml.GetMotionAlarmInfoByChNum(0, alarm));
    EXPECT_TRUE(alarm.bSwitch);
    EXPECT_EQ(alarm.nRecordMask, 18446744073709551615ull);
    EXPECT_EQ(alarm.strBuzzer, kMissing);
    EXPECT_TRUE(alarm.bBigViewSingleSel);
    EXPECT_EQ(alarm.strHoldTimeSel, kMissing);
    // The range 10 to 12 is expanded first and the single items are appended after it, so always
    // comes last despite its id 0.
    EXPECT_EQ(alarm.listHoldTime, (IdValueList{{10, "10"}, {11, "11"}, {12, "12"}, {0, "always"}}));
    alarm.bSwitch = false;
    alarm.nRecordMask = (1ull << 63) | 1u;
    // The setter creates neither a sel attribute nor a buzzer element, so this value and the next
    // are absent from the expected document. Bits 63 and 0 of the mask come out as 2^63 + 1 =
    // 9223372036854775809.
    alarm.strHoldTimeSel = "11";
    alarm.strBuzzer = "on";
    xml.SetMotionAlarmInfoByChNum(0, alarm);
    EXPECT_SAME_DOC(xml.GetXml(),
                    Channels(Block(0, "<motion_alarm><switch>off</switch><record_mask>9223372036854775809</record_mask>"
                                      "<alarmout_mask>3</alarmout_mask><big_view_mask singlesel=\"yes\">4</big_view_mask>"
                                      "<hold_time_list_sec min=\"10\" max=\"12\"><item id=\"0\">always</item>"
                                      "</hold_time_list_sec></motion_alarm>")));
    // A negative number, a non-number and 2^64, one above the largest mask, read as 0 rather than
    // being wrapped or cut.
    for (const char* mask : {"-1", "x", "18446744073709551616"}) {
        CXmlParse bad;
        doctest::Load(bad, Channels(Block(0, QStringLiteral("<motion_alarm><record_mask>%1</record_mask></motion_alarm>")
                                                 .arg(mask))));
        _MOTION_ALARM_INFO_ r;
        bad.GetMotionAlarmInfoByChNum(0, r);
        EXPECT_EQ(r.nRecordMask, 0u) << mask;
    }
}

TEST(DeviceXmlChannelAlarms, VideoLossAndRecord)
{
    CXmlParse xml;
    doctest::Load(xml, Channels(Block(0, "<video_loss><switch>on</switch><sms>yes</sms><email/>"
                                         "<big_view_mask singlesel=\"YES\">1</big_view_mask></video_loss>"
                                         "<record><switch>on</switch><pre_time_list_sec sel=\"x\" min=\"10\" max=\"5\">"
                                         "<item id=\"5\">5</item></pre_time_list_sec><post_time_list_sec sel=\"30\" "
                                         "min=\"0\" max=\"3\"><item id=\"10\">10</item><item id=\"20\">20</item>"
                                         "</post_time_list_sec><save_time_list_day><item id=\"1\">1</item>"
                                         "</save_time_list_day></record>") +
                                Block(1, "")));
    _VIDEO_LOSS_INFO_ loss;
    ASSERT_TRUE(xml.GetVideoLossInfoByChNum(0, loss));
    EXPECT_EQ(loss.strSwitch, "on");
    EXPECT_EQ(loss.strSms, "yes");
    EXPECT_EQ(loss.strBuzzer, kMissing);
    EXPECT_FALSE(loss.bEmail);
    EXPECT_FALSE(loss.bBigViewSingleSel);
    _VIDEO_LOSS_INFO_ empty;
    ASSERT_TRUE(xml.GetVideoLossInfoByChNum(1, empty));
    EXPECT_EQ(empty.strSwitch, kMissing);
    EXPECT_TRUE(empty.mapPTZTrigger.empty());
    EXPECT_FALSE(xml.GetVideoLossInfoByChNum(7, empty));

    _RECORD_INFO_ record;
    ASSERT_TRUE(xml.GetRecordInfoByChNum(0, record));
    // The sel text x is not a number and reads as 0. min 10 lies above max 5, so the range adds
    // nothing and the single item 5 remains.
    EXPECT_EQ(record.nPreTimeSel, 0);
    EXPECT_EQ(record.listPreTime, (IdValueList{{5, "5"}}));
    // The post time selection is kept as text and need not be among the choices: 30 is not
    // offered. The choices are 0 to 3 plus 10 and 20, six in all.
    EXPECT_EQ(record.strPostTimeSel, "30");
    EXPECT_EQ(record.listPostTime.size(), 6u);
    EXPECT_EQ(record.strSaveTimeSel, kMissing);
    EXPECT_EQ(record.strAudio, kMissing);
    // Reading into a used record appends to this list, 6 + 6 = 12 here, so pass a fresh record or
    // clear the list first.
    xml.GetRecordInfoByChNum(0, record);
    EXPECT_EQ(record.listPostTime.size(), 12u);

    loss.bEmail = true;
    loss.strSwitch = "off";
    xml.SetVideoLossInfoByChNum(0, loss);
    record.nPreTimeSel = 30;
    record.strPostTimeSel = "20";
    record.strSaveTimeSel = "1";
    // The choices are not written back, so clearing the list leaves the items in the document. The
    // save time gets no sel because the attribute is absent, while 30 is written as pre time
    // without a check against the choices.
    record.listPostTime.clear();
    xml.SetRecordInfoByChNum(0, record);
    EXPECT_SAME_DOC(xml.GetXml(),
                    Channels(Block(0, "<video_loss><switch>off</switch><sms>yes</sms><email/>"
                                      "<big_view_mask singlesel=\"YES\">1</big_view_mask></video_loss>"
                                      "<record><switch>on</switch><pre_time_list_sec sel=\"30\" min=\"10\" max=\"5\">"
                                      "<item id=\"5\">5</item></pre_time_list_sec><post_time_list_sec sel=\"20\" "
                                      "min=\"0\" max=\"3\"><item id=\"10\">10</item><item id=\"20\">20</item>"
                                      "</post_time_list_sec><save_time_list_day><item id=\"1\">1</item>"
                                      "</save_time_list_day></record>") +
                             Block(1, "")));
}

} // namespace
