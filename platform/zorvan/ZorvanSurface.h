// The GUI side of a port: the cell widget it paints into and what it paints over the picture.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/zorvan/ZorvanCore.h"
#include "platform/zorvan/ZorvanScale.h"
#include "platform/zorvan/zorvan.h"

struct AVFrame;
class QPainter;

namespace zorvan {

struct PortStats {
    std::atomic<uint64_t> taken{0}, refused{0}, dropped{0}, keyFrameWaits{0}, decoded{0},
        presented{0}, scaled{0}, painted{0}, decodeErrors{0};
    // GUI thread CPU: in the scaling passes, and in the cell's paints (scaling included).
    std::atomic<int64_t> scaleCpuNs{0}, paintCpuNs{0};
    std::atomic<ScalePath> lastScalePath{ScalePath::Auto};
    std::mutex latencyMutex;
    std::vector<int64_t> latencies;
};

bool OnGuiThread();
// Runs fn on the GUI thread later; nothing happens without a QApplication.
void PostToGui(std::function<void()> fn);

bool StatePictureKnown(int id);
bool LoadStatePicture(int id, const char* path);
void ClearStatePictures();

class PaintFilter;

class Surface : public std::enable_shared_from_this<Surface> {
public:
    Surface(int port, std::shared_ptr<PortStats> stats);
    ~Surface();

    struct Target {
        bool visible = false;
        int width = 0; // device pixels
        int height = 0;
        qreal dpr = 1;
    };

    // Any thread.
    bool Attach(void* window);
    void Detach();
    void SetText(const QString& text);
    bool ShowPicture(int id);
    bool HidePicture(int id);
    void SetDrawFun(ZORVAN_DrawCB cb, void* user);
    void SetRedrawRequest(std::function<void()> fn);

    // Port thread.
    Target GetTarget();
    // Holds the frame (a reference, no copy) and schedules a paint; the paint scales it.
    void Publish(const AVFrame* frame, const View& view, int64_t inputTime);

    // GUI thread.
    void Paint(QWidget* widget);
    void UpdateTarget();
    // The cell widget went away.
    void Lost();
    // Asks Qt for the paint that PostUpdate() scheduled.
    void UpdateWidget();

private:
    void AttachOnGui(WId id);
    void DetachOnGui();
    void PostUpdate();
    // GUI thread: scales m_paintFrame into the painter's device, or through m_image.
    bool DrawPicture(QPainter& p, const QRect& all, const View& view);
    bool DrawDirect(QPainter& p, const QRect& all, qreal dpr, const Placement& pl);

    const int m_port;
    std::shared_ptr<PortStats> m_stats;
    // GUI thread only.
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_top;
    QPointer<PaintFilter> m_filter;
    QPointer<PaintFilter> m_topFilter;

    std::mutex m_mutex;
    Target m_target;
    AVFrame* m_front = nullptr; // the picture to show: a reference to a decoded frame
    View m_view;
    bool m_hasPicture = false;
    int64_t m_frontInput = 0;
    QString m_text;
    std::map<int, int> m_pictures; // group -> identifier
    std::function<void()> m_redraw;
    std::atomic<bool> m_posted{false};
    std::atomic<uint64_t> m_generation{0};

    // GUI thread only.
    AVFrame* m_paintFrame = nullptr;
    Scaler m_scaler;
    ByteBuffer m_imageBytes;
    QImage m_image; // over m_imageBytes, when the device cannot be scaled into

    std::recursive_mutex m_drawMutex;
    ZORVAN_DrawCB m_drawCb = nullptr;
    void* m_drawUser = nullptr;
};

} // namespace zorvan
