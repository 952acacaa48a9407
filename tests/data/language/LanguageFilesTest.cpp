// The language files in data/language: their form as QSettings reads them, the texts, the copies
// in build/bin/language, the lookups through liblexora, and the Qt translation resource.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QTextDocument>
#include <QTranslator>
#include <QVariant>

#include <algorithm>
#include <iostream>
#include <vector>

#include "lexora/Lexora.h"

namespace {

// The two names do double duty: TextFilePath adds ".ini" to them to get the file names, and the
// index test expects these exact strings as the values of 0x0409 and 0x0804. Changing one here
// means renaming the file, its copy in the program folder and the index entry together.
const char kEnglishName[] = "English (United States)";
const char kChineseName[] = "Chinese (PRC)";
// Keys looked up as they are, outside the IDCS_ identifiers.
const QStringList kBareKeys = {QStringLiteral("sms")};

// KORVEL_SOURCE_DIR has to be a string literal, because it is joined to the rest of the path at
// compile time.
QString SourceLanguageDir()
{
    return QStringLiteral(KORVEL_SOURCE_DIR "/data/language");
}

// The two-argument arg() fills both markers in one pass, so a percent sign followed by a digit in
// the folder path is not taken for a marker.
QString TextFilePath(const QString& folder, const char* languageName)
{
    return QStringLiteral("%1/%2.ini").arg(folder, QString::fromUtf8(languageName));
}

struct Entry {
    QString key;
    QString text;  // the text between the quotes, unescaped
    // Counted from 1, as an editor shows it.
    int line = 0;
};

// One text file as it stands on disk, parsed line by line. Every fault of form is collected in
// `faults` with its line number, so that one run names all of them.
struct TextFile {
    QString path;
    QByteArray bytes;
    // In file order, and a repeated key stays in as a second entry.
    std::vector<Entry> entries;
    // One text per key, the last one winning on a repeat, so this can be smaller than `entries`.
    QMap<QString, QString> texts;
    QStringList faults;
};

// Unescapes the text between the quotes: \" and \\ and \n; any other escape is a fault.
bool Unescape(const QString& raw, QString& text)
{
    // The output is cleared first and filled as the scan goes; after a false return it holds only
    // the part before the bad escape.
    text.clear();
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        // Steps onto the character after the backslash, so an escaped backslash is consumed as a
        // pair and cannot start another escape. For raw text a\\n (two backslashes) the result is
        // a, one backslash, n, and no line feed. A backslash with nothing after it is a fault.
        if (++i == raw.size())
            return false;
        const QChar e = raw.at(i);
        if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
            text.append(e);
        else if (e == QLatin1Char('n'))
            text.append(QLatin1Char('\n'));
        else
            return false;
    }
    return true;
}

