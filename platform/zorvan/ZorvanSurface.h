// The GUI side of a port: the cell widget it paints into and what it paints over the picture.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <condition_variable>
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
    // Port thread CPU in the conversions into the cell's picture.
    std::atomic<int64_t> convertCpuNs{0};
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
        // Changes at every attach, detach and loss of sight: a picture made for an older one is
        // not shown.
        uint64_t epoch = 0;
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
    // Converts the frame at the target's size into the picture not shown, holds the frame (a
    // reference, no copy) and schedules a paint that copies the picture; nothing when the target
    // changed since `target` was read.
    void Publish(const AVFrame* frame, const View& view, int64_t inputTime, const Target& target);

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
    // A picture converted by the port thread for a cell of cellW x cellH device pixels.
    struct Picture {
        ByteBuffer bytes;
        QImage image; // over bytes
        Placement placement;
        int cellW = 0, cellH = 0;
        bool reading = false; // the paint copies it (m_mutex)
    };

    // GUI thread: scales m_paintFrame into the painter's device, or through m_image.
    bool DrawPicture(QPainter& p, const QRect& all, const View& view);
    // GUI thread: copies a converted picture into the painter's device.
    void DrawConverted(QPainter& p, const QRect& all, const Picture& pic);
    // The pixels of the painter's device under the rectangle `box` of the widget's area `all`,
    // when they can be written straight (null otherwise).
    uint8_t* DirectPixels(QPainter& p, const QRect& all, qreal dpr, const Box& box, int& stride,
                          size_t& room);
    // m_mutex held: the pictures are no longer shown; those not in use are freed.
    void DropPicturesLocked(bool free);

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
    uint64_t m_epoch = 1;
    Picture m_converted[2];
    Picture* m_shown = nullptr; // converted from m_front, or null
    bool m_writing = false;     // the port thread converts into the picture not shown
    std::condition_variable m_readDone;

    // Port thread only.
    Scaler m_portScaler;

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
