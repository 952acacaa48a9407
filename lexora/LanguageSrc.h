#pragma once

#include <cstddef>
#include <memory>

#include <QLocale>
#include <QString>

class QSettings;
class QVariant;

// The language text file of the process; one instance lives behind the LANGUAGE_SRC_ exports.
// No lock: it is initialised and closed on one thread.
class CLanguageSrc
{
public:
    CLanguageSrc();
    ~CLanguageSrc();
    CLanguageSrc(const CLanguageSrc&) = delete;
    CLanguageSrc& operator=(const CLanguageSrc&) = delete;

    bool Initial(const char* programFolder, unsigned long languageId);
    void Quit();

    QString GetResourceString(const char* textId) const;
    QString GetResourceStringFromIni(const QString& textId) const;

    // "<folder>/language/<file>" into buffer, cut to size - 1 bytes and zero-terminated.
    void GetSysResourseFullPath(char* buffer, std::size_t size, const char* folder,
                                const char* file) const;
    QString GetSkinPath(const QString& name) const;

    const QString& LanguageName() const { return m_languageName; }
    // The system locale is read only when asked for: a locale set after start-up still counts.
    QLocale Locale() const { return m_fromIndex ? m_locale : QLocale::system(); }

    // A name from the index becomes a file name: it must not leave the language folder.
    static bool IsSafeLanguageName(const QString& name);
    // An unquoted value with commas reads as a list; its parts are joined with ", ".
    static QString ValueText(const QVariant& value);

private:
    static QString LocaleLanguageName();

    std::unique_ptr<QSettings> m_textFile;
    QString m_folder;
    QString m_languageName;
    QLocale m_locale = QLocale::c();
    bool m_fromIndex = false;
};
