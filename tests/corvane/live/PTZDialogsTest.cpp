// The preset selection and cruise editing dialogs, driven through their modal loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <climits>
#include <functional>
#include <vector>

#include "corvane/live/MonitorSpotPTZCruiseAddDlg.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The indexes 1, 3 and 7 leave gaps on purpose, so a preset's index and its position in a list
// differ: position 2 holds preset 7. A dialog that mixed up the two would give wrong answers in
// the tests below.
std::list<XML_DEVICE_INFO::_PRESET_ITEM_> Presets()
{
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> out;
    for (auto p : {std::make_pair(1, "A"), std::make_pair(3, "B"), std::make_pair(7, "C")}) {
        XML_DEVICE_INFO::_PRESET_ITEM_ item;
        item.nIndex = p.first;
        item.strName = p.second;
        item.bSwitch = p.first != 3; // disabled presets are offered too
        out.push_back(item);
    }
    return out;
}

std::list<XML_DEVICE_INFO::_ID_VALUE_> DwellTimes()
{
    return {{5, "5"}, {10, "10"}};
}

// Runs one step for each modal widget that comes up, in order (a widget becoming modal again
// after another counts anew); the message boxes' texts are kept.
class ModalSteps
{
public:
    using Step = std::function<void(QWidget*)>;
    // The timer polls every 5 ms and fires while an event loop runs, which here is the exec() of
    // the dialog under test. Build the object before calling exec(), or nothing presses the
    // buttons and the call does not return. The connection captures this, so the object must stay
    // where it was made.
    explicit ModalSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    // Counts the steps handed out, not those finished: the index moves on before the queued call
    // runs the step.
    size_t done() const { return m_next; }
    std::vector<QString> boxes;

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // m_last stops a dialog that stays modal from using up a step on each tick. With the steps
        // for a dialog, a box and the dialog again, the box replaces m_last, so the dialog counts
        // as new when it comes back. A tick without a modal widget leaves m_last alone, so closing
        // and reopening the same widget with nothing modal in between does not count again.
        if (!modal || modal == m_last.data() || m_next >= m_steps.size())
            return;
        m_last = modal;
        if (auto* box = qobject_cast<Zanth_MessageBox*>(modal))
            boxes.push_back(box->textLabel()->text());
        // Run outside this timer's call: a step that opens a modal loop must let the timer fire.
        Step step = m_steps[m_next++];
        // The widget can be destroyed between this tick and the queued call, and the guarded
        // pointer then turns null and the step is skipped. The lambda holds its own copy of the
        // step, so it does not depend on m_steps.
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, [step, target] {
            if (target)
                step(target);
        });
    }
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Looks a button up by its translated caption, through the whole child tree, and clicks the first
// match. click() does nothing on a disabled button. A caption that is not found is recorded as a
// failure without ending the test.
void ClickText(QWidget* dialog, const char* textID)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == LANGUAGE_SRC_GetResourceString(textID)) {
            b->click();
            return;
        }
    ADD_FAILURE() << textID;
}

// The step keeps the bare pointer and uses it later inside the modal loop, so pass a string
// literal or something else that lives as long.
ModalSteps::Step Press(const char* textID)
{
    return [textID](QWidget* w) { ClickText(w, textID); };
}

// The assertion leaves just this step, not the test. It fires when the widget that came up is some
// other dialog than a message box.
ModalSteps::Step BoxOk()
{
    return [](QWidget* w) {
        auto* box = qobject_cast<Zanth_MessageBox*>(w);
        ASSERT_NE(box, nullptr);
        box->button(Zanth_MessageBox::BTN_OK)->click();
    };
}

QStringList Items(QComboBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

} // namespace

TEST(PTZSelectPresetDlgTest, ListsSelectionAndConfirmation)
{
    MonitorSpotPTZSelectPresetDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(420, 280));
    dialog.SetPresetInfo(Presets());
    dialog.SetDwellTimeSpeedInfo(DwellTimes(), 1, 8);
    EXPECT_EQ(Items(dialog.PresetList()), (QStringList{"A", "B", "C"}));
    QString second = T("IDCS_DEVC_SECOND_INFO");
    EXPECT_EQ(Items(dialog.DwellTimeList()),
              (QStringList{QString(second).replace("%1", "5"), QString(second).replace("%1", "10")}));
    EXPECT_EQ(dialog.DwellTimeList()->itemData(1).toInt(), 10);
    EXPECT_EQ(dialog.SpeedList()->count(), 8);
    // A speed outside the offered range keeps the first entry.
    _CRUISE_PRESET_POINT_ point;
    // Preset 3 is the disabled entry "B" and 10 is the second dwell time, so both selections must
    // move away from the first row. Speed 99 is not among 1 to 8; the list stays on its first
    // entry and 1 comes back after OK.
    point.preset = 3;
    point.dwellTime = 10;
    point.speed = 99;
    dialog.SetCurPresetInfo(point);
    EXPECT_EQ(dialog.PresetList()->currentText(), "B");
    ModalSteps steps({Press("IDCS_OK")});
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    _CRUISE_PRESET_POINT_ chosen;
    dialog.GetPresetInfo(chosen);
    EXPECT_EQ(chosen.preset, 3);
    EXPECT_EQ(chosen.name, "B");
    EXPECT_EQ(chosen.dwellTime, 10);
    EXPECT_EQ(chosen.speed, 1);
}

