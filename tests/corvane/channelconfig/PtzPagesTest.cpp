// The PTZ protocol, preset, cruise and track pages: replies handed in by the test, the PTZ
// controls as the simulated recorder receives them, and the documents the pages save.
#include <QDomDocument>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTest>

#include <climits>
#include <memory>
#include <mutex>
#include <set>

#include "corvane/channelconfig/DeviceMonitorSpotPTZCruiseSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZPresetSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"
#include "corvane/channelconfig/DeviceMonitorSpotPTZTrackSetupDlg.h"
#include "corvane/devices/MonitorSpotBoxes.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/live/PTZConfigManageWnd.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/brasko/Brasko.h"
#include "tests/corvane/channelconfig/ChannelFixture.h"
#include "tests/corvane/PageClicks.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"
#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSimCommands.h"

using namespace chcfg_test;
using namespace APP_CONFIG_EVENT;
namespace w = brasko_wire;

namespace {

// The default target of the tests. Reply() defaults its channel index to 1 so that an answer fits
// this node; a page opened on another channel needs the matching index passed in.
const unsigned kChannel = Channel(kRecorder, 1);

// One PTZ control as the device received it: code and its two parameters.
struct Ptz {
    // The simulator stores raw payloads and Received() unpacks them into this form. For a go-to
    // (101) or a store (103) the first parameter carries the speed and the second the preset
    // number, so {101, 6, 3} moves to preset 3 at speed 6.
    uint32_t code;
    uint32_t first;
    uint32_t second;
    bool operator==(const Ptz& o) const { return code == o.code && first == o.first && second == o.second; }
};
// Lets GoogleTest print the three numbers when a comparison of controls fails, instead of raw
// bytes. It has to stay in the namespace of Ptz to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Ptz& p)
{
    return os << "{" << p.code << ", " << p.first << ", " << p.second << "}";
}

// Names travel as base64 of their UTF-8 bytes, so a limit counted in bytes applies to the text
// before this encoding.
std::string B64(const QString& text)
{
    return text.toUtf8().toBase64().toStdString();
}

// Wraps a ptz fragment into a whole device reply holding a single channel. The fragment is
// inserted unescaped, so callers pass finished XML; an empty string gives an empty ptz element.
std::string Reply(const std::string& ptz, int own = 1)
{
    return "<device_config_info dev_type=\"dvr\"><device_channel_num>4</device_channel_num><channels>"
           "<channel index=\"" + std::to_string(own) + "\"><ptz>" + ptz + "</ptz></channel></channels>"
           "</device_config_info>";
}

// Presets of the given numbers named "p<n>"; a switch of "" leaves the attribute out.
std::string Presets(const std::string& attrs, const std::vector<int>& numbers,
                    const std::vector<std::string>& switches = {})
{
    std::string s = "<presets " + attrs + ">";
    for (size_t n = 0; n < numbers.size(); ++n) {
        // The switch list may be shorter than the number list. Presets past its end get "" and so
        // lose the attribute, as do those given "" explicitly.
        const std::string sw = n < switches.size() ? switches[n] : "";
        s += "<preset index=\"" + std::to_string(numbers[n]) + "\"" + (sw.empty() ? "" : " switch=\"" + sw + "\"") +
             ">" + B64(QStringLiteral("p%1").arg(numbers[n])) + "</preset>";
    }
    return s + "</presets>";
}

// Cruises as (index, name, points of (preset, speed, dwell)).
struct CruiseRow {
    int index;
    QString name;
    std::vector<std::array<int, 3>> points;
};
// Builds the dwell limits and the cruise list in one fragment, which can be appended to Presets()
// inside the same ptz element. The point count attribute is derived from the points, so the two
// cannot disagree.
std::string Cruises(const std::string& attrs, const std::vector<CruiseRow>& rows)
{
    std::string s = "<cruise_dwell_time_list min=\"0\" max=\"60\"/><cruise_dwell_speed_range min=\"1\" max=\"8\"/>"
                    "<cruises " + attrs + ">";
    for (const CruiseRow& row : rows) {
        s += "<cruise index=\"" + std::to_string(row.index) + "\" name=\"" + B64(row.name) + "\" cruisepointcount=\"" +
             std::to_string(row.points.size()) + "\">";
        for (const auto& p : row.points)
            s += "<cruise_point preset_index=\"" + std::to_string(p[0]) + "\" dwell_speed=\"" + std::to_string(p[1]) +
                 "\" dwell_time_list_sec=\"" + std::to_string(p[2]) + "\"/>";
        s += "</cruise>";
    }
    return s + "</cruises>";
}

// Follows a slash-separated path below the first channel's ptz element, taking the first child of
// the given name at each step. A missing step yields a null element, and further steps on a null
// element stay null, so tests can ask isNull() on the result without checking the way there.
QDomElement PtzOf(const QDomDocument& doc, const QString& path = QString())
{
    QDomElement e = doc.documentElement().firstChildElement("channels").firstChildElement("channel").firstChildElement(
        "ptz");
    if (!path.isEmpty())
        for (const QString& step : path.split('/'))
            e = e.firstChildElement(step);
    return e;
}

// The saved presets as (index, switch, name).
std::vector<std::tuple<int, QString, QString>> SavedPresets(const QDomDocument& doc)
{
    // A preset without a switch attribute comes back with an empty string here, which keeps it
    // distinct from a saved "off". Document order is kept, so the comparisons also check the order
    // of the rows.
    std::vector<std::tuple<int, QString, QString>> out;
    for (QDomElement p = PtzOf(doc, "presets").firstChildElement("preset"); !p.isNull();
         p = p.nextSiblingElement("preset"))
        out.emplace_back(p.attribute("index").toInt(), p.attribute("switch"),
                         QString::fromUtf8(QByteArray::fromBase64(p.text().toLatin1())));
    return out;
}

// The saved cruises as (index, name, point count).
std::vector<std::tuple<int, QString, int>> SavedCruises(const QDomDocument& doc)
{
    // The third value counts the cruise_point elements really present and ignores the
    // cruisepointcount attribute.
    std::vector<std::tuple<int, QString, int>> out;
    for (QDomElement c = PtzOf(doc, "cruises").firstChildElement("cruise"); !c.isNull();
         c = c.nextSiblingElement("cruise"))
        out.emplace_back(c.attribute("index").toInt(),
                         QString::fromUtf8(QByteArray::fromBase64(c.attribute("name").toLatin1())),
                         c.elementsByTagName("cruise_point").count());
    return out;
}

std::vector<QString> Column(QTreeWidget* list, int column)
{
    std::vector<QString> out;
    for (int n = 0; n < list->topLevelItemCount(); ++n)
        out.push_back(list->topLevelItem(n)->text(column));
    return out;
}

// Sends a real mouse click to the viewport, because visualItemRect() is in viewport coordinates.
// The page therefore sees the same selection signals as with a user, which setCurrentItem() alone
// would not fully reproduce.
void Click(QTreeWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
}

// Adds the PTZ side to the reply fixture: shortcuts that open a page with a prepared answer, and a
// reader of the controls that reached the recorder. GoogleTest builds a new fixture for each test,
// so the read position starts at zero every time.
class PtzPagesTest : public FakeReplyTest
{
protected:
    void OpenPreset(DeviceMonitorSpotPTZPresetSetupDlg& page, const std::string& ptz, unsigned channel = kChannel)
    {
        // The reply has to name the channel the page was opened on: index 1 for the default
        // channel, index 0 for the other one used here, which is the camera's own channel.
        Open(page, 0x102050, "CMDID_MONITOR_SPOT_PTZ_PRESET_SETUP", Reply(ptz, channel == kChannel ? 1 : 0), channel);
    }
    void OpenCruise(DeviceMonitorSpotPTZCruiseSetupDlg& page, const std::string& ptz)
    {
        Open(page, 0x102051, "CMDID_MONITOR_SPOT_PTZ_CRUISE_SETUP", Reply(ptz));
    }
    // The controls the recorder received since the last call: a stop is sent behind them and
    // awaited, so that nothing sent before it is still on its way.
    std::vector<Ptz> Received()
    {
        // The stop serves as an end marker. Controls arrive asynchronously, so an empty result
        // means something only once a control sent later has been seen.
        CAppPTZCtrl::Instance()->PTZControlStop(kChannel);
        std::vector<Ptz> all;
        EXPECT_TRUE(Until([&] {
            all.clear();
            for (const devsim::PtzRecord& r : m_recorder->Requests().PtzCommands()) {
                // The payload holds the second parameter at offset 0, the first at offset 4 and
                // the code at offset 12. The order is turned round here so that the code leads in
                // the expected lists.
                const uint8_t* p = r.payload.data();
                all.push_back({w::GetU32(p + 12), w::GetU32(p + 4), w::GetU32(p)});
            }
            // The size test keeps the marker of the previous call from being taken for the new
            // one. With three records already read, the last of them is an old {100, 0, 0}, so the
            // wait goes on until a fourth or later record ends the list.
            return all.size() > m_seen && all.back() == Ptz{100, 0, 0};
        }));
        // Drops what earlier calls returned and the marker at the end. A test that expects an
        // empty vector thus checks that nothing was sent since the last call.
        std::vector<Ptz> out(all.begin() + std::ptrdiff_t(m_seen), all.end() - 1);
        // Counts the marker as well, so the next call starts behind it.
        m_seen = all.size();
        return out;
    }
    // Forgets the registered pages (before a page of a loop goes).
    void ForgetPages()
    {
        // The singleton is released and both of the fixture's own records are cleared together,
        // since they refer to the same pages. The area tree is then registered again on the new
        // instance, so the next page of the loop finds the same start as the first one did.
        CFunPageShortcutManager::Release();
        m_pages.clear();
        registered.clear();
        CFunPageShortcutManager::Instance()->RegisterShortcut(
            kTreePageID, QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"), QStringLiteral("IDCS_AREA_MANAGE"), m_tree, 0, 1);
    }
    size_t m_seen = 0;
};

// ---- PTZ protocol

TEST_F(PtzPagesTest, ProtocolAddressFieldTakesOnlyZeroTo255)
{
    DeviceMonitorSpotPTZProtocolSetupDlg page;
    struct Row {
        const char* typed;
        const char* shown;
    };
    // A key that would leave the allowed range is dropped and the rest stays: "256" stops at "25"
    // because the last digit would exceed 255, and "-1" loses its sign. Leading zeros are kept
    // while typing, so "007" stays as it is.
    const std::vector<Row> rows = {{"0", "0"},     {"7", "7"},   {"007", "007"}, {"199", "199"}, {"255", "255"},
                                   {"256", "25"},  {"300", "30"}, {"-1", "1"},   {"ab", ""},     {"1a2", "12"},
                                   {"2555", "255"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Typing appends to the text, so without this the previous row's digits would change the
        // result.
        page.addressEdit()->clear();
        QTest::keyClicks(page.addressEdit(), QString::fromLatin1(row.typed));
        EXPECT_EQ(page.addressEdit()->text(), QString::fromLatin1(row.shown));
    }
    int pos = 0;
    QString empty;
    // Empty text has to be Intermediate and not Invalid, otherwise the user could not delete the
    // last digit to type another number. It is not Acceptable either, which fits the refusal of an
    // empty address on save.
    EXPECT_EQ(page.addressEdit()->validator()->validate(empty, pos), QValidator::Intermediate);
}

TEST_F(PtzPagesTest, ProtocolRepliesAndTheirSaves)
{
    struct Row {
        const char* name;
        std::string ptz;
        // False when the reply has no switch element: both radio buttons are then hidden, and the
        // enabled column is not compared.
        bool buttons;
        bool enabled;
        const char* address;
        // Written back: switch text ("" none), protocol sel, baud-rate sel, address.
        const char* savedSwitch;
        const char* protocol;
        const char* baudrate;
        const char* savedAddress;
    };
    // The protocol choice 9 is among its items, but the baud-rate choice 7 is not. The page then
    // falls back to the first item, which is why the rows using these lists expect a saved baud
    // rate of 3.
    const std::string lists = "<protocol sel=\"9\"><item id=\"5\">PELCO-D</item><item id=\"9\">PELCO-P</item></protocol>"
                              "<baudrate sel=\"7\"><item id=\"3\">2400</item><item id=\"4\">9600</item></baudrate>";
    // The switch is compared with lower-case "on" exactly, so "ON" shows as disabled and is saved
    // as "off". The address is read as a number, so "007" is shown and saved as "7". With empty
    // lists there is no item to choose, and the received sel values 6 and 2 go back unchanged.
    const std::vector<Row> rows = {
        {"on", "<switch>on</switch><address>12</address>" + lists, true, true, "12", "on", "9", "3", "12"},
        {"upper-case ON reads as off", "<switch>ON</switch><address>007</address>" + lists, true, false, "7", "off",
         "9", "3", "7"},
        {"no switch", "<address>1</address>" + lists, false, true, "1", "", "9", "3", "1"},
        {"empty lists keep the device's choice",
         "<switch>off</switch><address>4</address><protocol sel=\"6\"/><baudrate sel=\"2\"/>", true, false, "4",
         "off", "6", "2", "4"},
    };
    DeviceMonitorSpotPTZProtocolSetupDlg page;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(page, 0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", Reply(row.ptz));
        EXPECT_EQ(page.enableButton()->isVisibleTo(&page), row.buttons);
        EXPECT_EQ(page.disableButton()->isVisibleTo(&page), row.buttons);
        if (row.buttons) {
            EXPECT_EQ(page.enableButton()->isChecked(), row.enabled);
        }
        EXPECT_EQ(page.addressEdit()->text(), QString::fromLatin1(row.address));
        page.okButton()->click();
        const QDomDocument saved = LastSave();
        ASSERT_FALSE(saved.isNull());
        // An empty expected switch means the element must be absent from the document. An empty
        // switch element would pass the text comparison below but fail here.
        EXPECT_EQ(PtzOf(saved, "switch").isNull(), !*row.savedSwitch);
        EXPECT_EQ(PtzOf(saved, "switch").text(), QString::fromLatin1(row.savedSwitch));
        EXPECT_EQ(PtzOf(saved, "protocol").attribute("sel"), QString::fromLatin1(row.protocol));
        EXPECT_EQ(PtzOf(saved, "baudrate").attribute("sel"), QString::fromLatin1(row.baudrate));
        EXPECT_EQ(PtzOf(saved, "address").text(), QString::fromLatin1(row.savedAddress));
        // Answers the pending save before the next row opens the same page again.
        fake->Deliver(SAVE_CONFIG_OK);
    }
    // The identifiers, never the rows, are what a choice writes.
    Open(page, 0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP", Reply("<switch>on</switch><address>1</address>" + lists));
    EXPECT_EQ(page.protocolList()->currentText(), QStringLiteral("PELCO-P"));
    // Row 0 of the protocols has identifier 5 and row 1 of the baud rates has identifier 4, so
    // writing row numbers would give 0 and 1 and fail the comparisons.
    page.protocolList()->setCurrentIndex(0);
    page.baudRateList()->setCurrentIndex(1);
    page.disableButton()->setChecked(true);
    page.okButton()->click();
    EXPECT_EQ(PtzOf(LastSave(), "protocol").attribute("sel"), QStringLiteral("5"));
    EXPECT_EQ(PtzOf(LastSave(), "baudrate").attribute("sel"), QStringLiteral("4"));
    EXPECT_EQ(PtzOf(LastSave(), "switch").text(), QStringLiteral("off"));
}

TEST_F(PtzPagesTest, ProtocolDeviceAddressAboveTheRangeIsShownAndRefusedOnSave)
{
    DeviceMonitorSpotPTZProtocolSetupDlg page;
    // The value 300 appears although it could not be typed, since setting a line edit's text from
    // code is not held back by its validator. The max of 999 in the reply does not widen the range
    // the save accepts.
    Open(page, 0x10204f, "CMDID_MONITOR_SPOT_PTZ_PROTOCOL_SETUP",
         Reply("<switch>on</switch><address min=\"0\" max=\"999\">300</address>"));
    EXPECT_EQ(page.addressEdit()->text(), QStringLiteral("300"));
    // Collects the text of each message box and closes it; without it the modal box would block
    // the click on OK.
    BoxCloser closer;
    page.okButton()->click();
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DEVC_PROMPT_NUM_IN_RANGE")});
    EXPECT_EQ(Saves(), 0u);
    // An emptied field is no address: refused with the range text too.
    page.addressEdit()->clear();
    page.okButton()->click();
    EXPECT_EQ(closer.texts, (std::vector<QString>{T("IDCS_DEVC_PROMPT_NUM_IN_RANGE"), T("IDCS_DEVC_PROMPT_NUM_IN_RANGE")}));
    EXPECT_EQ(Saves(), 0u);
    // Zero is the lower bound and counts as a valid address, unlike the empty field before it.
    page.addressEdit()->setText(QStringLiteral("0"));
    page.okButton()->click();
    EXPECT_EQ(PtzOf(LastSave(), "address").text(), QStringLiteral("0"));
}

// ---- Presets, fixed layout

TEST_F(PtzPagesTest, FixedPresetsWithSwitchesGoToStoreAndKeepTheHeaderBoxInStep)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    // The first preset carries a switch, so the list gets three columns: check box, number and
    // name. The middle preset is off, which gives the header box a reason to start unchecked.
    OpenPreset(page, Presets("fixed_count=\"yes\" name_max_len=\"12\" max_count=\"3\"", {1, 2, 3}, {"on", "off", "on"}));
    ASSERT_EQ(page.layout(), DeviceMonitorSpotPTZPresetSetupDlg::LAYOUT_FIXED);
    VistaTreeWidget* list = page.fixedList();
    ASSERT_TRUE(list);
    EXPECT_FALSE(page.variableList()->isVisibleTo(&page));
    EXPECT_FALSE(page.addButton()->isVisibleTo(&page));
    EXPECT_TRUE(page.storeButton()->isVisibleTo(&page));
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(Column(list, 1), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(Column(list, 2), (std::vector<QString>{"p1", "p2", "p3"}));
    ASSERT_TRUE(page.headerBox());
    EXPECT_FALSE(page.headerBox()->isChecked());
    // This was the last unchecked row, so the header follows to checked. Unchecking one row then
    // clears the header, while the other rows must keep their state.
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(page.headerBox()->isChecked());
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(page.headerBox()->isChecked());
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked) << "a row never fans out";
    // The header is already unchecked at this point, and setting the same state again would emit
    // no signal. It is switched on first so that switching it off is a real change that reaches
    // the rows.
    page.headerBox()->setChecked(true);
    page.headerBox()->setChecked(false);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(list->topLevelItem(n)->checkState(0), Qt::Unchecked);

    // Without a current row the store sends nothing; then go-to and store address the row.
    EXPECT_FALSE(page.storeButton()->isEnabled());
    page.storeButton()->click();
    // The slider sets the speed that appears as the first parameter of both controls expected
    // below.
    page.ptzPanel()->findChild<QSlider*>()->setValue(6);
    const QPoint third = list->visualItemRect(list->topLevelItem(2)).center();
    // Three gestures on the same row, of which the left double-click alone sends a go-to. The
    // single click and the right double-click must leave no trace in the received controls.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(page.storeButton()->isEnabled());
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("p3"));
    page.storeButton()->click();
    // One go-to (101) and one store (103), both at speed 6 and for preset 3, the number of the
    // third row and not its index 2. The list also proves that the earlier click on the disabled
    // store button sent nothing.
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 6, 3}, {103, 6, 3}}));

    // Checking the header turns preset 2 on as well; taking the first row off afterwards clears
    // the header but must not undo the others. The save therefore holds off, on, on.
    page.headerBox()->setChecked(true);
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    page.okButton()->click();
    EXPECT_EQ(SavedPresets(LastSave()), (std::vector<std::tuple<int, QString, QString>>{
                                            {1, "off", "p1"}, {2, "on", "p2"}, {3, "on", "p3"}}));
    EXPECT_EQ(Received(), std::vector<Ptz>{}) << "the save moves no camera";
}

