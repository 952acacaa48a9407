// Stand-in of the network library's live-stream observer list for the player tests: packets
// are delivered under the list's lock, as the library does.
#pragma once

class CStreamCaptureObserver;

namespace livefeed {
// Delivers one packet to every registered live observer.
void Deliver(unsigned int streamID, const char* data, unsigned long length);
int Observers();
} // namespace livefeed