TEST(PTZSelectPresetDlgTest, SpeedRangesAreBoundedAndAnEmptyPresetListKeepsTheDialogOpen)
{
    struct Case
    {
        int min, max, count, first;
    };
    // 3 to 3 gives one entry and the reversed range 5 to 4 gives none. 1 to INT_MAX is cut at 256
    // entries. The last two ranges touch the limits of int, where a counter stepping past the
    // maximum or a plain difference of the bounds would overflow.
    for (const Case& c : {Case{3, 3, 1, 3}, Case{5, 4, 0, 0}, Case{1, INT_MAX, 256, 1},
                          Case{INT_MAX - 1, INT_MAX, 2, INT_MAX - 1}, Case{INT_MIN, INT_MIN + 2, 3, INT_MIN}}) {
        MonitorSpotPTZSelectPresetDlg dialog;
        dialog.SetDwellTimeSpeedInfo({}, c.min, c.max);
        EXPECT_EQ(dialog.SpeedList()->count(), c.count) << c.min << " " << c.max;
        if (c.count) {
            EXPECT_EQ(dialog.SpeedList()->itemData(0).toInt(), c.first);
        }
    }
    MonitorSpotPTZSelectPresetDlg dialog;
    dialog.SetPresetInfo(Presets());
    // The reversed range leaves the speed list empty. OK is still accepted then, as a preset is
    // selected, and the speed is given back as 0.
    dialog.SetDwellTimeSpeedInfo(DwellTimes(), 5, 4);
    {
        ModalSteps steps({Press("IDCS_OK")});
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    }
    _CRUISE_PRESET_POINT_ chosen;
    dialog.GetPresetInfo(chosen);
    EXPECT_EQ(chosen.speed, 0);

    MonitorSpotPTZSelectPresetDlg empty;
    bool stayedOpen = false;
    QWidget* focused = nullptr;
    // Everything is noted inside the step, because after exec() returns the dialog is hidden
    // whichever way it ended. OK without a preset must leave it open with the focus on the preset
    // list, and Cancel is then needed to end the modal loop.
    ModalSteps steps({[&](QWidget* w) {
        ClickText(w, "IDCS_OK");
        stayedOpen = empty.isVisible();
        focused = empty.focusWidget();
        ClickText(w, "IDCS_CANCEL");
    }});
    EXPECT_EQ(empty.exec(), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(focused, empty.PresetList());
}

namespace {

// Each row is preset, speed, dwell time. The name is one that no preset has, so the tests can tell
// whether a shown or returned name came from the point or was looked up in the preset list.
std::list<_CRUISE_PRESET_POINT_> Points(std::initializer_list<std::tuple<int, int, int>> rows)
{
    std::list<_CRUISE_PRESET_POINT_> out;
    for (const auto& r : rows) {
        _CRUISE_PRESET_POINT_ p;
        p.preset = std::get<0>(r);
        p.speed = std::get<1>(r);
        p.dwellTime = std::get<2>(r);
        p.name = "own name";
        out.push_back(p);
    }
    return out;
}

} // namespace

TEST(PTZCruiseAddDlgTest, RowsNamesDeleteAndTheMaximum)
{
    MonitorSpotPTZCruiseAddDlg dialog(T("IDCS_DEVC_ADD_CRUISE"));
    EXPECT_EQ(dialog.size(), QSize(530, 440));
    EXPECT_EQ(dialog.m_presetMaxNum, 0);
    dialog.m_presetMaxNum = 4;
    auto dwell = DwellTimes();
    dialog.SetDwellTimeSpeedInfo(dwell, 1, 8);
    auto points = Points({{1, 2, 5}, {9, 3, 10}, {7, 4, 5}, {3, 5, 10}});
    dialog.InitialInfo(Presets(), points);
    QTreeWidget* list = dialog.PointList();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "A");
    EXPECT_EQ(list->topLevelItem(1)->text(1), "") << "preset 9 is unknown";
    // 0x84 is Qt::AlignCenter, the horizontal 0x04 with the vertical 0x80. The row of the unknown
    // preset is checked, so a failed name lookup must not skip the formatting of its four columns.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list->topLevelItem(1)->textAlignment(c), 0x84);
    EXPECT_EQ(list->topLevelItem(2)->text(0), "3");
    // Column 0 shows the running number, while its user data holds the preset index: the third row
    // reads "3" and stands for preset 7.
    EXPECT_EQ(list->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 7);

    // At the maximum: the message, no selection dialog.
    {
        bool selectionShown = false;
        ModalSteps steps({Press("IDCS_DEVC_ADD_PRESET"),
                          [&](QWidget* w) {
                              selectionShown = qobject_cast<MonitorSpotPTZSelectPresetDlg*>(w) != nullptr;
                              if (!selectionShown)
                                  BoxOk()(w);
                          },
                          Press("IDCS_CANCEL")});
        dialog.exec();
        EXPECT_FALSE(selectionShown);
        ASSERT_EQ(steps.boxes.size(), 1u);
        EXPECT_EQ(steps.boxes[0], T("IDCS_DEVC_PRESET_MAX_NUM").replace("%1", "4"));
    }

    // Delete the second row: renumbered, nothing current, Modify and Delete off.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(dialog.ModifyButton()->isEnabled());
    // The rows were presets 1, 9, 7 and 3. Without the second one, preset 7 moves up and its
    // running number changes from 3 to 2, while its user data stays 7.
    dialog.DeleteButton()->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 7);
    EXPECT_EQ(list->currentItem(), nullptr);
    EXPECT_FALSE(dialog.ModifyButton()->isEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());

    // Below the maximum: Add opens the selection dialog; its choice becomes the last row.
    ModalSteps steps({Press("IDCS_DEVC_ADD_PRESET"),
                      [](QWidget* w) {
                          auto* select = qobject_cast<MonitorSpotPTZSelectPresetDlg*>(w);
                          ASSERT_NE(select, nullptr);
                          // Position 2 is preset 7, which the cruise already contains; a preset
                          // may occur twice.
                          select->PresetList()->setCurrentIndex(2);
                          ClickText(select, "IDCS_OK");
                      },
                      [&](QWidget* w) {
                          dialog.NameField()->setText("  tour  ");
                          ClickText(w, "IDCS_OK");
                      }});
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    QString name;
    std::list<_CRUISE_PRESET_POINT_> back;
    dialog.GetCurisePresetInfo(name, back);
    EXPECT_EQ(name, "tour");
    std::vector<std::pair<int, QString>> got;
    for (const auto& p : back)
        got.emplace_back(p.preset, p.name);
    // The order is the remaining rows 1, 7, 3 and then the added 7. The names are those of the
    // preset list, not the "own name" the points came in with.
    EXPECT_EQ(got, (std::vector<std::pair<int, QString>>{{1, "A"}, {7, "C"}, {3, "B"}, {7, "C"}}));
}