// Reading goes on after a fault wherever it can; only a file that cannot be opened ends it early,
// with one fault and no entries. An empty file gets two faults, the missing last line feed and the
// missing header, and the entry loop does not run.
TextFile ReadTextFile(const QString& path)
{
    TextFile file;
    file.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        file.faults << QStringLiteral("cannot open %1").arg(path);
        return file;
    }
    file.bytes = f.readAll();
    const QByteArray& b = file.bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        file.faults << QStringLiteral("starts with a byte order mark");
    if (b.contains('\r'))
        file.faults << QStringLiteral("holds a carriage return (line ends must be LF)");
    if (!b.endsWith('\n'))
        file.faults << QStringLiteral("does not end with a line feed");
    // The state counts the invalid sequences, while the decoder puts replacement characters in
    // their place. The text can therefore still be split into lines and the other faults found in
    // the same run.
    QTextCodec::ConverterState state;
    const QString all = QTextCodec::codecForName("UTF-8")->toUnicode(b.constData(), b.size(), &state);
    if (state.invalidChars != 0)
        file.faults << QStringLiteral("is not valid UTF-8");

    // A quote inside the value is matched only after a backslash, so the value cannot end early.
    // The pattern lets any character follow a backslash and leaves it to Unescape to refuse the
    // unknown ones. The bare keys are put in unescaped as alternatives, giving
    // (IDCS_[A-Z0-9_]+|sms), so they must hold no characters special to a regular expression.
    static const QRegularExpression entryForm(
        QStringLiteral("^(IDCS_[A-Z0-9_]+|%1)=\"((?:[^\"\\\\]|\\\\.)*)\"$").arg(kBareKeys.join(QLatin1Char('|'))));
    const QStringList lines = all.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first() != QLatin1String("[text]"))
        file.faults << QStringLiteral("line 1: the group header [text] is missing");
    // Order is compared byte by byte, not by locale: digits come before capitals, capitals before
    // the underscore, and lower case last. A bare key such as sms therefore belongs after all
    // IDCS_ keys.
    QByteArray previousKey;
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int number = i + 1;
        // Splitting a text that ends in a line feed leaves one empty string at the end, which is
        // no line of the file. An empty line anywhere else falls through to the match and is
        // reported, as is a comment or a second group header.
        if (line.isEmpty() && i == lines.size() - 1)
            break;  // after the last line feed
        const QRegularExpressionMatch m = entryForm.match(line);
        if (!m.hasMatch()) {
            // The line goes in with the last arg() call, so markers such as %1 within it are
            // printed as they are and not filled in.
            file.faults << QStringLiteral("line %1: not KEY=\"value\": %2").arg(number).arg(line);
            continue;
        }
        Entry entry;
        entry.key = m.captured(1);
        entry.line = number;
        // A line with a bad escape is dropped before previousKey is updated, so the next key is
        // compared with the last accepted one.
        if (!Unescape(m.captured(2), entry.text)) {
            file.faults << QStringLiteral("line %1: %2: unknown escape").arg(number).arg(entry.key);
            continue;
        }
        const QByteArray key = entry.key.toLatin1();
        // Only neighbours are compared. In a sorted file equal keys are neighbours, and a repeat
        // further away shows up as an order fault: with keys A, B, A the second A is out of order
        // after B.
        if (!previousKey.isEmpty() && key == previousKey)
            file.faults << QStringLiteral("line %1: %2 repeats").arg(number).arg(entry.key);
        else if (!previousKey.isEmpty() && key < previousKey)
            file.faults << QStringLiteral("line %1: %2 is out of order after %3")
                               .arg(number)
                               .arg(entry.key, QString::fromLatin1(previousKey));
        // Updated even after an order fault, so one misplaced key is reported once: for A, D, B, C
        // only B is named, since C is then compared with B.
        previousKey = key;
        file.texts.insert(entry.key, entry.text);
        file.entries.push_back(entry);
    }
    return file;
}

const TextFile& English()
{
    // Read on the first call and kept to the end of the run, so the tests share one parse and may
    // hold pointers and references to it.
    static const TextFile file = ReadTextFile(TextFilePath(SourceLanguageDir(), kEnglishName));
    return file;
}

const TextFile& Chinese()
{
    static const TextFile file = ReadTextFile(TextFilePath(SourceLanguageDir(), kChineseName));
    return file;
}

void ExpectNoFaults(const TextFile& file)
{
    for (const QString& fault : file.faults)
        ADD_FAILURE() << file.path.toStdString() << ": " << fault.toStdString();
}

