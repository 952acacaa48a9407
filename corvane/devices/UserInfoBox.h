// Modal editor of one user account of a device: name, group, password twice, MAC binding.
#pragma once

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/widgets/CustomFrame.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class MyMacAddrEdit;

namespace DEVICE {

class UserInfoBox : public CustomDialog
{
    Q_OBJECT
public:
    // deviceType: 1 recorder, 0 IP camera, other -1. A limit of 0 or less means none.
    UserInfoBox(int deviceType, int nameMaxLen, int pwdMaxLen, QWidget* parent);
    ~UserInfoBox() override;

    void setUserInfo(const XML_DEVICE_INFO::_USER_ITEM_INFO_& user);
    void setUserTypeList(const XML_DEVICE_INFO::IdValueList& levels);
    void getUserInfo(XML_DEVICE_INFO::_USER_ITEM_INFO_& user) const;

    BEXLineEdit* nameEdit() const { return m_nameEdit; }
    BEXComboBox* groupBox() const { return m_group; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXCheckBox* macBindBox() const { return m_macBind; }
    MyMacAddrEdit* macEdit() const { return m_mac; }
    BEXPushButton* okButton() const { return m_ok; }

public slots:
    void slot_Enter();
    void slot_cancel();
    void slot_enableMacAddress(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXLabel* m_nameLabel;
    BEXLineEdit* m_nameEdit;
    BEXLabel* m_groupLabel;
    BEXComboBox* m_group;
    BEXLabel* m_passwordLabel;
    BEXLineEdit* m_password;
    BEXLabel* m_confirmLabel;
    BEXLineEdit* m_confirm;
    BEXCheckBox* m_macBind;
    BEXLabel* m_macLabel;
    MyMacAddrEdit* m_mac;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    XML_DEVICE_INFO::_USER_ITEM_INFO_ m_user;
    XML_DEVICE_INFO::IdValueList m_levels;
    int m_deviceType;
    int m_nameMaxLen;
    int m_pwdMaxLen;
    bool m_shownOnce = false;
};

} // namespace DEVICE
