// The view-name dialog and the organise dialog: names, limits, records, selection rules and rows.
#include "SavedViewsFixture.h"

#include "corvane/config/ConfigRecords.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/OrganizeViewDlg.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include <cstring>

namespace {

// Reads the expected text from the same resources as the dialogs, so the checks do not depend on
// the language loaded.
QString tr_(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

TEST(ModifyNameDlgNames, TrimmedAndCutToSixtyBytesAtACharacterBoundary)
{
    struct Row
    {
        QString typed, name;
    };
    const QString wide = QString(60, QChar(0x4E2D)); // three bytes each
    // The limit is 60 bytes of UTF-8, and a character that would cross it is dropped whole. Sixty
    // wide characters take 180 bytes and are cut to 20. With an a in front, 20 wide ones take 61
    // bytes, so 19 remain and the name is 58 bytes long.
    const Row rows[] = {
        {QString(60, 'a'), QString(60, 'a')},
        {wide, QString(20, QChar(0x4E2D))},
        {QString("  cam  "), QString("cam")},
        {QString("a") + QString(20, QChar(0x4E2D)), QString("a") + QString(19, QChar(0x4E2D))},
        {QString(70, 'b'), QString(60, 'b')}, // typing stops at 60
    };
    for (const Row& r : rows) {
        ModifyNameDlg dlg("title", nullptr);
        dlg.setName(r.typed);
        // setName leaves the text selected, so typing replaces the suggested name.
        EXPECT_EQ(dlg.nameEdit()->selectedText(), dlg.nameEdit()->text());
        EXPECT_EQ(dlg.getName(), r.name) << r.typed.toStdString();
        EXPECT_LE(dlg.getName().toUtf8().size(), 60);
    }
    // The record keeps the same bytes, always terminated.
    char field[64];
    SavedViews::CopyName(field, sizeof field, QString(30, QChar(0x4E2D)));
    // The field has room for 63 bytes and a terminator. 63 divides by 3, so 21 of the 30
    // characters fit, one more than the 20 the dialog lets through.
    EXPECT_EQ(std::strlen(field), 63u - 63u % 3u);
    EXPECT_EQ(field[63], '\0');
}

class SavedViewDialogs : public SavedViewsFixture
{
protected:
    // Joins a row's number and name into one string and pairs it with the view ID kept in column
    // 0, for example "1 cam" with 7001.
    static std::vector<std::pair<QString, unsigned int>> rows(OrganizeViewDlg& dlg)
    {
        std::vector<std::pair<QString, unsigned int>> out;
        for (int i = 0; i < dlg.viewList()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dlg.viewList()->topLevelItem(i);
            out.push_back({item->text(0) + " " + item->text(1), item->data(0, Qt::UserRole).toUInt()});
        }
        return out;
    }
};

TEST_F(SavedViewDialogs, ANameOfSpacesIsRefusedAndTheDialogStaysOpen)
{
    ModifyNameDlg dlg("title", nullptr);
    dlg.show();
    dlg.nameEdit()->setText("   ");
    {
        // The driver is created before the click because click() returns only after the box it
        // opens is closed; the driver closes it from a timer.
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_OK)});
        dlg.okButton()->click();
        ASSERT_EQ(driver.texts.size(), 1u);
        EXPECT_EQ(driver.texts[0], tr_("IDCS_NAME_INVALID_PAGE_NAME_EMPTY"));
    }
    EXPECT_TRUE(dlg.isVisible());
    // 0 is also the result of a rejected dialog, so the visibility is checked along with it.
    EXPECT_EQ(dlg.result(), 0);
    dlg.nameEdit()->setText(" x ");
    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.getName(), "x");
}

TEST_F(SavedViewDialogs, AddSavesAMinimisedTabbedViewWithAnEmptyPage)
{
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    {
        ModalDriver driver({enterName("cam")});
        dlg.addButton()->click();
    }
    const auto list = rows(dlg);
    ASSERT_EQ(list.size(), 1u);
    const unsigned int viewID = list[0].second;
    EXPECT_EQ(list[0].first, "1 cam");
    // 4321 is odd, so an even counter value gives an odd view ID: 2 would give 4323.
    EXPECT_EQ(viewID % 2, 1u) << "an even counter value plus 4321";
    CViewElement* element = vm()->GetViewContentByID(viewID);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_viewType, 1u);
    EXPECT_TRUE(element->IsUnknown());
    EXPECT_EQ(vm()->GetItemText(viewID), "cam");
    EXPECT_TRUE(SavedViews::IsStored(viewID));

    // Taking the packs empties the recorder, so the check after the cancelled name sees only what
    // that attempt wrote.
    const auto packs = takePacks();
    ASSERT_EQ(packs.size(), 1u);
    expectSaved(packs[0], viewID, "cam", 5);

    // A cancelled name creates and writes nothing.
    {
        ModalDriver driver({cancelName()});
        dlg.addButton()->click();
    }
    EXPECT_EQ(rows(dlg).size(), 1u);
    EXPECT_TRUE(takePacks().empty());
}

