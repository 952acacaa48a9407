/*
 * Turns a device type and a stream kind into a new player, or a device type into a backup writer,
 * and answers null for whatever it does not support. Both routes pass the same device test; the
 * writer also needs a creator function registered beforehand.
 */
#include "corvane/display/StreamCtrlConcreteFactory.h"

#include "corvane/display/BEX_FileStream.h"
#include "corvane/display/BEX_RealStreamPlay.h"
#include "layer3_abstract/TypeCheck.h"

namespace {
bool OwnDevice(unsigned long type)
{
    return type == CTypeCheck::CPUTypeCheck::GetZRDVRTypeValue() || type == CTypeCheck::CPUTypeCheck::GetZRIPCTypeValue();
}
} // namespace

CStreamCtrlConcreteFactory::CStreamCtrlConcreteFactory() = default;
CStreamCtrlConcreteFactory::~CStreamCtrlConcreteFactory() = default;

CSinglePlay* CStreamCtrlConcreteFactory::CreateStreamPlay(int deviceNodeType, unsigned int kind)
{
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
    if (deviceNodeType < 0 || !OwnDevice(static_cast<unsigned long>(deviceNodeType)))
        return nullptr;
    return CreateBEXStream(kind);
}

// Checks the kind alone, so a direct caller skips the device test. The caller owns the new player.
CSinglePlay* CStreamCtrlConcreteFactory::CreateBEXStream(unsigned int kind)
{
    switch (kind) {
    case KIND_LIVE: return new CBEX_RealStreamPlay;
    case KIND_PLAYBACK: return new CBEX_FileStream_Intelligent;
    case KIND_DEVSYNC: return new CBEX_FileStream_DevSync;
    default: return nullptr;
    }
}

CBEX_BackupStream* CStreamCtrlConcreteFactory::CreateBackupStream(unsigned int deviceNodeType)
{
    // Loaded once, so the test and the call use the same function even if another thread exchanges
    // it in between.
    const BackupStreamCreator create = s_backupCreator.load();
    return create && OwnDevice(deviceNodeType) ? create() : nullptr;
}
