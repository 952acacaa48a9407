#include "platform/glimmer/Glimmer.h"

#include "layer3_abstract/MyThread.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kShortWaitMs = 200;

struct Connect {
    enum State { kResolving, kConnecting, kDone };
    State state = kResolving;
    int result = 0;
    Clock::time_point started;
    unsigned short port = 0;
};

// A name lookup runs on a thread of its own. No caller waits for it: a lookup that outlives its
// connect (time-out, close, hand-over) runs on by itself and its result is dropped. The reaper
// joins each thread once it has finished, and GLIMMER_Quit joins them all.
struct Resolver {
    std::thread thread;
    bool finished = false;
};

struct Listener {
    int fd = -1;
    int wake[2] = {-1, -1};
    unsigned short port = 0;
    CListenSocketObserver* observer = nullptr;
    std::thread thread;
};

struct State {
    std::mutex lock;
    std::map<int, std::shared_ptr<Connect>> connects;  // pending or finished connects
    std::map<int, bool> owned;                         // every socket glimmer may close
    std::map<unsigned short, std::unique_ptr<Listener>> listeners;
    std::string listenAddress = "0.0.0.0";
    std::atomic<unsigned int> connectTimeoutMs{5000};
    std::atomic<unsigned short> lastListenPort{0};
    std::list<std::unique_ptr<Resolver>> resolvers;  // lookup threads not joined yet
    std::condition_variable resolverEnded;
    std::thread reaper;
    bool quitting = false;
    std::atomic<GLIMMER_ResolveHook> resolveHook{nullptr};
};

State& S() {
    static State* s = new State;  // lives for the process: sockets may be closed during exit
    return *s;
}

// Starts connect() on an IPv4 address; kDone with a result when it finished or failed at once.
void BeginConnect(int fd, Connect& c, in_addr addr) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(c.port);
    sa.sin_addr = addr;
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    if (rc == 0) {
        c.state = Connect::kDone;
        c.result = 1;
    } else if (errno == EINPROGRESS) {
        c.state = Connect::kConnecting;
    } else {
        c.state = Connect::kDone;
        c.result = 2;
    }
}

// Closes a socket glimmer owns, after taking it out of every table. Returns whether it did.
bool CloseOwned(int fd) {
    {
        std::lock_guard<std::mutex> g(S().lock);
        auto it = S().owned.find(fd);
        if (it == S().owned.end()) return false;
        S().owned.erase(it);
        S().connects.erase(fd);
    }
    ::close(fd);
    return true;
}

// Joins the lookup threads that have finished; at quit, waits for the others to finish too.
void ReapLoop() {
    CMyThread::SetCurrentThreadName("GlimmerReaper");
    std::unique_lock<std::mutex> g(S().lock);
    for (;;) {
        std::vector<std::unique_ptr<Resolver>> done;
        for (auto it = S().resolvers.begin(); it != S().resolvers.end();) {
            if ((*it)->finished) {
                done.push_back(std::move(*it));
                it = S().resolvers.erase(it);
            } else {
                ++it;
            }
        }
        if (!done.empty()) {
            g.unlock();
            for (auto& r : done) r->thread.join();
            g.lock();
            continue;
        }
        if (S().quitting && S().resolvers.empty()) return;
        S().resolverEnded.wait(g);
    }
}

bool Lookup(const std::string& host, in_addr& out) {
    if (GLIMMER_ResolveHook hook = S().resolveHook.load()) {
        unsigned int address = 0;
        if (!hook(host.c_str(), &address)) return false;
        out.s_addr = address;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &res);
    const bool found = rc == 0 && res;
    if (found) out = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    if (res) freeaddrinfo(res);
    return found;
}

// Looks `host` up for the connect of `fd`; called with the lock held.
void StartLookup(int fd, const std::shared_ptr<Connect>& c, const std::string& host) {
    if (!S().reaper.joinable()) S().reaper = std::thread(ReapLoop);
    S().resolvers.push_back(std::make_unique<Resolver>());
    Resolver* self = S().resolvers.back().get();
    std::weak_ptr<Connect> w = c;
    self->thread = std::thread([fd, w, host, self]() {
        CMyThread::SetCurrentThreadName("GlimmerResolve");
        in_addr address{};
        const bool found = Lookup(host, address);
        std::lock_guard<std::mutex> g(S().lock);
        auto c2 = w.lock();
        auto it = S().connects.find(fd);
        // Only a connect still waiting for this lookup takes its result.
        if (c2 && it != S().connects.end() && it->second == c2 && c2->state == Connect::kResolving) {
            if (found) {
                BeginConnect(fd, *c2, address);
            } else {
                c2->state = Connect::kDone;
                c2->result = 4;
            }
        }
        self->finished = true;
        S().resolverEnded.notify_all();
    });
}

