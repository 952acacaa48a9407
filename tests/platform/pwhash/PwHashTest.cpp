/*
 * Checks PwHash from outside: Make turns a text into a salted hash string, IsHashed tells such a
 * string from stored clear text, and Verify compares a text with either form. The cost is state
 * shared by the whole process, so the fixture sets the cheapest one before a test and resets it
 * afterwards. Tests that need another cost change it in their body. The hash string has the form
 * marker, cost, salt and tag, separated by dollar signs, and several tests build or cut such
 * strings by hand.
 */
#include "platform/pwhash/PwHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cheap cost for every test; the default cost is covered once.
class PwHashTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(PwHash::SetCostForTests(1, 1)); }
    void TearDown() override { PwHash::ResetCost(); }

    // Uses EXPECT because gtest's ASSERT macros only work in functions returning void. After a
    // failure the test goes on with an empty string.
    static std::string MakeOrFail(const std::string& clear)
    {
        auto hash = PwHash::Make(clear);
        EXPECT_TRUE(hash.has_value());
        return hash.value_or(std::string());
    }
};

TEST_F(PwHashTest, RoundTripAcceptsOnlyTheSameText)
{
    const std::string hash = MakeOrFail("pw1");
    EXPECT_TRUE(PwHash::IsHashed(hash));
    // rfind with position 0 can only match at the start, so this is a prefix test. The cost reads
    // passes, dot, MiB.
    EXPECT_EQ(hash.rfind("$a2id$1.1$", 0), 0u) << hash;
    EXPECT_TRUE(PwHash::Verify(hash, "pw1"));
    for (const char* wrong : {"pw2", "PW1", "pw1 ", "pw", "", "pw1\n"})
        EXPECT_FALSE(PwHash::Verify(hash, wrong)) << '"' << wrong << '"';
    // A fresh salt each time.
    EXPECT_NE(MakeOrFail("pw1"), hash);
}

TEST_F(PwHashTest, DefaultCostIsInteractiveAndVerifiesAfterCostChange)
{
    PwHash::ResetCost();
    const std::string hash = MakeOrFail("secret");
    EXPECT_EQ(hash.rfind("$a2id$2.64$", 0), 0u) << hash;
    // 11 characters of marker and cost, 22 of salt, one dollar sign and 24 of tag: 11 + 22 + 1 +
    // 24 = 58.
    EXPECT_EQ(hash.size(), 58u);
    // The cost sits in the hash: changing the current cost does not affect verifying.
    ASSERT_TRUE(PwHash::SetCostForTests(3, 2));
    EXPECT_TRUE(PwHash::Verify(hash, "secret"));
    const std::string other = MakeOrFail("secret");
    EXPECT_EQ(other.rfind("$a2id$3.2$", 0), 0u) << other;
    PwHash::ResetCost();
    EXPECT_TRUE(PwHash::Verify(other, "secret"));
}

TEST_F(PwHashTest, LegacyClearTextComparesExactly)
{
    EXPECT_FALSE(PwHash::IsHashed("pw1"));
    EXPECT_FALSE(PwHash::IsHashed(""));
    // Without the closing dollar sign the marker is incomplete, so the string counts as clear
    // text.
    EXPECT_FALSE(PwHash::IsHashed("$a2id"));
    EXPECT_TRUE(PwHash::Verify("pw1", "pw1"));
    EXPECT_TRUE(PwHash::Verify("", ""));
    EXPECT_FALSE(PwHash::Verify("pw1", "PW1"));
    EXPECT_FALSE(PwHash::Verify("pw1", "pw10"));
    EXPECT_FALSE(PwHash::Verify("pw10", "pw1"));
    EXPECT_FALSE(PwHash::Verify("", "pw1"));
    // Bytes after a NUL count: no C-string cut.
    EXPECT_FALSE(PwHash::Verify(std::string("pw\0a", 4), std::string("pw\0b", 4)));
}

