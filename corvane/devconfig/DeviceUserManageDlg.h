// The users a device keeps for itself: the list with type and MAC binding, add, modify and
// delete, and the rights of the selected user in a check-box tree (per channel where the right
// applies per channel). A save sends the add, delete and modify lists of the edits.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devicexml/XmlRecords.h"

class BEXPushButton;
class CheckBoxTreeWidget;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceUserManageDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceUserManageDlg(QWidget* parent = nullptr);
    ~DeviceUserManageDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;

    // The right tree.
    void InitialUserRightTree();
    static QString GetRightText(const QString& key);
    void SetUserDefaultRight(XML_DEVICE_INFO::_USER_ITEM_INFO_& user, int level) const;
    void InitialUserRight(int key);
    void SaveUserRight(int key);
    void setPermissionReadonly(bool readOnly);

    void updateBtnState();
    bool CheckSameUser(const QString& name) const;
    void ModifyUserInfo(QTreeWidgetItem* row, int key);
    QString GetUserType(int level) const;
    static QString GetUserTypeTipInfo(const QString& type);

    VistaTreeWidget* userList() const { return m_list; }
    CheckBoxTreeWidget* rightTree() const { return m_tree; }
    BEXPushButton* addButton() const { return m_add; }
    BEXPushButton* modifyButton() const { return m_modify; }
    BEXPushButton* deleteButton() const { return m_delete; }
    const XML_DEVICE_INFO::_USER_INFO_& userRecord() const { return m_userInfo; }
    int currentUserKey() const { return m_curUserKey; }

public slots:
    void slot_Enter() override;
    void slot_Cancel() override;
    void slot_addUser();
    void slot_modUser();
    void slot_delUser();
    void slot_itemClicked(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* row, int column);

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_USER_INFO_MANAMGEMENT"; }

private:
    void SetRow(QTreeWidgetItem* row, const XML_DEVICE_INFO::_USER_ITEM_INFO_& user, const QString& mac);
    bool IsProtected(const QTreeWidgetItem* row) const;
    XML_DEVICE_INFO::_USER_ITEM_INFO_* User(int key);

    XML_DEVICE_INFO::_USER_INFO_ m_userInfo;
    int m_curUserKey = -1;
    int m_nextUserKey = 0;
    QString m_devName;
    VistaTreeWidget* m_list;
    BEXPushButton* m_add;
    BEXPushButton* m_modify;
    BEXPushButton* m_delete;
    CheckBoxTreeWidget* m_tree;
};
