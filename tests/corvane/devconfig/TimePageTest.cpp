// The date and time page with its daylight-saving group, against simulated devices with chosen
// documents.
#include <QApplication>
#include <QDomDocument>
#include <QImage>
#include <QTimer>

#include <functional>

#include "corvane/devconfig/DeviceModifyTimeConfigDlg.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

// The tests here put a configuration document into a simulated device, open the page on it, work
// its widgets and save with slot_Enter. What was saved is then read from Recording()->saved, which
// keeps growing within a test, so an index there counts the saves so far. A save is finished only
// after the event loop has run, hence the Until waits before a result is read or the next document
// is set. Most tests open one page object several times, which also checks that nothing of the
// earlier document stays in the widgets.
QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// Begin and end differ in every week-mode value (month 2 and 9, week 5 and 1, day 0 and 6, hour 02
// and 03), so a mix-up of the two rows shows. Two tests search this text for the week mode's sel
// attribute to switch modes; if its spelling changes, find returns npos and replace throws.
const char kDst[] =
    "<daylight_saving_time><enable>on</enable><weekmode sel=\"yes\"><begin_time><month>2</month><week>5</week>"
    "<day>0</day><hour hourmode=\"yes\">02</hour></begin_time><end_time><month>9</month><week>1</week><day>6</day>"
    "<hour hourmode=\"yes\">03</hour></end_time></weekmode><daymode sel=\"no\"><begin_time>02-29 02:00:00"
    "</begin_time><end_time>10-01 03:00:00</end_time></daymode><week_list><item id=\"1\">1</item><item id=\"2\">2"
    "</item><item id=\"3\">3</item><item id=\"4\">4</item><item id=\"5\">last</item></week_list>"
    "<time_offset_minute sel=\"60\"><item id=\"30\">30</item><item id=\"60\">60</item></time_offset_minute>"
    "</daylight_saving_time>";

// The parts are joined as they are, without escaping, so each argument must already be valid XML
// content. The server is passed in Base64, the form in which the page writes it. An empty dst
// leaves the daylight-saving element out altogether, which stands for a device without that
// feature.
std::string TimeDocument(const char* type, const std::string& dst = kDst, const char* server = "cG9vbC5udHA=",
                         const char* sync = "yes")
{
    return std::string("<device_config_info dev_type=\"") + type +
           "\"><date_format sel=\"2\"><item id=\"0\">YY-MM-DD</item><item id=\"1\">XX</item><item id=\"2\">DD MM YY"
           "</item></date_format><hour_format sel=\"1\"><item id=\"0\">12hour</item><item id=\"1\">24hour</item>"
           "</hour_format><time_zone>5</time_zone><time_server sync=\"" + sync +
           "\" max_len=\"32\">" + server + "</time_server>" + dst + "</device_config_info>";
}

// The path starts below the root element, whose own name is left out. A missing step gives a null
// element, whose text and attributes read as empty strings; a check for empty text alone therefore
// cannot tell an empty element from a missing one. The returned element shares its node with the
// document, so a change through it changes the document.
QDomElement Element(const QDomDocument& doc, const QString& path)
{
    QDomElement e = doc.documentElement();
    for (const QString& name : path.split(QLatin1Char('/')))
        e = e.firstChildElement(name);
    return e;
}

QDomDocument Saved(const std::string& text)
{
    QDomDocument doc;
    doc.setContent(QString::fromUtf8(text.c_str()));
    return doc;
}

using TimePageTest = PageTest;

} // namespace

