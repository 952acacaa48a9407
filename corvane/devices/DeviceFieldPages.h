// The pages that change one stored field of a device: name, password, address, port, login
// user name, upload bandwidth and the number of a device that reports in by itself.
#pragma once

#include <functional>

#include "corvane/devices/DeviceTexts.h"
#include "corvane/views/TitleLineViewBase.h"

class BEXCheckBox;
class BEXLabel;
class BEXLineEdit;
class CConfigPack;
class CLocalNode;
class MyIpAddrEdit;
class PortLineEdit;

// One row (label, field, hint) and the commit of one edit through the page base.
class DeviceFieldPage : public TitleLineViewBase
{
    Q_OBJECT
public:
    DeviceFieldPage(const char* mainTitle, const char* childTitle, QWidget* parent);
    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;
    unsigned int nodeID() const { return m_nodeID; }

protected:
    virtual void Load(CLocalNode* node) = 0;
    // Sets the row's widgets (the label may be null) and lays them out.
    void SetRow(BEXLabel* label, QWidget* field, QWidget* hint);
    void SetTitleName(const char* key, const QString& name);
    // Saves one edit (DEVICE::CommitPack). With reLogin the device's connection is asked to log
    // in again once the pack is handed over.
    bool Commit(const std::function<bool(CConfigPack&)>& edit, const char* waitKey, bool reLogin);
    void OpenDevicePage();
    void Refuse(const char* key);
    void resizeEvent(QResizeEvent* event) override;

    unsigned int m_nodeID = 0;
    BEXLabel* m_label = nullptr;
    QWidget* m_field = nullptr;
    QWidget* m_hint = nullptr;
    int m_buttonY = 120;
    // A page of one device's field: opened for a node that is no device, it says so and goes back.
    bool m_forDevice = false;
};

class DeviceModifyNameDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyNameDlg(QWidget* parent = nullptr);
    BEXLineEdit* nameEdit() const { return m_edit; }
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
private:
    BEXLineEdit* m_edit;
    QString m_name;
};

class DeviceModifyPassword : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyPassword(QWidget* parent = nullptr);
    BEXLineEdit* passwordEdit() const { return m_edit; }
    BEXLineEdit* confirmEdit() const { return m_confirm; }
public slots:
    void slot_Enter() override;
    void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam) override;
protected:
    void Load(CLocalNode* node) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    BEXLineEdit* m_edit;
    BEXLabel* m_confirmLabel;
    BEXLineEdit* m_confirm;
};

class DeviceModifyAddressDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyAddressDlg(QWidget* parent = nullptr);
    MyIpAddrEdit* ipEdit() const { return m_ip; }
    BEXLineEdit* domainEdit() const { return m_domain; }
    BEXCheckBox* domainBox() const { return m_domainBox; }
public slots:
    void slot_Enter() override;
    void slot_changeIpDns(bool domain);
protected:
    void Load(CLocalNode* node) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    MyIpAddrEdit* m_ip;
    BEXLineEdit* m_domain;
    BEXCheckBox* m_domainBox;
    QString m_domainText;
};

class DeviceModifyPortDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyPortDlg(QWidget* parent = nullptr);
    PortLineEdit* portEdit() const { return m_edit; }
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
private:
    PortLineEdit* m_edit;
    int m_port = 0;
};

class DeviceModifyUserNameDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyUserNameDlg(QWidget* parent = nullptr);
    BEXLineEdit* userEdit() const { return m_edit; }
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
private:
    BEXLineEdit* m_edit;
    QString m_user;
};

class DeviceModifyStreamDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyStreamDlg(QWidget* parent = nullptr);
    BEXCheckBox* limitBox() const { return m_box; }
public slots:
    void slot_Enter() override;
    void slot_changeLimit(bool checked);
protected:
    void Load(CLocalNode* node) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    BEXCheckBox* m_box;
};

class DeviceModifyDevNumDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyDevNumDlg(QWidget* parent = nullptr);
    BEXLineEdit* numberEdit() const { return m_edit; }
public slots:
    void slot_Enter() override;
    void slot_checkDevNumber(QString text);
protected:
    void Load(CLocalNode* node) override;
private:
    BEXLineEdit* m_edit;
};
