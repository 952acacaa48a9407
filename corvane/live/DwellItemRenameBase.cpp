/*
 * Shows the present name selected for overtyping and on enter puts the typed text through
 * trimming, a byte cut, a comparison with the stored name and the builder's check before
 * committing it. A refused name or a failed commit keeps the page open; an unchanged name or a
 * vanished item closes it without writing.
 */
#include "corvane/live/DwellItemRenameBase.h"

#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DwellPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "lexora/Lexora.h"

DwellItemRenameBase::DwellItemRenameBase(const Kind& kind, QWidget* parent) : DwellItemPageBase(kind, parent)
{
    m_caption = new BEXLabel(T("IDCS_NEW_NAME"), m_body);
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hint = new BEXLabel(T("IDCS_NAME_INFO"), m_body);
    m_name = new BEXLineEdit(m_body);
    // Limits characters only; slot_Enter applies the byte limit, as one character can take up to
    // four bytes in UTF-8.
    m_name->setMaxLength(CDWellPackBuilder::NAME_MAX_CHARS);
    m_body->setMinimumSize(800, 167);
}

void DwellItemRenameBase::resizeEvent(QResizeEvent* event)
{
    DwellItemPageBase::resizeEvent(event);
    m_caption->setGeometry(0, 56, 235, 30);
    m_name->setGeometry(245, 60, 200, 26);
    m_hint->setGeometry(460, 56, width(), 30);
    m_ok->setGeometry(550, 135, 90, 32);
    m_cancel->setGeometry(420, 135, 90, 32);
}

void DwellItemRenameBase::Loaded(const CCfgItem_DWellSolution::CItemInfo& item)
{
    m_name->setText(item.m_name);
    m_name->selectAll();
    m_name->setFocus();
}

void DwellItemRenameBase::slot_Enter()
{
    QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_PROMPT_NAME_EMPTY"));
        return;
    }
    // Cut before the comparison and CheckName, so both judge the shortened name.
    CAppHelper::StringCutBytesByUTF8(name, CDWellPackBuilder::NAME_MAX_BYTES);
    CCfgItem_DWellSolution::CItemInfo item;
    if (!FindItem(item) || name == item.m_name) {
        RollbackGroup();
        return;
    }
    const CDWellPackBuilder::NameResult checked = CDWellPackBuilder::CheckName(name, m_kind.type);
    if (checked.refusal) {
        Zanth_MessageBox::Error(T(checked.refusal));
        return;
    }
    // The name returned by CheckName is stored, not the typed text.
    item.m_name = checked.name;
    if (DwellPage::Commit(CDWellPackBuilder::Modify(item)))
        RollbackGroup();
}
