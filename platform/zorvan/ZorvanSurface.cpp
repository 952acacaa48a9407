#include "platform/zorvan/ZorvanSurface.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include "platform/zorvan/ZorvanCore.h"
#include "layer3_abstract/HandOff.h"

#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

namespace zorvan {

namespace {

// Dynamic property of a cell widget: its own WA_OpaquePaintEvent while a port draws into it.
const char* const kOpaqueSaved = "_zorvan_opaque";

std::mutex g_pictureMutex;
std::map<int, QImage> g_pictures;

bool ValidPictureId(int id)
{
    return id == 0x100 || (id >= 0x200 && id <= 0x203) || (id >= 0x300 && id <= 0x309);
}

// Drawing context of the draw callback running on this thread.
struct DrawContext {
    QPainter* painter = nullptr;
    int height = 0;
    int lineWidth = 1;
    QColor color = Qt::green;
};
thread_local DrawContext t_draw;

bool Seen(QWidget* w)
{
    // A cell under 2 pixels (a parked cell of a split screen) shows nothing worth scaling.
    if (!w->isVisible() || w->width() < 2 || w->height() < 2)
        return false;
    QWidget* top = w->window();
    if (top->windowState() & Qt::WindowMinimized)
        return false;
    QWindow* handle = top->windowHandle();
    return handle && handle->isExposed();
}

} // namespace

bool OnGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && qobject_cast<QApplication*>(app) && QThread::currentThread() == app->thread();
}

void PostToGui(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !qobject_cast<QApplication*>(app))
        return;
    QMetaObject::invokeMethod(app, HandOff::Queue(std::move(fn)), Qt::QueuedConnection);
}

bool StatePictureKnown(int id)
{
    std::lock_guard<std::mutex> guard(g_pictureMutex);
    return g_pictures.count(id) != 0;
}

bool LoadStatePicture(int id, const char* path)
{
    if (!ValidPictureId(id) || !path || !*path)
        return false;
    QImage image(QString::fromUtf8(path));
    if (image.isNull())
        return false;
    std::lock_guard<std::mutex> guard(g_pictureMutex);
    g_pictures[id] = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

void ClearStatePictures()
{
    std::lock_guard<std::mutex> guard(g_pictureMutex);
    g_pictures.clear();
}

// Consumes the cell widget's paints while a port draws into it and follows its visibility.
class PaintFilter : public QObject {
public:
    PaintFilter(QObject* parent, std::weak_ptr<Surface> surface, QWidget* cell)
        : QObject(parent), m_surface(std::move(surface)), m_cell(cell)
    {
    }
    // Also runs when the cell widget is destroyed during play: the port stops scaling for it.
    ~PaintFilter() override
    {
        if (std::shared_ptr<Surface> s = m_surface.lock())
            s->Lost();
    }
    void Disarm() { m_surface.reset(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        std::shared_ptr<Surface> s = m_surface.lock();
        if (!s)
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == m_cell) {
                s->Paint(m_cell);
                return true;
            }
            break;
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
        case QEvent::ScreenChangeInternal:
            s->UpdateTarget();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::weak_ptr<Surface> m_surface;
    QWidget* m_cell;
};

Surface::Surface(int port, std::shared_ptr<PortStats> stats)
    : m_port(port), m_stats(std::move(stats)), m_front(av_frame_alloc()), m_paintFrame(av_frame_alloc())
{
}

Surface::~Surface()
{
    av_frame_free(&m_front);
    av_frame_free(&m_paintFrame);
}

bool Surface::Attach(void* window)
{
    if (!window) {
        Detach();
        return true;
    }
    const WId id = WId(window);
    if (OnGuiThread()) {
        if (!QWidget::find(id)) {
            DetachOnGui();
            return false;
        }
        AttachOnGui(id);
        return true;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !qobject_cast<QApplication*>(app))
        return false;
    std::weak_ptr<Surface> weak = shared_from_this();
    PostToGui([weak, id] {
        if (std::shared_ptr<Surface> s = weak.lock())
            s->AttachOnGui(id);
    });
    return true;
}

void Surface::AttachOnGui(WId id)
{
    QWidget* w = QWidget::find(id);
    if (w == m_widget && m_filter)
        return;
    DetachOnGui();
    if (!w)
        return;
    m_widget = w;
    // Every paint covers the whole widget: Qt need not fill its background first. The widget's
    // own setting is kept on it (a port may attach before another's detach has run).
    if (!w->property(kOpaqueSaved).isValid())
        w->setProperty(kOpaqueSaved, w->testAttribute(Qt::WA_OpaquePaintEvent));
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    m_filter = new PaintFilter(w, weak_from_this(), w);
    w->installEventFilter(m_filter);
    if (QWindow* handle = w->windowHandle())
        handle->installEventFilter(m_filter);
    m_top = w->window();
    if (m_top != w) {
        m_topFilter = new PaintFilter(m_top, weak_from_this(), w);
        m_top->installEventFilter(m_topFilter);
        if (QWindow* handle = m_top->windowHandle())
            handle->installEventFilter(m_topFilter);
    }
    UpdateTarget();
    w->update();
}

void Surface::Detach()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_target = Target();
        m_hasPicture = false;
        av_frame_unref(m_front);
    }
    if (OnGuiThread()) {
        DetachOnGui();
        return;
    }
    std::weak_ptr<Surface> weak = shared_from_this();
    PostToGui([weak] {
        if (std::shared_ptr<Surface> s = weak.lock())
            s->DetachOnGui();
    });
}

