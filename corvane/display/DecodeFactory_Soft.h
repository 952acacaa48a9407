#pragma once

#include <atomic>

class CFrameData;
struct CDecodeFrameData;
struct tagBITMAPINFOHEADER;

// A decoder of one talk stream.
class CDecodeEngineBase
{
public:
    virtual ~CDecodeEngineBase() {}
    // 0 on success, 1 on failure.
    virtual int StreamDecode(const CFrameData* block, CDecodeFrameData*& out);
    virtual bool ConvertFrameToBMP(CDecodeFrameData* frame, tagBITMAPINFOHEADER& header, unsigned char*& bits);
    virtual const char* GetName() const;
};

// Plays the talk audio of the system's own devices through an audio-only media-library port,
// made at the first audio block.
class CBEXDecodeEngine : public CDecodeEngineBase
{
public:
    CBEXDecodeEngine() = default;
    ~CBEXDecodeEngine() override;
    CBEXDecodeEngine(const CBEXDecodeEngine&) = delete;
    CBEXDecodeEngine& operator=(const CBEXDecodeEngine&) = delete;

    // Never delivers a frame: the port plays the sound itself.
    int StreamDecode(const CFrameData* block, CDecodeFrameData*& out) override;

private:
    int m_port = 0;
};

// Makes the decode engines.
class CDecodeFactoryMethod
{
public:
    virtual ~CDecodeFactoryMethod() = 0;
    // An engine for the node types of the system's own devices; null for any other.
    virtual CDecodeEngineBase* CreateDecodeEngine(unsigned int streamID, unsigned int nodeType);
    virtual CDecodeEngineBase* CreateDecodeEngine(unsigned char* buffer, int length);
    virtual void DestroyDecodeEngine(CDecodeEngineBase*& engine);
};

// The factory of the program: the engine follows the type of the node that the talk task with
// the stream ID reaches; the node type passed in is not used.
class CDecodeFactory_Soft : public CDecodeFactoryMethod
{
public:
    // Finds the node of the talk task with a stream ID; false when no task has that ID.
    using TaskNodeResolver = bool (*)(unsigned int streamID, unsigned int& nodeID);
    // Set at start-up by the stream control that owns the talk tasks; unset, no stream has a
    // task. Called under the decoder's work lock: it may take no lock that is held while waiting
    // for the decoder. Answers the resolver set before.
    static TaskNodeResolver SetTaskNodeResolver(TaskNodeResolver resolver) { return s_taskNodes.exchange(resolver); }

    CDecodeFactory_Soft();
    ~CDecodeFactory_Soft() override;

    CDecodeEngineBase* CreateDecodeEngine(unsigned int streamID, unsigned int nodeType) override;
    CDecodeEngineBase* CreateDecodeEngine(unsigned char* buffer, int length) override;
    void DestroyDecodeEngine(CDecodeEngineBase*& engine) override;

    // The engine for one node of the node tree; null when the node is gone or no own device.
    static CDecodeEngineBase* CreateEngineForNode(unsigned int nodeID);

private:
    static inline std::atomic<TaskNodeResolver> s_taskNodes{nullptr};
};
