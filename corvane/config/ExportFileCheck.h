// The export file: a 56-byte header and a serialised configuration pack. Qt-free, so that the
// check can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ExportFile {

enum Result : int {
    RESULT_READ_FAILED = -1,
    RESULT_OPEN_FAILED = 267,
    RESULT_ILLEGAL = 268,
    RESULT_LENGTH_ILLEGAL = 269,
    RESULT_IMPORT_SUCCESS = 271,
    RESULT_VERSION = 273,
    RESULT_PAYLOAD_SHORT = 274,
    RESULT_EXPORT_SUCCESS = 275,
    RESULT_SYSTEM_FILE_FAIL = 277,
    RESULT_SYSTEM_DB_FAIL = 279,
};

// Top-level blocks of the payload.
enum BlockID : uint32_t {
    BLOCK_APP_INI = 257,
    BLOCK_DATABASE = 258,
    BLOCK_APP_BASIC_CFG = 260,
    BLOCK_NODE_ID_VALUE = 262,
};

constexpr uint64_t HEADER_SIZE = 56;
constexpr uint64_t FORMAT_VERSION = 2;
constexpr char IDENTITY[] = "BEX_VEYRAONE_CLIENT";
constexpr uint64_t MAX_FILE_SIZE = 256ull * 1024 * 1024;
constexpr uint64_t MAX_SETTINGS_BLOCK = 16ull * 1024 * 1024;

// The header of a file with that payload length.
void BuildHeader(uint64_t payloadLength, unsigned char out[HEADER_SIZE]);
// 271, or 268 (identity, file size or header size) or 273 (version).
int CheckHeader(const unsigned char header[HEADER_SIZE], uint64_t fileSize);

typedef bool (*NodeIDFileCheck)(const char* bytes, size_t length);
// 271 when the payload has the structure of an export, with the settings block and a database pack
// that holds only database records and a named super administrator; else 268.
int CheckPayload(const char* payload, uint64_t length, NodeIDFileCheck nodeIDCheck);
// The whole file in memory: the size bounds, the header, then the payload.
int CheckFileBytes(const char* data, uint64_t length, NodeIDFileCheck nodeIDCheck);

// Record size of a database item that an export may carry; 0 for any other item.
uint64_t DatabaseRecordSize(uint64_t itemID);

} // namespace ExportFile
