// The page between a list page and the pages that change one dwell item: its name in the
// description box and the links to the name, dwell-time and member pages and to the list.
#pragma once

#include "corvane/views/TaskBlackViewBase.h"

class LinkButton;

class DwellItemChangeBase : public TaskBlackViewBase
{
    Q_OBJECT
public:
    struct Kind
    {
        int type; // CCfgItem_DWellSolution::TYPE_*
        const char* mainTitle;
        const char* childTitle;
        const char* icon;
        // Text and target shortcut of the name, dwell-time, members and other-items links.
        const char* texts[4];
        unsigned int targets[4];
    };
    enum Link { LINK_NAME, LINK_DWELL_TIME, LINK_MEMBERS, LINK_OTHERS, LINK_COUNT };

    DwellItemChangeBase(const Kind& kind, QWidget* parent);

    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    LinkButton* link(Link which) const { return m_links[which]; }
    DescriptionLabel* description() const { return m_description; }

public slots:
    void slot_goChangeNamePage();
    void slot_goChangeDwellTimePage();
    void slot_goOtherPage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void goMembersPage();

private:
    void initWidget();
    void initStyleSheet();
    void showName();
    void open(Link which, unsigned int id);

    const Kind m_kind;
    LinkButton* m_links[LINK_COUNT];
    unsigned int m_itemID = 0;
};
