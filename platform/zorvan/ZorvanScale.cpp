#include "platform/zorvan/ZorvanScale.h"
#include "platform/zorvan/zorvan_testing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <ctime>
#include <cstring>
#include <map>
#include <mutex>

#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zorvan {

namespace {

std::atomic<ScalePath> g_forced{ScalePath::Auto};

// Frames timed on each planar path before the faster one is kept for the sizes.
constexpr int kTrials = 3;

enum Space { kBt601, kBt709, kBt2020 };

bool FullRange(const AVFrame* f)
{
    switch (f->format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return f->color_range == AVCOL_RANGE_JPEG;
    }
}

// Limited-range BT.601 unless the stream says otherwise.
int SpaceOf(const AVFrame* f)
{
    switch (f->colorspace) {
    case AVCOL_SPC_BT709:
        return kBt709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return kBt2020;
    default:
        return kBt601;
    }
}

const libyuv::YuvConstants* Matrix(int space, bool full)
{
    switch (space) {
    case kBt709:
        return full ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    case kBt2020:
        return full ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    default:
        return full ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
    }
}

size_t Align64(size_t n)
{
    return (n + 63) & ~size_t(63);
}

// The intermediate picture of the planar paths (the planes scaled to the cell, or the picture
// converted at its own size). The scalers of one thread (the GUI thread's cells, painted one
// after another) share it: it stays in the cache from one cell's paint to the next, where one
// buffer per cell would be read back from memory.
ByteBuffer& Scratch()
{
    thread_local ByteBuffer buffer;
    return buffer;
}

// What a path stores past a row depends only on the sizes, the formats and the path: measured
// once for the process and shared by every scaler (a split screen's cells have a few sizes).
// The faster planar path is shared alike. Both tables under OverMutex().
using OverKey = std::array<int, 8>;
constexpr size_t kMaxOverEntries = 4096; // a window dragged through sizes starts again

std::mutex& OverMutex()
{
    static std::mutex* m = new std::mutex; // outlives the scalers of static objects
    return *m;
}

std::atomic<uint64_t> g_measurements{0};

std::map<OverKey, int>& OverTable()
{
    static auto* table = new std::map<OverKey, int>;
    return *table;
}

// The planar path the first scaler to time both kept for the sizes, taken by those that follow.
using ChoiceKey = std::array<int, 7>;

std::map<ChoiceKey, ScalePath>& ChoiceTable()
{
    static auto* table = new std::map<ChoiceKey, ScalePath>;
    return *table;
}

} // namespace

std::array<int, 7> Scaler::Key::Sizes() const
{
    return {sw, sh, format, w, h, range, space};
}

bool Scaler::Key::operator==(const Key& o) const
{
    return sw == o.sw && sh == o.sh && format == o.format && w == o.w && h == o.h &&
           range == o.range && space == o.space;
}

Placement Place(const AVFrame* f, const View& view, int w, int h)
{
    Placement pl;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    if (!desc || f->width <= 0 || f->height <= 0 || w <= 0 || h <= 0)
        return pl;
    int sx = 0, sy = 0, sw = f->width, sh = f->height;
    if (view.region) {
        sx = std::clamp(view.rect.left, 0, f->width - 1);
        sy = std::clamp(view.rect.top, 0, f->height - 1);
        sw = std::clamp(view.rect.right, sx + 1, f->width) - sx;
        sh = std::clamp(view.rect.bottom, sy + 1, f->height) - sy;
    }
    // Chroma planes start on whole chroma samples.
    const int alignX = (1 << desc->log2_chroma_w) - 1, alignY = (1 << desc->log2_chroma_h) - 1;
    sw += sx & alignX;
    sx &= ~alignX;
    sh += sy & alignY;
    sy &= ~alignY;
    int dx = 0, dy = 0, dw = w, dh = h;
    if (view.keepRatio) {
        const double sar = f->sample_aspect_ratio.num > 0 && f->sample_aspect_ratio.den > 0
                               ? double(f->sample_aspect_ratio.num) / f->sample_aspect_ratio.den
                               : 1.0;
        const double aspect = sw * sar / sh;
        if (double(w) / h > aspect) {
            dw = std::clamp(int(h * aspect + 0.5), 1, w);
            dx = (w - dw) / 2;
        } else {
            dh = std::clamp(int(w / aspect + 0.5), 1, h);
            dy = (h - dh) / 2;
        }
    }
    pl.source = {sx, sy, sw, sh};
    pl.target = {dx, dy, dw, dh};
    return pl;
}

