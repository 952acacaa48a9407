#include "platform/zorvan/ZorvanScale.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace zorvan {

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

Scaler::~Scaler()
{
    sws_freeContext(m_sws);
}

void Scaler::Run(const AVFrame* f, const Box& source, uint8_t* dst, int stride)
{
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
}

bool Scaler::Prepare(const AVFrame* f, const Box& source, int w, int h)
{
    const int key[5] = {source.w, source.h, f->format, w, h};
    if (m_sws && std::equal(key, key + 5, m_key))
        return true;
    sws_freeContext(m_sws);
    // Fast bilinear: less than half the cost of bilinear and two thirds of area for a view's
    // cells (bench/zorvan --micro); the scale is most of what a small cell costs.
    m_sws = sws_getContext(source.w, source.h, AVPixelFormat(f->format), w, h, AV_PIX_FMT_BGRA,
                           SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
    std::copy(key, key + 5, m_key);
    if (!m_sws)
        return false;
    // How far its vector stores reach past a row depends on the sizes and the code the
    // scaler picked: measured once per size, into a scratch buffer filled first with 0x00 and
    // then with 0xFF (a store changes at least one of the two).
    constexpr int kProbe = 256;
    const size_t rowBytes = size_t(w) * 4, stride = rowBytes + kProbe;
    std::vector<uint8_t> scratch[2];
    for (int i = 0; i < 2; ++i) {
        scratch[i].assign(stride * size_t(h + 1), i ? 0xFF : 0x00);
        Run(f, source, scratch[i].data(), int(stride));
    }
    m_over = 0;
    for (size_t r = 0; r <= size_t(h); ++r) {
        const size_t from = r < size_t(h) ? rowBytes : 0;
        for (size_t x = stride; x-- > from;) {
            const size_t at = r * stride + x;
            if (scratch[0][at] != 0x00 || scratch[1][at] != 0xFF) {
                if (r == size_t(h) || x + 1 >= stride)
                    m_over = -1;
                else
                    m_over = std::max(m_over, int(x + 1 - rowBytes));
                break;
            }
        }
        if (m_over < 0)
            break;
    }
    return true;
}

bool Scaler::Scale(const AVFrame* f, const Box& source, uint8_t* dst, int stride, int w, int h,
                   size_t room)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    if (!desc || !f->data[0] || w <= 0 || h <= 0 || source.w <= 0 || source.h <= 0 ||
        stride < w * 4 || !Prepare(f, source, w, h) || m_over < 0)
        return false;
    // The last row's stores past its end must stay inside the buffer.
    const size_t rowBytes = size_t(w) * 4, over = size_t(m_over);
    if (size_t(h - 1) * size_t(stride) + rowBytes + over > room)
        return false;
    // What the scaler overwrites after each row and is not its own: the rest of the row (a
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
    Run(f, source, dst, stride);
    if (over) {
        const uint8_t* keep = m_saved.data();
        for (int r = 0; r < h; ++r) {
            const size_t len = r + 1 < h ? gap : over;
            std::memcpy(dst + size_t(r) * stride + rowBytes, keep, len);
            keep += len;
        }
    }
    return true;
}

} // namespace zorvan
