/*
 * Answers a device's non-streaming requests from state held in memory, and builds the notices a
 * device sends by itself. A request enters through Handle, which holds one lock throughout, checks
 * for a silenced command, then for a pending refusal, and then serves the command, leaving status,
 * payload and flags for its caller to act on. The setters change what later requests are answered
 * from, and the getters return copies of what requests left behind, both under the same lock. The
 * free functions at the end need none of this state: they generate default recordings and stream
 * lists, or pack a notice and pass it to the Device.
 */
#include "tools/devsim/DevSimCommands.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <set>
#include <thread>
#include <sstream>

#include "platform/brasko/WireCodec.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimConfigDoc.h"

namespace devsim {

namespace w = brasko_wire;

namespace {

// Also the status for a malformed request, and for a refusal set up with code 0.
constexpr uint32_t kErrNoReply = 0x20000002u;
constexpr uint32_t kErrBadIndex = 0x2000001Fu;

// Raw format adds no indentation or line breaks, so the text holds just what is in the tree.
std::string Text(const pugi::xml_document& doc) {
    std::ostringstream s;
    doc.save(s, "", pugi::format_raw | pugi::format_no_declaration);
    return s.str();
}

// A name of the field's full size fills it without a terminator, as the records allow.
void PutName(uint8_t* field, size_t size, const std::string& name) {
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), name.size() < size ? name.size() : size);
}

}  // namespace

// The lock guards everything here after construction. The methods of this struct do not take it
// themselves; their callers hold it, and the mutex is not recursive.
struct Commands::Impl {
    DeviceConfig config;
    mutable std::mutex lock;
    pugi::xml_document doc;
    // times counts down to 0, where the entry stays but has no effect; a negative value never runs
    // out. payloadLength is how many bytes of the code go into the reply.
    struct Refusal {
        uint32_t code = 0;
        int times = 0;
        unsigned payloadLength = 4;
    };
    std::map<uint32_t, Refusal> refusals;
    std::set<uint32_t> noReply;
    std::vector<uint32_t> malformed;
    std::vector<bool> alarmOuts;
    std::vector<uint16_t> time = std::vector<uint16_t>(6, 0);
    std::map<uint32_t, std::vector<uint32_t>> colours;
    std::vector<PtzRecord> ptz;
    std::map<uint32_t, std::vector<PtzEntry>> presets;  // by channel node ID
    std::map<uint32_t, std::vector<PtzEntry>> cruises;
    std::map<uint8_t, std::vector<RecordSegment>> segments;
    // Once segments have been set for one channel, a channel without its own entry has no
    // recordings instead of the default days.
    bool segmentsSet = false;
    std::map<uint8_t, std::vector<uint8_t>> rawReplies;
    std::vector<LogEntry> logs;
    std::map<uint8_t, uint32_t> channelIDs;
    unsigned reboots = 0;
    unsigned restores = 0;
    bool diskReplySet = false;
    std::string diskReply;
    ConfigReplyFault replyFault = ConfigReplyFault::kNone;
    int replyFaultTimes = 0;

    void BuildDocument();
    // A zero ID is ignored, so a request that does not know the node ID cannot erase one learnt
    // earlier. A later non-zero ID replaces it.
    void Learn(uint32_t channelID, uint8_t number) {
        if (channelID) channelIDs[number] = channelID;
    }
    // The caller holds the lock.
    std::vector<RecordSegment> RecordList(uint8_t number, uint8_t mask, uint64_t start, uint64_t end) const {
        std::vector<RecordSegment> list;
        auto it = segments.find(number);
        if (it != segments.end())
            list = it->second;
        else if (!segmentsSet && number < config.channels)
            list = DefaultRecordDays(start, end);
        std::vector<RecordSegment> out;
        for (const RecordSegment& s : list) {
            // A mask of 0 lets every type through; otherwise one shared bit is enough.
            if (mask && !(s.type & mask)) continue;
            // Both ends are inclusive and a segment is kept whole, not clipped: for the range 100
            // to 200, a segment 50 to 100 stays and one from 201 on is dropped.
            if (s.end < start || s.start > end) continue;
            out.push_back(s);
        }
        return out;
    }
    uint8_t NumberOf(uint32_t channelID) const {
        for (auto& kv : channelIDs)
            if (kv.second == channelID) return kv.first;
        return 0xFF;
    }
    void GetConfig(const uint8_t* payload, uint32_t length, std::vector<uint8_t>& reply);
    bool SaveConfig(const uint8_t* payload, uint32_t length);
};

