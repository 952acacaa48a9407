// The encoding page: the recorder's columns filled from the document, the custom bitrate, the
// frame-rate budget, the all-channel rules, the copy and the camera rows.
#include <QDomDocument>
#include <QIntValidator>

#include "corvane/channelconfig/DeviceMonitorSpotImgQualityDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;
// Builds recorder and camera replies as XML text, feeds them to the encoding page through a fake
// config control, works the page's widgets and checks the document it sends back. Stream turns a
// StreamSpec into one stream element, and Recorder wraps such elements in a reply of up to four
// channels. In the fixture, Open must load a reply before the columns or rows are read, and
// LastSave with StreamIn picks values out of the newest save. The fake keeps its requests for the
// whole test, so tests with several saves compare counts or look at the newest request.
typedef DeviceMonitorSpotImgQualityDlg Enc;

namespace {

constexpr unsigned kEncodingPageID = 0x102046;

// One entry of a stream's resolution list, with the frame rates and bitrates that belong to it. A
// list in rates is written out item by item together with max, so max may disagree with the items,
// as a max of 0 does.
struct Res {
    int id;
    std::string name;
    std::vector<int> rates;     // empty: min 1 max `max`
    int max;
    std::vector<int> bitrates;
};

// Filled by position in the tests, so the order of the fields matters. The resolution is the id of
// an entry in resolutions, not its position, while bitrate may be a value that no list holds.
struct StreamSpec {
    int index;
    int resolution;
    int rate;
    int bitrate;
    std::string mode = "0";     // 0 vbr, 1 cbr
    std::vector<Res> resolutions;
};

std::string Stream(const StreamSpec& s)
{
    std::string x = "<stream index=\"" + std::to_string(s.index) + "\"><resolution sel=\"" + std::to_string(s.resolution) + "\">";
    for (const Res& r : s.resolutions) {
        x += "<item id=\"" + std::to_string(r.id) + "\" name=\"" + r.name + "\">";
        // An empty list gives the range form, from which the page is expected to offer each whole
        // rate: a max of 25 gives 25 entries.
        if (r.rates.empty()) {
            x += "<rate_list min=\"1\" max=\"" + std::to_string(r.max) + "\"/>";
        } else {
            x += "<rate_list max=\"" + std::to_string(r.max) + "\">";
            for (int rate : r.rates)
                x += "<item id=\"" + std::to_string(rate) + "\">" + std::to_string(rate) + "</item>";
            x += "</rate_list>";
        }
        x += "<bitrate_list>";
        for (int b : r.bitrates)
            x += "<item id=\"" + std::to_string(b) + "\">" + std::to_string(b) + "kbps</item>";
        x += "</bitrate_list></item>";
    }
    // The mode abr and the quality word weird are offered on purpose, as entries the page has to
    // leave out of its combos.
    x += "</resolution><rate>" + std::to_string(s.rate) + "</rate><encode_mode sel=\"" + s.mode +
         "\"><item id=\"0\">vbr</item><item id=\"1\">cbr</item><item id=\"2\">abr</item></encode_mode>"
         "<stream_type sel=\"1\"><item id=\"0\">video</item><item id=\"1\">video &amp; audio</item></stream_type>"
         "<bitrate sel=\"" + std::to_string(s.bitrate) + "\"/><quality sel=\"3\"><item id=\"1\">lowest</item>"
         "<item id=\"2\">weird</item><item id=\"3\">medium</item><item id=\"5\">highest</item></quality></stream>";
    return x;
}

// The two differ in each bitrate but 512, so a list that was not rebuilt after a change of
// resolution shows up in its first entry.
const Res kD1 = {1, "D1", {}, 25, {512, 1024, 2048, 4096}};
const Res kCIF = {2, "CIF", {}, 25, {256, 512}};

// A recorder reply for channel `own` of four, other channels using CIF at `otherRate`.
std::string Recorder(const std::vector<StreamSpec>& own, const std::string& channelsAttrs = "",
                     const std::string& streamsAttrs = "supportcustomdefbitrate=\"yes\" supportcopytoall=\"yes\"",
                     int otherRate = -1, int ownIndex = 1)
{
    std::string x = "<device_config_info dev_type=\"dvr\" product_type=\"0\"><device_channel_num>4</device_channel_num>"
                    "<device_alarmout_num>4</device_alarmout_num><channels " + channelsAttrs + ">";
    // A channel that is neither the own one nor covered by otherRate is left out of the reply
    // altogether, although the channel number stays 4. The copy tests use this to make the page
    // add channels.
    for (int ch = 0; ch < 4; ++ch) {
        if (ch == ownIndex) {
            x += "<channel index=\"" + std::to_string(ch) + "\"><streams " + streamsAttrs + ">";
            for (const StreamSpec& s : own)
                x += Stream(s);
            x += "</streams></channel>";
        } else if (otherRate >= 0) {
            // Both streams of these channels carry the same rate, so a sum that took in the sub
            // streams would come out twice as high.
            x += "<channel index=\"" + std::to_string(ch) + "\"><streams>" +
                 Stream({0, 2, otherRate, 256, "0", {kD1, kCIF}}) + Stream({1, 2, otherRate, 256, "0", {kD1, kCIF}}) +
                 "</streams></channel>";
        }
    }
    return x + "</channels></device_config_info>";
}

// Stream index 0 fills the main column and index 1, built by Sub, the sub column.
StreamSpec Main(int resolution = 1, int rate = 25, int bitrate = 1024) { return {0, resolution, rate, bitrate, "0", {kD1, kCIF}}; }
StreamSpec Sub() { return {1, 2, 6, 256, "0", {kD1, kCIF}}; }

class EncodingPageTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        // The fake is in place before the page is built, so no request of the page goes elsewhere.
        fake = UseFake();
        page.reset(new Enc);
        page->resize(1300, 800);
        Register(*page, kEncodingPageID, "CMDID_MONITOR_SPOT_IMG_QUALITY", "IDCS_MP_IMAGE_QUALITY_SET");
    }
    void TearDown() override
    {
        // The page is destroyed while what the base fixture has set up still stands.
        page.reset();
        ChannelPageTest::TearDown();
    }
    void Open(const std::string& reply, unsigned channel = Channel(kRecorder, 1))
    {
        // The reply is set before the request goes out and before the event that tells the page it
        // has arrived.
        fake->reply = reply;
        Execute(*page, channel);
        fake->Deliver(GET_CONFIG_OK);
        // A failed assertion leaves just this helper, not the test that called it, so the checks
        // after an Open still run.
        ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
    }
    // The saved document, or an empty one.
    QDomDocument LastSave()
    {
        QDomDocument doc;
        const auto sent = fake->Requests();
        // A load request as the newest one gives an empty document, so an action that saved
        // nothing cannot pass off an earlier save as its own. Reading through c_str ends the text
        // at the first NUL.
        if (!sent.empty() && sent.back().save)
            doc.setContent(QString::fromUtf8(sent.back().bytes.c_str()));
        return doc;
    }
    static QDomElement StreamIn(const QDomDocument& doc, int channel, int index)
    {
        // Channels and streams are matched by their index attribute, not by position, because
        // copied channels need not stand in order. A missing one gives a null element, whose child
        // elements are null and whose texts are empty, so callers can chain on without a check.
        for (QDomElement ch = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
             !ch.isNull(); ch = ch.nextSiblingElement("channel"))
            if (ch.attribute("index").toInt() == channel)
                for (QDomElement s = ch.firstChildElement("streams").firstChildElement("stream"); !s.isNull();
                     s = s.nextSiblingElement("stream"))
                    if (s.attribute("index").toInt() == index)
                        return s;
        return QDomElement();
    }
    size_t Saves()
    {
        size_t n = 0;
        // The flag adds 1 for a save and 0 for a load.
        for (const auto& s : fake->Requests())
            n += s.save;
        return n;
    }
    // Borrowed from UseFake and set anew for each test; nothing here deletes it.
    FakeConfigCtrl* fake = nullptr;
    std::unique_ptr<Enc> page;
};

