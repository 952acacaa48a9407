// The simulated device: a real peer of the wire protocol (docs/wire-protocol.md) on loopback.
// One Device listens on its own 127.0.0.1 port, sends the greeting, answers logins and
// keepalives, can connect in by itself (auto report), can drop or stall its connections, and
// records everything it receives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

class StreamServer;
class Commands;

enum class Kind { kRecorder, kIPCamera, kMobileRecorder };

// Greeting kind (0, 2, 4) and success-record device type (0x102, 0x103, 0x104) of a kind.
uint32_t GreetingKindOf(Kind kind);
uint32_t DeviceTypeOf(Kind kind);
bool ParseKind(const std::string& text, Kind& kind);

struct Account {
    std::string user;
    std::string password;
};

enum class GreetingFault { kNone, kWrongMagic, kWrongKind, kShort, kMissing };

struct DeviceConfig {
    Kind kind = Kind::kRecorder;
    uint32_t number = 0;  // device number, sent in the greeting (auto report)
    unsigned channels = 4;
    unsigned sensors = 4;
    unsigned alarmOuts = 1;
    unsigned streams = 2;
    std::vector<Account> accounts;  // no built-in account: without one every login is refused
    unsigned maxLogins = 0;         // logged-in connections at once; 0: no limit
    bool serverMode = false;        // read and record the client greeting instead of sending one
    // After every login, on that connection, what a recorder reports by itself: its channels'
    // names (0x90F, from the configuration document) and each channel's streams (0x915, the
    // channel named by its number).
    bool reportOnLogin = true;
};

// Error codes a device refuses a login with.
constexpr uint32_t kErrConnectionLimit = 0x20000021u;
constexpr uint32_t kErrUnknownUser = 0x20000023u;
constexpr uint32_t kErrWrongPassword = 0x20000024u;

struct FrameRecord {
    uint32_t command = 0;
    uint8_t kind = 0;
    uint32_t sequence = 0;
    uint32_t target = 0;
    uint8_t guid[16] = {};
    std::vector<uint8_t> payload;
};

struct ConnectionRecord {
    bool autoReport = false;        // the device opened this connection
    std::vector<uint8_t> greeting;  // server mode: the greeting the client sent
    std::vector<FrameRecord> frames;
    bool loggedIn = false;
    bool closed = false;
};

class Device {
public:
    explicit Device(const DeviceConfig& config);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Listens on 127.0.0.1:port (0: the system picks one). False when the port cannot be opened.
    bool Start(uint16_t port = 0);
    // Closes the listener and every connection.
    void Stop();
    uint16_t Port() const;
    const DeviceConfig& Config() const;

    // Faults. A login refusal applies to the next `times` logins (negative: always); code 0
    // refuses without a code.
    void SetGreetingFault(GreetingFault fault);
    void RefuseLogins(uint32_t code, int times);
    void SetLoginDelay(unsigned milliseconds);
    void SetLoginNoReply(bool on);
    // Closes every open connection.
    void Drop();
    // Stall: connections stay open and go silent (nothing read, nothing sent) until resumed.
    void Stall(bool on);

    // Connects in by itself to a loopback address and serves its login over that socket; the
    // login on such a connection is accepted without an account.
    bool ConnectOut(const std::string& address = "127.0.0.1", uint16_t port = 2009);

    // Sends one frame on every logged-in connection (kind as on the wire).
    void SendFrame(uint8_t kind, uint32_t command, const uint8_t guid[16], const void* payload, uint32_t length);
    // Sends `count` notices of `command`, each of `length` bytes from `payloads` in turn, in one
    // write per logged-in connection.
    void SendNotices(uint32_t command, const uint8_t* payloads, uint32_t length, size_t count);

    // Everything received, per connection in order of arrival.
    std::vector<ConnectionRecord> Records() const;
    // The commands of requests it does not serve (answered 0x20000002), in order of arrival.
    std::vector<uint32_t> Unserved() const;
    // The commands of requests it refused as malformed (a length or a body the command does not
    // take): those of the commands, then those of the streams.
    std::vector<uint32_t> Malformed() const;
    // Test options: every later request of `command` is answered as one the device does not
    // serve, or refused as malformed, whatever it holds.
    void AnswerAsUnserved(uint32_t command);
    void RefuseAsMalformed(uint32_t command);
    // Test option: every later request of `command` is recorded and never answered (a device
    // that takes a stream start and goes silent on it, its connection alive).
    void LeaveUnanswered(uint32_t command);
    size_t OpenConnections() const;
    size_t LoggedInConnections() const;
    // Node ID learnt from the target of the last login frame.
    uint32_t DeviceNodeID() const;
    // Waits until `pred` holds over the records, at most `timeoutMs`. Returns whether it held.
    bool WaitFor(const std::function<bool(const std::vector<ConnectionRecord>&)>& pred, unsigned timeoutMs) const;

    // Live, talk, playback and backup streaming (tools/devsim/DevSimStream.h).
    StreamServer& Streams();
    // Configuration, disks, logs, time, alarm outputs, PTZ, colour, record search, reboot and
    // restore (tools/devsim/DevSimCommands.h).
    Commands& Requests();
    // How long a reboot refuses new connections (default 500 ms).
    void SetRebootDelay(unsigned milliseconds);

    // The self-description sent after the 108-byte success record.
    std::string SelfDescription() const;
    // These bytes in place of the generated self-description, from the next login on.
    void SetSelfDescription(const std::string& bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace devsim
