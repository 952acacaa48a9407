#include "corvane/channelconfig/DeviceMonitorSpotImgSetupDlg.h"

#include "corvane/widgets/BEXWidgets.h"

namespace {

const char* const kNames[] = {"IDCS_DEVC_BRIGHTNESS", "IDCS_DEVC_CONTRAST", "IDCS_DEVC_SATURATION", "IDCS_DEVC_CHROMA"};
const char* const kFirstValues[] = {"100", "100", "140", "128"};

} // namespace

DeviceMonitorSpotImgSetupDlg::DeviceMonitorSpotImgSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_colourValues(ITEM_COUNT), m_readValues(ITEM_COUNT, 0)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotImgSetupDlg"));
    for (int item = 0; item < ITEM_COUNT; ++item) {
        m_names[item] = new BEXLabel(Text(kNames[item]), m_body);
        m_names[item]->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
        m_sliders[item] = new BEXSlider(Qt::Horizontal, m_body);
        m_sliders[item]->setRange(0, 100);
        m_sliders[item]->setPageStep(1);
        m_values[item] = new BEXLabel(QString::fromLatin1(kFirstValues[item]), m_body);
    }
    m_reset = new BEXPushButton(Text("IDCS_DEVC_RESTORE_DEFAULT"), m_body);
    connect(m_sliders[BRIGHTNESS], &QSlider::valueChanged, this, &DeviceMonitorSpotImgSetupDlg::slot_brightnessChange);
    connect(m_sliders[CONTRAST], &QSlider::valueChanged, this, &DeviceMonitorSpotImgSetupDlg::slot_contrastChange);
    connect(m_sliders[SATURATION], &QSlider::valueChanged, this, &DeviceMonitorSpotImgSetupDlg::slot_saturationChange);
    connect(m_sliders[HUE], &QSlider::valueChanged, this, &DeviceMonitorSpotImgSetupDlg::slot_toneChange);
    connect(m_reset, &QPushButton::clicked, this, &DeviceMonitorSpotImgSetupDlg::slot_btnResetValue);
    setMainTitle(Text("IDCS_DEVC_SET_MP_FRONT_PARAMETER_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_FRONT_PARAMETER_ILLUSTRATE"));
    okButton()->setText(Text("IDCS_SAVE"));
    m_body->hide();
}

void DeviceMonitorSpotImgSetupDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
    // Nothing of the channel before: its values are neither shown nor put back on Cancel.
    m_colourValues.assign(ITEM_COUNT, _STRUCT_VALUE());
    m_readValues.assign(ITEM_COUNT, 0);
    for (int item = 0; item < ITEM_COUNT; ++item) {
        const QSignalBlocker blocker(m_sliders[item]);
        m_sliders[item]->setRange(0, 100);
        m_sliders[item]->setValue(0);
        m_values[item]->setText(QString::fromLatin1(kFirstValues[item]));
    }
}

QString DeviceMonitorSpotImgSetupDlg::SetRequestParamer() const
{
    XML_DEVICE_INFO::CXmlParse request;
    AddEmpty(request, BeginRequest(request), {"brightness", "contrast", "saturation", "hue"});
    return EndRequest(request);
}

bool DeviceMonitorSpotImgSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_FRONT_PARAMETER_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

