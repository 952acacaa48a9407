/*
 * Gives each test its own temporary program folder and runs the settings manager over it. SetUp
 * only points the program at the folder, so a test can place files there before it calls
 * StartManager. The file and INI helpers work in that same folder, while Item and ItemDoc ask the
 * running manager. TearDown stops the manager before the folder setting is taken back.
 */
#include "ConfigFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QThread>

#include "corvane/config/CfgItemDWellSolution.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/Tandrel.h"

void ConfigTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    CConfigPaths::SetProgramFolder(m_dir.path());
    CARROW_SetExePath(QFile::encodeName(m_dir.path()).constData());
}

void ConfigTest::TearDown()
{
    StopManager();
    CConfigPaths::SetProgramFolder(QString());
}

void ConfigTest::StartManager(bool load)
{
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&m_factory), 0);
    if (load)
        CLocalConfigManager::Instance()->LoadConfig();
}

// Looks at the instance pointer first, so a test that never started the manager can still go
// through TearDown.
void ConfigTest::StopManager()
{
    if (CLocalConfigManager::m_instance) {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
    }
}

// The observer is registered for exactly as long as this object lives, so the node tree never
// keeps a pointer to a destroyed owner.
DeletedChannelGroupsHeard::DeletedChannelGroupsHeard()
{
    TANDREL_AddNodeUpdateObserver(&m_owner);
}

DeletedChannelGroupsHeard::~DeletedChannelGroupsHeard()
{
    TANDREL_DelNodeUpdateObserver(&m_owner);
}

QString ConfigTest::Path(const char* name) const
{
    return m_dir.filePath(QString::fromUtf8(name));
}

QByteArray ConfigTest::ReadFile(const char* name) const
{
    QFile f(Path(name));
    // A missing file and an empty one both give an empty array; a test that must tell them apart
    // has to check for the file itself.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void ConfigTest::WriteFile(const char* name, const QByteArray& bytes) const
{
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QVariant ConfigTest::IniValue(const QString& key) const
{
    QSettings s(Path("AppBasicCfg.ini"), QSettings::IniFormat);
    // The codec has to be set before the first read, or text outside ASCII would be decoded
    // wrongly.
    s.setIniCodec("UTF-8");
    return s.value(key);
}

bool ConfigTest::IniContains(const QString& key) const
{
    QSettings s(Path("AppBasicCfg.ini"), QSettings::IniFormat);
    s.setIniCodec("UTF-8");
    return s.contains(key);
}

CConfigItemBase* ConfigTest::Item(unsigned int id)
{
    // Gives the first item the iterator finds for the ID, or null when there is none.
    CCfgItemIterator it(id);
    return it.HasNext() ? it.GetNext() : nullptr;
}

QDomDocument ConfigTest::ItemDoc(unsigned int id)
{
    QDomDocument doc;
    CConfigItemBase* item = Item(id);
    EXPECT_NE(item, nullptr);
    if (item) {
        EXPECT_TRUE(item->GetItemInfo(doc));
    }
    return doc;
}

void NoticeRecorder::Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*)
{
    QDomElement type = doc.elementsByTagName(QStringLiteral("Info_Type")).at(0).toElement();
    QDomElement op = doc.elementsByTagName(QStringLiteral("Operator")).at(0).toElement();
    // A notice with the root tag "root" keeps its values as element text, any other as the node
    // value.
    const bool textForm = doc.documentElement().tagName() == QStringLiteral("root");
    types.push_back(textForm ? type.text() : type.nodeValue());
    operators.push_back(textForm ? op.text() : op.nodeValue());
    // QDomDocument copies share their nodes, so a deep clone is kept; later changes by the sender
    // don't reach the record.
    docs.push_back(doc.cloneNode(true).toDocument());
    onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
}

// "id:type:name:time:[members]" of every entry, ascending ID.
std::string DwellDump()
{
    // Lists type 1 first and then type 2. An entry 5 of type 1 named "a" with time 30 and members
    // 7 and 8 reads "5:1:a:30:[7,8,] ", with the last comma and space kept.
    std::string out;
    for (int type : {1, 2}) {
        std::unique_ptr<CCfgItem_DWellSolution::CIterBase> it;
        if (type == 1)
            it.reset(new CCfgItem_DWellSolution::CDWellSolutionIter());
        else
            it.reset(new CCfgItem_DWellSolution::CDWellCHGroupIter());
        while (it->HasNext()) {
            const CCfgItem_DWellSolution::CItemInfo e = it->GetNext();
            out += std::to_string(e.m_id) + ":" + std::to_string(e.m_type) + ":" + e.m_name.toStdString() + ":" +
                   std::to_string(e.m_dwellTime) + ":[";
            for (unsigned int m : e.m_members)
                out += std::to_string(m) + ",";
            out += "] ";
        }
    }
    return out;
}
