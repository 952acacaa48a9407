// Every account and schedule page is one instance for all the records it is opened for: opened
// for record A, then for record B that lacks A's optional items (or is gone), it shows and saves
// what a page opened for B alone shows and saves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "tests/corvane/users/ScheduleFixture.h"
#include "corvane/users/ChangeUserDlg.h"
#include "corvane/users/ScheduleData.h"
#include "corvane/users/ScheduleDeleteDlg.h"
#include "corvane/users/ScheduleModifyDlg.h"
#include "corvane/users/ScheduleModifyNameDlg.h"
#include "corvane/users/ScheduleModifyTimeSectionDlg.h"
#include "corvane/users/UserModifyDescriptDlg.h"
#include "corvane/users/UserModifyEmailDlg.h"
#include "corvane/users/UserModifyEnableRightCtrlDlg.h"
#include "corvane/users/UserModifyLockUnlockDlg.h"
#include "corvane/users/UserModifyNameDlg.h"
#include "corvane/users/UserModifyPasswordDlg.h"
#include "corvane/users/UserModifyTelephoneDlg.h"
#include "corvane/users/UserResetPasswordDlg.h"
#include "corvane/users/UserRightChangeDlg.h"
#include "tests/corvane/shell/PageSnapshot.h"

using namespace users_test;