TEST_F(TimePageTest, FormatsZoneAndNtpAreReadAndWritten)
{
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr"));
    DeviceModifyTimeConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // The document lists three formats but the box takes two: the item XX gets no row. Item id 2
    // therefore sits at index 1, and the index must not be mistaken for the id.
    ASSERT_EQ(page.dateFormatBox()->count(), 2);
    EXPECT_EQ(page.dateFormatBox()->itemText(0), T("IDCS_DEVC_YEAR_MONTH_DAY"));
    EXPECT_EQ(page.dateFormatBox()->itemText(1), T("IDCS_DEVC_DD_MM_YY"));
    EXPECT_EQ(page.dateFormatBox()->currentIndex(), 1);
    EXPECT_EQ(page.zoneBox()->currentText(), T("IDCS_TIME_ZONE_GMT_D7"));
    // isHidden reports the widget's own state, so the check does not depend on the page itself
    // being on screen, as isVisible would.
    EXPECT_FALSE(page.hourFormatBox()->isHidden());
    EXPECT_EQ(page.hourFormatBox()->currentText(), T("IDCS_DEVC_24_HOUR"));
    EXPECT_TRUE(page.ntpCheck()->isChecked());
    EXPECT_EQ(page.serverEdit()->text(), QStringLiteral("pool.ntp"));

    // The row is found by its text, and the save must hold its number: this one goes out as 23,
    // just as the 5 read above came up as another row.
    page.zoneBox()->setCurrentIndex(page.zoneBox()->findText(T("IDCS_TIME_ZONE_GMT_A5_45")));
    page.hourFormatBox()->setCurrentIndex(0);
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return !Recording()->saved.empty() && !m_log->Records().empty(); }));
    const QDomDocument saved = Saved(Recording()->saved[0]);
    EXPECT_EQ(Element(saved, "time_zone").text(), QStringLiteral("23"));
    // The date format was not touched, and its item id 2 goes back, not the box index 1.
    EXPECT_EQ(Element(saved, "date_format").attribute("sel"), QStringLiteral("2"));
    EXPECT_EQ(Element(saved, "hour_format").attribute("sel"), QStringLiteral("0"));
    EXPECT_EQ(Element(saved, "time_server").attribute("sync"), QStringLiteral("yes"));

    // A camera hides the hour-format row and still writes the hour format.
    m_camera->Requests().SetConfigDocument(TimeDocument("ipc"));
    ASSERT_TRUE(Open(page, kCamera));
    EXPECT_TRUE(page.hourFormatBox()->isHidden());
    EXPECT_TRUE(page.hourFormatLabel()->isHidden());
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Recording()->saved.size() == 2; }));
    // The 1 comes from the camera's own document. The recorder's save left the same box at 0, so a
    // box not refilled on opening because it is hidden would show here.
    EXPECT_EQ(Element(Saved(Recording()->saved[1]), "hour_format").attribute("sel"), QStringLiteral("1"));
}

TEST_F(TimePageTest, AnNtpServerIsNeededOnlyWithSynchronisation)
{
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr"));
    DeviceModifyTimeConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    // Blanks alone count as no address.
    page.serverEdit()->setText(QStringLiteral("   "));
    {
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_SERVER_ADDR_NOT_NULL"));
    }
    // The refusal comes before the controller is asked, so nothing was recorded.
    EXPECT_TRUE(Recording()->saved.empty());
    page.ntpCheck()->setChecked(false);
    EXPECT_FALSE(page.serverEdit()->isEnabled());
    page.serverEdit()->setText(QString());
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Recording()->saved.size() == 1; }));
    const QDomElement server = Element(Saved(Recording()->saved[0]), "time_server");
    EXPECT_EQ(server.attribute("sync"), QStringLiteral("no"));
    // The attribute check above proves that the element exists, so the empty text here really
    // means an empty server.
    EXPECT_TRUE(server.text().isEmpty());
}