// The name column fills the list to its right edge, so a selected row is marked over its width.
TEST_F(SavedViewDialogs, TheNameColumnFillsTheListToItsEnd)
{
    vm()->CreateView(7001, 1, "cam", 1);
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    QTreeWidget* list = dlg.viewList();
    ASSERT_EQ(list->columnCount(), 2);
    const QHeaderView* header = list->header();
    // Position plus width of the second column is its right edge in viewport coordinates, so this
    // holds only when no gap or overflow is left beside it.
    EXPECT_EQ(header->sectionViewportPosition(1) + header->sectionSize(1), list->viewport()->width());
    EXPECT_GE(header->sectionSize(0), header->fontMetrics().horizontalAdvance(list->headerItem()->text(0)));
}

TEST_F(SavedViewDialogs, TheTwentyFirstLiveViewIsRefused)
{
    // Nineteen live views leave room for one more. The first add below reaches the limit of 20,
    // and the next is refused.
    for (unsigned int i = 0; i < 19; ++i)
        vm()->CreateView(7001 + 2 * i, 1, "v", 1);
    vm()->CreateView(9001, 5, "log", 1); // not a live view
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    EXPECT_EQ(rows(dlg).size(), 19u);
    {
        ModalDriver driver({enterName("twenty")});
        dlg.addButton()->click();
        // The driver records the text of message boxes only, so an empty list means the name was
        // taken without a complaint.
        EXPECT_TRUE(driver.texts.empty());
    }
    EXPECT_EQ(SavedViews::CountLiveViews(), 20);
    takePacks();
    {
        // The only step expects a message box, so the refusal has to come before any name is asked
        // for.
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_OK)});
        dlg.addButton()->click();
        ASSERT_EQ(driver.texts.size(), 1u);
        EXPECT_EQ(driver.texts[0], tr_("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"));
    }
    EXPECT_EQ(SavedViews::CountLiveViews(), 20);
    EXPECT_EQ(rows(dlg).size(), 20u);
    EXPECT_TRUE(takePacks().empty());
}

TEST_F(SavedViewDialogs, NoViewIsMadeWithoutANewViewID)
{
    CARROW_SetExePath("");
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    {
        // The name is asked for first and the failure box follows, so the steps stand in that
        // order.
        ModalDriver driver({enterName("cam"), clickBox(Zanth_MessageBox::BTN_OK)});
        dlg.addButton()->click();
        EXPECT_EQ(driver.texts, std::vector<QString>{tr_("IDCS_DATA_UPDATE_FAIL")}) << "the page says it failed";
    }
    EXPECT_EQ(SavedViews::CountLiveViews(), 0);
    EXPECT_TRUE(rows(dlg).empty());
    EXPECT_TRUE(takePacks().empty());
}

TEST_F(SavedViewDialogs, RenameOnlyForOneStoredViewDeleteForAnySelection)
{
    vm()->CreateView(7001, 1, "stored", 1);
    vm()->CreateView(7003, 1, "unsaved", 1);
    vm()->CreateView(7005, 1, "stored too", 1);
    // 7003 exists as a view but is not saved, which is what keeps the rename button off for it.
    SavedViews::Save(7001, "stored", 2);
    SavedViews::Save(7005, "stored too", 2);
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    EXPECT_FALSE(dlg.renameButton()->isEnabled());
    EXPECT_FALSE(dlg.deleteButton()->isEnabled());
    VistaTreeWidget* list = dlg.viewList();
    struct Row
    {
        std::vector<int> selected;
        int current;
        bool rename, remove;
    };
    // Each entry gives the selected rows, the current row and the two expected button states. Rows
    // 0 and 2 are both stored, so the third case loses rename because of the number selected; the
    // last has a current row but no selection, which enables neither button.
    const Row rowsTable[] = {
        {{0}, 0, true, true},
        {{1}, 1, false, true},
        {{0, 2}, 2, false, true},
        {{}, 0, false, false},
    };
    for (const Row& r : rowsTable) {
        list->clearSelection();
        // NoUpdate moves the current row without selecting it, so the selection is exactly the one
        // made in the loop below.
        list->setCurrentItem(list->topLevelItem(r.current), 0, QItemSelectionModel::NoUpdate);
        for (int i : r.selected)
            list->topLevelItem(i)->setSelected(true);
        if (r.selected.empty())
            list->clearSelection();
        EXPECT_EQ(dlg.renameButton()->isEnabled(), r.rename) << r.selected.size();
        EXPECT_EQ(dlg.deleteButton()->isEnabled(), r.remove) << r.selected.size();
    }
    // Rename changes the view and the row, and writes nothing.
    list->clearSelection();
    // Without a flag this selects the row as well as making it current, which enables the rename
    // button.
    list->setCurrentItem(list->topLevelItem(0));
    takePacks();
    {
        ModalDriver driver({enterName(" hall ")});
        dlg.renameButton()->click();
    }
    EXPECT_EQ(vm()->GetItemText(7001), "hall");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "hall");
    EXPECT_TRUE(takePacks().empty());
}

