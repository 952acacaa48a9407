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

#include "platform/zorvan/zorvan.h"

namespace zorvan {

struct PortStats {
    std::atomic<uint64_t> taken{0}, refused{0}, dropped{0}, keyFrameWaits{0}, decoded{0},
        presented{0}, scaled{0}, painted{0}, decodeErrors{0};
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
    // Swaps the picture in and schedules a paint.
    void Publish(QImage& picture, int64_t inputTime);

    // GUI thread.
    void Paint(QWidget* widget);
    void UpdateTarget();
    // The cell widget went away.
    void Lost();

private:
    void AttachOnGui(WId id);
    void DetachOnGui();
    void PostUpdate();

    const int m_port;
    std::shared_ptr<PortStats> m_stats;
    // GUI thread only.
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_top;
    QPointer<PaintFilter> m_filter;
    QPointer<PaintFilter> m_topFilter;

    std::mutex m_mutex;
    Target m_target;
    QImage m_front;
    bool m_hasPicture = false;
    int64_t m_frontInput = 0;
    QString m_text;
    std::map<int, int> m_pictures; // group -> identifier
    std::function<void()> m_redraw;
    std::atomic<bool> m_posted{false};
    std::atomic<uint64_t> m_generation{0};

    std::recursive_mutex m_drawMutex;
    ZORVAN_DrawCB m_drawCb = nullptr;
    void* m_drawUser = nullptr;
};

} // namespace zorvan