// Week mode: the week rows filled, "last" shown as its text, an hour alone kept as the hour; day
// mode: 29 February reads and writes back, and the week elements get the defaults.
TEST_F(TimePageTest, DaylightSavingInWeekAndDayMode)
{
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr"));
    DeviceModifyTimeConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.dstCheck()->isEnabled());
    EXPECT_TRUE(page.dstCheck()->isChecked());
    ASSERT_EQ(page.modeBox()->count(), 2);
    // The mode box carries 0 for week mode and 1 for day mode. In the row accessors below, index 0
    // is the begin of daylight saving and 1 its end.
    EXPECT_EQ(page.modeBox()->currentData().toInt(), 0);
    EXPECT_FALSE(page.monthBox(0)->isHidden());
    EXPECT_TRUE(page.dayDateEdit(0)->isHidden());
    EXPECT_EQ(page.monthBox(0)->currentData().toInt(), 2);
    // The document's item with id 5 reads "last" where the others have digits; the box shows the
    // language resource instead of the word from the device.
    EXPECT_EQ(page.weekBox(0)->currentText(), T("IDCS_DEVC_LAST"));
    EXPECT_EQ(page.weekdayBox(1)->currentData().toInt(), 6);
    EXPECT_EQ(page.weekTimeEdit(0)->displayFormat(), QStringLiteral("hh"));
    EXPECT_EQ(page.weekTimeEdit(0)->time(), QTime(2, 0));
    EXPECT_EQ(page.offsetBox()->currentData().toInt(), 60);
    page.slot_Enter();
    // Until the device has taken the save, so that the next document is not overwritten by it.
    ASSERT_TRUE(Until([&] { return Recording()->saved.size() == 1 && m_log->Records().size() == 1; }));
    QDomDocument saved = Saved(Recording()->saved[0]);
    EXPECT_EQ(Element(saved, "daylight_saving_time/weekmode/begin_time/hour").text(), QStringLiteral("02:00:00"));
    EXPECT_EQ(Element(saved, "daylight_saving_time/weekmode/begin_time/week").text(), QStringLiteral("5"));
    // The document held 02-29 02:00:00 here. Saving in week mode replaces the dates of the day
    // mode by defaults, so the values of the mode not in force do not survive a save.
    EXPECT_EQ(Element(saved, "daylight_saving_time/daymode/begin_time").text(), QStringLiteral("01-01 00:00:00"));

    // Day mode in force: the day rows hold 29 February.
    std::string day = kDst;
    // 18 is the length of the searched text, weekmode with its sel attribute and quotes. The
    // daymode element keeps its "no", so both modes now say "no" and the week mode's attribute
    // alone makes the page choose day mode; the save below writes the two as opposites again.
    day.replace(day.find("weekmode sel=\"yes\""), 18, "weekmode sel=\"no\"");
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr", day));
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.modeBox()->currentData().toInt(), 1);
    EXPECT_TRUE(page.monthBox(0)->isHidden());
    EXPECT_FALSE(page.dayDateEdit(0)->isHidden());
    EXPECT_EQ(page.dayDateEdit(0)->date().month(), 2);
    EXPECT_EQ(page.dayDateEdit(0)->date().day(), 29);
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Recording()->saved.size() == 2 && m_log->Records().size() == 2; }));
    saved = Saved(Recording()->saved[1]);
    EXPECT_EQ(Element(saved, "daylight_saving_time/weekmode").attribute("sel"), QStringLiteral("no"));
    EXPECT_EQ(Element(saved, "daylight_saving_time/daymode").attribute("sel"), QStringLiteral("yes"));
    EXPECT_EQ(Element(saved, "daylight_saving_time/daymode/begin_time").text(), QStringLiteral("02-29 02:00:00"));
    for (const char* point : {"begin_time", "end_time"}) {
        const QString base = QStringLiteral("daylight_saving_time/weekmode/") + point;
        EXPECT_EQ(Element(saved, base + "/month").text(), QStringLiteral("0"));
        EXPECT_EQ(Element(saved, base + "/week").text(), QStringLiteral("0"));
        EXPECT_EQ(Element(saved, base + "/day").text(), QStringLiteral("0"));
        // The default hour of the week mode is one o'clock, unlike the day mode's default of
        // midnight.
        EXPECT_EQ(Element(saved, base + "/hour").text(), QStringLiteral("01:00:00"));
    }

    // A device without daylight saving disables the switch; the next one with it enables it again.
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr", ""));
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_FALSE(page.dstCheck()->isEnabled());
    EXPECT_FALSE(page.dstCheck()->isChecked());
    // Without the feature the rows of both modes are hidden, not just those of the mode not in
    // force.
    EXPECT_TRUE(page.monthBox(0)->isHidden());
    EXPECT_TRUE(page.dayDateEdit(0)->isHidden());
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr"));
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_TRUE(page.dstCheck()->isEnabled());
    EXPECT_FALSE(page.offsetBox()->isHidden());
}

