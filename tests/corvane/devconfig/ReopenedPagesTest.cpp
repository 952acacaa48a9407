// Every device page opened for one device and then for another whose reply lacks the optional
// items shows and saves exactly what a new page opened for the second device does.
#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <memory>

#include "corvane/devconfig/DeviceAlarmInTriggerAndScheduleConfigDlg.h"
#include "corvane/devconfig/DeviceAlarmOutputConfigDlg.h"
#include "corvane/devconfig/DeviceBaseConfigDlg.h"
#include "corvane/devconfig/DeviceDDNSConfigDlg.h"
#include "corvane/devconfig/DeviceEmailConfigDlg.h"
#include "corvane/devconfig/DeviceExceptionAlarmConfigDlg.h"
#include "corvane/devconfig/DeviceModifyTimeConfigDlg.h"
#include "corvane/devconfig/DeviceUserManageDlg.h"
#include "corvane/devices/UserInfoBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "tests/corvane/devconfig/PageFixture.h"
#include "tests/corvane/devconfig/PageState.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/widgets/WidgetsTestSupport.h"

using namespace devconfig_test;

namespace {

std::string B64(const char* text)
{
    return QByteArray(text).toBase64().toStdString();
}

struct Case {
    const char* name;
    // Called twice a case: for the page that is reused and for the one opened on the second device
    // alone.
    std::function<std::unique_ptr<DeviceBaseDlg>()> make;
    // Device A's document: the recorder's own with these edits; device B's: with those.
    std::vector<DocumentEdit> a;
    std::vector<DocumentEdit> b;
    // Run on both pages before the save.
    std::function<void(DeviceBaseDlg&)> act;
};

template <class Page>
std::function<std::unique_ptr<DeviceBaseDlg>()> Make()
{
    // Ownership passes to the caller through the base pointer.
    return [] { return std::unique_ptr<DeviceBaseDlg>(new Page); };
}

// Adds user "new" through the user box.
void AddUser(DeviceBaseDlg& page)
{
    // The handler is in place before the click that brings up the box; it fills in the three
    // fields and confirms. Widgets of other classes are left alone.
    OnModal([](QWidget* w) {
        if (auto* box = qobject_cast<DEVICE::UserInfoBox*>(w)) {
            box->nameEdit()->setText(QStringLiteral("new"));
            box->passwordEdit()->setText(QStringLiteral("pw"));
            box->confirmEdit()->setText(QStringLiteral("pw"));
            box->slot_Enter();
        }
    });
    // The cast is unchecked, so this may only be the action of a case whose page is a
    // DeviceUserManageDlg.
    static_cast<DeviceUserManageDlg&>(page).addButton()->click();
}

class ReopenedPagesTest : public PageTest
{
protected:
    // What the page shows once its reply is in (and after the edit) and what its save sends ("" when
    // it sends none).
    std::pair<QStringList, std::string> ShownAndSaved(DeviceBaseDlg& page, const Case& c)
    {
        // Widgets handed to deleteLater stay children of the page until this event is delivered.
        // Without it, rows of the first device that are already given up would still be listed for
        // the reused page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList shown = PageState(&page);
        if (c.act) {
            c.act(page);
            shown << QStringLiteral("-- after the edit") << PageState(&page);
        }
        // The saved texts pile up over pages and cases, so a save is recognised by growth from
        // here, not by the list being non-empty.
        const size_t before = Recording()->saved.size();
        const size_t received = Received(*m_camera, 0x904).size();
        page.slot_Enter();
        if (Recording()->saved.size() == before)
            return {shown, std::string()};
        // Waits for the camera to receive this save. A message still under way would otherwise be
        // counted into the next page's starting number.
        EXPECT_TRUE(Until([&] { return Received(*m_camera, 0x904).size() == received + 1; }));
        return {shown, Canonical(Recording()->saved.back()).toStdString()};
    }
};

TEST_F(ReopenedPagesTest, TheSecondDeviceSeesNothingOfTheFirst)
{
    // Sixteen characters, twice the limit of 8 that the first document of the DDNS case sets.
    const std::string pw16 = B64("0123456789abcdef");
    // In each case the first document carries something the second lacks, so a leftover becomes
    // visible. In the first one, a limit of 3 still on the edit would cut the second device's ID
    // 12345 to 123 and show as max=3.
    const std::vector<Case> cases = {
        {"basic: the ID's length, the format kept from the reply",
         Make<DeviceBaseConfigDlg>(),
         {Set("id@max", "3")},
         {Drop("id@max"), Set("id", "12345"), Drop("video_format")},
         nullptr},
        {"DDNS: the password limit, and the field states of a reply without protocols",
         Make<DeviceDDNSConfigDlg>(),
         {Set("ddns/password@max_len", "8"), Set("ddns/enable", "on")},
         {Drop("ddns/password@max_len"), Set("ddns/password", pw16), Set("ddns/enable", "on"),
          Drop("ddns/protocol/item")},
         nullptr},
        {"date and time: no daylight-saving mode, an unknown device type",
         Make<DeviceModifyTimeConfigDlg>(),
         {Set("@dev_type", "ipc"), Set("daylight_saving_time/weekmode/begin_time/month", "5")},
         {Drop("@dev_type"), Drop("daylight_saving_time/weekmode"), Drop("daylight_saving_time/daymode"),
          Drop("daylight_saving_time/time_offset_minute")},
         nullptr},
        {"users: a device without users numbers its first new one from 0",
         Make<DeviceUserManageDlg>(),
         {},
         {Drop("users/userlist/user")},
         AddUser},
        {"e-mail: no user name",
         Make<DeviceEmailConfigDlg>(),
         {Set("email_info/username@max_len", "4")},
         {Drop("email_info/username")},
         nullptr},
        {"alarm inputs: no big view, SMS, outputs, PTZ or mail details",
         Make<DeviceAlarmInTriggerAndScheduleConfigDlg>(),
         {Set("sensors/sensor/sms", "yes"), Set("sensors/sensor/big_view_mask", "2"),
          Set("sensors/sensor/alarmout_mask", "3"), Set("sensors/sensor/email@enable", "yes"),
          Set("sensors/sensor/ptz_trigger/channel@sel", "1"), Set("sensors/sensor/ptz_trigger/channel@number", "4")},
         {Drop("sensors/sensor/sms"), Drop("sensors/sensor/big_view_mask"), Drop("sensors/sensor/alarmout_mask"),
          Drop("sensors/sensor/ptz_trigger"), Drop("sensors/sensor/email/title"), Drop("sensors/sensor/email/context"),
          Drop("sensors/sensor/email/attachment"), Drop("sensors/sensor/email/email_list")},
         nullptr},
        {"alarm outputs: an unknown device type without a buzzer",
         Make<DeviceAlarmOutputConfigDlg>(),
         {Set("alarmouts@name_max_len", "4")},
         {Drop("@dev_type"), Drop("alarmouts@name_max_len"), Drop("buzzer")},
         nullptr},
        {"exceptions: a device without exception events",
         Make<DeviceExceptionAlarmConfigDlg>(),
         {Set("disk_full@email", "on"), Set("disk_full@buzzer", "on")},
         {Drop("disk_full"), Drop("ip_conflict"), Drop("net_disconnect"), Drop("disk_attenuate"), Drop("disk_lost")},
         nullptr},
    };
    // Read once before the loop: the cases overwrite the recorder's document, and each must start
    // from the unedited one.
    const std::string own = m_recorder->Requests().ConfigDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string a = Apply(own, c.a);
        const std::string b = Apply(own, c.b);
        BoxCloser boxes;
        ASSERT_TRUE(m_recorder->Requests().SetConfigDocument(a));
        ASSERT_TRUE(m_camera->Requests().SetConfigDocument(b));
        std::unique_ptr<DeviceBaseDlg> reused = c.make();
        // The same page object goes through both devices; only the state after the second is
        // looked at.
        ASSERT_TRUE(Open(*reused, kRecorder));
        ASSERT_TRUE(Open(*reused, kCamera));
        const auto afterA = ShownAndSaved(*reused, c);

        // The reused page has just saved to the camera, so its document is set again. The new page
        // must read the same text as the reused one did.
        ASSERT_TRUE(m_camera->Requests().SetConfigDocument(b));
        std::unique_ptr<DeviceBaseDlg> fresh = c.make();
        ASSERT_TRUE(Open(*fresh, kCamera));
        const auto alone = ShownAndSaved(*fresh, c);

        // The new page gives the expected state, so a difference is something the reused page kept
        // from the recorder or failed to reset.
        EXPECT_TRUE(SameState(alone.first, afterA.first));
        // Had neither page saved, both texts would be empty and the comparison below would hold
        // without proving anything.
        EXPECT_FALSE(alone.second.empty()) << "the page saves";
        EXPECT_EQ(afterA.second, alone.second);
        // The message is built only on failure, so front() is not reached while the list is empty.
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front().toStdString();
    }
}

} // namespace
