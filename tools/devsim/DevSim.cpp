/*
 * Plays a network video device on the loopback interface, so that a client can be tested against
 * it and against faults set by the test. A listener thread accepts connections, and ConnectOut can
 * open one from the device's side. Both end in AddConnection, which starts a serving thread per
 * connection: greeting first, then a loop that cuts frames from the socket and passes them to
 * HandleFrame. That method records each frame, applies the test options, and hands the frame to
 * the stream server, the command table or the login code. Shared state is guarded by one device
 * lock, and sends by a lock per connection. Stop ends the listener, then the streams, then the
 * serving threads.
 */
#include "tools/devsim/DevSim.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimConfigDoc.h"
#include "tools/devsim/DevSimStream.h"

namespace devsim {

namespace w = brasko_wire;
using Clock = std::chrono::steady_clock;

uint32_t GreetingKindOf(Kind kind) {
    switch (kind) {
    case Kind::kRecorder: return 0;
    case Kind::kIPCamera: return 2;
    case Kind::kMobileRecorder: return 4;
    }
    return 0;
}

uint32_t DeviceTypeOf(Kind kind) { return w::DeviceTypeOfKind(GreetingKindOf(kind)); }

// An unknown word returns false and leaves kind as it was.
bool ParseKind(const std::string& text, Kind& kind) {
    if (text == "recorder" || text == "dvr") kind = Kind::kRecorder;
    else if (text == "ipc" || text == "camera") kind = Kind::kIPCamera;
    else if (text == "mobile") kind = Kind::kMobileRecorder;
    else return false;
    return true;
}

namespace {

bool IsLoopback(const std::string& address, in_addr& out) {
    if (inet_pton(AF_INET, address.c_str(), &out) != 1) return false;
    return (ntohl(out.s_addr) >> 24) == 127;
}

// send may take part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL turns a
// write to a closed peer into an error return, where SIGPIPE would end the process. A length of 0
// succeeds without a call.
bool SendAll(int fd, const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    while (n) {
        ssize_t s = ::send(fd, p, n, MSG_NOSIGNAL);
        if (s < 0 && errno == EINTR) continue;
        if (s <= 0) return false;
        p += s;
        n -= size_t(s);
    }
    return true;
}

}  // namespace

// Where both locks are needed, the device lock is taken first and a connection's sendLock second,
// as at the end of Serve. Code that holds a sendLock must therefore not take the device lock, or
// two threads could wait for each other.
struct Device::Impl {
    DeviceConfig config;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    int listenFd = -1;
    int wake[2] = {-1, -1};
    uint16_t port = 0;
    std::thread listener;
    std::atomic<bool> running{false};

    struct Conn {
        int fd = -1;
        // The index stays valid for the connection's life, because records only grows.
        size_t record = 0;  // index into records
        bool loggedIn = false;
        // Atomic, since the waiting loops and the stream tasks read it without a lock. Once set it
        // is not cleared: a dropped connection does not come back.
        std::atomic<bool> dropped{false};
        std::atomic<bool> closed{false};  // fd closed by the serving thread
        // Held across a send, which may block on a client that reads slowly: a drop and the
        // stream tasks' liveness check do without it.
        std::mutex sendLock;
        std::thread thread;
    };
    // Shared pointers let a sender keep using a connection it took from the list after
    // AddConnection has reaped it.
    std::vector<std::shared_ptr<Conn>> conns;
    // The history of all connections, kept after they close and after Stop, so a test can look at
    // it later.
    std::vector<ConnectionRecord> records;
    std::vector<uint32_t> unserved;  // requests answered "not served", in order
    std::vector<uint32_t> malformed; // requests refused as malformed here, in order
    std::set<uint32_t> asUnserved, asMalformed, unanswered;  // test options

    GreetingFault greetingFault = GreetingFault::kNone;
    uint32_t refuseCode = 0;
    // The number of logins still to refuse: above 0 it counts down, 0 refuses none, and a negative
    // value refuses until it is set again.
    int refuseTimes = 0;
    unsigned loginDelayMs = 0;
    bool loginNoReply = false;
    std::atomic<bool> stalled{false};
    uint32_t deviceNodeID = 0;

