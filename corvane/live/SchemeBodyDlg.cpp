#include "corvane/live/SchemeBodyDlg.h"

#include "corvane/widgets/BEXWidgets.h"

namespace {

const DwellItemBodyBase::Kind kSchemes = {"CMDID_CHANGE_AND_DELETE_CAMERA_SCHEME",
                                          "IDCS_CREATE_CHANGE_DELETE_GROUP_SCHEME",
                                          "IDCS_CREATE_CHANGE_DELETE_GROUP_SCHEME_ILLUSTRATE",
                                          ":/skin/btn_create_scheme.png",
                                          "IDCS_BTN_CREATE_SCHEME",
                                          "IDCS_GROUP_NAME",
                                          "IDCS_GROUP_NUMBER",
                                          150,
                                          150,
                                          0x10205E,
                                          0x102060,
                                          0x102064};

} // namespace

SchemeBodyDlg::SchemeBodyDlg(QWidget* parent) : DwellItemBodyBase(kSchemes, parent)
{
    setObjectName(QStringLiteral("SchemeBodyDlg"));
    connect(m_create, &QPushButton::clicked, this, &SchemeBodyDlg::slot_createSchme);
    connect(m_change, &QPushButton::clicked, this, &SchemeBodyDlg::slot_changeSchme);
    connect(m_delete, &QPushButton::clicked, this, &SchemeBodyDlg::slot_deleteSchme);
    taskPane()->BindLink(QStringLiteral("CMDID_CHANGE_CAMERA_SCHEME"), m_change);
    taskPane()->BindLink(QStringLiteral("CMDID_DELETE_CAMERA_SCHEME"), m_delete);
}

std::list<CCfgItem_DWellSolution::CItemInfo> SchemeBodyDlg::Items() const
{
    std::list<CCfgItem_DWellSolution::CItemInfo> out;
    for (CCfgItem_DWellSolution::CDWellSolutionIter it; it.HasNext();)
        out.push_back(it.GetNext());
    return out;
}

bool SchemeBodyDlg::MemberRow(unsigned int member, QString& name, QString& id) const
{
    CCfgItem_DWellSolution::CDWellCHGroupIter group(member);
    if (!group.HasNext())
        return false;
    name = group.GetNext().m_name;
    id = QString::number(member);
    return true;
}

void SchemeBodyDlg::slot_createSchme()
{
    OpenPage(m_kind.createPage, 0);
}

void SchemeBodyDlg::slot_changeSchme()
{
    OpenForChosen(m_kind.changePage);
}

void SchemeBodyDlg::slot_deleteSchme()
{
    OpenForChosen(m_kind.deletePage);
}
