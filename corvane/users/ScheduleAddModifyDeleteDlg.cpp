/*
 * Lists the schedules, previews the chosen one's week and opens other pages to create, change or
 * delete. Configuration callbacks just emit a signal, whose queued slot rebuilds the list from the
 * library. A row selection and a rebuild that finds schedules both end in slot_itemChange, which
 * sets m_curScheduleID, loads the week and enables the buttons. That ID outlives the rebuild, so
 * the same schedule is chosen again if it still exists.
 */
#include "corvane/users/ScheduleAddModifyDeleteDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/wendle/Wendle.h"

using USER_RIGHT::Text;

namespace {
enum : unsigned int { SHORTCUT_LIST = 0x102040, SHORTCUT_CREATE = 0x10203F, SHORTCUT_CHANGE = 0x102041, SHORTCUT_DELETE = 0x102044 };

// Opens a page by its shortcut number with the schedule ID and a default-built jump parameter; the
// create page gets 0, as it has no schedule yet.
void Execute(unsigned int shortcut, unsigned int scheduleID)
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(shortcut, scheduleID, _tagFunc_Page_Jump_Param());
}

CustomButton* BarButton(const char* key, const char* icon, QWidget* bar)
{
    auto* button = new CustomButton(Text(key), bar);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    bar->layout()->addWidget(button);
    return button;
}
} // namespace

