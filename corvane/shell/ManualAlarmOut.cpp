/*
 * Passes the switch to the device library as 1 or 0 and returns its result.
 */
#include "corvane/shell/ManualAlarmOut.h"

#include "quillet/QuilletRequest.h"

namespace ManualAlarmOut {

bool Switch(unsigned int deviceID, int outputIndex, bool on)
{
    return QUILLET_SetDevAlarmOut(deviceID, outputIndex, on ? 1 : 0);
}

} // namespace ManualAlarmOut
