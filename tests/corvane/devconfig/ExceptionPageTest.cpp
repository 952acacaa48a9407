// The device exception-alarm page against a simulated recorder with chosen event documents.
#include <QDomDocument>

#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"

using namespace devconfig_test;

namespace {

// The events go in as raw markup between name and network, so a case can leave out elements or
// attributes and choose their order. The outputs count decides how many alarm outputs the page
// lists.
std::string ExceptionDocument(int outputs, const std::string& events)
{
    return "<device_config_info dev_type=\"dvr\"><device_alarmout_num>" + std::to_string(outputs) +
           "</device_alarmout_num><name>eA==</name>" + events +
           "<network><dns1>127.0.0.1</dns1></network></device_config_info>";
}

// Only disk_full has a mask that reaches past four outputs (37 = 32 + 4 + 1), and only
// net_disconnect comes without a buzzer attribute. The sel of -1 picks the first threshold item,
// the one with id -1.
const char* const kAllEvents =
    "<disk_full buzzer=\"on\" alarmout_mask=\"37\" email=\"off\"/><ip_conflict buzzer=\"off\" alarmout_mask=\"0\" "
    "email=\"on\"/><net_disconnect alarmout_mask=\"2\" email=\"off\"/><disk_attenuate buzzer=\"off\" "
    "alarmout_mask=\"0\" email=\"off\"/><disk_lost buzzer=\"off\" alarmout_mask=\"0\" email=\"off\"/>"
    "<disk_alarm_size sel=\"-1\"><item id=\"-1\">none</item><item id=\"1\">1G</item></disk_alarm_size>";

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Gives one character per output in list order, so the length also tells how many outputs the page
// lists: "1010" is four outputs with the first and third ticked.
std::string Ticks(const DeviceExceptionAlarmConfigDlg& page)
{
    std::string s;
    for (const DEVICE::_ALARM_OUT_ITEM_& item : page.alarmOuts())
        s += item.bChecked ? '1' : '0';
    return s;
}

// Ticks the outputs as a mask (bit i the output with index i).
void Tick(DeviceExceptionAlarmConfigDlg& page, uint64_t mask)
{
    // This is a copy, so ticking its items changes nothing on the page until the menu gets the
    // list and slot_Enter confirms it.
    std::list<DEVICE::_ALARM_OUT_ITEM_> items = page.alarmOuts();
    // Mask 0x9 ticks the items with index 0 and 3. The index has to stay below 64, the width of
    // the mask, or the shift is undefined.
    for (DEVICE::_ALARM_OUT_ITEM_& item : items)
        item.bChecked = (mask >> item.nIndex) & 1u;
    page.outputMenu()->AddAlarmOut(items);
    page.outputMenu()->slot_Enter();
}

QString Attribute(const std::string& xml, const char* element, const char* name)
{
    QDomDocument doc;
    doc.setContent(QString::fromStdString(xml));
    const QDomElement e = doc.documentElement().firstChildElement(QLatin1String(element));
    return e.hasAttribute(QLatin1String(name)) ? e.attribute(QLatin1String(name)) : QStringLiteral("<none>");
}

using ExceptionPageTest = PageTest;

} // namespace

