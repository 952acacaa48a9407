// The device list: every front-end device with its type, counts, address, port and number, the
// address of auto-reporting devices kept current from the connection states.
#pragma once

#include <QHash>

#include <list>

#include "corvane/views/ModifyBodyViewBase.h"
#include "platform/brasko/Brasko.h"
#include "tandrel/UpdateOperator.h"

class BEXCheckBox;
class CustomButton;
class QFrame;
class QTreeWidgetItem;
class StretchImage;
class VistaTreeWidget;

class DeviceBodyDlg : public ModifyBodyViewBase, public CConnectStateObserver, public CUpdateOperator
{
    Q_OBJECT
public:
    explicit DeviceBodyDlg(QWidget* parent = nullptr);
    ~DeviceBodyDlg() override;

    // libbrasko's thread: only posts the ID.
    void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char connected) override;
    // The database thread: only posts the ID.
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode, CConfigPack& pack) override;
    using CUpdateOperator::ModifyItem;

    void initDeviceListCtrl();
    QTreeWidgetItem* GetTreeItemByItemData(const unsigned int& nodeID) const;
    const std::list<unsigned int>& selectedDevices() const { return m_selected; }

    VistaTreeWidget* deviceList() const { return m_list; }
    BEXCheckBox* headerBox() const { return m_headerBox; }
    CustomButton* createButton() const { return m_create; }
    CustomButton* changeButton() const { return m_change; }
    CustomButton* deleteButton() const { return m_delete; }

signals:
    void sig_UpdateConnectState(unsigned long nodeID, bool connected);
    void sig_UpdateCounts(unsigned long nodeID);

public slots:
    void slot_createDevice();
    void slot_changeDevice();
    void slot_deleteDevice();
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_itemDoubleClicked(QTreeWidgetItem* item);
    void slot_itemChanged(QTreeWidgetItem* item, int column);
    void slot_temSelectionChanged();
    void slot_UpdateConnectState(unsigned long nodeID, bool connected);
    void slot_UpdateCounts(unsigned long nodeID);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::list<unsigned int> m_selected;
    CustomButton* m_create;
    CustomButton* m_change;
    CustomButton* m_delete;
    QFrame* m_frame;
    StretchImage* m_toolStrip;
    VistaTreeWidget* m_list;
    BEXCheckBox* m_headerBox;
    QHash<unsigned int, QTreeWidgetItem*> m_rows;
};