// Discards every saved change and regenerates the document from the configuration. Construction,
// the restore command and ResetConfig share it, so they arrive at the same defaults.
void Commands::Impl::BuildDocument() {
    doc.reset();
    doc.load_string(DefaultConfigText(config).c_str());
}

void Commands::Impl::GetConfig(const uint8_t* payload, uint32_t length, std::vector<uint8_t>& reply) {
    pugi::xml_document req;
    req.load_buffer(payload, length, pugi::parse_default & ~pugi::parse_doctype);
    pugi::xml_document out;
    AnswerConfig(doc, req, out);
    ConfigReplyFault fault = ConfigReplyFault::kNone;
    // A positive count is used up by one per configuration reply; a negative one keeps the fault
    // on.
    if (replyFaultTimes != 0) {
        fault = replyFault;
        if (replyFaultTimes > 0) --replyFaultTimes;
    }
    pugi::xml_node root = out.document_element();
    if (fault == ConfigReplyFault::kComments) {
        // Each comment goes in before the current element, behind the walk, so the loop does not
        // meet its own insertions.
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element) root.insert_child_before(pugi::node_comment, n).set_value(" item ");
    } else if (fault == ConfigReplyFault::kOutOfOrder) {
        // The counts go last, the items in reverse.
        std::vector<pugi::xml_node> children;
        // The children are collected first because moving nodes while walking them would upset the
        // walk. Prepending each in turn reverses them: a, b, c becomes c, b, a.
        for (pugi::xml_node n : root.children()) children.push_back(n);
        for (pugi::xml_node n : children) root.prepend_move(n);
    }
    // The two remaining faults damage the text itself, so they have to come after the tree is
    // written out.
    std::string text = Text(out);
    if (fault == ConfigReplyFault::kTrailingBytes) text += "\r\n<tail/>junk after the root";
    if (fault == ConfigReplyFault::kNotXml) text = text.substr(0, text.size() / 2);
    reply.assign(text.begin(), text.end());
}

// The bytes are parsed into a separate document first, so unparsable input leaves the current one
// untouched. What parses is merged in, not swapped in. False makes Handle answer the request as
// malformed.
bool Commands::Impl::SaveConfig(const uint8_t* payload, uint32_t length) {
    pugi::xml_document saved;
    if (!saved.load_buffer(payload, length, pugi::parse_default & ~pugi::parse_doctype)) return false;
    return MergeConfig(doc, saved);
}

Commands::Commands(const DeviceConfig& config) : d(new Impl) {
    d->config = config;
    d->alarmOuts.assign(config.alarmOuts, false);
    d->BuildDocument();
    LogEntry boot;
    boot.type = 0x10 | 1;
    boot.time = 1700000000;
    boot.user = "admin";
    const uint8_t lo[4] = {127, 0, 0, 1};
    std::memcpy(boot.address, lo, 4);
    d->logs.push_back(boot);
    // The same variable is reused, so the second entry keeps the user and address of the first and
    // comes one hour later.
    boot.type = 0x20 | 2;
    boot.time = 1700003600;
    d->logs.push_back(boot);
}

Commands::~Commands() {}