TEST_F(EncodingPageTest, TheLayoutFollowsTheNodeTypeAndOnlyTheCameraAsksForTheVideoFormat)
{
    // No reply is delivered in this test: the layout and the request text are settled by Execute
    // alone.
    Execute(*page, Channel(kRecorder, 1));
    EXPECT_FALSE(page->ipcLayout());
    EXPECT_EQ(fake->Requests().back().bytes.find("video_format"), std::string::npos);
    Execute(*page, Channel(kCamera, 0));
    EXPECT_TRUE(page->ipcLayout());
    EXPECT_NE(fake->Requests().back().bytes.find("<video_format/>"), std::string::npos);
}

TEST_F(EncodingPageTest, TheRecorderColumnsListTheKnownValuesAndFollowTheirRules)
{
    StreamSpec cbr = Main();
    cbr.mode = "1";
    Open(Recorder({cbr, Sub()}));
    const Enc::Column& m = page->mainColumn();
    // Of the modes vbr, cbr and abr the first two remain, so for this list the position in the
    // combo equals the id.
    ASSERT_EQ(m.bitType->count(), 2) << "abr is not listed";
    EXPECT_EQ(m.bitType->itemText(1), T("IDCS_DEVC_CONSTANT_STREAM"));
    EXPECT_EQ(m.bitType->currentIndex(), 1);
    EXPECT_FALSE(m.quality->isEnabled()) << "no quality for cbr";
    // Ids 1, 2, 3 and 5 are offered and 2 has the unknown word. That leaves 1, 3 and 5, so the
    // stored 3 sits at position 1, not 2.
    ASSERT_EQ(m.quality->count(), 3) << "the unknown quality word is not listed";
    EXPECT_EQ(m.quality->itemText(1), T("IDCS_DEVC_MEDIUM"));
    EXPECT_EQ(m.quality->currentIndex(), 1);
    EXPECT_EQ(m.avType->currentText(), T("IDCS_DEVC_COMPOSITE_STREAM"));
    EXPECT_EQ(m.resolution->currentText(), "D1");
    EXPECT_EQ(m.frameRate->currentData().toInt(), 25);
    EXPECT_EQ(m.bitrate->currentData().toInt(), 1024);
    EXPECT_TRUE(m.customBitrate->isHidden());
    // Back to variable bitrate, which makes the quality choice usable again without a reload.
    m.bitType->setCurrentIndex(0);
    EXPECT_TRUE(m.quality->isEnabled());
    // Two streams: the sub column is shown (its custom field only for the custom entry).
    for (QWidget* w : page->subColumn().widgets())
        EXPECT_EQ(w->isHidden(), w == page->subColumn().kbpsLabel || w == page->subColumn().customBitrate);

    // One stream: the sub column's fifteen widgets are hidden; read-only flags.
    StreamSpec locked = Main();
    std::string reply = Recorder({locked});
    // Replaces the 16 characters of the first match, which lies in the own channel's main stream
    // as the reply has no other.
    reply.replace(reply.find("<encode_mode sel"), 16, "<encode_mode readonly=\"yes\" sel");
    Open(reply);
    EXPECT_EQ(page->subColumn().widgets().size(), 15u);
    for (QWidget* w : page->subColumn().widgets())
        EXPECT_TRUE(w->isHidden());
    EXPECT_FALSE(m.bitType->isEnabled());
    EXPECT_FALSE(m.bitrate->isHidden()) << "an editable bitrate keeps its row";
    // The space in the search text keeps it from matching bitrate_list, which comes earlier in the
    // stream.
    reply.replace(reply.find("<bitrate sel"), 12, "<bitrate readonly=\"yes\" sel");
    Open(reply);
    EXPECT_TRUE(m.bitrate->isHidden());
}