void SetForcedScalePath(ScalePath path)
{
    g_forced = path;
}

ScalePath ForcedScalePath()
{
    return g_forced;
}

Scaler::~Scaler()
{
    sws_freeContext(m_sws);
}

void Scaler::Reset(const Key& key, const AVFrame* f)
{
    sws_freeContext(m_sws);
    m_sws = nullptr;
    m_swsFailed = false;
    m_key = key;
    m_planar = f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P;
    m_chosen = ScalePath::Auto;
    m_askedShared = false;
    for (int p = 0; p < kPaths; ++p) {
        m_over[p] = 0;
        m_measured[p] = false;
        m_trials[p] = 0;
        m_bestNs[p] = 0;
    }
}

int Scaler::PathFor()
{
    if (!m_planar)
        return kSws;
    switch (m_forced) {
    case ScalePath::Swscale:
        return kSws;
    case ScalePath::PlanesFirst:
        return kPlanes;
    case ScalePath::ArgbFirst:
        return kArgb;
    case ScalePath::Auto:
        break;
    }
    if (m_chosen == ScalePath::Auto && !m_askedShared) {
        m_askedShared = true;
        const ChoiceKey key = m_key.Sizes();
        std::lock_guard<std::mutex> guard(OverMutex());
        auto it = ChoiceTable().find(key);
        if (it != ChoiceTable().end())
            m_chosen = it->second;
    }
    if (m_chosen == ScalePath::PlanesFirst)
        return kPlanes;
    if (m_chosen == ScalePath::ArgbFirst)
        return kArgb;
    if (m_key.sw == m_key.w && m_key.sh == m_key.h) {
        // Nothing to scale: both are the one conversion.
        m_chosen = ScalePath::PlanesFirst;
        return kPlanes;
    }
    return m_trials[kPlanes] <= m_trials[kArgb] ? kPlanes : kArgb;
}

void Scaler::Timed(int path, int64_t ns)
{
    if (!m_trials[path] || ns < m_bestNs[path])
        m_bestNs[path] = ns;
    ++m_trials[path];
    if (m_trials[kPlanes] < kTrials || m_trials[kArgb] < kTrials)
        return;
    const bool planes = m_bestNs[kPlanes] <= m_bestNs[kArgb];
    m_chosen = planes ? ScalePath::PlanesFirst : ScalePath::ArgbFirst;
    const ChoiceKey key = m_key.Sizes();
    std::lock_guard<std::mutex> guard(OverMutex());
    if (ChoiceTable().size() >= kMaxOverEntries)
        ChoiceTable().clear();
    ChoiceTable().emplace(key, m_chosen);
}

