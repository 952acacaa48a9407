// Snapshots: an I420 picture written as a 24-bit BMP file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/zorvan/zorvan.h"

namespace {

// Stores the low byte first, the order BMP headers use, whatever the byte order of the machine.
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

uint8_t Clip(int v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One write may take only part of the bytes, so the loop goes on from where the last one ended. An
// interrupted call is tried again; another error returns false and leaves the file partly written.
bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

bool ZORVAN_ConvertToBMPFile(const unsigned char* data, int length, const FRAME_INFO& info,
                             const char* utf8Path)
{
    const int w = info.nWidth, h = info.nHeight;
    if (!data || !utf8Path || !*utf8Path || info.nFormat != ZORVAN_FOURCC_I420)
        return false;
    if (w < 1 || w > 8192 || h < 1 || h > 8192)
        return false;
    // Odd sizes round the chroma planes up: a 5x3 picture has chroma planes of 3x2 and needs 15 +
    // 2 * 6 = 27 bytes.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    const int64_t needed = int64_t(w) * h + 2 * int64_t(cw) * ch;
    if (length < needed)
        return false;

    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const int stride = (w * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(stride) * uint32_t(h);
    std::vector<uint8_t> file(54 + size_t(imageBytes), 0);
    uint8_t* fh = file.data();
    fh[0] = 'B';
    fh[1] = 'M';
    Put32(fh + 2, uint32_t(file.size()));
    Put32(fh + 10, 54);
    uint8_t* ih = fh + 14;
    Put32(ih, 40);
    Put32(ih + 4, uint32_t(w));
    Put32(ih + 8, uint32_t(h)); // positive: bottom-up rows
    Put16(ih + 12, 1);
    Put16(ih + 14, 24);
    Put32(ih + 20, imageBytes);

    // BT.601, studio range, in integer arithmetic; each stored row is a picture row from the
    // bottom up.
    const uint8_t* yp = data;
    const uint8_t* up = data + size_t(w) * h;
    const uint8_t* vp = up + size_t(cw) * ch;
    for (int row = 0; row < h; ++row) {
        uint8_t* out = file.data() + 54 + size_t(stride) * size_t(h - 1 - row);
        for (int x = 0; x < w; ++x) {
            // The factors are scaled by 256 and the 128 rounds: luma 235 with neutral chroma gives
            // (298 * 219 + 128) >> 8 = 255.
            const int c = 298 * (yp[size_t(row) * w + x] - 16);
            const int d = up[size_t(row / 2) * cw + x / 2] - 128;
            const int e = vp[size_t(row / 2) * cw + x / 2] - 128;
            out[3 * x + 0] = Clip((c + 516 * d + 128) >> 8);
            out[3 * x + 1] = Clip((c - 100 * d - 208 * e + 128) >> 8);
            out[3 * x + 2] = Clip((c + 409 * e + 128) >> 8);
        }
    }

    const std::string path(utf8Path);
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and replaces the target in one step.
    std::string tmp = (slash == std::string::npos ? std::string() : folder) + ".zorvan-bmp-XXXXXX";
    std::vector<char> tmpl(tmp.begin(), tmp.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, file.data(), file.size());
    // The call stands left of the &&, so it runs even after a failed write; the close below does
    // likewise.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmpl.data(), utf8Path) == 0;
    if (!ok)
        ::unlink(tmpl.data());
    return ok;
}
