// The simulated device's configuration document (pugixml only; devsim never uses the client's
// document class, so each side checks the other).
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/devsim/DevSim.h"

namespace devsim {

std::string Base64(const std::string& in);
// The bytes of a Base64 text; characters outside the alphabet are skipped.
std::string Base64Decode(const std::string& in);

// Every item a device of this kind keeps, sized to its channel, sensor and output counts.
std::string DefaultConfigText(const DeviceConfig& config);

// The self-description a device sends after its login success record: the counts it has.
std::string SelfDescriptionText(const DeviceConfig& config);

// The answer to a get: the root attributes and counts, then each item the request names; of
// "channels", "sensors" and "alarmouts" the blocks asked for, with only the child items named.
void AnswerConfig(const pugi::xml_document& doc, const pugi::xml_document& request, pugi::xml_document& out);

// A save: root items replaced by name, blocks matched by index with each named child replaced,
// the user change lists applied to the user list. Unknown items are ignored. False for a text
// that is not a configuration document.
bool MergeConfig(pugi::xml_document& doc, const pugi::xml_document& saved);

// The channels' names of the document ("channels", each "channel" by its index), in index order.
std::vector<std::pair<uint8_t, std::string>> ChannelNamesOf(const pugi::xml_document& doc);
// Writes the name of the channel of that index; false when the document has no such channel.
bool SetChannelNameOf(pugi::xml_document& doc, unsigned index, const std::string& name);

}  // namespace devsim
