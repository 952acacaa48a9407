// The local settings as the sanitizer build of the player tests has them: none.
#include "corvane/display/DisplaySettings.h"

namespace DisplaySettings {
bool KeepPictureRatio()
{
    return false;
}

QString ProgramFolder()
{
    return QString();
}
} // namespace DisplaySettings

// No window-system library in this build: the backup writer reads no free space.
#include "mackle/Mackle.h"

uint64_t getFileSystemFreeSize(char*)
{
    return 0;
}
