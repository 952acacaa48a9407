// Stand-in until backup is built: writes nothing.
#include "corvane/devsync/BEX_BackupStream.h"

CBEX_BackupStream::CBEX_BackupStream() = default;
CBEX_BackupStream::~CBEX_BackupStream() = default;
