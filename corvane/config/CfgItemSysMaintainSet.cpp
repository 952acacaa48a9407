/*
 * Keeps the start-up and maintenance values of one settings item and moves them between the member
 * fields, the settings file, configuration pack records and an XML document. The password is clear
 * text in the fields, the records and the XML; between fields and settings file it passes through
 * Protect and Unprotect, which share one local key file. Protect creates that key when it cannot
 * read one, while Unprotect only reads it. UpdateData changes the fields and sends a notice, but
 * leaves writing the file to Save.
 */
#include "corvane/config/CfgItemSysMaintainSet.h"

#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "corvane/config/CfgItemSimple.h"
#include "layer3_abstract/DebugLog.h"

using namespace ConfigItemUtil;

namespace {

const char kPrefix[] = "enc1:";
// The array's size counts the closing NUL, so 6 - 1 = 5 characters are cut off before the base64
// is decoded.
const int kPrefixLen = sizeof(kPrefix) - 1;

QString KeyFile()
{
    return CConfigPaths::FilePath(QStringLiteral("AppSecret.key"));
}

bool ReadKey(unsigned char key[crypto_secretbox_KEYBYTES])
{
    const QByteArray path = QFile::encodeName(KeyFile());
    // Not blocking: a FIFO in the key's place must not hold the start.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // One byte more than a key, so that a longer file shows: a 40-byte file reads as 33 bytes and
    // is refused, where a 32-byte buffer would have taken its start for the key.
    unsigned char buf[crypto_secretbox_KEYBYTES + 1];
    // fstat asks about the open descriptor, not the path again, so the file whose type is checked
    // is the file that is read.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const ssize_t n = regular ? ::read(fd, buf, sizeof(buf)) : -1;
    ::close(fd);
    if (n != static_cast<ssize_t>(crypto_secretbox_KEYBYTES))
        return false;
    std::memcpy(key, buf, crypto_secretbox_KEYBYTES);
    sodium_memzero(buf, sizeof(buf));
    return true;
}

// A new key file, written beside the target and renamed into place.
bool CreateKey(unsigned char key[crypto_secretbox_KEYBYTES])
{
    crypto_secretbox_keygen(key);
    const QByteArray path = QFile::encodeName(KeyFile());
    const QByteArray tmp = path + ".tmp";
    ::unlink(tmp.constData());
    // With the unlink before it, O_EXCL makes this a newly created file, so mode 0600 applies; an
    // existing file would keep its own mode.
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, key, crypto_secretbox_KEYBYTES) == static_cast<ssize_t>(crypto_secretbox_KEYBYTES);
    // The bytes go to disk before the rename, so that a crash does not leave the final name on an
    // empty or partial key.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    ok = ok && ::rename(tmp.constData(), path.constData()) == 0;
    if (!ok)
        ::unlink(tmp.constData());
    return ok;
}

} // namespace

namespace LocalSecret {

bool IsProtected(const QByteArray& stored)
{
    return stored.startsWith(kPrefix);
}

// Empty is the result both for empty input and for a failure; a caller that must tell them apart
// checks its own input, as Save does.
QByteArray Protect(const QByteArray& clear)
{
    if (clear.isEmpty())
        return QByteArray();
    if (sodium_init() < 0)
        return QByteArray();
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!ReadKey(key) && !CreateKey(key))
        return QByteArray();
    // The layout is nonce (24 bytes), MAC (16), then ciphertext as long as the text: 3 bytes of
    // text make a 43-byte box, 60 base64 characters and, with the prefix, 65 in the file.
    QByteArray box(static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + clear.size(), '\0');
    unsigned char* out = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key, so each call draws a new one. The same password
    // therefore gives a different stored text at every save.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(clear.constData()),
                          static_cast<unsigned long long>(clear.size()), out, key);
    sodium_memzero(key, sizeof(key));
    return QByteArray(kPrefix) + box.toBase64();
}

