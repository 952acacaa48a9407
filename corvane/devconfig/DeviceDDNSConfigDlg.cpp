#include "corvane/devconfig/DeviceDDNSConfigDlg.h"

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

namespace {

// A text the reply carries, or nothing for a missing node.
QString Shown(const QString& text)
{
    return text == CXmlParse::NODE_NOT_EXIST ? QString() : text;
}
} // namespace

DeviceDDNSConfigDlg::DeviceDDNSConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_enable(new BEXCheckBox(Text("IDCS_DEVC_ENABEL_DDNS"), m_body)),
      m_protocol(new BEXComboBox(m_body)),
      m_server(new BEXLineEdit(m_body)),
      m_user(new BEXLineEdit(m_body)),
      m_password(new BEXLineEdit(m_body)),
      m_confirm(new BEXLineEdit(m_body)),
      m_domain(new BEXLineEdit(m_body)),
      m_port(new PortLineEdit(m_body))
{
    setObjectName(QStringLiteral("DeviceDDNSConfigDlg"));
    const char* labels[7] = {"IDCS_DEVC_PROTOCOL_TYPE", "IDCS_DEVC_SERVER_ADDRESS",     "IDCS_DEVC_USER_NAME",
                             "IDCS_DEVC_USER_PSW",      "IDCS_DEVC_CONFIRM_PSW",        "IDCS_DEVC_DEVICE_DOMAIN_NAME",
                             "IDCS_DEVC_SERVER_PORT"};
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = new BEXLabel(Text(labels[i]), m_body);
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_ILLUSTRATE"));
    m_ok->setText(Text("IDCS_SAVE"));
    initGeometry();
    initStyleSheet();
    initConnect();
    m_body->hide();
}

DeviceDDNSConfigDlg::~DeviceDDNSConfigDlg() = default;

void DeviceDDNSConfigDlg::initGeometry()
{
    m_enable->setGeometry(kControlX, kTop, kControlWidth, 28);
    QWidget* controls[7] = {m_protocol, m_server, m_user, m_password, m_confirm, m_domain, m_port};
    for (int i = 0; i < 7; ++i) {
        const int y = kTop + (i + 1) * kRowHeight;
        m_labels[i]->setGeometry(kLabelX, y, kLabelWidth, 28);
        controls[i]->setGeometry(kControlX, y, kControlWidth, 28);
    }
    DevicePage::PlaceButtons(m_cancel, m_ok, kControlX, kTop + 8 * kRowHeight + 10);
}

void DeviceDDNSConfigDlg::initStyleSheet()
{
    m_password->setEchoMode(QLineEdit::Password);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(32);
    m_confirm->setMaxLength(32);
}

void DeviceDDNSConfigDlg::initConnect()
{
    connect(m_enable, &QCheckBox::toggled, this, &DeviceDDNSConfigDlg::slot_changeUseDDNS);
    connect(m_protocol, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &DeviceDDNSConfigDlg::slot_selectProtocol);
}

bool DeviceDDNSConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_DEVC_CHANGE_DEVICE_DDNS_CONFIG_S", SetRequestParamer());
    return true;
}

QString DeviceDDNSConfigDlg::SetRequestParamer() const
{
    return DevicePage::RequestText({QStringLiteral("ddns")});
}

void DeviceDDNSConfigDlg::clearTexts()
{
    m_user->clear();
    m_confirm->clear();
    m_domain->clear();
    m_password->clear();
    m_server->clear();
}

