/*
 * Drives the channel pages in tests by loading node, stream, area and account records into the
 * node and user libraries through config packs, then opening pages through the shortcut registry.
 * Set-up fills the libraries before it starts the player manager and the live engine; tear-down
 * releases the registry first and the command objects last, because the registry is given bare
 * pointers to them. A test that wants control of the replies swaps in the fake controller before
 * it makes its pages. The fake notes each request under one lock, and Deliver announces a result
 * from a worker thread under a second one.
 */
#include "tests/corvane/channelconfig/ChannelFixture.h"

#include <QFile>

#include <cstring>
#include <thread>

#include "corvane/display/PlayerManager.h"
#include "corvane/live/LiveVideoOPCtrl.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/Tandrel.h"

namespace chcfg_test {

namespace {

// Adds a block of exactly one record, which is why recordSize and dataLength are equal. The record
// goes in as raw bytes, so T has to be a plain structure without pointers to other storage.
template <class T>
void AddRecord(CConfigPack& pack, unsigned int item, const T& record)
{
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = item;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record), static_cast<int>(sizeof record));
}

} // namespace

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

std::string ChannelInfoText(const std::string& nofunc, const std::string& streams)
{
    // The streams come first and the capability element follows them; with an empty nofunc the
    // element is left out altogether rather than written empty.
    std::string text = streams;
    if (!nofunc.empty())
        text += "<nofunc>" + nofunc + "</nofunc>";
    return text;
}

std::string Fixture(const char* name)
{
    QFile file(QStringLiteral(KORVEL_SOURCE_DIR "/tests/corvane/channelconfig/data/%1").arg(QLatin1String(name)));
    // A file that cannot be opened gives the same empty string as an empty file, so a mistyped
    // name shows up only in what the test expects of the text.
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

unsigned int FakeConfigCtrl::GetConfig(unsigned int deviceID, const char* text, int length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Built from the length and not from a terminator, so the record keeps exactly the bytes the
    // caller announced, a NUL among them included.
    m_sent.push_back({false, deviceID, std::string(text, size_t(length)), length});
    m_lastDevice = deviceID;
    // A refused request is still recorded but returns 0 and uses up no number. The counter starts
    // at 100 and is raised first, so the first accepted task is 101; SaveConfig draws on the same
    // counter, which keeps ids distinct across both kinds.
    return refuse ? 0 : ++m_next;
}

unsigned int FakeConfigCtrl::SaveConfig(unsigned int deviceID, const char* text, int length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back({true, deviceID, std::string(text, size_t(length)), length});
    m_lastDevice = deviceID;
    return refuse ? 0 : ++m_next;
}

bool FakeConfigCtrl::ExecuteTask(unsigned int taskID)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_executed.push_back(taskID);
    return true;
}

bool FakeConfigCtrl::GetResultInfo(unsigned int, CMarkupSTL& out)
{
    // Deliver holds this lock on its worker while it notifies, so an observer that fetches the
    // result from inside the notification locks it a second time on the same thread. That is why
    // the mutex is recursive.
    std::lock_guard<std::recursive_mutex> task(m_taskLock);
    out.SetDoc(reply);
    return true;
}

bool FakeConfigCtrl::SetChannelColor(unsigned int channelID, long brightness, long contrast, long hue,
                                     long saturation) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_colours.push_back({long(channelID), brightness, contrast, hue, saturation});
    return true;
}

void FakeConfigCtrl::Deliver(unsigned code, unsigned error, unsigned task)
{
    // The event is filled under m_lock, which is released before anyone is notified: an observer
    // that sends a new request needs that lock, and it is not recursive. After one accepted
    // request, Deliver with task 0 reports task 101.
    MV_INTERACTION_DEF::event_notify_param event;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        event.words[0] = code;
        event.words[2] = task ? task : m_next;
        event.words[3] = error;
        event.words[4] = m_lastDevice;
    }
    std::thread worker([&] {
        std::lock_guard<std::recursive_mutex> lock(m_taskLock);
        NotifyObserver(event);
    });
    // Joining makes the delivery synchronous and keeps the captured event alive for the worker.
    // The calling thread runs no event loop meanwhile, so an observer must not wait for it.
    worker.join();
}

std::vector<FakeConfigCtrl::Sent> FakeConfigCtrl::Requests()
{
    // The list is copied under the lock, so the caller can walk it while further requests arrive.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

std::vector<std::array<long, 5>> FakeConfigCtrl::Colours()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_colours;
}

std::vector<unsigned> FakeConfigCtrl::Executed()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_executed;
}

void ChannelPageTest::SetChannelInfo(unsigned channel, const std::string& nofunc, const std::string& streams)
{
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info s;
    std::memset(&s, 0, sizeof s);
    s.nodeID = channel;
    // Copies at most one byte less than the field holds; the memset above supplies the terminator,
    // and longer text is cut.
    std::strncpy(s.streamInfo, ChannelInfoText(nofunc, streams).c_str(), sizeof s.streamInfo - 1);
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_CH_STREAM_INFO, s);
    TANDREL_UpdateNodeInfo(&pack);
}

void ChannelPageTest::AddAccount(unsigned user, const char* name, uint8_t level,
                                 const std::vector<std::pair<unsigned, unsigned long long>>& rights)
{
    CConfigPack users;
    CONFIGPACK_STRUCT::_user_info info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.userID = user;
    info.userLevel = level;
    AddRecord(users, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, info);
    // Each entry becomes a block of its own behind the user's block, and the whole account is
    // handed over in a single pack.
    for (const auto& entry : rights) {
        CONFIGPACK_STRUCT::_node_access_rights right{};
        right.userID = user;
        right.nodeID = entry.first;
        right.rightMask = entry.second;
        AddRecord(users, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, right);
    }
    OSPRY_UpdateNodeInfo(&users);
}