// The %N markers of a text, in ascending order without repeats.
std::vector<int> Markers(const QString& text)
{
    // A percent sign with no digit after it is plain text: "Memory: %1%" gives only 1. All digits
    // that follow are taken, so %12 is twelve and not marker 1 before a 2.
    static const QRegularExpression marker(QStringLiteral("%(\\d+)"));
    std::vector<int> numbers;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        numbers.push_back(it.next().captured(1).toInt());
    // Sorting makes word order irrelevant, so a Chinese text that names %2 before %1 equals its
    // English one. It also has to come before std::unique, which drops only repeats that stand
    // side by side.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string MarkerText(const std::vector<int>& numbers)
{
    std::string s;
    for (int n : numbers)
        s += "%" + std::to_string(n) + " ";
    return s.empty() ? "none" : s;
}

bool HasCjk(const QString& text)
{
    // Whole code points are tested, so a surrogate pair counts as one character. The ranges take
    // in CJK and fullwidth punctuation as well as ideographs: a fullwidth colon (U+FF1A) alone
    // makes the result true.
    for (uint c : text.toUcs4()) {
        if ((c >= 0x2E80 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
            (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

// Where a text identifier is named in the scanned code and data.
struct Use {
    QString id;
    // Relative to the source root, for short failure messages.
    QString file;
    int line = 0;
};

// Every IDCS_ token in the code and data folders (not the language files, tests, benchmarks or
// build folders), in file order.
const std::vector<Use>& UsedIdentifiers()
{
    // The scan reads the whole source tree, so it is done once, on first use, and its result
    // shared by the tests.
    static const std::vector<Use> uses = [] {
        std::vector<Use> found;
        const QString root = QStringLiteral(KORVEL_SOURCE_DIR);
        // A new top-level folder with code must be added here, or the identifiers it uses go
        // unchecked.
        const QStringList folders = {"layer3_abstract", "lexora", "tandrel", "quillet", "pingwen",
                                     "mackle", "corvane", "platform", "tools", "data"};
        const QStringList suffixes = {"cpp", "h", "hpp", "xml", "ui", "qss"};
        // The closing slash keeps the later prefix test to this very folder; without it a sibling
        // such as data/language_old would be skipped too.
        const QString languageDir = QDir::cleanPath(SourceLanguageDir()) + QLatin1Char('/');
        static const QRegularExpression token(QStringLiteral("IDCS_[A-Z0-9_]+"));
        QStringList files;
        for (const QString& folder : folders) {
            QDirIterator it(root + QLatin1Char('/') + folder, QDir::Files | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = QDir::cleanPath(it.next());
                // Build folders are looked for in the relative path only. With the absolute path,
                // a checkout below a folder named build would have all its files left out.
                const QString rel = QDir(root).relativeFilePath(path);
                if (path.startsWith(languageDir))
                    continue;
                bool inBuild = false;
                // The file name is one of the parts, so a file whose own name starts with "build"
                // is left out as well, not just the contents of such folders.
                for (const QString& part : rel.split(QLatin1Char('/')))
                    inBuild = inBuild || part.startsWith(QLatin1String("build"));
                if (!inBuild && suffixes.contains(QFileInfo(path).suffix()))
                    files << path;
            }
        }
        // QDirIterator promises no order; sorting makes the failures and the report come out the
        // same on each run.
        files.sort();
        for (const QString& path : files) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            int number = 0;
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine());
                ++number;
                // This is a search in plain text, not a parse of the code: an identifier in a
                // comment counts as a use, and several on one line give one Use each.
                auto it = token.globalMatch(line);
                while (it.hasNext())
                    found.push_back({it.next().captured(0), QDir(root).relativeFilePath(path),
                                     number});
            }
        }
        return found;
    }();
    return uses;
}

// Every text of both files with the key it belongs to, for the checks that apply to both.
struct LanguageText {
    const char* language;
    const TextFile* file;
};

std::vector<LanguageText> BothLanguages()
{
    return {{kEnglishName, &English()}, {kChineseName, &Chinese()}};
}

} // namespace

TEST(LanguageFileForm, FilesAreUtf8WithSortedUniqueQuotedEntries)
{
    for (const LanguageText& l : BothLanguages()) {
        SCOPED_TRACE(l.language);
        ExpectNoFaults(*l.file);
        // A floor against a file that is well formed but has lost most of its entries.
        EXPECT_GT(l.file->entries.size(), 1000u);
    }
}

TEST(LanguageFileForm, BothLanguagesHoldTheSameKeys)
{
    const QStringList en = English().texts.keys();
    const QStringList zh = Chinese().texts.keys();
    const QSet<QString> enSet(en.begin(), en.end());
    const QSet<QString> zhSet(zh.begin(), zh.end());
    // Checked in both directions, so that each key without a counterpart is named; comparing the
    // sizes would miss one key lacking on either side.
    for (const QString& key : en)
        EXPECT_TRUE(zhSet.contains(key)) << key.toStdString() << " has no Chinese entry";
    for (const QString& key : zh)
        EXPECT_TRUE(enSet.contains(key)) << key.toStdString() << " has no English entry";
}

// Unquoted, a comma makes QSettings read a string list, a ';' cuts the value and a leading '@'
// reads a variant; quoted, the value must come back exactly as written.
TEST(LanguageFileForm, QSettingsReadsEveryTextAsWritten)
{
    for (const LanguageText& l : BothLanguages()) {
        SCOPED_TRACE(l.language);
        QSettings ini(l.file->path, QSettings::IniFormat);
        // Set before any value is read: Qt 5 otherwise takes the bytes of an INI file as Latin-1,
        // and the Chinese texts would come back garbled.
        ini.setIniCodec("UTF-8");
        ASSERT_EQ(ini.status(), QSettings::NoError);
        ini.beginGroup(QStringLiteral("text"));
        // childKeys() holds each key once, so a repeated key in the file makes the counts differ,
        // as does a line that QSettings accepts and ReadTextFile does not.
        EXPECT_EQ(ini.childKeys().size(), static_cast<int>(l.file->entries.size()));
        for (const Entry& e : l.file->entries) {
            const QVariant value = ini.value(e.key);
            // The type is checked apart from the text because it tells the cause: a value read as
            // a string list is named as such here, while toString() alone would merely differ.
            EXPECT_EQ(value.userType(), static_cast<int>(QMetaType::QString))
                << "line " << e.line << ": " << e.key.toStdString() << " reads as "
                << value.typeName();
            EXPECT_EQ(value.toString(), e.text)
                << "line " << e.line << ": " << e.key.toStdString();
        }
    }
}

TEST(LanguageTexts, TextsAreNonEmptyPlainTextWithoutMnemonics)
{
    // An ampersand counts only with a letter or digit of any script right after it: "&File" fails,
    // "Save & exit" passes.
    static const QRegularExpression mnemonic(QStringLiteral("&[\\p{L}\\p{N}]"));
    for (const LanguageText& l : BothLanguages()) {
        SCOPED_TRACE(l.language);
        for (const Entry& e : l.file->entries) {
            const std::string where = "line " + std::to_string(e.line) + ": " + e.key.toStdString();
            EXPECT_FALSE(e.text.trimmed().isEmpty()) << where << " is empty";
            EXPECT_FALSE(Qt::mightBeRichText(e.text)) << where << " looks like rich text";
            EXPECT_FALSE(mnemonic.match(e.text).hasMatch()) << where << " holds a mnemonic";
        }
    }
    for (const Entry& e : English().entries)
        EXPECT_FALSE(HasCjk(e.text)) << "line " << e.line << ": " << e.key.toStdString()
                                     << " holds CJK characters in the English file";
}

TEST(LanguageTexts, PlaceholdersAgreeAndHaveNoGap)
{
    const TextFile& zh = Chinese();
    int withMarkers = 0;
    for (const Entry& e : English().entries) {
        const std::vector<int> en = Markers(e.text);
        withMarkers += en.empty() ? 0 : 1;
        for (std::size_t i = 0; i < en.size(); ++i) {
            // The markers are sorted and free of repeats, so the one at index i must be i + 1.
            // Markers 1 and 3 fail at index 1, where 2 is expected, and a text that starts at %2
            // fails at index 0.
            EXPECT_EQ(en[i], static_cast<int>(i) + 1)
                << e.key.toStdString() << ": markers " << MarkerText(en) << "have a gap";
        }
        if (zh.texts.contains(e.key)) {
            EXPECT_EQ(Markers(zh.texts.value(e.key)), en)
                << e.key.toStdString() << ": English " << MarkerText(en) << "Chinese "
                << MarkerText(Markers(zh.texts.value(e.key)));
        }
    }
    // If Markers() ever stopped finding anything, the comparisons above would all be between empty
    // lists and pass; this line fails then.
    EXPECT_GT(withMarkers, 0);

    // Identical texts are expected for names, numbers and formats; listed for review.
    QStringList same;
    for (const Entry& e : English().entries) {
        if (zh.texts.value(e.key) == e.text)
            same << e.key;
    }
    std::cout << "[ report ] " << same.size() << " Chinese texts equal their English ones: "
              << same.join(QLatin1Char(' ')).toStdString() << std::endl;
}

TEST(LanguageTexts, ListEntriesReadDifferently)
{
    // Lists whose entries the operator tells apart by their text; the security questions are
    // also stored and compared as text.
    const std::vector<QStringList> lists = {
        {"IDCS_MOTHER_BIRTHDAY", "IDCS_FATHER_BIRTHDAY", "IDCS_SPOUSE_BIRTHDAY",
         "IDCS_UNIVERSITY_STUDENT_NUMBER", "IDCS_HIGH_SCHOOL_TEACHER_NAME",
         "IDCS_MIDDLE_SCHOOL_NAME", "IDCS_CHILD_LIVE_PLACE", "IDCS_BEST_FRIEND_BIRTHDAY",
         "IDCS_FAVORITE_MOVIE", "IDCS_FAVORITE_SONG", "IDCS_FAVORITE_NOVEL", "IDCS_FAVORITE_STAR",
         "IDCS_FAVORITE_FOOD"},
        {"IDCS_DEVC_YEAR_MONTH_DAY", "IDCS_DEVC_YY_MM_DD", "IDCS_DEVC_MONTH_DAY_YEAR",
         "IDCS_DEVC_MM_DD_YY", "IDCS_DEVC_DAY_MONTH_YEAR", "IDCS_DEVC_DD_MM_YY"},
        {"IDCS_DEVC_12_HOUR", "IDCS_DEVC_24_HOUR"},
        {"IDCS_DEVC_VIDEO_STREAM", "IDCS_DEVC_COMPOSITE_STREAM", "IDCS_MAIN_STREAM",
         "IDCS_SUB_STREAM", "IDCS_DEVC_VARIABLE_STREAM", "IDCS_DEVC_CONSTANT_STREAM"},
        {"IDCS_OPERATION_LOG", "IDCS_SYSTEM_LOG", "IDCS_ALARM_LOG", "IDCS_EXECPTION_LOG",
         "IDCS_LOGIN_LOGOUT", "IDCS_SERVER_LOG", "IDCS_ALARM_MOTION_LOG", "IDCS_SENSOR_ALARM_LOG",
         "IDCS_VIDEO_LOSS_ALARM_LOG", "IDCS_LOG_SEARCH", "IDCS_DEVICE_ONLINE_LOG",
         "IDCS_PTZ_OPERATION", "IDCS_DEVICE_PARAMETER_CONFIG", "IDCS_SYSTEM_CONFIGURATION",
         "IDCS_TALKBACK", "IDCS_TALKBACK_END", "IDCS_TALKBACK_RECORD", "IDCS_STOP_TALKBACK_RECORD",
         "IDCS_START_SERVER", "IDCS_STOP_SERVER", "IDCS_START_SERVER_SUCCESS",
         "IDCS_START_SERVER_FAIL", "IDCS_SEARCH_LOG_LOG", "IDCS_DEVICE_LOG"},
        {"IDCS_DEVC_OPERATION_LOG", "IDCS_DEVC_SYSTEM_LOG", "IDCS_DEVC_ABNORMAL",
         "IDCS_DEVC_PLAYBACK", "IDCS_DEVC_CHECK_LOG"},
    };
    for (const LanguageText& l : BothLanguages()) {
        SCOPED_TRACE(l.language);
        // A fresh copy for each language, so that the time zones added below do not pile up from
        // one round to the next.
        std::vector<QStringList> all = lists;
        QStringList zones;
        for (const QString& key : l.file->texts.keys()) {
            if (key.startsWith(QLatin1String("IDCS_TIME_ZONE_GMT")))
                zones << key;
        }
        // Guards the prefix search: if the keys were renamed, the zone list would be empty and
        // pass unnoticed. Adding or removing a zone means changing this number.
        EXPECT_EQ(zones.size(), 34);
        all.push_back(zones);
        for (const QStringList& list : all) {
            // Maps each text to the key that first had it, so a failure can name both. It starts
            // empty for each list: texts must differ within a list but may recur in another.
            QMap<QString, QString> seen;
            for (const QString& key : list) {
                // Fatal, because value() gives an empty string for a missing key, and two missing
                // keys would then be reported as reading alike.
                ASSERT_TRUE(l.file->texts.contains(key)) << key.toStdString();
                const QString text = l.file->texts.value(key);
                EXPECT_FALSE(seen.contains(text))
                    << key.toStdString() << " reads like " << seen.value(text).toStdString();
                seen.insert(text, key);
            }
        }
    }
}

TEST(LanguageIndex, MapsBothLanguageIdsToExistingTextFiles)
{
    const QString dir = SourceLanguageDir();
    QSettings index(dir + QStringLiteral("/LanguageIndex.ini"), QSettings::IniFormat);
    index.setIniCodec("UTF-8");
    ASSERT_EQ(index.status(), QSettings::NoError);
    index.beginGroup(QStringLiteral("languages"));
    // The whole key list is compared, so a language added to the index fails here until this test
    // knows it.
    EXPECT_EQ(index.childKeys(), (QStringList{"0x0409", "0x0804"}));
    EXPECT_EQ(index.value(QStringLiteral("0x0409")).toString(), QString::fromUtf8(kEnglishName));
    EXPECT_EQ(index.value(QStringLiteral("0x0804")).toString(), QString::fromUtf8(kChineseName));
    for (const char* name : {kEnglishName, kChineseName})
        EXPECT_TRUE(QFileInfo::exists(TextFilePath(dir, name))) << name;
}

TEST(LanguageLayout, ProgramFolderHoldsByteEqualCopies)
{
    const QString bin = QStringLiteral(KORVEL_BIN_DIR "/language");
    for (const QString& name : {QStringLiteral("LanguageIndex.ini"),
                                QString::fromUtf8(kEnglishName) + QStringLiteral(".ini"),
                                QString::fromUtf8(kChineseName) + QStringLiteral(".ini")}) {
        QFile source(SourceLanguageDir() + QLatin1Char('/') + name);
        QFile copy(bin + QLatin1Char('/') + name);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "missing in build/bin/language: "
                                                    << name.toStdString();
        // Compared inside EXPECT_TRUE, which keeps the contents of both files out of the failure
        // message.
        EXPECT_TRUE(source.readAll() == copy.readAll()) << name.toStdString() << " differs";
    }
}

TEST(LanguageUse, EveryUsedIdentifierHasTextsInBothLanguages)
{
    QSet<QString> used;
    for (const Use& u : UsedIdentifiers()) {
        used.insert(u.id);
        for (const LanguageText& l : BothLanguages())
            EXPECT_FALSE(l.file->texts.value(u.id).isEmpty())
                << u.file.toStdString() << ":" << u.line << ": " << u.id.toStdString()
                << " has no text in " << l.language;
    }
    // Reported without failing the test. Bare keys turn up in this list even when the code uses
    // them, since the scan finds only IDCS_ tokens; the next test covers those.
    QStringList unused;
    for (const Entry& e : English().entries) {
        if (!used.contains(e.key))
            unused << e.key;
    }
    std::cout << "[ report ] " << used.size() << " identifiers used by the scanned files, "
              << unused.size() << " entries not used yet: "
              << unused.join(QLatin1Char(' ')).toStdString() << std::endl;
}

// A bare key has texts in both languages and is looked up by the code.
TEST(LanguageUse, EveryBareKeyHasTextsAndIsLookedUp)
{
    for (const QString& key : kBareKeys) {
        for (const LanguageText& l : BothLanguages())
            EXPECT_FALSE(l.file->texts.value(key).isEmpty()) << key.toStdString() << " has no text in " << l.language;
        // Found as literal text, so the call must stand in the source with exactly this spacing
        // and a plain string literal. A longer function name that ends in GetResourceString
        // matches as well.
        const QString call = QStringLiteral("GetResourceString(\"%1\")").arg(key);
        bool named = false;
        QDirIterator it(QStringLiteral(KORVEL_SOURCE_DIR "/corvane"), {QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The search ends at the first file that holds the call.
        while (!named && it.hasNext()) {
            QFile f(it.next());
            named = f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(call);
        }
        EXPECT_TRUE(named) << key.toStdString() << " is looked up nowhere in corvane";
    }
}

class LanguageLookup : public ::testing::Test {
protected:
    // Runs even when a fatal assertion ends the test early, so the library is shut down in either
    // case.
    void TearDown() override { LANGUAGE_SRC_Quit(); }
};

// Identifiers from several subsystems, with the traps of the INI form: a trailing space, a comma,
// a semicolon, a percent sign.
TEST_F(LanguageLookup, LexoraGivesTheTextsOfTheChosenLanguage)
{
    struct Case {
        const char* id;
        const char* english;
        const char* chinese;
    };
    // The expected texts are written out here and not taken from the INI files, so rewording one
    // of them there means changing it here too.
    const Case cases[] = {
        {"IDCS_SOFTWARE_NAME", "Korvel", "Korvel"},
        {"IDCS_SYN_WAITING", "Waiting for sync", "同步等待中"},
        {"IDCS_OK", "OK", "确定"},
        {"IDCS_LIVE_PREVIEW", "Live view", "预览"},
        {"IDCS_SNAP_SUCCESS_AND_PATH", "Snapshot saved: ", "抓图成功："},
        {"IDCS_CURRENT_PAGE_ALL_D_D_D", "Page %1 of %2, %3 records", "第%1页，共%2页，%3条记录"},
        {"IDCS_TXT_FILE_ALL_FILE", "Text files (*.txt);;All files (*)",
         "文本文件 (*.txt);;所有文件 (*)"},
        {"IDCS_STR_RAM", "Memory: %1%", "内存：%1%"},
        {"IDCS_TIME_ZONE_GMT_D12", "(GMT-12:00)", "(GMT-12:00)"},
        {"IDCS_DEVC_SET_MP_MOTION_DETECTION_S", "Motion detection of %1", "%1的移动侦测"},
        {"IDCS_CHANNEL_NOTSUPPORT_BACKUP", "Channel %1 of device %2 does not support backup.",
         "设备%2的通道%1不支持备份。"},
    };
    // Both languages run in one test with no LANGUAGE_SRC_Quit in between, so the second
    // LANGUAGE_SRC_Initial also has to replace the texts of the first.
    for (const auto& [languageId, isChinese] : {std::pair<unsigned long, bool>{0x409, false},
                                                std::pair<unsigned long, bool>{0x804, true}}) {
        SCOPED_TRACE(isChinese ? kChineseName : kEnglishName);
        // Given the program folder, not the source folder. Fatal, since the lookups below mean
        // nothing without a loaded language.
        ASSERT_TRUE(LANGUAGE_SRC_Initial(KORVEL_BIN_DIR, languageId));
        for (const Case& c : cases)
            EXPECT_EQ(LANGUAGE_SRC_GetResourceString(c.id),
                      QString::fromUtf8(isChinese ? c.chinese : c.english))
                << c.id;
        // Goes through the library for each identifier found in the code; the table above checks
        // exact texts, this only that there is one.
        for (const Use& u : UsedIdentifiers())
            EXPECT_FALSE(LANGUAGE_SRC_GetResourceString(u.id.toUtf8().constData()).isEmpty())
                << u.file.toStdString() << ":" << u.line << ": " << u.id.toStdString();
    }
}

TEST(LanguageQtTranslation, MacApplicationMenuTextsAreChinese)
{
    QTranslator translator;
    // The ":/" path is a Qt resource, so the translation has to be linked into the test program;
    // no file on disk is read.
    ASSERT_TRUE(translator.load(QStringLiteral(":/skin/translations/VEYRATWO_zh_CN.qm")));
    // The source texts are lookup keys and must match to the character: "Preferences..." has three
    // full stops, while its translation ends in the single character U+2026.
    const std::pair<const char*, const char*> cases[] = {
        {"About %1", "关于 %1"},
        {"Hide %1", "隐藏%1"},
        {"Hide Others", "隐藏其他"},
        {"No Services Apply", "没有服务可应用"},
        {"Preferences...", "偏好设置\u2026"},
        {"Quit %1", "退出 %1"},
        {"Services", "服务"},
        {"Services Preferences...", "服务偏好设置\u2026"},
        {"Show All", "全部显示"},
    };
    for (const auto& [source, chinese] : cases)
        EXPECT_EQ(translator.translate("MAC_APPLICATION_MENU", source), QString::fromUtf8(chinese))
            << source;
    // An unknown source text gives an empty string and not the source back, which shows that the
    // matches above come from the translation itself.
    EXPECT_TRUE(translator.translate("MAC_APPLICATION_MENU", "Minimize").isEmpty());
    // The context is part of the key: the same "About %1" is found under MAC_APPLICATION_MENU and
    // must not be under another context.
    EXPECT_TRUE(translator.translate("QPlatformTheme", "About %1").isEmpty());
}