// Returns false for a command that is not served here, with the outputs untouched. True means
// handled, which includes refused, malformed and deliberately unanswered requests; the caller
// tells these apart by status and noReply.
bool Commands::Handle(uint32_t command, const uint8_t* payload, uint32_t length, uint32_t& status,
                      std::vector<uint8_t>& reply, bool& noReply, bool& reboot) {
    // This set must match the cases of the switch: a command added just to the switch is turned
    // away before reaching it.
    static const std::set<uint32_t> mine = {0x403, 0x801, 0x903, 0x904, 0x908, 0x909, 0x90D, 0x913, 0x914,
                                            0xB01, 0xB02, 0xB03, 0xB04, 0xD01, 0xD02};
    if (!mine.count(command)) return false;
    status = 0;
    reply.clear();
    noReply = false;
    reboot = false;
    std::lock_guard<std::mutex> g(d->lock);
    // Silence is checked before refusals, so an unanswered request does not use up a refusal.
    if (d->noReply.count(command)) {
        noReply = true;
        return true;
    }
    // A refusal applies before the payload is looked at, so a refused request is not recorded as
    // malformed whatever it holds.
    auto refusal = d->refusals.find(command);
    if (refusal != d->refusals.end() && refusal->second.times != 0) {
        Impl::Refusal& r = refusal->second;
        if (r.times > 0) --r.times;
        status = r.code ? r.code : kErrNoReply;
        uint8_t code[4];
        w::PutU32(code, r.code);
        // The payload carries the code as it was set, cut to at most 4 bytes. With code 0 and
        // length 4, the status is 0x20000002 while the payload is four zero bytes; length 0 gives
        // an empty payload.
        const unsigned n = r.payloadLength > 4 ? 4 : r.payloadLength;
        reply.assign(code, code + n);
        return true;
    }
    auto fail = [&](uint32_t code) {
        status = code;
        reply.resize(4);
        w::PutU32(reply.data(), code);
        return true;
    };
    auto malformed = [&] {
        d->malformed.push_back(command);
        return fail(kErrNoReply);
    };
    switch (command) {
    case 0x903:
        d->GetConfig(payload, length, reply);
        return true;
    case 0x904:
        return d->SaveConfig(payload, length) ? true : malformed();
    case 0x909:
        // Just the configuration document goes back to its defaults; presets, colours, alarm
        // outputs, time and logs keep their values.
        d->BuildDocument();
        ++d->restores;
        return true;
    case 0x908:
        ++d->reboots;
        // Nothing restarts here: the flag hands the reboot to the caller.
        reboot = true;
        return true;
    case 0x90D: {
        // The separate flag lets an empty byte string be a valid replacement reply.
        if (d->diskReplySet) {
            reply.assign(d->diskReply.begin(), d->diskReply.end());
            return true;
        }
        pugi::xml_document out;
        pugi::xml_node root = out.append_child("device_disk_info");
        for (int i = 0; i < 2; ++i) {
            pugi::xml_node disk = root.append_child("disk_info");
            disk.append_attribute("type") = "0";
            disk.append_attribute("totalspace_m") = i ? "953869" : "1907729";
            disk.append_attribute("freespace_m") = i ? "120000" : "512000";
            disk.append_attribute("status") = "0";
            disk.append_attribute("property") = "0";
            disk.append_attribute("ownedby") = "0";
        }
        const std::string text = Text(out);
        reply.assign(text.begin(), text.end());
        return true;
    }
    case 0x403: {
        if (length < 24) return malformed();
        const uint32_t start = w::GetU32(payload + 4), end = w::GetU32(payload + 8);
        for (const LogEntry& e : d->logs) {
            // Both ends of the time range are included. A range that matches nothing gives an
            // empty reply with status 0.
            if (e.time < start || e.time > end) continue;
            uint8_t rec[92] = {};
            w::PutU32(rec, e.type);
            w::PutU32(rec + 4, e.time);
            std::memcpy(rec + 24, e.address, 4);
            // The user field takes the last 64 of the record's 92 bytes, from offset 28. A name of
            // 64 bytes or more fills it with no terminator.
            std::memcpy(rec + 28, e.user.data(), e.user.size() < 64 ? e.user.size() : 64);
            reply.insert(reply.end(), rec, rec + 92);
        }
        return true;
    }
    case 0x914:
        if (length != 12) return malformed();
        for (int i = 0; i < 6; ++i) d->time[i] = w::GetU16(payload + 2 * i);
        return true;
    case 0x913: {
        // Unlike the other commands, a wrong length is recorded but still answered with status 0
        // and no payload.
        if (length != 24) {
            d->malformed.push_back(command);
            return true;
        }
        const uint32_t ch = w::GetU32(payload);
        d->Learn(ch, payload[4]);
        d->colours[ch] = {w::GetU32(payload + 8), w::GetU32(payload + 12), w::GetU32(payload + 16),
                          w::GetU32(payload + 20)};
        return true;
    }
    case 0xD01:
    case 0xD02: {
        if (length != 4) return malformed();
        const uint32_t index = w::GetU32(payload);
        // An index past the configured outputs is a well-formed request with a bad value, so it
        // gets its own code and is not recorded as malformed. With one output, index 0 passes and
        // index 1 fails.
        if (index >= d->alarmOuts.size()) return fail(kErrBadIndex);
        d->alarmOuts[index] = command == 0xD01;
        return true;
    }
    case 0xB01:
    case 0xB02: {
        if (length != 20) return malformed();
        PtzRecord r;
        r.command = command;
        r.payload.assign(payload, payload + length);
        // Each request of the right length is recorded, whatever operation it asks for, and the
        // channel's node ID is learnt from it.
        d->ptz.push_back(r);
        const uint32_t ch = w::GetU32(payload + 8);
        d->Learn(ch, payload[16]);
        // Preset store: the preset is value2, the first word (value1 carries the speed).
        if (command == 0xB02 && w::GetU32(payload + 12) == 103) {
            const uint32_t index = w::GetU32(payload);
            std::vector<PtzEntry>& list = d->presets[ch];
            bool found = false;
            // Storing preset 5 twice leaves one entry, and a name it already had is kept.
            for (PtzEntry& e : list) found = found || e.index == index;
            if (!found) list.push_back({index, "preset " + std::to_string(index)});
        }
        return true;
    }
    case 0xB03:
    case 0xB04: {
        if (length != 8) return malformed();
        const uint32_t ch = w::GetU32(payload);
        d->Learn(ch, payload[4]);
        const auto& lists = command == 0xB03 ? d->presets : d->cruises;
        // A lookup with find tells a channel never set from one set to an empty list: for cruises
        // the first gets the single default entry, the second gets none. Presets have no default.
        const auto found = lists.find(ch);
        std::vector<PtzEntry> list;
        if (found != lists.end())
            list = found->second;
        else if (command == 0xB04)
            list.push_back({1, "cruise 1"});
        for (const PtzEntry& e : list) {
            uint8_t rec[44];
            // An entry without a node ID of its own is reported under the ID of the channel that
            // was asked for.
            w::PutU32(rec, e.nodeID != 0 ? e.nodeID : ch);
            w::PutU32(rec + 4, e.index);
            PutName(rec + 8, 36, e.name);
            reply.insert(reply.end(), rec, rec + 44);
        }
        return true;
    }
    case 0x801: {
        if (length < 20) return malformed();
        const uint64_t start = w::GetU64(payload), end = w::GetU64(payload + 8);
        const unsigned n = payload[16];
        const uint8_t mask = payload[17];
        // The header is 20 bytes and each channel adds 8, so 2 channels need 36. The count is a
        // single byte, so the sum cannot overflow, and this check is what keeps the reads below
        // inside the payload.
        if (length < 20 + 8u * n) return malformed();
        for (unsigned k = 0; k < n; ++k) {
            const uint8_t* e = payload + 20 + 8 * k;
            const uint32_t ch = w::GetU32(e);
            d->Learn(ch, e[4]);
            auto raw = d->rawReplies.find(e[4]);
            // Bytes set for this channel go out as they are, with no mask or time filter. Other
            // channels in the same request are still answered from their segments.
            if (raw != d->rawReplies.end()) {
                reply.insert(reply.end(), raw->second.begin(), raw->second.end());
                continue;
            }
            for (const RecordSegment& s : d->RecordList(e[4], mask, start, end)) {
                uint8_t rec[24] = {};
                // The reply names the channel by the ID the request sent, and records follow the
                // order of the requested channels.
                w::PutU32(rec, ch);
                w::PutU16(rec + 4, s.type);
                w::PutU64(rec + 8, s.start);
                w::PutU64(rec + 16, s.end);
                reply.insert(reply.end(), rec, rec + 24);
            }
        }
        return true;
    }
    }
    return false;
}

