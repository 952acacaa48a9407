#include <QLabel>

#include "corvane/users/ScheduleDeleteDlg.h"
#include "corvane/users/ScheduleModifyDlg.h"
#include "corvane/users/ScheduleModifyNameDlg.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"
#include "tests/corvane/shell/BoxCloser.h"
#include "tests/corvane/users/ScheduleFixture.h"

using namespace users_test;
using CONFIGPACK_STRUCT::_schedule_name;

namespace {

QString T(const char* key)
{
    return LANGUAGE_SRC_GetResourceString(key);
}

QString Repeat(const char* s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += QString::fromUtf8(s);
    return out;
}

const unsigned int NAMES = CONFIGPACK_DATA_ITEM_ID::ITEM_SCHEDULE_NAME;
const Week MORNING = {{1, 28800, 43200}};

} // namespace

TEST_F(SchedulePages, RenameChecksTheCutNameAgainstTheOthers)
{
    const QString longOther = Repeat("\xe4\xb8\xad", 20);
    AddSchedule("Day", MORNING);
    AddSchedule(longOther.toUtf8().constData(), MORNING);
    const unsigned int night = AddSchedule("Night", MORNING);
    ASSERT_NE(night, 0u);

    struct Case {
        const char* name;
        QString typed;
        const char* box;
        QString saved;
    } cases[] = {
        {"blanks dropped", "  Late  ", nullptr, "Late"},
        {"blanks only", "    ", "IDCS_PROMPT_INPUT_SCHEDULE_NAME", ""},
        {"another's name", "Day", "IDCS_PROMPT_NAME_EXIST", ""},
        {"differs in case", "day", nullptr, "day"},
        {"its own name", "Night", nullptr, "Night"},
        {"three-byte characters cut to 60 bytes", Repeat("\xe5\x9b\xbd", 40), nullptr, Repeat("\xe5\x9b\xbd", 20)},
        {"another's name after the cut", longOther + Repeat("\xe5\x9b\xbd", 10), "IDCS_PROMPT_NAME_EXIST", ""},
    };
    for (const Case& c : cases) {
        ScheduleModifyNameDlg page;
        open(page, night);
        page.show();
        EXPECT_EQ(page.edit()->text(), QStringLiteral("Night")) << c.name;
        EXPECT_TRUE(page.mainTitle()->text().contains(QStringLiteral("Night"))) << c.name;
        page.edit()->setMaxLength(100);
        page.edit()->setText(c.typed);
        BoxCloser closer;
        page.slot_Enter();
        if (c.box) {
            ASSERT_EQ(closer.texts.size(), 1u) << c.name;
            EXPECT_EQ(closer.texts[0], T(c.box)) << c.name;
            EXPECT_FALSE(page.isSaving()) << c.name;
        } else {
            EXPECT_TRUE(closer.texts.empty()) << c.name;
            EXPECT_TRUE(page.isSaving()) << c.name;
            const auto names = Records<_schedule_name>(page.configPack(), NAMES);
            ASSERT_EQ(names.size(), 1u) << c.name;
            EXPECT_EQ(names[0].scheduleID, night) << c.name;
            EXPECT_EQ(QString::fromUtf8(names[0].name), c.saved) << c.name;
        }
    }

    ScheduleModifyNameDlg page;
    EXPECT_EQ(page.edit()->maxLength(), 60);
}

TEST_F(SchedulePages, PagesOfAScheduleDeletedElsewhereReportTheFailure)
{
    const unsigned int id = AddSchedule("Day", MORNING);
    ScheduleModifyNameDlg rename;
    ScheduleDeleteDlg remove;
    open(rename, id);
    open(remove, id);
    rename.show();
    remove.show();
    EXPECT_TRUE(remove.mainTitle()->text().contains(QStringLiteral("Day")));
    DeleteSchedule(id);

    rename.edit()->setText(QStringLiteral("Other"));
    BoxCloser closer;
    rename.slot_Enter();
    remove.slot_Enter();
    ASSERT_EQ(closer.texts.size(), 2u);
    EXPECT_EQ(closer.texts[0], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_EQ(closer.texts[1], T("IDCS_DATA_UPDATE_FAIL"));
    EXPECT_FALSE(rename.isSaving());
    EXPECT_FALSE(remove.isSaving());
    EXPECT_EQ(rename.configPack(), nullptr);
    EXPECT_EQ(rename.edit()->text(), QStringLiteral("Other"));
}

TEST_F(SchedulePages, DeleteSavesTheDeletionOfTheSchedule)
{
    const unsigned int keep = AddSchedule("Keep", MORNING);
    const unsigned int id = AddSchedule("Day", MORNING);
    ScheduleDeleteDlg page;
    open(page, id);
    page.show();
    BoxCloser closer;
    page.slot_Enter();
    EXPECT_TRUE(closer.texts.empty());
    ASSERT_TRUE(page.isSaving());
    std::vector<uint16_t> ops;
    const auto names = Records<_schedule_name>(page.configPack(), NAMES, &ops);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].scheduleID, id);
    EXPECT_EQ(ops[0], uint16_t(CONFIGPACK_STRUCT::OPERATOR_DELETE));

    // Applied, the schedule is gone and the other stays.
    SCHE_UpdateInfo(page.configPack());
    EXPECT_FALSE(CSchItemIterator(id).HasNext());
    EXPECT_TRUE(CSchItemIterator(keep).HasNext());
}

TEST_F(SchedulePages, MenuShowsTheNameAndOpensItsLinksWithTheSchedule)
{
    const unsigned int id = AddSchedule("Night <b>", MORNING);
    OpenedSchedulePage* rename = registerPage(0x102042, "CMDID_CHANGE_SCHEDULE_NAME");
    OpenedSchedulePage* sections = registerPage(0x102043, "CMDID_CHANGE_SCHEDULE_TIMESECTION");
    OpenedSchedulePage* list = registerPage(0x102040, "CMDID_CHANGE_AND_DELETE_SCHEDULE");
    ScheduleModifyDlg page;
    open(page, id);
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.m_description->textLabel()->text(), QStringLiteral("Night <b>"));
    EXPECT_EQ(page.m_description->textLabel()->textFormat(), Qt::PlainText);

    const struct {
        int link;
        OpenedSchedulePage* target;
        const char* text;
    } links[] = {{0, rename, "IDCS_CHANGE_SCHEDULE_NAME"},
                 {1, sections, "IDCS_CHANGE_SCHEDULE_TIME"},
                 {2, list, "IDCS_VIEW_CHANGE_OTHER_SCHEDULE"}};
    for (const auto& l : links) {
        EXPECT_EQ(page.link(l.link)->text(), T(l.text));
        page.link(l.link)->click();
        EXPECT_EQ(l.target->opened, 1) << l.text;
        EXPECT_EQ(l.target->target, id) << l.text;
        EXPECT_EQ(l.target->param.words[FuncPageJump::WORD_ID_LIST], 0u) << l.text;
    }
    EXPECT_GT(page.link(2)->y(), page.link(1)->y() + 40);
}
