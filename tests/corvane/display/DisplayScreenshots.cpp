// Pictures of split screens playing the CIF test clip through live players, taken from the
// screen, and a sheet of the fifteen state pictures. Usage: display_screenshots <folder>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <vector>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/StreamCtrlConcreteFactory.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "platform/zorvan/zorvan_testing.h"
#include "tests/corvane/display/LiveFeed.h"
#include "tools/clippack/ClipPacketiser.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// Keeps the window and the players' queued events running while it waits; the short sleep keeps
// the loop from taking a whole processor core.
void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}

// One window with its split screen and players, from setting up to clearing away. It initialises
// and releases the one player manager of the process, so two scenes must not exist at the same
// time.
class Scene
{
public:
    Scene(CStreamCtrlConcreteFactory& factory, const std::vector<clippack::Packet>& clip)
        : m_clip(clip)
    {
        CPlayerManager::Instance()->Initial(0, &factory);
        m_top = std::make_unique<QWidget>();
        m_top->setWindowTitle("Korvel");
        m_top->setStyleSheet("background-color: rgb(20,25,30);");
        m_top->resize(960, 540);
        m_area = new QWidget(m_top.get());
        m_area->setGeometry(0, 0, 960, 540);
        // Sixteen cells, the same limit that Play keeps in its loop.
        m_display.Initial(m_area, 16);
        m_display.SetRegionWndBKColor(QColor(20, 25, 30));
        m_top->show();
        // Waits up to two seconds, 200 rounds of 10 ms, for the window to be exposed, and goes on
        // without it after that. The handle is null until the native window exists.
        for (int i = 0; i < 200 && !(m_top->windowHandle() && m_top->windowHandle()->isExposed()); ++i)
            Spin(10);
    }
    ~Scene()
    {
        // The order matters: the ports hold the window handles of the cells, so they are stopped
        // and detached while the cells exist. Then the display quits, the widgets go, and the
        // manager is released last.
        CPlayerManager* m = CPlayerManager::Instance();
        for (int port : m_ports) {
            m->StopAudio(port);
            m->Stop(port);
            m->Detach(port);
            m->DestoryPort(port, false);
        }
        m_display.Quit();
        m_top.reset();
        m->Quit();
        CPlayerManager::Release();
    }
    // Plays the clip in the first cells of a layout.
    void Play(int cells)
    {
        CPlayerManager* m = CPlayerManager::Instance();
        m_display.SetRegionCellCount(cells);
        // Asks the display for its count because a layout can have more cells than were asked for.
        for (int i = 0; i < m_display.GetRegionCellCount() && i < 16; ++i) {
            int port = 0;
            // A cell without a port stays empty, and the others go on.
            if (!m->CreatePlayPort(0x102, 1, port, -1))
                continue;
            m_ports.push_back(port);
            m_display.SetItemData(i, static_cast<unsigned int>(port));
            m_display.SetRegionCellText(i, QString("Camera %1").arg(i + 1));
            // Asking for the cell's window gives it a native one. Streams are numbered from 100,
            // so six cells listen to 100 to 105, the numbers used for the delivery below.
            m->Attach(port, reinterpret_cast<void*>(m_display.GetWnd(i)), 100 + i, 0);
            m->Play(port);
        }
        // One second of the clip into every cell, paced like a live stream.
        size_t next = 0;
        // 25 rounds of 40 ms make the second; a shorter clip ends the loop early.
        for (int frame = 0; frame < 25 && next < m_clip.size(); ++frame) {
            // Delivers one packet and then what follows it up to the next video packet. With
            // video, audio, audio, video the first round sends three packets and the second begins
            // at the fourth.
            do {
                for (size_t s = 0; s < m_ports.size(); ++s)
                    livefeed::Deliver(static_cast<unsigned int>(100 + s),
                                      reinterpret_cast<const char*>(m_clip[next].bytes.data()), m_clip[next].bytes.size());
                ++next;
            } while (next < m_clip.size() && m_clip[next].fields.kind != clippack::kKindVideo);
            Spin(40);
        }
        // Time for the last pictures to be decoded and drawn.
        Spin(300);
    }
    CVideoDisplayWndManager& Display() { return m_display; }
    int Port(size_t i) const { return m_ports.at(i); }
    bool Save(const QString& path)
    {
        Spin(200);
        QScreen* screen = m_top->screen();
        // Taken from the screen because a player draws into the cell's native window, which a
        // widget's own grab does not reliably contain. The grab is the fallback when the screen
        // gives nothing.
        const QPixmap shot = screen ? screen->grabWindow(m_top->winId()) : QPixmap();
        const QImage image = shot.isNull() || shot.size().isEmpty() ? m_top->grab().toImage() : shot.toImage();
        return image.save(path);
    }

private:
    // A reference: the clip must outlive the scene.
    const std::vector<clippack::Packet>& m_clip;
    std::unique_ptr<QWidget> m_top;
    QWidget* m_area = nullptr;
    CVideoDisplayWndManager m_display;
    std::vector<int> m_ports;
};

