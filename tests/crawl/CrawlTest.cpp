// The operator crawl of the real program on an X screen: a fresh program folder seeded with a
// recorder "DVR" (four channels, four sensors, two alarm outputs; CH1 in an area "Door" of its own
// below the recorder's "Site") and an IP camera "IPC" that this test serves, the crawl peer run as
// the super administrator (registered on the first start), as an operator with live and playback
// rights on DVR's CH1 alone, held through the area "Door", or as a keeper who holds backup and PTZ
// besides on the channel itself, then started once more. Every failure is one line
// "FAIL [<check>] ...": crash, stall, box, alert, log, database, accounts, kept, unserved,
// malformed, rights, loopback, registration and unreached (see docs/architecture.md, "Tests").
// The case "checks" causes each check's fault on purpose and passes only when each run fails with
// that check's line and a run without one passes; "replay" runs one seed twice and compares the
// steps. KORVEL_CRAWL_SEED and KORVEL_CRAWL_STEPS choose the run.
#include <gtest/gtest.h>

#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"
#include "tools/devsim/DevSimStream.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#ifndef KORVEL_CRAWL_DEFAULT_STEPS
#define KORVEL_CRAWL_DEFAULT_STEPS 1000
#endif
#ifndef KORVEL_CRAWL_REPLAY_DEFAULT_STEPS
#define KORVEL_CRAWL_REPLAY_DEFAULT_STEPS 400
#endif

