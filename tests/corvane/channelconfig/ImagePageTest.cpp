// The image adjustment page: the live colour commands of loading, moves, reset and Cancel, the
// save, and the same against the simulated recorder byte for byte.
#include <QDomDocument>

#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tools/devsim/DevSimCommands.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;
// Drives the image page's four colour sliders and checks the live colour commands it sends as well
// as the document it saves. One fixture uses a fake that answers from a stored reply and records
// the commands; the other connects the page to the simulated recorder, where the raw payloads can
// be read. Moves send commands at once, whereas the document goes out on OK. Saturation and hue
// need care throughout: the sliders and the wire have saturation first, but the recorded commands
// have hue first.
typedef DeviceMonitorSpotImgSetupDlg Img;
// The node ID of the channel followed by the four colour values.
typedef std::array<long, 5> Cmd;

namespace {

constexpr unsigned kImagePageID = 0x102045;

class ImagePageTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        fake = UseFake();
        // Open takes no reply of its own, so a test that needs another one changes this before it
        // opens the page.
        fake->reply = Fixture("reply_recorder_ch1.xml");
        page.reset(new Img);
        page->resize(1300, 800);
        Register(*page, kImagePageID, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET");
    }
    void TearDown() override
    {
        page.reset();
        ChannelPageTest::TearDown();
    }
    void Open()
    {
        Execute(*page, Channel(kRecorder, 1));
        fake->Deliver(GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return page->isLoaded(); }));
    }
    // Brightness, contrast, hue, saturation of channel 1.
    static Cmd C(long b, long c, long h, long s) { return {long(Channel(kRecorder, 1)), b, c, h, s}; }
    FakeConfigCtrl* fake = nullptr;
    std::unique_ptr<Img> page;
};

TEST_F(ImagePageTest, LoadingFillsSlidersAndLabelsAndSendsNothing)
{
    Open();
    // In slider order, where saturation with 70 comes before hue with 80.
    const int values[] = {50, 60, 70, 80};
    for (int item = 0; item < Img::ITEM_COUNT; ++item) {
        EXPECT_EQ(page->slider(item)->value(), values[item]);
        EXPECT_EQ(page->slider(item)->maximum(), 255);
        EXPECT_EQ(page->valueLabel(item)->text(), QString::number(values[item]));
        EXPECT_EQ(page->readValues()[size_t(item)], values[item]);
    }
    EXPECT_EQ(page->colourValues()[Img::CONTRAST].defaultValue, 120);
    // Filling the sliders changes their values, which must not be taken for moves by the user.
    EXPECT_TRUE(fake->Colours().empty());
    EXPECT_TRUE(page->body()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->waitWnd()->isVisible());
}