bool DeviceMonitorSpotImgSetupDlg::InitialParamer()
{
    XML_DEVICE_INFO::_IMG_INFO_ info;
    m_document.GetImgInfoByChNum(m_channelIndex, info);
    const int defaults[] = {info.brightness_default, info.contrast_default, info.saturation_default, info.hue_default};
    const int maxima[] = {info.brightness_max, info.contrast_max, info.saturation_max, info.hue_max};
    const int values[] = {info.brightness, info.contrast, info.saturation, info.hue};
    for (int item = 0; item < ITEM_COUNT; ++item) {
        // Loading sends nothing: the device already shows these values.
        const QSignalBlocker blocker(m_sliders[item]);
        m_sliders[item]->setRange(0, maxima[item]);
        m_sliders[item]->setValue(values[item]);
        m_values[item]->setText(QString::number(values[item]));
        m_colourValues[size_t(item)].curValue = values[item];
        m_colourValues[size_t(item)].defaultValue = defaults[item];
        m_readValues[size_t(item)] = values[item];
    }
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotImgSetupDlg::SendColour(int brightness, int contrast, int saturation, int hue) const
{
    // Fire and forget: a refused command changes nothing here.
    m_configCtrl->SetChannelColor(m_channelNodeId, brightness, contrast, hue, saturation);
}

void DeviceMonitorSpotImgSetupDlg::Change(int item, int value)
{
    m_values[item]->setText(QString::number(value));
    m_colourValues[size_t(item)].curValue = value;
    SendColour(m_colourValues[BRIGHTNESS].curValue, m_colourValues[CONTRAST].curValue,
               m_colourValues[SATURATION].curValue, m_colourValues[HUE].curValue);
}

void DeviceMonitorSpotImgSetupDlg::slot_brightnessChange(int value) { Change(BRIGHTNESS, value); }
void DeviceMonitorSpotImgSetupDlg::slot_contrastChange(int value) { Change(CONTRAST, value); }
void DeviceMonitorSpotImgSetupDlg::slot_saturationChange(int value) { Change(SATURATION, value); }
void DeviceMonitorSpotImgSetupDlg::slot_toneChange(int value) { Change(HUE, value); }

void DeviceMonitorSpotImgSetupDlg::slot_btnResetValue()
{
    for (int item = 0; item < ITEM_COUNT; ++item) {
        m_sliders[item]->setValue(m_colourValues[size_t(item)].defaultValue);
        m_colourValues[size_t(item)].curValue = m_colourValues[size_t(item)].defaultValue;
    }
    SendColour(m_colourValues[BRIGHTNESS].curValue, m_colourValues[CONTRAST].curValue,
               m_colourValues[SATURATION].curValue, m_colourValues[HUE].curValue);
}

void DeviceMonitorSpotImgSetupDlg::slot_Enter()
{
    m_document.SetImgCurInfoByChNum(m_channelIndex, m_colourValues[BRIGHTNESS].curValue,
                                    m_colourValues[CONTRAST].curValue, m_colourValues[SATURATION].curValue,
                                    m_colourValues[HUE].curValue);
    SaveDocument();
}

void DeviceMonitorSpotImgSetupDlg::slot_getCFgInfo(long dwParam, long lParam)
{
    // The device holds the saved values now: leaving puts nothing back.
    if (dwParam == APP_CONFIG_EVENT::SAVE_CONFIG_OK)
        for (int item = 0; item < ITEM_COUNT; ++item)
            m_readValues[size_t(item)] = m_colourValues[size_t(item)].curValue;
    DeviceMonitorSpotConfigBaseDlg::slot_getCFgInfo(dwParam, lParam);
}

void DeviceMonitorSpotImgSetupDlg::slot_Cancel()
{
    // An opening that loaded nothing sends nothing.
    bool changed = false;
    for (int item = 0; m_loaded && item < ITEM_COUNT; ++item)
        changed = changed || m_colourValues[size_t(item)].curValue != m_readValues[size_t(item)];
    if (changed)
        SendColour(m_readValues[BRIGHTNESS], m_readValues[CONTRAST], m_readValues[SATURATION], m_readValues[HUE]);
    DeviceMonitorSpotConfigBaseDlg::slot_Cancel();
}

void DeviceMonitorSpotImgSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    for (int item = 0; item < ITEM_COUNT; ++item) {
        const int top = 40 + 40 * item;
        m_names[item]->setGeometry(390, top, 95, 20);
        m_sliders[item]->setGeometry(515, top, 200, 20);
        m_values[item]->setGeometry(810, top, 60, 20);
    }
    m_reset->setGeometry(590, 210, 120, 32);
    cancelButton()->setGeometry(645, 310, 90, 32);
    okButton()->setGeometry(755, 310, 90, 32);
}
