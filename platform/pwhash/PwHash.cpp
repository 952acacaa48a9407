#include "platform/pwhash/PwHash.h"

#include <sodium.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace PwHash {
namespace {

constexpr char MARKER[] = "$a2id$";
constexpr std::size_t MARKER_LENGTH = sizeof(MARKER) - 1;
constexpr std::size_t SALT_BYTES = 16;
constexpr std::size_t TAG_BYTES = 18;
constexpr int BASE64_VARIANT = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;

constexpr unsigned int DEFAULT_PASSES = 2;
constexpr unsigned int DEFAULT_MIB = 64;
// Bounds of the form: two digits of passes and four of MiB keep it within 63 bytes.
constexpr unsigned int MAX_PASSES = 32;
constexpr unsigned int MAX_MIB = 4096;
constexpr std::size_t MIB = 1024 * 1024;

static_assert(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE == DEFAULT_PASSES);
static_assert(crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE == DEFAULT_MIB * MIB);
static_assert(TAG_BYTES >= crypto_pwhash_BYTES_MIN);
static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);

std::atomic<unsigned int> g_passes{DEFAULT_PASSES};
std::atomic<unsigned int> g_mib{DEFAULT_MIB};

bool SodiumReady()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    return ready;
}

bool CostInRange(unsigned long passes, unsigned long mib)
{
    return passes >= crypto_pwhash_argon2id_OPSLIMIT_MIN && passes <= MAX_PASSES && mib >= 1 &&
           mib <= MAX_MIB && mib * MIB <= crypto_pwhash_argon2id_MEMLIMIT_MAX;
}

bool DeriveTag(std::string_view clear, const unsigned char* salt, unsigned int passes,
               unsigned int mib, unsigned char* tag)
{
    return crypto_pwhash(tag, TAG_BYTES, clear.data(), clear.size(), salt, passes,
                         std::size_t(mib) * MIB, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

std::string Base64(const unsigned char* bytes, std::size_t length)
{
    std::string text(sodium_base64_ENCODED_LEN(length, BASE64_VARIANT), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, length, BASE64_VARIANT);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Decodes exactly `length` bytes from the whole text; false for anything else.
bool FromBase64(std::string_view text, unsigned char* out, std::size_t length)
{
    std::size_t decoded = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out, length, text.data(), text.size(), nullptr, &decoded, &end,
                          BASE64_VARIANT) != 0)
        return false;
    return decoded == length && end == text.data() + text.size();
}

// A decimal number without sign or leading zero, at most four digits.
bool ParseNumber(std::string_view text, unsigned long& value)
{
    if (text.empty() || text.size() > 4 || (text[0] == '0'))
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return true;
}

struct Parsed {
    unsigned int passes;
    unsigned int mib;
    unsigned char salt[SALT_BYTES];
    unsigned char tag[TAG_BYTES];
};

bool Parse(std::string_view stored, Parsed& out)
{
    if (stored.size() > MAX_HASH_LENGTH || !IsHashed(stored))
        return false;
    std::string_view rest = stored.substr(MARKER_LENGTH);
    const std::size_t dot = rest.find('.');
    const std::size_t saltAt = rest.find('$');
    if (dot == std::string_view::npos || saltAt == std::string_view::npos || dot > saltAt)
        return false;
    const std::size_t tagAt = rest.find('$', saltAt + 1);
    if (tagAt == std::string_view::npos)
        return false;
    unsigned long passes = 0;
    unsigned long mib = 0;
    if (!ParseNumber(rest.substr(0, dot), passes) ||
        !ParseNumber(rest.substr(dot + 1, saltAt - dot - 1), mib) || !CostInRange(passes, mib))
        return false;
    if (!FromBase64(rest.substr(saltAt + 1, tagAt - saltAt - 1), out.salt, SALT_BYTES) ||
        !FromBase64(rest.substr(tagAt + 1), out.tag, TAG_BYTES))
        return false;
    out.passes = unsigned(passes);
    out.mib = unsigned(mib);
    return true;
}

// Equal texts in time that depends on neither their contents nor which one is longer.
bool SameText(std::string_view a, std::string_view b)
{
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof(da), reinterpret_cast<const unsigned char*>(a.data()), a.size(),
                       nullptr, 0);
    crypto_generichash(db, sizeof(db), reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                       nullptr, 0);
    return sodium_memcmp(da, db, sizeof(da)) == 0;
}

} // namespace

std::optional<std::string> Make(std::string_view clear)
{
    if (!SodiumReady())
        return std::nullopt;
    const unsigned int passes = g_passes.load();
    const unsigned int mib = g_mib.load();
    unsigned char salt[SALT_BYTES];
    unsigned char tag[TAG_BYTES];
    randombytes_buf(salt, sizeof(salt));
    if (!DeriveTag(clear, salt, passes, mib, tag))
        return std::nullopt;
    std::string text = MARKER;
    text += std::to_string(passes);
    text += '.';
    text += std::to_string(mib);
    text += '$';
    text += Base64(salt, sizeof(salt));
    text += '$';
    text += Base64(tag, sizeof(tag));
    sodium_memzero(tag, sizeof(tag));
    if (text.size() > MAX_HASH_LENGTH)
        return std::nullopt;
    return text;
}

bool Verify(std::string_view stored, std::string_view typed)
{
    if (!SodiumReady())
        return false;
    if (!IsHashed(stored))
        return SameText(stored, typed);
    Parsed parsed;
    if (!Parse(stored, parsed))
        return false;
    unsigned char tag[TAG_BYTES];
    if (!DeriveTag(typed, parsed.salt, parsed.passes, parsed.mib, tag))
        return false;
    const bool same = sodium_memcmp(tag, parsed.tag, TAG_BYTES) == 0;
    sodium_memzero(tag, sizeof(tag));
    return same;
}

bool IsHashed(std::string_view stored)
{
    return stored.substr(0, MARKER_LENGTH) == std::string_view(MARKER, MARKER_LENGTH);
}

bool SetCostForTests(unsigned int passes, unsigned int memoryMiB)
{
    if (!CostInRange(passes, memoryMiB))
        return false;
    g_passes.store(passes);
    g_mib.store(memoryMiB);
    return true;
}

void ResetCost()
{
    g_passes.store(DEFAULT_PASSES);
    g_mib.store(DEFAULT_MIB);
}

} // namespace PwHash