// The byte limit applies to the name being edited. Names that nobody touched go back as they were
// received, even when they are longer than the limit.
TEST_F(PtzPagesTest, FixedRenamesAreTrimmedAndCutAndUntouchedNamesSurvive)
{
    struct Row {
        const char* name;
        std::string attrs;
        int limit;
        QString typed;
        QString saved;
    };
    const QString threeByte = QString::fromUtf8("\xe5\x89\x8d");  // three UTF-8 bytes
    // The cut never splits a character: two characters of three bytes need 6 bytes, the limit is
    // 4, so one character of 3 bytes remains. A missing limit and a limit of 0 both mean 32 bytes.
    const std::vector<Row> rows = {
        {"limit 4", "fixed_count=\"yes\" name_max_len=\"4\"", 4, "gatehouse", "gate"},
        {"limit 4, whole characters only", "fixed_count=\"yes\" name_max_len=\"4\"", 4, threeByte + threeByte,
         threeByte},
        {"no limit uses 32", "fixed_count=\"yes\"", 32, QString(40, 'x'), QString(32, 'x')},
        {"a limit of 0 uses 32, trimmed", "fixed_count=\"yes\" name_max_len=\"0\"", 32, "  abc ", "abc"},
    };
    DeviceMonitorSpotPTZPresetSetupDlg page;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first preset without a switch: the two-column form.
        OpenPreset(page, "<presets " + row.attrs + "><preset index=\"1\">" + B64(QString(40, 'k')) +
                             "</preset><preset index=\"2\" switch=\"on\">" + B64("two") +
                             "</preset><preset index=\"3\">" + B64("three") + "</preset></presets>");
        ASSERT_TRUE(page.fixedList());
        EXPECT_EQ(page.fixedList()->columnCount(), 2);
        EXPECT_FALSE(page.headerBox());
        EXPECT_EQ(page.nameByteLimit(), row.limit);
        page.fixedList()->setCurrentItem(page.fixedList()->topLevelItem(1));
        page.nameEdit()->setText(row.typed);
        page.renameButton()->click();
        EXPECT_EQ(page.fixedList()->topLevelItem(1)->text(1), row.saved);
        page.okButton()->click();
        EXPECT_EQ(SavedPresets(LastSave()), (std::vector<std::tuple<int, QString, QString>>{
                                                {1, "off", QString(40, 'k')}, {2, "off", row.saved}, {3, "off", "three"}}));
        fake->Deliver(SAVE_CONFIG_OK);
    }
    BoxCloser closer;
    // Spaces alone are trimmed to nothing, so this counts as an empty name and is refused with a
    // message.
    page.nameEdit()->setText("   ");
    page.renameButton()->click();
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DEVC_PROMPT_PRESET_NAME_EMPTY")});
    EXPECT_EQ(Received(), std::vector<Ptz>{}) << "renames send nothing";
}