namespace {

// An ID that none of the test's records uses; a page opened for it has to behave as if the record
// had been deleted.
const unsigned int GONE = 4242;

// What the page shows; an edited week adds its sections.
std::string Shown(CFuncPageWorkLayerWidget* page)
{
    // Builds one text from the page snapshot and, for pages that edit a week, a line for each
    // section, such as "section 1 28800 43200". The cast gives null for the other pages, which
    // then add nothing. One string lets two pages be compared in a single check.
    std::ostringstream out;
    out << PageSnapshot(page);
    if (auto* edit = dynamic_cast<ScheduleEditPage*>(page))
        for (const SCHE_TIME_SECTION& s : SCHEDULE_DATA::CollectWeek(edit->week()))
            out << "\nsection " << s.weekday << ' ' << s.start << ' ' << s.end;
    return out.str();
}

class ReusedPages : public SchedulePages
{
protected:
    // Opens the page for the record as the registry does: parameters, then shown.
    void Open(CFuncPageWorkLayerWidget& page, unsigned int id)
    {
        // The reused page is still visible from the record before. Qt sends no show event to a
        // widget that is already shown, so without hiding it first the page would not go through
        // its showing step for the new record.
        page.hide();
        open(page, id);
        page.show();
    }
};

TEST_F(ReusedPages, TheSecondRecordShowsAndSavesWhatAFreshPageDoes)
{
    // Account A has every optional field, is locked and has right control off; B has none.
    CONFIGPACK_STRUCT::_user_info bob = UserRecord({OPER, "bob", 2});
    // Bob's optional texts are all filled so that anything the page fails to clear becomes visible
    // when it is opened for carol, who has none of them.
    std::strncpy(bob.email, "bob@example.org", sizeof(bob.email) - 1);
    std::strncpy(bob.tel, "0123", sizeof(bob.tel) - 1);
    std::strncpy(bob.description, "night shift", sizeof(bob.description) - 1);
    // Lock and right control are set opposite to carol's state: he is locked with right control
    // off, she has it on. A switch left over from bob would then differ from the fresh page.
    bob.lockFlag = 1;
    bob.rightsCtrlEnable = 0;
    ApplyUser(CONFIGPACK_STRUCT::OPERATOR_MODIFY, bob);
    CONFIGPACK_STRUCT::_user_info carol = UserRecord({OTHER, "carol", 2});
    carol.rightsCtrlEnable = 1;
    ApplyUser(CONFIGPACK_STRUCT::OPERATOR_MODIFY, carol);
    // The times are seconds since midnight: weekday 1 from 08:00 (28800) to 12:00 (43200), and
    // weekday 3 from 00:00 to 01:00.
    const unsigned int day = AddSchedule("Day", {{1, 28800, 43200}, {3, 0, 3600}});

    using Make = std::function<CFuncPageWorkLayerWidget*()>;
    // A row holds a factory and not a page, because two separate instances are needed: one opened
    // for a and then b, the other for b alone. With enter false the row compares only what is
    // shown.
    struct Row {
        const char* name;
        Make make;
        unsigned int a;
        unsigned int b;
        bool enter;
    };
    // Where the second record exists it lacks or reverses what the first one has; the other rows
    // use GONE. A new account or schedule page belongs here with at least a GONE row, and with a
    // second one if it shows optional data.
    const Row rows[] = {
        {"account name, gone", [] { return new UserModifyNameDlg; }, OPER, GONE, true},
        {"e-mail, none", [] { return new UserModifyEmailDlg; }, OPER, OTHER, true},
        {"e-mail, gone", [] { return new UserModifyEmailDlg; }, OPER, GONE, true},
        {"telephone, none", [] { return new UserModifyTelephoneDlg; }, OPER, OTHER, true},
        {"telephone, gone", [] { return new UserModifyTelephoneDlg; }, OPER, GONE, true},
        {"description, none", [] { return new UserModifyDescriptDlg; }, OPER, OTHER, true},
        {"description, gone", [] { return new UserModifyDescriptDlg; }, OPER, GONE, true},
        {"lock, unlocked", [] { return new UserModifyLockUnlockDlg; }, OPER, OTHER, true},
        {"lock, gone", [] { return new UserModifyLockUnlockDlg; }, OPER, GONE, true},
        {"right control, on", [] { return new UserModifyEnableRightCtrlDlg; }, OPER, OTHER, true},
        {"right control, gone", [] { return new UserModifyEnableRightCtrlDlg; }, OPER, GONE, true},
        {"password change, gone", [] { return new UserModifyPasswordDlg; }, OPER, GONE, true},
        {"password reset, gone", [] { return new UserResetPasswordDlg; }, OPER, GONE, true},
        {"account menu, gone", [] { return new ChangeUserDlg; }, OPER, GONE, false},
        {"account menu, another", [] { return new ChangeUserDlg; }, OPER, OTHER, false},
        {"rights, without entries", [] { return new UserRightChangeDlg; }, OPER, OTHER, true},
        {"rights, gone", [] { return new UserRightChangeDlg; }, OPER, GONE, true},
        {"schedule menu, gone", [] { return new ScheduleModifyDlg; }, day, GONE, false},
        {"schedule name, gone", [] { return new ScheduleModifyNameDlg; }, day, GONE, true},
        {"schedule week, gone", [] { return new ScheduleModifyTimeSectionDlg; }, day, GONE, true},
        {"schedule delete, gone", [] { return new ScheduleDeleteDlg; }, day, GONE, true},
    };
    for (const Row& row : rows) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.name);
        std::unique_ptr<CFuncPageWorkLayerWidget> reused(row.make());
        std::unique_ptr<CFuncPageWorkLayerWidget> fresh(row.make());
        // Both pages get the same size, so a difference between the snapshots comes from the
        // records and not from the layout.
        reused->resize(1100, 700);
        fresh->resize(1100, 700);
        // The first opening exists only to leave traces of record a. Nothing is checked after it;
        // what counts is whether the second opening removes them.
        Open(*reused, row.a);
        Open(*reused, row.b);
        Open(*fresh, row.b);
        EXPECT_EQ(Shown(reused.get()), Shown(fresh.get()));
        // The account menu and the schedule menu set enter to false and stop at the snapshot. For
        // the rest, the outcome of confirming is compared too, because a page may look right and
        // still save a value kept from record a.
        if (row.enter) {
            EXPECT_EQ(ConfirmPage(*reused), ConfirmPage(*fresh));
        }
    }
}

} // namespace