void ListenLoop(Listener* l) {
    for (;;) {
        pollfd p[2] = {{l->fd, POLLIN, 0}, {l->wake[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int s = ::accept4(l->fd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (s < 0) continue;
        {
            std::lock_guard<std::mutex> g(S().lock);
            S().owned[s] = true;
        }
        l->observer->OnAcceptCreateSocket(s, l->port, peer.sin_addr.s_addr);
    }
}

}  // namespace

bool GLIMMER_Initial() { return true; }

void GLIMMER_Quit() {
    std::map<unsigned short, std::unique_ptr<Listener>> listeners;
    {
        std::lock_guard<std::mutex> g(S().lock);
        listeners.swap(S().listeners);
    }
    for (auto& kv : listeners) {
        Listener& l = *kv.second;
        if (::write(l.wake[1], "q", 1) < 0) {
        }
        if (l.thread.joinable()) l.thread.join();
        ::close(l.fd);
        ::close(l.wake[0]);
        ::close(l.wake[1]);
    }
    std::map<int, bool> owned;
    {
        std::lock_guard<std::mutex> g(S().lock);
        owned = S().owned;
    }
    for (auto& kv : owned) CloseOwned(kv.first);
    // Every lookup thread is joined here, those still waiting for a name server included.
    std::thread reaper;
    {
        std::lock_guard<std::mutex> g(S().lock);
        S().quitting = true;
        reaper.swap(S().reaper);
        S().resolverEnded.notify_all();
    }
    if (reaper.joinable()) reaper.join();
    std::lock_guard<std::mutex> g(S().lock);
    S().quitting = false;
}

void GLIMMER_SetResolveHook(GLIMMER_ResolveHook hook) { S().resolveHook = hook; }

void GLIMMER_SetConnectTimeout(unsigned int milliseconds) { S().connectTimeoutMs = milliseconds; }

int GLIMMER_AddConnect(int, const char* address, unsigned short port) {
    if (!address || !*address || port == 0) return 0;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    // fd 0 cannot serve as a handle (0 means none); keep it out of the way.
    if (fd == 0) {
        int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        if (other < 0) return 0;
        fd = other;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_shared<Connect>();
    c->started = Clock::now();
    c->port = port;
    in_addr a{};
    const bool numeric = inet_pton(AF_INET, address, &a) == 1;
    if (numeric) BeginConnect(fd, *c, a);
    std::lock_guard<std::mutex> g(S().lock);
    S().owned[fd] = true;
    S().connects[fd] = c;
    if (!numeric) StartLookup(fd, c, address);
    return fd;
}

bool GLIMMER_PopConnectResult(int handle, int& result) {
    std::shared_ptr<Connect> c;
    {
        std::lock_guard<std::mutex> g(S().lock);
        auto it = S().connects.find(handle);
        if (it == S().connects.end()) {
            result = 2;
            return true;
        }
        c = it->second;
        if (c->state == Connect::kConnecting) {
            pollfd p{handle, POLLOUT, 0};
            if (::poll(&p, 1, 0) > 0) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(handle, SOL_SOCKET, SO_ERROR, &err, &len);
                c->state = Connect::kDone;
                c->result = err == 0 ? 1 : 2;
            }
        }
        if (c->state != Connect::kDone) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - c->started);
            if (ms.count() < long(S().connectTimeoutMs.load())) return false;
            c->state = Connect::kDone;
            c->result = 3;
        }
        result = c->result;
        S().connects.erase(it);
    }
    return true;
}

int GLIMMER_Send_Immediate(int socket, const void* buffer, int length) {
    if (socket <= 0 || length < 0) return -1;
    const char* p = static_cast<const char*>(buffer);
    int sent = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kShortWaitMs);
    while (sent < length) {
        ssize_t n = ::send(socket, p + sent, size_t(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return sent ? sent : -1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd pf{socket, POLLOUT, 0};
        ::poll(&pf, 1, int(left));
    }
    return sent;
}

int GLIMMER_Recv_Immediate(int socket, void* buffer, int length, int wait) {
    if (socket <= 0 || length <= 0) return -1;
    char* p = static_cast<char*>(buffer);
    int got = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(kShortWaitMs);
    while (got < length) {
        ssize_t n = ::recv(socket, p + got, size_t(length - got), MSG_DONTWAIT);
        if (n > 0) {
            got += int(n);
            continue;
        }
        if (n == 0) break;  // peer closed
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return got ? got : -1;
        if (!wait) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd pf{socket, POLLIN, 0};
        ::poll(&pf, 1, int(left));
    }
    return got;
}

bool GLIMMER_GetLocalIP(int socket, void* address) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (!address || getsockname(socket, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return false;
    std::memcpy(address, &sa, sizeof sa);
    return true;
}

bool GLIMMER_GetRemoteIP(int socket, void* address) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (!address || getpeername(socket, reinterpret_cast<sockaddr*>(&sa), &len) != 0 || sa.sin_family != AF_INET)
        return false;
    std::memcpy(address, &sa, sizeof sa);
    return true;
}

bool GLIMMER_GetHostMAC(unsigned int ipv4, unsigned char* out, int length) {
    if (!out || length < 6) return false;
    std::memset(out, 0, 6);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr != ipv4) continue;
        found = true;
        if (i->ifa_flags & IFF_LOOPBACK) break;
        int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (s >= 0) {
            ifreq req{};
            std::strncpy(req.ifr_name, i->ifa_name, IFNAMSIZ - 1);
            if (ioctl(s, SIOCGIFHWADDR, &req) == 0) std::memcpy(out, req.ifr_hwaddr.sa_data, 6);
            ::close(s);
        }
        break;
    }
    freeifaddrs(list);
    return found;
}