// The fixed layout is chosen by the attribute, not by the presence of rows. The list widget itself
// is not created without presets, so code using fixedList() has to expect null, and the store and
// save buttons must cope with that.
TEST_F(PtzPagesTest, FixedReplyWithoutPresetsShowsAnEmptyPageAndSavesNone)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    OpenPreset(page, "<presets fixed_count=\"yes\" max_count=\"8\" name_max_len=\"8\"/>" +
                         Cruises("cruise_max_count=\"4\"", {}));
    EXPECT_EQ(page.layout(), DeviceMonitorSpotPTZPresetSetupDlg::LAYOUT_FIXED);
    EXPECT_FALSE(page.fixedList());
    page.storeButton()->click();
    page.okButton()->click();
    const QDomDocument saved = LastSave();
    // The empty presets element is still written, which differs from leaving it out.
    EXPECT_FALSE(PtzOf(saved, "presets").isNull());
    EXPECT_TRUE(SavedPresets(saved).empty());
}

TEST_F(PtzPagesTest, NamesReadOnlyHideTheRenameControlsInBothLayouts)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    OpenPreset(page, Presets("fixed_count=\"yes\" namereadonly=\"yes\" name_max_len=\"8\"", {1, 2}, {"on", "on"}));
    EXPECT_FALSE(page.nameEdit()->isVisibleTo(&page));
    EXPECT_FALSE(page.renameButton()->isVisibleTo(&page));
    EXPECT_FALSE(page.nameLabel()->isVisibleTo(&page));
    // Selecting a row fills and enables the name controls, which is a place where they could be
    // shown again by mistake.
    page.fixedList()->setCurrentItem(page.fixedList()->topLevelItem(0));
    EXPECT_FALSE(page.nameEdit()->isVisibleTo(&page)) << "a new current row keeps the rule";
    EXPECT_TRUE(page.storeButton()->isVisibleTo(&page));
    // The same page switches to the variable layout, where a separate button does the renaming.
    // The read-only rule must hide that button but leave adding possible.
    OpenPreset(page, Presets("fixed_count=\"no\" namereadonly=\"yes\" max_count=\"8\"", {1}));
    EXPECT_FALSE(page.changeNameButton()->isVisibleTo(&page));
    EXPECT_TRUE(page.addButton()->isVisibleTo(&page));
    // Without the attribute the button returns, so the rule is worked out anew for each reply and
    // does not stick to the page.
    OpenPreset(page, Presets("max_count=\"8\"", {1}));
    EXPECT_TRUE(page.changeNameButton()->isVisibleTo(&page));
}