bool Scaler::Run(int path, const AVFrame* f, const Box& source, uint8_t* dst, int stride)
{
    const int w = m_key.w, h = m_key.h;
    if (path == kSws) {
        if (!m_sws && !m_swsFailed) {
            // Fast bilinear: less than half the cost of bilinear and two thirds of area for a
            // view's cells (bench/zorvan --micro).
            m_sws = sws_getContext(source.w, source.h, AVPixelFormat(f->format), w, h,
                                   AV_PIX_FMT_BGRA, SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
            m_swsFailed = !m_sws;
            if (m_sws && (m_key.space != kBt601 || m_key.range)) {
                static const int kSwsSpace[] = {SWS_CS_ITU601, SWS_CS_ITU709, SWS_CS_BT2020};
                const int* coefficients = sws_getCoefficients(kSwsSpace[m_key.space]);
                sws_setColorspaceDetails(m_sws, coefficients, m_key.range, coefficients, 1, 0,
                                         1 << 16, 1 << 16);
            }
        }
        if (!m_sws)
            return false;
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
        const uint8_t* src[4] = {nullptr, nullptr, nullptr, nullptr};
        int srcStride[4] = {0, 0, 0, 0};
        const int bytes = (desc->comp[0].depth + 7) / 8;
        for (int p = 0; p < 4 && f->data[p]; ++p) {
            const bool chroma = p == 1 || p == 2;
            const int px = chroma ? source.x >> desc->log2_chroma_w : source.x;
            const int py = chroma ? source.y >> desc->log2_chroma_h : source.y;
            src[p] = f->data[p] + size_t(py) * f->linesize[p] + size_t(px) * bytes;
            srcStride[p] = f->linesize[p];
        }
        uint8_t* out[4] = {dst, nullptr, nullptr, nullptr};
        int outStride[4] = {stride, 0, 0, 0};
        sws_scale(m_sws, src, srcStride, 0, source.h, out, outStride);
        return true;
    }

    // 4:2:0: the box starts on whole chroma samples (Place).
    const uint8_t* y = f->data[0] + size_t(source.y) * f->linesize[0] + size_t(source.x);
    const uint8_t* u = f->data[1] + size_t(source.y / 2) * f->linesize[1] + size_t(source.x / 2);
    const uint8_t* v = f->data[2] + size_t(source.y / 2) * f->linesize[2] + size_t(source.x / 2);
    const libyuv::YuvConstants* matrix = Matrix(m_key.space, m_key.range != 0);
    if (source.w == w && source.h == h)
        return libyuv::I420ToARGBMatrix(y, f->linesize[0], u, f->linesize[1], v, f->linesize[2],
                                        dst, stride, matrix, w, h) == 0;
    if (path == kPlanes) {
        const size_t ys = Align64(size_t(w)), cs = Align64(size_t(w + 1) / 2);
        const size_t ch = size_t(h + 1) / 2;
        ByteBuffer& planes = Scratch();
        planes.Reserve(ys * size_t(h) + 2 * cs * ch);
        uint8_t* ty = planes.data();
        uint8_t* tu = ty + ys * size_t(h);
        uint8_t* tv = tu + cs * ch;
        return libyuv::I420Scale(y, f->linesize[0], u, f->linesize[1], v, f->linesize[2], source.w,
                                 source.h, ty, int(ys), tu, int(cs), tv, int(cs), w, h,
                                 libyuv::kFilterBilinear) == 0 &&
               libyuv::I420ToARGBMatrix(ty, int(ys), tu, int(cs), tv, int(cs), dst, stride, matrix, w,
                                        h) == 0;
    }
    const size_t as = Align64(size_t(source.w) * 4);
    ByteBuffer& argb = Scratch();
    argb.Reserve(as * size_t(source.h));
    if (libyuv::I420ToARGBMatrix(y, f->linesize[0], u, f->linesize[1], v, f->linesize[2],
                                 argb.data(), int(as), matrix, source.w, source.h) != 0 ||
        libyuv::ARGBScale(argb.data(), int(as), source.w, source.h, dst, stride, w, h,
                          libyuv::kFilterBilinear) != 0)
        return false;
    // The 32-bit filter's weights leave alpha at 253: opaque again, from one row of 0xFF.
    if (m_opaque.size() < size_t(w))
        m_opaque.assign(size_t(w), 0xFF);
    return libyuv::ARGBCopyYToAlpha(m_opaque.data(), 0, dst, stride, w, h) == 0;
}

int Scaler::Over(int path, const AVFrame* f, const Box& source)
{
    if (m_measured[path])
        return m_over[path];
    const ChoiceKey sizes = m_key.Sizes();
    const OverKey key{path, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5], sizes[6]};
    {
        std::lock_guard<std::mutex> guard(OverMutex());
        auto it = OverTable().find(key);
        if (it != OverTable().end()) {
            m_measured[path] = true;
            return m_over[path] = it->second;
        }
    }
    bool ran = false;
    const int over = Measure(path, f, source, ran);
    m_measured[path] = true;
    m_over[path] = over;
    if (!ran)
        return over; // a pass that could not run says nothing about the sizes
    std::lock_guard<std::mutex> guard(OverMutex());
    if (OverTable().size() >= kMaxOverEntries)
        OverTable().clear();
    OverTable().emplace(key, over);
    return over;
}

uint64_t Scaler::Measurements()
{
    return g_measurements;
}

void Scaler::ForgetShared()
{
    std::lock_guard<std::mutex> guard(OverMutex());
    OverTable().clear();
    ChoiceTable().clear();
}