    void Serve(std::shared_ptr<Conn> c, bool autoReport);
    void AddConnection(int fd, bool autoReport);
    bool HandleFrame(Conn& c, const w::FrameView& f);
    void Reply(Conn& c, const w::FrameHeader& req, uint32_t status, const void* payload, uint32_t length);
    void ReportAfterLogin(Conn& c, uint32_t deviceID);
    std::string Description() const;
    mutable std::mutex descriptionLock;
    bool descriptionSet = false;
    std::string description;
    bool WaitWhileStalled(Conn& c);
    StreamLink LinkOf(Conn& c);

    // Answers to the non-stream commands; a reboot drops every connection and refuses new ones
    // until rebootUntil (steady clock, ms).
    std::unique_ptr<Commands> commands;
    std::atomic<int64_t> rebootUntil{0};
    std::atomic<unsigned> rebootDelayMs{500};
    void Reboot();
    void ShutDownAll();
    // The logged-in connections, taken under the device lock; sends go outside it.
    std::vector<std::shared_ptr<Conn>> LoggedIn();
    static void SendTo(Conn& c, const std::vector<uint8_t>& bytes);

    StreamServer streams;  // last: its tasks end before the connections go
};

void Device::Impl::Reboot() {
    // The time is set before the connections are cut. A client that reconnects the moment it is
    // dropped already finds the device rebooting.
    rebootUntil = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() +
                  rebootDelayMs;
    ShutDownAll();
}

// Under the device lock, which the serving thread holds when it closes a socket: the shutdown
// also ends a send blocked on a full socket.
void Device::Impl::ShutDownAll() {
    // The caller must not hold the device lock, which is not recursive. The socket is shut down
    // here and not closed: the close is left to the serving thread, so the descriptor's number
    // cannot be reused while that thread still polls it.
    std::lock_guard<std::mutex> g(lock);
    for (auto& c : conns) {
        c->dropped = true;
        if (c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
}

// A stream task's view of one connection.
StreamLink Device::Impl::LinkOf(Conn& c) {
    // A weak pointer, so a running stream task does not keep a finished connection in memory. If
    // the connection is not in the list, the pointer stays empty and both functions below return
    // false.
    std::weak_ptr<Conn> weak;
    {
        std::lock_guard<std::mutex> g(lock);
        for (auto& p : conns)
            if (p.get() == &c) weak = p;
    }
    StreamLink link;
    link.send = [this, weak](const std::vector<uint8_t>& frame) {
        std::shared_ptr<Conn> s = weak.lock();
        // The wait comes before the sendLock is taken, since a stall can last long and would block
        // replies and the closing of the socket. That is why the drop flag is tested again under
        // the lock.
        if (!s || !WaitWhileStalled(*s)) return false;
        std::lock_guard<std::mutex> g(s->sendLock);
        return s->fd >= 0 && !s->dropped && SendAll(s->fd, frame.data(), frame.size());
    };
    link.alive = [this, weak] {
        std::shared_ptr<Conn> s = weak.lock();
        return s && running && !s->closed && !s->dropped;
    };
    return link;
}

std::string Device::Impl::Description() const {
    {
        // A lock of its own guards the text. The flag, not the text, tells whether one was set, so
        // an empty description can be set too.
        std::lock_guard<std::mutex> g(descriptionLock);
        if (descriptionSet) return description;
    }
    return SelfDescriptionText(config);
}

void Device::Impl::Reply(Conn& c, const w::FrameHeader& req, uint32_t status, const void* payload,
                         uint32_t length) {
    // Starting from the request's header sends its command, sequence number and GUID back, by
    // which a client can match the answer. A failed send is not reported: the serving loop finds
    // the broken connection at its next read.
    w::FrameHeader h = req;
    h.kind = w::kReply;
    h.status = status;
    std::vector<uint8_t> out;
    w::AppendFrame(out, h, payload, length);
    std::lock_guard<std::mutex> g(c.sendLock);
    if (c.fd >= 0) SendAll(c.fd, out.data(), out.size());
}

// The notices a recorder sends after a login: one 0x90F of every channel's name, then one 0x915
// per channel.
void Device::Impl::ReportAfterLogin(Conn& c, uint32_t deviceID) {
    w::FrameHeader h;
    h.kind = w::kNotice;
    h.target = deviceID;
    std::vector<uint8_t> out;
    std::vector<uint8_t> names;
    for (const auto& n : commands->ChannelNames()) {
        if (n.first >= config.channels) continue;
        // One 44-byte record: the device ID in bytes 0-3, the channel number in byte 4, the name
        // from byte 8. A name of 36 bytes or more fills the rest (8 + 36 = 44) and has no closing
        // zero.
        uint8_t rec[44] = {};
        w::PutU32(rec, deviceID);
        rec[4] = n.first;
        std::memcpy(rec + 8, n.second.data(), n.second.size() < 36 ? n.second.size() : 36);
        names.insert(names.end(), rec, rec + 44);
    }
    if (!names.empty()) {
        h.command = 0x90F;
        w::AppendFrame(out, h, names.data(), uint32_t(names.size()));
    }
    const auto streams = ReportedStreams(config);
    h.command = 0x915;
    // The limit of 256 keeps the cast to uint8_t from wrapping, which would report channel 256 as
    // channel 0 again. Without stream descriptions no 0x915 is sent.
    for (unsigned n = 0; n < config.channels && n < 256 && !streams.empty(); ++n) {
        const std::string text = StreamInfoTextOfNumber(uint8_t(n), streams);
        w::AppendFrame(out, h, text.data(), uint32_t(text.size()));
    }
    // All notices go out under one hold of the lock, so no stream frame or reply lands between
    // them.
    std::lock_guard<std::mutex> g(c.sendLock);
    if (c.fd >= 0 && !out.empty()) SendAll(c.fd, out.data(), out.size());
}

// Blocks while the device is stalled; false when the connection should end.
bool Device::Impl::WaitWhileStalled(Conn& c) {
    while (stalled && running && !c.dropped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return running && !c.dropped;
}

// The checks run in a fixed order: unanswered, malformed, stream command, other command, and last
// the requests handled here. The first that applies ends the work. The result is true on each
// path, and Serve does not look at it.
bool Device::Impl::HandleFrame(Conn& c, const w::FrameView& f) {
    {
        std::lock_guard<std::mutex> g(lock);
        FrameRecord r;
        r.command = f.header.command;
        r.kind = f.header.kind;
        r.sequence = f.header.sequence;
        r.target = f.header.target;
        std::memcpy(r.guid, f.header.guid, 16);
        r.payload.assign(f.payload, f.payload + f.header.length);
        // Recorded before any handling, so even a frame that gets no answer shows up in Records. A
        // test may see the frame there before its reply has gone out.
        records[c.record].frames.push_back(std::move(r));
    }
    changed.notify_all();
    bool unservedOption = false, malformedOption = false;
    {
        std::lock_guard<std::mutex> g(lock);
        if (f.header.kind == w::kRequest && unanswered.count(f.header.command)) return true;
        unservedOption = asUnserved.count(f.header.command) != 0;
        malformedOption = asMalformed.count(f.header.command) != 0;
        if (malformedOption) malformed.push_back(f.header.command);
    }
    if (malformedOption) {
        // Just requests are answered. A frame of another kind is noted in the list and then
        // ignored.
        if (f.header.kind == w::kRequest) {
            uint8_t code[4];
            w::PutU32(code, 0x20000002u);
            Reply(c, f.header, 0x20000002u, code, 4);
        }
        return true;
    }
    if (StreamServer::IsStreamCommand(f.header.command) && !unservedOption) {
        streams.Handle(LinkOf(c), f.header, f.payload);
        return true;
    }
    {
        uint32_t status = 0;
        std::vector<uint8_t> body;
        bool silent = false, reboot = false;
        // With the unserved option set, the command skips the stream server and this table and
        // reaches the refusal further down. A false result from Handle lets the frame go on to the
        // checks below.
        if (!unservedOption && commands && commands->Handle(f.header.command, f.payload, f.header.length, status, body, silent, reboot)) {
            if (f.header.kind == w::kRequest && !silent) Reply(c, f.header, status, body.data(), uint32_t(body.size()));
            // After the reply, because Reboot shuts down this connection along with the others.
            if (reboot) Reboot();
            return true;
        }
    }
    if (f.header.kind != w::kRequest) return true;
    if (f.header.command == w::kCmdKeepalive) {
        Reply(c, f.header, 0, nullptr, 0);
        return true;
    }
    if (f.header.command != w::kCmdLogin) {
        // Commands of later versions are not served yet.
        {
            std::lock_guard<std::mutex> g(lock);
            unserved.push_back(f.header.command);
        }
        uint8_t code[4];
        w::PutU32(code, 0x20000002u);
        Reply(c, f.header, 0x20000002u, code, 4);
        return true;
    }
    uint32_t status = 0;
    bool noReply;
    unsigned delay;
    {
        std::lock_guard<std::mutex> g(lock);
        // The client names the device's node ID in its login. It is kept even when the login is
        // refused, and later serves as the target of the frames the device sends on its own.
        deviceNodeID = f.header.target;
        noReply = loginNoReply;
        delay = loginDelayMs;
        // The size is checked first, since the user name and the password are read at fixed
        // places: bytes 8-71 and 72-135.
        if (f.header.length != w::kLoginRecordSize) {
            status = 0x20000002u;
        } else if (refuseTimes != 0) {
            // Bit 31 marks a refusal sent without a code.
            status = refuseCode ? refuseCode : (0x20000002u | 0x80000000u);
            // With times set to 2, two logins are refused and the third is checked against the
            // accounts. A negative count is left alone and so never runs out.
            if (refuseTimes > 0) --refuseTimes;
        } else {
            // One byte longer than the field and filled with zeros, so a name of the full 64 bytes
            // still ends in a zero.
            char user[65] = {}, pass[65] = {};
            std::memcpy(user, f.payload + 8, 64);
            std::memcpy(pass, f.payload + 72, 64);
            // Stays in force when no account has the user's name. A name that matches gives either
            // success or the wrong-password code.
            status = kErrUnknownUser;
            for (const Account& a : config.accounts)
                if (a.user == user) status = a.password == pass ? 0 : kErrWrongPassword;
            // A device that reported in to the platform takes the platform's login as it comes.
            if (records[c.record].autoReport) status = 0;
            // 0 means no limit. With maxLogins at 2 and two connections logged in, a third gets
            // kErrConnectionLimit, and this holds for connections the device opened itself too.
            if (status == 0 && config.maxLogins) {
                size_t n = 0;
                for (auto& other : conns)
                    if (other->loggedIn) ++n;
                if (n >= config.maxLogins) status = kErrConnectionLimit;
            }
        }
    }
    // The request is recorded but the connection does not count as logged in, even when the
    // account was right.
    if (noReply) return true;
    // Waits without the device lock, so other connections go on meanwhile. The sleep is cut into 5
    // ms steps to let a stop or a drop end it early.
    if (delay) {
        const auto until = Clock::now() + std::chrono::milliseconds(delay);
        while (Clock::now() < until && running && !c.dropped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (status == 0) {
        // The answer is a zeroed block of fixed size with the device type at byte 4, followed by
        // the self-description text.
        std::vector<uint8_t> body(w::kLoginSuccessSize, 0);
        w::PutU32(body.data() + 4, DeviceTypeOf(config.kind));
        const std::string text = Description();
        body.insert(body.end(), text.begin(), text.end());
        {
            std::lock_guard<std::mutex> g(lock);
            // Set before the reply is sent, so a client that has its answer is already counted and
            // reached by SendFrame. A frame sent by the test at that moment can arrive ahead of
            // the reply.
            c.loggedIn = true;
            records[c.record].loggedIn = true;
        }
        changed.notify_all();
        Reply(c, f.header, 0, body.data(), uint32_t(body.size()));
        if (config.reportOnLogin) ReportAfterLogin(c, f.header.target);
    } else if (status & 0x80000000u) {
        // Bit 31 is a mark for this code alone and is taken off before sending: 0xA0000002 goes
        // out as status 0x20000002 with an empty payload.
        Reply(c, f.header, status & 0x7FFFFFFFu, nullptr, 0);
    } else {
        // Other refusals carry the code twice, in the header and as payload. The connection stays
        // open, so the client may try again.
        uint8_t code[4];
        w::PutU32(code, status);
        Reply(c, f.header, status, code, 4);
    }
    return true;
}

// Runs on the connection's own thread from greeting to close. This is the one place that closes an
// accepted connection's socket.
void Device::Impl::Serve(std::shared_ptr<Conn> c, bool) {
    GreetingFault fault;
    {
        std::lock_guard<std::mutex> g(lock);
        // Read once per connection, so a fault set later affects connections served after it.
        fault = greetingFault;
    }
    bool ok = true;
    if (config.serverMode) {
        // Read the client's greeting (5 s at most).
        std::vector<uint8_t> got;
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (got.size() < w::kGreetingSize && Clock::now() < until && running) {
            pollfd p{c->fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            uint8_t buf[w::kGreetingSize];
            // Asks for no more than the greeting still lacks. Frames the client sends right behind
            // it stay in the socket for the reader below.
            ssize_t n = ::recv(c->fd, buf, w::kGreetingSize - got.size(), 0);
            if (n <= 0) {
                ok = false;
                break;
            }
            got.insert(got.end(), buf, buf + n);
        }
        {
            std::lock_guard<std::mutex> g(lock);
            // Stored even when short or empty, so a test can see what arrived.
            records[c->record].greeting = got;
        }
        changed.notify_all();
    } else if (fault != GreetingFault::kMissing) {
        w::Greeting gr;
        gr.kind = GreetingKindOf(config.kind);
        gr.number = config.number;
        if (fault == GreetingFault::kWrongMagic) gr.magic = 0x6C696174;  // "tail"
        // Picks a kind that differs from the true one in each case: a camera (2) says 0, a
        // recorder (0) and a mobile recorder (4) say 2.
        if (fault == GreetingFault::kWrongKind) gr.kind = config.kind == Kind::kIPCamera ? 0 : 2;
        uint8_t buf[w::kGreetingSize];
        w::EncodeGreeting(gr, buf);
        const size_t n = fault == GreetingFault::kShort ? 40 : w::kGreetingSize;
        std::lock_guard<std::mutex> g(c->sendLock);
        ok = SendAll(c->fd, buf, n);
    }
    w::FrameReader reader;
    while (ok && running) {
        if (!WaitWhileStalled(*c)) break;
        // The 20 ms limit brings the loop back to its conditions, so a stop is noticed on a silent
        // connection.
        pollfd p{c->fd, POLLIN, 0};
        int pr = ::poll(&p, 1, 20);
        if (pr < 0 && errno != EINTR) break;
        if (pr <= 0) continue;
        // A stall may have begun during the poll. Leaving the data unread lets it pile up in the
        // socket, as with a device that hangs.
        if (stalled) continue;
        uint8_t* buf = reader.Reserve(65536);
        // Does not block if the socket turns out to be empty after all: that gives EAGAIN and
        // another round.
        ssize_t n = ::recv(c->fd, buf, 65536, MSG_DONTWAIT);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            break;
        }
        reader.Commit(size_t(n));
        w::FrameView f;
        // One read can bring several frames or part of one. The loop takes out the complete ones,
        // and a rest waits in the reader for more bytes.
        w::Decode dec;
        while ((dec = reader.Next(f)) == w::Decode::kOk) HandleFrame(*c, f);
        if (dec == w::Decode::kBad) break;  // a bad frame closes the connection
    }
    // The descriptor is closed and set to -1 under both locks, so code that holds either one sees
    // a descriptor that stays valid while it works.
    std::lock_guard<std::mutex> g(lock);
    {
        std::lock_guard<std::mutex> s(c->sendLock);
        if (c->fd >= 0) ::close(c->fd);
        c->fd = -1;
        c->closed = true;
    }
    c->loggedIn = false;
    records[c->record].closed = true;
    changed.notify_all();
}

void Device::Impl::AddConnection(int fd, bool autoReport) {
    int one = 1;
    // Sends small frames at once, where TCP would otherwise hold them back to join them.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_shared<Conn>();
    c->fd = fd;
    std::lock_guard<std::mutex> g(lock);
    // Finished connections are reaped here.
    for (auto it = conns.begin(); it != conns.end();) {
        // fd turns -1 under the device lock at the very end of Serve. As this thread now holds
        // that lock, the other has nothing left to wait for, and the join is short.
        if ((*it)->fd < 0 && (*it)->thread.joinable()) {
            (*it)->thread.join();
            it = conns.erase(it);
        } else {
            ++it;
        }
    }
    ConnectionRecord r;
    r.autoReport = autoReport;
    records.push_back(r);
    c->record = records.size() - 1;
    conns.push_back(c);
    // Started while the lock is held. Serve takes the same lock first, so it cannot go on, or
    // finish, before the record, the list entry and c->thread are in place.
    c->thread = std::thread([this, c, autoReport] { Serve(c, autoReport); });
    changed.notify_all();
}

Device::Device(const DeviceConfig& config) : d(new Impl) {
    d->config = config;
    d->commands.reset(new Commands(config));
    Commands* commands = d->commands.get();
    // Gives the stream server the recordings that Commands lists, so both work from the same data.
    // The plain pointer is enough because streams is destroyed before commands.
    d->streams.SetRecordingSource([commands](uint32_t, uint8_t number, uint8_t type, uint64_t start, uint64_t end) {
        std::vector<RecordSpan> spans;
        for (const RecordSegment& s : commands->RecordList(number, type, start, end)) spans.push_back({s.start, s.end});
        return spans;
    });
}

// The threads use Impl, so they must have ended before it is freed.
Device::~Device() { Stop(); }

bool Device::Start(uint16_t port) {
    if (d->running) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    // Lets a device start again on the same port while old connections to it are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 16) != 0 ||
        ::pipe2(d->wake, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t len = sizeof sa;
    // With port 0 the system picks a free one. Reading it back is how Port() can tell the caller
    // which.
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    d->port = ntohs(sa.sin_port);
    d->listenFd = fd;
    // Set before the listener starts, since the serving threads end as soon as they see it false.
    d->running = true;
    d->listener = std::thread([this] {
        for (;;) {
            pollfd p[2] = {{d->listenFd, POLLIN, 0}, {d->wake[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Looked at before the listening socket, so a stop wins over a client that is just
            // connecting.
            if (p[1].revents) return;
            int s = ::accept4(d->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            const int64_t now =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
            // The connection is accepted and closed at once, so the client sees it open and then
            // end.
            if (s >= 0 && now < d->rebootUntil) {
                ::close(s);  // still rebooting
                continue;
            }
            if (s >= 0) d->AddConnection(s, false);
        }
    });
    return true;
}

void Device::Stop() {
    // The exchange lets just one call shut down the listener. A later call still runs the rest,
    // which then finds little to do.
    const bool wasRunning = d->running.exchange(false);
    if (wasRunning) {
        if (::write(d->wake[1], "q", 1) < 0) {
        }
        // The join comes before the closes, because the thread polls these descriptors.
        if (d->listener.joinable()) d->listener.join();
        ::close(d->listenFd);
        ::close(d->wake[0]);
        ::close(d->wake[1]);
        d->listenFd = -1;
    }
    // The listener has ended, so it adds no more connections behind this. Cutting the sockets also
    // frees sends that are blocked, which the stream tasks and serving threads need to finish.
    Drop();
    d->streams.StopAll();
    std::vector<std::shared_ptr<Impl::Conn>> conns;
    {
        std::lock_guard<std::mutex> g(d->lock);
        // The list is taken out under the lock, and the joins happen without it: Serve needs the
        // lock for its last steps and would otherwise wait forever.
        conns.swap(d->conns);
    }
    for (auto& c : conns)
        if (c->thread.joinable()) c->thread.join();
}

uint16_t Device::Port() const { return d->port; }
StreamServer& Device::Streams() { return d->streams; }
Commands& Device::Requests() { return *d->commands; }
void Device::SetRebootDelay(unsigned milliseconds) { d->rebootDelayMs = milliseconds; }
const DeviceConfig& Device::Config() const { return d->config; }

void Device::SetGreetingFault(GreetingFault fault) {
    std::lock_guard<std::mutex> g(d->lock);
    d->greetingFault = fault;
}

// Code 0 refuses without a code in the payload, times 0 ends the refusals, and a negative count
// has no end.
void Device::RefuseLogins(uint32_t code, int times) {
    std::lock_guard<std::mutex> g(d->lock);
    d->refuseCode = code;
    d->refuseTimes = times;
}

void Device::SetLoginDelay(unsigned milliseconds) {
    std::lock_guard<std::mutex> g(d->lock);
    d->loginDelayMs = milliseconds;
}

void Device::SetLoginNoReply(bool on) {
    std::lock_guard<std::mutex> g(d->lock);
    d->loginNoReply = on;
}

// The listener keeps running, so clients can connect again right away.
void Device::Drop() { d->ShutDownAll(); }

void Device::Stall(bool on) { d->stalled = on; }

bool Device::ConnectOut(const std::string& address, uint16_t port) {
    in_addr a{};
    if (!d->running || !IsLoopback(address, a)) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr = a;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return false;
    }
    // The connection is marked as opened by the device, so a login on it is accepted without a
    // matching account, unless refusals or the login limit apply.
    d->AddConnection(fd, true);
    return true;
}

void Device::SendFrame(uint8_t kind, uint32_t command, const uint8_t guid[16], const void* payload, uint32_t length) {
    w::FrameHeader h;
    h.kind = kind;
    h.command = command;
    // A null guid leaves the header's default in place.
    if (guid) std::memcpy(h.guid, guid, 16);
    h.target = DeviceNodeID();
    std::vector<uint8_t> out;
    w::AppendFrame(out, h, payload, length);
    // The list is copied first and the device lock released, because each send may block on a slow
    // client.
    for (auto& c : d->LoggedIn()) Impl::SendTo(*c, out);
}

void Device::SendNotices(uint32_t command, const uint8_t* payloads, uint32_t length, size_t count) {
    w::FrameHeader h;
    h.kind = w::kNotice;
    h.command = command;
    h.target = DeviceNodeID();
    std::vector<uint8_t> out;
    // The payloads lie back to back and all have the same length: with a length of 16, the third
    // starts at byte 32. All frames go into one buffer, which each connection gets in one piece.
    for (size_t i = 0; i < count; ++i)
        w::AppendFrame(out, h, payloads + i * length, length);
    for (auto& c : d->LoggedIn()) Impl::SendTo(*c, out);
}

std::vector<std::shared_ptr<Device::Impl::Conn>> Device::Impl::LoggedIn() {
    std::vector<std::shared_ptr<Conn>> out;
    std::lock_guard<std::mutex> g(lock);
    for (auto& c : conns)
        if (c->loggedIn) out.push_back(c);
    return out;
}

// The serving thread closes the socket under the send lock.
void Device::Impl::SendTo(Conn& c, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> s(c.sendLock);
    if (c.fd >= 0 && !c.dropped) SendAll(c.fd, bytes.data(), bytes.size());
}

// Returns a copy, so the caller can read it while connections go on.
std::vector<ConnectionRecord> Device::Records() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->records;
}

std::vector<uint32_t> Device::Unserved() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->unserved;
}

std::vector<uint32_t> Device::Malformed() const {
    // Joins three lists: this class's, the command table's and the stream server's. The order
    // holds within each list, not across them.
    std::vector<uint32_t> out;
    {
        std::lock_guard<std::mutex> g(d->lock);
        out = d->malformed;
    }
    if (d->commands) {
        const std::vector<uint32_t> more = d->commands->Malformed();
        out.insert(out.end(), more.begin(), more.end());
    }
    const std::vector<uint32_t> streams = d->streams.Malformed();
    out.insert(out.end(), streams.begin(), streams.end());
    return out;
}

void Device::AnswerAsUnserved(uint32_t command) {
    std::lock_guard<std::mutex> g(d->lock);
    d->asUnserved.insert(command);
}

void Device::RefuseAsMalformed(uint32_t command) {
    std::lock_guard<std::mutex> g(d->lock);
    d->asMalformed.insert(command);
}

// Applies to requests. They are still recorded, so a test can see that they came.
void Device::LeaveUnanswered(uint32_t command) {
    std::lock_guard<std::mutex> g(d->lock);
    d->unanswered.insert(command);
}

size_t Device::OpenConnections() const {
    std::lock_guard<std::mutex> g(d->lock);
    size_t n = 0;
    for (auto& r : d->records)
        if (!r.closed) ++n;
    return n;
}

size_t Device::LoggedInConnections() const {
    std::lock_guard<std::mutex> g(d->lock);
    size_t n = 0;
    for (auto& c : d->conns)
        if (c->loggedIn) ++n;
    return n;
}

uint32_t Device::DeviceNodeID() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->deviceNodeID;
}

bool Device::WaitFor(const std::function<bool(const std::vector<ConnectionRecord>&)>& pred, unsigned timeoutMs) const {
    std::unique_lock<std::mutex> g(d->lock);
    // pred runs with the device lock held, so it must look at the records it is given and not call
    // Device methods that take the lock. On a timeout the result is what pred returns at that
    // moment.
    return d->changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return pred(d->records); });
}

std::string Device::SelfDescription() const { return d->Description(); }

// Used by logins answered from now on. A client that is already logged in is not told.
void Device::SetSelfDescription(const std::string& bytes) {
    std::lock_guard<std::mutex> g(d->descriptionLock);
    d->description = bytes;
    d->descriptionSet = true;
}

}  // namespace devsim