// ---- Presets, variable layout

TEST_F(PtzPagesTest, VariableAddTakesTheLowestFreeNumberAndStoresAtOnce)
{
    struct Row {
        const char* fixedCount;
        std::vector<int> listed;
        int limit;
        int number;  // -1: refused
    };
    // Numbers start at 0 and gaps are filled first: {0, 1, 3} gives 2. The limit is compared with
    // the count of rows, so {5, 6} with a limit of 2 is refused although 0 and 1 are free, while
    // {3, 4, 5} with a limit of 4 takes 0. A limit of 0 refuses even the first preset. The value
    // "true" for fixed_count still means the variable layout; "yes" selects the fixed one.
    const std::vector<Row> rows = {
        {"", {1, 2, 3}, 16, 0},
        {"fixed_count=\"no\"", {0, 1, 3}, 16, 2},
        {"fixed_count=\"true\"", {}, 4, 0},
        {"", {0, 1, 2}, 3, -1},
        {"", {5, 6}, 2, -1},
        {"", {3, 4, 5}, 4, 0},
        {"", {0, 2}, 3, 1},
        {"", {}, 0, -1},
    };
    DeviceMonitorSpotPTZPresetSetupDlg page;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.limit) + " " + std::to_string(row.listed.size()));
        OpenPreset(page, Presets(std::string(row.fixedCount) + " max_count=\"" + std::to_string(row.limit) + "\"",
                                 row.listed));
        ASSERT_EQ(page.layout(), DeviceMonitorSpotPTZPresetSetupDlg::LAYOUT_VARIABLE);
        // The handler is set for accepted rows alone, because a refusal shows a message and opens
        // no name dialog. The blanks around the name test the trimming.
        if (row.number >= 0)
            OnModal([](QWidget* modal) {
                auto* box = qobject_cast<DEVICE::MonitorSpotPTZAddPresetBox*>(modal);
                ASSERT_TRUE(box);
                box->nameEdit()->setText(QStringLiteral(" gate "));
                box->slot_enter();
            });
        BoxCloser closer;
        page.addButton()->click();
        const int rows = int(row.listed.size());
        if (row.number < 0) {
            EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DEVC_IPC_MAX_PRESET_COUNT")});
            EXPECT_EQ(page.variableList()->topLevelItemCount(), rows);
            // A refused add must not send a store either, or the camera would overwrite a position
            // the page does not list.
            EXPECT_EQ(Received(), std::vector<Ptz>{});
            continue;
        }
        ASSERT_EQ(page.variableList()->topLevelItemCount(), rows + 1);
        QTreeWidgetItem* added = page.variableList()->topLevelItem(rows);
        // The visible number is the serial of the row, while the preset number of the device sits
        // in the item's user data. For {0, 1, 3} the new row shows 4 and stands for preset 2.
        EXPECT_EQ(added->text(0), QString::number(rows + 1));
        EXPECT_EQ(added->text(1), QStringLiteral("gate"));
        EXPECT_EQ(added->data(0, Qt::UserRole).toInt(), row.number);
        // The position is stored as soon as the dialog is confirmed, without waiting for OK. The
        // speed is 4 here because the test leaves the slider alone.
        EXPECT_EQ(Received(), (std::vector<Ptz>{{103, 4, uint32_t(row.number)}}));
    }
}