void GLIMMER_UnRegisterNode(int socket) { CloseOwned(socket); }
void GLIMMER_DelConnect(int handle) { CloseOwned(handle); }
void GLIMMER_DestroyHNetCommunication(int socket) { CloseOwned(socket); }

bool GLIMMER_DetachSocket(int socket) {
    std::lock_guard<std::mutex> g(S().lock);
    if (!S().owned.erase(socket)) return false;
    S().connects.erase(socket);
    return true;
}

bool GLIMMER_OwnsSocket(int socket) {
    std::lock_guard<std::mutex> g(S().lock);
    return S().owned.count(socket) != 0;
}

void GLIMMER_SetListenAddress(const char* address) {
    std::lock_guard<std::mutex> g(S().lock);
    S().listenAddress = (address && *address) ? address : "0.0.0.0";
}

bool GLIMMER_StartListen(unsigned short port, CListenSocketObserver* observer, int, int) {
    if (!observer) return false;
    std::string addr;
    {
        std::lock_guard<std::mutex> g(S().lock);
        if (port != 0 && S().listeners.count(port)) return false;
        addr = S().listenAddress;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (inet_pton(AF_INET, addr.c_str(), &sa.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t len = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    auto l = std::make_unique<Listener>();
    l->fd = fd;
    l->port = ntohs(sa.sin_port);
    l->observer = observer;
    if (::pipe2(l->wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    Listener* raw = l.get();
    {
        std::lock_guard<std::mutex> g(S().lock);
        if (S().listeners.count(raw->port)) {
            ::close(fd);
            ::close(raw->wake[0]);
            ::close(raw->wake[1]);
            return false;
        }
        S().listeners[raw->port] = std::move(l);
    }
    S().lastListenPort = raw->port;
    raw->thread = std::thread([raw] {
        CMyThread::SetCurrentThreadName("GlimmerListen");
        ListenLoop(raw);
    });
    return true;
}

void GLIMMER_StopListen(unsigned short port) {
    std::unique_ptr<Listener> l;
    {
        std::lock_guard<std::mutex> g(S().lock);
        auto it = S().listeners.find(port);
        if (it == S().listeners.end()) return;
        l = std::move(it->second);
        S().listeners.erase(it);
    }
    if (::write(l->wake[1], "q", 1) < 0) {
    }
    if (l->thread.joinable() && l->thread.get_id() != std::this_thread::get_id()) l->thread.join();
    else if (l->thread.joinable()) l->thread.detach();
    ::close(l->fd);
    ::close(l->wake[0]);
    ::close(l->wake[1]);
}

unsigned short GLIMMER_GetListenPort() { return S().lastListenPort; }
