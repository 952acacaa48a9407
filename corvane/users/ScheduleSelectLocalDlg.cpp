#include "corvane/users/ScheduleSelectLocalDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScopedValueRollback>

#include "corvane/users/ScheduleData.h"
#include "corvane/users/UserRightTexts.h"
#include "corvane/views/ScheduleWnd.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "platform/wendle/Wendle.h"

using USER_RIGHT::Text;

namespace {
const int WIDTH = 945;
const int HEIGHT = 720;
const int BAR_TOP = 35;
} // namespace

ScheduleSelectLocalDlg::ScheduleSelectLocalDlg(unsigned int scheduleId, QWidget* parent)
    : CustomDialog(parent), m_curScheduleID(scheduleId)
{
    m_bar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(6, 2, 6, 2);
    m_create = new CustomButton(Text("IDCS_CREATE_SCHEDULE"), m_bar);
    m_create->setIcon(QIcon(QStringLiteral(":/skin/Btn_Create_Schedule.png")));
    layout->addWidget(m_create);
    layout->addStretch(1);
    m_list = new CheckBoxTreeWidget(this);
    m_list->setStyleSheet(QStringLiteral("QTreeWidget::item {height : 35;}"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_preview = new ScheduleWnd(this);
    m_preview->setReadOnly(true);
    m_preview->resizeItem(720, 82);
    m_separator = new QLabel(this);
    m_separator->setStyleSheet(QStringLiteral(
        "QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(44,55,66,0), "
        "stop:0.2 rgb(44,55,66), stop:0.8 rgb(44,55,66), stop:1 rgba(44,55,66,0)); }"));
    m_ok = new BEXPushButton(this);
    m_ok->setText(Text("IDCS_OK"));
    m_ok->setDefault(true);
    m_cancel = new BEXPushButton(this);
    m_cancel->setText(Text("IDCS_CANCEL"));

    connect(m_create, &QPushButton::clicked, this, &ScheduleSelectLocalDlg::slot_createSchedule);
    // A tick chooses, by the mouse or by Space; a click on a row's text ticks it.
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!m_filling)
            Ticked(item);
    });
    connect(m_list, &QTreeWidget::itemClicked, this, &ScheduleSelectLocalDlg::slot_itemClicked);
    connect(m_ok, &QPushButton::clicked, this, &ScheduleSelectLocalDlg::slot_enter);
    connect(m_cancel, &QPushButton::clicked, this, &ScheduleSelectLocalDlg::slot_cancel);
    connect(this, &ScheduleSelectLocalDlg::sig_UpdateResource, this, &ScheduleSelectLocalDlg::slot_UpdateResource);

    setFixedSize(WIDTH, HEIGHT);
    setTitle(Text("IDCS_SELECT_SCHEDULE"));
    m_bar->setGeometry(0, BAR_TOP, WIDTH, 33);
    m_list->setGeometry(5, BAR_TOP + 35, 200, HEIGHT - 60 - BAR_TOP - 45);
    m_preview->setGeometry(215, BAR_TOP + 40, 720, 7 * 81 + 1);
    m_separator->setGeometry(0, HEIGHT - 60, WIDTH, 1);
    m_ok->setGeometry(WIDTH - 100, HEIGHT - 45, 90, 30);
    m_cancel->setGeometry(WIDTH - 200, HEIGHT - 45, 90, 30);
    SCHE_AddObserver(this);
}

ScheduleSelectLocalDlg::~ScheduleSelectLocalDlg()
{
    SCHE_DeleteObserver(this);
}

void ScheduleSelectLocalDlg::OnAddObserver(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleSelectLocalDlg::UpdateCompleted(CCfgObservable_No_Operator*)
{
    emit sig_UpdateResource();
}

void ScheduleSelectLocalDlg::slot_enter()
{
    accept();
}

void ScheduleSelectLocalDlg::slot_cancel()
{
    reject();
}

void ScheduleSelectLocalDlg::slot_createSchedule()
{
    m_createRequest = 1;
    accept();
}

void ScheduleSelectLocalDlg::updateScheduleTimeSection(unsigned int scheduleId)
{
    m_preview->clear();
    SCHEDULE_DATA::LoadWeek(m_preview, scheduleId, false);
}

void ScheduleSelectLocalDlg::slot_UpdateResource()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    m_list->clear();
    m_chosenItem = nullptr;
    QList<QTreeWidgetItem*> items;
    CSchItemIterator it;
    while (it.HasNext() && it.GetNext()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, SCHEDULE_DATA::ItemName(it));
        item->setIcon(0, QIcon(QStringLiteral(":/skin/Schedule.png")));
        item->setData(0, Qt::UserRole, it.GetItemID());
        item->setCheckState(0, Qt::Unchecked);
        if (it.GetItemID() == m_curScheduleID) {
            item->setCheckState(0, Qt::Checked);
            m_chosenItem = item;
            updateScheduleTimeSection(m_curScheduleID);
        }
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    if (!m_chosenItem)
        m_curScheduleID = 0;
    else
        m_list->setCurrentItem(m_chosenItem);
}

void ScheduleSelectLocalDlg::slot_itemClicked(QTreeWidgetItem* item, int)
{
    // The chosen row shown unticked stays unchosen; its box chooses it again.
    if (item && item != m_chosenItem && item->checkState(0) != Qt::Checked)
        item->setCheckState(0, Qt::Checked);
}

void ScheduleSelectLocalDlg::Ticked(QTreeWidgetItem* item)
{
    if (!item || item->data(0, Qt::CheckStateRole).isNull())
        return;
    const unsigned int id = item->data(0, Qt::UserRole).toUInt();
    if (item->checkState(0) != Qt::Checked) {
        if (item == m_chosenItem) {
            m_curScheduleID = 0;
            m_preview->clear();
        }
        return;
    }
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = m_list->topLevelItem(i);
            if (other != item)
                other->setCheckState(0, Qt::Unchecked);
        }
    }
    m_curScheduleID = id;
    updateScheduleTimeSection(id);
    m_chosenItem = item;
}