void DeviceDDNSConfigDlg::GetConfigInfo()
{
    m_enable->blockSignals(true);
    m_enable->setChecked(false);
    m_enable->blockSignals(false);
    clearTexts();
    m_protocol->clear();
    // Nothing of the previous device survives into this one: the fields start enabled, as on a
    // new page, and a protocol that the reply does not list changes no state.
    for (QWidget* w : std::initializer_list<QWidget*>{m_enable, m_protocol, m_server, m_user, m_password, m_confirm,
                                                      m_domain, m_port})
        w->setEnabled(true);
    m_info = XML_DEVICE_INFO::_DDNS_INFO_();
    const bool hasDdns = m_xmlParse.GetDDNSInfo(m_info);
    m_enable->blockSignals(true);
    m_enable->setChecked(m_info.enable);
    m_enable->blockSignals(false);
    for (const XML_DEVICE_INFO::_DDNS_PROTOCOL_INFO_& p : m_info.protocols)
        m_protocol->addItem(p.name, p.id);
    const int selected = m_protocol->findData(m_info.protocol_sel);
    if (selected >= 0)
        m_protocol->setCurrentIndex(selected);
    const bool hasServer = m_info.server_addr != CXmlParse::NODE_NOT_EXIST;
    m_labels[1]->setVisible(hasServer);
    m_server->setVisible(hasServer);
    if (hasServer)
        m_server->setText(m_info.server_addr);
    m_labels[6]->setVisible(m_info.server_port_present);
    m_port->setVisible(m_info.server_port_present);
    if (m_info.server_port_present) {
        m_port->setRange(m_info.server_port_min, m_info.server_port_max);
        m_port->setText(QString::number(static_cast<unsigned int>(m_info.server_port)));
    } else {
        m_port->setRange(0, 1);
        m_port->setText(QStringLiteral("0"));
    }
    // Each limit is this device's (none without one) before the text is set, so that no
    // earlier limit cuts it.
    DevicePage::SetDeviceMaxLength(m_user, m_info.username_max_len);
    m_user->setText(Shown(m_info.username));
    for (BEXLineEdit* edit : {m_password, m_confirm}) {
        DevicePage::SetDeviceMaxLength(edit, m_info.password_max_len);
        edit->setText(Shown(m_info.password));
    }
    DevicePage::SetDeviceMaxLength(m_domain, m_info.domain_max_len);
    m_domain->setText(Shown(m_info.domain));
    if (m_info.enable) {
        m_protocol->setEnabled(true);
        EnableCtrl();
    } else {
        slot_changeUseDDNS(m_enable->isChecked());
    }
    // A device without DDNS shows nothing to edit.
    m_enable->setEnabled(hasDdns);
    if (!hasDdns)
        for (QWidget* w : std::initializer_list<QWidget*>{m_protocol, m_server, m_user, m_password, m_confirm,
                                                          m_domain, m_port})
            w->setEnabled(false);
    m_body->show();
}

void DeviceDDNSConfigDlg::EnableCtrl()
{
    const int id = m_protocol->currentData().toInt();
    if (m_protocol->currentIndex() < 0)
        return;
    for (const XML_DEVICE_INFO::_DDNS_PROTOCOL_INFO_& p : m_info.protocols) {
        if (p.id != id)
            continue;
        m_server->setEnabled(p.support_serveraddr);
        m_user->setEnabled(p.support_username);
        m_password->setEnabled(p.support_password);
        m_confirm->setEnabled(p.support_password);
        m_domain->setEnabled(p.support_domain);
        m_port->setEnabled(p.support_serverport);
    }
}

void DeviceDDNSConfigDlg::slot_changeUseDDNS(bool state)
{
    m_protocol->setEnabled(state);
    EnableCtrl();
    if (!state)
        for (QWidget* w : std::initializer_list<QWidget*>{m_server, m_user, m_password, m_confirm, m_domain})
            w->setEnabled(false);
}

void DeviceDDNSConfigDlg::slot_selectProtocol(int)
{
    clearTexts();
    EnableCtrl();
}

void DeviceDDNSConfigDlg::slot_Enter()
{
    const QString password = m_password->text().trimmed();
    if (password != m_confirm->text().trimmed()) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PASSWORD_NOT_SAME"), this);
        return;
    }
    m_info.enable = m_enable->isChecked();
    m_info.protocol_sel = m_protocol->count() ? m_protocol->currentData().toInt() : 0;
    auto cut = [](QString text, int limit) {
        DevicePage::CutToDeviceLimit(text, limit);
        return text;
    };
    m_info.password = cut(password, m_info.password_max_len);
    m_info.username = cut(m_user->text().trimmed(), m_info.username_max_len);
    m_info.server_addr = cut(m_server->text().trimmed(), m_info.server_addr_max_len);
    m_info.domain = cut(m_domain->text().trimmed(), m_info.domain_max_len);
    bool number = false;
    const unsigned int port = m_port->text().trimmed().toUInt(&number);
    m_info.server_port = number ? static_cast<int>(port) : 0;
    m_xmlParse.SetDDNSInfo(m_info);
    SaveDocument();
}