TEST_F(SavedViewDialogs, DeletingRenumbersTheRowsAndDropsTheStoredPage)
{
    for (unsigned int id : {7001u, 7003u, 7005u}) {
        vm()->CreateView(id, 1, QString::number(id), 1);
        SavedViews::Save(id, QString::number(id), 2);
    }
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    VistaTreeWidget* list = dlg.viewList();
    list->setCurrentItem(list->topLevelItem(1));
    takePacks();
    {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_NO)});
        dlg.deleteButton()->click();
    }
    EXPECT_EQ(rows(dlg).size(), 3u);
    {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_YES)});
        dlg.deleteButton()->click();
        ASSERT_EQ(driver.texts.size(), 1u);
        EXPECT_TRUE(driver.texts[0].startsWith(tr_("IDCS_SURE_DELETE_LIVE_VIEW"))) << driver.texts[0].toStdString();
    }
    // 7005 moves up from number 3 to 2: the number is the row's position, while the ID in the item
    // data stays.
    EXPECT_EQ(rows(dlg), (std::vector<std::pair<QString, unsigned int>>{{"1 7001", 7001}, {"2 7005", 7005}}));
    EXPECT_EQ(vm()->GetViewContentByID(7003), nullptr);
    EXPECT_FALSE(SavedViews::IsStored(7003));
    EXPECT_TRUE(SavedViews::IsStored(7005));
    const auto packs = takePacks();
    ASSERT_EQ(packs.size(), 1u);
    // A delete writes one block, where a save writes two.
    ASSERT_EQ(packs[0].size(), 1u);
    EXPECT_EQ(packs[0][0].op, 3u);
}

TEST_F(SavedViewDialogs, DeletingTheShownViewFirstShowsTheLastTab)
{
    view(7101, 2); // the last tab, hidden
    vm()->CreateView(7001, 1, "live", 1);
    // A view just created has not been shown yet, so it is given a mode and shown to make it the
    // current tab.
    vm()->SwitchViewMode(7001, 2);
    vm()->ShowView(7001);
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    dlg.viewList()->setCurrentItem(dlg.viewList()->topLevelItem(0));
    {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_YES)});
        dlg.deleteButton()->click();
    }
    EXPECT_EQ(vm()->GetViewContentByID(7001), nullptr);
    unsigned int shown = 0;
    EXPECT_TRUE(vm()->GetTabShowViewID(shown));
    EXPECT_EQ(shown, 7101u);
    // Its page was opened: the registry's last opening is in its group.
    ASSERT_FALSE(reg()->history().empty());
    EXPECT_EQ(reg()->history().back().groupID, 7101u);
}

TEST_F(SavedViewDialogs, AViewNeverShownIsTabbedBeforeItGoes)
{
    vm()->CreateView(7001, 1, "new", 1);
    // Guards the premise: a view that already had a mode would not exercise the step this test is
    // about.
    ASSERT_TRUE(vm()->GetViewContentByID(7001)->IsUnknown());
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    dlg.viewList()->setCurrentItem(dlg.viewList()->topLevelItem(0));
    {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_YES)});
        dlg.deleteButton()->click();
    }
    EXPECT_EQ(vm()->GetViewContentByID(7001), nullptr);
    EXPECT_TRUE(rows(dlg).empty());
}

} // namespace

// A minimize and its restore are no new opening: the list keeps its rows and what was chosen.
TEST_F(SavedViewDialogs, AMinimizeAndRestoreKeepTheListAndTheChoice)
{
    vm()->CreateView(7001, 1, "cam", 1);
    vm()->CreateView(7002, 1, "gate", 1);
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    const auto shown = rows(dlg);
    ASSERT_EQ(shown.size(), 2u);
    dlg.viewList()->topLevelItem(1)->setSelected(true);
    dlg.showMinimized();
    // The window state change is delivered through events, so they are run before the next step;
    // otherwise the checks could pass without the dialog having seen the minimize or the restore.
    QCoreApplication::processEvents();
    dlg.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(dlg), shown);
    ASSERT_EQ(dlg.viewList()->selectedItems().size(), 1);
    EXPECT_EQ(dlg.viewList()->selectedItems().front()->data(0, Qt::UserRole).toUInt(), 7002u);
}
