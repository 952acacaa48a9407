// The channel's encoding: a recorder's main and sub stream in two columns, with the device's
// frame-rate budget and its all-channel rules, or one row per stream of a camera; the recorder's
// main settings can be copied to other channels.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXComboBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class PortLineEdit;

class DeviceMonitorSpotImgQualityDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    // One stream column of the recorder layout: heading, seven rows, 15 widgets.
    struct Column {
        BEXLabel* heading = nullptr;
        BEXLabel* resolutionLabel = nullptr;
        BEXComboBox* resolution = nullptr;
        BEXLabel* frameRateLabel = nullptr;
        BEXComboBox* frameRate = nullptr;
        BEXLabel* bitTypeLabel = nullptr;
        BEXComboBox* bitType = nullptr;
        BEXLabel* qualityLabel = nullptr;
        BEXComboBox* quality = nullptr;
        BEXLabel* bitrateLabel = nullptr;
        BEXComboBox* bitrate = nullptr;
        BEXLabel* kbpsLabel = nullptr;
        PortLineEdit* customBitrate = nullptr;
        BEXLabel* avTypeLabel = nullptr;
        BEXComboBox* avType = nullptr;
        std::vector<QWidget*> widgets() const;
    };
    enum { IPC_RESOLUTION, IPC_FRAME_RATE, IPC_BIT_TYPE, IPC_QUALITY };

    explicit DeviceMonitorSpotImgQualityDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    bool GetMaxRateByRes(int streamKey, int resolutionId, std::list<XML_DEVICE_INFO::_ID_VALUE_>& rates) const;
    void GetQualityMinMaxByRes(int streamKey, int resolutionId, int& min, int& max) const;
    bool AdjustMainFrameRate();
    void ShowOrHiddenSubStream(bool show);

    bool ipcLayout() const { return m_ipcLayout; }
    const Column& mainColumn() const { return m_main; }
    const Column& subColumn() const { return m_sub; }
    BEXPushButton* copyToButton() const { return m_copyToButton; }
    BEXPushButton* applyButton() const { return m_applyButton; }
    DEVICE::MonitorSpotWnd* copyToWindow() const { return m_copyToWindow; }
    int ipcRowCount() const { return int(m_ipcRowCombos.size()); }
    BEXComboBox* ipcCombo(int row, int column) const { return m_ipcRowCombos.at(row)[size_t(column)]; }
    BEXLabel* ipcRowLabel(int row) const { return m_ipcRowLabels[size_t(row)]; }
    BEXLineEdit* ipcCustomBitrateEdit(int row) const { return m_ipcCustomBitrateEdits[size_t(row)]; }
    const std::map<int, QString>& qualityTexts() const { return m_qualityTexts; }

public slots:
    void slot_Enter() override;
    void slot_apply();
    void slot_changeResolution(int nIndex);
    void slot_changeBitType(int nIndex);
    void slot_changeStreamLimit(int nIndex);
    void slot_changeFrameRate(int nIndex);
    void slot_changeSubResolution(int nIndex);
    void slot_changeSubBitType(int nIndex);
    void slot_changeSubStreamLimit(int nIndex);
    void slot_changeSubFrameRate(int nIndex);
    void slot_getAlarmOut();
    void slot_copyTo();
    void slot_changeIpcResolution(int nIndex);
    void slot_changeIpcStreamType(int nIndex);
    void slot_changeIpcQuality(int nIndex);

protected:
    const char* TitleID() const override { return "IDCS_MP_IMAGE_QUALITY_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void Save();
    void showDvrOrIpcCtrl();
    void initialDvrParamer();
    void InitColumn(Column& column, int key, XML_DEVICE_INFO::_STREAM_INFO_& info);
    // Empties a column's lists and hides its custom bitrate.
    void ClearColumn(Column& column);
    void SetBitrateByRes(int streamKey, int resolutionId, BEXComboBox* combo);
    // Rebuilds a column's cap and frame-rate lists for the resolution, keeping their positions.
    void RebuildForResolution(Column& column, int key, int resolutionId);
    void StreamLimit(Column& column, int key, int nIndex);
    bool GetConfigParamer(int channel);
    bool SaveConfigInfo();
    // The bitrate of a stream whose cap choice is the custom entry: false (with the message)
    // when the field is empty; bounded by the resolution's caps otherwise.
    bool CustomBitrate(int key, int resolution, BEXComboBox* caps, BEXLineEdit* edit, int& bitrate);
    void layoutDvr();

    // The camera rows.
    void initIPCWidget();
    void initialIpcParamer();
    bool CreateCtrl();
    void InitialCtrl();
    void InitialQuality(int resolutionId, int bitrateTypeId, XML_DEVICE_INFO::_STREAM_INFO_& stream, BEXComboBox* combo);
    void SetQualityVBR(BEXComboBox* combo);
    void SetQualityCBR(const XML_DEVICE_INFO::_RESOLUTION_INFO_& resolution, BEXComboBox* combo);
    void RefillQuality(int row);
    int RowOf(QObject* sender, int column) const;
    void clearIpcCtrl();
    void adjustIpcPos();

    bool m_ipcLayout = false;
    std::map<int, XML_DEVICE_INFO::_STREAM_INFO_> m_streamInfos;
    int m_vbrTypeId = 1;
    int m_cbrTypeId = 0;
    std::map<int, QString> m_qualityTexts;
    std::map<int, std::vector<BEXComboBox*>> m_ipcRowCombos;
    std::vector<BEXLabel*> m_ipcRowLabels;
    std::vector<BEXLabel*> m_ipcKbpsLabels;
    std::vector<BEXLineEdit*> m_ipcCustomBitrateEdits;

    BEXLabel* m_titleLabel = nullptr;
    QLabel* m_titleLine = nullptr;
    Column m_main;
    Column m_sub;
    BEXLabel* m_ipcHeaderLabels[5] = {};
    BEXPushButton* m_copyToButton = nullptr;
    BEXPushButton* m_applyButton = nullptr;
    DEVICE::MonitorSpotWnd* m_copyToWindow = nullptr;
};
