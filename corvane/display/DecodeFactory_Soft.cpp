/*
 * Makes the engines for talk streams and plays their audio. The soft factory goes from stream ID
 * to node through the resolver, then from the node's type to an engine, or to null when a step
 * fails. The engine feeds audio blocks to a ZORVAN port of its own, so sound never comes back to
 * the caller as a frame.
 */
#include "corvane/display/DecodeFactory_Soft.h"

#include "corvane/display/DecodeFrameData.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/zorvan/zorvan.h"
#include "tandrel/NodeIterator.h"

namespace {
enum : int { kFrameKindAudio = 1, kAudioOnlyMode = 3 };

bool IsOwnDevice(unsigned int type)
{
    return type == CTypeCheck::CPUTypeCheck::GetZRDVRTypeValue() || type == CTypeCheck::CPUTypeCheck::GetZRIPCTypeValue() ||
           type == CTypeCheck::CPUTypeCheck::GetZRMobileDVRTypeValue();
}
} // namespace

int CDecodeEngineBase::StreamDecode(const CFrameData*, CDecodeFrameData*&) { return 1; }
bool CDecodeEngineBase::ConvertFrameToBMP(CDecodeFrameData*, tagBITMAPINFOHEADER&, unsigned char*&) { return false; }
const char* CDecodeEngineBase::GetName() const { return ""; }

CBEXDecodeEngine::~CBEXDecodeEngine()
{
    if (m_port != 0) {
        ZORVAN_Stop(m_port);
        ZORVAN_DestroyPort(m_port);
    }
}

int CBEXDecodeEngine::StreamDecode(const CFrameData* block, CDecodeFrameData*&)
{
    // The frame kind is read only from a packet that holds the whole frame header.
    const unsigned char* header = block ? block->GetHeaderInfoOfFrame() : nullptr;
    // Blocks of other kinds answer 1 and do not create a port.
    if (!header || header[0] != kFrameKindAudio)
        return 1;
    // Here 0 means no port, so a created port numbered 0 counts as a failure. m_port then stays 0
    // and the next audio block tries again.
    if (m_port == 0) {
        int port = 0;
        if (!ZORVAN_CreatePort(port) || port == 0)
            return 1;
        m_port = port;
        ZORVAN_SetStreamOpenMode(m_port, kAudioOnlyMode);
        ZORVAN_OpenStream(m_port, 0);
        ZORVAN_PlaySound(m_port);
    }
    ZORVAN_InputData(m_port, block->GetFrameData(), block->GetFrameDataLen());
    // The out parameter stays untouched, so the decoder has success but no frame to pass on.
    return 0;
}

CDecodeFactoryMethod::~CDecodeFactoryMethod() {}

CDecodeEngineBase* CDecodeFactoryMethod::CreateDecodeEngine(unsigned int, unsigned int nodeType)
{
    return IsOwnDevice(nodeType) ? new CBEXDecodeEngine : nullptr;
}

CDecodeEngineBase* CDecodeFactoryMethod::CreateDecodeEngine(unsigned char*, int) { return nullptr; }

void CDecodeFactoryMethod::DestroyDecodeEngine(CDecodeEngineBase*& engine)
{
    delete engine;
    engine = nullptr;
}

CDecodeFactory_Soft::CDecodeFactory_Soft() = default;
CDecodeFactory_Soft::~CDecodeFactory_Soft() = default;

CDecodeEngineBase* CDecodeFactory_Soft::CreateDecodeEngine(unsigned int streamID, unsigned int)
{
    // Loaded once, so that the pointer tested is the one called even if the resolver is exchanged
    // meanwhile.
    const TaskNodeResolver taskNodes = s_taskNodes.load();
    unsigned int nodeID = 0;
    if (!taskNodes || !taskNodes(streamID, nodeID))
        return nullptr;
    return CreateEngineForNode(nodeID);
}

CDecodeEngineBase* CDecodeFactory_Soft::CreateDecodeEngine(unsigned char*, int) { return nullptr; }

void CDecodeFactory_Soft::DestroyDecodeEngine(CDecodeEngineBase*& engine)
{
    delete engine;
    engine = nullptr;
}

// The mobile recorder is served too: the encoder serves it, so its talk is heard both ways.
CDecodeEngineBase* CDecodeFactory_Soft::CreateEngineForNode(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    if (!node)
        return nullptr;
    CTypeCheck type(node->GetNodeType());
    // Both tests must hold: the node is a PU and its type is one of the three own ones.
    if (!type.IsPU() || !IsOwnDevice(static_cast<unsigned int>(node->GetNodeType())))
        return nullptr;
    return new CBEXDecodeEngine;
}
