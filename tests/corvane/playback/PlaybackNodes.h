// A recorder and its channels in the node tree, for the playback tests that need known nodes.
#pragma once

// Device `deviceID` of node type 0x102 with `channels` channel nodes deviceID + 1 ... (numbers 0 ...).
void AddPlaybackRecorder(unsigned int deviceID, unsigned int channels);

// The node library started with that recorder (once per test suite); the local days of Berlin.
void InstallPlaybackRecorder(unsigned int deviceID, unsigned int channels);
void UseBerlinTime();