void Surface::DetachOnGui()
{
    // Removed at once, deleted later: this may run inside one of their own events.
    for (QPointer<PaintFilter>* f : {&m_filter, &m_topFilter}) {
        if (!*f)
            continue;
        (*f)->Disarm();
        if (QObject* watched = (*f)->parent()) {
            watched->removeEventFilter(*f);
            if (QWidget* w = qobject_cast<QWidget*>(watched))
                if (QWindow* handle = w->windowHandle())
                    handle->removeEventFilter(*f);
        }
        (*f)->deleteLater();
        *f = nullptr;
    }
    if (m_widget) {
        const QVariant saved = m_widget->property(kOpaqueSaved);
        if (saved.isValid()) {
            m_widget->setAttribute(Qt::WA_OpaquePaintEvent, saved.toBool());
            m_widget->setProperty(kOpaqueSaved, QVariant());
        }
        m_widget->update(); // its own background again
    }
    m_widget = nullptr;
    m_top = nullptr;
    m_image = QImage();
    m_imageBytes.Free();
    std::lock_guard<std::mutex> guard(m_mutex);
    m_target = Target();
    m_hasPicture = false;
    av_frame_unref(m_front);
}

void Surface::UpdateTarget()
{
    Target t;
    if (m_widget) {
        t.visible = Seen(m_widget);
        t.dpr = m_widget->devicePixelRatioF();
        t.width = qRound(m_widget->width() * t.dpr);
        t.height = qRound(m_widget->height() * t.dpr);
    }
    bool redraw = false;
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const bool wasVisible = m_target.visible;
        const bool resized = t.width != m_target.width || t.height != m_target.height;
        m_target = t;
        redraw = t.visible && (!wasVisible || resized);
        fn = m_redraw;
    }
    if (redraw && fn)
        fn();
}

void Surface::Lost()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_target = Target();
}

Surface::Target Surface::GetTarget()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_target;
}

void Surface::Publish(const AVFrame* frame, const View& view, int64_t inputTime)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        av_frame_unref(m_front);
        m_hasPicture = av_frame_ref(m_front, frame) == 0;
        m_view = view;
        m_frontInput = inputTime;
    }
    PostUpdate();
}

// Schedules the cells' paints for all ports. A picture after a quiet spell is painted at
// once; while pictures keep coming (a split screen's cameras, out of phase), the paints are
// gathered and run together at most once per kBatch, so that the cells share the GUI
// thread's wake-ups and Qt's paint passes, and the ports post nothing meanwhile.
class PaintBatch {
public:
    static PaintBatch& Instance()
    {
        static PaintBatch* batch = new PaintBatch; // outlives the surfaces of static objects
        return *batch;
    }

    // Any thread. False without an application to paint in.
    bool Request(std::weak_ptr<Surface> surface)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || !qobject_cast<QApplication*>(app))
            return false;
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pending.push_back(std::move(surface));
        if (m_armed == app)
            return true; // a run is posted or timed: it takes this one
        m_armed = app;
        PostToGui([this] { Posted(); });
        return true;
    }

private:
    static constexpr std::chrono::milliseconds kBatch{10};
    using Clock = std::chrono::steady_clock;

    // GUI thread, from a request after a quiet spell.
    void Posted()
    {
        const Clock::time_point now = Clock::now();
        if (now - m_lastRun >= kBatch)
            Run(false);
        else
            Later(m_lastRun + kBatch - now);
    }

    void Later(Clock::duration wait)
    {
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(wait) +
                               std::chrono::milliseconds(1),
                           Qt::PreciseTimer, QCoreApplication::instance(), [this] { Run(true); });
    }

    // GUI thread. A timed run that found paints to do stays armed for one more batch.
    void Run(bool timed)
    {
        std::vector<std::weak_ptr<Surface>> pending;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            pending.swap(m_pending);
            if (!(timed && !pending.empty()))
                m_armed = nullptr;
        }
        m_lastRun = Clock::now();
        for (const std::weak_ptr<Surface>& weak : pending)
            if (std::shared_ptr<Surface> s = weak.lock())
                s->UpdateWidget();
        if (timed && !pending.empty())
            Later(kBatch);
    }

    std::mutex m_mutex;
    std::vector<std::weak_ptr<Surface>> m_pending;
    // The application whose GUI thread has a run posted or timed (a run dies with its
    // application: the next one's requests arm again).
    QCoreApplication* m_armed = nullptr;
    Clock::time_point m_lastRun; // GUI thread only
};

