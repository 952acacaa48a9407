// The page that adds one device: identity, login data and area; a test login of a device reached
// by address comes first and gives the device's counts.
#pragma once

#include <QList>
#include <QString>

#include <mutex>

#include "corvane/views/TitleLineViewBase.h"
#include "quillet/WaitObserver.h"

class BEXCheckBox;
class BEXComboBox;
class BEXComboBoxTree;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class LinkButton;
class MyIpAddrEdit;
class PortLineEdit;
class QStandardItem;

class AddDeviceDlg : public TitleLineViewBase, public CWaitObserver
{
    Q_OBJECT
public:
    explicit AddDeviceDlg(QWidget* parent = nullptr);
    ~AddDeviceDlg() override;

    void OnWaitForResult(unsigned int operationID, unsigned int reportedID, signed char ok, CBufferData* reply,
                         void* userParameter) override;

    // The name proposal: the text of "IDCS_NEW_ADD_DEVICE" and the smallest free number.
    static QString ProposeName();

    BEXComboBox* typeBox() const { return m_type; }
    BEXCheckBox* autoReportBox() const { return m_autoReport; }
    BEXLineEdit* nameEdit() const { return m_name; }
    BEXLineEdit* numberEdit() const { return m_number; }
    BEXCheckBox* domainBox() const { return m_domainBox; }
    MyIpAddrEdit* ipEdit() const { return m_ip; }
    BEXLineEdit* domainEdit() const { return m_domain; }
    PortLineEdit* portEdit() const { return m_port; }
    BEXLineEdit* userEdit() const { return m_user; }
    BEXLineEdit* passwordEdit() const { return m_password; }
    BEXComboBoxTree* areaBox() const { return m_area; }
    BEXCheckBox* bandwidthBox() const { return m_bandwidth; }
    LinkButton* newAreaLink() const { return m_newArea; }
    BEXPushButton* searchButton() const { return m_search; }
    unsigned int createdDeviceID() const { return m_newDeviceID; }
    // True while the page keeps a copy of the typed device password (between OK and the add).
    bool holdsPassword() const { return !m_devPassword.isEmpty(); }
    // Selects the area item of the ID; false when there is none.
    bool selectArea(unsigned int areaID);

signals:
    void sig_ProcessNormalAddDevice(unsigned long ok, unsigned long errorCode);

public slots:
    void slot_Enter() override;
    void slot_Cancel() override;
    void slot_changeIpDns(bool domain);
    void slot_changeInitiativeReport(bool autoReport);
    void slot_createArea(bool);
    void slot_searchDevice(bool);
    void slot_checkDevNumber(QString text);
    void slot_changeLimit(bool);
    void slot_ProcessNormalAddDevice(unsigned long ok, unsigned long errorCode);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resetData();
    void fillTypes();
    void fillAreas(bool returning);
    bool checkInputData();
    void addDevice();
    void setDevDefaultStream(unsigned int nodeID);
    void layoutRows();

    BEXLabel* m_typeLabel;
    BEXComboBox* m_type;
    BEXCheckBox* m_autoReport;
    BEXLabel* m_nameLabel;
    BEXLineEdit* m_name;
    BEXLabel* m_nameInfo;
    BEXLabel* m_numberLabel;
    BEXLineEdit* m_number;
    BEXLabel* m_addressLabel;
    MyIpAddrEdit* m_ip;
    BEXLineEdit* m_domain;
    BEXCheckBox* m_domainBox;
    BEXLabel* m_portLabel;
    PortLineEdit* m_port;
    BEXLabel* m_portInfo;
    BEXLabel* m_userLabel;
    BEXLineEdit* m_user;
    BEXLabel* m_userInfo;
    BEXLabel* m_passwordLabel;
    BEXLineEdit* m_password;
    BEXLabel* m_passwordInfo;
    BEXLabel* m_areaLabel;
    BEXComboBoxTree* m_area;
    LinkButton* m_newArea;
    BEXCheckBox* m_bandwidth;
    BEXPushButton* m_search;

    bool m_creatingArea = false;
    QList<unsigned int> m_knownAreas;
    unsigned int m_newDeviceID = 0;
    unsigned int m_deviceType = 0;
    QString m_devName;
    QString m_address;
    unsigned int m_devPort = 0;
    QString m_userName;
    QString m_devPassword;
    // A test login was sent and its answer is awaited.
    bool m_testing = false;
    int m_channelCount = 0;
    int m_sensorCount = 0;
    int m_alarmOutCount = 0;
    int m_streamCount = 0;
    unsigned int m_areaID = 0;
    std::mutex m_lock;
};
