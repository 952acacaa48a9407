#pragma once

#include <QList>

#include "corvane/views/TaskBlackViewBase.h"

class LinkButton;

// Menu of one account: a column of links to the pages that change one thing of it, and a box
// that sums the account up.
class ChangeUserDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    enum { LINK_COUNT = 12 };
    explicit ChangeUserDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;

    unsigned int accountID() const { return m_userID; }
    LinkButton* link(int index) const { return m_links.value(index); }
    const QList<LinkButton*>& shownLinks() const { return m_shown; }
    QString descriptionText() const { return m_descriptionText; }

private slots:
    void slot_CMDIDSel(const QString& cmdID);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void layoutLinks();

    unsigned int m_userID = 0;
    QList<LinkButton*> m_links;
    QList<LinkButton*> m_shown;
    QString m_descriptionText;
};
