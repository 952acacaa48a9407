#include "lexora/LanguageSrc.h"

#include <cstdio>

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {

const char kCodec[] = "UTF-8";

std::unique_ptr<QSettings> OpenIni(const QString& path, const QString& group)
{
    auto ini = std::make_unique<QSettings>(path, QSettings::IniFormat);
    ini->setIniCodec(kCodec);
    ini->beginGroup(group);
    return ini;
}

} // namespace

CLanguageSrc::CLanguageSrc() = default;
CLanguageSrc::~CLanguageSrc() = default;

bool CLanguageSrc::Initial(const char* programFolder, unsigned long languageId)
{
    if (programFolder == nullptr)
        return false;
    m_folder = QString::fromUtf8(programFolder);

    QString name;
    {
        auto index = OpenIni(QStringLiteral("%1/language/LanguageIndex.ini").arg(m_folder),
                             QStringLiteral("languages"));
        const QString key = QStringLiteral("0x%1").arg(languageId, 4, 16, QLatin1Char('0'));
        name = ValueText(index->value(key));
    }
    if (!IsSafeLanguageName(name))
        name.clear();
    m_fromIndex = !name.isEmpty() && (languageId == 0x0409 || languageId == 0x0804);
    if (name.isEmpty())
        name = LocaleLanguageName();
    else if (languageId == 0x0409)
        m_locale = QLocale(QLocale::English, QLocale::UnitedStates);
    else if (languageId == 0x0804)
        m_locale = QLocale(QLocale::Chinese, QLocale::China);
    m_languageName = name;

    // A missing text file is no error: its lookups are empty.
    m_textFile = OpenIni(QStringLiteral("%1/language/%2.ini").arg(m_folder, m_languageName),
                         QStringLiteral("text"));
    return true;
}

void CLanguageSrc::Quit()
{
    m_textFile.reset();
}

QString CLanguageSrc::GetResourceString(const char* textId) const
{
    if (textId == nullptr || m_textFile == nullptr)
        return QString();
    const QString id = QString::fromUtf8(textId);
    if (id.isEmpty())
        return QString();
    return GetResourceStringFromIni(id);
}

QString CLanguageSrc::GetResourceStringFromIni(const QString& textId) const
{
    if (m_textFile == nullptr || textId.isEmpty())
        return QString();
    return ValueText(m_textFile->value(textId));
}

void CLanguageSrc::GetSysResourseFullPath(char* buffer, std::size_t size, const char* folder,
                                          const char* file) const
{
    if (buffer == nullptr || size == 0)
        return;
    std::snprintf(buffer, size, "%s/language/%s", folder ? folder : "", file ? file : "");
}

QString CLanguageSrc::GetSkinPath(const QString& /*name*/) const
{
    return QString();
}

bool CLanguageSrc::IsSafeLanguageName(const QString& name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString CLanguageSrc::ValueText(const QVariant& value)
{
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

QString CLanguageSrc::LocaleLanguageName()
{
    if (QLocale::system().name() == QLatin1String("zh_CN"))
        return QStringLiteral("Chinese (PRC)");
    return QStringLiteral("English (United States)");
}
