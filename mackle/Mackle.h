// Window-system helpers: native full screen of a top-level window, fresh native video
// windows and free disk space. No state, no lock, no initialisation.
#pragma once

#include <cstdint>

#include "mackle/MackleExport.h"

class QWidget;

// `view` is the native handle (QWidget::winId()) of a widget; its top-level window is used.
// Allows native full screen of the window (a flag of ours on the window).
MACKLE_API void enableMacWindowFullScreen(long view);
// Forbids it: the flag is cleared (setting it again is what enable does).
MACKLE_API void disableMacWindowFullScreen(long view);
// When allowed, switches the window into or out of the window manager's full screen and
// records the state.
MACKLE_API void toggleMacWindowFullScreen(long view);
// The recorded native full-screen state only, never Qt's own full screen of the window.
MACKLE_API bool isMacWindowFullScreen(long view);
// Free bytes of the file system that holds path (a file or a folder) for unprivileged users;
// 0 on any failure.
MACKLE_API uint64_t getFileSystemFreeSize(char* path);
// A widget with a native window gets a new one, cleared to black; others are left alone.
MACKLE_API void cleanVideoDisplayWnd(QWidget* widget);