TEST_F(PtzPagesTest, VariableSelectDeleteAndSave)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    // The preset numbers have gaps so that a serial can never be mistaken for a number. The cruise
    // uses preset 12, which protects that preset from deletion.
    const std::string reply = Presets("max_count=\"16\" name_max_len=\"4\" char_encode=\"utf-8\"", {4, 7, 9, 12},
                                      {"on", "on", "", "off"}) +
                              Cruises("cruise_max_count=\"4\"", {{0, "c", {{12, 1, 1}}}});
    OpenPreset(page, reply);
    VistaTreeWidget* list = page.variableList();
    EXPECT_EQ(page.nameByteLimit(), 32) << "the variable layout ignores the device's limit";
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_FALSE(page.changeNameButton()->isEnabled());
    BoxCloser closer;
    // The buttons are disabled, so the slots are called by name to reach their own check for a
    // missing selection. The names are looked up at run time: renaming a slot still compiles and
    // shows up as missing message texts.
    QMetaObject::invokeMethod(&page, "slot_deletePreset");
    QMetaObject::invokeMethod(&page, "slot_changePresetName");
    EXPECT_EQ(closer.texts, (std::vector<QString>{T("IDCS_DEVC_PROMPT_SELECT_PRESET"), T("IDCS_DEVC_PROMPT_SELECT_PRESET")}));

    // Selecting goes to the row's preset number; clicking the current row again sends nothing.
    Click(list, 1);
    Click(list, 1);
    QTest::keyClick(list, Qt::Key_Down);
    // Three inputs, two go-tos: the first click moves to preset 7, the second click on the same
    // row is silent, and the key press moves on to preset 9. Keyboard and mouse selection are thus
    // treated alike.
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 4, 7}, {101, 4, 9}}));
    EXPECT_TRUE(page.deleteButton()->isEnabled());

    // A preset that a cruise uses stays.
    list->setCurrentItem(list->topLevelItem(3));
    closer.texts.clear();
    page.deleteButton()->click();
    EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DEVC_PRESET_IS_USED")});
    EXPECT_EQ(list->topLevelItemCount(), 4);

    // Discards the go-to caused by selecting preset 12, so that the check after the delete sees
    // just its own controls.
    Received();
    list->setCurrentItem(list->topLevelItem(1));
    page.deleteButton()->click();
    // The serials close up after the delete while the preset numbers stay. No row is current
    // afterwards, so a second click on delete cannot remove the neighbour.
    EXPECT_EQ(Column(list, 0), (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(Column(list, 1), (std::vector<QString>{"p4", "p9", "p12"}));
    EXPECT_FALSE(list->currentItem());
    EXPECT_FALSE(page.deleteButton()->isEnabled());
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 4, 7}})) << "only the selection before the delete";
    // Shows that the remaining rows kept their link to the device: the second row now has serial 2
    // and still goes to preset 9.
    Click(list, 1);
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 4, 9}})) << "serial 2 is preset 9";

    OnModal([](QWidget* modal) {
        auto* box = qobject_cast<DEVICE::MonitorSpotPTZAddPresetBox*>(modal);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->nameEdit()->text(), QStringLiteral("p9"));
        // The reply asks for at most 4 bytes, but this layout cuts at 32, so 32 of the 40 letters
        // must remain.
        box->nameEdit()->setText(QString(40, 'n'));
        box->slot_enter();
    });
    page.changeNameButton()->click();
    EXPECT_EQ(list->topLevelItem(1)->text(1), QString(32, 'n'));

    page.okButton()->click();
    const QDomDocument saved = LastSave();
    // The gap left by preset 7 stays in the saved numbers, since cruises refer to presets by
    // number. This layout has no switches, and each row is written as "off" whatever was received.
    EXPECT_EQ(SavedPresets(saved), (std::vector<std::tuple<int, QString, QString>>{
                                       {4, "off", "p4"}, {9, "off", QString(32, 'n')}, {12, "off", "p12"}}));
    // The attributes of the list go back as received, including the name limit that this layout
    // does not apply itself. The cruises are carried through the save as well, because the same
    // document holds both.
    const QDomElement presets = PtzOf(saved, "presets");
    EXPECT_EQ(presets.attribute("max_count"), "16");
    EXPECT_EQ(presets.attribute("name_max_len"), "4");
    EXPECT_EQ(presets.attribute("char_encode"), "utf-8");
    EXPECT_EQ(SavedCruises(saved), (std::vector<std::tuple<int, QString, int>>{{0, "c", 1}}));
    EXPECT_EQ(PtzOf(saved, "cruises").attribute("cruise_max_count"), "4");
    EXPECT_EQ(Received(), std::vector<Ptz>{});
}

// The store is sent before the row is added, so a failed send leaves the list as it was and the
// user sees the error text.
TEST_F(PtzPagesTest, VariableAddWithTheDeviceOfflineAddsNoRow)
{
    m_camera->Stop();
    // Stopping the camera does not end its connection at once on the client side. Without this
    // wait the add could still be sent successfully.
    ASSERT_TRUE(Until([] { return BRASKO_GetConnectState(kCamera) == 0; }));
    DeviceMonitorSpotPTZPresetSetupDlg page;
    OpenPreset(page, Presets("max_count=\"8\"", {0}), Channel(kCamera, 0));
    OnModal([](QWidget* modal) {
        if (auto* box = qobject_cast<DEVICE::MonitorSpotPTZAddPresetBox*>(modal)) {
            box->nameEdit()->setText(QStringLiteral("door"));
            box->slot_enter();
        }
    });
    BoxCloser closer;
    page.addButton()->click();
    EXPECT_EQ(closer.texts, std::vector<QString>{CErrorCodeString::GetErrorCodeString(0x20000017)});
    EXPECT_EQ(page.variableList()->topLevelItemCount(), 1);
    // The saved document must match the visible list: one preset, with no trace of the failed one.
    page.okButton()->click();
    EXPECT_EQ(SavedPresets(LastSave()).size(), 1u);
}

// Rows of the old channel must not stay in view while the answer for the new one is pending, or a
// click would address the new channel with old preset numbers.
TEST_F(PtzPagesTest, OpeningAnotherChannelEmptiesBothListsBeforeTheReply)
{
    DeviceMonitorSpotPTZPresetSetupDlg page;
    OpenPreset(page, Presets("max_count=\"8\"", {0, 1}));
    ASSERT_EQ(page.variableList()->topLevelItemCount(), 2);
    // Opens the second channel without handing in a reply, so the page is caught in the state
    // between request and answer.
    Execute(page, Channel(kRecorder, 2));
    EXPECT_EQ(page.variableList()->topLevelItemCount(), 0);
    EXPECT_FALSE(page.fixedList());
    EXPECT_EQ(page.ptzPanel()->NodeID(), Channel(kRecorder, 2));
    const auto sent = fake->Requests();
    ASSERT_FALSE(sent.empty());
    QDomDocument request;
    ASSERT_TRUE(request.setContent(QString::fromUtf8(sent.back().bytes.c_str())));
    const QDomElement ptz = PtzOf(request);
    EXPECT_EQ(ptz.parentNode().toElement().attribute("index"), "2");
    // The preset page asks for the cruises too, since it needs them to refuse the deletion of a
    // preset in use.
    EXPECT_FALSE(ptz.firstChildElement("presets").isNull());
    EXPECT_FALSE(ptz.firstChildElement("cruises").isNull());
}

// ---- Cruises

TEST_F(PtzPagesTest, CruiseListNumberingAndLimits)
{
    struct Row {
        const char* name;
        std::string attrs;
        std::vector<int> sent;
        bool addShown;
        std::vector<int> savedAfterDeletingTheFirst;  // empty: the delete is hidden
    };
    // In the variable form indexes are given by row on saving: deleting 5 from {5, 6, 9} leaves
    // two rows that are saved as 0 and 1. In the fixed form the indexes belong to the device, so 3
    // and 7 return unchanged and the add and delete buttons are hidden.
    const std::vector<Row> rows = {
        {"variable", "cruise_max_count=\"8\"", {5, 6, 9}, true, {0, 1}},
        {"fixed", "cruise_max_count=\"8\" fixed_count=\"yes\"", {3, 7}, false, {}},
    };
    DeviceMonitorSpotPTZCruiseSetupDlg page;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CruiseRow> cruises;
        for (int index : row.sent)
            cruises.push_back({index, QStringLiteral("c%1").arg(index), {{1, 2, 3}}});
        OpenCruise(page, Presets("max_count=\"8\"", {1}) + Cruises(row.attrs, cruises));
        EXPECT_EQ(page.addButton()->isVisibleTo(&page), row.addShown);
        EXPECT_EQ(page.deleteButton()->isVisibleTo(&page), row.addShown);
        EXPECT_FALSE(page.modifyButton()->isEnabled());
        ASSERT_EQ(page.cruiseList()->topLevelItemCount(), int(row.sent.size()));
        // The first column shows the serial from 1, not the index sent by the device, which is 5
        // or 3 here.
        EXPECT_EQ(page.cruiseList()->topLevelItem(0)->text(0), "1");
        if (row.addShown) {
            Click(page.cruiseList(), 0);
            EXPECT_TRUE(page.deleteButton()->isEnabled());
            page.deleteButton()->click();
            EXPECT_EQ(Column(page.cruiseList(), 0), (std::vector<QString>{"1", "2"}));
        }
        page.okButton()->click();
        const QDomDocument saved = LastSave();
        std::vector<int> indexes;
        for (const auto& c : SavedCruises(saved))
            indexes.push_back(std::get<0>(c));
        EXPECT_EQ(indexes, row.addShown ? row.savedAfterDeletingTheFirst : row.sent);
        EXPECT_TRUE(PtzOf(saved, "presets").isNull()) << "the save carries no preset list";
        EXPECT_EQ(PtzOf(saved, "cruises").attribute("cruise_max_count"), "8");
        fake->Deliver(SAVE_CONFIG_OK);
    }
    EXPECT_EQ(Received(), std::vector<Ptz>{}) << "nothing reaches the camera";
}

