#pragma once

#include <list>

#include "corvane/users/UserRightTexts.h"
#include "corvane/views/ModifyBodyViewBase.h"
#include "platform/carrow/observers/CfgUpdateObserver.h"

class BEXCheckBox;
class CustomButton;
class QFrame;
class QTreeWidgetItem;
class StretchImage;
class UserManagerPaneDlg;
class VistaTreeWidget;

// The local accounts with their level, contact data and lock state, the rights of the selected
// one, and the buttons that open the account pages with the selection.
class UserManagerBodyDlg : public ModifyBodyViewBase, public CUpdateCarrow_No_Operator
{
    Q_OBJECT
public:
    explicit UserManagerBodyDlg(QWidget* parent = nullptr);
    ~UserManagerBodyDlg() override;

    void OnAddObserver(CCfgObservable_No_Operator* observable) override;
    void UpdateCompleted(CCfgObservable_No_Operator* observable) override;
    void InitialUserList();
    QTreeWidgetItem* GetTreeItemByItemData(unsigned int userID) const { return m_index.find(userID); }

    VistaTreeWidget* userTree() const { return m_tree; }
    UserManagerPaneDlg* pane() const { return m_pane; }
    BEXCheckBox* defaultRightBox() const { return m_defaultRight; }
    // In tool-bar order: create, change, delete, set rights, default, clear.
    CustomButton* button(int index) const { return m_buttons[index]; }
    const std::list<unsigned int>& selectedIDs() const { return m_selected; }

public slots:
    void OnBnClickedBtnAdd();
    void OnBnClickedBtnChange();
    void OnBnClickedBtnDelete();
    void OnBnClickedBtnSetRight();
    void OnBnClickedBtnDefaultRight();
    void OnBnClickedBtnClearRight();
    void OnBnClickedBtnRightCheck();
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_itemSelectionChanged();
    void slot_userUpdateOperator();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum { BTN_ADD, BTN_CHANGE, BTN_DELETE, BTN_SET_RIGHT, BTN_DEFAULT, BTN_CLEAR, BTN_COUNT };
    void initWidget();
    void initMenuBar();
    void initTree();
    void loadDefaultRight();
    // The one account chosen, else 0.
    unsigned int chosenUserID() const;
    void openWithList(unsigned int shortcutID);

    std::list<unsigned int> m_selected;
    BEXCheckBox* m_defaultRight = nullptr;
    StretchImage* m_toolBar = nullptr;
    CustomButton* m_buttons[BTN_COUNT] = {};
    VistaTreeWidget* m_tree = nullptr;
    UserManagerPaneDlg* m_pane = nullptr;
    QFrame* m_frame = nullptr;
    USER_RIGHT::ItemIndex m_index;
};
