// The pages that change the area of cameras: add cameras to an area and take them out of it,
// take one camera out of its area, move one camera to another area.
#pragma once

#include <QList>

#include "corvane/devices/DeviceFieldPages.h"
#include "corvane/views/TreeItemExchangeBaseDlg.h"

class BEXComboBoxTree;
class LinkButton;

class DeviceMonitorSpotDeleteDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotDeleteDlg(QWidget* parent = nullptr);
public slots:
    void slot_Enter() override;
protected:
    void Load(CLocalNode* node) override;
    void resizeEvent(QResizeEvent* event) override;
};

class DeviceMonitorSpotAddDlg : public TreeItemExchangeBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotAddDlg(QWidget* parent = nullptr);
    bool SetExeParam(unsigned int areaID, _tagFunc_Page_Jump_Param param) override;
    unsigned int area() const { return m_area; }
public slots:
    void slot_Enter() override;
    void slot_MoveToLeft() override;
    void slot_MoveToRight() override;
private:
    unsigned int m_area = 0;
    bool m_areaValid = false;
    QList<unsigned int> m_initial;
};

class DeviceMonitorSpotChangeAreaDlg : public DeviceFieldPage
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotChangeAreaDlg(QWidget* parent = nullptr);
    void reloadData();
    BEXComboBoxTree* areaBox() const { return m_areaBox; }
    LinkButton* addAreaLink() const { return m_addArea; }
    unsigned int currentArea() const { return m_currentArea; }
public slots:
    void slot_Enter() override;
    void slot_addArea();
protected:
    void Load(CLocalNode* node) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
private:
    BEXComboBoxTree* m_areaBox;
    LinkButton* m_addArea;
    const unsigned int m_parentRole = Qt::UserRole + 1;
    const unsigned int m_nodeRole = Qt::UserRole + 2;
    const unsigned int m_typeRole = Qt::UserRole + 3;
    unsigned int m_currentArea = 0;
};
