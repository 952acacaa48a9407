#include "corvane/system/WriteLogThread.h"

#include <QSaveFile>

#include <atomic>
#include <vector>

#include "corvane/system/LocalLogViewTopWnd.h"
#include "corvane/system/LogLockScope.h"

namespace {

std::atomic<long long> g_failAfter{-1};
const int kBufferChars = 102400;

// TAB, CR and LF inside a field would break the line into other fields.
QString Field(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}

class Writer
{
public:
    explicit Writer(QSaveFile& file) : m_file(file) {}
    bool put(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        const long long limit = g_failAfter.load();
        if (limit >= 0 && m_written + bytes.size() > limit) {
            m_file.write(bytes.constData(), limit - m_written);
            return false;
        }
        if (m_file.write(bytes) != bytes.size())
            return false;
        m_written += bytes.size();
        return true;
    }

private:
    QSaveFile& m_file;
    long long m_written = 0;
};

} // namespace

WriteLogThread::WriteLogThread(LocalLogViewTopWnd* page, const QString& path, const QString& header)
    : m_page(page), m_path(path), m_header(header)
{
}

void WriteLogThread::SetFailAfterBytes(long long bytes)
{
    g_failAfter.store(bytes);
}

void WriteLogThread::run()
{
    emit sig_finish(write());
}

WriteLogThread::Result WriteLogThread::write()
{
    // A copy, so that paging and a new search never wait for the file.
    std::vector<LogRecord> records;
    LogGroupMap groups;
    {
        LogLockScope guard(m_page->lock());
        records = m_page->results();
        groups = m_page->groups();
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return WRITE_OPEN_FAILED;
    // The records name users and devices: the owner's alone, as the configuration export.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return WRITE_OPEN_FAILED;
    }
    Writer out(file);
    bool ok = out.put(m_header + QLatin1Char('\n'));
    QString buffer;
    int number = 0;
    for (const LogRecord& record : records) {
        if (!ok)
            break;
        QStringList cells = LocalLogViewTopWnd::rowTexts(record, ++number, groups);
        for (QString& cell : cells)
            cell = Field(cell);
        buffer += cells.join(QLatin1Char('\t'));
        buffer += QLatin1Char('\n');
        if (buffer.size() >= kBufferChars) {
            ok = out.put(buffer);
            buffer.clear();
        }
    }
    if (ok && !buffer.isEmpty())
        ok = out.put(buffer);
    if (!ok || !file.flush()) {
        file.cancelWriting();
        return WRITE_FAILED;
    }
    return file.commit() ? WRITE_OK : WRITE_FAILED;
}
