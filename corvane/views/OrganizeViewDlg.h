#pragma once

#include "corvane/widgets/CustomFrame.h"

class BEXPushButton;
class VistaTreeWidget;

// Lists the live views and adds, renames and deletes them; each action works on the view manager
// and the settings store at once.
class OrganizeViewDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit OrganizeViewDlg(QWidget* parent);
    ~OrganizeViewDlg() override;

    VistaTreeWidget* viewList() const { return m_list; }
    BEXPushButton* addButton() const { return m_add; }
    BEXPushButton* renameButton() const { return m_rename; }
    BEXPushButton* deleteButton() const { return m_delete; }
    BEXPushButton* closeButton2() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void slot_addView();
    void slot_modifyView();
    void slot_deleteView();
    void slot_itemSelectionChanged();

private:
    void appendRow(unsigned int viewID, const QString& name);
    void deleteView(unsigned int viewID);

    VistaTreeWidget* m_list;
    BEXPushButton* m_add;
    BEXPushButton* m_rename;
    BEXPushButton* m_delete;
    QWidget* m_line;
    BEXPushButton* m_close;
};