TEST_F(EncodingPageTest, AStoredBitrateOffTheListShowsTheCustomField)
{
    Open(Recorder({Main(1, 25, 3000), Sub()}));
    const Enc::Column& m = page->mainColumn();
    // The entry with data -1 stands for a custom value. 3000 is not among 512, 1024, 2048 and
    // 4096, so it is chosen and the number goes into the edit field.
    EXPECT_EQ(m.bitrate->currentData().toInt(), -1);
    EXPECT_FALSE(m.customBitrate->isHidden());
    EXPECT_EQ(m.customBitrate->text(), "3000");
    const auto* range = qobject_cast<const QIntValidator*>(m.customBitrate->validator());
    ASSERT_TRUE(range);
    // The bounds are the smallest and largest bitrate of the current resolution, here D1.
    EXPECT_EQ(range->bottom(), 512);
    EXPECT_EQ(range->top(), 4096);

    // Without supportcustomdefbitrate there is no custom entry to fall back on, and 3000 has to
    // become a listed value. That is 4096, not the nearest one: 2048 is 952 away and 4096 is 1096
    // away.
    Open(Recorder({Main(1, 25, 3000), Sub()}, "", "supportcopytoall=\"yes\""));
    EXPECT_EQ(m.bitrate->currentData().toInt(), 4096);
    EXPECT_TRUE(m.customBitrate->isHidden());
}

