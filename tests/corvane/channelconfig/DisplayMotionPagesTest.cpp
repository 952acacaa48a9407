// The on-screen display and motion area pages against replies that the test delivers: what each
// reply shape shows and writes back, the name cut, the position ranges, the copy, the mouse
// drag over the preview, the grid buttons and a grid that does not fit the record.
#include <QDomDocument>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QTextStream>

#include <mutex>

#include "corvane/channelconfig/DeviceMonitorSpotImgDisplayDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotMotionDetectionDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/widgets/BEXWidgets.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;
using XML_DEVICE_INFO::CXmlParse;

namespace {

// The text becomes UTF-8 before it is encoded, so names outside ASCII pass through as multi-byte
// characters, as the save test with three-byte characters needs.
std::string B64(const QString& text)
{
    return text.toUtf8().toBase64().toStdString();
}

// Builds a reply with a single channel element, index 1, while the channel count says 4 by
// default; the copy test relies on the channels that are counted but not present. channelsAttrs is
// joined straight onto the tag name, so it must be empty or start with a blank.
std::string Doc(const char* devType, const std::string& channelsAttrs, const std::string& channel, int channels = 4)
{
    return std::string("<device_config_info dev_type=\"") + devType + "\"><device_channel_num>" +
           std::to_string(channels) + "</device_channel_num><channels" + channelsAttrs + "><channel index=\"1\">" +
           channel + "</channel></channels></device_config_info>";
}

const std::string kName = "<name>" + B64("Gate") + "</name>";
// Both positions lie inside their ranges, and the two maxima differ (50 and 40), so a test can
// tell an x check from a y check.
const std::string kNameStamp =
    "<name_stamp show=\"on\"><x_pos min=\"0\" max=\"50\">10</x_pos><y_pos min=\"0\" max=\"40\">20</y_pos></name_stamp>";
// The stamp is off and has neither sel nor items. The tests use it in the dvr replies, where the
// page shows position edits instead of the corner list.
const std::string kPositionTime =
    "<time_stamp show=\"off\"><x_pos min=\"0\" max=\"60\">30</x_pos><y_pos min=\"0\" max=\"40\">5</y_pos></time_stamp>";
// The choice, sel 2, is neither the first nor the last item, so a page that ignored it would show
// another corner. x_pos and y_pos carry values that the corner list does not show but a save must
// keep.
const std::string kCornerTime =
    "<time_stamp show=\"on\" sel=\"2\"><x_pos>1</x_pos><y_pos>2</y_pos><item id=\"0\">top_left</item>"
    "<item id=\"1\">top_right</item><item id=\"2\">bottom_left</item><item id=\"3\">bottom_right</item></time_stamp>";

// Gives a null element when no channel has the index. Lookups on a null element give null elements
// again, so callers can chain them and a missing channel shows up as empty text.
QDomElement ChannelOf(const QDomDocument& doc, int index)
{
    for (QDomElement ch = doc.documentElement().firstChildElement("channels").firstChildElement("channel");
         !ch.isNull(); ch = ch.nextSiblingElement("channel"))
        if (ch.attribute("index").toInt() == index)
            return ch;
    return QDomElement();
}

// Types the text into the edit, one key per character, as the keyboard would.
void Type(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 and the character travels as the event's text. Going through key
        // events makes the edit apply its input check to each character, which setText would not
        // show.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// Serialises a node so that two subtrees can be compared whole, attributes and children included.
// Indent -1 keeps layout whitespace out of the comparison.
QString Xml(const QDomNode& node)
{
    QString text;
    QTextStream out(&text);
    node.save(out, -1);
    return text;
}

// The live player with every hand-over of the motion record kept.
class MotionPlay : public CBEX_RealStreamPlay
{
public:
    bool SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info) override;
};

// Guards g_handed, which collects the records of all MotionPlay objects. The players are made by
// the factory and the tests hold no pointer to them, so the list lives outside the class and SetUp
// has to empty it for each test.
std::mutex g_handedLock;
std::vector<MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO> g_handed;

// Records a copy first and then forwards to the real player, whose result is returned, so the page
// sees the usual behaviour.
bool MotionPlay::SetMotionAreaInfo(const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info)
{
    {
        // The inner block releases the lock before the base call, so the player's own work never
        // runs under it.
        std::lock_guard<std::mutex> guard(g_handedLock);
        g_handed.push_back(info);
    }
    return CBEX_RealStreamPlay::SetMotionAreaInfo(info);
}

// Swaps in the recording player for live streams; other kinds still come from the stock factory.
class MotionPlayers : public CStreamCtrlConcreteFactory
{
public:
    CSinglePlay* CreateStreamPlay(int type, unsigned int kind) override
    {
        return kind == KIND_LIVE ? new MotionPlay : CStreamCtrlConcreteFactory::CreateStreamPlay(type, kind);
    }
};

// Owns both pages and the fake controller's hookup. A test opens a page with Open, acts on its
// widgets, and then reads the outcome from Saved, from the page's area or from Handed.
class DisplayMotionTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        // The player manager is shut down and started again so that it takes the recording factory
        // in place of the one it had. The factory is a member of the fixture, so the pointer stays
        // valid through TearDown.
        CPlayerManager::Instance()->Quit();
        CPlayerManager::Instance()->Initial(0, &m_motionPlayers);
        // This guard is held until SetUp returns. std::mutex is not recursive, so nothing called
        // below it on this thread may reach SetMotionAreaInfo or Handed.
        std::lock_guard<std::mutex> guard(g_handedLock);
        g_handed.clear();
        fake = UseFake();
        // Made after the controller is in place: each page observes the one it finds.
        display.reset(new DeviceMonitorSpotImgDisplayDlg);
        motion.reset(new DeviceMonitorSpotMotionDetectionDlg);
    }
    void TearDown() override
    {
        // The pages go before the base TearDown runs, while the things that the base fixture set
        // up for them still exist.
        display.reset();
        motion.reset();
        ChannelPageTest::TearDown();
    }
    // Brings a page to its loaded state: the reply is stored, the page is opened on recorder
    // channel 1, and then the answer is delivered. A test that loops over replies calls this
    // repeatedly on the same page.
    void Open(DeviceMonitorSpotConfigBaseDlg& page, unsigned id, const char* cmdid, const std::string& reply)
    {
        // A page that was the last one registered is not resized or registered again, so a loop
        // over replies leaves one entry for it.
        if (m_pages.empty() || m_pages.back().second != &page) {
            page.resize(1300, 900);
            Register(page, id, cmdid, cmdid);
        }
        fake->reply = reply;
        Execute(page, Channel(kRecorder, 1));
        fake->Deliver(GET_CONFIG_OK);
        // A failed ASSERT leaves only this helper, not the calling test; the test is marked as
        // failed but goes on with a page that is not loaded.
        ASSERT_TRUE(Until([&] { return page.isLoaded(); }));
    }
    void OpenDisplay(const std::string& reply) { Open(*display, 0x102047, "CMDID_MONITOR_SPOT_IMG_DISPLAY", reply); }
    void OpenMotion(const std::string& reply) { Open(*motion, 0x10204a, "CMDID_MONITOR_SPOT_MOTION_DETECTION", reply); }
    // The text of the last save, parsed.
    QDomDocument Saved()
    {
        QDomDocument doc;
        const auto sent = fake->Requests();
        // The last request must be a save. If it is not, the failure is recorded and an empty
        // document is returned, so later lookups find null elements instead of reading back() of
        // an empty list.
        EXPECT_TRUE(!sent.empty() && sent.back().save);
        if (!sent.empty() && sent.back().save)
            doc.setContent(QString::fromUtf8(sent.back().bytes.c_str()));
        return doc;
    }
    // Returns a copy made under the lock, so a test can examine it while a player may still be
    // adding records.
    static std::vector<MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO> Handed()
    {
        std::lock_guard<std::mutex> guard(g_handedLock);
        return g_handed;
    }

    MotionPlayers m_motionPlayers;
    FakeConfigCtrl* fake = nullptr;
    std::unique_ptr<DeviceMonitorSpotImgDisplayDlg> display;
    std::unique_ptr<DeviceMonitorSpotMotionDetectionDlg> motion;
};

