// What a link of the function pane or of a task panel does with its command string.
#pragma once

#include <QString>

// The live-preview command makes a new live view, the playback command opens the playback view (made
// on its first use); any other command string opens the first page registered under it, after the
// user's right check. An unregistered string does nothing.
void DispatchFuncPaneCommand(const QString& cmdID);

// A new tabbed live view with a fresh ID, named after the live-preview text, in the main view
// window's place, showing its page. Refused with a message at 20 live views; 0 when no view was made.
unsigned int CreateNewLiveView();

// Opens the first playback view, or makes one like a new live view, named after the playback text,
// when there is none. Its ID; 0 when no view was made.
unsigned int OpenPlaybackView();
