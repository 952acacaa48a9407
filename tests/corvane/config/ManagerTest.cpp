// The settings frame: factory, manager, iterator, notice forms, saving rules and threads.
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QThread>

#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <set>

#include <thread>
#include <typeinfo>

#include "ConfigFixture.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/CfgItemSysMaintainSet.h"
#include "corvane/config/CfgItemTabPage.h"
#include "corvane/config/CfgItemXmlText.h"
#include "corvane/config/ConfigRecords.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "lexora/Lexora.h"

namespace {

QString AllDocs(ConfigTest& t, const std::vector<unsigned int>& ids)
{
    QString all;
    for (unsigned int id : ids) {
        QDomDocument doc;
        CCfgItemIterator it(id);
        if (it.HasNext())
            it.GetNext()->GetItemInfo(doc);
        all += doc.toString() + QLatin1Char('|');
        for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
            all += n.nodeValue() + QLatin1Char(',');
    }
    (void)t;
    return all;
}

// Changes of three items: a dwell entry "tour", the snapshot count 7 and a live view "wall".
void AddTourSnapAndWall(CConfigPack& pack)
{
    AddRecord(pack, 0x20006, CONFIGPACK_STRUCT::OPERATOR_ADD, DwellRecord(0, "tour", 1));
    AddRecord(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{7});
    _tagView_Item_Info view{};
    view.viewID = 4000;
    view.pageType = 1;
    std::strncpy(view.name, "wall", sizeof(view.name));
    AddRecord(pack, 0x20008, CONFIGPACK_STRUCT::OPERATOR_ADD, view);
}

} // namespace

TEST_F(ConfigTest, FactoryCreatesTheTwelveItemsUnderTheirIDs)
{
    StartManager(false);
    struct Expected {
        unsigned int id;
        const std::type_info& type;
    } const expected[] = {
        {256, typeid(CCfgItem_DWellSolution)},       {257, typeid(CCfgItem_AlarmPreviewSet)},
        {258, typeid(CCfgItem_TabPage)},             {262, typeid(CCfgItem_BasicSetting)},
        {263, typeid(CCfgItem_CHStreamSet)},         {264, typeid(CCfgItem_SnapFrameCount)},
        {265, typeid(CCfgItem_VideoParam)},          {266, typeid(CCfgItem_PathSet)},
        {267, typeid(CCfgItem_SysMaintainSet)},      {268, typeid(CCfgItem_ManualTriggerAlarmSet)},
        {269, typeid(CCfgItem_LogMaintainInfo)},     {270, typeid(CCfgItem_UserRightSet)},
    };
    const CfgItemMap& items = CLocalConfigManager::Instance()->Items();
    ASSERT_EQ(items.size(), 12u);
    auto it = items.begin();
    for (const Expected& e : expected) {
        ASSERT_NE(it, items.end());
        EXPECT_EQ(it->first, e.id);
        EXPECT_EQ(typeid(*it->second), e.type) << e.id;
        ++it;
    }
}

TEST_F(ConfigTest, InitialWithoutFactoryFailsAndLeavesNoItem)
{
    EXPECT_EQ(CLocalConfigManager::Instance()->Initial(nullptr), -1);
    EXPECT_TRUE(CLocalConfigManager::Instance()->Items().empty());
    CCfgItemIterator it(258);
    EXPECT_FALSE(it.HasNext());
}

TEST_F(ConfigTest, IteratorFindsOnlyUsedItemIDs)
{
    StartManager();
    for (unsigned int unused : {259u, 260u, 261u, 255u, 271u}) {
        CCfgItemIterator it(unused);
        EXPECT_FALSE(it.HasNext()) << unused;
    }
    CCfgItemIterator it(258);
    ASSERT_TRUE(it.HasNext());
    CConfigItemBase* item = it.GetNext();
    EXPECT_FALSE(it.HasNext());
    EXPECT_NE(dynamic_cast<CCfgItem_TabPage*>(item), nullptr);
    QDomDocument doc;
    EXPECT_FALSE(item->GetItemInfo(doc));
    EXPECT_TRUE(doc.firstChild().isNull());
}

