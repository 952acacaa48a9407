// The area dialogs on the real database and node tree.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "corvane/devices/AreaPages.h"
#include "corvane/widgets/BEXWidgets.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"
#include "tests/corvane/shell/BoxCloser.h"

#include <QStandardItem>

namespace {

std::string AreaName(unsigned int id)
{
    COneNodeIterator it(id);
    char buffer[64] = {};
    if (!it.GetNode())
        return "<none>";
    it.GetNode()->GetNodeName(buffer, sizeof buffer);
    return buffer;
}

unsigned int AreaNamed(const std::string& name)
{
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        char buffer[64] = {};
        node->GetNodeName(buffer, sizeof buffer);
        if (name == buffer)
            return node->GetNodeID();
    }
    return 0;
}

class AreaPages : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        lobby = CreateArea("LOBBY");
        side = CreateArea("Side", lobby);
        empty = CreateArea("Empty");
        ASSERT_TRUE(lobby && side && empty);
    }
    // Confirms the page, waits until no save is running and returns the texts of the boxes shown
    // meanwhile. An empty list means the input was accepted. The node tree may still lag behind,
    // so callers wait for the change separately.
    std::vector<QString> Enter(DeviceFieldPage& page)
    {
        BoxCloser closer;
        page.slot_Enter();
        EXPECT_TRUE(WaitUntil([&] { return !page.isSaving(); }));
        return closer.texts;
    }
    unsigned int lobby = 0, side = 0, empty = 0;
};

TEST_F(AreaPages, CreateUnderTheParentWithUniqueNames)
{
    AddAreaDlg page;
    page.SetExeParam(side, _tagFunc_Page_Jump_Param());
    page.show();
    ASSERT_NE(page.parentBox()->currentItem(), nullptr);
    EXPECT_EQ(page.parentBox()->currentItem()->data(Qt::UserRole + 1).toUInt(), side);
    // One character of three bytes in UTF-8. Typed 21 times it makes 63 bytes, and 20 of them, 60
    // bytes, are stored, so the cut falls between characters and never inside one.
    const QString han = QString::fromUtf8("\xe4\xb8\xad");
    struct Case {
        QString typed;
        QString message;
        std::string created;
    };
    // "Lobby" clashes with LOBBY, so case is ignored. LOBBY is also not a child of the chosen
    // parent Side, so a name must be unique across the tree and not just among its siblings. "
    // Gate " is stored trimmed.
    const Case cases[] = {{"  ", "IDCS_PROMPT_NAME_EMPTY", ""},
                          {"Lobby", "IDCS_PROMPT_NAME_EXIST", ""},
                          {"side", "IDCS_PROMPT_NAME_EXIST", ""},
                          {" Gate ", "", "Gate"},
                          {han.repeated(21), "", han.repeated(20).toStdString()}};
    for (const Case& c : cases) {
        page.nameEdit()->setText(c.typed);
        EXPECT_EQ(Enter(page), c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
        if (!c.created.empty()) {
            ASSERT_TRUE(WaitUntil([&] { return AreaNamed(c.created) != 0; }));
            COneNodeIterator it(AreaNamed(c.created));
            EXPECT_EQ(it.GetNode()->GetAreaParentNodeID(), side);
        }
    }
}

TEST_F(AreaPages, RenameRefusesTakenNamesItsOwnIncluded)
{
    DeviceModifyAreaNameDlg page;
    page.SetExeParam(empty, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.nameEdit()->text(), "Empty");
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_MODIFY_AREA_NAME_S Empty");
    // The first two are the area's own name, once in another case: confirming without a real
    // change is refused like any taken name.
    for (const char* taken : {"empty", "Empty", "lobby"}) {
        page.nameEdit()->setText(taken);
        EXPECT_EQ(Enter(page), std::vector<QString>{"IDCS_PROMPT_NAME_EXIST"}) << taken;
    }
    page.nameEdit()->setText("Yard");
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return AreaName(empty) == "Yard"; }));
}

TEST_F(AreaPages, DeleteChecksTheAreaAgainAtConfirm)
{
    DeviceAreaDeleteDlg page;
    // The area is still empty when the page opens for it. The camera is added afterwards, so the
    // refusal can only come from a second check at confirm.
    page.SetExeParam(empty, _tagFunc_Page_Jump_Param());
    EXPECT_EQ(page.mainTitle()->text(), "IDCS_SURE_TO_DELETE_AREA Empty");
    // A device reports in meanwhile and its camera lands in the area.
    unsigned int device = 0;
    ASSERT_TRUE(Save([&](CConfigPack& pack) {
        device = CARROW_CreateDev(pack, empty, 0x102, "Cam", "127.0.10.9", 6036, "admin", "x", 2, 1, 0, 0, 2, nullptr,
                                  0, 0);
    }));
    EXPECT_EQ(Enter(page), std::vector<QString>{"IDCS_PROMPT_ONLY_DELETE_EMPTY_AREA"});
    EXPECT_EQ(AreaName(empty), "Empty");

    // The same page object is aimed at another area. Side is empty, so this time the deletion goes
    // through.
    page.SetExeParam(side, _tagFunc_Page_Jump_Param());
    EXPECT_TRUE(Enter(page).empty());
    EXPECT_TRUE(WaitUntil([&] { return AreaName(side) == "<none>"; }));
}

} // namespace
