// The page base and the basic settings page against simulated devices.
#include <QComboBox>
#include <QDomDocument>

#include <atomic>
#include <functional>

#include "corvane/devconfig/DeviceBaseConfigDlg.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/WaitingDlg.h"
#include "lexora/Lexora.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/devconfig/PageState.h"
#include "tests/corvane/shell/BoxCloser.h"

using namespace devconfig_test;

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The element's text in a document, or "-" when it is missing.
QString ElementText(const std::string& xml, const char* name)
{
    QDomDocument doc;
    doc.setContent(QString::fromUtf8(xml.c_str()));
    const QDomElement e = doc.documentElement().firstChildElement(QString::fromLatin1(name));
    return e.isNull() ? QStringLiteral("-") : e.text();
}

class BasicPageTest : public PageTest
{
protected:
    std::vector<QWidget*> Rows(DeviceBaseConfigDlg& page)
    {
        std::vector<QWidget*> shown;
        for (QWidget* w : std::vector<QWidget*>{page.nameEdit(), page.idEdit(), page.videoFormatBox(),
                                                page.userNumberBox(), page.outputBox(), page.authorizationCheck()})
            if (!w->isHidden())
                shown.push_back(w);
        return shown;
    }
    size_t Saves(devsim::Device& sim) { return Received(sim, 0x904).size(); }
};

} // namespace

TEST_F(BasicPageTest, RecorderShowsSixRowsAndCameraTwoWithTheUserListDisabled)
{
    DeviceBaseConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(Rows(page).size(), 6u);
    EXPECT_FALSE(page.recycleCheck()->isHidden());
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("devsim 0"));
    EXPECT_EQ(page.mainTitle()->text(), T("IDCS_CHANGE_DEVICE_BASIC_CONFIG_S").arg(QStringLiteral("Recorder")));
    EXPECT_EQ(page.userNumberBox()->count(), 10);
    EXPECT_EQ(page.userNumberBox()->currentText(), QStringLiteral("5"));
    EXPECT_TRUE(page.userNumberBox()->isEnabled());
    EXPECT_FALSE(page.authorizationCheck()->isChecked());
    EXPECT_TRUE(page.recycleCheck()->isChecked());

    // The same page for a camera whose reply holds only the name and the user number.
    m_camera->Requests().SetConfigDocument(
        "<device_config_info dev_type=\"ipc\"><name max_len=\"16\">Y2Ft</name>"
        "<max_client_num min=\"1\" max=\"16\">8</max_client_num></device_config_info>");
    ASSERT_TRUE(Open(page, kCamera));
    ASSERT_EQ(Rows(page).size(), 2u);
    EXPECT_EQ(Rows(page)[1], page.userNumberBox());
    EXPECT_FALSE(page.userNumberBox()->isEnabled());
    ASSERT_EQ(page.userNumberBox()->count(), 16);
    EXPECT_EQ(page.userNumberBox()->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(page.userNumberBox()->itemText(15), QStringLiteral("16"));
    EXPECT_EQ(page.userNumberBox()->currentText(), QStringLiteral("8"));

    m_camera->Requests().SetConfigDocument(
        "<device_config_info dev_type=\"ipc\"><name>Y2Ft</name>"
        "<max_client_num min=\"9\" max=\"2\">8</max_client_num></device_config_info>");
    ASSERT_TRUE(Open(page, kCamera));
    EXPECT_EQ(page.userNumberBox()->count(), 0) << "min above max lists nothing";
}

// Rows that only a recorder's save writes are shown disabled on any other device, so that no edit
// of them is lost without a word; the name stays editable.
TEST_F(BasicPageTest, RowsASaveDoesNotWriteAreShownDisabled)
{
    const std::string all = m_recorder->Requests().ConfigDocument();
    struct Row {
        const char* type;  // "" no dev_type
        bool editable;
    };
    DeviceBaseConfigDlg page;
    for (const Row& row : {Row{"ipc", false}, Row{"", false}, Row{"dvr", true}, Row{"ipc", false}}) {
        SCOPED_TRACE(row.type);
        m_camera->Requests().SetConfigDocument(*row.type ? WithValue(all, QStringLiteral("@dev_type"), QLatin1String(row.type))
                                                         : Without(all, QStringLiteral("@dev_type")));
        ASSERT_TRUE(Open(page, kCamera));
        EXPECT_TRUE(page.nameEdit()->isEnabled());
        for (QWidget* w : std::vector<QWidget*>{page.idEdit(), page.videoFormatBox(), page.userNumberBox(),
                                                page.outputBox(), page.authorizationCheck(), page.recycleCheck()}) {
            EXPECT_TRUE(w->isVisibleTo(&page)) << w->metaObject()->className();
            EXPECT_EQ(w->isEnabled(), row.editable) << w->metaObject()->className();
        }
    }
}

