#pragma once

#include <QString>

// What the players read of the local settings.
namespace DisplaySettings {
// Whether pictures keep their proportion: the video display item reads 4.
bool KeepPictureRatio();
// The program's folder, which holds the skin of the state pictures.
QString ProgramFolder();
} // namespace DisplaySettings
