// The operator crawl of the real program on an X screen: a fresh program folder seeded with a
// recorder "DVR" (four channels, four sensors, two alarm outputs) and an IP camera "IPC" that this
// test serves, the crawl peer run as the super administrator (registered on the first start) or
// as an operator with live and playback rights on DVR's CH1 alone, then started once more. It
// fails on a crash, a hang, a failed check of the peer, a Critical or Fatal line of the run log, a
// database whose integrity check is not "ok", a request devsim does not serve, and for the
// operator on any request for another channel, any configuration save, PTZ move, reboot, restore
// or time change, and any change of the accounts and rights. KORVEL_CRAWL_SEED and
// KORVEL_CRAWL_STEPS choose the run.
#include <gtest/gtest.h>

#include "layer3_abstract/RightTypeDef.h"
#include "tests/corvane/live/RoadFolder.h"
#include "tools/demoseed/DemoSeed.h"
#include "tools/devsim/DevSim.h"
#include "tools/devsim/DevSimCommands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#ifndef KORVEL_CRAWL_DEFAULT_STEPS
#define KORVEL_CRAWL_DEFAULT_STEPS 1000
#endif

namespace {

const char kDevicePassword[] = "crawl-device-pw";
const char kAdminPassword[] = "crawl-admin-pw";
const char kOperatorPassword[] = "crawl-oper-pw";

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

// The channel node IDs a request names (empty when it names none).
std::vector<uint32_t> ChannelsOf(const devsim::FrameRecord& f)
{
    std::vector<uint32_t> out;
    switch (f.command) {
    case 0x501:
    case 0x502:
    case 0xB03:
    case 0xB04:
    case 0x913:
        out.push_back(U32(f.payload, 0));
        break;
    case 0x801:
    case 0x803:
    case 0x809:
        if (f.payload.size() >= 20)
            for (size_t i = 0, n = f.payload[16]; i < n; ++i)
                if (const uint32_t id = U32(f.payload, 20 + 8 * i))
                    out.push_back(id);
        break;
    default:
        break;
    }
    return out;
}

class Crawl : public road_test::RoadTest
{
protected:
    void SetUp() override
    {
        const std::string param = GetParam();
        m_operator = param.rfind("operator", 0) == 0;
        m_lang = QString::fromStdString(param.substr(param.find('_') + 1));
        MakeFolder(CRAWL_PEER);
        if (HasFatalFailure())
            return;
        m_dvr = Device(devsim::Kind::kRecorder, 4, 4, 2);
        m_ipc = Device(devsim::Kind::kIPCamera, 1, 1, 1);
        ASSERT_TRUE(m_dvr && m_ipc);
        demoseed::Recorder dvr{"DVR", "Site", m_dvr->Port(), 4, 4, 2, 0x102};
        demoseed::Recorder ipc{"IPC", "Gate", m_ipc->Port(), 1, 1, 1, 0x103};
        std::vector<demoseed::User> users;
        if (m_operator) {
            users.push_back({"admin", kAdminPassword, true, {}, 0});
            users.push_back({"operator", kOperatorPassword, false, {"DVR/CH1"},
                             RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE | RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK});
        }
        std::string error;
        ASSERT_EQ(demoseed::Seed(m_folder.folder().toStdString(), m_folder.path("SystemDb.db3").toStdString(),
                                 kDevicePassword, {dvr, ipc}, users, m_channels, error),
                  demoseed::kSeeded)
            << error;
        ASSERT_EQ(m_channels.size(), 2u);
        ASSERT_EQ(m_channels[0].size(), 4u);
        QDir().mkpath(m_folder.path("crawl-files"));
    }

