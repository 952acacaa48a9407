// The preset and cruise list reply of a device turned into the list document, and the document
// read back into entries. Needs only the core and the XML kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CMarkupSTL;

namespace PTZListDocument {
// Bytes of one record: u32 node ID, u32 index, 36-byte name (little-endian).
const size_t RecordSize = 44;
const size_t NameSize = 36;

struct Entry
{
    uint32_t index = 0;
    std::string name; // UTF-8
    uint32_t nodeID = 0;
};

// Writes the "ITEM_INFO" document of every whole record, in reply order, into `doc` (an empty
// document first). `presets` picks the "preset_info" type, else "cruise_info". Answers the
// number of records (length / 44).
unsigned int Build(const unsigned char* bytes, size_t length, bool presets, CMarkupSTL& doc);

// Reads the entries of a list document into `table` by index, a later one replacing an earlier
// one of the same index. Stops at the first entry that lacks INDEX, NAME or NODE_ID; the entries
// read before it stay.
void Read(CMarkupSTL& doc, std::map<uint32_t, Entry>& table);

// The bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string DecodeUtf8(const unsigned char* bytes, size_t length);
} // namespace PTZListDocument
