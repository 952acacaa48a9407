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

// A preset or cruise of a channel.
struct PtzEntry {
    uint32_t index = 0;
    std::string name;
};

struct PtzRecord {
    uint32_t command = 0;
    std::vector<uint8_t> payload;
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
    void ResetConfig();
    bool AlarmOut(unsigned index) const;
    std::vector<uint16_t> Time() const;
    std::vector<uint32_t> Colour(uint32_t channelID) const;
    std::vector<PtzRecord> PtzCommands() const;
    void SetRecordSegments(uint8_t channelNumber, const std::vector<RecordSegment>& segments);
    void SetLogEntries(const std::vector<LogEntry>& entries);
    void SetChannelNodeID(uint8_t channelNumber, uint32_t nodeID);
    uint32_t ChannelNodeID(uint8_t channelNumber) const;
    unsigned RebootCount() const;
    unsigned RestoreCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Notices on command, to every logged-in connection of the device.
// 0x90F: 44-byte records {u32 device node ID, u8 channel number, 3 zero bytes, 36-byte name}.
void SendChannelNames(Device& device, uint32_t deviceID, const std::vector<std::pair<uint8_t, std::string>>& names);
// 0x915: the XML text as it is.
void SendStreamInfo(Device& device, const std::string& xml);
// The stream-information text of a channel: ID, then one ITEM per stream with RES and RATE.
std::string StreamInfoText(uint32_t channelID, const std::vector<std::pair<std::string, unsigned>>& streams);
// 0xA01: kind 1 motion, 2 sensor, 3 video loss; index of the channel or input.
void SendAlarm(Device& device, uint32_t value, uint8_t kind, uint8_t index, uint8_t state);
// 0xA04: channel node ID and state.
void SendRecordState(Device& device, uint32_t channelID, uint8_t state);

// Default record list of a channel: a day of schedule recording from `dayStart` with motion and
// sensor segments inside it.
std::vector<RecordSegment> DefaultRecordDay(uint64_t dayStart);

}  // namespace devsim