bool StateSheet(const QString& path)
{
    const auto& pictures = CPlayerManager::StatePictures();
    // Five columns and three rows give a sheet of 750 by 288 pixels. Picture 7 lands in column 2,
    // row 1, at 300, 96.
    const int cell = 96, column = 150;
    QImage sheet(column * 5, cell * 3, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled first.
    sheet.fill(QColor(20, 25, 30));
    QPainter p(&sheet);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QString file = QString::fromLatin1(pictures[i].file).arg(CConfigPaths::ProgramFolder());
        const QImage icon(file);
        const QRect box((int(i) % 5) * column, (int(i) / 5) * cell, column, cell);
        // A picture that cannot be read leaves its place empty, but its file name is still written
        // there.
        if (!icon.isNull())
            p.drawImage(QRect(box.center().x() - 32, box.top() + 8, 64, 64), icon);
        p.setPen(QColor(192, 193, 194));
        p.drawText(box.adjusted(0, 74, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QFileInfo(file).fileName());
    }
    // The painter must let go of the image before it is saved.
    p.end();
    return sheet.save(path);
}

} // namespace

const char kUsage[] = "display_screenshots <folder>";

// Returns 2 without a folder, 1 without a clip or when a picture is missing, otherwise 0.
int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    // Set before any window exists, so that the native window of one cell does not make its
    // siblings native.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", kUsage);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // StateSheet finds the state pictures below this folder.
    CConfigPaths::SetProgramFolder(QStringLiteral(KORVEL_BIN_DIR));
    zorvan_testing::SetAudioBackend(zorvan_testing::AudioBackend::RecordingSink);
    clippack::ClipOptions o;
    const std::vector<clippack::Packet> clip = clippack::ReadAll(std::string(KORVEL_CLIP_DIR) + "/h264_cif.mkv", o);
    if (clip.empty()) {
        std::fprintf(stderr, "no test clip\n");
        return 1;
    }
    CStreamCtrlConcreteFactory factory;
    std::vector<QString> written;
    // Notes the name even when saving failed, so the check at the end looks at every expected
    // picture.
    auto keep = [&](const QString& name, bool ok) {
        if (!ok)
            std::fprintf(stderr, "not written: %s\n", qPrintable(name));
        written.push_back(out + "/" + name);
    };
    {
        // Each scene has its own block, so its destructor has released the player manager before
        // the next scene initialises it.
        Scene s(factory, clip);
        s.Play(6);
        keep("display_6_cells.png", s.Save(out + "/display_6_cells.png"));
    }
    {
        Scene s(factory, clip);
        s.Play(16);
        keep("display_16_cells.png", s.Save(out + "/display_16_cells.png"));
    }
    {
        Scene s(factory, clip);
        s.Play(4);
        // Cell 0 then fills the area, so the zoom and the sound go to the one port that can be
        // seen.
        s.Display().SetRegionCellMax(0);
        CPlayerManager::Instance()->ZoomIn(s.Port(0), 2);
        CPlayerManager::Instance()->PlayAudio(s.Port(0), 100);
        Spin(300);
        keep("display_enlarged_zoom_audio.png", s.Save(out + "/display_enlarged_zoom_audio.png"));
    }
    keep("display_state_pictures.png", StateSheet(out + "/display_state_pictures.png"));
    int missing = 0;
    for (const QString& f : written) {
        // The size is also 0 for a file that does not exist.
        if (QFileInfo(f).size() <= 0) {
            std::fprintf(stderr, "missing %s\n", qPrintable(f));
            ++missing;
        }
    }
    return missing ? 1 : 0;
}
