#include "tests/corvane/Alarm/AlarmTestSupport.h"

#include <QIODevice>
#include <QtGlobal>

#include <cstring>
#include <sstream>

#include "corvane/config/AppBasicConfig.h"
#include "platform/ospry/Ospry.h"
#include "tests/platform/carrow/observers/PackBuilder.h"

namespace alarm_test {

CTriggerNode Rule(uint32_t source, uint8_t alarmType, uint8_t action, uint32_t target, uint32_t parameter,
                  uint32_t ruleID)
{
    CONFIGPACK_STRUCT::_alarm_trigger_info info{};
    info.indexID = ruleID;
    info.alarmNodeID = source;
    info.alarmType = alarmType;
    info.triggerType = action;
    info.triggerInfo1 = target;
    info.triggerInfo2 = parameter;
    return CTriggerNode(info);
}

void ClearUsers()
{
    OSPRY_Quit();
}

void SetUser(uint32_t id, bool locked, const std::map<uint32_t, uint64_t>& rights, uint8_t level)
{
    // The old accounts go before the id is looked at, so an id of 0 leaves none behind.
    OSPRY_Quit();
    if (!id)
        return;
    CONFIGPACK_STRUCT::_user_info user{};
    user.userID = id;
    user.userLevel = level;
    user.lockFlag = locked ? 1 : 0;
    user.rightsCtrlEnable = 1;
    // Copying one byte less than the field keeps the terminating zero that the value-initialised
    // struct already has.
    std::strncpy(user.name, "operator", sizeof(user.name) - 1);
    std::vector<CONFIGPACK_STRUCT::_node_access_rights> entries;
    for (const auto& r : rights)
        entries.push_back({id, r.first, r.second});
    CConfigPack pack;
    TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_USER_INFO, TEST_PACK::ADD,
                        std::vector<CONFIGPACK_STRUCT::_user_info>{user});
    // Without rights the pack carries the user block alone.
    if (!entries.empty())
        TEST_PACK::AddBlock(pack, CONFIGPACK_DATA_ITEM_ID::ITEM_NODE_ACCESS_RIGHTS, TEST_PACK::ADD, entries);
    OSPRY_UpdateNodeInfo(&pack);
}

void LoginAs(uint32_t id)
{
    CAppBasicConfig::Instance()->SetCurrLoginUserID(id);
}

std::string Describe(const Notice& n)
{
    std::ostringstream s;
    s << "{node " << n.state.nodeID << " type " << int(n.state.alarmType) << " state " << int(n.state.state)
      << " action " << n.action << " target " << n.target << " on " << n.on << "}";
    return s.str();
}

void NoticeRecorder::Update(_net_alarm_state_info state, unsigned int action, unsigned int target,
                            unsigned int parameter, signed char on)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_notices.push_back({state, action, target, parameter, on});
}

std::vector<Notice> NoticeRecorder::Take()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<Notice> out;
    // The swap empties the store under the lock, so each call returns only the notices since the
    // call before.
    out.swap(m_notices);
    return out;
}

size_t NoticeRecorder::Count()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_notices.size();
}

int DrainNotifier()
{
    int n = 0;
    // Runs on the calling thread until a pass returns false; the result counts the passes that
    // returned true.
    while (CAppNetTriggerCtrl::Instance()->TriggerProc())
        ++n;
    return n;
}

bool RecordingOut::OpenAlarmOut(const _net_alarm_state_info& state)
{
    opens.push_back(state.value);
    // Opening with value 7 and then closing leaves "o7 c ", so a test can check order as well as
    // counts.
    log += "o" + std::to_string(state.value) + " ";
    return true;
}

void RecordingOut::CloseAlarmOut()
{
    ++closes;
    log += "c ";
}

bool RecordingOut::Action()
{
    ++actions;
    return true;
}

CAlarmIn* ScriptedFactory::CreateAlarmIn(unsigned long alarmType, unsigned int)
{
    if (alarmType < 1 || alarmType > 3)
        return nullptr;
    lastIn = new ScriptedIn;
    return lastIn;
}

CAlarmOut* ScriptedFactory::CreateAlarmOut(unsigned char action, unsigned int, unsigned int)
{
    // A null result stands for an action without an output; action 4 is refused inside the range
    // too.
    if (action < 1 || action > 5 || action == 4)
        return nullptr;
    lastOut = new RecordingOut;
    return lastOut;
}

void ScriptedFactory::DestroyAlarmOut(CAlarmOut*& out)
{
    ++destroyed;
    // The log is copied before the delete, since the output's own members are gone afterwards.
    if (auto* recording = dynamic_cast<RecordingOut*>(out))
        logAtDestroy = recording->log;
    // Only the newest output is tracked, so destroying an older one leaves lastOut pointing at the
    // live one.
    if (out == lastOut)
        lastOut = nullptr;
    delete out;
    out = nullptr;
}

bool FakeSoundBackend::Open(const QAudioFormat& f)
{
    calls.push_back("open");
    journal->push_back("open");
    threads.push_back(QThread::currentThread());
    format = f;
    return takesFormat;
}

bool FakeSoundBackend::Start(QIODevice* source)
{
    calls.push_back("start");
    journal->push_back("start");
    threads.push_back(QThread::currentThread());
    // The position shows whether the source was rewound before this start; -1 means no source was
    // given.
    lastStartPos = source ? source->pos() : -1;
    return startWorks;
}

void FakeSoundBackend::Stop()
{
    calls.push_back("stop");
    journal->push_back("stop");
    threads.push_back(QThread::currentThread());
}

void FakeSoundBackend::Reset()
{
    calls.push_back("reset");
    journal->push_back("reset");
    threads.push_back(QThread::currentThread());
}

namespace {
std::mutex g_warnMutex;
std::vector<std::string> g_warnings;
QtMessageHandler g_previous = nullptr;

void Capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg) {
        std::lock_guard<std::mutex> guard(g_warnMutex);
        g_warnings.push_back(message.toStdString());
    }
    // Every message type goes on to the earlier handler, so capturing hides nothing from the
    // test's output.
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

WarningCapture::WarningCapture()
{
    std::lock_guard<std::mutex> guard(g_warnMutex);
    // The list is shared by all captures, so lines of an earlier one must go before this one
    // starts. One capture may live at a time, because g_previous holds a single handler.
    g_warnings.clear();
    g_previous = qInstallMessageHandler(Capture);
}

WarningCapture::~WarningCapture()
{
    qInstallMessageHandler(g_previous);
}

std::vector<std::string> WarningCapture::Lines()
{
    std::lock_guard<std::mutex> guard(g_warnMutex);
    return g_warnings;
}

int WarningCapture::CountContaining(const std::string& text)
{
    int n = 0;
    for (const std::string& line : Lines())
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace alarm_test
