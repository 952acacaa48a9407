// The simulated device's answers to the non-stream commands (configuration, disks, logs, time,
// alarm outputs, PTZ, colour, record search, reboot, restore) and the notices it sends on command.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

class Device;
struct DeviceConfig;

// One recorded segment of a channel: record-type bits (0x1 manual, 0x2 schedule, 0x4 motion,
// 0x8 sensor), start and end in seconds since 1970.
struct RecordSegment {
    uint16_t type = 0;
    uint64_t start = 0;
    uint64_t end = 0;
};

// One device log entry (92-byte record: type code, time, IPv4 address, user name).
struct LogEntry {
    uint32_t type = 0;
    uint32_t time = 0;
    uint8_t address[4] = {};
    std::string user;
};

// A preset or cruise of a channel. The name goes into its 36-byte field as given (36 bytes leave
// no NUL); a node ID of 0 writes the channel's own into the record.
struct PtzEntry {
    uint32_t index = 0;
    std::string name;
    uint32_t nodeID = 0;
};

struct PtzRecord {
    uint32_t command = 0;
    std::vector<uint8_t> payload;
};

// Faults of the configuration answer (0x903).
enum class ConfigReplyFault {
    kNone,
    kTrailingBytes,  // bytes after the root's closing tag
    kComments,       // comments between the elements
    kOutOfOrder,     // the root's children in reverse order
    kNotXml,         // a text cut in the middle
};

class Commands {
public:
    explicit Commands(const DeviceConfig& config);
    ~Commands();
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // One request. False when it is none of these commands. Otherwise `reply` and `status` are the
    // answer, `noReply` asks for none and `reboot` asks the device to drop its connections.
    bool Handle(uint32_t command, const uint8_t* payload, uint32_t length, uint32_t& status,
                std::vector<uint8_t>& reply, bool& noReply, bool& reboot);

    // Faults: the next `times` requests of `command` (negative: always) are refused with `code`,
    // the failure payload holding `payloadLength` bytes of it (4; 0 or 2: a reply without a code).
    void Refuse(uint32_t command, uint32_t code, int times, unsigned payloadLength = 4);
    void SetNoReply(uint32_t command, bool on);

    // State and its seeds.
    std::string ConfigDocument() const;
    // Replaces the kept document; false when the text is not XML.
    bool SetConfigDocument(const std::string& text);
    // The next `times` answers of 0x903 (negative: all) carry the fault.
    void SetConfigReplyFault(ConfigReplyFault fault, int times);
    void ResetConfig();
    bool AlarmOut(unsigned index) const;
    std::vector<uint16_t> Time() const;
    std::vector<uint32_t> Colour(uint32_t channelID) const;
    std::vector<PtzRecord> PtzCommands() const;
    // The preset and cruise lists of a channel (by its node ID), in the order of the answer. A
    // channel whose cruises were never set answers with "cruise 1".
    void SetPresets(uint32_t channelID, const std::vector<PtzEntry>& entries);
    void SetCruises(uint32_t channelID, const std::vector<PtzEntry>& entries);
    std::vector<PtzEntry> Presets(uint32_t channelID) const;
    void SetRecordSegments(uint8_t channelNumber, const std::vector<RecordSegment>& segments);
    // The recordings of a channel of the mask's types (0: all) that touch [start, end]: its list,
    // else (while no list was set) the default list of every local day the range touches.
    std::vector<RecordSegment> RecordList(uint8_t channelNumber, uint8_t mask, uint64_t start, uint64_t end);
    // The search reply of a channel as these bytes, whatever its list (short replies, trailing
    // bytes, records outside the day).
    void SetRecordReply(uint8_t channelNumber, const std::vector<uint8_t>& bytes);
    void SetLogEntries(const std::vector<LogEntry>& entries);
    // The 0x90D answer as these bytes (any disks, bytes after the root, or no XML at all).
    void SetDiskReply(const std::string& bytes);
    // The channels' names as the configuration document holds them, by channel number.
    std::vector<std::pair<uint8_t, std::string>> ChannelNames() const;
    // Renames a channel in the document, as a save of its name does; false for no such channel.
    bool SetChannelName(uint8_t channelNumber, const std::string& name);
    void SetChannelNodeID(uint8_t channelNumber, uint32_t nodeID);
    uint32_t ChannelNodeID(uint8_t channelNumber) const;
    unsigned RebootCount() const;
    unsigned RestoreCount() const;
    // The commands of requests refused as malformed (a length or a body the command does not take).
    std::vector<uint32_t> Malformed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Notices on command, to every logged-in connection of the device.
// 0x90F: 44-byte records {u32 device node ID, u8 channel number, 3 zero bytes, 36-byte name}.
void SendChannelNames(Device& device, uint32_t deviceID, const std::vector<std::pair<uint8_t, std::string>>& names);
// 0x915: the XML text as it is.
void SendStreamInfo(Device& device, const std::string& xml);
// The stream-information text of a channel: ID, then one ITEM per stream with the attributes RES
// and RATE.
std::string StreamInfoText(uint32_t channelID, const std::vector<std::pair<std::string, unsigned>>& streams);
// The same text naming the channel by its number on the device (CHANNEL_NUM), for a device that
// does not know the client's node IDs.
std::string StreamInfoTextOfNumber(uint8_t channelNumber, const std::vector<std::pair<std::string, unsigned>>& streams);
// The streams a channel of the device offers (RES, RATE): the main clip's first, then the sub
// clip's for each further stream.
std::vector<std::pair<std::string, unsigned>> ReportedStreams(const DeviceConfig& config);
// 0xA01: kind 1 motion, 2 sensor, 3 video loss; index of the channel or input.
void SendAlarm(Device& device, uint32_t value, uint8_t kind, uint8_t index, uint8_t state);

// A flood of 0xA01 notices from a thread: `perSecond` notices (at most 100,000) paced on the
// monotonic clock in 1 ms slices, the notices due in a slice sent in one write. Notice n goes to
// source n % sources and alternates per source, on first. `count` 0 sends until stopped.
struct AlarmSource {
    uint8_t kind = 1;  // 1 motion, 2 sensor, 3 video loss
    uint8_t index = 0; // channel or input
};
class AlarmStorm {
public:
    AlarmStorm(Device& device, std::vector<AlarmSource> sources, unsigned perSecond, uint64_t count = 0);
    // Stops the thread.
    ~AlarmStorm();
    AlarmStorm(const AlarmStorm&) = delete;
    AlarmStorm& operator=(const AlarmStorm&) = delete;

    void Start();
    void Stop();
    // Waits until the count has been sent (at most timeoutMs); true when it was.
    bool Wait(unsigned timeoutMs);
    uint64_t Sent() const;
    // The state last sent for source i (0 before any).
    uint8_t LastState(size_t i) const;
    // Slices of the pacing in which something was sent.
    uint64_t Writes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// 0xA04: channel node ID and state.
void SendRecordState(Device& device, uint32_t channelID, uint8_t state);

// Default record list of a channel: a day of schedule recording from `dayStart` with motion and
// sensor segments inside it.
std::vector<RecordSegment> DefaultRecordDay(uint64_t dayStart);
// The default lists of every local day (the process's time zone) that [start, end] touches.
std::vector<RecordSegment> DefaultRecordDays(uint64_t start, uint64_t end);

}  // namespace devsim
