// Salted argon2id hashes of local secrets (account passwords, recovery answers).
// Stored form: "$a2id$<ops>.<MiB>$<salt>$<tag>", salt 16 bytes and tag 18 bytes in unpadded
// base64; the whole text fits a 63-byte text field (64 with its terminator).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace PwHash {

// Longest stored form, without the terminator.
constexpr std::size_t MAX_HASH_LENGTH = 63;

// A new hash of the clear text at the current cost, with a fresh random salt. No value when
// hashing fails (libsodium unavailable, out of memory): the caller then stores nothing.
std::optional<std::string> Make(std::string_view clear);

// stored in the hash form: rehash typed with the stored cost and salt, compare the tags in
// constant time. A text that starts like a hash but does not parse is false. Any other stored
// text is a clear text left by an older database, compared with typed in constant time.
bool Verify(std::string_view stored, std::string_view typed);

// True when stored carries the hash marker, that is, it is not a clear text to be migrated.
bool IsHashed(std::string_view stored);

// Tests only: the cost of later Make calls (passes, memory in MiB). The program never calls it;
// every hash carries its own cost, so Verify is not affected. False (cost unchanged) when the
// values are outside what the form accepts.
bool SetCostForTests(unsigned int passes, unsigned int memoryMiB);
// Back to the default interactive cost (2 passes, 64 MiB).
void ResetCost();

} // namespace PwHash
