// The device alarm-output page against a simulated recorder and camera with chosen documents.
#include <QDomDocument>

#include "corvane/devconfig/DeviceAlarmOutputConfigDlg.h"
#include "corvane/devices/SelectScheduleBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

using namespace devconfig_test;

namespace {

// Takes a QString and encodes its UTF-8 bytes, so names with characters beyond Latin-1 keep their
// value.
std::string B64(const QString& text)
{
    return text.toUtf8().toBase64().toStdString();
}

// Four outputs (three on a camera); output i+1 named "out i+1" with a Monday span, output 2 on
// Monday and Wednesday only.
std::string OutputsDocument(const char* type, int count, bool buzzer = true)
{
    // The type string decides which form of the page is tested: "dvr" for the recorder, "ipc" for
    // the camera.
    std::string s = std::string("<device_config_info dev_type=\"") + type + "\"><name>eA==</name>";
    if (buzzer)
        s += "<buzzer switch=\"on\"><hold_time_list_sec sel=\"20\"><item id=\"10\">10</item><item id=\"20\">20"
             "</item><item id=\"0\">always</item></hold_time_list_sec></buzzer>";
    // The count attribute is independent of the elements below, of which there are four in any
    // case. The page has to go by count: 3 gives three entries, 0 gives none. name_max_len is 40,
    // more than the 32 bytes at which names are cut.
    s += "<alarmouts count=\"" + std::to_string(count) + "\" name_max_len=\"40\">";
    for (int i = 0; i < 4; ++i)
        s += "<alarmout index=\"" + std::to_string(i) + "\"><name>" + B64(QStringLiteral("out %1").arg(i + 1)) +
             "</name><hold_time_list_sec sel=\"5\"><item id=\"5\">5</item><item id=\"0\">always</item>"
             "</hold_time_list_sec><schedule><week><mon><item start_time=\"8:30:00\" end_time=\"17:45:00\"/></mon>" +
             (i == 1 ? "<wed/>" : "") + "</week></schedule></alarmout>";
    return s + "</alarmouts><network><dns1>127.0.0.1</dns1></network></device_config_info>";
}

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// i counts from zero. The result shares its node with doc, so setting an attribute or text on it
// edits the document itself.
QDomElement Output(QDomDocument& doc, int i)
{
    QDomElement o = doc.documentElement().firstChildElement(QStringLiteral("alarmouts")).firstChildElement();
    while (i-- > 0)
        o = o.nextSiblingElement();
    return o;
}

// Stores the name base64-encoded, as the document carries it. An empty name becomes empty text,
// with the element kept.
void SetName(QDomDocument& doc, int i, const QString& name)
{
    SetText(Output(doc, i).firstChildElement(QStringLiteral("name")), QString::fromStdString(B64(name)));
}

using AlarmOutPageTest = PageTest;

} // namespace

// Names survive switching, are trimmed and cut to 32 bytes; the schedules of the shown outputs
// come back in the writer's form; the device keeps exactly that.
TEST_F(AlarmOutPageTest, RecorderNamesHoldTimesAndSchedules)
{
    const std::string before = OutputsDocument("dvr", 4);
    m_recorder->Requests().SetConfigDocument(before);
    DeviceAlarmOutputConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    ASSERT_EQ(page.outputBox()->count(), 4);
    // Entries are labelled by number, not by the names in the document, so editing a name does not
    // touch this list.
    EXPECT_EQ(page.outputBox()->itemText(3), T("IDCS_DEVC_ALARM_OUT_D").arg(4));
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("out 1"));
    EXPECT_FALSE(page.nameEdit()->isHidden());
    EXPECT_FALSE(page.scheduleButton()->isHidden());
    // The second entry has id 0, which the page shows as its own "always" text.
    EXPECT_EQ(page.holdTimeBox()->itemText(1), T("IDCS_DEVC_ALWAYS"));
    EXPECT_EQ(page.buzzerTimeBox()->currentData().toInt(), 20);
    EXPECT_TRUE(page.buzzerTimeBox()->isEnabled());
    // Days are keyed from Sunday = 0, so Monday is 1.
    ASSERT_TRUE(page.week().contains(1));
    // A span is stored as two points, the second being its end, in seconds since midnight: 17:45
    // is 61200 + 2700 = 63900.
    EXPECT_EQ(page.week()[1][1].time, 17 * 3600 + 45 * 60);

    // Eleven three-byte characters: cut to ten (30 bytes), never a broken character.
    const QString wide = QString(11, QChar(0x20AC));
    // The eleven characters take 33 bytes. That would fit name_max_len, but not 32, and since an
    // eleventh character does not fit whole, 30 bytes are kept.
    page.nameEdit()->setText(QStringLiteral("  ") + wide + QStringLiteral(" "));
    page.holdTimeBox()->setCurrentIndex(1);
    // Leaving an output is what stores its name and hold time; the trimmed and cut name is visible
    // on coming back.
    page.outputBox()->setCurrentIndex(2);
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("out 3"));
    // An empty name is a valid edit. It must be saved as empty and not replaced by the old name or
    // a default.
    page.nameEdit()->clear();
    page.outputBox()->setCurrentIndex(0);
    EXPECT_EQ(page.nameEdit()->text(), QString(10, QChar(0x20AC)));
    EXPECT_EQ(page.holdTimeBox()->currentData().toInt(), 0);
    page.buzzerBox()->setChecked(false);
    EXPECT_FALSE(page.buzzerTimeBox()->isEnabled());
    // The box is disabled by now, yet its value still counts: the save must carry 10 along with
    // the switch being off.
    page.buzzerTimeBox()->setCurrentIndex(0);

    page.slot_Enter();
    ASSERT_TRUE(FirstSaveAsSent(*m_recorder));
    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    SetName(expected, 0, QString(10, QChar(0x20AC)));
    // Outputs 2 and 4 get no change here. They were never shown, so they have to come back as they
    // were sent.
    SetName(expected, 2, QString());
    Output(expected, 0).firstChildElement(QStringLiteral("hold_time_list_sec")).setAttribute(QStringLiteral("sel"), 0);
    QDomElement buzzer = expected.documentElement().firstChildElement(QStringLiteral("buzzer"));
    buzzer.setAttribute(QStringLiteral("switch"), QStringLiteral("off"));
    // The buzzer's first child is its hold time list.
    buzzer.firstChildElement().setAttribute(QStringLiteral("sel"), 10);
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.nameEdit()->text(), QString(10, QChar(0x20AC)));
    EXPECT_FALSE(page.buzzerBox()->isChecked());
}

