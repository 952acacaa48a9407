// Whole-file writes that never leave a torn or partial file: the data goes into a temporary file
// beside the target (mode 0600, synced) that is then renamed over it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace SafeFile {

struct Piece {
    const void* data;
    size_t length;
};

// Writes the pieces into a new temporary file beside target. False (nothing left behind) on any
// failure.
bool WriteTempBeside(const std::string& target, const std::vector<Piece>& pieces, std::string& tempPath);
// Renames the temporary file over target and syncs the folder. False when the rename fails; the
// temporary file then stays for the caller to remove.
bool Commit(const std::string& tempPath, const std::string& target);
void Remove(const std::string& tempPath);
// WriteTempBeside and Commit; mode is given to the new file before the rename.
bool WriteAtomic(const std::string& target, const std::vector<Piece>& pieces, unsigned int mode = 0600);
// Reads the whole file when it is at most maxLength bytes long. After a short read out holds
// the bytes that were read, and the result is false.
bool ReadAll(const std::string& path, size_t maxLength, std::string& out);

} // namespace SafeFile
