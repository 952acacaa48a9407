// The list page of one kind of dwell item (channel groups or schemes) with its
// members, leading to the create, change and delete pages of its view.
#pragma once

#include "corvane/config/CfgItemDWellSolution.h"
#include "corvane/views/ModifyBodyViewBase.h"

class CustomButton;
class QFrame;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class DwellItemBodyBase : public ModifyBodyViewBase
{
    Q_OBJECT
public:
    // What tells the two lists apart.
    struct Kind
    {
        const char* command;
        const char* mainTitle;
        const char* childTitle;
        const char* createIcon;
        const char* createText;
        const char* header0;
        const char* header1;
        int width0, width1;
        unsigned int createPage, changePage, deletePage;
    };

    DwellItemBodyBase(const Kind& kind, QWidget* parent);

    void reloadData();

    VistaTreeWidget* list() const { return m_list; }
    CustomButton* createButton() const { return m_create; }
    CustomButton* changeButton() const { return m_change; }
    CustomButton* deleteButton() const { return m_delete; }

protected slots:
    // Change and Delete enabled while an item's row is highlighted.
    void slot_selectionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The items of the page's kind, ascending ID.
    virtual std::list<CCfgItem_DWellSolution::CItemInfo> Items() const = 0;
    // The two column texts of a member; false to leave it out.
    virtual bool MemberRow(unsigned int member, QString& first, QString& second) const = 0;

    // Opens the page of the shortcut with the ID (0 for create) in this view.
    void OpenPage(unsigned int shortcut, unsigned int id);
    // The highlighted item row (not a member row); null when none is.
    QTreeWidgetItem* ChosenItem() const;
    // Opens the page for the highlighted item; nothing without one.
    void OpenForChosen(unsigned int shortcut);

    const Kind m_kind;
    StretchImage* m_bar;
    CustomButton* m_create;
    CustomButton* m_change;
    CustomButton* m_delete;
    VistaTreeWidget* m_list;
    QFrame* m_frame;
};
