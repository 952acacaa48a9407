#include "corvane/devconfig/DeviceModifyNetworkConfigDlg.h"

#include <QButtonGroup>
#include <QResizeEvent>

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using namespace DevicePage::Layout;

namespace {

// Every part of the address typed.
bool Complete(const MyIpAddrEdit* edit)
{
    for (int part = 0; part < 4; ++part)
        if (edit->getIpPartLineEdit(static_cast<MyIpPartLineEdit::IpPartType>(part))->text().trimmed().isEmpty())
            return false;
    return true;
}

// A port of 1 to 65535, within the device's range when the reply gives one.
bool PortFits(const QString& text, int low, int high)
{
    bool number = false;
    const int port = text.trimmed().toInt(&number);
    if (!number || port < 1 || port > 65535)
        return false;
    return high <= 0 || (port >= low && port <= high);
}
} // namespace

DeviceModifyNetworkConfigDlg::DeviceModifyNetworkConfigDlg(QWidget* parent) : DeviceBaseDlg(parent)
{
    setObjectName(QStringLiteral("DeviceModifyNetworkConfigDlg"));
    initWidget();
    initConnect();
    setMainTitle(Text("IDCS_DEVC_DEVICE_NET_CONFIG"));
    setChildTitle(Text("IDCS_DEVC_DEVICE_NET_CONFIG_ILLUSTRATE"));
    m_body->hide();
}

DeviceModifyNetworkConfigDlg::~DeviceModifyNetworkConfigDlg() = default;

void DeviceModifyNetworkConfigDlg::initWidget()
{
    const char* labels[7] = {"IDCS_HTTP_PORT",   "IDCS_SERVER_PORT",         "IDCS_NETWORK_ADDRESS",
                             "IDCS_SUBNET_MASK", "IDCS_GATEWAY",             "IDCS_FIRST_DOMAIN_SERVER",
                             "IDCS_SECOND_DOMAIN_SERVER"};
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = new BEXLabel(Text(labels[i]), m_body);
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_httpPort = new PortLineEdit(m_body);
    m_serverPort = new PortLineEdit(m_body);
    m_static = new BEXRadioButton(Text("IDCS_STATIC_ADDRESS"), m_body);
    m_auto = new BEXRadioButton(Text("IDCS_AUTO_GET_ADDRESS"), m_body);
    m_mode = new QButtonGroup(this);
    m_mode->addButton(m_static, 0);
    m_mode->addButton(m_auto, 1);
    m_static->setChecked(true);
    for (MyIpAddrEdit*& edit : m_addresses)
        edit = new MyIpAddrEdit(m_body);
    m_ok->setText(Text("IDCS_SAVE"));
}

void DeviceModifyNetworkConfigDlg::initConnect()
{
    connect(m_mode, &QButtonGroup::idClicked, this,
            &DeviceModifyNetworkConfigDlg::slot_radioClicked);
}

void DeviceModifyNetworkConfigDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    auto place = [&](int row, QWidget* label, QWidget* control) {
        const int y = kTop + row * kRowHeight;
        if (label)
            label->setGeometry(kLabelX, y, kLabelWidth, 28);
        control->setGeometry(kControlX, y, kControlWidth, 28);
    };
    place(0, m_labels[0], m_httpPort);
    place(1, m_labels[1], m_serverPort);
    const int modeY = kTop + 2 * kRowHeight;
    m_static->setGeometry(kControlX, modeY, 200, 28);
    m_auto->setGeometry(kControlX + 210, modeY, 220, 28);
    for (int i = 0; i < 5; ++i)
        place(3 + i, m_labels[2 + i], m_addresses[i]);
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 8 * kRowHeight + 10);
}

bool DeviceModifyNetworkConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_DEVC_DEVICE_NET_CONFIG", SetRequestParamer());
    return true;
}

QString DeviceModifyNetworkConfigDlg::SetRequestParamer() const
{
    XML_DEVICE_INFO::CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.SetCommonParamer();
    QDomElement network = request.AddElement(request.GetRootEment(), QStringLiteral("network"), QString());
    for (const char* name : {"http_port", "server_port", "addr_info", "dns1", "dns2"})
        request.AddElement(network, QString::fromLatin1(name), QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void DeviceModifyNetworkConfigDlg::GetConfigInfo()
{
    m_httpPort->clear();
    m_serverPort->clear();
    m_mode->setExclusive(false);
    m_static->setChecked(false);
    m_auto->setChecked(false);
    m_mode->setExclusive(true);
    for (MyIpAddrEdit* edit : m_addresses)
        edit->setText(QString());
    XML_DEVICE_INFO::_NETWORK_INFO_ info;
    m_xmlParse.GetNetWorkInfo(info);
    m_httpMin = info.http_port_min;
    m_httpMax = info.http_port_max;
    m_serverMin = info.server_port_min;
    m_serverMax = info.server_port_max;
    m_httpPort->setText(QString::number(static_cast<unsigned int>(info.http_port)));
    m_httpPort->selectAll();
    m_httpPort->setFocus();
    m_serverPort->setText(QString::number(static_cast<unsigned int>(info.server_port)));
    (info.dhcp ? m_auto : m_static)->setChecked(true);
    for (MyIpAddrEdit* edit : m_addresses)
        edit->setEnabled(!info.dhcp);
    const QString values[5] = {info.ipaddr, info.submask, info.gateway, info.dns1, info.dns2};
    for (int i = 0; i < 5; ++i)
        m_addresses[i]->setText(values[i]);
    m_body->show();
}

void DeviceModifyNetworkConfigDlg::slot_radioClicked(int id)
{
    if (id != 0 && id != 1)
        return;
    for (MyIpAddrEdit* edit : m_addresses)
        edit->setEnabled(id == 0);
}

bool DeviceModifyNetworkConfigDlg::CheckValues()
{
    if (!PortFits(m_httpPort->text(), m_httpMin, m_httpMax) ||
        !PortFits(m_serverPort->text(), m_serverMin, m_serverMax)) {
        Zanth_MessageBox::Error(Text("IDCS_INVALID_PORT"), this);
        return false;
    }
    if (m_static->isChecked()) {
        bool valid = m_addresses[0]->text() != QLatin1String("0.0.0.0");
        for (const MyIpAddrEdit* edit : m_addresses)
            valid = valid && Complete(edit);
        if (!valid) {
            Zanth_MessageBox::Error(Text("IDCS_IPADDRESS_NAME_INVALID"), this);
            return false;
        }
    }
    return true;
}

void DeviceModifyNetworkConfigDlg::slot_Enter()
{
    if (Zanth_MessageBox::Choice(Text("IDCS_DEVC_PROMPT_SAVE_DEVICE_NET_CONFIG"), this) != 1)
        return;
    if (!CheckValues())
        return;
    XML_DEVICE_INFO::_NETWORK_INFO_ info;
    info.http_port = m_httpPort->text().trimmed().toInt();
    info.server_port = m_serverPort->text().trimmed().toInt();
    info.dhcp = m_auto->isChecked();
    info.ipaddr = m_addresses[0]->text().trimmed();
    info.submask = m_addresses[1]->text().trimmed();
    info.gateway = m_addresses[2]->text().trimmed();
    info.dns1 = m_addresses[3]->text().trimmed();
    info.dns2 = m_addresses[4]->text().trimmed();
    m_xmlParse.SetNetWorkInfo(info);
    SaveDocument();
}
