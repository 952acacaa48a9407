// Writes the viewer's whole result to a text file: a header line, then one TAB-separated line of
// seven fields per row, UTF-8 without a byte-order mark, LF line ends. The file appears only
// when every write succeeded.
#pragma once

#include <QString>
#include <QThread>

class LocalLogViewTopWnd;

class WriteLogThread : public QThread
{
    Q_OBJECT
public:
    enum Result { WRITE_OK = 0, WRITE_OPEN_FAILED = 1, WRITE_FAILED = 2 };

    WriteLogThread(LocalLogViewTopWnd* page, const QString& path, const QString& header);

    // Tests: every later export fails once it has written that many bytes (negative: never).
    static void SetFailAfterBytes(long long bytes);

signals:
    void sig_finish(int result);

protected:
    void run() override;

private:
    Result write();

    LocalLogViewTopWnd* m_page;
    QString m_path;
    QString m_header;
};
