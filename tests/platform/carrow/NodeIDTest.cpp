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
    std::vector<Bad> bad = {{"empty", ""}, {"short", good.substr(0, 15)}, {"long", good + "x"}};
    for (size_t i = 0; i < good.size(); ++i) {
        std::string flipped = good;
        flipped[i] = char(flipped[i] ^ 0x01);
        bad.push_back({"flipped byte", flipped});
    }
    for (const Bad& b : bad)
        EXPECT_FALSE(CARROW_IsValidNodeIDFile(b.bytes.data(), b.bytes.size())) << b.what;
    EXPECT_FALSE(CARROW_IsValidNodeIDFile(nullptr, 16));
}

// The counter ends at CARROW_LAST_NODE_ID with 0; an ID above that end, stored or imported, is out
// of range: it neither ends the counter nor passes as a counter file's mark.
TEST_F(NodeIDTest, TheCounterEndsAndIDsAboveItAreOutOfRange)
{
    CARROW_EnsureNodeIDAbove(0xFFFFFFF0u);
    const unsigned int first = CARROW_GetNodeIDValue();
    EXPECT_NE(first, 0u);
    EXPECT_LT(first, 0x10000000u) << "an ID above the end moved nothing";

    CARROW_EnsureNodeIDAbove(CARROW_LAST_NODE_ID - 2);
    EXPECT_EQ(CARROW_GetNodeIDValue(), CARROW_LAST_NODE_ID);
    CSysHelper::SetLastError(0);
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u);
    EXPECT_NE(CSysHelper::GetLastError(), 0u);
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_EQ(CARROW_GetNodeIDValue(), 0u) << "the end holds across a restart";

    // A counter file whose mark lies beyond the last reservation window is no counter file.
    auto file = [](uint32_t mark) {
        uint32_t words[4] = {0x44494E4B, 1, mark, 2166136261u};
        const unsigned char* p = reinterpret_cast<const unsigned char*>(words);
        for (size_t i = 0; i < 12; ++i)
            words[3] = (words[3] ^ p[i]) * 16777619u;
        return std::string(reinterpret_cast<const char*>(words), sizeof words);
    };
    const std::string reached = file(CARROW_LAST_NODE_ID + 256);
    const std::string beyond = file(0xFFFFFFF0u);
    EXPECT_TRUE(CARROW_IsValidNodeIDFile(reached.data(), reached.size()));
    EXPECT_FALSE(CARROW_IsValidNodeIDFile(beyond.data(), beyond.size()));
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << beyond;
    }
    CARROW_SetExePath(m_dir.c_str());
    EXPECT_NE(CARROW_GetNodeIDValue(), 0u) << "read as corrupt: the counter starts again";
}