// Replaces any earlier refusal of the command, including its remaining count; times 0 therefore
// cancels it.
void Commands::Refuse(uint32_t command, uint32_t code, int times, unsigned payloadLength) {
    std::lock_guard<std::mutex> g(d->lock);
    d->refusals[command] = {code, times, payloadLength};
}

void Commands::SetNoReply(uint32_t command, bool on) {
    std::lock_guard<std::mutex> g(d->lock);
    if (on)
        d->noReply.insert(command);
    else
        d->noReply.erase(command);
}

std::string Commands::ConfigDocument() const {
    std::lock_guard<std::mutex> g(d->lock);
    return Text(d->doc);
}

bool Commands::SetConfigDocument(const std::string& text) {
    pugi::xml_document parsed;
    // Text that does not parse or has no root element is turned down before the lock is taken,
    // leaving the current document in place.
    if (!parsed.load_string(text.c_str(), pugi::parse_default & ~pugi::parse_doctype) || !parsed.document_element())
        return false;
    std::lock_guard<std::mutex> g(d->lock);
    d->doc.reset(parsed);
    return true;
}

void Commands::SetConfigReplyFault(ConfigReplyFault fault, int times) {
    std::lock_guard<std::mutex> g(d->lock);
    d->replyFault = fault;
    // Clearing the fault also zeroes the count, whatever was passed.
    d->replyFaultTimes = fault == ConfigReplyFault::kNone ? 0 : times;
}

