#include "corvane/display/PlayerManager.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "corvane/display/DisplaySettings.h"
#include "corvane/display/LockHolder.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "layer3_abstract/HandOff.h"

using Guard = CLockHolder;

const std::vector<CPlayerManager::StatePicture>& CPlayerManager::StatePictures()
{
    static const std::vector<StatePicture> pictures = {
        {0x100, "%1/skin/AudioState.ico"},       {0x200, "%1/skin/ZoomState_2.ico"},
        {0x201, "%1/skin/ZoomState_4.ico"},      {0x202, "%1/skin/ZoomState_8.ico"},
        {0x203, "%1/skin/ZoomState_16.ico"},     {0x300, "%1/skin/playSpeed_1-32.ico"},
        {0x301, "%1/skin/playSpeed_1-16.ico"},   {0x302, "%1/skin/playSpeed_1-8.ico"},
        {0x303, "%1/skin/playSpeed_1-4.ico"},    {0x304, "%1/skin/playSpeed_1-2.ico"},
        {0x305, "%1/skin/playSpeed_2.ico"},      {0x306, "%1/skin/playSpeed_4.ico"},
        {0x307, "%1/skin/playSpeed_8.ico"},      {0x308, "%1/skin/playSpeed_16.ico"},
        {0x309, "%1/skin/playSpeed_32.ico"},
    };
    return pictures;
}

CPlayerManager::CPlayerManager() = default;

CPlayerManager::~CPlayerManager()
{
    Guard guard(m_lock);
    for (auto& g : m_syncGroups)
        delete g.second;
    m_syncGroups.clear();
    for (auto& p : m_ports)
        delete p.second;
    m_ports.clear();
    m_startGroupByKey.clear();
    m_startMembers.clear();
}

CPlayerManager::Event CPlayerManager::Make(unsigned int code, int64_t a, int64_t b, int64_t c, int64_t d)
{
    Event e;
    e.words[0] = code;
    e.words[2] = static_cast<uint32_t>(a);
    e.words[3] = static_cast<uint32_t>(b);
    e.words[4] = static_cast<uint32_t>(c);
    e.words[5] = static_cast<uint32_t>(d);
    return e;
}

// Observers are called without the manager lock.
void CPlayerManager::Send(const std::vector<Event>& events)
{
    for (const Event& e : events)
        NotifyObserver(e);
}

void CPlayerManager::PostEvent(const MV_INTERACTION_DEF::event_notify_param& event)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        HandOff::Queue([event] {
            if (CPlayerManager* m = CSingleton<CPlayerManager>::m_instance)
                m->NotifyObserver(event);
        }),
        Qt::QueuedConnection);
}

bool CPlayerManager::Initial(signed char, CStreamCtrlAbstractFactroy* factory)
{
    ZORVAN_Initial();
    m_factory = factory;
    const QString folder = DisplaySettings::ProgramFolder();
    for (const StatePicture& p : StatePictures())
        ZORVAN_SetStatePicture(p.id, QString::fromLatin1(p.file).arg(folder).toUtf8().constData());
    return true;
}

void CPlayerManager::Quit()
{
    ZORVAN_Quit();
    m_factory = nullptr;
}

CSinglePlay* CPlayerManager::Find(int port) const
{
    auto it = m_ports.find(port);
    return it == m_ports.end() ? nullptr : it->second;
}

CSinglePlay* CPlayerManager::PlayerOf(int port)
{
    Guard guard(m_lock);
    return Find(port);
}

bool CPlayerManager::CreatePlayPort(int deviceNodeType, unsigned int kind, int& port, int group)
{
    CSinglePlay* player = m_factory ? m_factory->CreateStreamPlay(deviceNodeType, kind) : nullptr;
    if (!player)
        return false;
    player->Initial(group);
    Guard guard(m_lock);
    port = ++m_counter;
    m_ports[port] = player;
    if (group != -1)
        m_startMembers[group].insert(port);
    return true;
}

