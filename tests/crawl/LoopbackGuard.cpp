// The crawl types addresses and host names into the pages; whatever it types, the program under
// the crawl reaches no address outside 127.0.0.0/8 (and ::1): a connect or a send elsewhere fails
// with ENETUNREACH, is printed as a failure and counted. The three functions have default
// visibility and are in the peer's dynamic symbol table (loopback.list, for libraries loaded
// later as well), so that the calls of every library of the program come here first.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<unsigned> g_refused{0};

bool outside(const struct sockaddr* addr, socklen_t length)
{
    if (!addr || length < sizeof(sa_family_t))
        return false;
    if (addr->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        return (ntohl(in->sin_addr.s_addr) >> 24) != 127;
    }
    if (addr->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr))
            return false;
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr))
            return in6->sin6_addr.s6_addr[12] != 127;
        return true;
    }
    return false;
}

// Printed at once (any thread): the run fails on it.
void refuse(const char* call, const struct sockaddr* addr)
{
    ++g_refused;
    char text[INET6_ADDRSTRLEN] = "?";
    if (addr->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
    else
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    std::printf("FAIL [loopback] %s to %s refused: not a loopback address\n", call, text);
    std::fflush(stdout);
    errno = ENETUNREACH;
}

template <class F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

unsigned CrawlRefusedAddresses()
{
    return g_refused.load();
}

#define KORVEL_EXPORTED __attribute__((visibility("default")))

extern "C" KORVEL_EXPORTED int connect(int fd, const struct sockaddr* addr, socklen_t length)
{
    static const auto real = next<int (*)(int, const struct sockaddr*, socklen_t)>("connect");
    if (outside(addr, length)) {
        refuse("connect", addr);
        return -1;
    }
    return real(fd, addr, length);
}

extern "C" KORVEL_EXPORTED ssize_t sendto(int fd, const void* data, size_t size, int flags, const struct sockaddr* addr,
                          socklen_t length)
{
    static const auto real =
        next<ssize_t (*)(int, const void*, size_t, int, const struct sockaddr*, socklen_t)>("sendto");
    if (outside(addr, length)) {
        refuse("sendto", addr);
        return -1;
    }
    return real(fd, data, size, flags, addr, length);
}

extern "C" KORVEL_EXPORTED ssize_t sendmsg(int fd, const struct msghdr* message, int flags)
{
    static const auto real = next<ssize_t (*)(int, const struct msghdr*, int)>("sendmsg");
    if (message && outside(static_cast<const struct sockaddr*>(message->msg_name), message->msg_namelen)) {
        refuse("sendmsg", static_cast<const struct sockaddr*>(message->msg_name));
        return -1;
    }
    return real(fd, message, flags);
}