bool Unprotect(const QByteArray& stored, QByteArray& clear)
{
    // Emptied first, so that each failing path below leaves the caller an empty text.
    clear.clear();
    if (!IsProtected(stored)) {
        clear = stored;
        return true;
    }
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefixLen));
    const int minLen = static_cast<int>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    unsigned char key[crypto_secretbox_KEYBYTES];
    // The order matters: the size test keeps the length of plain from going negative, and the key
    // is read last, so a filled key always reaches the branch that wipes it.
    bool ok = sodium_init() >= 0 && box.size() >= minLen && ReadKey(key);
    if (ok) {
        QByteArray plain(box.size() - minLen, '\0');
        const unsigned char* in = reinterpret_cast<const unsigned char*>(box.constData());
        // Opening checks the MAC too, so an altered box or a different key gives a non-zero result
        // and plain is dropped.
        ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                        static_cast<unsigned long long>(box.size()) - crypto_secretbox_NONCEBYTES, in,
                                        key) == 0;
        sodium_memzero(key, sizeof(key));
        if (ok)
            clear = plain;
    }
    if (!ok)
        CDebugLog::AbnormalLog("protected setting cannot be opened with this client's key", __FILE__, __LINE__);
    return ok;
}

} // namespace LocalSecret

CCfgItem_SysMaintainSet::CCfgItem_SysMaintainSet()
    : m_autoLoginNext(0), m_autoStart(0), m_restartPC(0), m_intervalDay(0), m_rebootTime(0)
{
    std::memset(m_userName, 0, sizeof(m_userName));
    std::memset(m_password, 0, sizeof(m_password));
}

CCfgItem_SysMaintainSet::~CCfgItem_SysMaintainSet()
{
    // A plain memset on an object about to die may be optimised away; sodium_memzero is not.
    sodium_memzero(m_password, sizeof(m_password));
}

bool CCfgItem_SysMaintainSet::GetItemInfo(QDomDocument& doc) const
{
    AppendInstruction(doc);
    AppendNodeValue(doc, QStringLiteral("auto_login_next"), QString::number(m_autoLoginNext));
    AppendNodeValue(doc, QStringLiteral("auto_start"), QString::number(m_autoStart));
    AppendNodeValue(doc, QStringLiteral("restart_PC"), QString::number(m_restartPC));
    AppendNodeValue(doc, QStringLiteral("userName"), QString::fromUtf8(FieldBytes(m_userName, sizeof(m_userName))));
    AppendNodeValue(doc, QStringLiteral("password"), QString::fromUtf8(FieldBytes(m_password, sizeof(m_password))));
    // The tag is Interval_day here and in xmlExplain, but the settings file's key is
    // lInterval_day; the two are not interchangeable.
    AppendNodeValue(doc, QStringLiteral("Interval_day"), QString::number(m_intervalDay));
    AppendNodeValue(doc, QStringLiteral("reboot_time"), QString::number(m_rebootTime));
    return true;
}

bool CCfgItem_SysMaintainSet::Load()
{
    auto s = OpenCfgFile(false, "SYA_MAINTAIN_CONFIG");
    if (!s)
        return false;
    m_autoLoginNext = ReadNumber<int8_t>(*s, QStringLiteral("auto_login_next"), 0, 0, 1);
    m_autoStart = ReadNumber<int8_t>(*s, QStringLiteral("auto_start"), 0, 0, 1);
    m_restartPC = ReadNumber<int8_t>(*s, QStringLiteral("restart_PC"), 0, 0, 1);
    m_intervalDay = ReadNumber<int32_t>(*s, QStringLiteral("lInterval_day"), 0, 0);
    m_rebootTime = ReadUInt(*s, QStringLiteral("reboot_time"), 0);
    CopyToField(m_userName, sizeof(m_userName), s->value(QStringLiteral("userName"), QString()).toString());
    QByteArray clear;
    // The result can be ignored: when the value does not open, clear is empty, and the item loads
    // without a password but with its other values.
    LocalSecret::Unprotect(s->value(QStringLiteral("password"), QString()).toString().toUtf8(), clear);
    CopyToField(m_password, sizeof(m_password), clear);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return true;
}

