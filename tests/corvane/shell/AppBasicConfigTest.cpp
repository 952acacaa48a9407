// Application basic settings: login history, recovery answers and the file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "platform/pwhash/PwHash.h"

// Gives each test its own temporary program folder, so the settings file starts out absent and no
// test sees the values of another.
class AppBasicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Lowers the hashing cost, which would otherwise slow down each test that stores or
        // matches an answer.
        ASSERT_TRUE(PwHash::SetCostForTests(1, 1));
        CConfigPaths::SetProgramFolder(m_dir.path());
    }
    void TearDown() override
    {
        // Drops the shared instance, so the next test starts with a new one instead of this test's
        // user ID and node type.
        CAppBasicConfig::Release();
        CConfigPaths::SetProgramFolder(QString());
    }
    QString File() const { return m_dir.filePath("Korvel.ini"); }
    // Reads the raw file, so a search finds clear text under whatever key it stands. A file that
    // cannot be opened gives an empty array.
    QByteArray Bytes() const
    {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Writes past the class under test to prepare a file. The settings object goes out of scope
    // here and thereby writes the value out before the class reads it.
    void Set(const QString& key, const QVariant& value)
    {
        QSettings s(File(), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        s.setValue(key, value);
    }
    QVariant Get(const QString& key)
    {
        QSettings s(File(), QSettings::IniFormat);
        s.setIniCodec("UTF-8");
        return s.value(key);
    }
    CAppBasicConfig* Config() { return CAppBasicConfig::Instance(); }

    QTemporaryDir m_dir;
};

TEST_F(AppBasicTest, HistoryKeepsTheLastTenInSlotsOf132Bytes)
{
    std::list<QString> names;
    for (int i = 0; i < 11; ++i)
        names.push_back(QStringLiteral("user%1").arg(i));
    Config()->SetHistoryLoginUser(names);
    // The setter also shortens the caller's list. It drops the oldest name, at the front, so user1
    // becomes the first.
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "user1");
    const QByteArray value = Get("LoginServerList/LOGIN_USERNAME").toByteArray();
    // Ten slots of 132 bytes: the name takes bytes 0 to 127, and byte 128 marks the slot as used.
    ASSERT_EQ(value.size(), 1320);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(value[132 * i + 128], 1) << i;
        EXPECT_EQ(QByteArray(value.constData() + 132 * i), QStringLiteral("user%1").arg(i + 1).toUtf8());
    }
    std::list<QString> read;
    Config()->GetHistroyLoginUser(read);
    EXPECT_EQ(read, names);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AppBasicTest, HistoryReadSkipsUnusedSlotsAndShortValues)
{
    struct Case {
        const char* name;
        QByteArray value;
        std::list<QString> expected;
    };
    // Slot 0 holds "a" and slot 2 holds "c", both marked as used. Slot 1 has a name but no mark.
    QByteArray gap(1320, '\0');
    gap.replace(0, 1, "a");
    gap[128] = 1;
    gap.replace(132, 1, "b"); // used byte 0: skipped
    gap.replace(264, 1, "c");
    gap[264 + 128] = 1;
    // 300 bytes are two slots and 36 bytes of the third. The cut slot with "c" is ignored, and "b"
    // is not marked, so only "a" remains.
    QByteArray shortValue = gap.left(300); // two whole slots
    // The name fills all 128 bytes and has no closing zero, so the reader must stop at the field's
    // end and not run into the mark behind it.
    QByteArray longName(1320, '\0');
    longName.replace(0, 128, QByteArray(128, 'x'));
    longName[128] = 1;
    const std::vector<Case> cases = {
        {"gap", gap, {"a", "c"}},
        {"short", shortValue, {"a"}},
        {"128-byte name", longName, {QString(128, 'x')}},
        {"empty", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set("LoginServerList/LOGIN_USERNAME", c.value);
        std::list<QString> read;
        Config()->GetHistroyLoginUser(read);
        EXPECT_EQ(read, c.expected);
    }
    QFile::remove(File());
    std::list<QString> untouched{"keep"};
    Config()->GetHistroyLoginUser(untouched);
    // Without a file the caller's list is left as it was, not emptied.
    EXPECT_EQ(untouched, std::list<QString>{"keep"});
}

TEST_F(AppBasicTest, LongHistoryNamesAreCutToWholeCharacters)
{
    // 127 ASCII bytes and a three-byte character: only the 127 bytes fit.
    std::list<QString> names{QString(127, 'n') + QChar(0x20AC)};
    Config()->SetHistoryLoginUser(names);
    std::list<QString> read;
    Config()->GetHistroyLoginUser(read);
    ASSERT_EQ(read.size(), 1u);
    // The whole name needs 130 bytes. A plain cut at 128 would leave the first byte of the last
    // character behind, so the character is dropped entirely.
    EXPECT_EQ(read.front(), QString(127, 'n'));
}

TEST_F(AppBasicTest, AnswersAreStoredAsDigestsAndMatchExactly)
{
    QString q, a;
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(q, a));
    Set("PWD_PROTECTED_SECTION/QUESTION_1", "only a question");
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(q, a));
    // The group counts as missing without an answer, but the question is still handed out.
    EXPECT_EQ(q, "only a question");

    EXPECT_TRUE(Config()->SetPWDProtectedGroup2("Pet?", "Rex"));
    EXPECT_FALSE(Bytes().contains("Rex"));
    EXPECT_TRUE(PwHash::IsHashed(Get("PWD_PROTECTED_SECTION/ANSWER_2").toString().toStdString()));
    EXPECT_TRUE(Config()->GetPWDProtectedGroup2(q, a));
    EXPECT_EQ(q, "Pet?");
    struct Try {
        int group;
        // An answer matches only with the same case and no extra blank. Group 1 has a question
        // without an answer at this point, and group 3 does not exist; neither may match.
        const char* typed;
        bool match;
    } const tries[] = {{2, "Rex", true}, {2, "rex", false}, {2, "Rex ", false}, {1, "Rex", false}, {3, "Rex", false}};
    for (const Try& t : tries)
        EXPECT_EQ(Config()->MatchPWDProtectedAnswer(t.group, t.typed), t.match) << t.group << " " << t.typed;
}