void Commands::ResetConfig() {
    std::lock_guard<std::mutex> g(d->lock);
    d->BuildDocument();
}

bool Commands::AlarmOut(unsigned index) const {
    std::lock_guard<std::mutex> g(d->lock);
    // An index out of range reads as off.
    return index < d->alarmOuts.size() && d->alarmOuts[index];
}

std::vector<uint16_t> Commands::Time() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->time;
}

std::vector<uint32_t> Commands::Colour(uint32_t channelID) const {
    std::lock_guard<std::mutex> g(d->lock);
    auto it = d->colours.find(channelID);
    return it == d->colours.end() ? std::vector<uint32_t>() : it->second;
}

void Commands::SetPresets(uint32_t channelID, const std::vector<PtzEntry>& entries) {
    std::lock_guard<std::mutex> l(d->lock);
    d->presets[channelID] = entries;
}

void Commands::SetCruises(uint32_t channelID, const std::vector<PtzEntry>& entries) {
    std::lock_guard<std::mutex> l(d->lock);
    d->cruises[channelID] = entries;
}

std::vector<PtzEntry> Commands::Presets(uint32_t channelID) const {
    std::lock_guard<std::mutex> l(d->lock);
    const auto found = d->presets.find(channelID);
    return found != d->presets.end() ? found->second : std::vector<PtzEntry>();
}

std::vector<PtzRecord> Commands::PtzCommands() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->ptz;
}

std::vector<RecordSegment> Commands::RecordList(uint8_t channelNumber, uint8_t mask, uint64_t start, uint64_t end) {
    std::lock_guard<std::mutex> g(d->lock);
    return d->RecordList(channelNumber, mask, start, end);
}

// An empty list is kept as an entry and means the channel has no recordings. The flag also ends
// the default days for channels without an entry.
void Commands::SetRecordSegments(uint8_t channelNumber, const std::vector<RecordSegment>& segments) {
    std::lock_guard<std::mutex> g(d->lock);
    d->segments[channelNumber] = segments;
    d->segmentsSet = true;
}

void Commands::SetRecordReply(uint8_t channelNumber, const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> g(d->lock);
    d->rawReplies[channelNumber] = bytes;
}

void Commands::SetLogEntries(const std::vector<LogEntry>& entries) {
    std::lock_guard<std::mutex> g(d->lock);
    d->logs = entries;
}

std::vector<std::pair<uint8_t, std::string>> Commands::ChannelNames() const {
    std::lock_guard<std::mutex> g(d->lock);
    return ChannelNamesOf(d->doc);
}

bool Commands::SetChannelName(uint8_t channelNumber, const std::string& name) {
    std::lock_guard<std::mutex> g(d->lock);
    return SetChannelNameOf(d->doc, channelNumber, name);
}

void Commands::SetChannelNodeID(uint8_t channelNumber, uint32_t nodeID) {
    std::lock_guard<std::mutex> g(d->lock);
    // Set directly, not through Learn, so 0 can be stored here to make the channel read as unknown
    // again.
    d->channelIDs[channelNumber] = nodeID;
}

uint32_t Commands::ChannelNodeID(uint8_t channelNumber) const {
    std::lock_guard<std::mutex> g(d->lock);
    auto it = d->channelIDs.find(channelNumber);
    return it == d->channelIDs.end() ? 0 : it->second;
}

void Commands::SetDiskReply(const std::string& bytes) {
    std::lock_guard<std::mutex> g(d->lock);
    d->diskReply = bytes;
    d->diskReplySet = true;
}

unsigned Commands::RebootCount() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->reboots;
}

unsigned Commands::RestoreCount() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->restores;
}

std::vector<uint32_t> Commands::Malformed() const {
    std::lock_guard<std::mutex> g(d->lock);
    return d->malformed;
}

// One segment spans the day up to its last second, and three short ones lie inside it, at 01:00,
// 02:00 and 12:00 when the day has no clock change.
std::vector<RecordSegment> DefaultRecordDay(uint64_t dayStart) {
    return {{0x2, dayStart, dayStart + 86399},
            {0x4, dayStart + 3600, dayStart + 3900},
            {0x8, dayStart + 7200, dayStart + 7260},
            {0x4, dayStart + 43200, dayStart + 43500}};
}

