// The device's network settings: HTTP and server ports, automatic or static address, mask,
// gateway and two DNS servers.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"

class BEXLabel;
class BEXRadioButton;
class MyIpAddrEdit;
class PortLineEdit;
class QButtonGroup;

class DeviceModifyNetworkConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyNetworkConfigDlg(QWidget* parent = nullptr);
    ~DeviceModifyNetworkConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;

    PortLineEdit* httpPortEdit() const { return m_httpPort; }
    PortLineEdit* serverPortEdit() const { return m_serverPort; }
    BEXRadioButton* staticButton() const { return m_static; }
    BEXRadioButton* autoButton() const { return m_auto; }
    // Address, mask, gateway, first and second DNS.
    MyIpAddrEdit* addressEdit(int i) const { return m_addresses[i]; }

public slots:
    void slot_Enter() override;

protected slots:
    void slot_radioClicked(int id);

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_NETWORK_CONFIG"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void initConnect();
    // Decision of the save's value checks; false after showing the failure.
    bool CheckValues();

    BEXLabel* m_labels[7];
    PortLineEdit* m_httpPort;
    PortLineEdit* m_serverPort;
    BEXRadioButton* m_static;
    BEXRadioButton* m_auto;
    QButtonGroup* m_mode;
    MyIpAddrEdit* m_addresses[5];
    int m_httpMin = 0, m_httpMax = 0, m_serverMin = 0, m_serverMax = 0;
};
