// The area dialogs: create an area under a parent, rename one, delete an empty one.
#pragma once

#include "corvane/devices/DeviceFieldPages.h"

class BEXComboBoxTree;

class AddAreaDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit AddAreaDlg(QWidget* parent = nullptr);
    BEXComboBoxTree* parentBox() const { return m_parentBox; }
    BEXLineEdit* nameEdit() const { return m_name; }
    unsigned int parentArea() const { return m_parentID; }
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    BEXLabel* m_parentLabel;
    BEXComboBoxTree* m_parentBox;
    BEXLineEdit* m_name;
    unsigned int m_parentID = 0;
};

class DeviceModifyAreaNameDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceModifyAreaNameDlg(QWidget* parent = nullptr);
    BEXLineEdit* nameEdit() const { return m_name; }
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
private:
    BEXLineEdit* m_name;
};

class DeviceAreaDeleteDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceAreaDeleteDlg(QWidget* parent = nullptr);
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
    void resizeEvent(QResizeEvent* event) override;
};