// The page shows one event at a time, so changing the selector has to store the rows of the old
// event before it loads those of the new one. The test goes back and forth between three events to
// see both halves, then saves and reopens.
TEST_F(ExceptionPageTest, EventsMasksAndTheThresholdRow)
{
    m_recorder->Requests().SetConfigDocument(ExceptionDocument(4, kAllEvents));
    DeviceExceptionAlarmConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // The output button fills its row as the boxes above and below it do.
    EXPECT_EQ(page.outputButton()->x(), page.eventBox()->x());
    EXPECT_EQ(page.outputButton()->width(), page.eventBox()->width());
    ASSERT_EQ(page.eventBox()->count(), 5);
    EXPECT_EQ(page.eventBox()->itemText(4), T("IDCS_DEVC_DISK_DROP"));
    // Disk full: bits 0, 2 and 5 of 37 on four outputs tick outputs 1 and 3.
    EXPECT_EQ(Ticks(page), "1010");
    EXPECT_EQ(page.alarmOuts().front().strName, T("IDCS_DEVC_ALARM_OUT_D").arg(1));
    EXPECT_TRUE(page.buzzerBox()->isChecked());
    EXPECT_FALSE(page.thresholdBox()->isHidden());
    EXPECT_EQ(page.thresholdBox()->currentText(), T("IDCS_DEVC_NULL"));
    // Index 1 is the item with id 1. The id is kept as the item's data, which is what the check
    // after coming back to disk full reads.
    page.thresholdBox()->setCurrentIndex(1);
    page.buzzerBox()->setChecked(false);

    // Address conflict: no threshold row; the edits of disk full are in the document.
    page.eventBox()->setCurrentIndex(1);
    EXPECT_TRUE(page.thresholdBox()->isHidden());
    EXPECT_TRUE(page.emailBox()->isChecked());
    // The mask is built anew from the ticks: outputs 1 and 3 give 1 + 4 = 5. Bit 5 of the original
    // 37 is gone, since four outputs have no tick for it.
    EXPECT_EQ(Attribute(page.document().GetXml().toStdString(), "disk_full", "alarmout_mask"), QStringLiteral("5"));
    Tick(page, 0x9);
    page.emailBox()->setChecked(false);
    // Network down has no buzzer attribute.
    page.eventBox()->setCurrentIndex(2);
    EXPECT_TRUE(page.buzzerBox()->isHidden());
    EXPECT_EQ(Ticks(page), "0100");
    // Going back shows the ticks and the email box as edited, not as the recorder served them.
    page.eventBox()->setCurrentIndex(1);
    EXPECT_EQ(Ticks(page), "1001");
    EXPECT_FALSE(page.emailBox()->isChecked());
    page.eventBox()->setCurrentIndex(0);
    EXPECT_FALSE(page.buzzerBox()->isChecked());
    EXPECT_EQ(page.thresholdBox()->currentData().toInt(), 1);

    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));
    // The expected document is the served one with just the five edited attributes changed, so a
    // save that altered anything else would fail the comparison.
    QDomDocument expected;
    expected.setContent(QString::fromStdString(ExceptionDocument(4, kAllEvents)));
    QDomElement root = expected.documentElement();
    root.firstChildElement(QStringLiteral("disk_full")).setAttribute(QStringLiteral("buzzer"), QStringLiteral("off"));
    root.firstChildElement(QStringLiteral("disk_full")).setAttribute(QStringLiteral("alarmout_mask"), QStringLiteral("5"));
    root.firstChildElement(QStringLiteral("ip_conflict")).setAttribute(QStringLiteral("alarmout_mask"), QStringLiteral("9"));
    root.firstChildElement(QStringLiteral("ip_conflict")).setAttribute(QStringLiteral("email"), QStringLiteral("off"));
    root.firstChildElement(QStringLiteral("disk_alarm_size")).setAttribute(QStringLiteral("sel"), QStringLiteral("1"));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));
    // Network down was shown and left again during the test; that visit must not give it a buzzer
    // attribute it never had.
    EXPECT_EQ(Attribute(m_recorder->Requests().ConfigDocument(), "net_disconnect", "buzzer"), QStringLiteral("<none>"));

    // Opening again loads what the recorder stored, so mask 9 has to come back as outputs 1 and 4.
    ASSERT_TRUE(Open(page, kRecorder));
    page.eventBox()->setCurrentIndex(1);
    EXPECT_EQ(Ticks(page), "1001");
}

