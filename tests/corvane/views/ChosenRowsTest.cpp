// The organise dialog's buttons act on the rows the operator highlighted, whatever row Qt holds
// as current: real clicks, then the views a button renames or deletes.
#include "SavedViewsFixture.h"

#include "corvane/views/OrganizeViewDlg.h"
#include "corvane/views/SavedViews.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "tests/corvane/PageClicks.h"

#include <QTreeWidgetItem>

namespace {

// One step of real input. Plain and Ctrl click the row of `viewID`. Focus gives the list the
// keyboard focus without a click, so its `viewID` is not read.
struct Click
{
    enum Kind { Plain, Ctrl, Focus } kind;
    unsigned int viewID;
};

enum Button { Rename, Delete };

struct Row
{
    const char* name;
    std::vector<Click> clicks;
    Button button;
    std::vector<unsigned int> ids; // renamed or deleted; none: the button is disabled
};

// GoogleTest finds this overload through the namespace of Row and prints the row's name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// The test collects the views a button acted on in this order and compares whole vectors, so the
// `ids` of a Row must be listed in the same order.
const unsigned int kViews[] = {7001, 7003, 7005};

class ChosenRows : public SavedViewsFixture, public ::testing::WithParamInterface<Row>
{
protected:
    QModelIndex indexOf(OrganizeViewDlg& dlg, unsigned int viewID)
    {
        // Searches the top-level items alone, by the view ID in their UserRole data. A view that
        // is not listed gives an invalid index.
        for (int i = 0; i < dlg.viewList()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dlg.viewList()->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toUInt() == viewID)
                return page_clicks::IndexOf(dlg.viewList(), item);
        }
        return QModelIndex();
    }
};

TEST_P(ChosenRows, TheButtonActsOnTheHighlightedRows)
{
    const Row& row = GetParam();
    // The views are created and stored before the dialog is built. Storing them is what gives the
    // IsStored check after a deletion its meaning.
    for (unsigned int id : kViews) {
        vm()->CreateView(id, 1, QString("view %1").arg(id), 1);
        SavedViews::Save(id, QString("view %1").arg(id), 2);
    }
    OrganizeViewDlg dlg(nullptr);
    dlg.show();
    VistaTreeWidget* list = dlg.viewList();
    for (const Click& c : row.clicks) {
        if (c.kind == Click::Focus)
            page_clicks::FocusList(list);
        else
            page_clicks::ClickRow(list, indexOf(dlg, c.viewID),
                                  c.kind == Click::Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    BEXPushButton* button = row.button == Rename ? dlg.renameButton() : dlg.deleteButton();
    // Enabled must match the highlighted rows and not the current one. With no rows expected the
    // test ends here, because click() on a disabled button does nothing and would leave the
    // driver's step unanswered.
    ASSERT_EQ(button->isEnabled(), !row.ids.empty());
    if (row.ids.empty())
        return;
    std::vector<unsigned int> acted;
    if (row.button == Rename) {
        ModalDriver driver({enterName("renamed")});
        button->click();
        for (unsigned int id : kViews) {
            if (vm()->GetItemText(id) == "renamed")
                acted.push_back(id);
        }
    } else {
        ModalDriver driver({clickBox(Zanth_MessageBox::BTN_YES)});
        button->click();
        // One question covers the whole selection, and it has to name each view about to go.
        ASSERT_EQ(driver.texts.size(), 1u);
        for (unsigned int id : row.ids)
            EXPECT_TRUE(driver.texts[0].contains(QString("view %1").arg(id))) << "the question names " << id;
        for (unsigned int id : kViews) {
            // A deleted view must be gone from the manager and from the stored views. In the
            // second row 7003 is clicked on and off again, so it stays current while 7001 alone is
            // highlighted: the result must be {7001}, where acting on the current row would give
            // {7003}.
            if (!vm()->GetViewContentByID(id)) {
                acted.push_back(id);
                EXPECT_FALSE(SavedViews::IsStored(id)) << id;
            }
        }
    }
    EXPECT_EQ(acted, row.ids);
}

INSTANTIATE_TEST_SUITE_P(
    OrganizeViews, ChosenRows,
    ::testing::Values(
        Row{"three highlighted, Delete removes the three",
            {{Click::Plain, 7001}, {Click::Ctrl, 7003}, {Click::Ctrl, 7005}}, Delete, {7001, 7003, 7005}},
        Row{"a Ctrl+click clears a row and leaves it current, Delete spares it",
            {{Click::Plain, 7001}, {Click::Ctrl, 7003}, {Click::Ctrl, 7003}}, Delete, {7001}},
        Row{"a Ctrl+click clears a row and leaves it current, Rename takes the highlighted one",
            {{Click::Plain, 7001}, {Click::Ctrl, 7005}, {Click::Ctrl, 7005}}, Rename, {7001}},
        Row{"the only highlighted row cleared, Delete is off", {{Click::Plain, 7003}, {Click::Ctrl, 7003}}, Delete,
            {}},
        Row{"focus makes a row current only, Rename and Delete are off", {{Click::Focus, 0}}, Rename, {}},
        Row{"focus makes a row current only", {{Click::Focus, 0}}, Delete, {}}));

} // namespace
