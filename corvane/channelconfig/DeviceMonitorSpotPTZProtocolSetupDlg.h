// How the device drives the channel's PTZ head: on or off, protocol, baud rate and address.
#pragma once

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXComboBox;
class BEXLabel;
class BEXRadioButton;
class PortLineEdit;
class QButtonGroup;

class DeviceMonitorSpotPTZProtocolSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotPTZProtocolSetupDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    BEXRadioButton* enableButton() const { return m_enable; }
    BEXRadioButton* disableButton() const { return m_disable; }
    BEXComboBox* protocolList() const { return m_protocol; }
    BEXComboBox* baudRateList() const { return m_baudRate; }
    PortLineEdit* addressEdit() const { return m_address; }

public slots:
    void slot_Enter() override;

protected:
    const char* TitleID() const override { return "IDCS_PTZ_PROTOCOL_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();

    QButtonGroup* m_group = nullptr;
    BEXRadioButton* m_enable = nullptr;
    BEXRadioButton* m_disable = nullptr;
    BEXLabel* m_protocolLabel = nullptr;
    BEXComboBox* m_protocol = nullptr;
    BEXLabel* m_baudRateLabel = nullptr;
    BEXComboBox* m_baudRate = nullptr;
    BEXLabel* m_addressLabel = nullptr;
    PortLineEdit* m_address = nullptr;
    // The choices as read: written back when the device sent no list to choose from.
    int m_readProtocol = 0;
    int m_readBaudRate = 0;
};
