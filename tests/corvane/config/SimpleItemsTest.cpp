// The simple items, 267 and 262: file -> values, records -> notices, document readers.
#include <QDir>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

#include <ostream>

#include "ConfigFixture.h"
#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/CfgItemSysMaintainSet.h"
#include "corvane/config/ConfigRecords.h"
#include "layer3_abstract/DebugLog.h"

namespace {

// Value of an element: its text child when it has one, else its node value.
QString Value(const QDomDocument& doc, const char* tag)
{
    // Without such an element, at(0) gives a null node, which has no children and an empty node
    // value; a missing element thus reads as an empty string, not as a failure.
    const QDomNode n = doc.elementsByTagName(tag).at(0);
    return n.hasChildNodes() ? n.toElement().text() : n.nodeValue();
}

// One row of the table test: the settings file to start from and one element to look at
// afterwards. Rows that check two elements of the same file repeat the file text.
struct IniCase {
    unsigned int item;
    const char* ini;     // file contents
    const char* element;
    const char* value;   // value in the item's document after Load
};

// GoogleTest finds this by the argument's type and prints the row when a test fails; without it
// the output would be the raw bytes of the struct, here mostly pointers.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.item << " " << c.ini << " -> " << c.element << "=" << c.value;
}

} // namespace

class ConfigIniTableTest : public ConfigTest, public ::testing::WithParamInterface<IniCase>
{
};

TEST_P(ConfigIniTableTest, LoadGivesTheDocumentValue)
{
    const IniCase& c = GetParam();
    // The file must be there before the manager starts, because the items take their values from
    // it at the start.
    WriteFile("AppBasicCfg.ini", c.ini);
    StartManager();
    EXPECT_EQ(Value(ItemDoc(c.item), c.element), QString::fromUtf8(c.value));
}

