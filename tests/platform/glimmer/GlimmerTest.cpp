/*
 * Drives glimmer over loopback sockets: outgoing connects, their results, closing and hand-over of
 * handles, listening, and host names looked up through a replaceable hook. A test takes a port
 * from Listen or ClosedPort, starts a connect, and gets the outcome by polling
 * GLIMMER_PopConnectResult, mostly through WaitConnect. Accepted sockets arrive in AcceptLog,
 * whose mutex and condition variable join the callback to the waiting test. HeldNameServer freezes
 * lookups so that the order of time-out, close, hand-over and answer is fixed by the test and not
 * by timing. Settings such as the hook and the connect time-out belong to the whole process, so a
 * test that changes them has to set them again before it ends.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/glimmer/Glimmer.h"

namespace {

// A loopback listener outside glimmer; returns its fd and port.
int Listen(unsigned short& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so bind picks a free one and getsockname has to read it back; a fixed
    // number could collide with another program.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    EXPECT_EQ(::listen(fd, 8), 0);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// A loopback port that refuses connects: bound, not listening, and kept so that no other
// test program's listener takes it.
unsigned short ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// Polls up to 500 times with 10 ms between, about five seconds, and gives -1 when no result came.
// In these tests 1 means connected, so a caller expecting a failure must also rule out -1 if it
// wants to know that a result arrived.
int WaitConnect(int handle) {
    int result = 0;
    for (int i = 0; i < 500; ++i) {
        if (GLIMMER_PopConnectResult(handle, result)) return result;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// F_GETFD changes nothing and fails for a number that is not an open descriptor. It says only that
// the number is in use, not by whom.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// The three vectors grow together under the mutex, so one index describes one accepted connection
// in all of them.
class AcceptLog : public CListenSocketObserver {
public:
    void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) override {
        std::lock_guard<std::mutex> l(m);
        accepted.push_back(socket);
        ports.push_back(port);
        peers.push_back(address);
        cv.notify_all();
    }
    bool WaitCount(size_t n) {
        std::unique_lock<std::mutex> l(m);
        // The predicate is checked before the first sleep, so a connection accepted before this
        // call is not missed.
        return cv.wait_for(l, std::chrono::seconds(3), [&] { return accepted.size() >= n; });
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<int> accepted;
    std::vector<unsigned short> ports;
    std::vector<unsigned int> peers;
};

}  // namespace

TEST(Glimmer, ConnectsAndExchangesBytes) {
    unsigned short port = 0;
    int lfd = Listen(port);
    int h = GLIMMER_AddConnect(0, "127.0.0.1", port);
    ASSERT_GT(h, 0);
    // The kernel completes the handshake from the listen backlog, so the connect succeeds before
    // accept is called.
    EXPECT_EQ(WaitConnect(h), 1);
    int server = ::accept(lfd, nullptr, nullptr);
    ASSERT_GE(server, 0);
    EXPECT_EQ(GLIMMER_Send_Immediate(h, "greeting", 8), 8);
    char buf[16] = {};
    EXPECT_EQ(::recv(server, buf, sizeof buf, 0), 8);
    // An empty but open connection has to read as 0 bytes here, not as an error.
    EXPECT_EQ(GLIMMER_Recv_Immediate(h, buf, 4, 0), 0) << "nothing there";
    ASSERT_EQ(::send(server, "abcd", 4, 0), 4);
    EXPECT_EQ(GLIMMER_Recv_Immediate(h, buf, 4, 1), 4);
    EXPECT_EQ(0, std::memcmp(buf, "abcd", 4));
    sockaddr_in local{}, remote{};
    ASSERT_TRUE(GLIMMER_GetLocalIP(h, &local));
    ASSERT_TRUE(GLIMMER_GetRemoteIP(h, &remote));
    EXPECT_EQ(ntohs(remote.sin_port), port);
    EXPECT_EQ(local.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    // Filled with ones so that the zeros expected below must have been written by the call.
    unsigned char mac[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_TRUE(GLIMMER_GetHostMAC(local.sin_addr.s_addr, mac, 6));
    EXPECT_EQ(std::vector<unsigned char>(mac, mac + 6), std::vector<unsigned char>(6, 0)) << "loopback has no MAC";
    GLIMMER_DelConnect(h);
    ::close(server);
    ::close(lfd);
}

TEST(Glimmer, ConnectFailures) {
    int h = GLIMMER_AddConnect(0, "127.0.0.1", ClosedPort());
    ASSERT_GT(h, 0);
    const int refused = WaitConnect(h);
    EXPECT_NE(refused, 1);
    // -1 would mean that WaitConnect gave up; a refused port must report a failure of its own.
    EXPECT_NE(refused, -1);
    GLIMMER_DelConnect(h);
    // An empty address and port 0 are turned down at once with 0, so there is no handle to delete.
    EXPECT_EQ(GLIMMER_AddConnect(0, "", 80), 0);
    EXPECT_EQ(GLIMMER_AddConnect(0, "127.0.0.1", 0), 0);
    // A name the hosts file resolves, so that no query leaves the machine.
    h = GLIMMER_AddConnect(0, "localhost", ClosedPort());
    ASSERT_GT(h, 0) << "a host name is resolved off the caller's thread";
    EXPECT_NE(WaitConnect(h), 1);
    GLIMMER_DelConnect(h);
}

TEST(Glimmer, ClosingAHandleItNoLongerOwnsClosesNothing) {
    int h = GLIMMER_AddConnect(0, "127.0.0.1", ClosedPort());
    ASSERT_GT(h, 0);
    WaitConnect(h);
    GLIMMER_DestroyHNetCommunication(h);
    EXPECT_FALSE(IsOpen(h));
    // The system hands the same number to the next descriptor.
    int reused = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A new socket normally takes the lowest free number, which need not be h. dup2 then puts it
    // on h, so the calls below always meet a live descriptor that glimmer did not create.
    if (reused != h) {
        ASSERT_EQ(::dup2(reused, h), h);
        ::close(reused);
        reused = h;
    }
    // Each of the three calls gets a number glimmer gave up earlier. Closing by number alone would
    // shut the test's own socket here.
    GLIMMER_DestroyHNetCommunication(h);
    GLIMMER_DelConnect(h);
    GLIMMER_UnRegisterNode(h);
    EXPECT_TRUE(IsOpen(reused));
    ::close(reused);

    // A socket handed over to another owner is no longer glimmer's either.
    int h2 = GLIMMER_AddConnect(0, "127.0.0.1", ClosedPort());
    // From here the test owns the descriptor and has to close it itself.
    ASSERT_TRUE(GLIMMER_DetachSocket(h2));
    GLIMMER_DestroyHNetCommunication(h2);
    EXPECT_TRUE(IsOpen(h2));
    ::close(h2);
}

TEST(Glimmer, ListensAcceptsAndMovesOn) {
    GLIMMER_SetListenAddress("127.0.0.1");
    AcceptLog log;
    // Port 0 asks for any free port; GLIMMER_GetListenPort then tells which one was taken.
    ASSERT_TRUE(GLIMMER_StartListen(0, &log, 0, 1));
    const unsigned short port = GLIMMER_GetListenPort();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(GLIMMER_StartListen(port, &log, 0, 1)) << "the port is taken";
    int h = GLIMMER_AddConnect(0, "127.0.0.1", port);
    EXPECT_EQ(WaitConnect(h), 1);
    ASSERT_TRUE(log.WaitCount(1));
    // The callback's port is the listening one, not the peer's own, and its address is in network
    // byte order.
    EXPECT_EQ(log.ports[0], port);
    EXPECT_EQ(log.peers[0], htonl(INADDR_LOOPBACK));
    EXPECT_TRUE(GLIMMER_OwnsSocket(log.accepted[0]));
    GLIMMER_DestroyHNetCommunication(log.accepted[0]);
    GLIMMER_DelConnect(h);
    GLIMMER_StopListen(port);
    h = GLIMMER_AddConnect(0, "127.0.0.1", port);
    EXPECT_NE(WaitConnect(h), 1) << "nobody listens after StopListen";
    GLIMMER_DelConnect(h);
}

namespace {

// A name server that answers only when the test lets it: every lookup waits in the hook until
// Answer(); then each resolves to 127.0.0.1.
struct HeldNameServer {
    // The hook is a plain function without an object, so its state is static. That allows one
    // HeldNameServer at a time, and a lookup that wakes late still finds the mutex after the
    // object is gone.
    static std::mutex m;
    static std::condition_variable cv;
    static int waiting;
    static bool answer;
    static bool Lookup(const char*, unsigned int* address) {
        std::unique_lock<std::mutex> l(m);
        // Counted before the wait, so WaitLookups sees lookups that are blocked in here.
        ++waiting;
        cv.notify_all();
        cv.wait(l, [] { return answer; });
        *address = htonl(INADDR_LOOPBACK);
        return true;
    }
    HeldNameServer() {
        // Static values survive the previous test and must be reset before the hook is installed.
        waiting = 0;
        answer = false;
        GLIMMER_SetResolveHook(&Lookup);
    }
    ~HeldNameServer() {
        // Releases blocked lookups first, also when an ASSERT left the test early; otherwise their
        // threads would wait forever.
        Answer();
        GLIMMER_SetResolveHook(nullptr);
    }
    bool WaitLookups(int n) {
        std::unique_lock<std::mutex> l(m);
        return cv.wait_for(l, std::chrono::seconds(5), [n] { return waiting >= n; });
    }
    void Answer() {
        std::lock_guard<std::mutex> l(m);
        answer = true;
        cv.notify_all();
    }
};
std::mutex HeldNameServer::m;
std::condition_variable HeldNameServer::cv;
int HeldNameServer::waiting = 0;
bool HeldNameServer::answer = false;

}  // namespace

// A connect whose lookup never returns times out, and closing or handing over a connect still
// looking up returns at once; the lookups finish later by themselves and their results are dropped.
TEST(Glimmer, NoCallWaitsForALookupThatDoesNotAnswer) {
    unsigned short port = 0;
    const int lfd = Listen(port);
    HeldNameServer names;
    // Short enough to expire while the lookups are held.
    GLIMMER_SetConnectTimeout(100);
    const int timedOut = GLIMMER_AddConnect(0, "localhost", port);
    const int closed = GLIMMER_AddConnect(0, "localhost", port);
    const int handedOver = GLIMMER_AddConnect(0, "localhost", port);
    ASSERT_TRUE(timedOut > 0 && closed > 0 && handedOver > 0);
    // All three are blocked in the hook at the same moment, so none of them can be waiting behind
    // another.
    ASSERT_TRUE(names.WaitLookups(3));

    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> done;
    int result = -1;
    // The calls run on their own thread, so one that blocks shows as a missing entry in done
    // instead of hanging the test.
    std::thread caller([&] {
        int r = 0;
        while (!GLIMMER_PopConnectResult(timedOut, r)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        {
            std::lock_guard<std::mutex> l(m);
            result = r;
            done.push_back("time-out");
            cv.notify_all();
        }
        GLIMMER_DelConnect(closed);
        {
            std::lock_guard<std::mutex> l(m);
            done.push_back("close");
            cv.notify_all();
        }
        const bool detached = GLIMMER_DetachSocket(handedOver);
        std::lock_guard<std::mutex> l(m);
        done.push_back(detached ? "hand-over" : "hand-over refused");
        cv.notify_all();
    });
    {
        // The lock is kept through the checks because the caller may still be writing if the wait
        // ran out.
        std::unique_lock<std::mutex> l(m);
        cv.wait_for(l, std::chrono::seconds(5), [&] { return done.size() == 3; });
        EXPECT_EQ(done, (std::vector<std::string>{"time-out", "close", "hand-over"}))
            << "the calls returned while every lookup was still waiting";
        // 3 is the result a timed-out connect reports.
        EXPECT_EQ(result, 3);
    }
    // Must come before the join: a call stuck behind its lookup could not end otherwise.
    names.Answer();
    caller.join();
    // Quit joins the lookup threads: once it returns, each lookup has ended.
    GLIMMER_Quit();
    // The listener is real, so a connect started late would make it readable within the 200 ms; 0
    // means nothing came.
    pollfd p{lfd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 200), 0) << "no connect started from a dropped lookup";
    ::close(handedOver);
    GLIMMER_DelConnect(timedOut);
    GLIMMER_SetConnectTimeout(5000);
    ::close(lfd);
}

// A lookup that answers in time still leads to its connect.
TEST(Glimmer, ALookupThatAnswersConnects) {
    unsigned short port = 0;
    const int lfd = Listen(port);
    HeldNameServer names;
    const int h = GLIMMER_AddConnect(0, "localhost", port);
    ASSERT_GT(h, 0);
    ASSERT_TRUE(names.WaitLookups(1));
    int r = 0;
    // Certain rather than a race, as the lookup is held in the hook at this point.
    EXPECT_FALSE(GLIMMER_PopConnectResult(h, r)) << "pending while the name server has not answered";
    names.Answer();
    EXPECT_EQ(WaitConnect(h), 1);
    GLIMMER_DelConnect(h);
    ::close(lfd);
}