// Runs each reply through the same steps: open, compare the visible controls and their contents,
// apply without an edit, and compare the saved document with the reply.
TEST_F(DisplayMotionTest, EachReplyShapeShowsItsControlsAndAnUntouchedSaveWritesTheReplyBack)
{
    // corners lists the combo's texts in order. A null current means that the choice is not
    // checked, and an empty rewritten means that the save must equal the reply.
    struct Row {
        const char* what;
        std::string reply;
        bool position, nameStamp, corner, copy;
        const char* name;
        bool nameReadOnly;
        bool timeTicked;
        std::vector<const char*> corners;
        const char* current;
        std::pair<std::string, std::string> rewritten = {};  // what the save writes in place of what
    };
    // In the last two rows the reply does carry a name, but without a usable limit the edit is
    // empty and read-only. The save must still hold the encoded name, so the empty edit must not
    // be written over it.
    const std::vector<Row> rows = {
        {"recorder by position", Doc("dvr", " name_max_len=\"16\"", kName + kNameStamp + kPositionTime), true, true,
         false, true, "Gate", false, false, {}, nullptr},
        {"camera by corner", Doc("ipc", " name_max_len=\"16\"", kName + kCornerTime), false, false, true, false,
         "Gate", false, true,
         {"IDCS_DEVC_LEFT_UP", "IDCS_DEVC_RIGHT_UP", "IDCS_DEVC_LEFT_DOWN", "IDCS_DEVC_RIGHT_DOWN"},
         "IDCS_DEVC_LEFT_DOWN"},
        {"no time stamp", Doc("ipc", " name_max_len=\"16\"", kName), false, false, true, false, "Gate", false,
         false, {}, nullptr},
        {"corners the page does not know, an unknown choice",
         Doc("ipc", " name_max_len=\"16\"",
             kName + "<time_stamp show=\"on\" sel=\"9\"><item id=\"4\">middle</item><item id=\"3\">bottom_right</item>"
                     "<item id=\"1\">top_right</item></time_stamp>"),
         false, false, true, false, "Gate", false, true, {"IDCS_DEVC_RIGHT_DOWN", "IDCS_DEVC_RIGHT_UP"},
         "IDCS_DEVC_RIGHT_DOWN", {"sel=\"9\"", "sel=\"3\""}},
        {"no name", Doc("dvr", " name_max_len=\"16\"", kNameStamp + kPositionTime), true, true, false, true, "", true,
         false, {}, nullptr},
        {"no name limit", Doc("dvr", "", kName + kNameStamp + kPositionTime), true, true, false, true, "", true, false,
         {}, nullptr},
        {"limit 0", Doc("dvr", " name_max_len=\"0\"", kName + kNameStamp + kPositionTime), true, true, false, true, "",
         true, false, {}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OpenDisplay(row.reply);
        EXPECT_EQ(display->positionMode(), row.position);
        // isVisibleTo tells whether the control would show if the page did, so the check works
        // although this test never shows the page.
        EXPECT_EQ(display->nameStampCheck()->isVisibleTo(display.get()), row.nameStamp);
        EXPECT_EQ(display->nameXEdit()->isVisibleTo(display.get()), row.nameStamp);
        EXPECT_EQ(display->timeXEdit()->isVisibleTo(display.get()), row.position);
        EXPECT_EQ(display->positionCombo()->isVisibleTo(display.get()), row.corner);
        EXPECT_EQ(display->copyToButton()->isVisibleTo(display.get()), row.copy);
        EXPECT_TRUE(display->applyButton()->isVisibleTo(display.get()));
        EXPECT_EQ(display->nameEdit()->text(), QString::fromUtf8(row.name));
        EXPECT_EQ(display->nameEdit()->isReadOnly(), row.nameReadOnly);
        EXPECT_EQ(display->timeStampCheck()->isChecked(), row.timeTicked);
        ASSERT_EQ(display->positionCombo()->count(), int(row.corners.size()));
        for (size_t i = 0; i < row.corners.size(); ++i)
            EXPECT_EQ(display->positionCombo()->itemText(int(i)), T(row.corners[i]));
        // Rows without a corner choice carry a null pointer here, which must not be passed on to
        // T.
        if (row.current) {
            EXPECT_EQ(display->positionCombo()->currentText(), T(row.current));
        }
        // The fixed numbers hold because every row with position set uses kNameStamp and
        // kPositionTime.
        if (row.position) {
            EXPECT_EQ(display->nameXEdit()->text(), "10");
            EXPECT_EQ(display->timeXEdit()->text(), "30");
            EXPECT_FALSE(display->timeXEdit()->isEnabled()) << "the time stamp is off";
            EXPECT_TRUE(display->nameYEdit()->isEnabled());
        }
        display->applyButton()->click();
        // In the unknown-choice row, item 4 is left out of the combo and sel 9 matches nothing, so
        // the first listed corner, id 3, becomes current and the save says sel 3. Item 4 itself
        // stays in the document. The text to replace must occur in the reply, or replace throws.
        std::string expected = row.reply;
        if (!row.rewritten.first.empty())
            expected.replace(expected.find(row.rewritten.first), row.rewritten.first.size(), row.rewritten.second);
        EXPECT_EQ(Canonical(Saved().toString(-1).toStdString()), Canonical(expected));
        // The save is confirmed before the next row opens the page, so no row starts with one
        // outstanding.
        fake->Deliver(SAVE_CONFIG_OK);
    }
}

TEST_F(DisplayMotionTest, EditsAreWrittenAsTheDeviceExpectsThem)
{
    OpenDisplay(Doc("dvr", " name_max_len=\"16\"", kName + kNameStamp + kPositionTime));
    // Ten three-byte characters are typed whole, and five of them are saved (15 bytes).
    display->nameEdit()->clear();
    const QString ten = QString::fromUtf8("一二三四五六七八九十");
    Type(display->nameEdit(), ten);
    // The byte limit of 16 does not hold back typing, although the ten characters take 30 bytes;
    // the cut comes with the save.
    EXPECT_EQ(display->nameEdit()->text(), ten);
    // The x range is 0..50: 60 cannot be typed, nor three digits.
    display->nameXEdit()->clear();
    Type(display->nameXEdit(), "60");
    // The 6 is accepted and the 0 refused, since 60 is above 50; the refused key leaves the
    // earlier text in place.
    EXPECT_EQ(display->nameXEdit()->text(), "6");
    display->nameYEdit()->clear();
    Type(display->nameYEdit(), "123");
    EXPECT_EQ(display->nameYEdit()->text(), "12");
    // Unticking disables the edits; the values they hold are saved with "off".
    display->nameStampCheck()->setChecked(false);
    EXPECT_FALSE(display->nameXEdit()->isEnabled());
    EXPECT_FALSE(display->nameYEdit()->isEnabled());
    display->timeStampCheck()->setChecked(true);
    EXPECT_TRUE(display->timeXEdit()->isEnabled());
    // setText puts the blanks in without key presses; the save must write the bare 7.
    display->timeYEdit()->setText(" 7 ");
    display->okButton()->click();
    const QDomElement ch = ChannelOf(Saved(), 1);
    // A sixth character would need 18 bytes, and a plain cut at 16 would split it, so the name
    // ends at the last whole character.
    EXPECT_EQ(ch.firstChildElement("name").text().toStdString(), B64(QString::fromUtf8("一二三四五")));
    const QDomElement name = ch.firstChildElement("name_stamp");
    EXPECT_EQ(name.attribute("show"), "off");
    EXPECT_EQ(name.firstChildElement("x_pos").text(), "6");
    EXPECT_EQ(name.firstChildElement("y_pos").text(), "12");
    const QDomElement time = ch.firstChildElement("time_stamp");
    EXPECT_EQ(time.attribute("show"), "on");
    // The device sent no sel for this stamp, so none may be added.
    EXPECT_FALSE(time.hasAttribute("sel"));
    EXPECT_EQ(time.firstChildElement("y_pos").text(), "7");
    EXPECT_EQ(time.firstChildElement("x_pos").attribute("max"), "60");
    fake->Deliver(SAVE_CONFIG_OK);
    // Events still queued are run before the count is read, so a departure that was posted rather
    // than done at once is seen.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_tree->targets.size(), 1u) << "a confirmed Save leaves";

    // A camera: the corner's id goes back as sel, and x and y stay as the device sent them.
    OpenDisplay(Doc("ipc", " name_max_len=\"16\"", kName + kCornerTime));
    // Moves the choice from bottom_left, id 2, to top_right, id 1. The entry is found by its
    // translated text, so the test does not depend on the order in the combo.
    display->positionCombo()->setCurrentIndex(display->positionCombo()->findText(T("IDCS_DEVC_RIGHT_UP")));
    display->timeStampCheck()->setChecked(false);
    display->applyButton()->click();
    const QDomElement corner = ChannelOf(Saved(), 1).firstChildElement("time_stamp");
    EXPECT_EQ(corner.attribute("sel"), "1");
    EXPECT_EQ(corner.attribute("show"), "off");
    EXPECT_EQ(corner.firstChildElement("x_pos").text(), "1");
    EXPECT_EQ(corner.firstChildElement("y_pos").text(), "2");
    fake->Deliver(SAVE_CONFIG_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_tree->targets.size(), 1u) << "Apply stays";
}

TEST_F(DisplayMotionTest, PositionsWiderThanTwoDigitsAreNotCutOnLoading)
{
    // The x value has three digits and is within its range of 704; the y value of 300 is far above
    // its maximum of 50. Loading and an untouched save must keep both, although typing such a y
    // value would be refused.
    OpenDisplay(Doc("dvr", " name_max_len=\"16\"",
                    kName + "<name_stamp show=\"on\"><x_pos min=\"0\" max=\"704\">400</x_pos><y_pos min=\"0\" "
                            "max=\"50\">300</y_pos></name_stamp>" + kPositionTime));
    EXPECT_EQ(display->nameXEdit()->text(), "400");
    EXPECT_EQ(display->nameYEdit()->text(), "300") << "a value beyond the range is shown as sent";
    display->applyButton()->click();
    const QDomElement name = ChannelOf(Saved(), 1).firstChildElement("name_stamp");
    EXPECT_EQ(name.firstChildElement("x_pos").text(), "400");
    EXPECT_EQ(name.firstChildElement("y_pos").text(), "300");
}

TEST_F(DisplayMotionTest, ACopyGivesTheTickedChannelsBothStampsButNeverTheName)
{
    OpenDisplay(Doc("dvr", " name_max_len=\"16\"", kName + kNameStamp + kPositionTime));
    display->nameEdit()->setText("Hall");
    display->nameXEdit()->setText("44");
    display->timeStampCheck()->setChecked(true);
    display->copyToButton()->click();
    ASSERT_TRUE(display->copyToWindow()->isVisible());
    // The recorder has channels 0 to 3 and the page is on 1. Nothing else is ticked or unticked
    // here, so with 2 taken out the copy goes to 0 and 3.
    display->copyToWindow()->checkBox(2)->setChecked(false);
    display->copyToWindow()->okButton()->click();
    display->okButton()->click();
    const QDomDocument saved = Saved();
    const QDomElement own = ChannelOf(saved, 1);
    EXPECT_EQ(own.firstChildElement("name").text().toStdString(), B64("Hall"));
    EXPECT_EQ(own.firstChildElement("name_stamp").firstChildElement("x_pos").text(), "44");
    for (int index : {0, 3}) {
        SCOPED_TRACE(index);
        const QDomElement copy = ChannelOf(saved, index);
        ASSERT_FALSE(copy.isNull());
        // A copied channel must carry no name element at all, because the edited name belongs to
        // channel 1 alone.
        EXPECT_TRUE(copy.firstChildElement("name").isNull());
        EXPECT_EQ(Xml(copy.firstChildElement("name_stamp")), Xml(own.firstChildElement("name_stamp")));
        EXPECT_EQ(Xml(copy.firstChildElement("time_stamp")), Xml(own.firstChildElement("time_stamp")));
    }
    EXPECT_TRUE(ChannelOf(saved, 2).isNull()) << "an unticked channel is not added";
}

// The number of items is independent of width and height, so a test can build a grid that
// contradicts itself. Item i holds word + i: word 7 with two items gives 7 and 8, which makes a
// swapped or lost item visible.
std::string MotionReply(int width, int height, int items, uint32_t word, const std::string& sensitivity)
{
    std::string area = "<area_info width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                       "\" bit_width=\"32\">";
    for (int i = 0; i < items; ++i)
        area += "<item>" + std::to_string(word + uint32_t(i)) + "</item>";
    return Doc("dvr", "", "<motion_alarm>" + sensitivity + area + "</area_info></motion_alarm>");
}

// Takes every child of the area whatever its tag and puts the tag in the text, so a wrongly named
// element fails the comparison as well as a wrong number.
std::vector<QString> Items(const QDomDocument& doc)
{
    std::vector<QString> out;
    const QDomElement area = ChannelOf(doc, 1).firstChildElement("motion_alarm").firstChildElement("area_info");
    for (QDomElement e = area.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        out.push_back(e.tagName() + "=" + e.text());
    return out;
}

TEST_F(DisplayMotionTest, TheGridButtonsWorkOnWholeRowsOfNarrowAndWideGrids)
{
    struct Row {
        int width, height;
        std::vector<uint32_t> all;  // one row's words after select all
    };
    // Each row of the grid starts on a new 32-bit word, with column 0 in the lowest bit. 22
    // columns give 2^22 - 1 = 4194303; 40 columns need two words, 32 bits and then 8 bits (0xFF);
    // 32 columns fill one word exactly and must not produce a second.
    for (const Row& row : std::vector<Row>{{22, 18, {4194303u}}, {40, 3, {0xFFFFFFFFu, 0xFFu}}, {32, 4, {0xFFFFFFFFu}}}) {
        SCOPED_TRACE(row.width);
        OpenMotion(MotionReply(row.width, row.height, row.height * int(row.all.size()), 0,
                               "<sensitivity min=\"1\" max=\"6\">3</sensitivity>"));
        EXPECT_EQ(motion->sensitivitySlider()->minimum(), 1);
        EXPECT_EQ(motion->sensitivitySlider()->maximum(), 6);
        EXPECT_EQ(motion->sensitivitySlider()->value(), 3);
        EXPECT_EQ(motion->sensitivitySlider()->toolTip(), "3");
        motion->allButton()->click();
        std::vector<QString> all, none;
        for (int r = 0; r < row.height; ++r)
            for (uint32_t word : row.all) {
                all.push_back("item=" + QString::number(word));
                none.push_back("item=0");
            }
        motion->sensitivitySlider()->setValue(5);
        EXPECT_EQ(motion->sensitivitySlider()->toolTip(), "5");
        motion->okButton()->click();
        EXPECT_EQ(Items(Saved()), all);
        EXPECT_EQ(ChannelOf(Saved(), 1).firstChildElement("motion_alarm").firstChildElement("sensitivity").text(), "5");
        fake->Deliver(SAVE_CONFIG_OK);
        // The grid is full at this point, so reversing it must give all zeros.
        motion->reverseButton()->click();
        motion->okButton()->click();
        EXPECT_EQ(Items(Saved()), none);
        fake->Deliver(SAVE_CONFIG_OK);
        // Reversing the empty grid fills it again, so that Clear has something to remove.
        motion->reverseButton()->click();
        motion->clearButton()->click();
        motion->okButton()->click();
        EXPECT_EQ(Items(Saved()), none);
        fake->Deliver(SAVE_CONFIG_OK);
    }
}

TEST_F(DisplayMotionTest, ABitBeyondTheColumnsIsKeptByTheButtons)
{
    // 22 columns: bit 31 of each row word lies outside the grid.
    OpenMotion(MotionReply(22, 2, 2, 0x80000001u, "<sensitivity>4</sensitivity>"));
    motion->reverseButton()->click();
    // The first word is 0x80000001. Reversing flips bits 0 to 21 alone: bit 0 goes off, bits 1 to
    // 21 come on, and bit 31 stays.
    EXPECT_EQ(motion->area().area[0], 0x80000000u | (4194303u & ~1u));
    motion->clearButton()->click();
    // The second word came as 0x80000002; after the reverse and the clear, just the bit outside
    // the grid is left.
    EXPECT_EQ(motion->area().area[1], 0x80000000u);
    // No range: the device's value is the only one.
    EXPECT_EQ(motion->sensitivitySlider()->minimum(), 4);
    EXPECT_EQ(motion->sensitivitySlider()->maximum(), 4);
    motion->okButton()->click();
    EXPECT_EQ(ChannelOf(Saved(), 1).firstChildElement("motion_alarm").firstChildElement("sensitivity").text(), "4");
}

// When the sizes and the items do not fit together the page turns editing off, but the save must
// still work and return the whole reply, items included.
TEST_F(DisplayMotionTest, AGridThatDoesNotFitTheRecordIsWrittenBackAsRead)
{
    struct Row {
        const char* what;
        int width, height, items;
    };
    // 40 columns take two words a row, so 100 rows need 200 words, more than the 128 that the
    // record holds. The huge width is the largest 32-bit int, so rounding it up to whole words in
    // that type would overflow.
    const std::vector<Row> rows = {
        {"200 words", 40, 100, 100},
        {"more than 128 items", 22, 18, 130},
        {"a huge width", 2147483647, 2, 2},
        {"no column but items", 0, 18, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string reply = MotionReply(row.width, row.height, row.items, 7, "<sensitivity>2</sensitivity>");
        OpenMotion(reply);
        EXPECT_FALSE(motion->editable());
        EXPECT_FALSE(motion->allButton()->isEnabled());
        EXPECT_FALSE(motion->clearButton()->isEnabled());
        motion->okButton()->click();
        EXPECT_EQ(Canonical(Saved().toString(-1).toStdString()), Canonical(reply));
        fake->Deliver(SAVE_CONFIG_OK);
    }
    // A grid that fits again edits.
    OpenMotion(MotionReply(22, 18, 18, 0, "<sensitivity>2</sensitivity>"));
    // The refusal must not outlast the reply that caused it; the same page object has just gone
    // through four grids that did not fit.
    EXPECT_TRUE(motion->editable());
    EXPECT_TRUE(motion->allButton()->isEnabled());
}

TEST_F(DisplayMotionTest, AReplyWithoutAnAreaWritesTheSensitivityAndNoItem)
{
    const std::string reply = Doc("dvr", "", "<motion_alarm><sensitivity min=\"1\" max=\"8\">3</sensitivity></motion_alarm>");
    OpenMotion(reply);
    // Select all is pressed to show that it does not add an area to a reply that had none.
    motion->allButton()->click();
    motion->okButton()->click();
    EXPECT_EQ(Canonical(Saved().toString(-1).toStdString()), Canonical(reply));
}

// Mouse events on the page at a point of the preview box.
void Mouse(QWidget* page, QWidget* box, QEvent::Type type, QPoint inBox, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers)
{
    // The event goes to the page, not to the box, so the point is taken through global coordinates
    // into the page's own. Points outside the box are allowed, and sendEvent returns after the
    // page has handled the event, so a test can check at once.
    const QPoint global = box->mapToGlobal(inBox);
    QMouseEvent event(type, page->mapFromGlobal(global), global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), modifiers);
    QApplication::sendEvent(page, &event);
}

TEST_F(DisplayMotionTest, OnlyALeftPressWithExactlyControlInsideThePictureStartsADrag)
{
    OpenMotion(MotionReply(22, 18, 18, 0, "<sensitivity min=\"1\" max=\"8\">3</sensitivity>"));
    motion->show();
    motion->previewCtrl()->GetDisplayWndManager()->OnSize();
    QWidget* box = motion->previewLabel();
    // The points in the table depend on this size: y 320 is below the 300 pixels of height, and x
    // -20 is left of the box.
    ASSERT_EQ(box->size(), QSize(425, 300));
    struct Row {
        const char* what;
        QPoint at;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool starts;
    };
    const std::vector<Row> rows = {
        {"left with control", {100, 100}, Qt::LeftButton, Qt::ControlModifier, true},
        {"control and shift", {100, 100}, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"no modifier", {100, 100}, Qt::LeftButton, Qt::NoModifier, false},
        {"the right button", {100, 100}, Qt::RightButton, Qt::ControlModifier, false},
        {"outside the picture", {-20, 100}, Qt::LeftButton, Qt::ControlModifier, false},
        {"below the picture", {100, 320}, Qt::LeftButton, Qt::ControlModifier, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Mouse(motion.get(), box, QEvent::MouseButtonPress, row.at, row.button, row.modifiers);
        EXPECT_EQ(motion->dragging(), row.starts);
        // The move carries no modifier in any row, so whether cells change is settled by the press
        // alone.
        Mouse(motion.get(), box, QEvent::MouseMove, row.at + QPoint(60, 60), row.button, Qt::NoModifier);
        Mouse(motion.get(), box, QEvent::MouseButtonRelease, row.at + QPoint(60, 60), row.button, Qt::NoModifier);
        EXPECT_FALSE(motion->dragging());
        int cells = 0;
        // 22 columns take one word a row, so the 18 rows are the first 18 words; popcount adds up
        // the cells that are set.
        for (uint32_t word : std::vector<uint32_t>(motion->area().area, motion->area().area + 18))
            cells += __builtin_popcount(word);
        EXPECT_EQ(cells > 0, row.starts);
        // Cells left by one row would be counted in the next, so the grid is emptied each time.
        motion->clearButton()->click();
    }
}

TEST_F(DisplayMotionTest, ADragGrowsTheGridOneWayAndThePlayerFollowsEveryMove)
{
    OpenMotion(MotionReply(22, 18, 18, 0, "<sensitivity min=\"1\" max=\"8\">3</sensitivity>"));
    motion->show();
    ASSERT_TRUE(PreviewPlays(*motion));
    // The preview must have its port before the hand-overs are counted. How many come while it
    // opens is not fixed, hence the lower bound in the next check.
    ASSERT_TRUE(Until([&] { return motion->port() > 0; }));
    EXPECT_GE(Handed().size(), 1u) << "the opened preview gets the grid";
    // The reply's words run from 0 to 17, so the grid is not empty yet. The count is taken after
    // the click, so a hand-over caused by Clear is not mistaken for one of the drag.
    motion->clearButton()->click();
    const size_t before = Handed().size();
    QWidget* box = motion->previewLabel();
    // Steps of 424 / 22 = 19.27 and 299 / 18 = 16.61 pixels; each cell is 19 x 16 pixels.
    Mouse(motion.get(), box, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(motion->dragging());
    // The key released: the drag goes on.
    Mouse(motion.get(), box, QEvent::MouseMove, {45, 40}, Qt::LeftButton, Qt::NoModifier);
    // x 45 lies in column 2, which starts at 38, and y 40 in row 2, which starts at 33. Columns 0
    // to 2 give 1 + 2 + 4 = 7 in each of the rows 0 to 2.
    const std::vector<uint32_t> three(3, 7u);
    EXPECT_EQ(std::vector<uint32_t>(motion->area().area, motion->area().area + 3), three);
    EXPECT_EQ(motion->area().area[3], 0u);
    Mouse(motion.get(), box, QEvent::MouseMove, {10, 10}, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(std::vector<uint32_t>(motion->area().area, motion->area().area + 3), three) << "shrinking clears nothing";
    // Cells touched by their first pixel: column 3 starts at 57, row 3 at 49.
    Mouse(motion.get(), box, QEvent::MouseMove, {57, 49}, Qt::LeftButton, Qt::NoModifier);
    // Column 3 joins in, so the word becomes 15, and row 3 is reached at its first pixel.
    EXPECT_EQ(motion->area().area[3], 15u);
    const auto handed = Handed();
    // The three moves count, including the shrinking one that changed no cell; the press adds
    // none. The ASSERT also makes sure that back() below has an element.
    ASSERT_EQ(handed.size(), before + 3) << "one hand-over per move";
    EXPECT_EQ(std::vector<uint32_t>(handed.back().area, handed.back().area + 128),
              std::vector<uint32_t>(motion->area().area, motion->area().area + 128));
    EXPECT_EQ(handed.back().columns, 22u);
    EXPECT_EQ(handed.back().rows, 18u);
    Mouse(motion.get(), box, QEvent::MouseButtonRelease, {57, 49}, Qt::LeftButton, Qt::NoModifier);
    Mouse(motion.get(), box, QEvent::MouseMove, {200, 200}, Qt::NoButton, Qt::NoModifier);
    // A drag still running to 200, 200 would reach row 12 and so would have set cells in row 10.
    EXPECT_EQ(motion->area().area[10], 0u) << "a move after the release changes nothing";

    // Erase mode: the same drag clears.
    motion->eraseButton()->setChecked(true);
    Mouse(motion.get(), box, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::ControlModifier);
    Mouse(motion.get(), box, QEvent::MouseMove, {45, 40}, Qt::LeftButton, Qt::NoModifier);
    Mouse(motion.get(), box, QEvent::MouseButtonRelease, {45, 40}, Qt::LeftButton, Qt::NoModifier);
    // Rows 0 to 3 held 15. Clearing columns 0 to 2 takes 7 away and leaves 8 in rows 0 to 2, while
    // row 3 lies outside the drag and keeps 15.
    EXPECT_EQ(motion->area().area[0], 8u);
    EXPECT_EQ(motion->area().area[2], 8u);
    EXPECT_EQ(motion->area().area[3], 15u);

    // Every opening starts in add mode with an empty grid, before the reply.
    Execute(*motion, Channel(kRecorder, 2));
    // No reply is delivered for this opening, so the checks see what the page resets by itself.
    // Erase mode was on and row 3 held 15, so neither result can be left over from before.
    EXPECT_TRUE(motion->addButton()->isChecked());
    EXPECT_EQ(motion->area().area[3], 0u);
    EXPECT_EQ(motion->area().rows, 0u);
    EXPECT_FALSE(motion->body()->isVisibleTo(motion.get()));
}

} // namespace