TEST_F(PtzPagesTest, CruiseAddIsRefusedAtTheLimitAndANewCruiseIsNumberedByItsRow)
{
    DeviceMonitorSpotPTZCruiseSetupDlg page;
    std::vector<CruiseRow> four;
    for (int n = 0; n < 4; ++n)
        four.push_back({n, QStringLiteral("c%1").arg(n), {}});
    OpenCruise(page, Presets("max_count=\"8\"", {1, 2}) + Cruises("cruise_max_count=\"4\" cruise_point_max_count=\"3\"", four));
    {
        BoxCloser closer;
        page.addButton()->click();
        EXPECT_EQ(closer.texts, std::vector<QString>{T("IDCS_DEVC_CRUISE_MAX_NUM").arg(4)}) << "and no dialog";
    }
    EXPECT_EQ(page.cruiseList()->topLevelItemCount(), 4);
    Click(page.cruiseList(), 0);
    page.deleteButton()->click();
    // An ASSERT inside the handler leaves the handler and not the test. The flag lets the test
    // itself stop if the dialog did not open or was of another type.
    bool opened = false;
    OnModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<MonitorSpotPTZCruiseAddDlg*>(modal);
        ASSERT_TRUE(dialog);
        opened = true;
        // The point limit of the reply, 3, is handed on to the dialog before it is shown.
        EXPECT_EQ(dialog->m_presetMaxNum, 3);
        dialog->NameField()->setText(QString::fromUtf8("\xe5\x89\x8d").repeated(12));
        dialog->OkButton()->click();
    });
    page.addButton()->click();
    ASSERT_TRUE(opened);
    ASSERT_EQ(page.cruiseList()->topLevelItemCount(), 4);
    // Three rows were left after the delete, so the new cruise gets serial 4 and is saved with
    // index 3. The limit counts the current rows, which is why the add works now.
    EXPECT_EQ(page.cruiseList()->topLevelItem(3)->text(0), "4");
    page.okButton()->click();
    const auto saved = SavedCruises(LastSave());
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(std::get<0>(saved[3]), 3);
    // Twelve characters take 36 bytes. Eleven would still need 33, one more than allowed, so ten
    // characters with 30 bytes are the longest whole result.
    EXPECT_EQ(std::get<1>(saved[3]), QString::fromUtf8("\xe5\x89\x8d").repeated(10)) << "cut to 30 of 32 bytes";
}

TEST_F(PtzPagesTest, CruiseModifyKeepsThePointsAndCutsTheName)
{
    DeviceMonitorSpotPTZCruiseSetupDlg page;
    // The reply holds no presets at all, yet the points of the cruise must survive an edit. The
    // second cruise has a 40-letter name that is not edited.
    OpenCruise(page, Cruises("cruise_max_count=\"4\" namereadonly=\"yes\"",
                             {{2, "old", {{1, 5, 10}, {2, 3, 5}}}, {3, QString(40, 'a'), {}}}));
    OnModal([](QWidget* modal) {
        auto* dialog = qobject_cast<MonitorSpotPTZCruiseAddDlg*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->NameField()->isReadOnly());
        EXPECT_EQ(dialog->NameField()->text(), "old");
        EXPECT_EQ(dialog->PointList()->topLevelItemCount(), 2);
        // Read-only blocks typing but not a text set from code, so the test can still check that
        // the dialog's result reaches the row.
        dialog->NameField()->setText("renamed");
        dialog->OkButton()->click();
    });
    Click(page.cruiseList(), 0);
    page.modifyButton()->click();
    EXPECT_EQ(page.cruiseList()->topLevelItem(0)->text(1), "renamed");
    page.okButton()->click();
    const QDomDocument saved = LastSave();
    // The unedited 40-letter name is cut to 32 too, in contrast to the untouched names of fixed
    // presets. The indexes 2 and 3 become 0 and 1, following the rows.
    EXPECT_EQ(SavedCruises(saved), (std::vector<std::tuple<int, QString, int>>{{0, "renamed", 2}, {1, QString(32, 'a'), 0}}));
    // The path leads to the first point of the first cruise; its sibling is the second point,
    // whose preset, speed and dwell must still be 2, 3 and 5.
    const QDomElement second = PtzOf(saved, "cruises/cruise/cruise_point").nextSiblingElement();
    EXPECT_EQ(second.attribute("preset_index"), "2");
    EXPECT_EQ(second.attribute("dwell_speed"), "3");
    EXPECT_EQ(second.attribute("dwell_time_list_sec"), "5");
}

TEST(CruiseDwellTest, EveryPointWaitsAtLeastOneSecond)
{
    // Zero and negative dwells are raised to one second, so the preview cannot flood the device
    // with go-tos. The product for INT_MAX would not fit 32 bits and is capped one below INFINITE,
    // because INFINITE itself would mean waiting without end.
    const std::vector<std::pair<int, unsigned>> rows = {
        {0, 1000}, {-3, 1000}, {1, 1000}, {2, 2000}, {60, 60000}, {INT_MAX, INFINITE - 1}};
    for (const auto& row : rows)
        EXPECT_EQ(DeviceMonitorSpotPTZCruiseSetupDlg::DwellMilliseconds(row.first), row.second) << row.first;
}

// Records every dwell; from the `block`-th on it waits until the page's stop.
struct Dwells {
    // Replaces the real wait of the preview thread. Calls before the block-th return at once, so a
    // test runs through several points without delay and then finds the thread parked at a known
    // place.
    explicit Dwells(size_t block) : block(block) {}
    std::vector<unsigned> Taken()
    {
        std::lock_guard<std::mutex> guard(lock);
        return ms;
    }
    DeviceMonitorSpotPTZCruiseSetupDlg::DwellWait Seam()
    {
        // The function keeps a pointer to this object and runs on the preview thread. The object
        // must therefore outlive the page using it, which the tests ensure by declaring it before
        // the page.
        return [this](CMyEvent& wake, unsigned int wait) {
            size_t n;
            {
                // The lock is given up before the wait below. If it were held, Taken() would block
                // the test thread while the preview is parked, and the stop would never be sent.
                std::lock_guard<std::mutex> guard(lock);
                ms.push_back(wait);
                n = ms.size();
            }
            if (n >= block)
                wake.WaitEvent(INFINITE);
        };
    }
    size_t block;
    std::mutex lock;
    std::vector<unsigned> ms;
};