void CPlayerManager::DestoryPort(int port, bool leaveGroup)
{
    CSinglePlay* player = nullptr;
    int emptied = -1;
    bool destroyGroup = false;
    {
        Guard guard(m_lock);
        auto it = m_ports.find(port);
        if (it != m_ports.end()) {
            player = it->second;
            m_ports.erase(it);
        }
        if (leaveGroup) {
            for (auto g = m_startMembers.begin(); g != m_startMembers.end(); ++g) {
                if (!g->second.erase(port))
                    continue;
                if (g->second.empty()) {
                    const int group = g->first;
                    for (auto k = m_startGroupByKey.begin(); k != m_startGroupByKey.end(); ++k) {
                        if (k->second == group) {
                            m_startGroupByKey.erase(k);
                            break;
                        }
                    }
                    m_startMembers.erase(g);
                    emptied = group;
                    destroyGroup = true;
                }
                break;
            }
        }
    }
    if (player) {
        player->Quit();
        delete player;
    }
    if (destroyGroup)
        ZORVAN_DestroySyncStartPlay(emptied);
}

bool CPlayerManager::SetItemData(int port, unsigned int value)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->SetItemData(value);
}

unsigned int CPlayerManager::GetItemData(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p ? p->GetItemData() : 0;
}

void CPlayerManager::Attach(int port, void* window, unsigned int streamID, signed char flag)
{
    Guard guard(m_lock);
    if (CSinglePlay* p = Find(port))
        p->Attach(streamID, window, flag);
}

void CPlayerManager::Attach(int port, void* window, unsigned int streamID, unsigned int channelID, signed char flag)
{
    Guard guard(m_lock);
    if (CSinglePlay* p = Find(port))
        p->Attach(streamID, channelID, window, flag);
}

unsigned int CPlayerManager::Detach(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p ? p->Detach() : 0;
}

bool CPlayerManager::Play(int port)
{
    std::vector<Event> events;
    {
        Guard guard(m_lock);
        CSinglePlay* p = Find(port);
        if (!p)
            return false;
        const int old = p->GetPlayState();
        if (!p->PlaybackControl(port, CSinglePlay::CODE_PLAY, 0, nullptr))
            return false;
        events.push_back(Make(EVENT_PLAY_STATE, CSinglePlay::STATE_PLAYING, old, port, p->GetItemData()));
    }
    Send(events);
    return true;
}

bool CPlayerManager::Stop(int port)
{
    std::vector<Event> events;
    {
        Guard guard(m_lock);
        CSinglePlay* p = Find(port);
        if (!p)
            return false;
        const int old = p->GetPlayState();
        if (!p->PlaybackControl(port, CSinglePlay::CODE_STOP, 0, nullptr))
            return false;
        events.push_back(Make(EVENT_PLAY_STATE, CSinglePlay::STATE_STOPPED, old, port, 0));
    }
    Send(events);
    return true;
}

bool CPlayerManager::PortStep(int port, int code, std::vector<Event>& events)
{
    CSinglePlay* p = Find(port);
    if (!p)
        return false;
    const unsigned int item = p->GetItemData();
    if (code == CSinglePlay::CODE_PAUSE) {
        const int old = p->GetPlayState();
        if (!p->PlaybackControl(port, CSinglePlay::CODE_PAUSE, 0, nullptr))
            return false;
        const int now = old == CSinglePlay::STATE_PAUSED ? CSinglePlay::STATE_PLAYING
                        : old == CSinglePlay::STATE_PLAYING ? CSinglePlay::STATE_PAUSED
                                                            : 0;
        events.push_back(Make(EVENT_PLAY_STATE, now, old, port, item));
        return true;
    }
    const int old = p->GetPlayRate();
    if (!p->PlaybackControl(port, static_cast<uint32_t>(code), 0, nullptr))
        return false;
    events.push_back(Make(EVENT_PLAY_RATE, p->GetPlayRate(), old, port, item));
    return true;
}

bool CPlayerManager::GroupControl(int id, int code, std::vector<Event>& events, bool& handled)
{
    auto g = m_startMembers.find(id);
    if (g == m_startMembers.end()) {
        handled = false;
        return false;
    }
    handled = true;
    const bool r = code == CSinglePlay::CODE_PAUSE ? ZORVAN_Pause(id)
                   : code == CSinglePlay::CODE_FAST ? ZORVAN_Fast(id)
                                                    : ZORVAN_Slow(id);
    const std::set<int> members = g->second;
    for (int port : members)
        PortStep(port, code, events);
    return r;
}

bool CPlayerManager::Control(int id, int code)
{
    std::vector<Event> events;
    bool r = false;
    {
        Guard guard(m_lock);
        bool group = false;
        r = GroupControl(id, code, events, group);
        if (!group)
            r = PortStep(id, code, events);
    }
    Send(events);
    return r;
}

bool CPlayerManager::Pause(int id)
{
    return Control(id, CSinglePlay::CODE_PAUSE);
}

