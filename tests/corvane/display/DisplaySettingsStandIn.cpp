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
