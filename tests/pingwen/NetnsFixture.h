// Private network namespaces for the multicast tests. The whole test process runs in "client"
// (made by main before any thread starts); each fixture forks a child whose own namespace is
// "device", and links the two by veth pairs: en0-eth0 (192.0.2.0/24), en1-eth1
// (198.51.100.0/24) and, for the tests that ask for three, en2-eth2 (100.64.0.0/24). Both namespaces vanish with their processes.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pingwen_test {

// A bounded wait's end.
class Deadline
{
public:
    explicit Deadline(int milliseconds) : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= m_end; }

private:
    std::chrono::steady_clock::time_point m_end;
};

// Moves the process into its own network namespace ("client"): as root a new network
// namespace, otherwise a user namespace with one. Empty on success, else why it failed.
std::string EnterClientNamespace();
// The result of EnterClientNamespace, for the tests.
extern std::string g_namespaceError;

// Runs a program with a fixed argument list (no shell); its exit status, -1 when it did not run.
int RunProgram(const std::vector<std::string>& args);

class DeviceNamespace
{
public:
    DeviceNamespace() = default;
    ~DeviceNamespace();
    DeviceNamespace(const DeviceNamespace&) = delete;
    DeviceNamespace& operator=(const DeviceNamespace&) = delete;

    // Forks the child and links the pairs; empty on success, else what failed.
    std::string Create(int pairs);
    pid_t Pid() const { return m_pid; }
    std::string Netns() const { return "/proc/" + std::to_string(m_pid) + "/ns/net"; }
    // Runs fn on a thread that has entered "device".
    bool RunInside(const std::function<void()>& fn) const;

private:
    pid_t m_pid = -1;
    int m_hold = -1;  // the child lives until this closes
    int m_pairs = 0;
};

class NetnsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    virtual int Pairs() const { return 2; }
    DeviceNamespace device;
};

// The client end's addresses.
constexpr const char* kClientAddress[3] = {"192.0.2.1", "198.51.100.1", "100.64.0.1"};
constexpr const char* kDeviceAddress[3] = {"192.0.2.2", "198.51.100.2", "100.64.0.2"};

} // namespace pingwen_test
