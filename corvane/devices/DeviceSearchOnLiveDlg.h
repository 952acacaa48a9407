// The LAN search dialog: lists the recorders and cameras that the device search finds while it is
// open and hands the picked one back to the add-device page.
#pragma once

#include "corvane/widgets/CustomFrame.h"

#include "pingwen/Pingwen.h"

#include <QHash>
#include <QMetaType>
#include <QString>

#include <atomic>
#include <vector>

class BEXCheckBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class QGroupBox;
class QTreeWidgetItem;
class VistaTreeWidget;

// One device found by the search.
struct _DEVICE_ONLIVE_INFO_
{
    QString mac;
    QString ip;
    QString netMask;
    QString softVersion;
    unsigned int nodeType = 0;
    unsigned int port = 0;
    unsigned int event = 0;  // 1 found, 2 lost, 3 changed
};
Q_DECLARE_METATYPE(_DEVICE_ONLIVE_INFO_)

class DeviceSearchOnLiveDlg : public CustomDialog
{
    Q_OBJECT

public:
    explicit DeviceSearchOnLiveDlg(QWidget* parent = nullptr);
    ~DeviceSearchOnLiveDlg() override;

    // The picked device; read after an accepted exec().
    bool GetCurDevInfo(_DEVICE_ONLIVE_INFO_& out);
    // True when a device of the system has exactly this connection address and port.
    static bool ExistedDevice(const QString& ip, unsigned int port);

    // The search library's callback (its thread); finds the open dialog through m_pInstance.
    static void SearchOnliveDeviceProc(const char* mac, const char* ip, const char* mask, const char* gateway,
                                       const char* address5, const char* address6, unsigned int nodeType,
                                       unsigned int port, const char* version, int event, const char* name);

    static DeviceSearchOnLiveDlg* m_pInstance;

    // The search functions the dialog calls; the library's unless replaced (tests, screenshots).
    struct SearchBackend
    {
        bool (*initial)();
        bool (*quit)();
        bool (*start)(PINGWEN_SEARCH_CALLBACK);
        void (*stop)();
    };
    // Null restores the library's.
    static void SetSearchBackend(const SearchBackend* backend);

    // The current search; reports made in an older one are dropped.
    unsigned int generation() const { return m_generation; }
    VistaTreeWidget* resultList() const { return m_list; }
    BEXCheckBox* showAddedBox() const { return m_showAdded; }
    BEXPushButton* refreshButton() const { return m_refresh; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXPushButton* quitButton() const { return m_quit; }
    // Type, MAC, version, address, mask, port.
    std::vector<BEXLineEdit*> detailEdits() const;
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    void sig_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ record, int event, unsigned int generation);

public slots:
    void slot_recvOnlineDeviceInfo(_DEVICE_ONLIVE_INFO_ record, int event, unsigned int generation);
    void slot_Enter();
    void slot_Cancel();
    void slot_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void slot_displayAddDevice(bool checked);
    void slot_refreshDevice();
    void slot_sortColumn(int column);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InsertSorted(QTreeWidgetItem* item);
    void Choose(QTreeWidgetItem* item);
    void ClearRecords();

    std::vector<_DEVICE_ONLIVE_INFO_*> m_records;
    _DEVICE_ONLIVE_INFO_ m_chosen;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::atomic<unsigned int> m_generation{0};
    QHash<QString, QTreeWidgetItem*> m_rows;  // by MAC
    bool m_inOrder = true;  // false once a change moved an address out of the order

    VistaTreeWidget* m_list;
    BEXCheckBox* m_showAdded;
    QGroupBox* m_deviceGroup;
    QGroupBox* m_netGroup;
    BEXLabel* m_labels[6];
    BEXLineEdit* m_edits[6];
    BEXPushButton* m_refresh;
    BEXPushButton* m_ok;
    BEXPushButton* m_quit;
};