// A save sends the edited reply, byte for byte the text the page handed over; an untouched format
// is left out and nothing is asked; the device's document takes exactly the edits.
TEST_F(BasicPageTest, SaveSendsTheEditedReplyAndTheDeviceTakesExactlyTheEdits)
{
    const std::string before = m_recorder->Requests().ConfigDocument();
    DeviceBaseConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    page.nameEdit()->setText(QStringLiteral("Lobby \xE9\x97\xA8"));
    page.idEdit()->setText(QStringLiteral("12"));
    page.authorizationCheck()->setChecked(true);
    page.recycleCheck()->setChecked(false);
    page.outputBox()->setCurrentIndex(0);
    page.userNumberBox()->setCurrentIndex(page.userNumberBox()->findText(QStringLiteral("7")));
    BoxCloser boxes;
    page.slot_Enter();
    ASSERT_TRUE(Until([&] { return Saves(*m_recorder) == 1 && !m_log->Records().empty(); }));
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(Recording()->saved.size(), 1u);
    const std::string sent = Recording()->saved[0];
    const auto payload = Received(*m_recorder, 0x904)[0];
    EXPECT_EQ(std::string(payload.begin(), payload.end()), sent);
    EXPECT_EQ(sent.back(), '\0');
    EXPECT_EQ(ElementText(sent, "video_format"), QStringLiteral("-"));
    EXPECT_EQ(ElementText(sent, "authorization"), QStringLiteral("on"));
    EXPECT_EQ(ElementText(sent, "rec_recycle"), QStringLiteral("off"));
    EXPECT_EQ(m_log->Records(), (std::vector<std::pair<unsigned, int>>{{kRecorder, 1}}));

    // The device's document: the one before with these edits (compared by DOM).
    QDomDocument expected;
    expected.setContent(QString::fromUtf8(before.c_str()));
    QDomElement root = expected.documentElement();
    auto setText = [&](const char* name, const QString& text) {
        QDomElement e = root.firstChildElement(QString::fromLatin1(name));
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        e.appendChild(expected.createTextNode(text));
    };
    setText("name", QString::fromLatin1(QStringLiteral("Lobby \xE9\x97\xA8").toUtf8().toBase64()));
    setText("id", QStringLiteral("12"));
    setText("authorization", QStringLiteral("on"));
    setText("rec_recycle", QStringLiteral("off"));
    setText("max_client_num", QStringLiteral("7"));
    root.firstChildElement(QStringLiteral("vga_resolution")).setAttribute(QStringLiteral("sel"), QStringLiteral("0"));
    EXPECT_EQ(Canonical(m_recorder->Requests().ConfigDocument()), Canonical(expected.toString(-1).toStdString()));

    // Reopened, the page shows the edits.
    ASSERT_TRUE(Open(page, kRecorder));
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("Lobby \xE9\x97\xA8"));
    EXPECT_EQ(page.idEdit()->text(), QStringLiteral("12"));
    EXPECT_TRUE(page.authorizationCheck()->isChecked());
    EXPECT_FALSE(page.recycleCheck()->isChecked());
    EXPECT_EQ(page.outputBox()->currentIndex(), 0);
    EXPECT_EQ(page.userNumberBox()->currentText(), QStringLiteral("7"));
}