// The schedule box: accepted, all seven days go into the output; cancelled, nothing changes.
TEST_F(AlarmOutPageTest, TheScheduleBoxWritesTheWholeWeekWhenAccepted)
{
    m_recorder->Requests().SetConfigDocument(OutputsDocument("dvr", 4));
    DeviceAlarmOutputConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.outputBox()->setCurrentIndex(1);
    // Wednesday has an element without any span and still counts as a day of the week map.
    EXPECT_EQ(page.week().keys(), (QList<int>{1, 3}));
    // The handler has to be in place before the click, because the modal box holds up
    // slot_scheduleClicked until something closes it.
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::SelectScheduleBox*>(w))
            box->slot_cancel();
    });
    page.slot_scheduleClicked();
    EXPECT_EQ(page.week().keys(), (QList<int>{1, 3}));
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::SelectScheduleBox*>(w))
            box->slot_enter();
    });
    page.slot_scheduleClicked();
    // Accepting fills in the five missing days, with no spans, beside Monday and Wednesday.
    EXPECT_EQ(page.week().size(), 7);
    QDomDocument doc;
    // This reads the page's own document, so the schedule is in it as soon as the box is accepted,
    // before any save.
    doc.setContent(page.document().GetXml());
    const QDomElement week = Output(doc, 1).firstChildElement(QStringLiteral("schedule")).firstChildElement();
    QStringList days;
    // Joins each day's tag with its number of spans, so one string checks the order, the presence
    // of empty days and that Monday kept its single span.
    for (QDomElement d = week.firstChildElement(); !d.isNull(); d = d.nextSiblingElement())
        days << d.tagName() + QString::number(d.childNodes().count());
    EXPECT_EQ(days.join(QLatin1Char(' ')), QStringLiteral("sun0 mon1 tue0 wed0 thu0 fri0 sat0"));
    EXPECT_EQ(week.firstChildElement(QStringLiteral("mon")).firstChildElement().attribute(QStringLiteral("end_time")),
              QStringLiteral("17:45:00"));
}

// The document has names and schedules for a camera too. The page must neither show them nor lose
// them on saving.
TEST_F(AlarmOutPageTest, ACameraShowsOnlyTheHoldTimeAndTheBuzzer)
{
    const std::string before = OutputsDocument("ipc", 3);
    m_camera->Requests().SetConfigDocument(before);
    DeviceAlarmOutputConfigDlg page;
    ASSERT_TRUE(Open(page, kCamera));
    EXPECT_EQ(page.outputBox()->count(), 3);
    EXPECT_TRUE(page.nameEdit()->isHidden());
    EXPECT_TRUE(page.scheduleButton()->isHidden());
    EXPECT_FALSE(page.holdTimeBox()->isHidden());
    EXPECT_FALSE(page.buzzerBox()->isHidden());
    // Output 1 has a Monday span in the document, so an empty week means the schedule is not read
    // for a camera.
    EXPECT_TRUE(page.week().isEmpty());
    page.holdTimeBox()->setCurrentIndex(1);
    // Moves away so that the new hold time is stored through the switch; the second output is left
    // unedited.
    page.outputBox()->setCurrentIndex(1);
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Received(*m_camera, 0x904).size() == 1; }));
    QDomDocument expected;
    expected.setContent(QString::fromStdString(before));
    Output(expected, 0).firstChildElement(QStringLiteral("hold_time_list_sec")).setAttribute(QStringLiteral("sel"), 0);
    // The single difference allowed is the hold time of output 1. The fourth alarmout element,
    // beyond the count of 3, has to survive as well.
    EXPECT_EQ(Canonical(m_camera->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    // Without a buzzer the camera shows the two rows only.
    m_camera->Requests().SetConfigDocument(OutputsDocument("ipc", 3, false));
    // The same page is opened again, so the buzzer rows that were visible before must now be
    // hidden.
    ASSERT_TRUE(Open(page, kCamera));
    EXPECT_TRUE(page.buzzerBox()->isHidden());
    EXPECT_TRUE(page.buzzerTimeBox()->isHidden());
}

// The document still contains four alarmout elements; the count of 0 alone makes the page refuse.
TEST_F(AlarmOutPageTest, NoOutputsIsRefusedWithAWarning)
{
    m_recorder->Requests().SetConfigDocument(OutputsDocument("dvr", 0));
    DeviceAlarmOutputConfigDlg page;
    // Must exist before the page is started, as it collects the text of the warning that appears
    // while loading.
    BoxCloser boxes;
    page.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
    ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
    EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_NOT_SUPPORTFUNC"));
    // isVisibleTo asks whether the body would be seen if the page were shown. Plain isVisible
    // would be false for any page that is not on screen and prove nothing.
    EXPECT_FALSE(page.body()->isVisibleTo(&page));
    EXPECT_TRUE(Recording()->saved.empty());
}
