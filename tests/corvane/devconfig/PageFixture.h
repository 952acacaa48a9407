// The device pages against simulated devices: accounts with rights, a recording controller and
// operation log, and helpers that wait for a page's reply on the GUI thread.
#pragma once

#include <QApplication>
#include <QDomDocument>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/config/AppLogCtrl.h"
#include "tests/corvane/devconfig/DevConfigFixture.h"

namespace devconfig_test {

enum : unsigned int { USER_SUPER = 1, USER_ADMIN = 2, USER_OPERATOR = 3 };
constexpr unsigned kRecorder = 900;
constexpr unsigned kCamera = 950;

// The controller with every text handed to SaveConfig kept (as bytes, with their length).
class RecordingCtrl : public CAppConfigCtrl
{
public:
    unsigned int SaveConfig(unsigned int deviceID, const char* text, int length) override;
    std::vector<std::string> saved;
    bool refuseSaves = false;
};

// The device-configuration save records of the operation log.
class SaveRecords : public CAppLogCtrl
{
public:
    void AddLogDeviceCfgSave(unsigned int device, signed char ok) override;
    std::vector<std::pair<unsigned, int>> Records();

private:
    std::mutex m_lock;
    std::vector<std::pair<unsigned, int>> m_records;
};

// Replaces the element's text; an empty text leaves the element without one.
void SetText(QDomElement e, const QString& text);

class PageTest : public DevConfigTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs the account in (rights of the user library).
    void LoginAs(unsigned int user);
    // Opens the page for the device and waits for its body (or for `until`).
    bool Open(DeviceBaseDlg& page, unsigned int device);
    // Runs the GUI until `pred` holds (bounded).
    static bool Until(const std::function<bool()>& pred, unsigned ms = 8000);
    // The device's document as DOM text with attributes in a fixed order.
    static QString Canonical(const std::string& xml);
    RecordingCtrl* Recording() { return m_ctrl; }
    // Waits for the device's first saved document and the save's log record; the payload is
    // then byte for byte the text handed to SaveConfig (UTF-8 and its NUL).
    ::testing::AssertionResult FirstSaveAsSent(const devsim::Device& device);

    devsim::Device* m_recorder = nullptr;
    devsim::Device* m_camera = nullptr;
    SaveRecords* m_log = nullptr;
    RecordingCtrl* m_ctrl = nullptr;
};

} // namespace devconfig_test
