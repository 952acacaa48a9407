#include "corvane/channelconfig/DeviceMonitorSpotPTZProtocolSetupDlg.h"

#include <QButtonGroup>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using XML_DEVICE_INFO::CXmlParse;

namespace {

// The identifier of the current entry; `read` when the list is empty.
int CurrentID(const QComboBox* list, int read)
{
    return list->count() == 0 ? read : list->currentData().toInt();
}

} // namespace

DeviceMonitorSpotPTZProtocolSetupDlg::DeviceMonitorSpotPTZProtocolSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceMonitorSpotPTZProtocolSetupDlg"));
    initWidget();
    okButton()->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_PTZ_PROTOCOL_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_PTZ_PROTOCOL_ILLUSTRATE"));
    m_body->hide();
}

void DeviceMonitorSpotPTZProtocolSetupDlg::initWidget()
{
    m_group = new QButtonGroup(this);
    m_enable = new BEXRadioButton(Text("IDCS_DEVC_ENABLE_PTZ"), m_body);
    m_disable = new BEXRadioButton(Text("IDCS_DEVC_DISABLE_PTZ"), m_body);
    m_group->addButton(m_enable);
    m_group->addButton(m_disable);
    m_enable->setChecked(true);
    const Qt::Alignment align = Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter;
    m_protocolLabel = new BEXLabel(Text("IDCS_DEVC_PROTOCOL"), m_body);
    m_protocol = new BEXComboBox(m_body);
    m_baudRateLabel = new BEXLabel(Text("IDCS_DEVC_BAUD_RATE"), m_body);
    m_baudRate = new BEXComboBox(m_body);
    m_addressLabel = new BEXLabel(Text("IDCS_DEVC_ADDRESS"), m_body);
    for (BEXLabel* label : {m_protocolLabel, m_baudRateLabel, m_addressLabel})
        label->setAlignment(align);
    m_address = new PortLineEdit(m_body);
    // 0 to 255 with leading zeros, whatever the field's own range.
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")), m_address));
}

void DeviceMonitorSpotPTZProtocolSetupDlg::ResetParamer()
{
    DeviceMonitorSpotConfigBaseDlg::ResetParamer();
}

bool DeviceMonitorSpotPTZProtocolSetupDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    return OpenChannelPage(nodeId, param, "IDCS_DEVC_SET_MP_PTZ_PROTOCOL_S", "IDCS_DEVC_REQUESTING_DATA",
                           [this] { return SetRequestParamer(); });
}

QString DeviceMonitorSpotPTZProtocolSetupDlg::SetRequestParamer() const
{
    CXmlParse request;
    AddEmpty(request, request.AddElement(BeginRequest(request), QStringLiteral("ptz"), QString()),
             {"switch", "address", "protocol", "baudrate"});
    return EndRequest(request);
}

bool DeviceMonitorSpotPTZProtocolSetupDlg::InitialParamer()
{
    XML_DEVICE_INFO::_PTZ_PRO_CONFIG_ info;
    m_document.GetPTZProtocolInfoByChNum(m_channelIndex, info);
    m_readProtocol = info.nProtocolSel;
    m_readBaudRate = info.nBaudrateSel;
    const std::pair<BEXComboBox*, int> lists[] = {{m_protocol, info.nProtocolSel}, {m_baudRate, info.nBaudrateSel}};
    const XML_DEVICE_INFO::IdValueList* choices[] = {&info.listProtocol, &info.listBaudrate};
    for (int n = 0; n < 2; ++n) {
        BEXComboBox* list = lists[n].first;
        list->clear();
        FillList(list, *choices[n]);
        const int row = list->findData(lists[n].second);
        list->setCurrentIndex(row >= 0 ? row : 0);
    }
    const bool hasSwitch = info.strSwitch != CXmlParse::NODE_NOT_EXIST;
    m_enable->setVisible(hasSwitch);
    m_disable->setVisible(hasSwitch);
    // Without a switch the buttons, hidden, stand as on a new page.
    (!hasSwitch || info.strSwitch == QLatin1String("on") ? m_enable : m_disable)->setChecked(true);
    // Shown as the device sent it, also above the range: the save refuses that.
    m_address->setText(QString::number(static_cast<uint32_t>(info.nAddress)));
    HiddenWaitWnd();
    m_body->show();
    return true;
}

void DeviceMonitorSpotPTZProtocolSetupDlg::slot_Enter()
{
    // An emptied field is no address: refused like one out of range.
    bool ok = false;
    const unsigned long address = m_address->text().trimmed().toULong(&ok);
    if (!ok || address >= 256) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_NUM_IN_RANGE"), this);
        return;
    }
    XML_DEVICE_INFO::_PTZ_PRO_CONFIG_ info;
    info.strSwitch = m_enable->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    info.nProtocolSel = CurrentID(m_protocol, m_readProtocol);
    info.nBaudrateSel = CurrentID(m_baudRate, m_readBaudRate);
    info.nAddress = int(address);
    m_document.SetPTZProtocolInfoByChNum(m_channelIndex, info);
    SaveDocument();
}

void DeviceMonitorSpotPTZProtocolSetupDlg::resizeEvent(QResizeEvent* event)
{
    DeviceMonitorSpotConfigBaseDlg::resizeEvent(event);
    m_enable->setGeometry(460, 20, 140, 30);
    m_disable->setGeometry(610, 20, 140, 30);
    const std::pair<BEXLabel*, QWidget*> rows[] = {
        {m_protocolLabel, m_protocol}, {m_baudRateLabel, m_baudRate}, {m_addressLabel, m_address}};
    for (int row = 0; row < 3; ++row) {
        rows[row].first->setGeometry(390, 66 + 50 * row, 120, 30);
        rows[row].second->setGeometry(520, 70 + 50 * row, 150, 26);
    }
    cancelButton()->setGeometry(615, 270, 90, 32);
    okButton()->setGeometry(715, 270, 90, 32);
}
