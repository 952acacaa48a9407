/*
 * Tests the single-instance class across real processes, by starting the helper program
 * SINGLEAPP_PEER and reading the words it prints. Peers given the same ID compete for it: the
 * first reports "owner", a later one "running", and a sender reports whether its message was
 * acknowledged. Waiting for a peer's line before starting the next is what puts the processes in
 * order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <csignal>
#include <memory>

namespace {

class Peer
{
public:
    explicit Peer(const QStringList& args)
    {
        m_proc.setProgram(QStringLiteral(SINGLEAPP_PEER));
        m_proc.setArguments(args);
        m_proc.start();
    }
    // A holding peer stays in its event loop, so it has to be ended here or it would outlive its
    // test.
    ~Peer()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_proc.processId()), SIGCONT);
            m_proc.kill();
            m_proc.waitForFinished(5000);
        }
    }
    // Next line of its standard output, without the line end.
    QString line(int timeoutMs = 10000)
    {
        // On a timeout the result is a null string, which matches none of the expected words. The
        // timeout starts anew with each piece of output.
        while (!m_proc.canReadLine()) {
            if (!m_proc.waitForReadyRead(timeoutMs))
                return QString();
        }
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }
    void signal(int sig) { ::kill(static_cast<pid_t>(m_proc.processId()), sig); }
    void waitGone()
    {
        m_proc.waitForFinished(10000);
    }

private:
    QProcess m_proc;
};

class SingleApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process ID and test name keep the ID apart from other tests and from test programs
        // running at the same time.
        m_id = QStringLiteral("singleapp-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(info->name());
    }
    QString sendOnce(const QString& text, int ms)
    {
        Peer sender({m_id, QStringLiteral("send"), text, QString::number(ms)});
        // Waits longer than the sender's own timeout, so that its "failed" can still arrive.
        return sender.line(ms + 10000);
    }
    QString m_id;
};

TEST_F(SingleApp, SecondStartSeesRunningAndMessageIsAcknowledged)
{
    Peer first({m_id, QStringLiteral("hold")});
    ASSERT_EQ(first.line(), QStringLiteral("owner"));

    Peer second({m_id, QStringLiteral("hold")});
    EXPECT_EQ(second.line(), QStringLiteral("running"));

    EXPECT_EQ(sendOnce(QStringLiteral("Korvel"), 5000), QStringLiteral("sent"));
    EXPECT_EQ(first.line(), QStringLiteral("msg:Korvel"));
}

TEST_F(SingleApp, StoppedOwnerGivesNoAcknowledgement)
{
    Peer first({m_id, QStringLiteral("hold")});
    ASSERT_EQ(first.line(), QStringLiteral("owner"));
    // The stopped owner still exists and holds the ID, but its event loop can't answer.
    first.signal(SIGSTOP);
    EXPECT_EQ(sendOnce(QStringLiteral("Korvel"), 300), QStringLiteral("failed"));
    first.signal(SIGCONT);
}

TEST_F(SingleApp, MessageAboveLimitIsNotSent)
{
    Peer first({m_id, QStringLiteral("hold")});
    ASSERT_EQ(first.line(), QStringLiteral("owner"));
    // Tests both sides of the limit: 1025 characters are refused, 1024 go through.
    EXPECT_EQ(sendOnce(QString(1025, QLatin1Char('x')), 2000), QStringLiteral("failed"));
    EXPECT_EQ(sendOnce(QString(1024, QLatin1Char('x')), 5000), QStringLiteral("sent"));
}

TEST_F(SingleApp, OwnerKilledHardIsTakenOver)
{
    {
        Peer first({m_id, QStringLiteral("hold")});
        ASSERT_EQ(first.line(), QStringLiteral("owner"));
        first.signal(SIGKILL);
        // Makes sure the owner is gone before the next peer tries for the ID.
        first.waitGone();
    }
    Peer next({m_id, QStringLiteral("hold")});
    EXPECT_EQ(next.line(), QStringLiteral("owner"));
    EXPECT_EQ(sendOnce(QStringLiteral("again"), 5000), QStringLiteral("sent"));
}

TEST_F(SingleApp, ReleasedInstanceLetsNewOneStartAtOnce)
{
    // This peer runs on after printing "released", so the next one gets the ID while the first
    // process is still alive.
    Peer first({m_id, QStringLiteral("release")});
    ASSERT_EQ(first.line(), QStringLiteral("released"));
    Peer next({m_id, QStringLiteral("hold")});
    EXPECT_EQ(next.line(), QStringLiteral("owner"));
}

} // namespace