TEST_F(PtzPagesTest, CruisePreviewDrivesThePointsInTurnUntilStopped)
{
    // Four dwells cover two rounds of the two-point cruise, enough to show that it starts over
    // after the last point. The other two park at their first dwell.
    Dwells dwells(4), first(1), second(1);
    DeviceMonitorSpotPTZCruiseSetupDlg page;
    page.SetDwellWait(dwells.Seam());
    OpenCruise(page, Cruises("cruise_max_count=\"4\"", {{0, "a", {{1, 5, 1}, {2, 3, 2}}}, {1, "b", {{7, 2, 0}}}}));
    Click(page.cruiseList(), 0);
    page.previewButton()->click();
    EXPECT_EQ(page.previewButton()->text(), T("IDCS_DEVC_STOP"));
    ASSERT_TRUE(Until([&] { return dwells.Taken().size() == 4; }));
    EXPECT_EQ(dwells.Taken(), (std::vector<unsigned>{1000, 2000, 1000, 2000}));
    // Each row of the cruise is preset, speed, dwell, while the control carries speed before
    // preset: {1, 5, 1} becomes {101, 5, 1} and {2, 3, 2} becomes {101, 3, 2}. The thread is
    // parked in its fourth dwell, so no fifth go-to can follow.
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 5, 1}, {101, 3, 2}, {101, 5, 1}, {101, 3, 2}}));
    page.previewButton()->click();
    EXPECT_FALSE(page.hasPreviewThread()) << "the stop waits for the thread";
    EXPECT_FALSE(page.isPreviewing());
    EXPECT_EQ(page.previewButton()->text(), T("IDCS_DEVC_PREVIEW"));
    EXPECT_EQ(Received(), std::vector<Ptz>{}) << "no command after the stop";

    // The preview moves to another row; a 0 s dwell waits a second.
    page.SetDwellWait(first.Seam());
    page.previewButton()->click();
    ASSERT_TRUE(Until([&] { return first.Taken().size() == 1; }));
    // The running preview is already parked in the first object's wait, so the new function takes
    // effect with the next preview. Separate objects let the test tell the two threads' dwells
    // apart.
    page.SetDwellWait(second.Seam());
    // The button describes the selected row, not the page: with another cruise selected it offers
    // to start a preview although the first one still runs.
    Click(page.cruiseList(), 1);
    EXPECT_EQ(page.previewButton()->text(), T("IDCS_DEVC_PREVIEW"));
    page.previewButton()->click();
    ASSERT_TRUE(Until([&] { return second.Taken().size() == 1; }));
    EXPECT_EQ(second.Taken(), std::vector<unsigned>{1000});
    // Compares record addresses, so the preview must refer to the page's own record of row 1. That
    // is also why changing or deleting such a record has to end the preview first.
    EXPECT_EQ(page.previewed(), page.records()[1].get());
    EXPECT_EQ(page.previewButton()->text(), T("IDCS_DEVC_STOP"));
    // Back on the first row the label offers a preview again, as the one now running belongs to
    // the second row.
    Click(page.cruiseList(), 0);
    EXPECT_EQ(page.previewButton()->text(), T("IDCS_DEVC_PREVIEW"));
    EXPECT_EQ(Received(), (std::vector<Ptz>{{101, 5, 1}, {101, 2, 7}}));
}