TEST_F(PwHashTest, FitsTheRecordFieldForLongMultiByteInputs)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // four bytes
    std::string clear;
    // The text grows after the checks, so round n tests 4 * n bytes and round 0 the empty text.
    for (int n = 0; n <= 16; ++n) { // up to 64 bytes
        const std::string hash = MakeOrFail(clear);
        EXPECT_LE(hash.size(), PwHash::MAX_HASH_LENGTH) << n;
        EXPECT_TRUE(PwHash::Verify(hash, clear)) << n;
        clear += emoji;
    }
    // The widest cost the form accepts still fits: 32 passes, 4096 MiB.
    const std::string widest = "$a2id$32.4096$" + std::string(22, 'A') + "$" + std::string(24, 'A');
    // 14 + 22 + 1 + 24 = 61 characters.
    EXPECT_LE(widest.size(), PwHash::MAX_HASH_LENGTH);
}

TEST_F(PwHashTest, CostSetterRefusesValuesOutsideTheForm)
{
    struct Case { unsigned passes, mib; };
    // Each pair breaks one bound by the smallest step: passes run from 1 to 32, MiB from 1 to
    // 4096.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{33, 1}, Case{1, 4097}}) {
        EXPECT_FALSE(PwHash::SetCostForTests(c.passes, c.mib)) << c.passes << '.' << c.mib;
        EXPECT_EQ(MakeOrFail("x").rfind("$a2id$1.1$", 0), 0u) << "cost unchanged";
    }
}

TEST_F(PwHashTest, MalformedHashesNeverVerify)
{
    const std::string good = MakeOrFail("pw1");
    ASSERT_TRUE(PwHash::Verify(good, "pw1"));
    // Starts at index 6, just past the marker, and so finds the dollar sign that ends the cost,
    // here at index 9.
    const std::size_t saltAt = good.find('$', 6);
    const std::size_t tagAt = good.find('$', saltAt + 1);
    const std::string prefix = good.substr(0, saltAt + 1); // "$a2id$1.1$"
    const std::string salt = good.substr(saltAt + 1, tagAt - saltAt - 1);
    const std::string tag = good.substr(tagAt + 1);
    std::string flipped = good;
    // Swaps in a letter that differs from the present one; a fixed 'A' would sometimes leave the
    // tag unchanged.
    flipped[tagAt + 3] = flipped[tagAt + 3] == 'A' ? 'B' : 'A';

    // Every entry keeps the full marker and spoils something after it. The entry with a NUL gives
    // its length, 11, because the string would otherwise end at the NUL.
    const std::string cases[] = {
        "$a2id$",
        "$a2id$1.1$",
        "$a2id$1.1$" + salt,
        "$a2id$1.1$" + salt + "$",
        prefix + salt + "$" + tag.substr(0, tag.size() - 1),     // short tag
        good + "A",                                               // long tag
        prefix + salt.substr(1) + "$" + tag,                      // short salt
        prefix + salt + "A$" + tag,                               // long salt
        prefix + salt + "$" + tag.substr(0, 23) + "=",            // padding
        prefix + salt + "$" + tag.substr(0, 23) + "*",            // not base64
        "$a2id$01.1$" + salt + "$" + tag,                         // leading zero
        "$a2id$0.1$" + salt + "$" + tag,                          // no passes
        "$a2id$1.0$" + salt + "$" + tag,                          // no memory
        "$a2id$33.1$" + salt + "$" + tag,                         // passes beyond the form
        "$a2id$1.99999$" + salt + "$" + tag,                      // memory beyond the form
        "$a2id$-1.1$" + salt + "$" + tag,
        "$a2id$1$" + salt + "$" + tag,                            // no dot
        "$a2id$1.1.1$" + salt + "$" + tag,
        "$a2id$ 1.1$" + salt + "$" + tag,
        "$a2id$1.1$" + salt + "$" + tag + std::string(10, 'A'),   // over 63 bytes
        std::string("$a2id$1.1\0$", 11) + salt + "$" + tag,
        "$a2id$1.1$$" + tag,
        flipped,                                                  // tag of another text
    };
    for (const std::string& c : cases) {
        // The marker alone decides. If a broken hash counted as clear text, it would match itself
        // in the last check below.
        EXPECT_TRUE(PwHash::IsHashed(c)) << c;
        EXPECT_FALSE(PwHash::Verify(c, "pw1")) << c;
        // Never taken for a clear text either.
        EXPECT_FALSE(PwHash::Verify(c, c)) << c;
    }
}

} // namespace
