// The dialog in which one PTZ cruise is created or changed: its name and its ordered points.
#pragma once

#include <QString>

#include <list>

#include "corvane/devicexml/XmlRecords.h"
#include "corvane/live/MonitorSpotPTZSelectPresetDlg.h"
#include "corvane/widgets/CustomFrame.h"

class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class QTreeWidgetItem;
class VistaTreeWidget;

class MonitorSpotPTZCruiseAddDlg : public CustomDialog
{
    Q_OBJECT
public:
    enum { NAME_MAX_CHARS = 32, NAME_MAX_BYTES = 32 };

    explicit MonitorSpotPTZCruiseAddDlg(const QString& title, QWidget* parent = nullptr);
    ~MonitorSpotPTZCruiseAddDlg() override;

    void SetNameReadOnly(bool readOnly);
    void SetCruiseName(QString name);
    void SetDwellTimeSpeedInfo(std::list<XML_DEVICE_INFO::_ID_VALUE_>& dwellTimes, int minSpeed, int maxSpeed);
    void InitialInfo(std::list<XML_DEVICE_INFO::_PRESET_ITEM_> presets, std::list<_CRUISE_PRESET_POINT_>& points);
    void GetCurisePresetInfo(QString& name, std::list<_CRUISE_PRESET_POINT_>& points);

    // The most points the cruise may have; every owner sets it before exec.
    int m_presetMaxNum = 0;

    VistaTreeWidget* PointList() const { return m_list; }
    BEXLineEdit* NameField() const { return m_name; }
    BEXPushButton* AddButton() const { return m_add; }
    BEXPushButton* ModifyButton() const { return m_modify; }
    BEXPushButton* DeleteButton() const { return m_delete; }
    BEXPushButton* OkButton() const { return m_ok; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_addPreset();
    void slot_modifyPreset();
    void slot_deletePreset();
    void slot_Enter();
    void slot_cancel();
    void slot_itemClicked(QTreeWidgetItem* item, int column);

private:
    // Writes the point into the row (column 0 is left to the caller).
    static void FillRow(QTreeWidgetItem* row, const _CRUISE_PRESET_POINT_& point);
    static _CRUISE_PRESET_POINT_ RowPoint(const QTreeWidgetItem* row);
    void AppendRow(const _CRUISE_PRESET_POINT_& point);
    // A selection dialog filled with the presets, dwell times and speeds; true with the point chosen.
    bool Choose(_CRUISE_PRESET_POINT_& point, bool change);

    std::list<XML_DEVICE_INFO::_ID_VALUE_> m_dwellTimes;
    int m_minSpeed = 0;
    int m_maxSpeed = 0;
    std::list<_CRUISE_PRESET_POINT_> m_points;
    std::list<XML_DEVICE_INFO::_PRESET_ITEM_> m_presets;
    QString m_cruiseName;

    BEXLabel* m_nameCaption;
    BEXLineEdit* m_name;
    BEXLabel* m_listCaption;
    VistaTreeWidget* m_list;
    BEXPushButton* m_add;
    BEXPushButton* m_modify;
    BEXPushButton* m_delete;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};