void Surface::PostUpdate()
{
    if (m_posted.exchange(true))
        return;
    if (!PaintBatch::Instance().Request(weak_from_this()))
        m_posted = false;
}

void Surface::UpdateWidget()
{
    m_posted = false;
    if (m_widget && m_filter)
        m_widget->update();
}

void Surface::SetText(const QString& text)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_text = text;
    }
    PostUpdate();
}

bool Surface::ShowPicture(int id)
{
    if (!ValidPictureId(id) || !StatePictureKnown(id))
        return false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_pictures[id >> 8] = id;
    }
    PostUpdate();
    return true;
}

bool Surface::HidePicture(int id)
{
    if (!ValidPictureId(id))
        return false;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto it = m_pictures.find(id >> 8);
        if (it != m_pictures.end() && ((id & 0xFF) == 0 || it->second == id))
            m_pictures.erase(it);
    }
    PostUpdate();
    return true;
}

void Surface::SetDrawFun(ZORVAN_DrawCB cb, void* user)
{
    // Waits for a draw callback in progress on another thread.
    std::lock_guard<std::recursive_mutex> guard(m_drawMutex);
    m_drawCb = cb;
    m_drawUser = user;
}

void Surface::SetRedrawRequest(std::function<void()> fn)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_redraw = std::move(fn);
}

bool Surface::DrawPicture(QPainter& p, const QRect& all, const View& view)
{
    const qreal dpr = p.device()->devicePixelRatioF();
    const int w = qRound(all.width() * dpr), h = qRound(all.height() * dpr);
    const Placement pl = Place(m_paintFrame, view, w, h);
    const Box& t = pl.target;
    if (t.w <= 0 || t.h <= 0)
        return false;
    const QRectF inner(t.x / dpr, t.y / dpr, t.w / dpr, t.h / dpr);
    // Black bars beside a picture that keeps its ratio.
    if (inner.left() > 0)
        p.fillRect(QRectF(0, 0, inner.left(), all.height()), Qt::black);
    if (inner.right() < all.width())
        p.fillRect(QRectF(inner.right(), 0, all.width() - inner.right(), all.height()), Qt::black);
    if (inner.top() > 0)
        p.fillRect(QRectF(inner.left(), 0, inner.width(), inner.top()), Qt::black);
    if (inner.bottom() < all.height())
        p.fillRect(QRectF(inner.left(), inner.bottom(), inner.width(), all.height() - inner.bottom()),
                   Qt::black);
    m_scaler.Force(ForcedScalePath());
    const int64_t start = ThreadCpuNs();
    if (DrawDirect(p, all, dpr, pl)) {
        m_stats->scaleCpuNs += ThreadCpuNs() - start;
        m_stats->scaled++;
        m_stats->lastScalePath = m_scaler.LastPath();
        return true;
    }
    // Through an image of our own, its rows padded for the scaler's stores.
    const int stride = t.w * 4 + 256;
    if (m_image.width() != t.w || m_image.height() != t.h) {
        m_image = QImage();
        m_imageBytes.Reserve(size_t(stride) * t.h); // the scaler writes every pixel shown
        m_image = QImage(m_imageBytes.data(), t.w, t.h, stride, QImage::Format_RGB32);
    }
    if (!m_scaler.Scale(m_paintFrame, pl.source, m_imageBytes.data(), stride, t.w, t.h,
                        m_imageBytes.size()))
        return false;
    m_stats->scaleCpuNs += ThreadCpuNs() - start;
    m_stats->scaled++;
    m_stats->lastScalePath = m_scaler.LastPath();
    m_image.setDevicePixelRatio(dpr);
    p.drawImage(inner.topLeft(), m_image);
    return true;
}