bool CPlayerManager::Fast(int id)
{
    return Control(id, CSinglePlay::CODE_FAST);
}

bool CPlayerManager::Slow(int id)
{
    return Control(id, CSinglePlay::CODE_SLOW);
}

bool CPlayerManager::OneByOneForward(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->PlaybackControl(port, CSinglePlay::CODE_ONE_FRAME, 0, nullptr);
}

bool CPlayerManager::RefreshPlay(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->RefreshPlay();
}

int CPlayerManager::GetPlayState(int id)
{
    Guard guard(m_lock);
    auto g = m_startMembers.find(id);
    if (g != m_startMembers.end() && !g->second.empty())
        id = *g->second.begin();
    CSinglePlay* p = Find(id);
    return p ? p->GetPlayState() : 1;
}

int CPlayerManager::GetPlayRate(int id)
{
    Guard guard(m_lock);
    auto g = m_startMembers.find(id);
    if (g != m_startMembers.end() && !g->second.empty())
        id = *g->second.begin();
    CSinglePlay* p = Find(id);
    return p ? p->GetPlayRate() : 1;
}

bool CPlayerManager::PlayAudio(int port, unsigned int audioStreamID)
{
    Guard guard(m_lock);
    if (m_soundPort != m_noPort)
        StopAudio(m_soundPort);
    CSinglePlay* p = Find(port);
    if (!p || !p->OpenAudio(audioStreamID))
        return false;
    m_soundPort = port;
    return true;
}

void CPlayerManager::StopAudio(int port)
{
    Guard guard(m_lock);
    if (port == m_soundPort)
        m_soundPort = m_noPort;
    if (CSinglePlay* p = Find(port))
        p->CloseAudio();
}

unsigned int CPlayerManager::GetAudioStreamID(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p ? p->GetAudioStreamID() : 0;
}

bool CPlayerManager::AddObserver(int port, CSyncObserver<CDecodeFrameData*>* observer)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    if (!p)
        return false;
    p->AddObserver(observer);
    p->UpdateFramePixels();
    return true;
}

void CPlayerManager::DeleteObserver(int port, CSyncObserver<CDecodeFrameData*>* observer)
{
    Guard guard(m_lock);
    if (CSinglePlay* p = Find(port)) {
        p->DeleteObserver(observer);
        p->UpdateFramePixels();
    }
}

bool CPlayerManager::ConvertToBMPFile(int port, const uint8_t* picture, int length, tagBITMAPINFOHEADER header, QString path)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->ConvertToBMPFile(picture, length, header, path);
}

bool CPlayerManager::ZoomIn(int port, int factor)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->ZoomIn(factor);
}

bool CPlayerManager::ZoomReset(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->ZoomReset();
}

bool CPlayerManager::ZoomMove(int port, int dx, int dy)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->ZoomMove(dx, dy);
}

bool CPlayerManager::IsZoomIn(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->IsZoomIn();
}

bool CPlayerManager::SetStateText(int port, const QString& text)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->SetStateText(text);
}

QString CPlayerManager::StateText(int port)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p ? p->StateText() : QString();
}

bool CPlayerManager::SetStateImage(int port, int picture, signed char show)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->SetStateImage(picture, show);
}

void CPlayerManager::ClearAllStateImage(int port)
{
    Guard guard(m_lock);
    if (CSinglePlay* p = Find(port))
        p->ClearAllStateImage();
}

bool CPlayerManager::SetMotionAreaInfo(int port, const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& info)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->SetMotionAreaInfo(info);
}

bool CPlayerManager::ResizeDisplayWndArea(int port, int width, int height)
{
    Guard guard(m_lock);
    CSinglePlay* p = Find(port);
    return p && p->Resize(width, height);
}

int CPlayerManager::CreateSynPlayPort(unsigned int key)
{
    {
        Guard guard(m_lock);
        auto it = m_startGroupByKey.find(key);
        if (it != m_startGroupByKey.end())
            return it->second;
    }
    int group = -1;
    ZORVAN_CreateSyncStartPlay(group);
    Guard guard(m_lock);
    m_startGroupByKey[key] = group;
    return group;
}

int CPlayerManager::GetSynPortByPlayPort(int port)
{
    Guard guard(m_lock);
    for (const auto& g : m_startMembers)
        if (g.second.count(port))
            return g.first;
    return -1;
}

bool CPlayerManager::CreateSyncPlayback(int& group)
{
    if (!ZORVAN_CreateSyncPlay(group))
        return false;
    Guard guard(m_lock);
    delete m_syncGroups[group];
    m_syncGroups[group] = new SyncGroup;
    return true;
}

