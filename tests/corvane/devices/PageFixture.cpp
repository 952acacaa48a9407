#include "PageFixture.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/AppBasicConfig.h"
#include "platform/brasko/Brasko.h"
#include "platform/carrow/Carrow.h"
#include "quillet/Quillet.h"
#include "tandrel/NodeIterator.h"
#include "tandrel/Tandrel.h"

void PageTest::SetUp()
{
    DbMgrTest::SetUp();
    ASSERT_TRUE(m_programDir.isValid());
    ASSERT_TRUE(m_manager->CreateDefaultInfo("super", "super-secret"));
    m_manager->ChangePackObservable()->AddObserver(&m_forwarder);
    ASSERT_TRUE(m_manager->Start());
    ASSERT_TRUE(CLocalOtherDataManager::Instance()->Initial(0x1201));
    ASSERT_TRUE(CLocalOtherDataManager::Instance()->Start());
    CConfigPaths::SetProgramFolder(m_programDir.path());
    ASSERT_EQ(CLocalConfigManager::Instance()->Initial(&m_factory), 0);
    CLocalConfigManager::Instance()->LoadConfig();
    CAppBasicConfig::Instance()->SetCurrLoginUserID(0);
    TANDREL_AddNodeUpdateObserver(&m_deviceChange);
    BRASKO_SetCurrentAppNodeID(1);
    QUILLET_Initial(0x1201, 0);
    ASSERT_TRUE(QUILLET_Start());
}

void PageTest::TearDown()
{
    QUILLET_Stop();
    QUILLET_Quit();
    TANDREL_DelNodeUpdateObserver(&m_deviceChange);
    CLocalConfigManager::Instance()->Quit();
    CLocalConfigManager::Release();
    CConfigPaths::SetProgramFolder(QString());
    CLocalOtherDataManager::Instance()->Stop();
    CLocalOtherDataManager::Instance()->Quit();
    CLocalOtherDataManager::Release();
    DbMgrTest::TearDown();
}

bool PageTest::Save(const std::function<void(CConfigPack&)>& fill)
{
    m_saver.CreateConfigPack();
    fill(*m_saver.configPack());
    if (m_saver.SaveConfig() == 0)
        return false;
    return WaitUntil([this] { return !m_saver.isSaving(); });
}

unsigned int PageTest::CreateArea(const char* name, unsigned int parent)
{
    unsigned int id = 0;
    if (!Save([&](CConfigPack& pack) { id = CARROW_CreateArea(pack, parent, name); }))
        return 0;
    COneNodeIterator it(id);
    return it.GetNode() ? id : 0;
}
