// Alarm notice payloads (0xA01) through the check and mapping of their processor, against a
// device of the node tree with 2 channels and 2 alarm inputs: a payload under 8 bytes names
// nothing, and what is named is a node of that device with an alarm kind of 1 to 3.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "quillet/CmdProcRequest.h"
#include "tandrel/Tandrel.h"
#include "tests/fuzz/FuzzDeviceTree.h"

namespace {

constexpr unsigned int kDevice = 700;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = FuzzLoadDevice(kDevice, 2, 2);
    (void)ready;
    unsigned int calls = 0;
    QuilletForEachAlarmNotice(kDevice, data, unsigned(size),
                              [&](unsigned int value, unsigned int node, unsigned char kind, signed char state) {
                                  if (size < QUILLET_ALARM_NOTICE_SIZE) __builtin_trap();
                                  if (kind < 1 || kind > 3) __builtin_trap();
                                  const bool channel = node == kDevice + 1 || node == kDevice + 2;
                                  const bool input = node == kDevice + 11 || node == kDevice + 12;
                                  if ((kind == 2 && !input) || (kind != 2 && !channel)) __builtin_trap();
                                  uint32_t sent = 0;
                                  std::memcpy(&sent, data, 4);
                                  if (value != sent || state != static_cast<signed char>(data[6])) __builtin_trap();
                                  ++calls;
                              });
    if (calls > 1) __builtin_trap();  // one number names one node
    return 0;
}
