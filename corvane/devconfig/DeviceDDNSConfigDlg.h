// The device's dynamic DNS: on or off, the service, and the service's server, account, domain and
// port, each field enabled as the device says the chosen service takes it.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devicexml/XmlRecords.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class PortLineEdit;

class DeviceDDNSConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceDDNSConfigDlg(QWidget* parent = nullptr);
    ~DeviceDDNSConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;
    void EnableCtrl();

    BEXCheckBox* enableCheck() const { return m_enable; }
    BEXComboBox* protocolBox() const { return m_protocol; }
    BEXLineEdit* serverEdit() const { return m_server; }
    BEXLineEdit* userEdit() const { return m_user; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
    BEXLineEdit* domainEdit() const { return m_domain; }
    PortLineEdit* portEdit() const { return m_port; }
    BEXLabel* portLabel() const { return m_labels[6]; }

public slots:
    void slot_Enter() override;

private slots:
    void slot_changeUseDDNS(bool state);
    void slot_selectProtocol(int index);

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_DDNS_SET"; }

private:
    void initGeometry();
    void initStyleSheet();
    void initConnect();
    void clearTexts();

    XML_DEVICE_INFO::_DDNS_INFO_ m_info;
    BEXCheckBox* m_enable;
    BEXLabel* m_labels[7];
    BEXComboBox* m_protocol;
    BEXLineEdit* m_server;
    BEXLineEdit* m_user;
    BEXLineEdit* m_password;
    BEXLineEdit* m_confirm;
    BEXLineEdit* m_domain;
    PortLineEdit* m_port;
};