TEST_F(ImagePageTest, EachActionSendsItsColourCommandsInOrder)
{
    // Each row starts from brightness 50, contrast 60, saturation 70 and hue 80, and lists what
    // its action alone must send.
    struct Row {
        const char* name;
        std::function<void(Img&)> act;
        std::vector<Cmd> sent;
    };
    const std::vector<Row> rows = {
        {"cancel without a move", [](Img& p) { p.cancelButton()->click(); }, {}},
        {"three single steps",
         [](Img& p) {
             // Each step must give a command of its own, with none merged or dropped.
             for (int v : {51, 52, 53})
                 p.slider(Img::BRIGHTNESS)->setValue(v);
         },
         {C(51, 60, 80, 70), C(52, 60, 80, 70), C(53, 60, 80, 70)}},
        {"saturation and hue in their places",
         [](Img& p) {
             // Moves both, so that swapped places would show: C takes hue before saturation, so 71
             // ends up last.
             p.slider(Img::SATURATION)->setValue(71);
             p.slider(Img::HUE)->setValue(81);
         },
         {C(50, 60, 80, 71), C(50, 60, 81, 71)}},
        {"cancel after a move puts the values read back",
         [](Img& p) {
             // Cancel sends the values read at loading, 60 for contrast, and the device drops the
             // preview of 99. Without a move there is nothing to undo and nothing is sent.
             p.slider(Img::CONTRAST)->setValue(99);
             p.cancelButton()->click();
         },
         {C(50, 99, 80, 70), C(50, 60, 80, 70)}},
        {"reset moves each slider, then one command",
         [](Img& p) { p.resetButton()->click(); },
         {C(128, 60, 80, 70), C(128, 120, 80, 70), C(128, 120, 80, 140), C(128, 120, 100, 140),
          C(128, 120, 100, 140)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open();
        // The fake collects commands over all rows, so the ones sent before this action are
        // skipped.
        const size_t before = fake->Colours().size();
        row.act(*page);
        const auto colours = fake->Colours();
        EXPECT_EQ(std::vector<Cmd>(colours.begin() + long(before), colours.end()), row.sent);
        EXPECT_EQ(page->valueLabel(Img::BRIGHTNESS)->text(), QString::number(page->slider(Img::BRIGHTNESS)->value()));
    }
}

TEST_F(ImagePageTest, ResetAtTheDefaultsSendsOneCommand)
{
    fake->reply = Fixture("reply_recorder_ch1.xml");
    // Overwrites each stored value with its own default: a brightness with default 128 and text 50
    // gets the text 128. The search text needs default to be the first attribute.
    for (const char* item : {"brightness", "contrast", "saturation", "hue"}) {
        const std::string open = std::string("<") + item + " default=\"";
        const size_t at = fake->reply.find(open) + open.size();
        const std::string def = fake->reply.substr(at, fake->reply.find('"', at) - at);
        const size_t text = fake->reply.find('>', at) + 1;
        fake->reply.replace(text, fake->reply.find('<', text) - text, def);
    }
    Open();
    page->resetButton()->click();
    // Setting a slider to the value it already has emits no change, so the closing command is the
    // one that remains.
    EXPECT_EQ(fake->Colours(), std::vector<Cmd>{C(128, 120, 100, 140)});
}

TEST_F(ImagePageTest, SaveWritesTheFourTextsAndAConfirmedSaveLeavesWithoutACommand)
{
    Open();
    page->slider(Img::BRIGHTNESS)->setValue(90);
    page->slider(Img::HUE)->setValue(10);
    page->okButton()->click();
    const auto sent = fake->Requests();
    ASSERT_TRUE(sent.back().save);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QString::fromUtf8(sent.back().bytes.c_str())));
    const QDomElement channel = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
    EXPECT_EQ(channel.firstChildElement("brightness").text(), "90");
    // Contrast and saturation were not moved and keep their loaded values.
    EXPECT_EQ(channel.firstChildElement("contrast").text(), "60");
    EXPECT_EQ(channel.firstChildElement("saturation").text(), "70");
    EXPECT_EQ(channel.firstChildElement("hue").text(), "10");
    // The text was replaced within the element, so its default attribute survives.
    EXPECT_EQ(channel.firstChildElement("hue").attribute("default"), "100");
    const size_t commands = fake->Colours().size();
    fake->Deliver(SAVE_CONFIG_OK);
    ASSERT_TRUE(Until([&] { return !m_tree->targets.empty(); }));
    // Leaving after a confirmed save must not put the old colours back as Cancel does.
    EXPECT_EQ(fake->Colours().size(), commands);
}

// A slider moved on channel 1 and the page left by a link: an opening of channel 2 that loads
// nothing puts no colours of channel 1 on channel 2, and shows none of them.
TEST_F(ImagePageTest, AnOpeningThatLoadsNothingSendsNoColours)
{
    std::string unfinished = Fixture("reply_recorder_ch1.xml");
    unfinished.replace(unfinished.find("index=\"1\""), 9, "index=\"2\"");
    // Without its closing root tag the text is not well-formed XML, so the reply arrives but
    // cannot be loaded.
    unfinished = unfinished.substr(0, unfinished.find("</device_config_info>"));
    struct Row {
        const char* name;
        unsigned code;
    };
    for (const Row& row : {Row{"the request fails", GET_CONFIG_FAIL}, Row{"the reply does not load", GET_CONFIG_OK}}) {
        SCOPED_TRACE(row.name);
        // The previous row left the unfinished reply in the fake, so the good one is set again for
        // channel 1.
        fake->reply = Fixture("reply_recorder_ch1.xml");
        Open();
        page->slider(Img::BRIGHTNESS)->setValue(99);
        // Leaves by a link after the move, with neither OK nor Cancel, so the moved value of 99 is
        // still pending in the page.
        page->slot_CMDIDSel(QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"));
        page->hide();
        const size_t sent = fake->Colours().size();
        BoxCloser boxes;
        fake->reply = unfinished;
        // Cleared so that the wait below sees the leaving caused by the failed opening, not that
        // of the link.
        m_tree->targets.clear();
        Execute(*page, Channel(kRecorder, 2));
        fake->Deliver(row.code);
        ASSERT_TRUE(Until([&] { return !m_tree->targets.empty(); })) << "the page leaves";
        EXPECT_EQ(fake->Colours().size(), sent);
        // Neither 99 nor the loaded 50 may remain. With nothing loaded, the label reads 100 while
        // the slider stands at 0.
        EXPECT_EQ(page->valueLabel(Img::BRIGHTNESS)->text(), QStringLiteral("100"));
        EXPECT_EQ(page->slider(Img::BRIGHTNESS)->value(), 0);
    }
}

// Against the simulated recorder.
class ImageDevsimTest : public ChannelPageTest
{
protected:
    // UseFake is not called here, so the page's requests reach the simulated recorder.
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        page.reset(new Img);
        Register(*page, kImagePageID, "CMDID_MONITOR_SPOT_IMG_SETUP", "IDCS_MP_IMAGE_SET");
    }
    void TearDown() override
    {
        page.reset();
        ChannelPageTest::TearDown();
    }
    std::unique_ptr<Img> page;
};

