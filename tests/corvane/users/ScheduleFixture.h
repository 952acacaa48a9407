// Fixture of the schedule page tests: schedules loaded into the library from packs, a page
// registry whose entries record what they were opened with.
#pragma once

#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "corvane/views/ExeShortcutCmdObject.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "platform/carrow/Carrow.h"
#include "platform/wendle/Wendle.h"
#include "tests/corvane/users/UsersFixture.h"

namespace users_test {

using Week = std::vector<SCHE_TIME_SECTION>;

class OpenedSchedulePage : public CExeShortcutCmdObject
{
public:
    bool ExecutCmd(unsigned int t, _tagFunc_Page_Jump_Param p) override
    {
        ++opened;
        target = t;
        param = p;
        return true;
    }
    bool Show() override { return true; }
    bool Hide() override { return true; }
    int opened = 0;
    unsigned int target = 0;
    _tagFunc_Page_Jump_Param param;
};

class SchedulePages : public UsersTest
{
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        CARROW_SetExePath(m_folder.path().toUtf8().constData());
        SCHE_Initial();
    }
    void TearDown() override
    {
        CFunPageShortcutManager::Release();
        SCHE_Quit();
        UsersTest::TearDown();
    }
    // Creates a schedule in the library as an applied pack would; its ID.
    static unsigned int AddSchedule(const char* name, const Week& week)
    {
        CConfigPack pack;
        const unsigned int id = CARROW_CreateSchedule(pack, name, week.data(), int(week.size()));
        SCHE_UpdateInfo(&pack);
        return id;
    }
    static void DeleteSchedule(unsigned int id)
    {
        CConfigPack pack;
        CARROW_DeleteSchedule(pack, id);
        SCHE_UpdateInfo(&pack);
    }
    OpenedSchedulePage* registerPage(unsigned int id, const char* cmd)
    {
        m_cmds.emplace_back(new OpenedSchedulePage);
        CFunPageShortcutManager::Instance()->RegisterShortcut(id, QString::fromLatin1(cmd), QString::fromLatin1(cmd),
                                                              m_cmds.back().get(), 0, 3);
        return m_cmds.back().get();
    }
    template <class Page>
    void open(Page& page, unsigned int target)
    {
        page.SetDataManagers(&idle.database, &idle.other);
        page.SetExeParam(target, _tagFunc_Page_Jump_Param());
    }
    QTemporaryDir m_folder;
    IdleManagers idle;
    std::vector<std::unique_ptr<OpenedSchedulePage>> m_cmds;
};

} // namespace users_test
