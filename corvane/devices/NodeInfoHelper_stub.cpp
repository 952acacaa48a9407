// Stub until device management lands: the three answers come from a table that tests fill;
// every other node supports nothing.
#include "corvane/devices/NodeInfoHelper.h"

#include <map>

namespace {

struct Capabilities
{
    bool ptz;
    bool audio;
    bool talkback;
};

std::map<unsigned int, Capabilities>& table()
{
    static std::map<unsigned int, Capabilities> entries;
    return entries;
}

const Capabilities* find(unsigned int nodeID)
{
    auto it = table().find(nodeID);
    return it == table().end() ? nullptr : &it->second;
}

} // namespace

CNodeInfoHelper::CNodeInfoHelper(unsigned int nodeID) : m_nodeID(nodeID) {}

bool CNodeInfoHelper::SupportPTZCtrl() const
{
    const Capabilities* c = find(m_nodeID);
    return c && c->ptz;
}

bool CNodeInfoHelper::SupportAudioCtrl() const
{
    const Capabilities* c = find(m_nodeID);
    return c && c->audio;
}

bool CNodeInfoHelper::SupportFunTalkback() const
{
    const Capabilities* c = find(m_nodeID);
    return c && c->talkback;
}

void CNodeInfoHelper::SetStubCapabilities(unsigned int nodeID, bool ptz, bool audio, bool talkback)
{
    table()[nodeID] = {ptz, audio, talkback};
}

void CNodeInfoHelper::ClearStubCapabilities()
{
    table().clear();
}