void ChannelPageTest::PutDeviceInArea(unsigned area, unsigned device)
{
    CONFIGPACK_STRUCT::_ncfg_area_info a;
    std::memset(&a, 0, sizeof a);
    a.nodeID = area;
    std::strncpy(a.name, "area", sizeof a.name - 1);
    CConfigPack pack;
    AddRecord(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_INFO, a);
    TANDREL_UpdateNodeInfo(&pack);
    // The link goes in a second pack, handed over after the area it names as parent.
    CONFIGPACK_STRUCT::_ncfg_disptch_device_info link{};
    link.childID = device;
    link.parentID = area;
    CConfigPack tree;
    AddRecord(tree, CONFIGPACK_DATA_ITEM_ID::ITEM_AREA_TREE, link);
    TANDREL_UpdateNodeInfo(&tree);
}

void ChannelPageTest::SetUp()
{
    PageTest::SetUp();
    for (unsigned n = 0; n < 4; ++n)
        SetChannelInfo(Channel(kRecorder, n), "");
    SetChannelInfo(Channel(kCamera, 0), "");
    AddAccount(USER_LIMITED, "limited", 4, {{kRecorder, 0x1FF}, {Channel(kRecorder, 1), 0x1F}});
    CPlayerManager::Instance()->Initial(0, &m_players);
    CAppLiveAndTalkbackStreamCtrl::Instance()->Start();
    // Owned by m_cmds; m_tree is just a view of it and is no longer valid once tear-down has
    // cleared that list.
    m_tree = new TreeCmd;
    m_cmds.emplace_back(m_tree);
    CFunPageShortcutManager::Instance()->RegisterShortcut(kTreePageID, QStringLiteral("CMDID_CHANGE_AND_DELETE_AREA"),
                                                          QStringLiteral("IDCS_AREA_MANAGE"), m_tree, 0, 1);
}

void ChannelPageTest::TearDown()
{
    // The registry goes before the commands it points to, which live until m_cmds is cleared at
    // the end.
    CFunPageShortcutManager::Release();
    CAppLiveAndTalkbackStreamCtrl::Instance()->Stop();
    if (m_fake) {
        // The real controller is back in place before the fake is deleted, so the instance pointer
        // never refers to a destroyed object.
        CAppConfigCtrl::m_instance = m_real;
        delete m_fake;
        m_fake = nullptr;
    }
    PageTest::TearDown();
    CAppLiveAndTalkbackStreamCtrl::Release();
    CPlayerManager::Instance()->Quit();
    CPlayerManager::Release();
    m_cmds.clear();
}

FakeConfigCtrl* ChannelPageTest::UseFake()
{
    // Call this once in a test: a second call would store the first fake as the real controller.
    m_real = CAppConfigCtrl::m_instance;
    m_fake = new FakeConfigCtrl;
    CAppConfigCtrl::m_instance = m_fake;
    return m_fake;
}

void ChannelPageTest::Register(DeviceMonitorSpotConfigBaseDlg& page, unsigned id, const char* cmdid, const char* title)
{
    DeviceMonitorSpotConfigBaseDlg* p = &page;
    auto* cmd = new PageCmd(p, [p](unsigned target, _tagFunc_Page_Jump_Param param) {
        return p->SetExeParam(target, param);
    });
    m_cmds.emplace_back(cmd);
    // Execute finds the id again through this pair. Both the pair and the command keep a bare
    // pointer, so the page must outlive its use through the registry.
    m_pages.emplace_back(id, p);
    CFunPageShortcutManager::Instance()->RegisterShortcut(id, QString::fromLatin1(cmdid), QString::fromLatin1(title),
                                                          cmd, 0, 1);
}

void ChannelPageTest::Execute(DeviceMonitorSpotConfigBaseDlg& page, unsigned channel)
{
    // Looks the page up by address; one that was not registered opens nothing and reports nothing.
    for (const auto& entry : m_pages)
        if (entry.second == &page)
            CFunPageShortcutManager::Instance()->ExecuteShortcut(entry.first, channel, _tagFunc_Page_Jump_Param());
}

bool ChannelPageTest::OpenPage(DeviceMonitorSpotConfigBaseDlg& page, unsigned channel)
{
    page.resize(1300, 800);
    Execute(page, channel);
    // isVisibleTo asks whether the body would show if the page did, so the answer does not depend
    // on the page's own visibility.
    return Until([&] { return page.body()->isVisibleTo(&page) && page.isLoaded(); });
}

bool ChannelPageTest::PreviewPlays(DeviceMonitorSpotConfigBaseDlg& page)
{
    return Until([&] {
        // The task is read afresh at each poll, since it is 0 until a preview has been requested.
        const unsigned task = page.previewCtrl()->TaskOf(0);
        return task != 0 && CAppLiveAndTalkbackStreamCtrl::Instance()->IsSuccessOpend(task);
    });
}

QDomDocument FakeReplyTest::LastSave()
{
    QDomDocument doc;
    const auto sent = fake->Requests();
    // Only the very last request counts, so a read sent after the save makes this empty. Going
    // through c_str() ends the text at the first NUL, which keeps a terminator counted in the
    // length out of the XML.
    if (!sent.empty() && sent.back().save)
        doc.setContent(QString::fromUtf8(sent.back().bytes.c_str()));
    return doc;
}

size_t FakeReplyTest::Saves()
{
    size_t n = 0;
    for (const auto& s : fake->Requests())
        n += s.save;
    return n;
}

} // namespace chcfg_test
