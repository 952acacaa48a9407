/*
 * Builds a dialog that lists the live views held by the view manager and lets the user add, rename
 * and delete them. Showing it walks the manager and adds one row for each live view, with the view
 * ID stored in the row. The button slots read that ID back, call the manager and SavedViews, and
 * then change the affected rows by hand, because the list is not rebuilt after an action. The
 * selection decides which of the rename and delete buttons are enabled.
 */
#include "corvane/views/OrganizeViewDlg.h"

#include "corvane/config/CfgItemTabPage.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ModifyNameDlg.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/SavedViews.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/DebugLog.h"
#include "lexora/Lexora.h"
#include "platform/carrow/Carrow.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace {

// The view type this dialog works with: it filters the rows in showEvent and is the type given to
// CreateView.
const unsigned int kLive = 1;
// The ID sits in column 0 beside the serial number, so renumbering the rows does not change which
// view a row stands for.
const int kIDRole = Qt::UserRole;

QString text(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

CMonitorViewManager* views()
{
    return CMonitorViewManager::Instance();
}

} // namespace

OrganizeViewDlg::OrganizeViewDlg(QWidget* parent)
    : CustomDialog(parent)
{
    resize(405, 505);
    setTitle(text("IDCS_ORGANIZE_LIVE_VIEW"));
    m_list = new VistaTreeWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({text("IDCS_SERIAL_NUMBER"), text("IDCS_LIVE_VIEW_NAME")});
    m_list->setColumnWidth(0, 70);
    // The name column takes the rest of the row: no empty column after it.
    m_list->header()->setStretchLastSection(true);
    m_add = new BEXPushButton(text("IDCS_ADD_VIEW"), this);
    m_rename = new BEXPushButton(text("IDCS_RENAME"), this);
    m_delete = new BEXPushButton(text("IDCS_DELETE_VIEW"), this);
    m_line = new QWidget(this);
    m_line->setStyleSheet("background-color: #A0A0A0");
    m_close = new BEXPushButton(text("IDCS_CLOSE"), this);
    connect(m_add, &QPushButton::clicked, this, &OrganizeViewDlg::slot_addView);
    connect(m_rename, &QPushButton::clicked, this, &OrganizeViewDlg::slot_modifyView);
    connect(m_delete, &QPushButton::clicked, this, &OrganizeViewDlg::slot_deleteView);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &OrganizeViewDlg::slot_itemSelectionChanged);
}

OrganizeViewDlg::~OrganizeViewDlg() = default;

void OrganizeViewDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    m_list->setGeometry(10, 50, w - 20, 340);
    m_add->setGeometry(115, 410, 90, 32);
    m_rename->setGeometry(215, 410, 90, 32);
    m_delete->setGeometry(315, 410, 90, 32);
    m_line->setGeometry(10, 450, w - 20, 2);
    m_close->setGeometry(315, 460, 90, 32);
}

void OrganizeViewDlg::appendRow(unsigned int viewID, const QString& name)
{
    // Item texts are shown as plain text.
    auto* item = new QTreeWidgetItem(m_list);
    // The item was constructed with the list as its parent and is already counted, so the count is
    // its own number: the third row gets 3.
    item->setText(0, QString("%1").arg(m_list->topLevelItemCount()));
    item->setText(1, name);
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setData(0, kIDRole, viewID);
}

void OrganizeViewDlg::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    void* pos = views()->GetHeadPosition();
    while (pos) {
        CViewElement* element = views()->GetNext(pos);
        if (element && element->m_viewType == kLive)
            appendRow(element->m_viewID, views()->GetItemText(element->m_viewID));
    }
    // Called directly because the signal comes only when a selection changes; without this the
    // buttons would start enabled with nothing selected.
    slot_itemSelectionChanged();
}

void OrganizeViewDlg::slot_itemSelectionChanged()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    // The size test must come first: front() on an empty list is undefined. A view that is not
    // stored cannot be renamed here.
    m_rename->setEnabled(chosen.size() == 1 && SavedViews::IsStored(chosen.front()->data(0, kIDRole).toUInt()));
    m_delete->setEnabled(!chosen.isEmpty());
}

