// How a device sends e-mail: the SMTP server and port, the secure link, the sender, the login,
// attachment and authentication, and the list of receivers edited row by row.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devicexml/XmlRecords.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class PortLineEdit;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceEmailConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceEmailConfigDlg(QWidget* parent = nullptr);
    ~DeviceEmailConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;
    void ResetCtrlContext();
    bool IsEmailExist(const QString& address) const;
    void modifyReceiver(QTreeWidgetItem* item);
    // Change and Delete enabled while a receiver row is highlighted.
    void updateBtnState();

    BEXLineEdit* serverEdit() const { return m_server; }
    PortLineEdit* portEdit() const { return m_port; }
    BEXComboBox* securityBox() const { return m_security; }
    BEXLineEdit* senderEdit() const { return m_sender; }
    BEXLineEdit* userEdit() const { return m_user; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXCheckBox* attachmentBox() const { return m_attachment; }
    BEXCheckBox* authenticationBox() const { return m_authentication; }
    VistaTreeWidget* receiverList() const { return m_list; }
    BEXPushButton* addButton() const { return m_add; }
    BEXPushButton* modifyButton() const { return m_modify; }
    BEXPushButton* deleteButton() const { return m_delete; }
    BEXLabel* label(int row) const { return m_labels[row]; }

public slots:
    void slot_Enter() override;
    void slot_Cancel() override;
    void slot_addReceiver();
    void slot_modReceiver();
    void slot_delReceiver();
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_EMAIL_SET"; }

private:
    int AddressColumn() const { return m_emailInfo.noname ? 1 : 2; }
    void SetHeader();
    void Relabel();

    XML_DEVICE_INFO::_EMAIL_INFO_ m_emailInfo;
    int m_nNextReceiverId = 0;
    // Server, port, secure link, sender, user name, password, receivers.
    BEXLabel* m_labels[7];
    BEXLineEdit* m_server;
    PortLineEdit* m_port;
    BEXComboBox* m_security;
    BEXLineEdit* m_sender;
    BEXLineEdit* m_user;
    BEXLineEdit* m_password;
    BEXCheckBox* m_attachment;
    BEXCheckBox* m_authentication;
    VistaTreeWidget* m_list;
    BEXPushButton* m_add;
    BEXPushButton* m_modify;
    BEXPushButton* m_delete;
};
