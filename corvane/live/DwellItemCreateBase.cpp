#include "corvane/live/DwellItemCreateBase.h"

#include "corvane/config/DWellPackBuilder.h"
#include "corvane/live/DwellPageSupport.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

DwellItemCreateBase::DwellItemCreateBase(const Kind& kind, QWidget* parent)
    : TitleLineViewBase(parent, false), m_kind(kind)
{
    m_nameLabel = new BEXLabel(T(kind.nameLabel), this);
    m_nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_hint = new BEXLabel(T("IDCS_NAME_INFO"), this);
    m_name = new BEXLineEdit(this);
    m_name->setMaxLength(CDWellPackBuilder::NAME_MAX_CHARS);
    m_dwellLabel = new BEXLabel(T("IDCS_CYCLE_TIME"), this);
    m_dwellLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_choices = new BEXComboBox(this);
    for (const CDWellPackBuilder::DWellTimeChoice& c : CDWellPackBuilder::DWellTimeChoices())
        m_choices->addItem(c.text, c.seconds);
    m_tree = new CheckBoxTreeWidget(this);
    m_tree->setHeaderHidden(true);
    setMainTitle(T(kind.mainTitle));
    setChildTitle(T(kind.childTitle));
}

void DwellItemCreateBase::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    const int w = width(), h = height();
    m_nameLabel->setGeometry(0, 186, 240, 30);
    m_name->setGeometry(251, 190, 200, 26);
    m_hint->setGeometry(466, 186, w, 30);
    m_dwellLabel->setGeometry(0, 231, 240, 30);
    m_choices->setGeometry(251, 235, 200, 26);
    m_tree->setGeometry(186, 271, 622, h - 402);
    m_ok->setGeometry(785, h - 85, 90, 32);
    m_cancel->setGeometry(675, h - 85, 90, 32);
}

void DwellItemCreateBase::ResetName()
{
    m_name->clear();
    m_name->setFocus();
}

void DwellItemCreateBase::slot_Enter()
{
    const QString typed = m_name->text().trimmed();
    const CDWellPackBuilder::NameResult checked = CDWellPackBuilder::CheckName(typed, m_kind.type);
    if (checked.refusal) {
        // An empty name is an error, a name in use a warning.
        if (typed.isEmpty())
            Zanth_MessageBox::Error(T(checked.refusal));
        else
            Zanth_MessageBox::Warning(T(checked.refusal));
        return;
    }
    std::vector<unsigned int> members;
    for (const QTreeWidgetItem* row : m_memberRows)
        if (row->checkState(0) == Qt::Checked)
            members.push_back(MemberID(row));
    if (DwellPage::Commit(
            CDWellPackBuilder::Create(m_kind.type, checked.name, m_choices->currentData().toInt(), members)))
        RollbackGroup();
}