// Rows with an empty file pin the defaults, and the rows with bad values expect those same
// defaults. Some numbers are chosen so that cutting them to 32 bits would give a plausible value:
// 4294967298 is 2^32 + 2 and would become device_id 2, and 4294967326 is 2^32 + 30 and would
// become 30 log days, yet 0 and 7 are expected. By contrast 4000000000 is beyond a signed 32-bit
// number but fits an unsigned one, so it is kept.
INSTANTIATE_TEST_SUITE_P(
    ConfigItems, ConfigIniTableTest,
    ::testing::Values(
        IniCase{257, "[AlarmPreviewSet]\nAutoPopPreview=1\nDelayTime=9\n", "AutoPopPreview", "1"},
        IniCase{257, "[AlarmPreviewSet]\nAutoPopPreview=1\nDelayTime=9\n", "DelayTime", "9"},
        // A value of the wrong type or outside its item's range counts as missing.
        IniCase{257, "[AlarmPreviewSet]\nFullScreenMonitor=abc\n", "FullScreenMonitor", "-1"},
        IniCase{257, "[AlarmPreviewSet]\nAutoPopPreview=7\n", "AutoPopPreview", "0"},
        IniCase{257, "[AlarmPreviewSet]\nDelayTime=99999999999\n", "DelayTime", "5"},
        IniCase{257, "[AlarmPreviewSet]\nImageDefaultCount=100000\n", "ImageDefaultCount", "4"},
        IniCase{264, "[SNAP_CONFIG]\nSnapNumber=-1\n", "Snap_Frame_Count", "5"},
        IniCase{264, "[SNAP_CONFIG]\nSnapNumber=2000000000\n", "Snap_Frame_Count", "5"},
        IniCase{264, "[SNAP_CONFIG]\nSnapNumber=10\n", "Snap_Frame_Count", "10"},
        IniCase{265, "[VIDEO_PARAMETER]\nVideo_Display_Proportion=x4\n", "Video_Display_Proportion", "3"},
        IniCase{265, "[VIDEO_PARAMETER]\nVideo_Display_Title_Format=9\n", "Video_Display_Title_Format", "1"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\ndevice_id=4294967298\n", "device_id", "0"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\ndevice_id=-2\n", "device_id", "0"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\nalarm_out_index=-5\nalarm_enable=2\n", "alarm_out_index", "0"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\nalarm_out_index=-5\nalarm_enable=2\n", "alarm_enable", "0"},
        IniCase{269, "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=abc\n", "LogLiveDays", "7"},
        IniCase{269, "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=4294967326\n", "LogLiveDays", "7"},
        IniCase{270, "[USER_RIGHT]\nDefaultRight=256\n", "DefaultRight", "0"},
        IniCase{267, "[SYA_MAINTAIN_CONFIG]\nlInterval_day=-3\n", "Interval_day", "0"},
        IniCase{264, "", "Snap_Frame_Count", "5"},
        IniCase{264, "[SNAP_CONFIG]\nSnapNumber=3\n", "Snap_Frame_Count", "3"},
        IniCase{265, "", "Video_Display_Proportion", "3"},
        IniCase{265, "[VIDEO_PARAMETER]\nVideo_Display_Proportion=4\n", "Video_Display_Proportion", "4"},
        IniCase{265, "", "Video_Display_Title_Format", "1"},
        IniCase{266, "[PATH_CONFIG]\nrecord_Path=/data/rec/\n", "Record_Path", "/data/rec/"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\ndevice_id=4000000000\nalarm_name=Tür\n", "device_id", "4000000000"},
        IniCase{268, "[ALARM_MANUAL_TRIGGER]\ndevice_id=4000000000\nalarm_name=Tür\n", "alarm_name", "Tür"},
        IniCase{268, "", "alarm_enable", "0"},
        IniCase{269, "", "LogLiveDays", "7"},
        IniCase{269, "[LOG_MAINTAIN_CONFIG]\nLogLiveDays=30\n", "LogLiveDays", "30"},
        IniCase{270, "[USER_RIGHT]\nDefaultRight=1\n", "DefaultRight", "1"},
        IniCase{267, "[SYA_MAINTAIN_CONFIG]\nuserName=op\nlInterval_day=7\n", "Interval_day", "7"},
        IniCase{267, "[SYA_MAINTAIN_CONFIG]\nuserName=op\nlInterval_day=7\n", "userName", "op"}));

// The items do not agree on where a value sits: some put it into a text child, others set it as
// the node value of the element itself. Code that reads the documents depends on the form of each
// element, so a change of form here is a change of interface even if the value stays the same.
TEST_F(ConfigTest, ElementsCarryTheirValuesInTheirOwnForm)
{
    StartManager();
    struct Form {
        unsigned int item;
        const char* element;
        bool textChild;
    } const forms[] = {{257, "AutoPopPreview", true}, {264, "Snap_Frame_Count", false},
                       {265, "Video_Display_Title_Format", false}, {266, "Backup_Path", false},
                       {268, "device_id", false}, {269, "LogLiveDays", true},
                       {270, "DefaultRight", true}, {267, "reboot_time", false}};
    for (const Form& f : forms) {
        const QDomDocument doc = ItemDoc(f.item);
        EXPECT_TRUE(doc.firstChild().isProcessingInstruction()) << f.item;
        const QDomNodeList list = doc.elementsByTagName(f.element);
        ASSERT_EQ(list.count(), 1) << f.element;
        // The element hangs directly under the document, beside its siblings, so a reader must
        // look it up by tag name and cannot start from one enclosing root.
        EXPECT_EQ(list.at(0).parentNode(), doc) << "no root element: " << f.element;
        EXPECT_EQ(list.at(0).hasChildNodes(), f.textChild) << f.element;
    }
}

// One record sent to the manager as a block, with the value its item should show afterwards and
// the notices it should cause.
struct RecordCase {
    const char* name;
    unsigned int blockID;
    // Raw bytes, so that rows with records of different types and sizes fit into one table.
    std::vector<char> record;
    unsigned int item;
    const char* element;
    const char* value;
    // Expected number of notices, 0 or 1 in this table; with 0 the type is left empty and is not
    // compared.
    int notices;
    const char* type;
};

// Copies the object's memory as it lies, so R must be trivially copyable. The size of the result
// becomes the record size in the head: int32_t(1) gives a record of four bytes, uint8_t(1) one of
// a single byte.
template <class R>
std::vector<char> Bytes(const R& r)
{
    std::vector<char> b(sizeof(R));
    std::memcpy(b.data(), &r, sizeof(R));
    return b;
}

TEST_F(ConfigTest, RecordsChangeValuesAndSendOneNoticePerChange)
{
    // This record equals what the item holds without a settings file, so sending it must cause no
    // notice. The copy below differs in the name alone, which shows that the name takes part in
    // the comparison.
    _tagAlarm_Manual_Trigger_Param sameTrigger{};
    sameTrigger.alarmOutIndex = 0;
    _tagAlarm_Manual_Trigger_Param otherName = sameTrigger;
    std::strcpy(otherName.alarmName, "out 1");
    _tagPath_Info paths{};
    // A relative folder in the settings file falls back to a default, but one that arrives in a
    // record is stored as it is.
    std::strcpy(paths.backupPath, "relative/stays");
    // Without a file the snap count is 5, so a record with 5 changes nothing and sends no notice,
    // while 7 sends one. The default right is the exception: its value goes from 0 to 1 and still
    // no notice is expected, for the one-byte record and for the four-byte one.
    const RecordCase cases[] = {
        {"same snap count", 0x20001, Bytes(_tagSnap_Frame_Num{5}), 264, "Snap_Frame_Count", "5", 0, ""},
        {"new snap count", 0x20001, Bytes(_tagSnap_Frame_Num{7}), 264, "Snap_Frame_Count", "7", 1, "Snap_Frame_Count"},
        {"same trigger", 0x2000e, Bytes(sameTrigger), 268, "alarm_name", "", 0, ""},
        {"trigger name only", 0x2000e, Bytes(otherName), 268, "alarm_name", "out 1", 1, "Alarm_Manual_Trigger_Param"},
        {"display", 0x20002, Bytes(_tagVideo_Display_Param{4, 1}), 265, "Video_Display_Proportion", "4", 1,
         "Video_Display_Param"},
        {"alarm preview", 0x20005, Bytes(_tagAlarm_Preview_Param{1, 1, 2, 9, 3}), 257, "ImageDefaultCount", "9", 1,
         "Alarm_Preview_Param"},
        {"log days", 0x2000c, Bytes(int32_t(15)), 269, "LogLiveDays", "15", 1, "Local_Log_Maintian_Param"},
        {"folder from a record is taken unchanged", 0x20003, Bytes(paths), 266, "Backup_Path", "relative/stays", 1,
         "Path_Info"},
        {"default right", 0x2000d, Bytes(uint8_t(1)), 270, "DefaultRight", "1", 0, ""},
        {"default right in a wider record", 0x2000d, Bytes(int32_t(1)), 270, "DefaultRight", "1", 0, ""},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartManager();
        NoticeRecorder rec;
        CLocalConfigManager::Instance()->AddObserver(&rec);
        CConfigPack pack;
        // The head is filled by hand because the record is a plain byte vector here. With a single
        // record, the record size and the data length are the same number.
        CONFIGPACK_STRUCT::_ncfg_item_head head{};
        head.itemID = c.blockID;
        head.recordCount = 1;
        head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
        head.recordSize = c.record.size();
        head.dataLength = c.record.size();
        pack.SetConfigBlockByItem(head, c.record.data(), static_cast<int>(c.record.size()));
        CLocalConfigManager::Instance()->Update(&pack);
        EXPECT_EQ(Value(ItemDoc(c.item), c.element), QString::fromUtf8(c.value));
        // An ASSERT, as the lines below index the first notice and would read past the end of an
        // empty list.
        ASSERT_EQ(static_cast<int>(rec.types.size()), c.notices);
        if (c.notices) {
            EXPECT_EQ(rec.types[0], c.type);
            EXPECT_EQ(rec.operators[0], "Modify");
        }
        // The recorder is a local of this round, so it leaves the manager's observers before it
        // goes out of scope.
        CLocalConfigManager::Instance()->DeleteObserver(&rec);
        StopManager();
    }
}

TEST_F(ConfigTest, RecordsSmallerThanTheItemsRecordAreIgnored)
{
    StartManager();
    CConfigPack pack;
    // The record is announced with 12 bytes, less than the struct needs. Its image count of 16
    // must not get through, not even in part: the default of 4 stays.
    AddRecords(pack, 0x20005, CONFIGPACK_STRUCT::OPERATOR_MODIFY,
               std::vector<_tagAlarm_Preview_Param>{{1, 1, 2, 16, 3}}, 12);
    CLocalConfigManager::Instance()->Update(&pack);
    EXPECT_EQ(Value(ItemDoc(257), "ImageDefaultCount"), "4");
}

// A path cut to the field would name another folder: a path longer than the field counts as missing.
TEST_F(ConfigTest, PathsFallBackToHomeWhenRelativeEmptyOrLongerThanTheField)
{
    const QString home = QDir::homePath();
    // The path starts with a slash, so its length alone disqualifies it. It grows by two bytes a
    // round from 2 to exactly 300.
    QString longPath = QStringLiteral("//"); // then two-byte characters: bytes 254-255 form one
    while (longPath.toUtf8().size() < 300)
        longPath += QChar(0xE9);
    QSettings s(Path("AppBasicCfg.ini"), QSettings::IniFormat);
    // The codec has to be set before the first value is accessed, so that the accented characters
    // are written as UTF-8.
    s.setIniCodec("UTF-8");
    s.setValue("PATH_CONFIG/bakcup_Path", "Downloads");
    s.setValue("PATH_CONFIG/record_Path", "");
    s.setValue("PATH_CONFIG/capture_Path", longPath);
    // Writes the values to disk now, before the manager starts and reads the file.
    s.sync();
    StartManager();
    const QDomDocument doc = ItemDoc(266);
    // Each folder has its own default below the home directory, and all three end in a slash,
    // whichever reason made the stored path count as missing.
    EXPECT_EQ(Value(doc, "Backup_Path"), home + "/");
    EXPECT_EQ(Value(doc, "Record_Path"), home + "/Movies/");
    EXPECT_EQ(Value(doc, "Capture_Path"), home + "/Pictures/");
    StopManager();
    // With the file gone the path is really missing, and the result is the same as for the path
    // that was too long.
    QFile::remove(Path("AppBasicCfg.ini"));
    StartManager();
    EXPECT_EQ(Value(ItemDoc(266), "Capture_Path"), home + "/Pictures/");
}

// A false result does not mean that the output is untouched: xmlExplain takes the elements it
// finds, leaves the fields of absent ones as they were and returns true when none was missing.
// Callers must therefore preset the fields they care about.
TEST_F(ConfigTest, XmlExplainReadsPartialDocuments)
{
    QDomDocument doc;
    ConfigItemUtil::AppendInstruction(doc);
    ConfigItemUtil::AppendNodeValue(doc, "Backup_Path", "/b/");
    ConfigItemUtil::AppendNodeValue(doc, "Capture_Path", "/c/");
    _tagPath_Info paths{};
    // Preset, so that a field left alone can be told from one overwritten with an empty string.
    std::strcpy(paths.recordPath, "/kept/");
    EXPECT_FALSE(CCfgItem_PathSet::xmlExplain(paths, doc));
    EXPECT_STREQ(paths.backupPath, "/b/");
    EXPECT_STREQ(paths.capturePath, "/c/");
    EXPECT_STREQ(paths.recordPath, "/kept/");

    // Both fields start at 9, a value the document does not hold. Afterwards 4 shows the field
    // that was read and 9 the one that had no element.
    _tagVideo_Display_Param video{9, 9};
    QDomDocument onlyProportion;
    ConfigItemUtil::AppendNodeValue(onlyProportion, "Video_Display_Proportion", "4");
    EXPECT_FALSE(CCfgItem_VideoParam::xmlExplain(video, onlyProportion));
    EXPECT_EQ(video.proportion, 4u);
    EXPECT_EQ(video.titleFormat, 9u);

    StartManager();
    // Starts at 0, so that the 5 below must come from the item's document.
    _tagSnap_Frame_Num snap{0};
    EXPECT_TRUE(CCfgItem_SnapFrameCount::xmlExplain(snap, ItemDoc(264)));
    EXPECT_EQ(snap.frameNum, 5u);
    EXPECT_FALSE(CCfgItem_SnapFrameCount::xmlExplain(snap, QDomDocument()));
}

// Helpers for item 267: Record builds a full maintenance record, Apply sends it through the
// manager as a pack, and Explain reads the item's document back into a record. A test compares
// what went in with what comes out, with a save and a restart between the two where the file
// matters.
class ConfigMaintainTest : public ConfigTest
{
protected:
    _tagServer_Start_Maintain_Param Record(const char* password)
    {
        _tagServer_Start_Maintain_Param r{};
        r.autoLoginNext = 1;
        // Name and password are copied without a length check, so callers must pass a password
        // that fits its field together with the terminator.
        std::strcpy(r.userName, "operator");
        std::strcpy(r.password, password);
        r.intervalDay = 7;
        // Needs more than 32 bits, so a step on the way that cuts it down would show in the
        // comparison.
        r.rebootTime = 1400000000000ull;
        return r;
    }
    void Apply(const _tagServer_Start_Maintain_Param& r)
    {
        CConfigPack pack;
        AddRecord(pack, 0x2000b, CONFIGPACK_STRUCT::OPERATOR_MODIFY, r);
        CLocalConfigManager::Instance()->Update(&pack);
    }
    // Starts from a zeroed record and expects a complete document; a missing element fails the
    // test that called it.
    _tagServer_Start_Maintain_Param Explain()
    {
        _tagServer_Start_Maintain_Param r{};
        EXPECT_TRUE(CCfgItem_SysMaintainSet::xmlExplain(r, ItemDoc(267)));
        return r;
    }
};

TEST_F(ConfigMaintainTest, RebootTimeAndPasswordSurviveSaveAndLoadWithoutClearText)
{
    StartManager();
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    // Three packs but two notices: the first changes the defaults, the second is identical and
    // stays silent, and the third differs in the password alone, which is enough to count as a
    // change.
    Apply(Record("s3cret-pw"));
    Apply(Record("s3cret-pw"));
    Apply(Record("other-pw"));
    EXPECT_EQ(rec.types.size(), 2u);
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
    Apply(Record("s3cret-pw"));
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    const QByteArray file = ReadFile("AppBasicCfg.ini");
    EXPECT_FALSE(file.contains("s3cret-pw"));
    // The prefix marks a protected value; a stored password without it is read as clear text, as
    // the legacy test below shows.
    EXPECT_TRUE(IniValue("SYA_MAINTAIN_CONFIG/password").toString().startsWith("enc1:"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Path("AppSecret.key")).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type. Both the key and the settings
    // file must be readable and writable by their owner and by nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(Path("AppBasicCfg.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The restart drops the values in memory, so what Explain returns next was loaded and
    // decrypted from the file.
    StopManager();
    StartManager();
    const _tagServer_Start_Maintain_Param r = Explain();
    EXPECT_EQ(uint64_t(r.rebootTime), 1400000000000ull);
    EXPECT_EQ(IniValue("SYA_MAINTAIN_CONFIG/reboot_time").toString(), "1400000000000");
    EXPECT_STREQ(r.password, "s3cret-pw");
    EXPECT_STREQ(r.userName, "operator");
    EXPECT_EQ(r.intervalDay, 7);
}

TEST_F(ConfigMaintainTest, LegacyClearPasswordIsReadAndProtectedAtTheNextSave)
{
    WriteFile("AppBasicCfg.ini", "[SYA_MAINTAIN_CONFIG]\npassword=legacy-pw\nuserName=a\n");
    StartManager();
    EXPECT_STREQ(Explain().password, "legacy-pw");
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    EXPECT_FALSE(ReadFile("AppBasicCfg.ini").contains("legacy-pw"));
    // A second start reads the protected form, which proves that the save converted the password
    // instead of losing it.
    StopManager();
    StartManager();
    EXPECT_STREQ(Explain().password, "legacy-pw");
}

TEST_F(ConfigMaintainTest, ForeignKeyReadsAsEmptyWithOneReport)
{
    StartManager();
    Apply(Record("s3cret-pw"));
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    StopManager();
    // Another client's key, as after an import of its settings.
    QFile::remove(Path("AppSecret.key"));
    // The stored password was protected with the key just removed, so it cannot be recovered with
    // this one.
    WriteFile("AppSecret.key", QByteArray(32, 'k'));
    int reports = 0;
    // Counts the log lines that mention the key. The sink is set right before the start and taken
    // out right after it, because it refers to a local variable and because output from other
    // steps must not be counted.
    CDebugLog::SetSink([&reports](CDebugLog::Kind, const char* text, const char*, int) {
        if (std::strstr(text, "key"))
            ++reports;
    });
    StartManager();
    CDebugLog::SetSink(nullptr);
    EXPECT_EQ(reports, 1);
    // The loss stays limited to the password; the user name beside it still loads.
    EXPECT_STREQ(Explain().password, "");
    EXPECT_STREQ(Explain().userName, "operator");
}

// A FIFO in the key's place is no key: the load neither waits for a writer nor decrypts.
TEST_F(ConfigMaintainTest, AFifoInThePlaceOfTheKeyReadsAsEmptyWithoutBlocking)
{
    StartManager();
    Apply(Record("s3cret-pw"));
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    StopManager();
    QFile::remove(Path("AppSecret.key"));
    // Opening a FIFO for reading normally waits until a writer opens it too. No writer exists
    // here, so a plain open of the key would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("AppSecret.key")).constData(), 0600), 0);
    StartManager();
    EXPECT_STREQ(Explain().password, "");
    EXPECT_STREQ(Explain().userName, "operator");
    StopManager();
    QFile::remove(Path("AppSecret.key"));
}

TEST_F(ConfigMaintainTest, LongUserNameIsCutAndExplainNeedsAllSeven)
{
    StartManager();
    _tagServer_Start_Maintain_Param r = Record("");
    std::memset(r.userName, 'u', sizeof(r.userName)); // 64 bytes without a terminator
    Apply(r);
    // Of the 64 bytes, 63 are kept so that the last one can hold the terminator.
    EXPECT_EQ(std::strlen(Explain().userName), 63u);
    QDomDocument doc = ItemDoc(267);
    // With one of the seven elements gone, the explain below must return false, yet still fill the
    // others: the preset 5 stays in rebootTime while intervalDay becomes 7.
    doc.removeChild(doc.elementsByTagName("reboot_time").at(0));
    _tagServer_Start_Maintain_Param out{};
    out.rebootTime = 5;
    EXPECT_FALSE(CCfgItem_SysMaintainSet::xmlExplain(out, doc));
    EXPECT_EQ(uint64_t(out.rebootTime), 5u);
    EXPECT_EQ(out.intervalDay, 7);
}

// A stored document over the nesting or size limit, or malformed, is not taken: the item shows
// its default document, and a save leaves the stored text as it was.
TEST_F(ConfigTest, BasicSettingRefusesAStoredDocumentOverTheLimits)
{
    // Builds elements nested to the given depth; two levels give "<a><a></a></a>".
    auto nested = [](int levels) { return QString("<a>").repeated(levels) + QString("</a>").repeated(levels); };
    const struct {
        const char* name;
        QString text;
        bool taken;
    } rows[] = {
        {"64 levels", nested(64), true},
        {"65 levels", nested(65), false},
        {"20,000 levels", nested(20000), false},
        {"over 4 MiB", "<a>" + QString(4 * 1024 * 1024, 'x') + "</a>", false},
        {"malformed", "<a><b></a>", false},
    };
    for (const auto& row : rows) {
        {
            // The block ends the life of the settings object, which writes its values out before
            // the manager starts.
            QSettings s(Path("AppBasicCfg.ini"), QSettings::IniFormat);
            s.setValue("BASIC_CONFIG_ITEM/xmlData", row.text);
            // Differs from the default of 5, so the check at the end also shows that a refused
            // document does not stop the rest of the file from being loaded and saved.
            s.setValue("SNAP_CONFIG/SnapNumber", 3);
        }
        StartManager();
        const QDomDocument doc = ItemDoc(262);
        EXPECT_EQ(doc.documentElement().tagName(), row.taken ? "a" : "device_basic_info") << row.name;
        ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig()) << row.name;
        // A document that was taken is written back from the item, without added line breaks or
        // indentation. For a refused one the stored text must be found unchanged, not replaced by
        // the default document the item shows.
        EXPECT_EQ(IniValue("BASIC_CONFIG_ITEM/xmlData").toString(), row.taken ? doc.toString(-1) : row.text) << row.name;
        EXPECT_EQ(IniValue("SNAP_CONFIG/SnapNumber").toInt(), 3) << row.name;
        StopManager();
    }
}

TEST_F(ConfigTest, BasicSettingKeepsAStoredDocument)
{
    WriteFile("AppBasicCfg.ini", "[BASIC_CONFIG_ITEM]\nxmlData=<test/>\n");
    StartManager();
    const QDomDocument doc = ItemDoc(262);
    EXPECT_EQ(doc.documentElement().tagName(), "test");
    EXPECT_FALSE(doc.documentElement().hasChildNodes());
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    EXPECT_EQ(IniValue("BASIC_CONFIG_ITEM/xmlData").toString(), "<test/>");
}
