/*
 * Replaces files as a whole and reads them back under a size limit. WriteAtomic chains
 * WriteTempBeside, an optional mode change and Commit, and removes the temporary file if a later
 * step fails. A caller that runs the steps itself has to do that removal with Remove.
 */
#include "corvane/config/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace SafeFile {

namespace {

bool WriteFully(int fd, const char* p, size_t n)
{
    while (n > 0) {
        // write may take only a part: of 10 bytes with 4 accepted, p moves on by 4 and the loop
        // repeats for 6.
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/", "a/b" gives "a", and a bare "b" gives the current folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool WriteTempBeside(const std::string& target, const std::vector<Piece>& pieces, std::string& tempPath)
{
    // mkstemp fills in the X characters in place. Staying in the target's folder matters because
    // rename cannot cross file systems.
    std::string name = target + ".tmp.XXXXXX";
    const int fd = ::mkstemp(&name[0]);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    for (const Piece& p : pieces)
        ok = ok && WriteFully(fd, static_cast<const char*>(p.data), p.length);
    // Synced before any rename, so that after a crash the target's name does not lead to unwritten
    // data.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released after an earlier
    // failure too.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(name.c_str());
        return false;
    }
    tempPath = name;
    return true;
}

bool Commit(const std::string& tempPath, const std::string& target)
{
    if (::rename(tempPath.c_str(), target.c_str()) != 0)
        return false;
    // The sync makes the rename itself durable. Its failure is not reported, as the target already
    // has its new content.
    const int dir = ::open(Folder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void Remove(const std::string& tempPath)
{
    if (!tempPath.empty())
        ::unlink(tempPath.c_str());
}

bool WriteAtomic(const std::string& target, const std::vector<Piece>& pieces, unsigned int mode)
{
    std::string temp;
    if (!WriteTempBeside(target, pieces, temp))
        return false;
    if (mode != 0600 && ::chmod(temp.c_str(), mode) != 0) {
        Remove(temp);
        return false;
    }
    if (!Commit(temp, target)) {
        Remove(temp);
        return false;
    }
    return true;
}

bool ReadAll(const std::string& path, size_t maxLength, std::string& out)
{
    // A FIFO in the file's place opens at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    // Checked on the open descriptor, so the answer holds for the very file that is read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxLength) {
        ::close(fd);
        return false;
    }
    out.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t r = ::read(fd, &out[got], out.size() - got);
        if (r < 0 && errno == EINTR)
            continue;
        // 0 means that the file shrank after fstat; the length comparison at the end then gives
        // false.
        if (r <= 0)
            break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    out.resize(got);
    return got == static_cast<size_t>(st.st_size);
}

} // namespace SafeFile
