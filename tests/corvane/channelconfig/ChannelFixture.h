// The channel pages against simulated devices (a recorder of four channels and a camera) through
// the real registry, libquillet and the live engine; or against a controller whose results the
// test delivers. Shared by the tests and the screenshot program.
#pragma once

#include <QDomDocument>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/views/ExeShortcutCmdObject.h"
#include "tests/corvane/devconfig/PageFixture.h"

namespace chcfg_test {

using devconfig_test::kCamera;
using devconfig_test::kRecorder;
using devconfig_test::USER_ADMIN;
using devconfig_test::USER_OPERATOR;
using devconfig_test::USER_SUPER;
// An administrator whose own entry on the recorder's second channel lacks the configuration right.
constexpr unsigned USER_LIMITED = 4;
constexpr unsigned kTreePageID = 0x7001;

inline unsigned Channel(unsigned device, unsigned n) { return device + 1 + n; }
// The preview of a 335 x 275 box asks for the second of these.
const std::string kTwoStreams = "<ITEM RES=\"D1\" RATE=\"25\"/><ITEM RES=\"CIF\" RATE=\"25\"/>";
QString T(const char* id);

// The controller with every request recorded; results come when the test delivers them.
class FakeConfigCtrl : public CAppConfigCtrl
{
public:
    struct Sent {
        bool save;
        unsigned device;
        std::string bytes;  // `length` bytes as handed over
        int length;
    };
    unsigned int GetConfig(unsigned int deviceID, const char* text, int length) override;
    unsigned int SaveConfig(unsigned int deviceID, const char* text, int length) override;
    bool ExecuteTask(unsigned int taskID) override;
    bool GetResultInfo(unsigned int taskID, CMarkupSTL& out) override;
    bool SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                         long saturation) const override;
    // {code, 0, task, error, device, 0} to every observer from a worker thread under the task
    // lock, as the controller does; task 0 is the last one created.
    void Deliver(unsigned code, unsigned error = 0, unsigned task = 0);

    std::vector<Sent> Requests();
    std::vector<std::array<long, 5>> Colours();  // channel, brightness, contrast, hue, saturation
    std::vector<unsigned> Executed();
    std::string reply;
    bool refuse = false;

private:
    mutable std::mutex m_lock;
    std::recursive_mutex m_taskLock;
    std::vector<Sent> m_sent;
    std::vector<unsigned> m_executed;
    mutable std::vector<std::array<long, 5>> m_colours;
    unsigned m_next = 100;
    unsigned m_lastDevice = 0;
};

// A registered page: opening hands the node to the page and shows it.
class PageCmd : public CExeShortcutCmdObject
{
public:
    explicit PageCmd(QWidget* page, std::function<bool(unsigned, _tagFunc_Page_Jump_Param)> open)
        : m_page(page), m_open(std::move(open)) {}
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param param) override { return m_open(target, param); }
    bool Show() override { return m_page->show(), true; }
    bool Hide() override { return m_page->hide(), true; }

private:
    QWidget* m_page;
    std::function<bool(unsigned, _tagFunc_Page_Jump_Param)> m_open;
};

// The tree page: records the nodes it was opened with.
class TreeCmd : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int target, _tagFunc_Page_Jump_Param) override { return targets.push_back(target), true; }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    std::vector<unsigned> targets;
};

class ChannelPageTest : public devconfig_test::PageTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The capability text of a channel ("" lists nothing missing) and its streams.
    static void SetChannelInfo(unsigned channel, const std::string& nofunc,
                               const std::string& streams = kTwoStreams);
    // An account (2 operator, 4 administrator) with its node entries.
    static void AddAccount(unsigned user, const char* name, uint8_t level,
                           const std::vector<std::pair<unsigned, unsigned long long>>& rights);
    // A new area in the node tree, holding the device.
    static void PutDeviceInArea(unsigned area, unsigned device);
    // Registers the page under its command string and title (mask 0, as the program does).
    void Register(DeviceMonitorSpotConfigBaseDlg& page, unsigned id, const char* cmdid, const char* title);
    // Opens the registered page through the registry and waits for its body (or false).
    bool OpenPage(DeviceMonitorSpotConfigBaseDlg& page, unsigned channel);
    // The plain opening through the registry, nothing awaited.
    void Execute(DeviceMonitorSpotConfigBaseDlg& page, unsigned channel);
    // Puts the fake controller in place (before the pages are made).
    FakeConfigCtrl* UseFake();
    bool PreviewPlays(DeviceMonitorSpotConfigBaseDlg& page);
    static bool Until(const std::function<bool()>& pred, unsigned ms = 15000) { return PageTest::Until(pred, ms); }

    TreeCmd* m_tree = nullptr;
    FakeConfigCtrl* m_fake = nullptr;
    CAppConfigCtrl* m_real = nullptr;
    std::vector<std::unique_ptr<CExeShortcutCmdObject>> m_cmds;
    std::vector<std::pair<unsigned, DeviceMonitorSpotConfigBaseDlg*>> m_pages;
    CStreamCtrlConcreteFactory m_players;
};

// The pages against the fake controller: the test hands in each reply and reads each save.
class FakeReplyTest : public ChannelPageTest
{
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        fake = UseFake();
    }
    // Opens the page (registered at its first opening) and delivers `reply` to its request.
    template <class Page>
    void Open(Page& page, unsigned id, const char* cmdid, const std::string& reply,
              unsigned channel = Channel(kRecorder, 1))
    {
        if (!registered.count(&page)) {
            page.resize(1300, 900);
            Register(page, id, cmdid, page.metaObject()->className());
            registered.insert(&page);
        }
        fake->reply = reply;
        Execute(page, channel);
        fake->Deliver(APP_CONFIG_EVENT::GET_CONFIG_OK);
        ASSERT_TRUE(Until([&] { return page.isLoaded(); }));
    }
    // The document of the last request when it was a save (else empty).
    QDomDocument LastSave();
    size_t Saves();

    FakeConfigCtrl* fake = nullptr;
    std::set<QWidget*> registered;
};

// The stream text of a channel: its streams and the capability text.
std::string ChannelInfoText(const std::string& nofunc, const std::string& streams = kTwoStreams);
// A file of tests/corvane/channelconfig/data.
std::string Fixture(const char* name);

} // namespace chcfg_test