TEST_F(EncodingPageTest, ACustomBitrateIsBoundedAndAnEmptyOneIsRefused)
{
    // A descending list still gives min below max.
    StreamSpec descending = Main(1, 25, 3000);
    // Taking the first and last items as the bounds would give 4096 to 512, a range that no value
    // fits.
    descending.resolutions[0].bitrates = {4096, 2048, 512};
    Open(Recorder({descending, Sub()}));
    int min = 0;
    int max = 0;
    page->GetQualityMinMaxByRes(0, 1, min, max);
    EXPECT_EQ(min, 512);
    EXPECT_EQ(max, 4096);
    const Enc::Column& m = page->mainColumn();
    // setText is not held back by the validator, so the page has to apply the bounds itself when
    // it saves: 100 becomes 512.
    m.customBitrate->setText("100");
    page->applyButton()->click();
    EXPECT_EQ(StreamIn(LastSave(), 1, 0).firstChildElement("bitrate").attribute("sel"), "512");
    EXPECT_EQ(m.bitrate->currentData().toInt(), 512) << "the bound's entry is current";
    EXPECT_TRUE(m.customBitrate->isHidden());

    Open(Recorder({Main(1, 25, 3000), Sub()}));
    // A value inside 512 to 4096 is saved as typed, though no list entry equals it.
    m.customBitrate->setText("3500");
    page->applyButton()->click();
    EXPECT_EQ(StreamIn(LastSave(), 1, 0).firstChildElement("bitrate").attribute("sel"), "3500");

    Open(Recorder({Main(1, 25, 3000), Sub()}));
    // The earlier saves of this test are still in the fake, so a refused one shows as an unchanged
    // count.
    const size_t saves = Saves();
    BoxCloser boxes;
    // Blanks count as empty: the user is told, and OK sends no save.
    m.customBitrate->setText("  ");
    page->okButton()->click();
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(boxes.texts, std::vector<QString>{T("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL")});
}

