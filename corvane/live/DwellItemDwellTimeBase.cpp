/*
 * Offers the builder's dwell times in a combo box, selects the item's present one when the page
 * receives its item, and on enter writes the chosen seconds into a newly read copy of the item.
 * Because the copy is read at that moment, its other fields go back as they are stored then, not
 * as they were when the page opened.
 */
#include "corvane/live/DwellItemDwellTimeBase.h"

#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DwellPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

DwellItemDwellTimeBase::DwellItemDwellTimeBase(const Kind& kind, QWidget* parent) : DwellItemPageBase(kind, parent)
{
    m_label = new BEXLabel(T(kind.label), m_body);
    m_choices = new BEXComboBox(m_body);
    m_body->setMinimumSize(800, 167);
    initWidget();
}

void DwellItemDwellTimeBase::initWidget()
{
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each entry carries its seconds as item data; Loaded and slot_Enter both work on that number,
    // so the text can change freely.
    for (const CDWellPackBuilder::DWellTimeChoice& c : CDWellPackBuilder::DWellTimeChoices())
        m_choices->addItem(c.text, c.seconds);
}

void DwellItemDwellTimeBase::resizeEvent(QResizeEvent* event)
{
    DwellItemPageBase::resizeEvent(event);
    m_label->setGeometry(0, 50, 240, 30);
    m_choices->setGeometry(250, 54, 160, 26);
    m_ok->setGeometry(540, 135, 90, 32);
    m_cancel->setGeometry(410, 135, 90, 32);
}

// A time that is none of the choices keeps the choice shown before.
void DwellItemDwellTimeBase::Loaded(const CCfgItem_DWellSolution::CItemInfo& item)
{
    for (int i = 0; i < m_choices->count(); ++i)
        if (m_choices->itemData(i).toInt() == item.m_dwellTime)
            m_choices->setCurrentIndex(i);
}

// An item gone since the page opened: back without writing.
void DwellItemDwellTimeBase::slot_Enter()
{
    CCfgItem_DWellSolution::CItemInfo item;
    if (!FindItem(item)) {
        RollbackGroup();
        return;
    }
    item.m_dwellTime = m_choices->currentData().toInt();
    if (DwellPage::Commit(CDWellPackBuilder::Modify(item)))
        RollbackGroup();
}
