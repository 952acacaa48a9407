#include "corvane/config/ConfigItemBase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "layer3_abstract/DebugLog.h"
#include "layer3_abstract/qt/AppHelper.h"

namespace {
QString& OverrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString CConfigPaths::ProgramFolder()
{
    if (!OverrideFolder().isEmpty())
        return OverrideFolder();
    return QFileInfo(CAppHelper::GetAppBasicConfigFile()).absolutePath();
}

QString CConfigPaths::FilePath(const QString& fileName)
{
    return QDir(ProgramFolder()).filePath(fileName);
}

QString CConfigPaths::AppBasicConfigFile()
{
    if (OverrideFolder().isEmpty())
        return CAppHelper::GetAppBasicConfigFile();
    return FilePath(QFileInfo(CAppHelper::GetAppBasicConfigFile()).fileName());
}

void CConfigPaths::SetProgramFolder(const QString& folder)
{
    OverrideFolder() = folder;
}

CConfigItemBase::CConfigItemBase() : m_perUser(false), m_userID(0), m_holding(false) {}

CConfigItemBase::CConfigItemBase(const CConfigItemBase& other)
    : CSyncObservable<QDomDocument&>(), m_perUser(other.m_perUser), m_userID(other.m_userID), m_holding(false)
{
}

CConfigItemBase::~CConfigItemBase() {}

std::unique_ptr<CConfigItemBase::CKept> CConfigItemBase::Keep() const
{
    return nullptr;
}

void CConfigItemBase::Restore(const CKept&) {}

void CConfigItemBase::HoldNotices()
{
    m_holding = true;
}

void CConfigItemBase::ReleaseNotices(bool send)
{
    m_holding = false;
    std::vector<QDomDocument> held;
    held.swap(m_held);
    if (send)
        for (QDomDocument& notice : held)
            NotifyObserver(notice);
}

bool CConfigItemBase::Load()
{
    return false;
}

bool CConfigItemBase::LoadUserData()
{
    return false;
}

bool CConfigItemBase::SetUserID(unsigned int id)
{
    m_userID = id;
    return true;
}

QString CConfigItemBase::GetCfgFile()
{
    return CConfigPaths::FilePath(QStringLiteral("AppBasicCfg.ini"));
}

void CConfigItemBase::SendNotice(QDomDocument& notice)
{
    if (m_holding)
        m_held.push_back(notice);
    else
        NotifyObserver(notice);
}

namespace ConfigItemUtil {

namespace {

// Far beyond any settings file the program writes.
const qint64 kMaxSettingsFile = 64 * 1024 * 1024;

} // namespace

// A FIFO would block the reader, a device or a folder is no file and a huge file fills memory.
bool IsUsableSettingsFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return true;
    if (info.isFile() && info.size() <= kMaxSettingsFile)
        return true;
    const QByteArray text = "settings file neither read nor written (not a regular file or too large): " + file.toUtf8();
    CDebugLog::AbnormalLog(text.constData(), __FILE__, __LINE__);
    qWarning("%s", text.constData());
    return false;
}

namespace {
// UTF-8 for the settings file. QSettings hands its codec a value one UTF-16 unit at a time, and
// UTF-8 drops each half of a surrogate pair on its own: a name with a character outside the BMP
// (an emoji, a rare CJK character) lost it in the file. A high half waits here for the low one.
class SettingsUtf8Codec : public QTextCodec
{
public:
    QByteArray name() const override { return "x-korvel-settings-utf-8"; }
    int mibEnum() const override { return 0x4B4F5256; }

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override
    {
        return QTextCodec::codecForMib(106)->toUnicode(in, length, state);
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState*) const override
    {
        // Per thread: QSettings objects of several threads write at once.
        thread_local ushort high = 0;
        QString whole;
        whole.reserve(length + 1);
        for (int i = 0; i < length; ++i) {
            const ushort u = in[i].unicode();
            if (QChar::isHighSurrogate(u)) {
                high = u; // an unpaired high half before it is dropped, as UTF-8 drops it
                continue;
            }
            if (QChar::isLowSurrogate(u)) {
                if (high) {
                    whole += QChar(high);
                    whole += QChar(u);
                }
                high = 0;
                continue;
            }
            high = 0;
            whole += in[i];
        }
        return whole.toUtf8();
    }
};

QTextCodec* SettingsCodec()
{
    // Codecs register themselves and live as long as the program.
    static QTextCodec* codec = new SettingsUtf8Codec;
    return codec;
}
} // namespace

std::unique_ptr<QSettings> OpenForRead(const QString& file)
{
    // Settings of no file read as empty, and their write reports a failure.
    auto settings = std::make_unique<QSettings>(IsUsableSettingsFile(file) ? file : QString(), QSettings::IniFormat);
    settings->setIniCodec(SettingsCodec());
    return settings;
}

std::unique_ptr<QSettings> OpenForWrite(const QString& file)
{
    if (!IsUsableSettingsFile(file))
        return OpenForRead(QString());
    EnsurePrivateFile(file);
    return OpenForRead(file);
}

namespace {
// The settings of the write session open on this thread.
thread_local QSettings* t_session = nullptr;
} // namespace

void CfgFileRelease::operator()(QSettings* settings) const
{
    if (owned) {
        delete settings;
        return;
    }
    while (!settings->group().isEmpty())
        settings->endGroup();
}

CfgFile OpenCfgFile(bool write, const char* group)
{
    CfgFile settings;
    if (t_session) {
        settings = CfgFile(t_session, CfgFileRelease{false});
    } else {
        const QString file = CConfigItemBase::GetCfgFile();
        if (file.isEmpty())
            return nullptr;
        settings = CfgFile((write ? OpenForWrite(file) : OpenForRead(file)).release());
    }
    if (group)
        settings->beginGroup(QString::fromLatin1(group));
    return settings;
}

CfgWriteSession::CfgWriteSession()
{
    if (t_session) {
        m_inner = true;
        return;
    }
    const QString file = CConfigItemBase::GetCfgFile();
    if (file.isEmpty())
        return;
    m_settings = OpenForWrite(file);
    t_session = m_settings.get();
}

CfgWriteSession::~CfgWriteSession()
{
    if (m_settings)
        Finish(__FILE__, __LINE__);
}

bool CfgWriteSession::Finish(const char* source, int line)
{
    if (m_inner)
        return true;
    if (!m_settings) {
        CDebugLog::AbnormalLog("settings file not written: it has no name", source, line);
        return false;
    }
    t_session = nullptr;
    const std::unique_ptr<QSettings> settings = std::move(m_settings);
    return FinishWrite(*settings, source, line);
}

bool FinishWrite(QSettings& settings, const char* source, int line)
{
    if (&settings == t_session)
        return settings.status() == QSettings::NoError;
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    const QByteArray text = "settings file not written: " + settings.fileName().toUtf8();
    CDebugLog::AbnormalLog(text.constData(), source, line);
    return false;
}

bool EnsurePrivateFile(const QString& file)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return ok;
}