// Checks before a save: an empty name stops it, a changed format asks, and only Yes sends it.
TEST_F(BasicPageTest, EmptyNameAndDeclinedFormatChangeSendNothing)
{
    DeviceBaseConfigDlg page;
    ASSERT_TRUE(Open(page, kRecorder));
    {
        BoxCloser boxes;
        page.nameEdit()->setText(QString());
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_PROMPT_NAME_EMPTY"));
    }
    page.nameEdit()->setText(QStringLiteral("   "));
    page.videoFormatBox()->setCurrentIndex(1);
    {
        BoxCloser boxes({2});  // No
        page.slot_Enter();
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], T("IDCS_DEVC_PROMPT_CHANG_VIDEO_FORMAT"));
    }
    EXPECT_TRUE(Recording()->saved.empty());
    {
        BoxCloser boxes({1});  // Yes
        page.slot_Enter();
        ASSERT_TRUE(Until([&] { return Saves(*m_recorder) == 1; }));
    }
    QDomDocument sent;
    sent.setContent(QString::fromUtf8(Recording()->saved[0].c_str()));
    EXPECT_EQ(sent.documentElement().firstChildElement(QStringLiteral("video_format")).attribute(QStringLiteral("sel")),
              QStringLiteral("1"));
    EXPECT_EQ(QByteArray::fromBase64(ElementText(Recording()->saved[0], "name").toLatin1()), QByteArray("   "))
        << "a blank name is accepted";
    // A camera writes its name only.
    DeviceBaseConfigDlg camera;
    ASSERT_TRUE(Open(camera, kCamera));
    const std::string before = m_camera->Requests().ConfigDocument();
    camera.nameEdit()->setText(QStringLiteral("Door"));
    camera.slot_Enter();
    ASSERT_TRUE(Until([&] { return Saves(*m_camera) == 1; }));
    QDomDocument expected;
    expected.setContent(QString::fromUtf8(before.c_str()));
    QDomElement name = expected.documentElement().firstChildElement(QStringLiteral("name"));
    name.removeChild(name.firstChild());
    name.appendChild(expected.createTextNode(QStringLiteral("RG9vcg==")));
    ASSERT_TRUE(Until([&] { return Canonical(m_camera->Requests().ConfigDocument()) ==
                                   Canonical(expected.toString(-1).toStdString()); }));
}

// Failures: each code and error gives its text and closes the page; a refused save stays open.
TEST_F(BasicPageTest, FailuresShowTheirTextsAndWriteTheSaveRecordOnTheOutcome)
{
    struct Row {
        uint32_t code;
        const char* text;
    } gets[] = {
        {0x2000003F, "IDCS_DEVC_NOT_SUPPORTFUNC"},
        {0x20000033, "IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_OTHER_USER"},
        {0x20000013, "IDCS_DEVC_REQUEST_DEVICE_CONFIG_FAIL_NOT_ONLINE"},
    };
    DeviceBaseConfigDlg page;
    for (const Row& row : gets) {
        SCOPED_TRACE(row.text);
        m_recorder->Requests().Refuse(0x903, row.code, 1);
        BoxCloser boxes;
        page.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(boxes.texts[0], T(row.text));
        EXPECT_TRUE(page.body()->isHidden());
        EXPECT_TRUE(page.document().GetRootEment().isNull()) << "the page was closed and its document released";
    }

    // Saves: refused by the controller (page stays open), refused by the device, cut link.
    struct SaveRow {
        const char* name;
        std::function<void()> arrange;
        const char* text;  // null: no box
        int record;
        bool staysOpen;
    } saves[] = {
        {"controller refuses", [&] { Recording()->refuseSaves = true; }, "IDCS_DEVC_SAVE_DATA_FAIL", 0, true},
        {"device refuses", [&] {
             Recording()->refuseSaves = false;
             m_recorder->Requests().Refuse(0x904, 0x20000033, 1);
         },
         "IDCS_DEVC_SAVE_DEVICE_CONFIG_FAIL_OTHER_USER", 0, false},
        {"link cut by the save", [&] { m_recorder->Requests().Refuse(0x904, 0x20000013, 1); }, nullptr, 1, false},
    };
    for (const SaveRow& row : saves) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Open(page, kRecorder));
        row.arrange();
        const size_t records = m_log->Records().size();
        BoxCloser boxes;
        page.slot_Enter();
        ASSERT_TRUE(Until([&] { return m_log->Records().size() == records + 1 && (!row.text || !boxes.texts.empty()); }));
        EXPECT_EQ(m_log->Records().back(), std::make_pair(kRecorder, row.record));
        if (row.text) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], T(row.text));
        }
        Until([] { return false; }, 100);
        EXPECT_EQ(boxes.texts.size(), row.text ? 1u : 0u);
        EXPECT_EQ(page.document().GetRootEment().isNull(), !row.staysOpen);
        EXPECT_EQ(m_log->Records().size(), records + 1) << "one record per save";
    }
}