TEST_F(ConfigTest, NoticeFormsHaveTheirExactStructure)
{
    StartManager();
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    CConfigPack pack;
    AddRecord(pack, 0x20006, CONFIGPACK_STRUCT::OPERATOR_ADD, DwellRecord(0, "s", 1));
    AddRecord(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{7});
    CLocalConfigManager::Instance()->Update(&pack);
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
    ASSERT_EQ(rec.docs.size(), 2u);

    // Item 256 first: the text form under a root element.
    const QDomDocument& text = rec.docs[0];
    const QDomElement root = text.documentElement();
    EXPECT_EQ(root.tagName(), "root");
    EXPECT_TRUE(root.nextSibling().isNull());
    const QDomElement op = root.firstChildElement();
    EXPECT_EQ(op.tagName(), "Operator");
    EXPECT_EQ(op.text(), "UpdateCompleted");
    EXPECT_EQ(op.nextSiblingElement().tagName(), "Info_Type");
    EXPECT_EQ(op.nextSiblingElement().text(), "DWell_Solution");

    // Then 264: processing instruction, then two top-level elements whose values are node values.
    const QDomDocument& simple = rec.docs[1];
    const QDomNodeList top = simple.childNodes();
    ASSERT_EQ(top.count(), 3);
    ASSERT_TRUE(top.at(0).isProcessingInstruction());
    EXPECT_EQ(top.at(0).toProcessingInstruction().target(), "xml");
    EXPECT_EQ(top.at(0).toProcessingInstruction().data(), "version=\"1.0\" encoding=\"UTF-8\"");
    EXPECT_EQ(top.at(1).nodeName(), "Operator");
    EXPECT_EQ(top.at(1).nodeValue(), "Modify");
    EXPECT_FALSE(top.at(1).hasChildNodes());
    EXPECT_EQ(top.at(2).nodeName(), "Info_Type");
    EXPECT_EQ(top.at(2).nodeValue(), "Snap_Frame_Count");
    EXPECT_FALSE(top.at(2).hasChildNodes());
    EXPECT_EQ(rec.types, (std::vector<QString>{"DWell_Solution", "Snap_Frame_Count"}));
}

TEST_F(ConfigTest, PackOfDatabaseBlocksChangesNothingAndSendsNothing)
{
    StartManager();
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    const std::vector<unsigned int> ids = {257, 262, 264, 265, 266, 267, 268, 269, 270};
    const QString before = AllDocs(*this, ids);
    CConfigPack pack;
    CONFIGPACK_STRUCT::_ncfg_device_info dev{};
    dev.nodeID = 77;
    AddRecord(pack, 513, CONFIGPACK_STRUCT::OPERATOR_ADD, dev);
    AddRecord(pack, 1281, CONFIGPACK_STRUCT::OPERATOR_MODIFY, CONFIGPACK_STRUCT::_user_info{});
    CLocalConfigManager::Instance()->Update(&pack);
    CConfigPack empty;
    CLocalConfigManager::Instance()->Update(&empty);
    EXPECT_TRUE(rec.types.empty());
    EXPECT_EQ(AllDocs(*this, ids), before);
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
}

TEST_F(ConfigTest, ObserverAddedTwiceHearsOnceAndOneDeleteEndsIt)
{
    StartManager();
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    CLocalConfigManager::Instance()->AddObserver(&rec);
    CConfigPack pack;
    AddRecord(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{9});
    CLocalConfigManager::Instance()->Update(&pack);
    EXPECT_EQ(rec.types.size(), 1u);
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
    CConfigPack again;
    AddRecord(again, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{10});
    CLocalConfigManager::Instance()->Update(&again);
    EXPECT_EQ(rec.types.size(), 1u) << "not called after its delete";
}

TEST_F(ConfigTest, SaveBeforeLoadLeavesTheFileByteIdentical)
{
    const QByteArray original = "[SNAP_CONFIG]\nSnapNumber=11\n\n[PAGE_INFO]\nItemNumber=0\n";
    WriteFile("AppBasicCfg.ini", original);
    StartManager(false);
    CConfigPack pack;
    AddRecord(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{3});
    CLocalConfigManager::Instance()->Update(&pack);
    EXPECT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    EXPECT_EQ(ReadFile("AppBasicCfg.ini"), original);
}

TEST_F(ConfigTest, UnwritableFileMakesSaveAllConfigFalse)
{
    StartManager();
    // A directory in place of the file cannot be written.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("AppBasicCfg.ini"));
    EXPECT_FALSE(CLocalConfigManager::Instance()->SaveAllConfig());
}

