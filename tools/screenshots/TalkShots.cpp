// talk_screenshots <output folder>: the talkback dialog (requesting, talking, stopped with an
// error), the broadcast dialog (three rows requested, broadcasting and interrupted) and the
// broadcast device picker (a tree of both device kinds), in real windows of the current
// platform, in English and in Chinese, from fixture data; writes talk_<what>_<lang>_<platform>.png
// and exits non-zero when a file is missing or empty.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QTreeWidgetItem>

#include <cstring>
#include <set>
#include <vector>

#include "corvane/display/AudioDeviceManager.h"
#include "corvane/live/BroadcastAddDevDlg.h"
#include "corvane/live/BroadcastDlg.h"
#include "corvane/display/EncodeProc.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/live/AppLiveAndTalkbackStreamCtrl.h"
#include "corvane/skin/SkinResources.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/TreeWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"
#include "tandrel/Tandrel.h"
#include "tools/screenshots/ShotSupport.h"

namespace {

// Needs a loaded language, so it is called from Shoot after the language has been initialised.
QString Text(const char* id) { return LANGUAGE_SRC_GetResourceString(id); }

// Two recorders and two cameras, one of them with a name that looks like markup.
void LoadDevices()
{
    // The ids 100, 200 and 300 come back as the broadcast rows in Shoot. The name with tags shows
    // whether a list prints them as plain text or takes them as formatting.
    const struct
    {
        unsigned id;
        unsigned type;
        const char* name;
    } devices[] = {{100, 0x102, "Warehouse recorder"},
                   {200, 0x103, "Gate camera <b>east</b>"},
                   {300, 0x103, "\xE5\xA4\xA7\xE9\x97\xA8\xE6\x91\x84\xE5\x83\x8F\xE6\x9C\xBA"},
                   {400, 0x104, "Patrol car"}};
    std::vector<CONFIGPACK_STRUCT::_ncfg_device_info> records;
    for (const auto& d : devices) {
        // Zeroing the record first keeps the fields not set here at 0 and, with the copies limited
        // to size - 1, leaves name and address terminated.
        CONFIGPACK_STRUCT::_ncfg_device_info r;
        std::memset(&r, 0, sizeof r);
        r.nodeID = d.id;
        r.nodeType = static_cast<uint16_t>(d.type);
        std::strncpy(r.name, d.name, sizeof r.name - 1);
        std::strncpy(r.address, "127.0.0.1", sizeof r.address - 1);
        records.push_back(r);
    }
    CConfigPack pack;
    const unsigned int dest = 0;
    pack.AddListItemInfo(records, CONFIGPACK_DATA_ITEM_ID::ITEM_DEVICE_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, dest);
    TANDREL_UpdateNodeInfo(&pack);
}

QString Grab(QWidget* w, const QDir& out, const QString& name)
{
    // The window keeps its own size and is not hidden afterwards; the callers' dialogs go away at
    // the end of their scope.
    w->show();
    shots::Settle(w);
    return shots::SaveWindow(w, out, name);
}

QStringList Shoot(const QDir& out, unsigned language, const QString& suffix)
{
    // No language is loaded at this point, because the previous run unloads its own at its end.
    // The load comes first since the texts below are looked up right away.
    LANGUAGE_SRC_Initial(KORVEL_LANGUAGE_FOLDER, language);
    QStringList written;
    const QString device = "Warehouse recorder";
    const QString reason = CErrorCodeString::GetErrorCodeString(0x20000017);
    // The last text has two places to fill. Passing both values in one arg() call fills them in a
    // single pass, so a percent sign in the device name can't be taken for the second place.
    const struct
    {
        const char* what;
        QString state;
    } talks[] = {{"requesting", Text("IDCS_REQUESTING_TALKBACK_DEVICE_S").arg(device)},
                 {"talking", Text("IDCS_TALKBACK_CURRENT_STATE_S").arg(device)},
                 {"stopped", Text("IDCS_TALKBACK_CURRENT_STATE_STOP_S_S").arg(device, reason)}};
    for (const auto& t : talks) {
        // A new dialog for each state, with the text written straight into its label, so the
        // picture needs no device that answers.
        TalkbackDlg talk;
        talk.stateLabel()->setText(t.state);
        written << Grab(&talk, out, QString("talk_talkback_%1_%2").arg(t.what, suffix));
    }
    {
        BroadcastDlg broadcast(nullptr);
        const char* states[] = {"IDCS_REQUEST_BROADCAST", "IDCS_BROADCASTING", "IDCS_BROADCAST_INTERRUPT"};
        const unsigned ids[] = {100, 200, 300};
        // Row i is expected at position i after the i-th add, so device 100 shows the request, 200
        // the running broadcast and 300 the interruption. Column 2 holds the state.
        for (int i = 0; i < 3; ++i) {
            broadcast.AddDeviceRow(ids[i]);
            broadcast.deviceList()->topLevelItem(i)->setText(2, Text(states[i]));
        }
        // Both buttons are enabled by hand, so the picture shows them in their active look
        // whatever state the dialog is in.
        broadcast.startButton()->setEnabled(true);
        broadcast.stopButton()->setEnabled(true);
        broadcast.deviceList()->setCurrentItem(broadcast.deviceList()->topLevelItem(1));
        written << Grab(&broadcast, out, "talk_broadcast_" + suffix);
    }
    {
        // Declared before the picker, so the set outlives the dialog that is given it.
        std::set<unsigned int> listed;
        BroadcastAddDevDlg picker(listed, nullptr);
        QTreeWidgetItem* root = picker.deviceTree()->topLevelItem(0);
        // Checks the second child if there is one; an empty tree or a single child is saved
        // unchecked.
        if (root && root->childCount() > 1)
            root->child(1)->setCheckState(0, Qt::Checked);
        written << Grab(&picker, out, "talk_picker_" + suffix);
    }
    // The dialogs are gone by now; events still pending are handled while the language texts are
    // loaded.
    QApplication::processEvents();
    LANGUAGE_SRC_Quit();
    return written;
}

} // namespace

const char kUsage[] = "talk_screenshots <output folder>";

int main(int argc, char** argv)
{
    if (shots::Help(argc, argv, kUsage))
        return 0;
    QApplication app(argc, argv);
    QDir out;
    // Sets the output folder, font and skin before any dialog is built.
    if (!shots::Begin(app, "talk_screenshots", out))
        return 2;
    TANDREL_Initial(0x1201);
    LoadDevices();
    const QString platform = QGuiApplication::platformName();
    const QStringList written = Shoot(out, 0x409, "en_" + platform) + Shoot(out, 0x804, "zh_" + platform);
    // The singletons that the dialogs use are released once, after both languages, and before the
    // device library they were used with is shut down.
    CEncodeProc::Release();
    CAudioDeviceManager::Release();
    CAppLiveAndTalkbackStreamCtrl::Release();
    TANDREL_Quit();
    return shots::CheckWritten("talk_screenshots", written, out);
}