QDomDocument MakeSimpleNotice(const QString& infoType)
{
    QDomDocument doc;
    AppendInstruction(doc);
    AppendNodeValue(doc, QStringLiteral("Operator"), QStringLiteral("Modify"));
    AppendNodeValue(doc, QStringLiteral("Info_Type"), infoType);
    return doc;
}

void AppendInstruction(QDomDocument& doc)
{
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
}

void AppendNodeValue(QDomDocument& doc, const QString& tag, const QString& value)
{
    QDomElement element = doc.createElement(tag);
    doc.appendChild(element);
    element.setNodeValue(value);
}

void AppendTextChild(QDomDocument& doc, const QString& tag, const QString& value)
{
    QDomElement element = doc.createElement(tag);
    doc.appendChild(element);
    element.appendChild(doc.createTextNode(value));
}

bool FirstNodeValue(const QDomDocument& doc, const QString& tag, QString& value)
{
    const QDomNodeList list = doc.elementsByTagName(tag);
    if (list.isEmpty())
        return false;
    value = list.at(0).nodeValue();
    return true;
}

QByteArray CutUtf8(const QByteArray& utf8, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (utf8.size() <= maxBytes)
        return utf8;
    int n = maxBytes;
    // Back up over continuation bytes to the start of the character that does not fit.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return utf8.left(n);
}

void CopyToField(char* field, size_t size, const QByteArray& utf8)
{
    if (!field || size == 0)
        return;
    std::memset(field, 0, size);
    const QByteArray cut = CutUtf8(utf8, static_cast<int>(size) - 1);
    std::memcpy(field, cut.constData(), static_cast<size_t>(cut.size()));
}

void CopyToField(char* field, size_t size, const QString& text)
{
    CopyToField(field, size, text.toUtf8());
}

QByteArray FieldBytes(const char* field, size_t size)
{
    const void* zero = std::memchr(field, 0, size);
    const size_t n = zero ? static_cast<size_t>(static_cast<const char*>(zero) - field) : size;
    return QByteArray(field, static_cast<int>(n));
}

std::vector<uint32_t> ReadU32Array(const QByteArray& bytes)
{
    std::vector<uint32_t> values(static_cast<size_t>(bytes.size()) / 4);
    if (!values.empty())
        std::memcpy(values.data(), bytes.constData(), values.size() * 4);
    return values;
}

QByteArray WriteU32Array(const std::vector<uint32_t>& values)
{
    QByteArray bytes(static_cast<int>(values.size() * 4), '\0');
    if (!values.empty())
        std::memcpy(bytes.data(), values.data(), values.size() * 4);
    return bytes;
}

int CountNumberedSections(QSettings& settings, const QString& prefix)
{
    int n = 0;
    for (const QString& group : settings.childGroups()) {
        if (!group.startsWith(prefix))
            continue;
        bool ok = false;
        group.mid(prefix.size()).toUInt(&ok);
        if (ok)
            ++n;
    }
    return n;
}

bool ViewBlock(const CConfigPack::_data_block_info& block, BlockView& view)
{
    const size_t headSize = sizeof(CONFIGPACK_STRUCT::_ncfg_item_head);
    if (!block.pBuf || block.nLen < 0 || static_cast<size_t>(block.nLen) < headSize)
        return false;
    view.head = reinterpret_cast<const CONFIGPACK_STRUCT::_ncfg_item_head*>(block.pBuf);
    CONFIGPACK_STRUCT::_ncfg_item_head head;
    std::memcpy(&head, block.pBuf, headSize);
    view.count = head.recordCount;
    view.recordSize = head.recordSize;
    view.op = head.operatorType;
    view.records = block.pBuf + headSize;
    const uint64_t available = static_cast<uint64_t>(block.nLen) - headSize;
    if (view.count == 0)
        return true;
    if (view.recordSize == 0 || view.recordSize > available)
        return false;
    return uint64_t(view.count) * view.recordSize <= available;
}

} // namespace ConfigItemUtil
