// demoseed: writes simulated recorders into a program folder's database.
//   demoseed --folder F --database D --password-file P --recorder NAME:AREA:PORT:CHANNELS...
// Exit 0 when seeded, 1 when the database already holds a device (it is left as it was), 2 on
// an error.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/demoseed/DemoSeed.h"

namespace {

// Returns the exit code for an error, so main can end with "return Usage()".
int Usage()
{
    std::fprintf(stderr, "usage: demoseed --folder F --database D --password-file P "
                         "--recorder NAME:AREA:PORT:CHANNELS...\n");
    return 2;
}

// "Gate:Hall:9000:4" gives the name Gate, the area Hall, port 9000 and 4 channels. r may be partly
// filled when the result is false.
bool ParseRecorder(const std::string& text, demoseed::Recorder& r)
{
    const size_t a = text.find(':');
    // A missing colon is passed on as npos, so the single test of c covers all three.
    const size_t b = a == std::string::npos ? a : text.find(':', a + 1);
    const size_t c = b == std::string::npos ? b : text.find(':', b + 1);
    if (c == std::string::npos)
        return false;
    r.name = text.substr(0, a);
    r.area = text.substr(a + 1, b - a - 1);
    const long port = std::strtol(text.substr(b + 1, c - b - 1).c_str(), nullptr, 10);
    const long channels = std::strtol(text.substr(c + 1).c_str(), nullptr, 10);
    // Text that is no number becomes 0 in strtol and fails here. The ranges are checked on the
    // long values, before the casts could cut them: 65537 would turn into port 1.
    if (r.name.empty() || r.area.empty() || port <= 0 || port > 65535 || channels <= 0 || channels > 64)
        return false;
    r.port = static_cast<unsigned short>(port);
    r.channels = static_cast<int>(channels);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder, database, passwordFile;
    std::vector<demoseed::Recorder> recorders;
    // Options are read in pairs, and --recorder may be repeated. A last argument without a partner
    // is not read by this loop.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--folder")
            folder = v;
        else if (a == "--database")
            database = v;
        else if (a == "--password-file")
            passwordFile = v;
        else if (a == "--recorder") {
            demoseed::Recorder r;
            if (!ParseRecorder(v, r))
                return Usage();
            recorders.push_back(r);
        } else
            return Usage();
    }
    // Complete pairs plus the program name make argc odd, so an even argc means an option lacks
    // its value.
    if (argc % 2 == 0 || folder.empty() || database.empty() || passwordFile.empty() || recorders.empty())
        return Usage();
    std::string password, error;
    if (!demoseed::ReadPasswordFile(passwordFile, password, error)) {
        std::fprintf(stderr, "demoseed: %s\n", error.c_str());
        return 2;
    }
    const demoseed::Result r = demoseed::Seed(folder, database, password, recorders, error);
    if (r != demoseed::kSeeded)
        std::fprintf(stderr, "demoseed: %s\n", error.c_str());
    // The values of Result serve as the exit codes.
    return r;
}