TEST_F(AppBasicTest, LegacyClearAnswerStillMatchesAndIsReplacedAtFirstUse)
{
    Set("PWD_PROTECTED_SECTION/QUESTION_1", "City?");
    Set("PWD_PROTECTED_SECTION/ANSWER_1", "Paris");
    EXPECT_TRUE(Config()->MatchPWDProtectedAnswer(1, "Paris"));
    // This second try already runs against the digest that the successful match above wrote in
    // place of the clear text.
    EXPECT_FALSE(Config()->MatchPWDProtectedAnswer(1, "paris"));
    EXPECT_FALSE(Bytes().contains("Paris"));
    QString q, a;
    EXPECT_TRUE(Config()->GetPWDProtectedGroup1(q, a));
    // The getter hands out the stored digest, not the answer the user typed.
    EXPECT_TRUE(PwHash::IsHashed(a.toStdString()));
}

TEST_F(AppBasicTest, ClearingRemovesBothGroups)
{
    Config()->SetPWDProtectedGroup1("a", "1");
    Config()->SetPWDProtectedGroup2("b", "2");
    std::list<QString> names{"kept"};
    Config()->SetHistoryLoginUser(names);
    Config()->ClearPWDProtectedGroups();
    QString q, a;
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(q, a));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_FALSE(Config()->GetPWDProtectedGroup2(q, a));
    EXPECT_FALSE(Config()->MatchPWDProtectedAnswer(1, "1"));
    std::list<QString> read;
    Config()->GetHistroyLoginUser(read);
    // The login history is in the same file and must survive the clearing.
    EXPECT_EQ(read, names);
}

// A file that cannot be written (here a folder in its place) keeps no answer: the setter says so.
TEST_F(AppBasicTest, AnswersThatCannotBeWrittenAreReportedAsNotStored)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Korvel.ini")));
    EXPECT_TRUE(Config()->ClearPWDProtectedGroups()) << "nothing to clear";
    // The question and answer cannot reach the file, and the result must report that; the read
    // below confirms that nothing was kept.
    EXPECT_FALSE(Config()->SetPWDProtectedGroup1("Pet?", "Rex"));
    EXPECT_FALSE(Config()->SetPWDProtectedGroup2("City?", ""));
    QString q, a;
    EXPECT_FALSE(Config()->GetPWDProtectedGroup1(q, a));
}

TEST_F(AppBasicTest, IdentityValuesAndChannelLimits)
{
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 0u);
    EXPECT_EQ(Config()->GetCurrAppNodeType(), CTypeCheck::NODE_TYPE_INVALID);
    EXPECT_TRUE(Config()->SetCurrLoginUserID(42));
    EXPECT_EQ(Config()->GetCurrLoginUserID(), 42u);
    // The setter returns the value it replaces, here the initial invalid type, and the getter then
    // gives the new one.
    EXPECT_EQ(Config()->SetCurrAppNodeType(static_cast<CTypeCheck::_ossic_node_type_def_>(0x1201)),
              CTypeCheck::NODE_TYPE_INVALID);
    EXPECT_EQ(Config()->GetCurrAppNodeType(), 0x1201u);
    // No limits were stored in this test, so both read as 0.
    EXPECT_EQ(Config()->GetHKMaxChannel(), 0u);
    EXPECT_EQ(Config()->GetDahuaMaxChannel(), 0u);
}