TEST_F(ConfigTest, UpdateFromWorkerThreadIsAppliedOnTheGuiThread)
{
    StartManager();
    CLocalOtherDataManager::Instance()->Initial(0x1201);
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    std::thread worker([] {
        CConfigPack pack;
        AddRecord(pack, 0x20001, CONFIGPACK_STRUCT::OPERATOR_MODIFY, _tagSnap_Frame_Num{8});
        EXPECT_EQ(CLocalConfigManager::Instance()->Update(&pack), 0);
    });
    worker.join();
    // Not applied on the worker: nothing heard yet, the item unchanged.
    EXPECT_TRUE(rec.types.empty());
    EXPECT_EQ(ItemDoc(264).elementsByTagName("Snap_Frame_Count").at(0).nodeValue(), "5");
    QCoreApplication::processEvents();
    ASSERT_EQ(rec.types.size(), 1u);
    EXPECT_TRUE(rec.onGuiThread[0]);
    EXPECT_EQ(ItemDoc(264).elementsByTagName("Snap_Frame_Count").at(0).nodeValue(), "8");
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
    CLocalOtherDataManager::Instance()->Quit();
}

TEST_F(ConfigTest, FreshInstallationReadsTheDefaults)
{
    StartManager();
    const QDomDocument alarm = ItemDoc(257);
    const std::pair<const char*, const char*> expected257[] = {
        {"AutoPopPreview", "0"}, {"AutoFullScreen", "0"}, {"FullScreenMonitor", "-1"},
        {"ImageDefaultCount", "4"}, {"DelayTime", "5"}};
    for (const auto& e : expected257)
        EXPECT_EQ(alarm.elementsByTagName(e.first).at(0).toElement().text(), e.second) << e.first;
    EXPECT_EQ(ItemDoc(268).elementsByTagName("alarm_out_index").at(0).nodeValue(), "0");

    std::map<unsigned int, CCfgItem_TabPage::CItemInfo*> byType;
    CCfgItem_TabPage::CIterator views;
    while (views.HasNext()) {
        CCfgItem_TabPage::CItemInfo* v = views.GetNext();
        byType[v->m_pageType] = v;
    }
    ASSERT_EQ(byType.size(), 5u);
    struct View {
        unsigned int type;
        int state;
        int divide; // -1: a plain record
        const char* name;
    } const expectedViews[] = {{8, 3, -1, "IDCS_FUNCTION_PANEL"},
                               {1, 2, 9, "IDCS_LIVE_PREVIEW"},
                               {3, 2, 4, "IDCS_DEVSYN_PLAYBACK_RECORD_TAB"},
                               {4, 2, 1, "IDCS_ALARM_PREVIEW"},
                               {5, 2, -1, "IDCS_LOCAL_LOG"}};
    std::set<unsigned int> counterValues;
    for (const View& e : expectedViews) {
        ASSERT_TRUE(byType.count(e.type)) << e.type;
        CCfgItem_TabPage::CItemInfo* v = byType[e.type];
        EXPECT_EQ(v->m_displayState, e.state);
        EXPECT_EQ(v->m_viewMode, 2u);
        EXPECT_EQ(v->m_monitorIndex, -1);
        EXPECT_EQ(std::vector<int>({v->m_left, v->m_top, v->m_right, v->m_bottom}), std::vector<int>({0, 0, -1, -1}));
        EXPECT_EQ(v->m_name, LANGUAGE_SRC_GetResourceString(e.name));
        EXPECT_FALSE(v->m_name.isEmpty());
        int divide = -1;
        v->GetDivideInfo(divide);
        EXPECT_EQ(divide, e.divide) << e.type;
        // The function pane uses the counter's value, the others value + 4321; each its own value.
        counterValues.insert(e.type == 8 ? v->m_viewID : v->m_viewID - 4321);
    }
    EXPECT_EQ(counterValues.size(), 5u);
    EXPECT_EQ(counterValues.count(0), 0u);
    EXPECT_LT(byType[8]->m_viewID, byType[1]->m_viewID - 4321);
}