// Whole days are generated, so the list can hold segments that end before start; RecordList
// filters them afterwards.
std::vector<RecordSegment> DefaultRecordDays(uint64_t start, uint64_t end) {
    std::vector<RecordSegment> list;
    if (end < start) return list;
    // Local midnight of the start's day, then each following local midnight (23, 24 or 25 hours on).
    time_t t = time_t(std::min<uint64_t>(start, 253402300799ull));
    struct tm day;
    // If the local time cannot be worked out, one day counted from the UTC midnight before start
    // stands in.
    if (!localtime_r(&t, &day)) return DefaultRecordDay(start - start % 86400);
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    // A negative value makes mktime decide whether daylight saving applies on that date.
    day.tm_isdst = -1;
    // At most 400 days are generated, which bounds the work when end is very far away.
    for (int n = 0; n < 400; ++n) {
        // mktime normalises what it is given, so it works on a copy while day keeps counting: 32
        // January becomes 1 February.
        struct tm next = day;
        const time_t midnight = mktime(&next);
        if (midnight == time_t(-1) || uint64_t(midnight) > end) break;
        for (const RecordSegment& s : DefaultRecordDay(uint64_t(midnight))) list.push_back(s);
        day.tm_mday += 1;
        day.tm_isdst = -1;
    }
    return list;
}

// Packs one 44-byte record per channel into a single notice: the device's node ID, the channel
// number at offset 4 and the name in the 36 bytes from offset 8. An empty list still sends a
// notice, with no payload.
void SendChannelNames(Device& device, uint32_t deviceID, const std::vector<std::pair<uint8_t, std::string>>& names) {
    std::vector<uint8_t> out;
    for (auto& n : names) {
        uint8_t rec[44] = {};
        w::PutU32(rec, deviceID);
        rec[4] = n.first;
        PutName(rec + 8, 36, n.second);
        out.insert(out.end(), rec, rec + 44);
    }
    device.SendFrame(w::kNotice, 0x90F, nullptr, out.data(), uint32_t(out.size()));
}

void SendStreamInfo(Device& device, const std::string& xml) {
    device.SendFrame(w::kNotice, 0x915, nullptr, xml.data(), uint32_t(xml.size()));
}

// The result is a run of sibling elements without a common root. Resolution names go in unescaped,
// so they must already be valid inside an attribute.
std::string StreamInfoText(uint32_t channelID, const std::vector<std::pair<std::string, unsigned>>& streams) {
    std::string s = "<ID>" + std::to_string(channelID) + "</ID>";
    for (auto& st : streams)
        s += "<ITEM RES=\"" + st.first + "\" RATE=\"" + std::to_string(st.second) + "\"/>";
    return s;
}

// Differs from StreamInfoText in the first element, which gives the channel's number, so no node
// ID has to be known.
std::string StreamInfoTextOfNumber(uint8_t channelNumber,
                                   const std::vector<std::pair<std::string, unsigned>>& streams) {
    std::string s = "<CHANNEL_NUM>" + std::to_string(unsigned(channelNumber)) + "</CHANNEL_NUM>";
    for (auto& st : streams)
        s += "<ITEM RES=\"" + st.first + "\" RATE=\"" + std::to_string(st.second) + "\"/>";
    return s;
}

std::vector<std::pair<std::string, unsigned>> ReportedStreams(const DeviceConfig& config) {
    // The clips: main 704 x 576, sub 352 x 288, both 25 frames a second.
    std::vector<std::pair<std::string, unsigned>> streams;
    // Streams after the first are all reported as CIF: 3 streams give D1, CIF, CIF, and 0 give an
    // empty list.
    for (unsigned i = 0; i < config.streams; ++i) streams.emplace_back(i == 0 ? "D1" : "CIF", 25u);
    return streams;
}

// Uses the same 8-byte layout as the alarm storm, with the last byte left zero.
void SendAlarm(Device& device, uint32_t value, uint8_t kind, uint8_t index, uint8_t state) {
    uint8_t p[8] = {};
    w::PutU32(p, value);
    p[4] = kind;
    p[5] = index;
    p[6] = state;
    device.SendFrame(w::kNotice, 0xA01, nullptr, p, 8);
}

void SendRecordState(Device& device, uint32_t channelID, uint8_t state) {
    uint8_t p[8] = {};
    w::PutU32(p, channelID);
    p[4] = state;
    device.SendFrame(w::kNotice, 0xA04, nullptr, p, 8);
}

}  // namespace devsim
