// A raw client of the simulated device's wire protocol, for the tests of the device.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/brasko/WireCodec.h"

namespace devsim_testing {

namespace w = brasko_wire;

// A raw client of the wire protocol.
class Client {
public:
    // Connects to loopback only. A failure is not reported here, because gtest's fatal assertions
    // cannot be used in a constructor; the caller checks connected().
    explicit Client(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    // Takes over a descriptor that is already connected, and the destructor closes it. The unnamed
    // bool only sets this overload apart from the one that takes a port.
    explicit Client(int fd, bool) : fd_(fd), connected_(true) {}
    ~Client() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return connected_; }
    // Reads up to n bytes within the time-out.
    std::vector<uint8_t> ReadBytes(size_t n, int timeoutMs = 1000) {
        std::vector<uint8_t> out;
        // Each wait gets the full time-out again. A time-out, a close or an error ends the loop,
        // and the bytes read so far are returned.
        while (out.size() < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) break;
            uint8_t buf[256];
            // Asks for no more than is still missing, so a frame right behind the greeting stays
            // in the socket for Read.
            ssize_t r = ::recv(fd_, buf, std::min(sizeof buf, n - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), buf, buf + r);
        }
        return out;
    }
    void Send(uint8_t kind, uint32_t command, uint32_t seq, uint32_t target, const std::vector<uint8_t>& payload) {
        w::FrameHeader h;
        h.kind = kind;
        h.command = command;
        h.sequence = seq;
        h.target = target;
        std::vector<uint8_t> out;
        w::AppendFrame(out, h, payload.data(), uint32_t(payload.size()));
        ASSERT_EQ(::send(fd_, out.data(), out.size(), MSG_NOSIGNAL), ssize_t(out.size()));
    }
    // Returns the next frame, or false on a time-out, a close or an error. The header and payload
    // are then left as they were.
    bool Read(w::FrameHeader& h, std::vector<uint8_t>& payload, int timeoutMs = 2000) {
        for (;;) {
            w::FrameView v;
            // Buffered bytes are tried before the socket: one recv can bring several frames, and
            // polling first would wait for data that is already here.
            if (reader_.Next(v) == w::Decode::kOk) {
                h = v.header;
                payload.assign(v.payload, v.payload + v.header.length);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            uint8_t* b = reader_.Reserve(65536);
            ssize_t n = ::recv(fd_, b, 65536, 0);
            if (n <= 0) return false;
            reader_.Commit(size_t(n));
        }
    }
    bool ClosedByPeer(int timeoutMs = 2000) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        uint8_t b;
        // Peeking leaves the byte in place. Only an orderly close with nothing left to read gives
        // 0; unread data or a reset gives false.
        return ::recv(fd_, &b, 1, MSG_PEEK) == 0;
    }
    int fd() const { return fd_; }
    // Closes with a reset, so that a peer blocked sending to this client fails at once.
    void Abort() {
        if (fd_ < 0) return;
        // Lingering switched on with a time of 0 makes close send a reset instead of the normal
        // shutdown.
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd_);
        // Keeps the destructor from closing the descriptor again.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    // Holds partial and surplus frames between calls of Read. ReadBytes goes past it, so raw bytes
    // have to be read before the first Read.
    w::FrameReader reader_;
};

// Builds the 160-byte login payload. The name starts at 8 and the password at 72, and at most 63
// bytes of each are copied, so a zero byte always ends the name before the password begins.
inline std::vector<uint8_t> LoginRecord(const std::string& user, const std::string& password) {
    std::vector<uint8_t> r(160, 0);
    w::PutU32(&r[0], 0x1201);
    std::memcpy(&r[8], user.data(), std::min<size_t>(user.size(), 63));
    std::memcpy(&r[72], password.data(), std::min<size_t>(password.size(), 63));
    return r;
}

// Logs in over a connected client; returns the reply header and payload.
inline void LogIn(Client& c, const std::string& user, const std::string& password, w::FrameHeader& h,
                  std::vector<uint8_t>& p) {
    ASSERT_EQ(c.ReadBytes(64).size(), 64u);
    // The tests check sequence 3 and node ID 5000 in replies and records, so these values cannot
    // change alone.
    c.Send(w::kRequest, 0x101, 3, 5000, LoginRecord(user, password));
    ASSERT_TRUE(c.Read(h, p));
}

}  // namespace devsim_testing