bool Surface::DrawDirect(QPainter& p, const QRect& all, qreal dpr, const Placement& pl)
{
    // Straight into the pixels the painter paints on (the window's backing store): only where
    // nothing else decides what they become (no clip inside the picture, no opacity, no
    // rotation) and the picture lies whole inside them.
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || p.hasClipping() || p.opacity() != 1.0)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage& image = *static_cast<QImage*>(device);
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform m = p.deviceTransform();
    if (m.type() > QTransform::TxScale || !qFuzzyCompare(m.m11(), dpr) || !qFuzzyCompare(m.m22(), dpr))
        return false;
    const QPointF origin = m.map(QPointF(all.topLeft()));
    const int ox = qRound(origin.x()), oy = qRound(origin.y());
    if (!qFuzzyIsNull(origin.x() - ox) || !qFuzzyIsNull(origin.y() - oy))
        return false;
    const QRect rect(ox + pl.target.x, oy + pl.target.y, pl.target.w, pl.target.h);
    if (!image.rect().contains(rect))
        return false;
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty() && !(QRegion(rect) - clip).isEmpty())
        return false;
    // constBits: the engine paints on these very bytes; bits() could detach a copy.
    const qsizetype offset = qsizetype(rect.y()) * image.bytesPerLine() + qsizetype(rect.x()) * 4;
    uint8_t* dst = const_cast<uint8_t*>(image.constBits()) + offset;
    return m_scaler.Scale(m_paintFrame, pl.source, dst, int(image.bytesPerLine()), rect.width(),
                          rect.height(), size_t(image.sizeInBytes() - offset));
}

void Surface::Paint(QWidget* widget)
{
    const int64_t start = ThreadCpuNs();
    QPainter p(widget);
    const QRect all = widget->rect();
    QString text;
    std::vector<QImage> pictures;
    int64_t input = 0;
    bool have = false;
    bool seen = false;
    View view;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // A reference of our own: the port may replace the picture while it is scaled.
        seen = m_target.visible;
        have = seen && m_hasPicture && m_front->data[0] && av_frame_ref(m_paintFrame, m_front) == 0;
        if (have) {
            view = m_view;
            input = m_frontInput;
            m_frontInput = 0;
        }
        text = m_text;
        std::lock_guard<std::mutex> pg(g_pictureMutex);
        for (const auto& entry : m_pictures) {
            auto it = g_pictures.find(entry.second);
            if (it != g_pictures.end())
                pictures.push_back(it->second);
        }
    }
    bool painted = false;
    if (have) {
        painted = DrawPicture(p, all, view);
        av_frame_unref(m_paintFrame);
    }
    if (!painted)
        p.fillRect(all, Qt::black);
    // Pictures in the top-right corner, groups side by side, at most a quarter of the height.
    int x = all.width();
    const int maxH = std::max(1, all.height() / 4);
    for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
        QSize s = it->size();
        if (s.height() > maxH)
            s = s.scaled(s.width(), maxH, Qt::KeepAspectRatio);
        x -= s.width();
        p.drawImage(QRect(QPoint(x, 0), s), *it);
    }
    if (!text.isEmpty()) {
        p.setPen(QColor(192, 193, 194));
        const QString shown = QFontMetrics(p.font()).elidedText(text, Qt::ElideRight, all.width());
        p.drawText(all, Qt::AlignCenter | Qt::TextSingleLine, shown);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(m_drawMutex);
        if (m_drawCb && seen) {
            DrawContext saved = t_draw;
            t_draw = DrawContext();
            t_draw.painter = &p;
            t_draw.height = all.height();
            m_drawCb(m_port, &p, m_drawUser);
            t_draw = saved;
        }
    }
    p.end();
    m_stats->paintCpuNs += ThreadCpuNs() - start;
    if (painted) {
        m_stats->painted++;
        if (input) {
            std::lock_guard<std::mutex> guard(m_stats->latencyMutex);
            if (m_stats->latencies.size() < 100000)
                m_stats->latencies.push_back(Now() - input);
        }
    }
}

} // namespace zorvan

bool ZORVAN_SetLineWidth(int width)
{
    if (!zorvan::t_draw.painter || width < 0)
        return false;
    zorvan::t_draw.lineWidth = width;
    return true;
}

bool ZORVAN_SetColor(int red, int green, int blue)
{
    if (!zorvan::t_draw.painter)
        return false;
    zorvan::t_draw.color = QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255));
    return true;
}

bool ZORVAN_DrawRect(int left, int top, int right, int bottom)
{
    zorvan::DrawContext& d = zorvan::t_draw;
    if (!d.painter)
        return false;
    QPen pen(d.color);
    pen.setWidth(d.lineWidth);
    d.painter->setPen(pen);
    d.painter->setBrush(Qt::NoBrush);
    const int y1 = d.height - top, y2 = d.height - bottom;
    // The outline runs through the given edge pixels.
    const int x = std::min(left, right), y = std::min(y1, y2);
    d.painter->drawRect(QRect(x, y, std::max(left, right) - x, std::max(y1, y2) - y));
    return true;
}
