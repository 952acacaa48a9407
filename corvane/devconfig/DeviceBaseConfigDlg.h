// The device's basic settings: name, device ID, video format, network users, output resolution,
// authorization check and record recycling. A camera shows and writes its name only.
#pragma once

#include "corvane/devconfig/DeviceBaseDlg.h"

class BEXCheckBox;
class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class PortLineEdit;

class DeviceBaseConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceBaseConfigDlg(QWidget* parent = nullptr);
    ~DeviceBaseConfigDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    QString SetRequestParamer() const;
    void GetConfigInfo() override;

    BEXLineEdit* nameEdit() const { return m_name; }
    PortLineEdit* idEdit() const { return m_id; }
    BEXComboBox* videoFormatBox() const { return m_videoFormat; }
    BEXComboBox* userNumberBox() const { return m_userNumber; }
    BEXComboBox* outputBox() const { return m_output; }
    BEXCheckBox* authorizationCheck() const { return m_authorization; }
    BEXCheckBox* recycleCheck() const { return m_recycle; }

public slots:
    void slot_Enter() override;

protected:
    const char* DisplayNameID() const override { return "IDCS_DEVICE_BASIC_CONFIG"; }

private:
    void initGeometry();
    void initDVRGeometry();
    void initIPCGeomotry();
    void updateConfig();
    void initStyleSheet();
    void placeRow(int row, BEXLabel* label, QWidget* control);
    void placeRecorderRows();
    void placeCameraExtras();

    BEXLabel* m_nameLabel;
    BEXLineEdit* m_name;
    BEXLabel* m_idLabel;
    PortLineEdit* m_id;
    BEXLabel* m_videoFormatLabel;
    BEXComboBox* m_videoFormat;
    BEXLabel* m_userNumberLabel;
    BEXComboBox* m_userNumber;
    BEXLabel* m_outputLabel;
    BEXComboBox* m_output;
    BEXCheckBox* m_authorization;
    BEXCheckBox* m_recycle;
    int m_replyVideoFormat = 0;
    int m_nameMaxLen = 0;
};
