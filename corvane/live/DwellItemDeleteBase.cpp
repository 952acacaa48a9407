/*
 * Looks the item up afresh on enter and commits a pack that deletes it; the page closes after a
 * successful commit or when the item is already gone.
 */
#include "corvane/live/DwellItemDeleteBase.h"

#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DwellPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

DwellItemDeleteBase::DwellItemDeleteBase(const Kind& kind, QWidget* parent) : DwellItemPageBase(kind, parent)
{
    m_body->setMinimumSize(800, 120);
}

void DwellItemDeleteBase::resizeEvent(QResizeEvent* event)
{
    DwellItemPageBase::resizeEvent(event);
    m_ok->setGeometry(660, 90, 90, 30);
    m_cancel->setGeometry(520, 90, 90, 30);
}

// An item gone since the page opened: back without writing.
void DwellItemDeleteBase::slot_Enter()
{
    CCfgItem_DWellSolution::CItemInfo item;
    if (!FindItem(item)) {
        RollbackGroup();
        return;
    }
    // Any type other than TYPE_CH_GROUP goes to the scheme builder.
    const bool group = m_kind.type == CCfgItem_DWellSolution::TYPE_CH_GROUP;
    // On failure Commit has shown its error box, so the page stays open.
    if (DwellPage::Commit(group ? CDWellPackBuilder::DeleteGroup(item) : CDWellPackBuilder::DeleteScheme(item)))
        RollbackGroup();
}