namespace {

const char kDevicePassword[] = "crawl-device-pw";
const char kAdminPassword[] = "crawl-admin-pw";
const char kOperatorPassword[] = "crawl-oper-pw";
const char kKeeperPassword[] = "crawl-keep-pw";

unsigned long long EnvNumber(const char* name, unsigned long long fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::unique_ptr<devsim::Device> Device(devsim::Kind kind, unsigned channels, unsigned sensors, unsigned outs)
{
    devsim::DeviceConfig c;
    c.kind = kind;
    c.channels = channels;
    c.sensors = sensors;
    c.alarmOuts = outs;
    c.accounts.push_back({"admin", kDevicePassword});
    auto d = std::make_unique<devsim::Device>(c);
    // The backup page's default range is the whole day: backups keep the clip's rate, so that a
    // run's files stay small while the day is served for the range asked.
    devsim::StreamOptions o = d->Streams().Options();
    o.paceBackup = true;
    d->Streams().SetOptions(o);
    return d->Start() ? std::move(d) : nullptr;
}

// The rows of the tables, one line a row, by sqlite3.
QString Query(const QString& database, const QString& sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {database, sql});
    sqlite.waitForFinished(60000);
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

uint32_t U32(const std::vector<uint8_t>& p, size_t at)
{
    uint32_t v = 0;
    if (at + 4 <= p.size())
        std::memcpy(&v, p.data() + at, 4);
    return v;
}

// The channels a request names, by node ID and channel number (from 0); empty when it names none.
struct Named
{
    uint32_t node;
    int number;
};
std::vector<Named> ChannelsOf(const devsim::FrameRecord& f)
{
    std::vector<Named> out;
    const auto byte = [&](size_t at) { return at < f.payload.size() ? int(f.payload[at]) : -1; };
    switch (f.command) {
    case 0x501:
        out.push_back({U32(f.payload, 0), byte(5)});
        break;
    case 0xB03:
    case 0xB04:
    case 0x913:
        out.push_back({U32(f.payload, 0), byte(4)});
        break;
    case 0xB01:
    case 0xB02:
        out.push_back({U32(f.payload, 8), byte(16)});
        break;
    case 0x801:
    case 0x803:
    case 0x809:
        if (f.payload.size() >= 20)
            for (size_t i = 0, n = f.payload[16]; i < n; ++i) {
                const size_t at = 20 + 8 * i;
                const uint32_t id = U32(f.payload, at);
                if (id) // a control of a multi-channel stream names none
                    out.push_back({id, byte(at + (f.command == 0x801 ? 4 : 5))});
            }
        break;
    default:
        break;
    }
    return out;
}

enum class Role { kAdmin, kOperator, kKeeper };

struct Account
{
    QString user, password;
};

Account AccountOf(Role role)
{
    switch (role) {
    case Role::kAdmin: return {QStringLiteral("admin"), QString::fromLatin1(kAdminPassword)};
    case Role::kOperator: return {QStringLiteral("operator"), QString::fromLatin1(kOperatorPassword)};
    default: return {QStringLiteral("keeper"), QString::fromLatin1(kKeeperPassword)};
    }
}

// The commands a user's rights refuse him on every channel of both devices, and those refused on
// every channel but CH1 of DVR.
struct Refusals
{
    std::set<uint32_t> everywhere;
    std::set<uint32_t> butOnCh1;
};

Refusals RefusalsOf(Role role)
{
    // Configuration save, reboot, restore, time, talk, broadcast, the device log, alarm outputs
    // and colour: no channel right grants them.
    Refusals r;
    r.everywhere = {0x904, 0x908, 0x909, 0x914, 0x701, 0x703, 0x403, 0xD01, 0xD02, 0x913};
    r.butOnCh1 = {0x501, 0x801, 0x803, 0xB03, 0xB04, 0xB01, 0xB02, 0x809};
    if (role == Role::kOperator)
        for (uint32_t c : {0xB01u, 0xB02u, 0xB03u, 0xB04u, 0x809u}) {
            r.butOnCh1.erase(c);
            r.everywhere.insert(c);
        }
    return r;
}

// One crawl: a fresh folder, the two devices, the accounts of the role, the run and the second
// start. Each failure is one line "FAIL [<check>] ...".
struct CrawlRun
{
    Role role = Role::kAdmin;
    QString lang = QStringLiteral("en");
    unsigned long long seed = 1;
    int steps = 1000;
    QString inject;     // KORVEL_CRAWL_INJECT of the run, or empty
    bool secondStart = true;

    QStringList failures;
    QStringList steplines; // the "step ..." lines of the crawl
};

class Site
{
public:
    // False with the reason when the folder, the devices or the seed fail.
    bool Make(Role role, const QString& lang, std::string& error)
    {
        QString why;
        if (!m_folder.Make(QStringLiteral(KORVEL_SOURCE_DIR), QString::fromUtf8(CRAWL_PEER), why)) {
            error = why.toStdString();
            return false;
        }
        m_dvr = Device(devsim::Kind::kRecorder, 4, 4, 2);
        m_ipc = Device(devsim::Kind::kIPCamera, 1, 1, 1);
        if (!m_dvr || !m_ipc) {
            error = "devsim did not listen";
            return false;
        }
        // Where the super administrator registered: the alarms of inputs 1 and 2 preview CH2 and
        // CH3, that of input 3 CH1.
        demoseed::Recorder dvr{"DVR", "Site", m_dvr->Port(), 4, 4, 2, 0x102};
        if (role != Role::kAdmin)
            dvr.previewOnAlarm = {{0, 1}, {1, 2}, {2, 0}};
        // CH1 has an area of its own below the recorder's, through which the operator holds his rights.
        dvr.channelAreas = {{0, "Door"}};
        demoseed::Recorder ipc{"IPC", "Gate", m_ipc->Port(), 1, 1, 1, 0x103};
        std::vector<demoseed::User> users;
        using namespace RIGHT_TYPE_DEF;
        if (role != Role::kAdmin)
            users.push_back({"admin", kAdminPassword, true, {}, 0});
        // The operator holds his rights through the area of CH1, the keeper on the channel; the
        // super administrator's site holds the operator besides the account it registers.
        if (role == Role::kOperator || role == Role::kAdmin)
            users.push_back({"operator", kOperatorPassword, false, {},
                             MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PLAYBACK, {"Door"}});
        if (role == Role::kKeeper)
            users.push_back({"keeper", kKeeperPassword, false, {"DVR/CH1"},
                             MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PLAYBACK | MONITOR_SPOT_RIGHT_BACKUP
                                 | MONITOR_SPOT_RIGHT_PTZ});
        if (demoseed::Seed(m_folder.folder().toStdString(), Database().toStdString(), kDevicePassword, {dvr, ipc},
                           users, m_channels, error)
                != demoseed::kSeeded
            || m_channels.size() != 2 || m_channels[0].size() != 4)
            return false;
        if (!StoreViews(lang)) {
            error = "the stored views were not written";
            return false;
        }
        QDir().mkpath(m_folder.path("crawl-files"));
        return true;
    }

    // The views a start restores, as a super administrator left them for every user: the live view
    // showing the four channels of DVR and a group of DVR's CH2 and CH3 with IPC's channel, a view
    // "Gate" of IPC's channel and DVR's CH4, and a view "Round" that dwells on a scheme of that
    // group; besides them the program's other default views.
    bool StoreViews(const QString& lang) const
    {
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", lang == QLatin1String("zh") ? 0x804 : 0x409);
        const auto text = [](const char* id) { return LANGUAGE_SRC_GetResourceString(id); };
        const auto bytes = [](const std::vector<uint32_t>& v) {
            return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * 4));
        };
        const uint32_t group = 0x00F00000, scheme = 0x00F00002, offset = 4321;
        const std::vector<uint32_t>& dvr = m_channels[0];
        const uint32_t ipc = m_channels[1][0];
        QSettings s(m_folder.path("AppBasicCfg.ini"), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.beginGroup(QStringLiteral("CH_GROUP_DWELL_0"));
        s.setValue(QStringLiteral("ItemID"), group);
        s.setValue(QStringLiteral("ItemName"), QStringLiteral("Yard"));
        s.setValue(QStringLiteral("DWellTime"), 5);
        s.setValue(QStringLiteral("CHID"), bytes({dvr[1], dvr[2], ipc}));
        s.setValue(QStringLiteral("ItemNumber"), 3);
        s.endGroup();
        s.setValue(QStringLiteral("CH_GROUP_DWELL_INFO/ItemNumber"), 1);
        s.beginGroup(QStringLiteral("SCHEME_DWELL_0"));
        s.setValue(QStringLiteral("ItemID"), scheme);
        s.setValue(QStringLiteral("ItemName"), QStringLiteral("Round"));
        s.setValue(QStringLiteral("DWellTime"), 5);
        s.setValue(QStringLiteral("CHGROUPID"), bytes({group}));
        s.setValue(QStringLiteral("ItemNumber"), 1);
        s.endGroup();
        s.setValue(QStringLiteral("SCHEME_DWELL__INFO/ItemNumber"), 1);
        struct View
        {
            unsigned type;
            QString name;
            int state;
            int divide;
            std::vector<uint32_t> ids, kinds; // the cells: a channel (1) or a group (0x100)
            bool dwell;
        };
        const View views[] = {
            {8, text("IDCS_FUNCTION_PANEL"), 3, 0, {}, {}, false},
            {1, text("IDCS_LIVE_PREVIEW"), 2, 9, {m_ch1Shown ? dvr[0] : 0u, dvr[1], dvr[2], dvr[3], group},
             {m_ch1Shown ? 1u : 0u, 1, 1, 1, 0x100}, false},
            {3, text("IDCS_DEVSYN_PLAYBACK_RECORD_TAB"), 2, 4, {}, {}, false},
            {4, text("IDCS_ALARM_PREVIEW"), 2, 1, {}, {}, false},
            {5, text("IDCS_LOCAL_LOG"), 2, 0, {}, {}, false},
            {1, QStringLiteral("Gate"), 2, 4, {ipc, dvr[3]}, {1, 1}, false},
            {1, QStringLiteral("Round"), 2, 4, {}, {}, true},
        };
        int i = 0;
        for (const View& v : views) {
            s.beginGroup(QStringLiteral("PAGE_%1").arg(i));
            s.setValue(QStringLiteral("PageType"), v.type);
            s.setValue(QStringLiteral("ItemID"), 0x00F00004u + 2u * unsigned(i) + offset);
            s.setValue(QStringLiteral("ItemName"), v.name);
            s.setValue(QStringLiteral("MonitorIndex"), -1);
            s.setValue(QStringLiteral("PageDisplayState"), v.state);
            s.setValue(QStringLiteral("ViewDisplayState"), 2);
            if (v.type == 1 || v.type == 4) {
                s.setValue(QStringLiteral("IsSolutionDWell"), v.dwell ? 1 : 0);
                s.setValue(QStringLiteral("SolutionDWellID"), v.dwell ? scheme : 0u);
                s.setValue(QStringLiteral("DivideCount"), v.divide);
                std::vector<uint32_t> ids(size_t(v.divide), 0), kinds(size_t(v.divide), 0);
                std::copy(v.ids.begin(), v.ids.end(), ids.begin());
                std::copy(v.kinds.begin(), v.kinds.end(), kinds.begin());
                s.setValue(QStringLiteral("SubItemID"), bytes(ids));
                s.setValue(QStringLiteral("SubItemState"), bytes(kinds));
            }
            s.endGroup();
            ++i;
        }
        s.setValue(QStringLiteral("PAGE_INFO/ItemNumber"), i);
        s.sync();
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
        return s.status() == QSettings::NoError;
    }

    QString Database() const { return m_folder.path("SystemDb.db3"); }

    // The restored live view without CH1 (KORVEL_CRAWL_INJECT=held): a short crawl of a restricted
    // user then opens no channel he holds.
    void LeaveCh1Out() { m_ch1Shown = false; }

    // The accounts and rights, but the password of the user's own account, which he may change.
    QString Accounts(const QString& user) const
    {
        return Query(Database(),
                     QStringLiteral("SELECT USER_ID, GROUP_ID, NAME, CASE WHEN NAME = '%1' THEN '' ELSE PWD END, USER_LEVEL, TYPE, "
                                    "MAC, EMAIL, TEL, DESCRIPTION, EMAP_SERVERS_ID, ALARM_SERVERS_ID, RESERVED_ID, "
                                    "MAC_LIMITED_FLAG, RIGHTS_CTRL_ENABLE_FLAG, LOCK_AND_UNLOCK_FLAG FROM T_USER_INFO ORDER BY 1; "
                                    "SELECT * FROM T_USER_RIGHT_INFO ORDER BY 1, 2;")
                         .arg(user));
    }

    // What the second start must see, as its peer prints it ("seen ..." lines, names in hex).
    QStringList Left() const
    {
        const QString rows = Query(
            Database(),
            QStringLiteral(
                "SELECT 'seen user ' || USER_ID || ' ' || hex(NAME) FROM T_USER_INFO;"
                "SELECT 'seen right ' || USER_ID || ' ' || NODE_ID || ' ' || "
                "((HIGHBIT_RIGHT & 4294967295) * 4294967296 + (LOWBIT_RIGHT & 4294967295)) FROM T_USER_RIGHT_INFO;"
                "SELECT 'seen device ' || DEVICE_ID || ' ' || hex(DEVICE_NAME) FROM T_DEVICE_NODE;"
                "SELECT 'seen area ' || Node_ID || ' ' || hex(Node_Name) FROM T_VIEW_AREA_INFO;"));
        QStringList out = rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return out;
    }

    // The Critical and Fatal lines of the run log.
    QStringList BadLogLines() const
    {
        QStringList out;
        QFile f(m_folder.path("run_log.txt"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return out;
        QTextStream in(&f);
        in.setCodec("UTF-8");
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.contains(QLatin1String("Critical: ")) || line.contains(QLatin1String("Fatal: ")))
                out << line;
        }
        return out;
    }

    // The b-tree page headers of the database's pages after the first overwritten.
    bool DamageDatabase() const
    {
        QFile f(Database());
        if (!f.open(QIODevice::ReadWrite))
            return false;
        const QByteArray head = f.read(100);
        if (head.size() < 100)
            return false;
        int pageSize = (uchar(head[16]) << 8) | uchar(head[17]);
        if (pageSize == 1)
            pageSize = 65536;
        bool written = false;
        for (qint64 at = pageSize; pageSize >= 512 && at + 8 <= f.size(); at += pageSize) {
            f.seek(at);
            written = f.write(QByteArray(8, '\xff')) == 8 || written;
        }
        return written;
    }

    road_test::PeerResult Peer(const QString& lang, const QStringList& args, int ms, QStringList* lines)
    {
        bool alarmOn[4] = {};
        const uint16_t dvrPort = m_dvr->Port();
        return road_test::RunPeer(
            m_folder, QStringLiteral(KORVEL_SCREENSHOT_DIR "/crawl"), lang,
            [&](const QString& line) {
                if (line == QLatin1String("devsim:stop")) {
                    m_dvr->Stop();
                    return true;
                }
                if (line == QLatin1String("devsim:start")) {
                    if (!m_dvr->Start(dvrPort))
                        std::printf("the recorder did not listen again\n");
                    return true;
                }
                if (line.startsWith(QLatin1String("devsim:alarm "))) {
                    const int input = line.mid(13).toInt() & 3;
                    alarmOn[input] = !alarmOn[input];
                    devsim::SendAlarm(*m_dvr, 0, 2, uint8_t(input), alarmOn[input] ? 1 : 0);
                    return true;
                }
                if (lines)
                    *lines << line;
                return false;
            },
            ms, args);
    }

    // The failures a run's end shows: how the peer ended and its failed checks.
    static void Ended(const road_test::PeerResult& r, const char* which, QStringList& failures)
    {
        const QStringList fails = r.checks.filter(QRegularExpression(QStringLiteral("^FAIL ")));
        failures << fails;
        if (!r.ended)
            failures << QStringLiteral("FAIL [stall] the %1 did not end").arg(QLatin1String(which));
        else if (r.status == QProcess::CrashExit || r.exitCode == 1)
            failures << QStringLiteral("FAIL [crash] the program of the %1 crashed (exit code %2)")
                            .arg(QLatin1String(which))
                            .arg(r.exitCode);
        else if (r.exitCode != 0 && fails.isEmpty())
            failures << QStringLiteral("FAIL [crash] the %1 ended with code %2 and no failed check")
                            .arg(QLatin1String(which))
                            .arg(r.exitCode);
    }

    // The requests of the run that the user's rights refuse.
    // `used`: the crawl dropped CH1 on a live cell ("held live"), `usedPtz`: it opened the PTZ
    // panel on it ("held ptz"), in a run of `steps` steps.
    void Rights(Role role, bool used, bool usedPtz, int steps, QStringList& failures) const
    {
        if (role == Role::kAdmin)
            return;
        const Refusals refused = RefusalsOf(role);
        const uint32_t ch1 = m_channels[0][0];
        std::set<QString> seen;
        for (const devsim::Device* d : {m_dvr.get(), m_ipc.get()}) {
            const QString device = d == m_dvr.get() ? QStringLiteral("DVR") : QStringLiteral("IPC");
            for (const devsim::ConnectionRecord& c : d->Records())
                for (const devsim::FrameRecord& f : c.frames) {
                    QString why;
                    const std::vector<Named> named = ChannelsOf(f);
                    if (refused.everywhere.count(f.command))
                        why = QStringLiteral("a command his rights refuse");
                    for (const Named& n : named)
                        if (d != m_dvr.get() || n.node != ch1 || n.number != 0)
                            why = QStringLiteral("channel node %1 number %2, not CH1 of DVR (node %3 number 0)")
                                      .arg(n.node)
                                      .arg(n.number)
                                      .arg(ch1);
                    if (!why.isEmpty())
                        seen.insert(QStringLiteral("FAIL [rights] the crawl sent 0x%1 to %2: %3")
                                        .arg(f.command, 0, 16)
                                        .arg(device, why));
                }
        }
        for (const QString& s : seen)
            failures << s;
        // The right he holds, used: the restored live view shows CH1, so its stream must open.
        const std::set<uint32_t> asked = Ch1Requests();
        if (used && !asked.count(0x501))
            failures << QStringLiteral("FAIL [rights] DVR saw no live open (0x501) of CH1, dropped on a cell of the live view by a user who holds it");
        // The keeper's PTZ panel on CH1 asks for its presets and cruises, or moves it.
        const bool ptz = asked.lower_bound(0xB01) != asked.upper_bound(0xB04);
        if (usedPtz && !ptz)
            failures << QStringLiteral("FAIL [rights] DVR saw no PTZ request of CH1, on which a user who holds PTZ opened the PTZ panel");
        if (!used && steps >= 20)
            failures << QStringLiteral("FAIL [rights] the crawl of %1 steps never used the live right the user holds").arg(steps);
    }

    // The commands DVR saw that name its CH1 by node ID and channel number.
    std::set<uint32_t> Ch1Requests() const
    {
        const uint32_t ch1 = m_channels[0][0];
        std::set<uint32_t> out;
        for (const devsim::ConnectionRecord& c : m_dvr->Records())
            for (const devsim::FrameRecord& f : c.frames)
                for (const Named& n : ChannelsOf(f))
                    if (n.node == ch1 && n.number == 0)
                        out.insert(f.command);
        return out;
    }

    // The playback right he holds, used: once the crawl searched CH1 in the playback view and
    // played it on a cell ("held playback"), DVR must have seen the search (0x801) and the
    // playback start (0x803) of CH1; a run of `steps` steps must have done so.
    void HeldPlayback(Role role, bool used, int steps, QStringList& failures) const
    {
        if (role == Role::kAdmin)
            return;
        const std::set<uint32_t> asked = Ch1Requests();
        if (used && !asked.count(0x801))
            failures << QStringLiteral("FAIL [rights] DVR saw no record search (0x801) of CH1, searched in the playback view by a user who holds its playback");
        if (used && !asked.count(0x803))
            failures << QStringLiteral("FAIL [rights] DVR saw no playback start (0x803) of CH1, played on a cell of the playback view by a user who holds its playback");
        if (!used && steps >= 20)
            failures << QStringLiteral("FAIL [rights] the crawl of %1 steps never used the playback right the user holds").arg(steps);
    }

    // The site as a user builds it, held at the end of a restricted user's crawl (which changes no
    // device, area or account): each device in the area it was added into, CH1 in "Door" below
    // "Site", the other channels in their device's area, and the right held through "Door" (the
    // operator) or on CH1 (the keeper).
    void SiteHeld(Role role, const QStringList& lines, QStringList& failures) const
    {
        const auto id = [&](const char* sql) { return Query(Database(), QString::fromLatin1(sql)).section(QLatin1Char('\n'), 0, 0); };
        const QString site = id("SELECT Node_ID FROM T_VIEW_AREA_INFO WHERE Node_Name = 'Site';");
        const QString door = id("SELECT Node_ID FROM T_VIEW_AREA_INFO WHERE Node_Name = 'Door';");
        const QString gate = id("SELECT Node_ID FROM T_VIEW_AREA_INFO WHERE Node_Name = 'Gate';");
        const QString dvr = id("SELECT DEVICE_ID FROM T_DEVICE_NODE WHERE DEVICE_NAME = 'DVR';");
        const QString ipc = id("SELECT DEVICE_ID FROM T_DEVICE_NODE WHERE DEVICE_NAME = 'IPC';");
        const QString user = Query(Database(), QStringLiteral("SELECT USER_ID FROM T_USER_INFO WHERE NAME = '%1';").arg(AccountOf(role).user));
        const auto channel = [&](size_t device, size_t n) { return QString::number(m_channels[device][n]); };
        using namespace RIGHT_TYPE_DEF;
        QStringList built = {
            QStringLiteral("kept member %1 of area %2").arg(dvr, site),
            QStringLiteral("kept member %1 of area %2").arg(ipc, gate),
            QStringLiteral("kept member %1 of area %2").arg(door, site),
            QStringLiteral("kept member %1 of area %2").arg(channel(0, 0), door),
            QStringLiteral("kept place %1 in area %2").arg(dvr, site),
            QStringLiteral("kept place %1 in area %2").arg(ipc, gate),
            QStringLiteral("kept place %1 in area %2").arg(channel(0, 0), door),
            QStringLiteral("kept place %1 in area %2").arg(channel(1, 0), gate),
        };
        for (size_t n = 1; n < m_channels[0].size(); ++n)
            built << QStringLiteral("kept place %1 in area %2").arg(channel(0, n), site);
        if (role == Role::kOperator)
            built << QStringLiteral("kept right %1 %2 %3").arg(user, door).arg(MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PLAYBACK);
        else
            built << QStringLiteral("kept right %1 %2 %3").arg(user, channel(0, 0)).arg(MONITOR_SPOT_RIGHT_LIVE | MONITOR_SPOT_RIGHT_PLAYBACK | MONITOR_SPOT_RIGHT_BACKUP | MONITOR_SPOT_RIGHT_PTZ);
        for (const QString& l : built)
            if (!lines.contains(l))
                failures << QStringLiteral("FAIL [kept] the site as a user builds it, not held at the crawl's end: %1").arg(l.mid(5));
    }

    void Requests(QStringList& failures) const
    {
        for (const devsim::Device* d : {m_dvr.get(), m_ipc.get()}) {
            const char* device = d == m_dvr.get() ? "DVR" : "IPC";
            const std::vector<uint32_t> unserved = d->Unserved();
            for (uint32_t c : std::set<uint32_t>(unserved.begin(), unserved.end()))
                failures << QStringLiteral("FAIL [unserved] %1 does not serve the request 0x%2")
                                .arg(QLatin1String(device))
                                .arg(c, 0, 16);
            const std::vector<uint32_t> malformed = d->Malformed();
            for (uint32_t c : std::set<uint32_t>(malformed.begin(), malformed.end()))
                failures << QStringLiteral("FAIL [malformed] %1 refused a request 0x%2 as malformed")
                                .arg(QLatin1String(device))
                                .arg(c, 0, 16);
        }
    }

    void Crawl(CrawlRun& run)
    {
        Account account = AccountOf(run.role);
        const QString accounts = Accounts(account.user);
        qputenv("KORVEL_CRAWL_INJECT", run.inject.toUtf8());
        const uint32_t dvrID = Query(Database(), QStringLiteral("SELECT DEVICE_ID FROM T_DEVICE_NODE WHERE DEVICE_NAME = 'DVR';")).toUInt();
        qputenv("KORVEL_CRAWL_INJECT_NODE",
                QByteArray::number(run.inject == QLatin1String("rights") ? m_channels[0][1] : dvrID));
        qputenv("KORVEL_CRAWL_HELD", QByteArray::number(m_channels[0][0]));
        // The port and account of the device the Create device page's first type names (the IP
        // camera), for the forms the crawl fills.
        qputenv("KORVEL_CRAWL_PORT", QByteArray::number(m_ipc->Port()));
        qputenv("KORVEL_CRAWL_DEVICE_PASSWORD", kDevicePassword);
        if (run.inject == QLatin1String("unserved"))
            m_dvr->AnswerAsUnserved(0x90D);
        if (run.inject == QLatin1String("malformed"))
            m_dvr->RefuseAsMalformed(0x90D);
        QStringList lines;
        const road_test::PeerResult crawl =
            Peer(run.lang,
                 {QStringLiteral("crawl"), account.user, account.password, QString::number(run.seed),
                  QString::number(run.steps), m_folder.path("crawl-files")},
                 std::max(300000, run.steps * 500), &lines);
        qunsetenv("KORVEL_CRAWL_INJECT");
        qunsetenv("KORVEL_CRAWL_INJECT_NODE");
        qunsetenv("KORVEL_CRAWL_HELD");
        qunsetenv("KORVEL_CRAWL_PORT");
        qunsetenv("KORVEL_CRAWL_DEVICE_PASSWORD");
        Ended(crawl, "crawl", run.failures);
        if (crawl.checks.filter(QStringLiteral("ok crawl ran")).size() != 1 && run.failures.isEmpty())
            run.failures << QStringLiteral("FAIL [crash] the crawl did not reach its end");
        run.steplines = lines.filter(QRegularExpression(QStringLiteral("^step ")));
        // The devices' ports are drawn anew for each site: a field filled with one is compared without it.
        for (const devsim::Device* d : {m_dvr.get(), m_ipc.get()})
            run.steplines.replaceInStrings(QStringLiteral(":= \"%1\"").arg(d->Port()), QStringLiteral(":= \"<port>\""));
        for (const QString& l : BadLogLines())
            run.failures << QStringLiteral("FAIL [log] %1").arg(l);

        if (run.inject == QLatin1String("database") && !DamageDatabase())
            run.failures << QStringLiteral("FAIL the database could not be damaged");
        const QString integrity = Query(Database(), QStringLiteral("PRAGMA integrity_check;"));
        if (integrity != QLatin1String("ok"))
            run.failures << QStringLiteral("FAIL [database] the integrity check says: %1")
                                .arg(integrity.isEmpty() ? QStringLiteral("nothing (the file is no database)") : integrity.left(300));
        Requests(run.failures);
        Rights(run.role, !lines.filter(QRegularExpression(QStringLiteral("^held live "))).isEmpty(),
               !lines.filter(QRegularExpression(QStringLiteral("^held ptz "))).isEmpty(), run.steps, run.failures);
        HeldPlayback(run.role, !lines.filter(QRegularExpression(QStringLiteral("^held playback "))).isEmpty(), run.steps, run.failures);
        if (run.role != Role::kAdmin)
            SiteHeld(run.role, lines, run.failures);
        if (run.role != Role::kAdmin && Accounts(account.user) != accounts)
            run.failures << QStringLiteral("FAIL [rights] the crawl of %1 changed the accounts or rights").arg(account.user);
        if (!run.secondStart)
            return;

        // The crawl may have reset its own account's password.
        for (const QString& l : lines.filter(QRegularExpression(QStringLiteral("^new password "))))
            account.password = l.mid(13);
        // The next start sees what the crawl left: the database's rows and the stored views.
        QStringList left = Left();
        for (const QString& l : lines.filter(QRegularExpression(QStringLiteral("^left view "))))
            left << QStringLiteral("seen ") + l.mid(5);
        if (run.inject == QLatin1String("accounts"))
            Query(Database(), QStringLiteral("DELETE FROM T_USER_RIGHT_INFO; DELETE FROM T_USER_INFO;"));
        // A write lost on the way to the file: DVR's CH1 out of its own area "Door" (the other
        // channels have no area row: they stand under their device).
        if (run.inject == QLatin1String("kept"))
            Query(Database(), QStringLiteral("DELETE FROM T_AREA_TREE WHERE DISPTCH_CHILD_ID = %1;").arg(m_channels[0][0]));
        QStringList again;
        const road_test::PeerResult second =
            Peer(run.lang, {QStringLiteral("verify"), account.user, account.password}, 120000, &again);
        Ended(second, "second start", run.failures);
        const QStringList seenList = again.filter(QRegularExpression(QStringLiteral("^seen ")));
        const std::set<QString> seen(seenList.begin(), seenList.end());
        if (second.checks.contains(QStringLiteral("ok started again and logged in"))) {
            for (const QString& l : left)
                if (!seen.count(l))
                    run.failures << QStringLiteral("FAIL [accounts] the second start does not see what the first left: %1").arg(l);
            // What the program held at the crawl's end against what the next start loaded.
            const QStringList shownList = lines.filter(QRegularExpression(QStringLiteral("^kept ")));
            const QStringList loadedList = again.filter(QRegularExpression(QStringLiteral("^kept ")));
            const std::set<QString> shown(shownList.begin(), shownList.end()), loaded(loadedList.begin(), loadedList.end());
            for (const QString& l : shown)
                if (!loaded.count(l))
                    run.failures << QStringLiteral("FAIL [kept] held at the crawl's end, not after the next start: %1").arg(l.mid(5));
            for (const QString& l : loaded)
                if (!shown.count(l))
                    run.failures << QStringLiteral("FAIL [kept] after the next start, not held at the crawl's end: %1").arg(l.mid(5));
        }
        for (const QString& l : BadLogLines())
            run.failures << QStringLiteral("FAIL [log] %1").arg(l);
    }

private:
    bool m_ch1Shown = true;
    road_test::ProgramFolder m_folder;
    std::unique_ptr<devsim::Device> m_dvr;
    std::unique_ptr<devsim::Device> m_ipc;
    std::vector<std::vector<unsigned int>> m_channels;
};

void RunCrawl(CrawlRun& run)
{
    Site site;
    std::string error;
    if (run.inject == QLatin1String("held"))
        site.LeaveCh1Out();
    if (!site.Make(run.role, run.lang, error)) {
        run.failures << QStringLiteral("FAIL [crash] the site was not made: %1").arg(QString::fromStdString(error));
        return;
    }
    site.Crawl(run);
}

// A step line without what differs between two runs of one seed: the temporary folders' names,
// and the dates and times that rows show.
QString Comparable(QString line)
{
    static const QRegularExpression folder(QStringLiteral("/[^ \"]*/[^/ \"]*-[A-Za-z0-9]{6}(?=[/ \"]|$)"));
    static const QRegularExpression date(QStringLiteral("\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{1,2}[-/.]\\d{1,2}[-/.]\\d{4}"));
    static const QRegularExpression time(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?"));
    line.replace(folder, QStringLiteral("<folder>"));
    line.replace(date, QStringLiteral("<date>"));
    line.replace(time, QStringLiteral("<time>"));
    return line;
}

// The role and language of a case's name ("admin_en", "operator_zh", "keeper_en", ...).
void CaseOf(const std::string& name, CrawlRun& run)
{
    run.role = name.rfind("admin", 0) == 0 ? Role::kAdmin : name.rfind("operator", 0) == 0 ? Role::kOperator : Role::kKeeper;
    run.lang = QString::fromStdString(name.substr(name.find('_') + 1));
}

class Crawl : public ::testing::TestWithParam<const char*>
{
};

// The proofs of the checks, and the replay of a seed: one entry each.
class CrawlChecks : public ::testing::TestWithParam<const char*>
{
};
class CrawlReplay : public ::testing::TestWithParam<const char*>
{
};

} // namespace

TEST_P(Crawl, NothingAnOperatorWouldCallBroken)
{
    // Each case has a seed of its own unless the environment names one.
    const std::string name = GetParam();
    static const std::map<std::string, unsigned long long> seeds = {
        {"admin_en", 1}, {"admin_zh", 2}, {"operator_en", 3}, {"operator_zh", 4}, {"keeper_en", 5}, {"keeper_zh", 6}};
    CrawlRun run;
    CaseOf(name, run);
    run.seed = EnvNumber("KORVEL_CRAWL_SEED", seeds.at(name));
    run.steps = int(EnvNumber("KORVEL_CRAWL_STEPS", KORVEL_CRAWL_DEFAULT_STEPS));
    std::printf("crawl %s seed %llu steps %d (replay: KORVEL_CRAWL_SEED=%llu KORVEL_CRAWL_STEPS=%d)\n", GetParam(),
                run.seed, run.steps, run.seed, run.steps);
    RunCrawl(run);
    for (const QString& f : run.failures)
        std::printf("%s\n", f.toUtf8().constData());
    EXPECT_EQ(run.failures, QStringList());
}

INSTANTIATE_TEST_SUITE_P(UsersAndLanguages, Crawl,
                         ::testing::Values("admin_en", "admin_zh", "operator_en", "operator_zh", "keeper_en",
                                           "keeper_zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Each check fails a run on its own fault, caused once early in a short run of the operator, and
// a run without a fault passes.
TEST_P(CrawlChecks, EachCheckFailsOnItsOwnFault)
{
    const int steps = int(EnvNumber("KORVEL_CRAWL_CHECK_STEPS", 10));
    CrawlRun clean;
    clean.role = Role::kOperator;
    clean.seed = 7;
    clean.steps = steps;
    RunCrawl(clean);
    EXPECT_EQ(clean.failures, QStringList()) << "the run without a fault";
    static const char* const kKinds[] = {"crash", "stall",     "box",      "alert",     "log",     "database",
                                         "accounts", "unserved", "malformed", "rights", "loopback", "registration",
                                         "kept", "held", "heldptz", "heldplay"};
    const QStringList only = QString::fromLocal8Bit(qgetenv("KORVEL_CRAWL_CHECK_KINDS")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const char* kind : kKinds) {
        if (!only.isEmpty() && !only.contains(QLatin1String(kind)))
            continue;
        CrawlRun run;
        // Only the super administrator's first start registers.
        run.role = std::strcmp(kind, "registration") == 0 ? Role::kAdmin
                   : std::strcmp(kind, "heldptz") == 0      ? Role::kKeeper
                                                            : Role::kOperator;
        run.seed = 7;
        run.steps = steps;
        run.inject = QString::fromLatin1(kind);
        run.secondStart = run.inject == QLatin1String("accounts") || run.inject == QLatin1String("kept");
        RunCrawl(run);
        // "held", "heldptz" and "heldplay" leave out what uses a right the user holds: faults of the check "rights".
        const QString named = QStringLiteral("FAIL [%1] ").arg(run.inject.startsWith(QLatin1String("held")) ? QStringLiteral("rights") : run.inject);
        const bool failedAsNamed = std::any_of(run.failures.begin(), run.failures.end(),
                                               [&](const QString& l) { return l.startsWith(named); });
        EXPECT_TRUE(failedAsNamed) << "the fault \"" << kind << "\" did not fail as named: "
                                   << run.failures.join(QLatin1Char('\n')).toStdString();
        std::printf("fault %s: %s\n", kind, run.failures.join(QStringLiteral(" | ")).toUtf8().constData());
    }
}

// One seed run twice takes the same steps, on the site of the other entries: the notices that
// close on their timers, the dwelling cells, the alarm previews, the waiting windows and the devices a
// run adds move no step. The operator in English unless KORVEL_CRAWL_REPLAY_CASE names another case
// ("admin_zh").
TEST_P(CrawlReplay, ASeedTakesTheSameSteps)
{
    static const std::set<std::string> cases = {"admin_en", "admin_zh", "operator_en", "operator_zh", "keeper_en", "keeper_zh"};
    const char* named = std::getenv("KORVEL_CRAWL_REPLAY_CASE");
    const std::string name = named && *named ? named : "operator_en";
    ASSERT_TRUE(cases.count(name)) << "KORVEL_CRAWL_REPLAY_CASE names no case: " << name;
    std::printf("replay %s\n", name.c_str());
    CrawlRun first, second;
    for (CrawlRun* r : {&first, &second}) {
        CaseOf(name, *r);
        r->seed = EnvNumber("KORVEL_CRAWL_SEED", 11);
        r->steps = int(EnvNumber("KORVEL_CRAWL_REPLAY_STEPS", KORVEL_CRAWL_REPLAY_DEFAULT_STEPS));
        r->secondStart = false;
        RunCrawl(*r);
    }
    EXPECT_EQ(first.failures, QStringList());
    ASSERT_FALSE(first.steplines.isEmpty());
    const int n = std::max(first.steplines.size(), second.steplines.size());
    for (int i = 0; i < n; ++i) {
        const QString a = i < first.steplines.size() ? Comparable(first.steplines[i]) : QStringLiteral("(none)");
        const QString b = i < second.steplines.size() ? Comparable(second.steplines[i]) : QStringLiteral("(none)");
        ASSERT_EQ(a, b) << "the runs part at step line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Proof, CrawlChecks, ::testing::Values("checks"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Proof, CrawlReplay, ::testing::Values("replay"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