TEST_F(ConfigTest, FreshSaveWritesEveryGroupAndTheDefaultsReloadAsStored)
{
    StartManager();
    ASSERT_TRUE(CLocalConfigManager::Instance()->SaveAllConfig());
    QSettings s(Path("AppBasicCfg.ini"), QSettings::IniFormat);
    const QStringList groups = s.childGroups();
    for (const char* g : {"AlarmPreviewSet", "SCHEME_DWELL__INFO", "CH_GROUP_DWELL_INFO", "PAGE_INFO", "PAGE_0",
                          "PAGE_4", "BASIC_CONFIG_ITEM", "CH_STREAM_INFO", "SNAP_CONFIG", "VIDEO_PARAMETER",
                          "PATH_CONFIG", "SYA_MAINTAIN_CONFIG", "ALARM_MANUAL_TRIGGER", "LOG_MAINTAIN_CONFIG",
                          "USER_RIGHT"})
        EXPECT_TRUE(groups.contains(g)) << g;
    EXPECT_TRUE(IniContains("BASIC_CONFIG_ITEM/xmlData"));
    EXPECT_EQ(IniValue("BASIC_CONFIG_ITEM/xmlData").toString(), QString());

    // The synchronous-playback view is written as a plain record.
    for (int i = 0; i < 5; ++i) {
        const QString g = QStringLiteral("PAGE_%1/").arg(i);
        if (IniValue(g + "PageType").toInt() != 3)
            continue;
        EXPECT_FALSE(IniContains(g + "DivideCount"));
        EXPECT_FALSE(IniContains(g + "SubItemState"));
        EXPECT_FALSE(IniContains(g + "SubItemID"));
    }
    StopManager();
    StartManager();
    int types = 0;
    CCfgItem_TabPage::CIterator views;
    while (views.HasNext()) {
        CCfgItem_TabPage::CItemInfo* v = views.GetNext();
        ++types;
        int divide = -1;
        EXPECT_EQ(v->GetDivideInfo(divide), v->m_pageType == 1 || v->m_pageType == 4) << v->m_pageType;
    }
    EXPECT_EQ(types, 5);
    // Nothing loaded: the basic settings still give their default document.
    EXPECT_EQ(ItemDoc(262).documentElement().tagName(), "device_basic_info");
}

// A commit whose write fails leaves every item with the values it held, and no observer hears of
// the change; the same commit once the file can be written changes them and tells.
TEST_F(ConfigTest, CommitKeepsTheValuesUntilTheWriteSucceeded)
{
    StartManager();
    auto values = [this] {
        QString all = AllDocs(*this, {257, 262, 264, 265, 266, 267, 268, 269, 270});
        for (CCfgItem_DWellSolution::CDWellSolutionIter it; it.HasNext();)
            all += it.GetNext().m_name + QLatin1Char(';');
        for (CCfgItem_TabPage::CIterator it; it.HasNext();)
            all += it.GetNext()->m_name + QLatin1Char(';');
        return all.toStdString();
    };
    CConfigPack pack;
    AddTourSnapAndWall(pack);
    const std::string before = values();
    NoticeRecorder rec;
    CLocalConfigManager::Instance()->AddObserver(&rec);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("AppBasicCfg.ini"));
    EXPECT_FALSE(CLocalConfigManager::Instance()->Commit(pack));
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(rec.types.empty());

    ASSERT_TRUE(QDir(m_dir.path()).rmdir("AppBasicCfg.ini"));
    EXPECT_TRUE(CLocalConfigManager::Instance()->Commit(pack));
    const std::string after = values();
    EXPECT_NE(after.find("tour;"), std::string::npos) << after;
    EXPECT_NE(after.find("wall;"), std::string::npos) << after;
    EXPECT_EQ(IniValue("SNAP_CONFIG/SnapNumber").toInt(), 7);
    EXPECT_EQ(rec.types, (std::vector<QString>{"DWell_Solution", "Snap_Frame_Count"}));
    CLocalConfigManager::Instance()->DeleteObserver(&rec);
}

// A commit writes the settings file once, however many items it saves (each write is a new file
// renamed over the old one and synced to disk, which takes long on a busy disk), and the file then
// holds what every item saved.
TEST_F(ConfigTest, ACommitWritesTheSettingsFileOnce)
{
    StartManager();
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(m_dir.path()).constData(), IN_MOVED_FROM), 0);
    CConfigPack pack;
    AddTourSnapAndWall(pack);
    ASSERT_TRUE(CLocalConfigManager::Instance()->Commit(pack));

    int writes = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // The new file, written under a name of its own, renamed over the old one.
            if (e->len && QString::fromLocal8Bit(e->name).startsWith(QLatin1String("AppBasicCfg.ini.")))
                ++writes;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    ::close(watch);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(IniValue("SNAP_CONFIG/SnapNumber").toInt(), 7);
    const QString ini = QString::fromUtf8(ReadFile("AppBasicCfg.ini"));
    EXPECT_TRUE(ini.contains(QLatin1String("ItemName=tour"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QLatin1String("ItemName=wall"))) << ini.toStdString();
}