ScheduleAddModifyDeleteDlg::ScheduleAddModifyDeleteDlg(QWidget* parent)
    : ModifyBodyViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_SCHEDULE"), parent)
{
    setObjectName(QStringLiteral("ScheduleAddModifyDeleteDlg"));
    m_frame = new QFrame(this);
    m_frame->setStyleSheet(QStringLiteral("QFrame { border-color: rgb(89,90,90);border-style: solid;border-width: 1px;}"));
    m_bar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    // The layout must be in place before BarButton runs, which adds through bar->layout().
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(6, 2, 6, 2);
    m_create = BarButton("IDCS_CREATE_SCHEDULE", ":/skin/Btn_Create_Schedule.png", m_bar);
    m_change = BarButton("IDCS_CHANGE_SCHEDULE", ":/skin/Btn_Change_Schedule.png", m_bar);
    m_delete = BarButton("IDCS_DELETE_SCHEDULE", ":/skin/Btn_Delete_Schedule.png", m_bar);
    layout->addStretch(1);
    m_list = new CheckBoxTreeWidget(this);
    m_list->setStyleSheet(QStringLiteral("CheckBoxTreeWidget { background-color: rgb(28, 35, 41);}"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_week = new ScheduleWnd(this);
    m_week->setReadOnly(true);
    m_week->hide();
    // No row is chosen yet; setChosen enables both with the first one.
    m_change->setEnabled(false);
    m_delete->setEnabled(false);

    connect(m_create, &QPushButton::clicked, this, &ScheduleAddModifyDeleteDlg::slot_createSchedule);
    connect(m_change, &QPushButton::clicked, this, &ScheduleAddModifyDeleteDlg::slot_changeSchedule);
    connect(m_delete, &QPushButton::clicked, this, &ScheduleAddModifyDeleteDlg::slot_deleteSchedule);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_SCHEDULE"), m_change);
    taskPane()->BindLink(QStringLiteral("CMDID_DELETE_SCHEDULE"), m_delete);
    // The highlighted row drives the week and the buttons, not Qt's current row.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this,
            [this]() { slot_itemChange(HighlightedRow(m_list), nullptr); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { slot_itemDoubleClicked(item); });
    // Queued, so the rebuild runs from this page's event loop and not inside the observer callback
    // that emitted the signal.
    connect(this, &ScheduleAddModifyDeleteDlg::sig_UpdateResource, this,
            &ScheduleAddModifyDeleteDlg::slot_UpdateResource, Qt::QueuedConnection);

    setMainTitle(Text("IDCS_CREATE_CHANGE_DELETE_SCHEDULE"));
    setChildTitle(Text("IDCS_CREATE_CHANGE_DELETE_SCHEDULE_ILLUSTRATE"));
    // Registered last, when the widgets and the connection that a callback leads to exist. The
    // destructor takes the page off again.
    SCHE_AddObserver(this);
}

ScheduleAddModifyDeleteDlg::~ScheduleAddModifyDeleteDlg()
{
    SCHE_DeleteObserver(this);
}

void ScheduleAddModifyDeleteDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleAddModifyDeleteDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleAddModifyDeleteDlg::setChosen(bool chosen)
{
    m_change->setEnabled(chosen);
    m_delete->setEnabled(chosen);
    m_week->setVisible(chosen);
}

// Clearing the list deletes its items, so the choice is carried over by ID. With 3, 5 and 8 listed
// and 5 chosen, 5 stays chosen; once 5 is gone, the first row takes over.
void ScheduleAddModifyDeleteDlg::slot_UpdateResource()
{
    // Without the block, a selection change during clear() could reach slot_itemChange with no row
    // and reset m_curScheduleID to 0 before the loop compares it.
    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* current = nullptr;
    CSchItemIterator it;
    while (it.HasNext() && it.GetNext()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, SCHEDULE_DATA::ItemName(it));
        item->setIcon(0, QIcon(QStringLiteral(":/skin/Schedule.png")));
        item->setData(0, Qt::UserRole, it.GetItemID());
        if (it.GetItemID() == m_curScheduleID)
            current = item;
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_list->blockSignals(blocked);
    if (!current && !items.isEmpty())
        current = items.first();
    if (current) {
        m_list->setCurrentItem(current);
        // Called directly because setCurrentItem need not report a selection change. A repeated
        // call gives the same result, as the week is cleared before each load.
        slot_itemChange(current, nullptr);
    } else {
        m_curScheduleID = 0;
        m_week->clear();
        setChosen(false);
    }
}

void ScheduleAddModifyDeleteDlg::slot_itemChange(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    // With no row the week is hidden but not cleared; the next choice clears it before loading.
    if (!current) {
        setChosen(false);
        m_curScheduleID = 0;
        return;
    }
    m_curScheduleID = current->data(0, Qt::UserRole).toUInt();
    m_week->clear();
    SCHEDULE_DATA::LoadWeek(m_week, m_curScheduleID);
    setChosen(true);
}

void ScheduleAddModifyDeleteDlg::slot_createSchedule()
{
    Execute(SHORTCUT_CREATE, 0);
}

void ScheduleAddModifyDeleteDlg::slot_changeSchedule()
{
    Execute(SHORTCUT_CHANGE, m_curScheduleID);
}

void ScheduleAddModifyDeleteDlg::slot_deleteSchedule()
{
    Execute(SHORTCUT_DELETE, m_curScheduleID);
}

void ScheduleAddModifyDeleteDlg::slot_itemDoubleClicked(QTreeWidgetItem* item)
{
    if (!item || !CShortcutIterator(SHORTCUT_LIST).HasItem())
        return;
    Execute(SHORTCUT_CHANGE, item->data(0, Qt::UserRole).toUInt());
}

void ScheduleAddModifyDeleteDlg::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int x0 = int(0.2 * w);
    // At 1000 by 800 the frame starts at x 200 and is 790 wide, the list is 160 wide from x 201,
    // and the week starts at x 370 with rows of 563 by 80.
    const int frameW = qMax(0, w - 10 - x0);
    // Bar and frame under the title area; the seven rows fill the frame's height.
    const int top = 150;
    const int bottom = h - 66;
    m_bar->setGeometry(x0, top, frameW, 33);
    const int listW = int(0.16 * w);
    m_list->setGeometry(x0 + 1, top + 34, listW, qMax(0, bottom - top - 34));
    m_week->move(x0 + listW + 10, top + 34);
    // A page too small for a bar still gets rows a bar fits in.
    const int rowW = qMax(int(0.64 * w - 77), 125);
    const int rowH = (h - 240) / 7;
    m_week->resizeItem(rowW, rowH);
    // Rows are counted with a one-pixel overlap: 7 rows of 80 take 7 * 79 + 1 = 554. At a page
    // height of 240 rowH is 0 and the sum is -6, hence the floor of 0.
    m_week->resize(rowW, qMax(0, 7 * (rowH - 1) + 1));
    m_frame->setGeometry(x0, top, frameW, qMax(0, h - 65 - top));
    // The frame is lowered first and the body after it, so the body ends up at the bottom and the
    // frame just above it, behind the list and the week.
    m_frame->lower();
    body()->lower();
}