int Scaler::Measure(int path, const AVFrame* f, const Box& source, bool& ran)
{
    g_measurements++;
    // How far the stores reach past a row depends on the sizes and the code picked: run into a
    // scratch buffer whose bytes outside the picture (each row's tail, one row below) hold first
    // 0x00 and then 0xFF (a store changes one of the two). The pass writes every byte of the
    // picture itself, so only the bytes outside it are filled and read.
    const int w = m_key.w, h = m_key.h;
    constexpr int kProbe = 256;
    const size_t rowBytes = size_t(w) * 4, stride = rowBytes + kProbe;
    ByteBuffer scratch;
    scratch.Reserve(stride * size_t(h + 1));
    uint8_t* const data = scratch.data();
    int over = 0;
    for (const uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
        for (size_t r = 0; r < size_t(h); ++r)
            std::memset(data + r * stride + rowBytes, fill, kProbe);
        std::memset(data + size_t(h) * stride, fill, stride);
        if (!Run(path, f, source, data, int(stride)))
            return -1;
        for (size_t r = 0; r <= size_t(h); ++r) {
            const size_t from = r < size_t(h) ? rowBytes : 0;
            for (size_t x = stride; x-- > from;) {
                if (data[r * stride + x] != fill) {
                    if (r == size_t(h) || x + 1 >= stride) {
                        ran = true;
                        return -1;
                    }
                    over = std::max(over, int(x + 1 - rowBytes));
                    break;
                }
            }
        }
    }
    ran = true;
    return over;
}

bool Scaler::Scale(const AVFrame* f, const Box& source, uint8_t* dst, int stride, int w, int h,
                   size_t room)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    if (!desc || !f->data[0] || w <= 0 || h <= 0 || source.w <= 0 || source.h <= 0 ||
        stride < w * 4)
        return false;
    Key key;
    key.sw = source.w;
    key.sh = source.h;
    key.format = f->format;
    key.w = w;
    key.h = h;
    key.range = FullRange(f) ? 1 : 0;
    key.space = SpaceOf(f);
    if (!(key == m_key))
        Reset(key, f);
    const int path = PathFor();
    const int measured = Over(path, f, source);
    if (measured < 0)
        return false;
    // The last row's stores past its end must stay inside the buffer.
    const size_t rowBytes = size_t(w) * 4, over = size_t(measured);
    if (size_t(h - 1) * size_t(stride) + rowBytes + over > room)
        return false;
    // What the pass overwrites after each row and is not its own: the rest of the row (a
    // neighbour's pixels) up to where the next row of the rectangle starts; after the last row,
    // all of it. Kept and put back.
    const size_t gap = std::min(over, size_t(stride) - rowBytes);
    if (over) {
        m_saved.resize(size_t(h - 1) * gap + over);
        uint8_t* keep = m_saved.data();
        for (int r = 0; r < h; ++r) {
            const size_t len = r + 1 < h ? gap : over;
            std::memcpy(keep, dst + size_t(r) * stride + rowBytes, len);
            keep += len;
        }
    }
    // While choosing, the pass is timed in this thread's CPU time (a preempted pass is not dearer).
    const bool timing = m_chosen == ScalePath::Auto && m_forced == ScalePath::Auto && path != kSws;
    const int64_t start = timing ? ThreadCpuNs() : 0;
    const bool ok = Run(path, f, source, dst, stride);
    if (ok && timing)
        Timed(path, ThreadCpuNs() - start);
    if (over) {
        const uint8_t* keep = m_saved.data();
        for (int r = 0; r < h; ++r) {
            const size_t len = r + 1 < h ? gap : over;
            std::memcpy(dst + size_t(r) * stride + rowBytes, keep, len);
            keep += len;
        }
    }
    if (ok)
        m_last = path == kSws ? ScalePath::Swscale : path == kPlanes ? ScalePath::PlanesFirst
                                                                     : ScalePath::ArgbFirst;
    return ok;
}

} // namespace zorvan

namespace zorvan_testing {

PictureScaler::PictureScaler(ScalePath path) : m_scaler(std::make_unique<zorvan::Scaler>())
{
    m_scaler->Force(path);
}

PictureScaler::~PictureScaler() = default;

bool PictureScaler::Scale(const AVFrame* frame, uint8_t* dst, int stride, int w, int h, size_t room)
{
    return m_scaler->Scale(frame, zorvan::Box{0, 0, frame->width, frame->height}, dst, stride, w, h,
                           room);
}

void ForceScalePath(ScalePath path)
{
    zorvan::SetForcedScalePath(path);
}

ScalePath PictureScaler::Last() const
{
    return m_scaler->LastPath();
}

} // namespace zorvan_testing
