// The channel's four picture colour values: each slider move goes to the device at once as a live
// colour command; Save writes them into the document; Cancel puts back the values read.
#pragma once

#include <vector>

#include "corvane/channelconfig/DeviceMonitorSpotConfigBaseDlg.h"

class BEXLabel;
class BEXPushButton;
class BEXSlider;

class DeviceMonitorSpotImgSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    struct _STRUCT_VALUE {
        int defaultValue = 128;
        int curValue = 0;
    };
    // Item order of the page: brightness, contrast, saturation, hue.
    enum Item { BRIGHTNESS, CONTRAST, SATURATION, HUE, ITEM_COUNT };

    explicit DeviceMonitorSpotImgSetupDlg(QWidget* parent = nullptr);

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    bool InitialParamer() override;
    void ResetParamer() override;
    QString SetRequestParamer() const;

    BEXSlider* slider(int item) const { return m_sliders[item]; }
    BEXLabel* valueLabel(int item) const { return m_values[item]; }
    BEXPushButton* resetButton() const { return m_reset; }
    const std::vector<_STRUCT_VALUE>& colourValues() const { return m_colourValues; }
    const std::vector<int>& readValues() const { return m_readValues; }

public slots:
    void slot_Enter() override;
    void slot_Cancel() override;
    void slot_getCFgInfo(long dwParam, long lParam) override;
    void slot_brightnessChange(int value);
    void slot_contrastChange(int value);
    void slot_saturationChange(int value);
    void slot_toneChange(int value);
    void slot_btnResetValue();

protected:
    const char* TitleID() const override { return "IDCS_MP_IMAGE_SET"; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void Change(int item, int value);
    // The live command with brightness, contrast, hue, saturation in that order.
    void SendColour(int brightness, int contrast, int saturation, int hue) const;

    std::vector<_STRUCT_VALUE> m_colourValues;
    std::vector<int> m_readValues;
    BEXLabel* m_names[ITEM_COUNT] = {};
    BEXSlider* m_sliders[ITEM_COUNT] = {};
    BEXLabel* m_values[ITEM_COUNT] = {};
    BEXPushButton* m_reset = nullptr;
};