void OrganizeViewDlg::slot_addView()
{
    // The limit is tested before the name is asked for, so the user does not type one in vain.
    if (SavedViews::CountLiveViews() >= SavedViews::MAX_LIVE_VIEWS) {
        Zanth_MessageBox::Error(text("IDCS_PROMPT_PREVIEW_REACH_MAX_NUM"), nullptr);
        return;
    }
    ModifyNameDlg dlg(text("IDCS_INPUT_NAME"), nullptr);
    dlg.setName(QString());
    if (dlg.exec() != 1)
        return;
    // Taken only after the name is accepted, so a cancelled dialog uses up no ID.
    const unsigned int counter = CARROW_GetNodeIDValue();
    if (counter == 0) {
        // No new ID could be saved: a view under it would return after the next start.
        CDebugLog::NormalLog("organise views: no new view ID, no view created", __FILE__, __LINE__);
        Zanth_MessageBox::Error(text("IDCS_DATA_UPDATE_FAIL"), nullptr);
        return;
    }
    // The zero test has to come before this sum, which would hide a zero. A counter of 7 gives
    // ID_OFFSET_VALUE + 7.
    const unsigned int viewID = counter + CCfgItem_TabPage::ID_OFFSET_VALUE;
    const QString name = dlg.getName();
    views()->CreateView(viewID, kLive, name, 1);
    views()->SetItemText(viewID, name);
    // Stored as minimised, as this slot creates the view without showing it.
    SavedViews::Save(viewID, name, CViewElement::STATE_MIN);
    appendRow(viewID, name);
}

void OrganizeViewDlg::slot_modifyView()
{
    const QList<QTreeWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.size() != 1)
        return;
    QTreeWidgetItem* current = chosen.front();
    const unsigned int viewID = current->data(0, kIDRole).toUInt();
    ModifyNameDlg dlg(text("IDCS_CHANGE_NAME"), nullptr);
    dlg.setName(views()->GetItemText(viewID));
    if (dlg.exec() != 1)
        return;
    views()->SetItemText(viewID, dlg.getName());
    current->setText(1, dlg.getName());
}

void OrganizeViewDlg::slot_deleteView()
{
    const QList<QTreeWidgetItem*> chosen = HighlightedRows(m_list);
    if (chosen.isEmpty())
        return;
    QStringList names;
    // The names are collected from the rows so the question lists each view on its own line.
    for (QTreeWidgetItem* row : chosen)
        names << row->text(1);
    const QString question = text("IDCS_SURE_DELETE_LIVE_VIEW") + "\n" + names.join("\n");
    if (Zanth_MessageBox::Choice(question, nullptr) != Zanth_MessageBox::BTN_YES)
        return;
    for (QTreeWidgetItem* row : chosen) {
        // The ID must be read before the row is deleted. Deleting an item also takes it out of the
        // tree.
        deleteView(row->data(0, kIDRole).toUInt());
        delete row;
    }
    // Closes the gaps in the serial numbers: after deleting the second of three rows, 1 and 3
    // become 1 and 2.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(0, QString("%1").arg(i + 1));
}

void OrganizeViewDlg::deleteView(unsigned int viewID)
{
    if (CViewElement* element = views()->GetViewContentByID(viewID)) {
        // A view with no known mode is made a tab before it is minimised and destroyed.
        if (element->IsUnknown())
            views()->SwitchViewMode(viewID, CViewElement::MODE_TAB);
        // Read before MinView, since minimising can change the answer.
        const bool shown = element->IsShowView();
        views()->MinView(viewID);
        if (shown) {
            // Only a view that was on show leaves a gap to fill. A result of 0 means nothing could
            // be shown, and then no shortcut runs.
            if (const unsigned int last = views()->ShowLastTabItemView())
                CFunPageShortcutManager::Instance()->ExecuteShortcut(last);
        }
        views()->DestroyView(viewID);
    }
    // Outside the test above, so the stored entry goes even when the manager holds no view under
    // this ID.
    SavedViews::Forget(viewID);
}
