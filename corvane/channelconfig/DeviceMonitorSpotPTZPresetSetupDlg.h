// The channel's PTZ presets. A fixed set (rename, switch, go to, store the position) or a variable
// list (add, rename, delete, go to); camera commands go out at once, the list with the save.
#pragma once

#include <QHash>

#include <set>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXCheckBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class CAppPTZCtrl;
class CheckBoxHeaderView;
class PTZConfigManageWnd;
class QTreeWidgetItem;
class VistaTreeWidget;

class DeviceMonitorSpotPTZPresetSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    enum Layout { LAYOUT_NONE = 0, LAYOUT_FIXED = 2, LAYOUT_VARIABLE = 3 };
    enum : int {
        VARIABLE_NAME_BYTES = 32,
        // Rows and the preset limit taken from a reply stop here.
        MAX_PRESETS = 1024,
        // Column 0 of a fixed row: whether the operator renamed it, and the name as read.
        ROLE_RENAMED = Qt::UserRole + 1,
        ROLE_READ_NAME = Qt::UserRole + 2,
    };

    explicit DeviceMonitorSpotPTZPresetSetupDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    void adjustPosition() override;
    QString SetRequestParamer() const;

    int layout() const { return m_layout; }
    int presetLimit() const { return m_presetLimit; }
    int nameByteLimit() const { return m_nameByteLimit; }
    VistaTreeWidget* fixedList() const { return m_fixedList; }
    BEXCheckBox* headerBox() const { return m_headerBox; }
    VistaTreeWidget* variableList() const { return m_variableList; }
    PTZConfigManageWnd* ptzPanel() const { return m_ptzPanel; }
    BEXLabel* nameLabel() const { return m_nameLabel; }
    BEXLineEdit* nameEdit() const { return m_nameEdit; }
    BEXPushButton* renameButton() const { return m_rename; }
    BEXPushButton* storeButton() const { return m_store; }
    BEXPushButton* addButton() const { return m_add; }
    BEXPushButton* changeNameButton() const { return m_changeName; }
    BEXPushButton* deleteButton() const { return m_delete; }

public slots:
    void slot_Enter() override;

protected slots:
    void slot_changeTreeItemText();
    void slot_savePosition();
    void slot_addPreset();
    void slot_changePresetName();
    void slot_deletePreset();
    void slot_variablePresetCurrentitemClicked(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void slot_changeHeaderCheckBoxState(bool checked);
    void slot_changeTreeItem(QTreeWidgetItem* item);
    void slot_fixedPresetItemChanged(QTreeWidgetItem* item, int column);
    void slot_fixedPresetDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    const char* TitleID() const override { return "IDCS_PTZ_PRESET_POINT_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void initConnect();
    void initFixedPresetInfo();
    void initVariablePresetInfo();
    void initFixedPresetGeometry();
    void initVariablePresetGeometry();
    void SetFixedPresetInfo(XML_DEVICE_INFO::_PRESET_INFO_& info) const;
    void SetVariablePresetInfo(XML_DEVICE_INFO::_PRESET_INFO_& info) const;
    void updateBtnState();
    // Which rename controls show, by the layout and the read-only flag.
    void ApplyNameRule();
    void DestroyFixedList();
    int NameColumn() const;
    static QTreeWidgetItem* NewRow(int serial, const QString& name, int nameColumn, int preset);

    int m_layout = LAYOUT_NONE;
    int m_presetLimit = 0;
    int m_nameByteLimit = VARIABLE_NAME_BYTES;
    bool m_nameReadOnly = false;
    std::set<int> m_usedPresets;
    QHash<int, int> m_listedNumbers;
    CAppPTZCtrl* m_ptz = nullptr;
    PTZConfigManageWnd* m_ptzPanel = nullptr;
    VistaTreeWidget* m_fixedList = nullptr;
    CheckBoxHeaderView* m_header = nullptr;
    BEXCheckBox* m_headerBox = nullptr;
    BEXLabel* m_nameLabel = nullptr;
    BEXLineEdit* m_nameEdit = nullptr;
    BEXPushButton* m_rename = nullptr;
    BEXPushButton* m_store = nullptr;
    VistaTreeWidget* m_variableList = nullptr;
    BEXPushButton* m_add = nullptr;
    BEXPushButton* m_changeName = nullptr;
    BEXPushButton* m_delete = nullptr;
};