void CPlayerManager::DestorySyncPlayback(int group)
{
    Guard guard(m_lock);
    auto it = m_syncGroups.find(group);
    if (it == m_syncGroups.end())
        return;
    delete it->second;
    m_syncGroups.erase(it);
    guard.Unlock();
    ZORVAN_DestroySyncPlay(group);
}

void CPlayerManager::AttachSyncPort(int group, int port, void* window, unsigned int streamID, signed char flag)
{
    Guard guard(m_lock);
    auto it = m_syncGroups.find(group);
    if (it == m_syncGroups.end())
        return;
    it->second->members.insert(port);
    if (CSinglePlay* p = Find(port))
        p->Attach(streamID, window, group, flag);
}

unsigned int CPlayerManager::DetachSyncPort(int group, int port)
{
    Guard guard(m_lock);
    auto it = m_syncGroups.find(group);
    if (it == m_syncGroups.end())
        return 0;
    it->second->members.erase(port);
    return Detach(port);
}

// Members no longer in the port table are skipped; the port argument is 0.
void CPlayerManager::ControlMembers(const std::set<int>& members, int code)
{
    const std::set<int> copy = members;
    for (int port : copy)
        if (CSinglePlay* p = Find(port))
            p->PlaybackControl(0, static_cast<uint32_t>(code), 0, nullptr);
}

bool CPlayerManager::SyncPlayStateControl(int group, int code)
{
    std::vector<Event> events;
    {
        Guard guard(m_lock);
        auto it = m_syncGroups.find(group);
        if (it == m_syncGroups.end())
            return false;
        SyncGroup* g = it->second;
        const int old = g->state;
        if (code == CSinglePlay::CODE_PLAY) {
            g->state = CSinglePlay::STATE_PLAYING;
        } else if (code == CSinglePlay::CODE_STOP) {
            if (old == CSinglePlay::STATE_PLAYING)
                ZORVAN_Pause(group);
            g->state = CSinglePlay::STATE_STOPPED;
        } else if (code == CSinglePlay::CODE_PAUSE) {
            g->state = old != CSinglePlay::STATE_PAUSED ? CSinglePlay::STATE_PAUSED : CSinglePlay::STATE_PLAYING;
        }
        ControlMembers(g->members, code);
        events.push_back(Make(EVENT_PLAY_STATE, g->state, old, group, 0));
    }
    Send(events);
    return true;
}

bool CPlayerManager::SyncPlaySpeedControl(int group, int code)
{
    std::vector<Event> events;
    {
        Guard guard(m_lock);
        auto it = m_syncGroups.find(group);
        if (it == m_syncGroups.end())
            return false;
        SyncGroup* g = it->second;
        const int old = g->rate;
        g->rate += code == CSinglePlay::CODE_FAST ? 1 : -1;
        ControlMembers(g->members, code);
        events.push_back(Make(EVENT_PLAY_RATE, g->rate, old, group, 0));
    }
    Send(events);
    return true;
}

bool CPlayerManager::SyncPlay(int group)
{
    if (!SyncPlayStateControl(group, CSinglePlay::CODE_PLAY))
        return false;
    ZORVAN_Pause(group);
    return true;
}

bool CPlayerManager::SyncStop(int group)
{
    return SyncPlayStateControl(group, CSinglePlay::CODE_STOP);
}

bool CPlayerManager::SyncPause(int group)
{
    if (!SyncPlayStateControl(group, CSinglePlay::CODE_PAUSE))
        return false;
    ZORVAN_Pause(group);
    return true;
}

bool CPlayerManager::SyncFast(int group)
{
    if (!SyncPlaySpeedControl(group, CSinglePlay::CODE_FAST))
        return false;
    ZORVAN_Fast(group);
    return true;
}

bool CPlayerManager::SyncSlow(int group)
{
    if (!SyncPlaySpeedControl(group, CSinglePlay::CODE_SLOW))
        return false;
    ZORVAN_Slow(group);
    return true;
}

int CPlayerManager::GetSyncPlayState(int group)
{
    Guard guard(m_lock);
    auto it = m_syncGroups.find(group);
    return it == m_syncGroups.end() ? 0 : it->second->state;
}

int CPlayerManager::GetSyncPlayRate(int group)
{
    Guard guard(m_lock);
    auto it = m_syncGroups.find(group);
    return it == m_syncGroups.end() ? 0 : it->second->rate;
}