TEST_F(PtzPagesTest, CruisePreviewStopsBeforeItsRecordChangesOrThePageGoes)
{
    struct Row {
        const char* name;
        std::function<void(DeviceMonitorSpotPTZCruiseSetupDlg&)> act;
        bool stops;
    };
    // The preview goes when its record may change or be replaced: by editing, deleting, saving or
    // opening anew. Editing stops it even if the dialog is then cancelled. Editing another cruise
    // or pressing cancel leaves it running.
    const std::vector<Row> rows = {
        {"modify the previewed cruise",
         [](DeviceMonitorSpotPTZCruiseSetupDlg& page) {
             OnModal([](QWidget* modal) {
                 if (auto* d = qobject_cast<MonitorSpotPTZCruiseAddDlg*>(modal))
                     d->reject();
             });
             page.modifyButton()->click();
         },
         true},
        {"modify another cruise",
         [](DeviceMonitorSpotPTZCruiseSetupDlg& page) {
             Click(page.cruiseList(), 1);
             OnModal([](QWidget* modal) {
                 if (auto* d = qobject_cast<MonitorSpotPTZCruiseAddDlg*>(modal))
                     d->reject();
             });
             page.modifyButton()->click();
         },
         false},
        {"delete it", [](DeviceMonitorSpotPTZCruiseSetupDlg& page) { page.deleteButton()->click(); }, true},
        {"save", [](DeviceMonitorSpotPTZCruiseSetupDlg& page) { page.okButton()->click(); }, true},
        {"cancel", [](DeviceMonitorSpotPTZCruiseSetupDlg& page) { page.cancelButton()->click(); }, false},
        {"open again", [this](DeviceMonitorSpotPTZCruiseSetupDlg& page) { Execute(page, kChannel); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Parks at the first dwell, so each preview sends exactly one go-to and the total at the
        // end can be counted. Declared before the page, it is still alive when the page's
        // destructor ends the thread.
        Dwells dwells(1);
        DeviceMonitorSpotPTZCruiseSetupDlg page;
        page.SetDwellWait(dwells.Seam());
        OpenCruise(page, Cruises("cruise_max_count=\"4\"", {{0, "a", {{1, 5, 60}}}, {1, "b", {{2, 5, 60}}}}));
        Click(page.cruiseList(), 0);
        page.previewButton()->click();
        ASSERT_TRUE(Until([&] { return dwells.Taken().size() == 1; }));
        row.act(page);
        EXPECT_EQ(page.hasPreviewThread(), !row.stops);
        EXPECT_EQ(page.isPreviewing(), !row.stops);
        page.hide();
        EXPECT_EQ(page.hasPreviewThread(), !row.stops) << "hiding lets the camera cruise on";
        // Has to come before the closing brace, where the page is destroyed; otherwise the
        // registered entry would outlive it.
        ForgetPages();
        // Destruction stops whatever still runs.
    }
    EXPECT_EQ(Received().size(), rows.size()) << "one go-to per preview";
}

// ---- Track

TEST_F(PtzPagesTest, TrackStartStopAndTheRequest)
{
    DeviceMonitorSpotPTZTrackSetupDlg page;
    EXPECT_EQ(page.cancelButton()->text(), T("IDCS_BACK"));
    Open(page, 0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", Reply(""));
    QDomDocument request;
    ASSERT_TRUE(request.setContent(QString::fromUtf8(fake->Requests().back().bytes.c_str())));
    const QDomElement root = request.documentElement();
    EXPECT_EQ(root.tagName(), "device_config_info");
    // The track page needs no settings of its own. Its request has a single child element and a
    // root without attributes, and the test pins both down.
    EXPECT_EQ(root.childNodes().count(), 1);
    EXPECT_EQ(root.firstChildElement().tagName(), "rec_recycle");
    EXPECT_TRUE(root.attributes().isEmpty());
    EXPECT_EQ(page.ptzPad()->NodeID(), kChannel);

    EXPECT_EQ(page.okButton()->text(), T("IDCS_DEVC_START_RECORD_TRACK"));
    // The OK button serves as a toggle here: the first press sends the start (105), the second the
    // stop (106), and its text names the next action. It saves no document, as the last check
    // confirms.
    page.okButton()->click();
    EXPECT_EQ(page.okButton()->text(), T("IDCS_DEVC_STOP_RECORD_TRACK"));
    EXPECT_TRUE(page.isRecording());
    page.okButton()->click();
    EXPECT_EQ(page.okButton()->text(), T("IDCS_DEVC_START_RECORD_TRACK"));
    EXPECT_EQ(Received(), (std::vector<Ptz>{{105, 0, 0}, {106, 0, 0}}));
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(PtzPagesTest, TrackNeverLeavesTheDeviceRecording)
{
    // The actions take the pointer by reference so that the last one can delete the page and set
    // it to null, which tells the loop to skip the checks on the page.
    const std::vector<std::pair<const char*, std::function<void(DeviceMonitorSpotPTZTrackSetupDlg*&)>>> rows = {
        {"cancel", [](DeviceMonitorSpotPTZTrackSetupDlg*& page) { page->cancelButton()->click(); }},
        {"hidden", [](DeviceMonitorSpotPTZTrackSetupDlg*& page) { page->hide(); }},
        {"opened again", [this](DeviceMonitorSpotPTZTrackSetupDlg*& page) { Execute(*page, kChannel); }},
        {"destroyed", [](DeviceMonitorSpotPTZTrackSetupDlg*& page) { delete page; page = nullptr; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.first);
        auto* page = new DeviceMonitorSpotPTZTrackSetupDlg;
        Open(*page, 0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", Reply(""));
        page->okButton()->click();
        row.second(page);
        // Whichever way the page is left, one stop must follow the start. A surplus stop from
        // deleting an already stopped page would arrive after this check and show up in the next
        // row's exact comparison.
        EXPECT_EQ(Received(), (std::vector<Ptz>{{105, 0, 0}, {106, 0, 0}}));
        if (page) {
            EXPECT_FALSE(page->isRecording());
            EXPECT_EQ(page->okButton()->text(), T("IDCS_DEVC_START_RECORD_TRACK"));
            delete page;
        }
        ForgetPages();
    }
    EXPECT_EQ(Received(), std::vector<Ptz>{}) << "a page that records nothing stops nothing";
}

// The state and the button text change after a successful send and not before, so a failed start
// must leave the page ready for another attempt.
TEST_F(PtzPagesTest, TrackRefusedSendKeepsTheStateAndSaysWhy)
{
    m_camera->Stop();
    ASSERT_TRUE(Until([] { return BRASKO_GetConnectState(kCamera) == 0; }));
    DeviceMonitorSpotPTZTrackSetupDlg page;
    Open(page, 0x102052, "CMDID_MONITOR_SPOT_PTZ_TRACK_SETUP", Reply("", 0), Channel(kCamera, 0));
    BoxCloser closer;
    page.okButton()->click();
    EXPECT_EQ(closer.texts, std::vector<QString>{CErrorCodeString::GetErrorCodeString(0x20000017)});
    EXPECT_FALSE(page.isRecording());
    EXPECT_EQ(page.okButton()->text(), T("IDCS_DEVC_START_RECORD_TRACK"));
}

using ChosenRows = PtzPagesTest;

// The preset and cruise buttons act on the highlighted row and are disabled while none is.
TEST_F(ChosenRows, PtzListButtonsTakeTheHighlightedRow)
{
    using namespace page_clicks;
    enum Page { VARIABLE, FIXED, CRUISES };
    enum Button { CHANGE, DELETE, STORE };
    const struct {
        Page page;
        std::vector<Step> steps;
        Button button;
        std::vector<QString> acted; // the row's name; empty: the button is disabled
    } rows[] = {
        {VARIABLE, {{Act::Click, 1}}, DELETE, {"p7"}},
        {VARIABLE, {{Act::Click, 0}, {Act::Click, 2}}, CHANGE, {"p9"}},
        {VARIABLE, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, {}},
        {VARIABLE, {{Act::Click, 0}, {Act::CtrlClick, 0}}, CHANGE, {}},
        {VARIABLE, {{Act::Focus, 0}}, DELETE, {}},
        {FIXED, {{Act::Click, 2}}, STORE, {"p3"}},
        {FIXED, {{Act::Click, 1}, {Act::CtrlClick, 1}}, STORE, {}},
        {CRUISES, {{Act::Click, 1}}, CHANGE, {"b"}},
        {CRUISES, {{Act::Click, 0}, {Act::Click, 2}}, DELETE, {"c"}},
        {CRUISES, {{Act::Click, 1}, {Act::CtrlClick, 1}}, DELETE, {}},
        {CRUISES, {{Act::Click, 1}, {Act::CtrlClick, 1}}, CHANGE, {}},
    };
    // Indexed by the Page values, so the order must follow that enum.
    const char* const pageNames[] = {"presets", "fixed presets", "cruises"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(pageNames[row.page]) + ": " + Describe(row.steps));
        // Both pages are built anew for each row, so no selection carries over, but just one of
        // them is opened.
        DeviceMonitorSpotPTZPresetSetupDlg presets;
        DeviceMonitorSpotPTZCruiseSetupDlg cruises;
        VistaTreeWidget* list = nullptr;
        QPushButton* button = nullptr;
        int nameColumn = 1;
        if (row.page == CRUISES) {
            OpenCruise(cruises, Cruises("cruise_max_count=\"4\"", {{0, "a", {{1, 5, 1}}}, {1, "b", {{2, 5, 1}}}, {2, "c", {}}}));
            list = cruises.cruiseList();
            button = row.button == CHANGE ? cruises.modifyButton() : cruises.deleteButton();
        } else if (row.page == FIXED) {
            OpenPreset(presets, Presets("fixed_count=\"yes\" max_count=\"3\"", {1, 2, 3}, {"on", "off", "on"}));
            list = presets.fixedList();
            button = presets.storeButton();
            // With switches present the first column holds the check boxes, which moves the names
            // one column to the right.
            nameColumn = 2;
        } else {
            OpenPreset(presets, Presets("max_count=\"16\"", {4, 7, 9}));
            list = presets.variableList();
            button = row.button == CHANGE ? presets.changeNameButton() : presets.deleteButton();
        }
        ASSERT_TRUE(list);
        Play(list, row.steps, [&](int i) { return list->model()->index(i, 0); });
        // A fatal failure inside Play() returns from that function alone, so the test has to ask
        // for it before using the list.
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(button->isEnabled(), !row.acted.empty());
        const std::vector<QString> before = Column(list, nameColumn);
        // Discards the go-tos that selecting rows has sent, so that the controls read below come
        // from the button.
        Received();
        std::vector<QString> acted;
        if (button->isEnabled()) {
            // A change shows the row it edits and is cancelled.
            if (row.button == CHANGE)
                OnModal([&](QWidget* modal) {
                    if (auto* dialog = qobject_cast<MonitorSpotPTZCruiseAddDlg*>(modal))
                        acted.push_back(dialog->NameField()->text());
                    else if (auto* box = qobject_cast<DEVICE::MonitorSpotPTZAddPresetBox*>(modal))
                        acted.push_back(box->nameEdit()->text());
                    qobject_cast<QDialog*>(modal)->reject();
                });
            // A real click on the button, sent after the highlight is set, so an effect of the
            // click on the selection would also be noticed.
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // A delete is recognised by the names missing afterwards. The comparison also runs when
        // the button is disabled, so a row that vanished during the clicks would be reported.
        if (row.button == DELETE) {
            const std::vector<QString> after = Column(list, nameColumn);
            for (const QString& name : before)
                if (std::find(after.begin(), after.end(), name) == after.end())
                    acted.push_back(name);
        }
        // A store names its preset by number, which is turned back into the name built by
        // Presets(): {103, speed, 3} counts as "p3". Go-tos are left out of the result.
        for (const Ptz& sent : Received())
            if (sent.code == 103)
                acted.push_back(QStringLiteral("p%1").arg(sent.second));
        EXPECT_EQ(acted, row.acted);
    }
}

} // namespace