// Rights: an account without the configuration right on the device gets the no-right text and
// nothing is sent; the administrator and the super administrator open the page.
TEST_F(BasicPageTest, PagesOpenOnlyWithTheConfigurationRight)
{
    DeviceBaseConfigDlg page;
    LoginAs(USER_OPERATOR);
    {
        BoxCloser boxes;
        page.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(boxes.texts[0], T("IDCS_NO_PERMISSION_S").arg(T("IDCS_DEVICE_BASIC_CONFIG")));
    }
    Until([] { return false; }, 200);
    EXPECT_TRUE(Received(*m_recorder, 0x903).empty());
    // 0x100 stored on the camera is no operator's right either.
    {
        BoxCloser boxes;
        page.SetExeParam(kCamera, _tagFunc_Page_Jump_Param());
        ASSERT_TRUE(Until([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(boxes.texts[0], T("IDCS_NO_PERMISSION_S").arg(T("IDCS_DEVICE_BASIC_CONFIG")));
    }
    EXPECT_TRUE(Received(*m_camera, 0x903).empty());
    for (unsigned user : {unsigned(USER_ADMIN), unsigned(USER_SUPER)}) {
        LoginAs(user);
        EXPECT_TRUE(Open(page, kRecorder)) << user;
    }
    // A node that is no device sends nothing.
    BoxCloser boxes;
    page.SetExeParam(kRecorder + 1, _tagFunc_Page_Jump_Param());
    Until([] { return false; }, 200);
    EXPECT_EQ(Received(*m_recorder, 0x903).size(), 2u);
}

// (result for the recorder, queued when the page is opened for the camera) -> the camera's opening
// shows nothing of it: no body, no box, no close, its wait window stays; then its own reply loads.
TEST_F(BasicPageTest, AResultQueuedForTheRecordersOpeningLeavesThePageOpenedForTheCamera)
{
    // The controller's events for one device; called after the page's own Update.
    struct Announced : CSyncObserver<MV_INTERACTION_DEF::event_notify_param>
    {
        ~Announced() override { LeaveAllObservables(); }
        void Update(MV_INTERACTION_DEF::event_notify_param e, CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*) override
        {
            if (unsigned(e.words[4]) == kRecorder)
                codes.fetch_add(1);
        }
        std::atomic<int> codes{0};
    };
    struct Row {
        const char* name;
        bool save;
        std::function<void()> arrange;
    } rows[] = {
        {"reply", false, [] {}},
        {"request refused", false, [&] { m_recorder->Requests().Refuse(0x903, 0x20000033, 1); }},
        {"saved", true, [] {}},
        {"save refused", true, [&] { m_recorder->Requests().Refuse(0x904, 0x20000033, 1); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeviceBaseConfigDlg page;
        if (row.save) {
            ASSERT_TRUE(Open(page, kRecorder));
        }
        row.arrange();
        BoxCloser boxes;
        Announced announced;
        m_recorder->Stall(true);
        if (row.save)
            page.slot_Enter();
        else
            page.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
        m_ctrl->AddObserver(&announced);
        m_recorder->Stall(false);
        // The recorder's result is in the page's queue; no event loop has run since.
        ASSERT_TRUE(Eventually([&] { return announced.codes.load() > 0; }, 15000));
        m_camera->Stall(true);
        page.SetExeParam(kCamera, _tagFunc_Page_Jump_Param());
        QApplication::processEvents();
        EXPECT_FALSE(page.body()->isVisibleTo(&page));
        ASSERT_TRUE(page.waitWnd());
        EXPECT_TRUE(page.waitWnd()->isVisible());
        EXPECT_TRUE(boxes.texts.empty());
        m_camera->Stall(false);
        ASSERT_TRUE(Until([&] { return page.body()->isVisibleTo(&page); }));
        EXPECT_EQ(page.deviceID(), kCamera);
        EXPECT_EQ(page.deviceType(), 0);
        EXPECT_TRUE(boxes.texts.empty());
        m_ctrl->DeleteObserver(&announced);
    }
}

// Two pages waiting at once each take only their own reply; bytes after the root do not matter.
TEST_F(BasicPageTest, TwoPagesWaitingAtOnceEachTakeTheirOwnReply)
{
    m_recorder->Requests().SetConfigReplyFault(devsim::ConfigReplyFault::kTrailingBytes, -1);
    m_camera->Requests().SetConfigDocument(
        "<device_config_info dev_type=\"ipc\"><name max_len=\"32\">" +
        QByteArray("æåæº").toBase64().toStdString() +
        "</name><max_client_num min=\"1\" max=\"4\">2</max_client_num></device_config_info>");
    DeviceBaseConfigDlg recorder, camera;
    recorder.SetExeParam(kRecorder, _tagFunc_Page_Jump_Param());
    camera.SetExeParam(kCamera, _tagFunc_Page_Jump_Param());
    ASSERT_TRUE(Until([&] { return recorder.body()->isVisibleTo(&recorder) && camera.body()->isVisibleTo(&camera); }));
    EXPECT_EQ(recorder.nameEdit()->text(), QStringLiteral("devsim 0"));
    EXPECT_EQ(camera.nameEdit()->text(), QString::fromUtf8("æåæº"));
    EXPECT_EQ(recorder.deviceType(), 1);
    EXPECT_EQ(camera.deviceType(), 0);
}