TEST(PTZCruiseAddDlgTest, NamesAreTrimmedCutAndRequired)
{
    struct Case
    {
        QString typed;
        bool readOnly;
        bool accepted;
        QString name;
    };
    const QString wide(32, QChar(0x4E2D));
    // Blanks alone trim to nothing and are refused, 32 wide characters are cut to 10, and a
    // read-only name is trimmed as well.
    for (const Case& c :
         {Case{"   ", false, false, ""}, Case{wide, false, true, wide.left(10)}, Case{"  cut  ", true, true, "cut"}}) {
        MonitorSpotPTZCruiseAddDlg dialog(T("IDCS_DEVC_CHANGE_CRUISE"));
        dialog.m_presetMaxNum = 8;
        dialog.SetCruiseName(c.typed);
        dialog.SetNameReadOnly(c.readOnly);
        auto unknown = Points({{9, 2, 5}});
        dialog.InitialInfo(Presets(), unknown);
        ModalSteps steps({Press("IDCS_OK"), BoxOk(), Press("IDCS_CANCEL")});
        const int result = dialog.exec();
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.typed.toStdString();
        if (!c.accepted) {
            EXPECT_EQ(steps.boxes, std::vector<QString>{T("IDCS_DEVC_PROMPT_CRUISE_NAME_EMPTY")});
            // Three steps can run only if the dialog became modal again after the message box. In
            // the accepted cases exec() returns after the first step and the other two stay
            // unused.
            EXPECT_EQ(steps.done(), 3u) << "the dialog stayed open";
            continue;
        }
        QString name;
        std::list<_CRUISE_PRESET_POINT_> points;
        dialog.GetCurisePresetInfo(name, points);
        EXPECT_EQ(name, c.name);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points.front().preset, 9);
        EXPECT_EQ(points.front().name, "") << "an unknown preset gives back an empty name";
        EXPECT_EQ(points.front().speed, 2);
    }
}
