// device_search_screenshots <output folder>: shows the LAN search dialog in a real window of the
// current platform (offscreen or X11), fed with rows of every listed type through its slot and
// without any network, in English and in Chinese; writes device_search_dialog_<lang>_<platform>.png
// and exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QScreen>
#include <QWindow>

#include <cstdio>

#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

bool NoOpen() { return true; }
bool NoStart(PINGWEN_SEARCH_CALLBACK) { return true; }
void NoStop() {}
const DeviceSearchOnLiveDlg::SearchBackend kNoNetwork = {&NoOpen, &NoOpen, &NoStart, &NoStop};

_DEVICE_ONLIVE_INFO_ Row(const char* ip, const char* mac, unsigned int type, unsigned int port, const char* version)
{
    _DEVICE_ONLIVE_INFO_ r;
    r.ip = ip;
    r.mac = mac;
    r.netMask = "255.255.255.0";
    r.softVersion = version;
    r.nodeType = type;
    r.port = port;
    return r;
}

QString Shoot(const QDir& out, const QString& name)
{
    DeviceSearchOnLiveDlg dlg(nullptr);
    const unsigned int g = dlg.generation();
    dlg.slot_recvOnlineDeviceInfo(Row("192.168.1.64", "00:1a:2b:3c:4d:01", 0x102, 6036, "3.2.1"), 1, g);
    dlg.slot_recvOnlineDeviceInfo(Row("192.168.1.108", "00:1a:2b:3c:4d:02", 0x103, 80, "2.4.0.beta3"), 1, g);
    dlg.slot_recvOnlineDeviceInfo(Row("192.168.1.20", "00:1a:2b:3c:4d:03", 0x105, 8000, "5.0.1"), 1, g);
    dlg.slot_recvOnlineDeviceInfo(Row("192.168.1.30", "00:1a:2b:3c:4d:04", 0x106, 37777, "4.1.0"), 1, g);
    dlg.slot_recvOnlineDeviceInfo(Row("192.168.1.9", "00:1a:2b:3c:4d:05", 0x104, 6036, "1.0.0"), 1, g);
    dlg.resultList()->setCurrentItem(dlg.resultList()->topLevelItem(1));
    dlg.show();
    shots::Settle(&dlg);
    return shots::SaveWindow(&dlg, out, name);
}

} // namespace

const char kUsage[] = "device_search_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    if (!shots::Begin(app, kUsage, out))
        return 2;
    DeviceSearchOnLiveDlg::SetSearchBackend(&kNoNetwork);
    const QStringList written = shots::InBothLanguages(
        KORVEL_LANGUAGE_FOLDER, [&](const QString& suffix) { return QStringList{Shoot(out, "device_search_dialog_" + suffix)}; },
        0x409);
    LANGUAGE_SRC_Quit();
    return shots::CheckWritten("device_search_screenshots", written, out);
}