TEST_F(EncodingPageTest, TheBudgetLowersTheMainRateByValue)
{
    // One recorder whose own main stream competes with three others for total. The stored rate is
    // what the reply says, and selected is what the page shows once it has loaded.
    struct Row {
        const char* name;
        int total;
        int otherRate;  // three CIF channels: weight 1 each
        Res resolution;
        int stored;
        int selected;   // -1: cleared
        size_t messages;
    };
    // The others use 3 x 50 = 150 of 200, which leaves 50. D1 weighs 4, so 25 needs 100 and is cut
    // to 50 / 4 = 12; with the list 5, 10, 15, 20, 25 that drops to 10. Sub streams do not count,
    // or the own sub rate of 6 would already turn 12 into 11. In the row with the small room, 190
    // / 3 + 1 is 64, so 192 is used and the 8 left allow no rate. With 400 there is room for 250,
    // and 100 fits.
    const std::vector<Row> rows = {
        {"1080P", 200, 50, {1, "1080P", {}, 25, {4096}}, 25, 2, 1},
        {"720P", 200, 50, {1, "720P", {}, 30, {4096}}, 30, 5, 1},
        {"D1", 200, 50, {1, "D1", {}, 25, {4096}}, 25, 12, 1},
        {"WD1 keeps its rate", 200, 50, {1, "WD1", {}, 25, {4096}}, 25, 25, 1},
        {"a list not starting at 1", 200, 50, {1, "D1", {5, 10, 15, 20, 25}, 25, {4096}}, 25, 10, 1},
        {"a room below the divisor", 200, 190 / 3 + 1, {1, "1080P", {}, 25, {4096}}, 25, -1, 1},
        {"within the budget", 400, 50, {1, "D1", {}, 25, {4096}}, 25, 25, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StreamSpec own = {0, 1, row.stored, 4096, "0", {row.resolution}};
        // Set up before Open, because the overrun message already comes up while the page fills.
        BoxCloser boxes;
        Open(Recorder({own, Sub()}, "total_rate_main=\"1\" total_rate=\"" + std::to_string(row.total) + "\"", "",
                      row.otherRate));
        // The condition never holds, so this waits out its limit and gives a late or second
        // message time to appear before they are counted.
        Until([] { return false; }, 50);
        const QComboBox* rate = page->mainColumn().frameRate;
        // A cleared combo has no current data, which would read as 0, so the position decides
        // about -1.
        EXPECT_EQ(rate->currentIndex() < 0 ? -1 : rate->currentData().toInt(), row.selected);
        EXPECT_EQ(boxes.texts.size(), row.messages);
        for (const QString& text : boxes.texts)
            EXPECT_EQ(text, T("IDCS_DEVC_PROMPT_FRAME_OVERRUN"));
        // No rate selected: nothing is saved.
        const size_t saves = Saves();
        page->applyButton()->click();
        EXPECT_EQ(Saves(), saves + (row.selected < 0 ? 0 : 1));
        // With a cleared rate there is no save to look into.
        if (row.selected > 0) {
            EXPECT_EQ(StreamIn(LastSave(), 1, 0).firstChildElement("rate").text(), QString::number(row.selected));
        }
    }
}

TEST_F(EncodingPageTest, TheAllChannelRulesWriteEveryChannel)
{
    // The other channels start at rate 10 in both streams, so 20 and 6 in the saved document must
    // come from the page.
    Open(Recorder({Main(), Sub()}, "one_size_allch=\"yes\" one_rate_allch_sub=\"yes\"", "", 10));
    // The sub rate went to every channel while the page filled.
    page->mainColumn().frameRate->setCurrentIndex(page->mainColumn().frameRate->findData(20));
    // D1 and CIF both run from 1 to 25, so the rate of 20 chosen before survives the change of
    // resolution.
    page->mainColumn().resolution->setCurrentIndex(page->mainColumn().resolution->findData(2));
    page->applyButton()->click();
    const QDomDocument doc = LastSave();
    for (int ch : {0, 1, 2, 3}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(StreamIn(doc, ch, 0).firstChildElement("resolution").attribute("sel"), "2");
        EXPECT_EQ(StreamIn(doc, ch, 0).firstChildElement("rate").text(), "20");
        EXPECT_EQ(StreamIn(doc, ch, 1).firstChildElement("rate").text(), "6");
    }
}

TEST_F(EncodingPageTest, ASubResolutionChangeRebuildsItsLists)
{
    StreamSpec sub = Sub();
    // Shortens the CIF list to 10 rates, so the change to D1 has to lengthen it to 25.
    sub.resolutions[1].max = 10;
    sub.rate = 6;
    Open(Recorder({Main(), sub}));
    const Enc::Column& s = page->subColumn();
    s.frameRate->setCurrentIndex(s.frameRate->findData(6));
    s.resolution->setCurrentIndex(s.resolution->findData(1));
    EXPECT_EQ(s.frameRate->count(), 25);
    // Rate 6 is at position 5 in both lists, since each starts at 1.
    EXPECT_EQ(s.frameRate->currentData().toInt(), 6) << "the position is kept";
    // The first bitrate was 256 under CIF; 512 shows that this list was rebuilt as well.
    EXPECT_EQ(s.bitrate->itemData(0).toInt(), 512);
}

TEST_F(EncodingPageTest, ACopyWritesTheOwnAndTheTickedChannelsWithinTheBudget)
{
    // Only the own channel in the reply: the copies are added from it.
    Open(Recorder({Main(1, 25, 1024), Sub()}, "total_rate_main=\"1\" total_rate=\"400\""));
    page->copyToButton()->click();
    DEVICE::MonitorSpotWnd* menu = page->copyToWindow();
    // The own channel 1 receives too, so channels 0, 1 and 3 are left.
    menu->checkBox(2)->setChecked(false);
    BoxCloser boxes;
    menu->okButton()->click();
    // Three receivers at D1 (4): 25 x 4 x 3 = 300, within 400.
    EXPECT_TRUE(boxes.texts.empty());
    // The one request is the load. The copy changes the document held by the page, and the next
    // Apply or OK sends it.
    EXPECT_TRUE(fake->Requests().size() == 1) << "a copy sends nothing";
    page->applyButton()->click();
    const QDomDocument doc = LastSave();
    for (int ch : {0, 1, 3}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(StreamIn(doc, ch, 0).firstChildElement("rate").text(), "25");
        EXPECT_EQ(StreamIn(doc, ch, 0).firstChildElement("bitrate").attribute("sel"), "1024");
    }
    // Channel 2 was not in the reply and was not ticked, so the copy must not have created it.
    EXPECT_TRUE(StreamIn(doc, 2, 0).isNull());

    // Over the budget: 25 x 4 x 4 = 400 above 300; 300 / 16 = 18.
    Open(Recorder({Main(1, 25, 1024), Sub()}, "total_rate_main=\"1\" total_rate=\"300\""));
    // Opening the window again ticks channel 2 once more, which makes four receivers, and the menu
    // pointer taken earlier is still good.
    page->copyToButton()->click();
    menu->okButton()->click();
    EXPECT_EQ(boxes.texts, std::vector<QString>{T("IDCS_DEVC_PROMPT_FRAME_OVERRUN")});
    // 16 is the weight 4 times four receivers, and 18.75 is rounded down. The lowered rate shows
    // in the own column and goes to all four channels.
    EXPECT_EQ(page->mainColumn().frameRate->currentData().toInt(), 18);
    page->applyButton()->click();
    for (int ch : {0, 1, 2, 3})
        EXPECT_EQ(StreamIn(LastSave(), ch, 0).firstChildElement("rate").text(), "18") << ch;

    // No listed rate fits: nothing is written.
    Open(Recorder({Main(1, 25, 1024), Sub()}, "total_rate_main=\"1\" total_rate=\"10\""));
    // The texts of the previous step are still there. The own channel alone, with 25 x 4 = 100, is
    // already over 10 before any copy.
    boxes.texts.clear();
    page->copyToButton()->click();
    menu->okButton()->click();
    page->okButton()->click();
    EXPECT_TRUE(StreamIn(LastSave(), 0, 0).isNull());
}

// Ticked channels whose main stream lacks the chosen resolution or its maximum rate take the own
// channel's limit; when no limit leaves a listed rate, the copy is refused with the overrun text.
TEST_F(EncodingPageTest, ACopyToChannelsWithoutTheirOwnLimitUsesTheOwnOrSaysWhy)
{
    // For channel 0, which has no D1 entry at all and so no limit for it.
    const Res cifOnly = kCIF;
    // For channel 2, which lists D1 with usable rates but a maximum of 0, which counts as no
    // limit.
    const Res d1WithoutMax = {1, "D1", {6, 12, 25}, 0, {512, 1024}};
    auto reply = [&](const Res& own) {
        // Even four receivers need just 25 x 4 x 4 = 400 of 1000, so a refusal here comes from the
        // missing limits and not from the budget.
        std::string x = Recorder({{0, 1, 25, 1024, "0", {own, kCIF}}, Sub()}, "total_rate_main=\"1\" total_rate=\"1000\"");
        const std::string others = "<channel index=\"0\"><streams>" + Stream({0, 2, 6, 256, "0", {cifOnly}}) +
                                   "</streams></channel><channel index=\"2\"><streams>" +
                                   Stream({0, 1, 6, 512, "0", {d1WithoutMax, kCIF}}) + "</streams></channel>";
        // insert returns a reference to the local string, but the deduced return type of the
        // lambda drops the reference, so the caller gets a string of its own.
        return x.insert(x.find("</channels>"), others);
    };
    struct Row {
        const char* name;
        Res own;
        std::vector<QString> texts;
        const char* written;  // the main rate of channels 0 and 2 after the save ("" none written)
    };
    // In the first row the own D1 maximum of 25 stands in for both channels. In the second the own
    // entry has a maximum of 0 too, so the copy is refused and both channels keep their stored
    // rate of 6.
    const std::vector<Row> rows = {
        {"the own limit", kD1, {}, "25"},
        {"no limit anywhere", d1WithoutMax, {T("IDCS_DEVC_PROMPT_FRAME_OVERRUN")}, "6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(reply(row.own));
        page->copyToButton()->click();
        BoxCloser boxes;
        page->copyToWindow()->okButton()->click();
        EXPECT_EQ(boxes.texts, row.texts);
        page->applyButton()->click();
        for (int ch : {0, 2}) {
            EXPECT_EQ(StreamIn(LastSave(), ch, 0).firstChildElement("rate").text(), QString::fromLatin1(row.written)) << ch;
            // After a refusal channel 0 is still on CIF, id 2. Channel 2 was on D1 from the start,
            // so it reads 1 either way.
            EXPECT_EQ(StreamIn(LastSave(), ch, 0).firstChildElement("resolution").attribute("sel"),
                      QString::fromLatin1(row.texts.empty() ? "1" : ch == 0 ? "2" : "1")) << ch;
        }
        // Confirms the save, so that the next row does not open the page with one outstanding.
        fake->Deliver(SAVE_CONFIG_OK);
    }
}

TEST_F(EncodingPageTest, CameraRowsAreNumberedInOrderAndWrittenToTheirOwnStreams)
{
    std::string reply = "<device_config_info dev_type=\"ipc\"><device_channel_num>1</device_channel_num><channels>"
                        "<channel index=\"0\"><streams>";
    // Neither sorted nor equal to the row numbers, so a row that wrote to the stream of its own
    // number would be caught.
    const int indices[] = {3, 1, 2};
    // Gives stream 3 D1 at rate 20, stream 1 D1 at 21 with constant 512, and stream 2 CIF at 22.
    for (int i = 0; i < 3; ++i) {
        StreamSpec s = {indices[i], i == 2 ? 2 : 1, 20 + i, i == 1 ? 512 : 1024, i == 1 ? "1" : "0", {kD1, kCIF}};
        reply += Stream(s);
    }
    reply += "</streams></channel></channels></device_config_info>";
    Open(reply, Channel(kCamera, 0));
    ASSERT_EQ(page->ipcRowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(page->ipcRowLabel(row)->text(), QString::number(row + 1));
    EXPECT_EQ(page->qualityTexts().size(), 3u);
    EXPECT_EQ(page->ipcCombo(0, Enc::IPC_QUALITY)->currentText(), T("IDCS_DEVC_MEDIUM"));
    // This combo has two uses: it lists quality words for a variable row and bitrates for a
    // constant one.
    EXPECT_EQ(page->ipcCombo(1, Enc::IPC_QUALITY)->currentData().toInt(), 512);
    page->ipcCombo(0, Enc::IPC_FRAME_RATE)->setCurrentIndex(page->ipcCombo(0, Enc::IPC_FRAME_RATE)->findData(11));
    page->ipcCombo(2, Enc::IPC_FRAME_RATE)->setCurrentIndex(page->ipcCombo(2, Enc::IPC_FRAME_RATE)->findData(13));
    page->applyButton()->click();
    const QDomDocument doc = LastSave();
    EXPECT_EQ(StreamIn(doc, 0, 3).firstChildElement("rate").text(), "11");
    // Row 1 was not touched, so its stored 21 and 512 must come back unchanged.
    EXPECT_EQ(StreamIn(doc, 0, 1).firstChildElement("rate").text(), "21");
    EXPECT_EQ(StreamIn(doc, 0, 1).firstChildElement("bitrate").attribute("sel"), "512");
    EXPECT_EQ(StreamIn(doc, 0, 2).firstChildElement("rate").text(), "13");
    EXPECT_EQ(StreamIn(doc, 0, 2).firstChildElement("resolution").attribute("sel"), "2");

    // Row 1 to a custom value below the minimum, then empty.
    BEXComboBox* caps = page->ipcCombo(1, Enc::IPC_QUALITY);
    // The custom entry is there although this reply has no supportcustomdefbitrate attribute.
    caps->setCurrentIndex(caps->findData(-1));
    EXPECT_FALSE(page->ipcCustomBitrateEdit(1)->isHidden());
    // D1 starts at 512, so 100 is raised to it. As 512 is a listed value, the combo goes back to
    // that entry and the field disappears.
    page->ipcCustomBitrateEdit(1)->setText("100");
    page->applyButton()->click();
    EXPECT_EQ(StreamIn(LastSave(), 0, 1).firstChildElement("bitrate").attribute("sel"), "512");
    EXPECT_EQ(caps->currentData().toInt(), 512);
    EXPECT_TRUE(page->ipcCustomBitrateEdit(1)->isHidden());
    // Choosing the custom entry again brings up an empty field, so the save is refused until
    // something is typed.
    caps->setCurrentIndex(caps->findData(-1));
    const size_t saves = Saves();
    BoxCloser boxes;
    page->applyButton()->click();
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(boxes.texts, std::vector<QString>{T("IDCS_DEVC_CUSTOM_STREAM_VALUE_NOTNULL")});

    // Switching a row to constant bitrate lists the caps and the custom entry.
    BEXComboBox* type = page->ipcCombo(0, Enc::IPC_BIT_TYPE);
    type->setCurrentIndex(type->findData(1));
    // Four D1 bitrates and the custom entry replace the quality words, and the first bitrate is
    // current.
    EXPECT_EQ(page->ipcCombo(0, Enc::IPC_QUALITY)->count(), 5);
    EXPECT_EQ(page->ipcCombo(0, Enc::IPC_QUALITY)->currentIndex(), 0);
}

} // namespace
