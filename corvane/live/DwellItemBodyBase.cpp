#include "corvane/live/DwellItemBodyBase.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>

#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

const int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

} // namespace

DwellItemBodyBase::DwellItemBodyBase(const Kind& kind, QWidget* parent)
    : ModifyBodyViewBase(QLatin1String(kind.command), parent), m_kind(kind)
{
    m_frame = new QFrame(this);
    m_frame->setStyleSheet(QStringLiteral("QFrame { border-color: rgb(89,90,90);  border-style: "
                                          "solid; border-width: 1px; }"));
    m_bar = new StretchImage(QStringLiteral(":/skin/MenuMiddle.png"), this);
    m_create = new CustomButton(m_bar);
    m_change = new CustomButton(m_bar);
    m_delete = new CustomButton(m_bar);
    m_list = new VistaTreeWidget(this);
    m_list->setColumnCount(2);
    setMainTitle(T(kind.mainTitle));
    setChildTitle(T(kind.childTitle));
    // The highlighted row decides: Qt's current row may be one the operator let go.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &DwellItemBodyBase::slot_selectionChanged);

    m_create->setIcon(QIcon(QLatin1String(kind.createIcon)));
    m_create->setText(T(kind.createText));
    m_change->setIcon(QIcon(QStringLiteral(":/skin/btn_change.png")));
    m_change->setText(T("IDCS_BTN_CHANGE"));
    m_change->setEnabled(false);
    m_delete->setIcon(QIcon(QStringLiteral(":/skin/btn_delete.png")));
    m_delete->setText(T("IDCS_BTN_DELETE"));
    m_delete->setEnabled(false);
    QHBoxLayout* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(24, 2, 6, 2);
    row->setSpacing(24);
    row->addWidget(m_create);
    row->addWidget(m_change);
    row->addWidget(m_delete);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_list->setHeaderLabels({T(kind.header0), T(kind.header1)});
    m_list->setColumnWidth(0, kind.width0);
    m_list->setColumnWidth(1, kind.width1);
}

void DwellItemBodyBase::resizeEvent(QResizeEvent* event)
{
    ModifyBodyViewBase::resizeEvent(event);
    const int w = width(), h = height();
    const int x0 = int(0.2 * w);
    const double r = w - 0.2 * w;
    m_bar->setGeometry(x0, 140, int(r - 7), 33);
    m_list->setGeometry(x0, 175, int(r - 7), h - 260);
    m_frame->setGeometry(x0, 140, int(r - 6), h - 224);
}

void DwellItemBodyBase::showEvent(QShowEvent* event)
{
    reloadData();
    ModifyBodyViewBase::showEvent(event);
}

void DwellItemBodyBase::reloadData()
{
    m_list->clear();
    for (const CCfgItem_DWellSolution::CItemInfo& item : Items()) {
        QTreeWidgetItem* top = new QTreeWidgetItem;
        top->setText(0, QStringLiteral("%1 (%2)").arg(item.m_name).arg(item.m_members.size()));
        top->setData(0, Qt::UserRole, item.m_id);
        top->setTextAlignment(0, kCentred);
        for (unsigned int member : item.m_members) {
            QString first, second;
            if (!MemberRow(member, first, second))
                continue;
            QTreeWidgetItem* child = new QTreeWidgetItem(top);
            child->setText(0, first);
            child->setText(1, second);
            child->setTextAlignment(0, kCentred);
            child->setTextAlignment(1, kCentred);
        }
        m_list->addTopLevelItem(top);
    }
    slot_selectionChanged();
}

QTreeWidgetItem* DwellItemBodyBase::ChosenItem() const
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    return row && !row->parent() ? row : nullptr;
}

void DwellItemBodyBase::slot_selectionChanged()
{
    const bool chosen = ChosenItem() != nullptr;
    m_change->setEnabled(chosen);
    m_delete->setEnabled(chosen);
}

void DwellItemBodyBase::OpenPage(unsigned int shortcut, unsigned int id)
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(shortcut, id, _tagFunc_Page_Jump_Param());
}

void DwellItemBodyBase::OpenForChosen(unsigned int shortcut)
{
    QTreeWidgetItem* row = ChosenItem();
    if (!row)
        return;
    OpenPage(shortcut, row->data(0, Qt::UserRole).toUInt());
}
