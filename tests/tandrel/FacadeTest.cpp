// Through the shared library only: its exports and a pack applied end to end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "PackFixture.h"
#include "tandrel/Tandrel.h"

namespace tandrel_test {
namespace {

// Runs the command through the shell and returns its standard output. A failed start gives an
// empty string and the exit status is dropped, so a caller has to check the text itself.
std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

// compare clips the range to the length of s, so a string shorter than the prefix counts as no
// match and does not throw.
bool StartsWithAny(const std::string& s, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes) {
        if (s.compare(0, std::strlen(p), p) == 0)
            return true;
    }
    return false;
}

TEST(TandrelLibrary, ExportsTheFacadeNodesIteratorsAndInterlockedOnly)
{
    const std::string symbols = Output(std::string("nm -D --defined-only -C ") + TANDREL_LIBRARY_FILE);
    // Without this check a missing tool or file would give no lines, and the loop below would test
    // nothing.
    ASSERT_FALSE(symbols.empty());
    std::set<std::string> functions;
    size_t pos = 0;
    while (pos < symbols.size()) {
        size_t end = symbols.find('\n', pos);
        if (end == std::string::npos)
            end = symbols.size();
        const std::string line = symbols.substr(pos, end - pos);
        pos = end + 1;
        // "<address> <type> <name>"
        const size_t space = line.find(' ', line.find(' ') + 1);
        // A line without a second blank has no name to judge. With no blank at all, npos + 1 wraps
        // to 0 and the search fails again, so it is skipped too.
        if (space == std::string::npos)
            continue;
        std::string name = line.substr(space + 1);
        // Class data is judged by its class: "vtable for CDevNode" becomes "CDevNode".
        for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "}) {
            if (name.compare(0, std::strlen(prefix), prefix) == 0)
                name = name.substr(std::strlen(prefix));
        }
        if (name.compare(0, 8, "TANDREL_") == 0) {
            // The demangled name carries its parameters, so it is cut at the parenthesis; the set
            // then counts overloads once.
            functions.insert(name.substr(0, name.find('(')));
            continue;
        }
        // A name without "::" is kept whole, which lets free functions match the Interlocked
        // prefix.
        const std::string owner = name.substr(0, name.find("::"));
        const bool iterator = owner == "CIteratorBase" || owner.find("Iterator") != std::string::npos;
        EXPECT_TRUE(iterator || StartsWithAny(owner, {"CLocalNode", "CDevNode", "CChannelNode", "CSensorNode",
                                                      "CAreaNode", "COtherServerNode", "CTransferServerNode",
                                                      "CStorageServerNode", "Interlocked"}))
            << name;
    }
    EXPECT_EQ(functions.size(), 22u);
    const std::string needed = Output(std::string("readelf -d ") + TANDREL_LIBRARY_FILE);
    EXPECT_NE(needed.find("libpugixml"), std::string::npos);
    EXPECT_EQ(needed.find("Qt"), std::string::npos);
}

TEST(TandrelLibrary, AppliesAPackAndAnswersThroughItsExports)
{
    RecordingObserver observer;
    EXPECT_TRUE(TANDREL_Initial(0x1201));
    TANDREL_AddNodeUpdateObserver(&observer);
    PackBuilder b;
    b.Add(DEV, OPERATOR_ADD, Device(5, "Gate"))
        .Add(CH, OPERATOR_ADD, std::vector<_ncfg_device_ch_info>{Channel(5, 0, 51, "Front"), Channel(5, 1, 52)});
    TANDREL_UpdateNodeInfo(&b.Pack());
    // One notice for the device and one for each of its two channels, while the pack as a whole
    // completes once.
    EXPECT_EQ(observer.Slots(), (std::vector<std::string>{"AddItem", "AddItem", "AddItem"}));
    EXPECT_EQ(observer.completed, 1);
    EXPECT_EQ(observer.addCalls, 1);
    EXPECT_EQ(TANDREL_GetChannelID(5, 1), 52u);
    {
        // The block ends the iterator, and with it the reference it holds, before TANDREL_Quit.
        CDevCHIterator channels(5);
        CLocalNode* first = channels.GetNext();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(NameOf(first), "Gate_Front");
        EXPECT_EQ(first->Add(), 4); // the map, the device's list, the iterator and this one
        EXPECT_EQ(first->Release(), 3);
    }
    CConfigPack pack;
    EXPECT_TRUE(TANDREL_GetAllNodeInfo(pack));
    EXPECT_EQ(ItemsOf(pack), (std::vector<unsigned int>{514, 513, 527}));
    TANDREL_DelNodeUpdateObserver(&observer);
    TANDREL_Quit();
    // This query creates an empty manager again, which is why a second TANDREL_Quit follows.
    EXPECT_EQ(TANDREL_GetChannelID(5, 1), 0u);
    TANDREL_Quit();
}

} // namespace
} // namespace tandrel_test
