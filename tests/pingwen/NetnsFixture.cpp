#include "NetnsFixture.h"

#include "pingwen/MulticastSocket.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace pingwen_test {

std::string g_namespaceError = "not attempted";

namespace {

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path);
    f << text;
    f.close();
    return static_cast<bool>(f);
}

} // namespace

std::string EnterClientNamespace()
{
    std::string first;
    if (unshare(CLONE_NEWNET) == 0)
        return std::string();
    first = std::strerror(errno);
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return "network namespace: " + first + "; user namespace: " + std::strerror(errno);
    if (!WriteFile("/proc/self/setgroups", "deny") ||
        !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "network namespace: " + first + "; user namespace: its id maps cannot be written";
    return std::string();
}

int RunProgram(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DeviceNamespace::~DeviceNamespace()
{
    if (m_hold >= 0)
        close(m_hold);
    if (m_pid > 0) {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    // The kernel removes the namespace, and with it the pairs' client ends, after the child ended.
    for (int tries = 0; tries < 500; ++tries) {
        bool left = false;
        for (int i = 0; i < m_pairs; ++i)
            left = left || if_nametoindex(("en" + std::to_string(i)).c_str()) != 0;
        if (!left)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string DeviceNamespace::Create(int pairs)
{
    int ready[2];
    int hold[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    m_pid = fork();
    if (m_pid < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (m_pid == 0) {
        close(ready[0]);
        close(hold[1]);
        const char ok = unshare(CLONE_NEWNET) == 0 ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1)
            _exit(1);
        char c;
        while (read(hold[0], &c, 1) > 0 || errno == EINTR) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    m_hold = hold[1];
    char ok = 0;
    const bool got = read(ready[0], &ok, 1) == 1;
    close(ready[0]);
    if (!got || ok != 'y')
        return "the device namespace cannot be made";
    const std::string pid = std::to_string(m_pid);
    m_pairs = pairs;
    for (int i = 0; i < pairs; ++i) {
        const std::string en = "en" + std::to_string(i);
        const std::string eth = "eth" + std::to_string(i);
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "link", "add", en, "type", "veth", "peer", "name", eth, "netns", pid},
            {"ip", "addr", "add", std::string(kClientAddress[i]) + "/24", "dev", en},
            {"ip", "link", "set", en, "up"},
            {"nsenter", "-t", pid, "-n", "ip", "addr", "add", std::string(kDeviceAddress[i]) + "/24", "dev", eth},
            {"nsenter", "-t", pid, "-n", "ip", "link", "set", eth, "up"},
        };
        for (const auto& step : steps) {
            const int rc = RunProgram(step);
            if (rc != 0) {
                std::string text;
                for (const std::string& a : step)
                    text += a + " ";
                return text + "exited with " + std::to_string(rc);
            }
        }
    }
    // Both ends run once both are up; the kernel reports it a little later.
    auto running = [pairs]() {
        std::vector<_TNICInfo> list;
        Get_AllMacNIC_InfoEx(list, true);
        int count = 0;
        for (const _TNICInfo& n : list)
            count += n.state == 2 && n.hasAddress ? 1 : 0;
        return count == pairs;
    };
    for (int tries = 0; tries < 250; ++tries) {
        bool inside = false;
        if (running() && RunInside([&] { inside = running(); }) && inside)
            return std::string();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "the interfaces did not come up";
}

bool DeviceNamespace::RunInside(const std::function<void()>& fn) const
{
    bool entered = false;
    std::thread t([&] {
        const int fd = open(Netns().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        entered = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        if (entered)
            fn();
    });
    t.join();
    return entered;
}

void NetnsTest::SetUp()
{
    if (!g_namespaceError.empty())
        GTEST_SKIP() << "no private network namespace: " << g_namespaceError;
    const std::string error = device.Create(Pairs());
    ASSERT_TRUE(error.empty()) << error;
}

} // namespace pingwen_test
