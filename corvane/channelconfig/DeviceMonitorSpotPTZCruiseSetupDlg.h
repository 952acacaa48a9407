// The channel's PTZ cruises: listed from the reply, edited in the cruise dialog and saved as one
// list. A preview drives the camera through a cruise's points on a thread of its own.
#pragma once

#include <QThread>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "layer3_abstract/MyLock.h"

class BEXPushButton;
class CAppPTZCtrl;
class QTreeWidgetItem;
class VistaTreeWidget;
class DeviceMonitorSpotPTZCruiseSetupDlg;

struct _CRUISE_ENTRY_ {
    int index = 0;
    int point_count = 0;
    QString name;
    std::list<_CRUISE_PRESET_POINT_> points;
};

// Sends go-to-preset per point and dwells; it works on its own copy of the points.
class CruiseThread : public QThread
{
public:
    explicit CruiseThread(DeviceMonitorSpotPTZCruiseSetupDlg* page);

protected:
    void run() override;

private:
    DeviceMonitorSpotPTZCruiseSetupDlg* m_page;
    unsigned int m_channel = 0;
    bool m_hasRecord = false;
    std::list<_CRUISE_PRESET_POINT_> m_points;
    std::function<void(CMyEvent&, unsigned int)> m_wait;
};

class DeviceMonitorSpotPTZCruiseSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
    friend class CruiseThread;

public:
    enum : int {
        NAME_MAX_BYTES = 32,
        // Cruises taken from a reply stop here.
        MAX_CRUISES = 1024,
    };
    // One dwell of the preview: waits up to `ms` or until the wake event is signalled.
    using DwellWait = std::function<void(CMyEvent& wake, unsigned int ms)>;

    explicit DeviceMonitorSpotPTZCruiseSetupDlg(QWidget* parent = nullptr);
    ~DeviceMonitorSpotPTZCruiseSetupDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;
    // Starts a preview of the current row, or stops the running one.
    void HanddlePreviewOperate();

    // The dwell of a point in milliseconds: at least one second.
    static unsigned int DwellMilliseconds(int seconds);
    void SetDwellWait(DwellWait wait) { m_dwellWait = std::move(wait); }

    VistaTreeWidget* cruiseList() const { return m_list; }
    BEXPushButton* addButton() const { return m_add; }
    BEXPushButton* modifyButton() const { return m_modify; }
    BEXPushButton* previewButton() const { return m_preview; }
    BEXPushButton* deleteButton() const { return m_delete; }
    const std::vector<std::unique_ptr<_CRUISE_ENTRY_>>& records() const { return m_records; }
    const _CRUISE_ENTRY_* previewed() const { return m_previewed; }
    bool isPreviewing() const { return m_previewing; }
    bool hasPreviewThread() const { return m_thread != nullptr; }

public slots:
    void slot_Enter() override;

protected slots:
    void slot_addCruise();
    void slot_modifyCruise();
    void slot_previewCruise();
    void slot_deleteCruise();
    void slot_itemClicked(QTreeWidgetItem* item, int column);

protected:
    const char* TitleID() const override { return "IDCS_PTZ_CRUISE_LINE_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void StopPreview();
    void ClearRecords();
    static _CRUISE_ENTRY_* RecordOf(const QTreeWidgetItem* row);
    void AppendRow(_CRUISE_ENTRY_* record);
    // The cruise dialog over the channel's presets and the device's limits, for a new cruise or
    // `record`; true with the accepted name and points.
    bool EditCruise(const char* title, const _CRUISE_ENTRY_* record, QString& name,
                    std::list<_CRUISE_PRESET_POINT_>& points);
    void EnableRowButtons(bool on);

    std::vector<std::unique_ptr<_CRUISE_ENTRY_>> m_records;
    XML_DEVICE_INFO::_CRUISE_CONFIG_ m_config;
    // The channel's presets as the reply gave them: a save takes them out of the document.
    XML_DEVICE_INFO::_PRESET_INFO_ m_presets;
    std::atomic<bool> m_previewing{false};
    _CRUISE_ENTRY_* m_previewed = nullptr;
    CruiseThread* m_thread = nullptr;
    CAppPTZCtrl* m_ptz = nullptr;
    CMyEvent m_wake{false, false};
    DwellWait m_dwellWait;
    VistaTreeWidget* m_list = nullptr;
    BEXPushButton* m_add = nullptr;
    BEXPushButton* m_modify = nullptr;
    BEXPushButton* m_preview = nullptr;
    BEXPushButton* m_delete = nullptr;
};