TEST_F(ImageDevsimTest, ADragReachesTheDeviceInOrderAndSaveRoundTripsByteForByte)
{
    // Taken before the page opens, as the base for the document expected at the end.
    const std::string before = m_recorder->Requests().ConfigDocument();
    ASSERT_TRUE(OpenPage(*page, Channel(kRecorder, 2)));
    // The request as the device received it: UTF-8 with its NUL.
    const auto gets = devconfig_test::Received(*m_recorder, 0x903);
    ASSERT_EQ(gets.size(), 1u);
    const QByteArray request = page->SetRequestParamer().toUtf8();
    // The NUL is added as a counted string, because a literal holding just a NUL would be taken as
    // empty.
    EXPECT_EQ(std::string(gets[0].begin(), gets[0].end()),
              std::string(request.constData(), size_t(request.size())) + std::string(1, '\0'));
    EXPECT_TRUE(devconfig_test::Received(*m_recorder, 0x913).empty()) << "loading sends nothing";

    for (int v = 129; v <= 133; ++v)
        page->slider(Img::BRIGHTNESS)->setValue(v);
    page->slider(Img::SATURATION)->setValue(200);
    // Five brightness steps and one saturation move make six. The commands arrive some time after
    // the moves, so the test waits for them.
    ASSERT_TRUE(Until([&] { return devconfig_test::Received(*m_recorder, 0x913).size() == 6; }));
    const auto colours = devconfig_test::Received(*m_recorder, 0x913);
    // Reads four bytes with the lowest first. Each byte is widened before the shift, so a high top
    // byte does not overflow a signed int.
    auto u32 = [](const std::vector<uint8_t>& p, size_t at) {
        return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
    };
    for (size_t i = 0; i < colours.size(); ++i) {
        // Checked first, because the last read below starts at offset 20 and needs all 24 bytes.
        ASSERT_EQ(colours[i].size(), 24u);
        EXPECT_EQ(u32(colours[i], 0), Channel(kRecorder, 2));
        // The first five commands carry 129 to 133, and the sixth, sent for saturation, repeats
        // 133.
        EXPECT_EQ(u32(colours[i], 8), i < 5 ? 129 + i : 133u);  // brightness
        EXPECT_EQ(u32(colours[i], 12), 128u);                    // contrast
        EXPECT_EQ(u32(colours[i], 16), i < 5 ? 128u : 200u);     // saturation before hue on the wire
        EXPECT_EQ(u32(colours[i], 20), 128u);                    // hue
    }
    // The state the recorder ends with, in wire order.
    EXPECT_EQ(m_recorder->Requests().Colour(Channel(kRecorder, 2)), (std::vector<uint32_t>{133, 128, 200, 128}));

    page->okButton()->click();
    ASSERT_TRUE(Until([&] { return !m_tree->targets.empty(); }));
    const auto saves = devconfig_test::Received(*m_recorder, 0x904);
    ASSERT_EQ(saves.size(), 1u);
    ASSERT_EQ(Recording()->saved.size(), 1u);
    // The bytes received are the bytes the page's side recorded as saved, including the closing
    // NUL.
    EXPECT_EQ(std::string(saves[0].begin(), saves[0].end()), Recording()->saved[0]);
    EXPECT_EQ(Recording()->saved[0].back(), '\0');
    // One save leaves one log record.
    EXPECT_EQ(m_log->Records(), (std::vector<std::pair<unsigned, int>>{{kRecorder, 1}}));

    // The device's document holds exactly the edit.
    QDomDocument expected;
    ASSERT_TRUE(expected.setContent(QString::fromStdString(before)));
    for (QDomElement ch = expected.documentElement().firstChildElement("channels").firstChildElement("channel");
         !ch.isNull(); ch = ch.nextSiblingElement("channel")) {
        if (ch.attribute("index") != "2")
            continue;
        // Changes the text node inside the element, so its attributes stay as they were.
        ch.firstChildElement("brightness").firstChild().setNodeValue("133");
        ch.firstChildElement("saturation").firstChild().setNodeValue("200");
    }
    // Both sides are brought to one form, so differences in layout do not count but any other
    // changed value does.
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    // A fresh load shows that the saved values come back from the recorder into sliders and
    // labels.
    ASSERT_TRUE(OpenPage(*page, Channel(kRecorder, 2)));
    EXPECT_EQ(page->slider(Img::BRIGHTNESS)->value(), 133);
    EXPECT_EQ(page->valueLabel(Img::SATURATION)->text(), "200");
}

} // namespace
