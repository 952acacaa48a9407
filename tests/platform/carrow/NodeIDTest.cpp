// The node-ID counter in NodeIDValue.dat.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/SysHelper.h"
#include "platform/carrow/Carrow.h"
#include "tests/TempFolder.h"

namespace {

class NodeIDTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = MakeTempFolder("carrow_test_");
        ASSERT_FALSE(m_dir.empty());
        CARROW_SetExePath(m_dir.c_str());
        CDebugLog::SetSink([this](CDebugLog::Kind, const char* text, const char*, int) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_logs.emplace_back(text);
        });
    }
    void TearDown() override
    {
        CDebugLog::SetSink(CDebugLog::Sink());
        unlink(File().c_str());
        rmdir(m_dir.c_str());
    }
    std::string File() const { return m_dir + "/NodeIDValue.dat"; }
    std::string ReadFile() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Values handed out so far must stay unique, even and non-zero, and none may be a
    // view ID (value + 4321) of another.
    void Take(int n)
    {
        for (int i = 0; i < n; ++i) {
            const unsigned int v = CARROW_GetNodeIDValue();
            ASSERT_NE(v, 0u);
            ASSERT_EQ(v % 2, 0u);
            ASSERT_TRUE(m_values.insert(v).second) << v;
        }
    }
    void CheckNoViewCollision() const
    {
        for (unsigned int v : m_values)
            EXPECT_EQ(m_values.count(v + 4321), 0u);
    }

    std::string m_dir;
    std::set<unsigned int> m_values;
    std::mutex m_mutex;
    std::vector<std::string> m_logs;
};

// A sound counter file with the given mark.
std::string CounterFile(uint32_t mark)
{
    uint32_t words[4] = {0x44494E4B, 1, mark, 2166136261u};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(words);
    for (size_t i = 0; i < 12; ++i)
        words[3] = (words[3] ^ p[i]) * 16777619u;
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

} // namespace

TEST_F(NodeIDTest, UniqueAcrossCrashesAndRestarts)
{
    Take(300);
    // A crash: the process goes away without any clean end; the next one reads the file.
    CARROW_SetExePath(m_dir.c_str());
    Take(300);
    CARROW_SetExePath((m_dir + "/").c_str());
    Take(5);
    CheckNoViewCollision();
    struct stat st;
    ASSERT_EQ(stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(CARROW_IsValidNodeIDFile(ReadFile().data(), ReadFile().size()));
}

TEST_F(NodeIDTest, ThreadsNeverShareAValue)
{
    std::vector<std::vector<unsigned int>> got(4);
    std::vector<std::thread> threads;
    for (auto& list : got)
        threads.emplace_back([&list] {
            for (int i = 0; i < 200; ++i)
                list.push_back(CARROW_GetNodeIDValue());
        });
    for (auto& t : threads)
        t.join();
    std::set<unsigned int> all;
    for (const auto& list : got)
        for (unsigned int v : list) {
            EXPECT_NE(v, 0u);
            EXPECT_TRUE(all.insert(v).second);
        }
}

TEST_F(NodeIDTest, EnsureAboveRaisesTheCounter)
{
    const unsigned int first = CARROW_GetNodeIDValue();
    CARROW_EnsureNodeIDAbove(first + 100001);
    const unsigned int next = CARROW_GetNodeIDValue();
    EXPECT_GT(next, first + 100001);
    // A lower mark changes nothing, and the raise survives a restart.
    CARROW_EnsureNodeIDAbove(5);
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_GT(CARROW_GetNodeIDValue(), next);
}

TEST_F(NodeIDTest, ACorruptFileIsReportedAndIDsStayAboveThoseInUse)
{
    const unsigned int inUse = CARROW_GetNodeIDValue() + 5000;
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << "garbage, not a counter";
    }
    CARROW_SetExePath(m_dir.c_str());
    CARROW_EnsureNodeIDAbove(inUse);
    EXPECT_GT(CARROW_GetNodeIDValue(), inUse);
    int reports = 0;
    for (const std::string& text : m_logs)
        reports += text.find("NodeIDValue.dat") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// A FIFO in the file's place is no counter file: the start neither waits for a writer nor reads
// it, and the counter goes on as for a corrupt file.
TEST_F(NodeIDTest, AFifoInThePlaceOfTheFileIsReportedWithoutBlocking)
{
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_NE(CARROW_GetNodeIDValue(), 0u);
    int reports = 0;
    for (const std::string& text : m_logs)
        reports += text.find("NodeIDValue.dat") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(NodeIDTest, NoFolderGivesZeroAndALastError)
{
    CARROW_SetExePath(nullptr);
    CSysHelper::SetLastError(0);
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u);
    EXPECT_NE(CSysHelper::GetLastError(), 0u);
}

TEST_F(NodeIDTest, FileCheck)
{
    CARROW_GetNodeIDValue();
    const std::string good = ReadFile();
    ASSERT_TRUE(CARROW_IsValidNodeIDFile(good.data(), good.size()));
    struct Bad {
        const char* what;
        std::string bytes;
    };
    ASSERT_EQ(CounterFile(0x10000 + 256), good) << "the helper writes what the counter writes";
    std::vector<Bad> bad = {{"empty", ""},
                            {"short", good.substr(0, 15)},
                            {"long", good + "x"},
                            {"mark 0", CounterFile(0)},
                            {"odd mark", CounterFile(0xFFFF9001u)}};
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = char(flipped[i] ^ 0x01);
        bad.push_back({"flipped byte", flipped});
    }
    for (const Bad& b : bad)
        EXPECT_FALSE(CARROW_IsValidNodeIDFile(b.bytes.data(), b.bytes.size())) << b.what;
    EXPECT_FALSE(CARROW_IsValidNodeIDFile(nullptr, 16));
}