// Under the skin the four daylight-saving time edits step with their two buttons and draw no
// drop-down arrow: no pixel of the arrow's blue in the edits each mode shows.
TEST_F(TimePageTest, TheDaylightTimeEditsDrawNoDropDownArrow)
{
    // A failing ASSERT returns from the test at once; the destructor still takes the
    // application-wide style sheet away, so later tests run without the skin.
    struct Skin {
        Skin() { qApp->setStyleSheet(SkinResources::StyleSheet()); }
        ~Skin() { qApp->setStyleSheet(QString()); }
    } skin;
    // With an empty style sheet the pixel counts would say nothing about the skin.
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    const auto blue = [](QWidget* edit) {
        const QImage image = edit->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Counts a pixel as blue when its blue is above 150 and more than 80 above its
                // red. For example, red 40 with blue 200 counts, while a grey or white pixel never
                // does, since its red equals its blue.
                n += c.blue() > 150 && c.blue() > c.red() + 80;
            }
        return n;
    };
    std::string dayMode = kDst;
    dayMode.replace(dayMode.find("weekmode sel=\"yes\""), 18, "weekmode sel=\"no\"");
    const struct {
        const char* mode;
        std::string dst;
        std::function<QWidget*(const DeviceModifyTimeConfigDlg&, int)> edit;
    } modes[] = {{"week", kDst, [](const DeviceModifyTimeConfigDlg& p, int i) { return p.weekTimeEdit(i); }},
                 {"day", dayMode, [](const DeviceModifyTimeConfigDlg& p, int i) { return p.dayTimeEdit(i); }}};
    DeviceModifyTimeConfigDlg page;
    page.resize(1100, 800);
    // The page must be shown, because isVisible below is true only when all parents are visible
    // too. That check keeps the test from passing on an edit the mode hides.
    page.show();
    for (const auto& m : modes) {
        m_recorder->Requests().SetConfigDocument(TimeDocument("dvr", m.dst));
        ASSERT_TRUE(Open(page, kRecorder));
        for (int i = 0; i < 2; ++i) {
            QWidget* edit = m.edit(page, i);
            ASSERT_TRUE(edit->isVisible()) << m.mode << " mode, edit " << i;
            EXPECT_EQ(blue(edit), 0) << m.mode << " mode, edit " << i;
        }
    }
}

