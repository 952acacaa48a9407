#pragma once

// Switches one alarm output of a device through the device network library; waits for the
// device. False with the last error set when it failed.
namespace ManualAlarmOut {
bool Switch(unsigned int deviceID, int outputIndex, bool on);
}