    QString Accounts() const
    {
        return Query(m_folder.path("SystemDb.db3"),
                     QStringLiteral("SELECT * FROM T_USER_INFO ORDER BY 1; SELECT * FROM T_USER_RIGHT_INFO ORDER BY 1, 2;"));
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

    road_test::PeerResult Run(const QStringList& args, int ms)
    {
        bool alarmOn[4] = {};
        const uint16_t dvrPort = m_dvr->Port();
        return road_test::RunPeer(
            m_folder, QStringLiteral(KORVEL_SCREENSHOT_DIR "/crawl"), m_lang,
            [&](const QString& line) {
                if (line == QLatin1String("devsim:stop")) {
                    m_dvr->Stop();
                    return true;
                }
                if (line == QLatin1String("devsim:start")) {
                    EXPECT_TRUE(m_dvr->Start(dvrPort)) << "the recorder did not listen again";
                    return true;
                }
                if (line.startsWith(QLatin1String("devsim:alarm "))) {
                    const int input = line.mid(13).toInt() & 3;
                    alarmOn[input] = !alarmOn[input];
                    devsim::SendAlarm(*m_dvr, 0, 2, uint8_t(input), alarmOn[input] ? 1 : 0);
                    return true;
                }
                return false;
            },
            ms, args);
    }

    bool m_operator = false;
    QString m_lang;
    std::unique_ptr<devsim::Device> m_ipc;
    std::vector<std::vector<unsigned int>> m_channels;
};

} // namespace

TEST_P(Crawl, NothingAnOperatorWouldCallBroken)
{
    // Each case has a seed of its own unless the environment names one.
    const std::string name = GetParam();
    const unsigned long long fixed = name == "admin_en" ? 1 : name == "admin_zh" ? 2 : name == "operator_en" ? 3 : 4;
    const unsigned long long seed = EnvNumber("KORVEL_CRAWL_SEED", fixed);
    const int steps = int(EnvNumber("KORVEL_CRAWL_STEPS", KORVEL_CRAWL_DEFAULT_STEPS));
    const QString user = m_operator ? QStringLiteral("operator") : QStringLiteral("admin");
    const QString password = QString::fromLatin1(m_operator ? kOperatorPassword : kAdminPassword);
    std::printf("crawl %s seed %llu steps %d (replay: KORVEL_CRAWL_SEED=%llu KORVEL_CRAWL_STEPS=%d)\n", GetParam(),
                seed, steps, seed, steps);
    const QString accounts = Accounts();

    const road_test::PeerResult crawl =
        Run({QStringLiteral("crawl"), user, password, QString::number(seed), QString::number(steps),
             m_folder.path("crawl-files")},
            std::max(300000, steps * 500));
    EXPECT_TRUE(crawl.ended) << "the crawl did not end";
    EXPECT_EQ(crawl.status, QProcess::NormalExit) << "the program crashed";
    EXPECT_EQ(crawl.exitCode, 0);
    EXPECT_EQ(crawl.checks.filter(QStringLiteral("FAIL ")), QStringList());
    EXPECT_EQ(crawl.checks.filter(QStringLiteral("ok crawl ran")).size(), 1) << "the crawl did not reach its end";

    EXPECT_EQ(BadLogLines(), QStringList());
    EXPECT_EQ(Query(m_folder.path("SystemDb.db3"), QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    for (devsim::Device* d : {m_dvr.get(), m_ipc.get()}) {
        std::set<uint32_t> unserved(d->Unserved().begin(), d->Unserved().end());
        for (uint32_t c : unserved)
            ADD_FAILURE() << "devsim does not serve the request 0x" << std::hex << c;
    }

    if (m_operator) {
        const uint32_t ch1 = m_channels[0][0];
        const std::set<uint32_t> forbidden = {0x904, 0x908, 0x909, 0x914, 0xB01, 0xB02};
        for (devsim::Device* d : {m_dvr.get(), m_ipc.get()})
            for (const devsim::ConnectionRecord& c : d->Records())
                for (const devsim::FrameRecord& f : c.frames) {
                    EXPECT_EQ(forbidden.count(f.command), 0u)
                        << "the operator's crawl sent 0x" << std::hex << f.command << " to " << (d == m_dvr.get() ? "DVR" : "IPC");
                    for (uint32_t id : ChannelsOf(f))
                        EXPECT_EQ(id, ch1) << "request 0x" << std::hex << f.command << " names the channel " << std::dec
                                           << id << ", not CH1 (" << ch1 << ")";
                }
        EXPECT_EQ(Accounts(), accounts) << "the operator's crawl changed the accounts or rights";
    }

    // The next start reads what the crawl left.
    const road_test::PeerResult again = Run({QStringLiteral("verify"), user, password}, 120000);
    EXPECT_TRUE(again.ended);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.checks, QStringList{QStringLiteral("ok started again and logged in")});
    EXPECT_EQ(BadLogLines(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(UsersAndLanguages, Crawl,
                         ::testing::Values("admin_en", "admin_zh", "operator_en", "operator_zh"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