// The device's document after a save holds exactly the page's edits.
TEST_F(TimePageTest, TheDeviceTakesExactlyTheEdits)
{
    const std::string before = TimeDocument("dvr");
    m_recorder->Requests().SetConfigDocument(before);
    DeviceModifyTimeConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.zoneBox()->setCurrentIndex(14);
    page.serverEdit()->setText(QStringLiteral("ntp.example"));
    page.monthBox(1)->setCurrentIndex(10);
    page.slot_Enter();
    // The 0x904 requests carry the saved document. Waiting for the log record as well lets the
    // save finish before the device's document is compared.
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x904).size() == 1 && !m_log->Records().empty(); }));
    const auto payload = Received(*m_recorder, 0x904)[0];
    EXPECT_EQ(std::string(payload.begin(), payload.end()), Recording()->saved.at(0));
    // The expected document starts as the original and gets only the changes listed below, so any
    // other element the save altered makes the comparison fail.
    QDomDocument expected = Saved(before);
    auto setText = [&](const QString& path, const QString& text) {
        // The element is a handle to the node inside expected, so replacing its text child edits
        // that document. Each path used here leads to an element with a single text child.
        QDomElement e = Element(expected, path);
        e.removeChild(e.firstChild());
        e.appendChild(expected.createTextNode(text));
    };
    setText("time_zone", "14");
    setText("time_server", QString::fromLatin1(QByteArray("ntp.example").toBase64()));
    setText("daylight_saving_time/weekmode/end_time/month", "10");
    // The hour alone goes back as a whole time of day, and the day mode with its defaults.
    setText("daylight_saving_time/weekmode/begin_time/hour", "02:00:00");
    setText("daylight_saving_time/weekmode/end_time/hour", "03:00:00");
    setText("daylight_saving_time/daymode/begin_time", "01-01 00:00:00");
    setText("daylight_saving_time/daymode/end_time", "01-01 00:00:00");
    // Both sides go through Canonical before they are compared; toString(-1) adds no line breaks
    // or indentation of its own.
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));
    // Opening again reads the device's new document, so the values below have made the whole way
    // out and back.
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.zoneBox()->currentIndex(), 14);
    EXPECT_EQ(page.serverEdit()->text(), QStringLiteral("ntp.example"));
    EXPECT_EQ(page.monthBox(1)->currentData().toInt(), 10);
}

// Manual calibration: the box's time goes to the device at once, the page takes no input while
// the device has not answered, and nothing is shown of the outcome; a cancelled box sends nothing.
TEST_F(TimePageTest, ManualCalibrationSetsTheDeviceClockAtOnce)
{
    m_recorder->Requests().SetConfigDocument(TimeDocument("dvr", kDst, "", "no"));
    DeviceModifyTimeConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    ASSERT_TRUE(page.calibrateButton()->isEnabled());
    // The six parts all differ, so swapped fields would show in the device's time, and the date
    // exists only in a leap year.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7));
    // Answers the calibration box once it is up: Save with the given time, or Cancel.
    auto answer = [&](bool save) {
        auto* timer = new QTimer(&page);
        timer->setInterval(5);
        // The captures are by value because the lambda runs after answer has returned.
        QObject::connect(timer, &QTimer::timeout, [timer, save, when] {
            auto* box = qobject_cast<DEVICE::ManualCalibrateTimeBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the box is answered, so that no further tick acts on it; deleteLater
            // is needed since the timer is still emitting its signal.
            timer->stop();
            timer->deleteLater();
            box->syncBox()->setChecked(false);
            box->timeEdit()->setDateTime(when);
            if (save)
                box->saveButton()->click();
            else
                box->slot_cancel();
        });
        timer->start();
    };
    BoxCloser boxes;

    answer(false);
    page.calibrateButton()->click();
    EXPECT_TRUE(page.isEnabled());
    EXPECT_TRUE(Received(*m_recorder, 0x914).empty());

    answer(true);
    page.calibrateButton()->click();
    // The request's arrival alone is not enough: the page is enabled again only once the answer is
    // in.
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x914).size() == 1 && page.isEnabled(); }));
    EXPECT_EQ(m_recorder->Requests().Time(), (std::vector<uint16_t>{2024, 2, 29, 13, 45, 7}));

    // A device that does not answer: the page waits without input; the dropped link ends the wait.
    m_recorder->Requests().SetNoReply(0x914, true);
    answer(true);
    page.calibrateButton()->click();
    // The device already holds the second request here, so the disabled page below is waiting for
    // the reply and not for the sending.
    ASSERT_TRUE(Until([&] { return Received(*m_recorder, 0x914).size() == 2; }));
    EXPECT_FALSE(page.isEnabled());
    m_recorder->Drop();
    ASSERT_TRUE(Until([&] { return page.isEnabled(); }));
    // The closer lived through all three rounds, so this covers the cancelled box, the successful
    // setting and the dropped link.
    EXPECT_TRUE(boxes.texts.empty());
}