// The counter ends at CARROW_LAST_NODE_ID with 0, and the end holds across a restart.
TEST_F(NodeIDTest, TheCounterEndsAtItsLastValue)
{
    CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID - 2);
    EXPECT_EQ(CARROW_GetNodeIDValue(), CARROW_LAST_NODE_ID);
    CSysHelper::SetLastError(0);
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u);
    EXPECT_NE(CSysHelper::GetLastError(), 0u);
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u) << "the end holds across a restart";
}

// A counter file, an earlier program's included, or an ID loaded from the database or the
// settings: what lies at or past the end leaves no value that is surely free, so the counter has
// ended, and it never starts again below, even when the in-range IDs are all that is loaded next.
TEST_F(NodeIDTest, WhatLiesPastTheEndEndsTheCounterForGood)
{
    struct Case {
        const char* what;
        uint32_t mark;   // of the counter file; 0: no file
        uint32_t stored; // the highest ID loaded at the first start; 0: none
        uint32_t first;  // the first value after a restart; 0: the counter has ended
    };
    const Case cases[] = {
        {"an earlier program's mark above the end", 0xFFFF9000u, 0, 0},
        {"an earlier program's mark near its own end", 0xFFFFFE00u, 0, 0},
        {"the highest mark an earlier program wrote", 0xFFFFFFFEu, 0, 0},
        {"a mark at the last value", CARROW_LAST_NODE_ID, 0, CARROW_LAST_NODE_ID},
        {"an in-range mark", 0x20000u, 0, 0x20000u},
        {"a stored ID above the end, no file", 0, 0xFFFF8000u, 0},
        {"a stored ID above the end over an in-range file", 0x20000u, 0xFFFF8000u, 0},
        {"a stored ID at the last value", 0, CARROW_LAST_NODE_ID, 0},
        {"the highest 32-bit ID", 0, 0xFFFFFFFFu, 0},
        {"an in-range stored ID that leaves the database", 0, 0x30001u, 0x30002u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(File().c_str());
        if (c.mark != 0) {
            const std::string bytes = CounterFile(c.mark);
            EXPECT_TRUE(CARROW_IsValidNodeIDFile(bytes.data(), bytes.size()));
            std::ofstream out(File(), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        CARROW_SetExePath(m_dir.c_str());
        if (c.stored != 0)
            CARROW_EnsureNodeIDAbove(c.stored);
        CARROW_EnsureNodeIDAbove(0x10010);
        // The next start loads only the in-range IDs.
        CARROW_SetExePath(m_dir.c_str());
        CARROW_EnsureNodeIDAbove(0x10010);
        CSysHelper::SetLastError(0);
        EXPECT_EQ(CARROW_GetNodeIDValue(), c.first);
        if (c.first == 0)
            EXPECT_EQ(CSysHelper::GetLastError(), CARROW_ERROR_NO_COUNTER);
        else
            EXPECT_NE(CARROW_GetNodeIDValue(), c.first) << "each value once";
        EXPECT_TRUE(CARROW_IsValidNodeIDFile(ReadFile().data(), ReadFile().size()));
    }
}