// Which events and rows a reply offers, and what a store of the first event writes.
TEST_F(ExceptionPageTest, RepliesGiveTheirEventsAndMasks)
{
    struct Case {
        const char* name;
        int outputs;
        std::string events;
        std::vector<QString> offered;
        bool threshold;
        std::string ticks;
        const char* stored;  // alarmout_mask of the first event after Enter
    };
    // The first case lists disk_lost before ip_conflict, yet the selector offers the conflict
    // first: its order is fixed and does not follow the document. Mask 16 is bit 4, which four
    // outputs cannot show, so nothing is ticked and 0 is stored; "x7" also counts as 0. With
    // seventy outputs the list ends at 64, the number of bits in the mask, and
    // 18446744073709551615 has all of them set.
    const std::vector<Case> cases = {
        {"two events, conflict first", 4,
         "<disk_lost buzzer=\"off\" alarmout_mask=\"2\" email=\"off\"/><ip_conflict buzzer=\"off\" "
         "alarmout_mask=\"1\" email=\"off\"/>",
         {T("IDCS_DEVC_NET_ADDRESS_CONFLICT"), T("IDCS_DEVC_DISK_DROP")}, false, "1000", "1"},
        {"disk full without a threshold sel", 4,
         "<disk_full buzzer=\"off\" alarmout_mask=\"16\" email=\"off\"/><disk_alarm_size><item id=\"1\">1G</item>"
         "</disk_alarm_size>",
         {T("IDCS_DEVC_DISK_FULL")}, false, "0000", "0"},
        {"no outputs", 0, "<disk_full buzzer=\"off\" alarmout_mask=\"7\" email=\"off\"/>", {T("IDCS_DEVC_DISK_FULL")},
         false, "", "0"},
        {"sixteen outputs", 16, "<disk_full buzzer=\"off\" alarmout_mask=\"65535\" email=\"off\"/>",
         {T("IDCS_DEVC_DISK_FULL")}, false, std::string(16, '1'), "65535"},
        {"a mask that is no number", 4, "<disk_full buzzer=\"off\" alarmout_mask=\"x7\" email=\"off\"/>",
         {T("IDCS_DEVC_DISK_FULL")}, false, "0000", "0"},
        {"seventy outputs", 70, "<disk_full buzzer=\"off\" alarmout_mask=\"18446744073709551615\" email=\"off\"/>",
         {T("IDCS_DEVC_DISK_FULL")}, false, std::string(64, '1'), "18446744073709551615"},
    };
    DeviceExceptionAlarmConfigDlg page;  // one page for every device, as the registry keeps it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder->Requests().SetConfigDocument(ExceptionDocument(c.outputs, c.events));
        ASSERT_TRUE(Open(page, kRecorder));
        std::vector<QString> offered;
        for (int i = 0; i < page.eventBox()->count(); ++i)
            offered.push_back(page.eventBox()->itemText(i));
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(page.eventBox()->currentIndex(), 0);
        EXPECT_EQ(!page.thresholdBox()->isHidden(), c.threshold);
        EXPECT_EQ(Ticks(page), c.ticks);
        // The requests received add up over all cases, so each case waits for exactly one more
        // than there were before its own save.
        const size_t before = Received(*m_recorder, 0x904).size();
        page.slot_Enter();
        ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == before + 1; }));
        // Every case offers disk full or address conflict first, so these two element names are
        // enough.
        const char* first = c.offered[0] == T("IDCS_DEVC_DISK_FULL") ? "disk_full" : "ip_conflict";
        EXPECT_EQ(Attribute(Recording()->saved.back(), first, "alarmout_mask"), QString::fromLatin1(c.stored));
    }

    // None of the events: an empty selector, and Enter sends the document as it came.
    const std::string bare = ExceptionDocument(4, "");
    m_recorder->Requests().SetConfigDocument(bare);
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.eventBox()->count(), 0);
    EXPECT_TRUE(page.thresholdBox()->isHidden());
    page.slot_Enter();
    // Each case above made one save, so this one is the seventh.
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == cases.size() + 1; }));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(bare));
}