bool CCfgItem_SysMaintainSet::Save()
{
    auto s = OpenCfgFile(true, "SYA_MAINTAIN_CONFIG");
    if (!s)
        return false;
    s->setValue(QStringLiteral("auto_login_next"), int(m_autoLoginNext));
    s->setValue(QStringLiteral("auto_start"), int(m_autoStart));
    s->setValue(QStringLiteral("restart_PC"), int(m_restartPC));
    s->setValue(QStringLiteral("userName"), QString::fromUtf8(FieldBytes(m_userName, sizeof(m_userName))));
    const QByteArray clear = FieldBytes(m_password, sizeof(m_password));
    const QByteArray stored = LocalSecret::Protect(clear);
    // An empty password is a valid value and is stored as empty text; only a non-empty one that
    // came back empty counts as a failure.
    bool ok = clear.isEmpty() || !stored.isEmpty();
    // Without a key nothing is written in clear: the old value stays.
    if (ok)
        s->setValue(QStringLiteral("password"), QString::fromLatin1(stored));
    else
        CDebugLog::AbnormalLog("automatic-login password not saved: no key", __FILE__, __LINE__);
    s->setValue(QStringLiteral("lInterval_day"), m_intervalDay);
    s->setValue(QStringLiteral("reboot_time"), QString::number(m_rebootTime));
    s->endGroup();
    // FinishWrite stands first in the test, so the other values are still written out when the
    // password was not; the result is false all the same.
    return FinishWrite(*s, __FILE__, __LINE__) && ok;
}

void CCfgItem_SysMaintainSet::UpdateData(const CConfigPack& pack)
{
    CConfigPack::BlockInfoList blocks;
    pack.GetItemBlockInfoList(static_cast<int>(CONFIGPACK_DATA_ITEM_ID::ITEM_SYS_MAINTAIN_SET), blocks);
    // The operation code is not looked at. A record equal to the fields is skipped without a
    // notice, and that return leaves only the lambda, not UpdateData.
    ForEachRecord<_tagServer_Start_Maintain_Param>(blocks, [this](const _tagServer_Start_Maintain_Param& r, uint16_t) {
        const QByteArray user = FieldBytes(r.userName, sizeof(r.userName));
        const QByteArray pwd = FieldBytes(r.password, sizeof(r.password));
        if (user == FieldBytes(m_userName, sizeof(m_userName)) && pwd == FieldBytes(m_password, sizeof(m_password)) &&
            r.autoLoginNext == m_autoLoginNext && r.autoStart == m_autoStart && r.restartPC == m_restartPC &&
            r.rebootTime == m_rebootTime && r.intervalDay == m_intervalDay)
            return;
        m_autoLoginNext = static_cast<int8_t>(r.autoLoginNext);
        m_autoStart = static_cast<int8_t>(r.autoStart);
        m_restartPC = static_cast<int8_t>(r.restartPC);
        CopyToField(m_userName, sizeof(m_userName), user);
        CopyToField(m_password, sizeof(m_password), pwd);
        m_intervalDay = r.intervalDay;
        m_rebootTime = r.rebootTime;
        QDomDocument notice = MakeSimpleNotice(QStringLiteral("Server_Start_Maintain_Param"));
        SendNotice(notice);
    });
}

// Takes each field it finds. A missing one leaves the caller's value in the record and makes the
// result false, but does not stop the rest from being read.
bool CCfgItem_SysMaintainSet::xmlExplain(_tagServer_Start_Maintain_Param& record, QDomDocument doc)
{
    bool all = true;
    struct IntField {
        const char* tag;
        int32_t* field;
    } ints[] = {{"auto_login_next", &record.autoLoginNext},
                {"auto_start", &record.autoStart},
                {"restart_PC", &record.restartPC},
                {"Interval_day", &record.intervalDay}};
    for (const IntField& f : ints) {
        int64_t v = 0;
        if (ExplainInt(doc, QString::fromLatin1(f.tag), v))
            *f.field = static_cast<int32_t>(v);
        else
            all = false;
    }
    uint64_t t = 0;
    if (ExplainUInt(doc, QStringLiteral("reboot_time"), t))
        record.rebootTime = t;
    else
        all = false;
    QString text;
    if (FirstNodeValue(doc, QStringLiteral("userName"), text))
        CopyToField(record.userName, sizeof(record.userName), text);
    else
        all = false;
    if (FirstNodeValue(doc, QStringLiteral("password"), text))
        CopyToField(record.password, sizeof(record.password), text);
    else
        all = false;
    return all;
}
