// Seeds simulated recorders into a program folder's database: each a recorder at 127.0.0.1 added
// into a named area as the Create device page adds it, with its channels "CH1".."CHN", optionally
// some of them moved into areas of their own below it, and its alarm inputs. The channels' stream
// texts come from the recorder's report after its login, as for a recorder added by hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace demoseed {

struct Recorder
{
    std::string name;
    std::string area;
    unsigned short port = 0;
    int channels = 0;
    int sensors = 0; // alarm inputs
    int alarmOuts = 0;
    unsigned short nodeType = 0x102; // 0x103 an IP camera
    // Alarm linkage: the alarm of an input (from 0) previews a channel (from 0) of this recorder.
    // It needs the alarm server of the site's defaults: a super administrator among the accounts.
    std::vector<std::pair<int, int>> previewOnAlarm = {};
    // Channels (from 0) moved, once added, into an area of the name given below the recorder's.
    std::vector<std::pair<int, std::string>> channelAreas = {};
};

// An account written with the recorders: the super administrator (with the site's defaults, as
// the registration of a first start makes them), or an operator with the rights of `mask` on the
// listed channels ("<recorder>/CH<n>") and areas (by name) and nothing else.
struct User
{
    std::string name;
    std::string password;
    bool superAdmin = false;
    std::vector<std::string> channels;
    unsigned long long mask = 0;
    std::vector<std::string> areas = {};
};

enum Result { kSeeded = 0, kRefused = 1, kFailed = 2 };

// The password of the recorders' "admin" account, from a file only its owner may read.
bool ReadPasswordFile(const std::string& path, std::string& password, std::string& error);

// Writes the recorders into the database file, taking node IDs from the folder's counter.
// A database that already holds a device is refused and left as it was.
Result Seed(const std::string& folder, const std::string& database, const std::string& password,
            const std::vector<Recorder>& recorders, std::string& error);
// The same with the accounts; `channelIDs` gets the node IDs of each recorder's channels in order.
Result Seed(const std::string& folder, const std::string& database, const std::string& password,
            const std::vector<Recorder>& recorders, const std::vector<User>& users,
            std::vector<std::vector<unsigned int>>& channelIDs, std::string& error);

} // namespace demoseed
