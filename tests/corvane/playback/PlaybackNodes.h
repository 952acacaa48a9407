// A recorder and its channels in the node tree, for the playback tests that need known nodes.
#pragma once

// Device `deviceID` of node type 0x102 with `channels` channel nodes deviceID + 1 ... (numbers 0 ...).
void AddPlaybackRecorder(unsigned int deviceID, unsigned int channels);
// The same with another device node type (0x103 an IP camera, ...).
void AddPlaybackDevice(unsigned int deviceID, unsigned int channels, unsigned int nodeType);
// Channel `number` of that device taken out of the tree, as a pack deleting it does.
void RemovePlaybackChannel(unsigned int deviceID, unsigned int number);

// The node library started with that recorder (once per test suite); the local days of Berlin.
void InstallPlaybackRecorder(unsigned int deviceID, unsigned int channels);
void UseBerlinTime();
