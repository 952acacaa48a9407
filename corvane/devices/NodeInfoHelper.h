// Capability flags of a node, from the capability string of its stream information.
#pragma once

class CNodeInfoHelper
{
public:
    explicit CNodeInfoHelper(unsigned int nodeID);

    bool SupportPTZCtrl() const;
    // Channel: audio available.
    bool SupportAudioCtrl() const;
    // Device: talkback available.
    bool SupportFunTalkback() const;

    // Capabilities the answers come from while device management is not built yet; a node
    // without an entry supports nothing.
    static void SetStubCapabilities(unsigned int nodeID, bool ptz, bool audio, bool talkback);
    static void ClearStubCapabilities();

private:
    unsigned int m_nodeID;
};
