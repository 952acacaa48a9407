#include "corvane/devconfig/DeviceEmailConfigDlg.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "corvane/devconfig/DevicePageHelpers.h"
#include "corvane/devices/DevicePromptBoxes.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"

using XML_DEVICE_INFO::CXmlParse;

using namespace DevicePage::Layout;

DeviceEmailConfigDlg::DeviceEmailConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent),
      m_server(new BEXLineEdit(m_body)),
      m_port(new PortLineEdit(m_body)),
      m_security(new BEXComboBox(m_body)),
      m_sender(new BEXLineEdit(m_body)),
      m_user(new BEXLineEdit(m_body)),
      m_password(new BEXLineEdit(m_body)),
      m_attachment(new BEXCheckBox(Text("IDCS_SEND_ATTACHEMENT"), m_body)),
      m_authentication(new BEXCheckBox(Text("IDCS_SERVER_AUTHENTICATION"), m_body)),
      m_list(new VistaTreeWidget(m_body)),
      m_add(new BEXPushButton(Text("IDCS_DEVC_ADD"), m_body)),
      m_modify(new BEXPushButton(Text("IDCS_DEVC_MODIFY"), m_body)),
      m_delete(new BEXPushButton(Text("IDCS_DEVC_DELETE"), m_body))
{
    setObjectName(QStringLiteral("DeviceEmailConfigDlg"));
    const char* labels[7] = {"IDCS_STMP_SERVER_ADDR", "IDCS_STMP_SERVE_PORT", "IDCS_SEC_LINK",
                             "IDCS_FROM_EMAIL",       "IDCS_DEVC_USER_NAME",  "IDCS_PASSWORD",
                             "IDCS_EMAIL_RECEIVER_INFO"};
    QWidget* controls[6] = {m_server, m_port, m_security, m_sender, m_user, m_password};
    for (int i = 0; i < 7; ++i) {
        m_labels[i] = new BEXLabel(Text(labels[i]), m_body);
        m_labels[i]->setTextFormat(Qt::PlainText);
        m_labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < 6; ++i) {
        const int y = kTop + i * kRowHeight;
        m_labels[i]->setGeometry(kLabelX, y, kLabelWidth, 28);
        controls[i]->setGeometry(kControlX, y, kControlWidth, 28);
    }
    m_attachment->setGeometry(kControlX, kTop + 6 * kRowHeight, 200, 28);
    m_authentication->setGeometry(kControlX + 210, kTop + 6 * kRowHeight, 250, 28);
    m_labels[6]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_labels[6]->setGeometry(kLabelX, kTop + 7 * kRowHeight, 500, 28);
    m_list->setGeometry(kLabelX, kTop + 7 * kRowHeight + 32, 700, 130);
    m_list->setRootIsDecorated(false);
    const int buttons = kTop + 7 * kRowHeight + 172;
    m_add->setGeometry(kLabelX, buttons, 90, 30);
    m_modify->setGeometry(kLabelX + 110, buttons, 90, 30);
    m_delete->setGeometry(kLabelX + 220, buttons, 90, 30);
    DevicePage::PlaceButtons(m_cancel, m_ok, kLabelX + 500, buttons + 50);
    m_body->setMinimumSize(800, buttons + 90);

    m_server->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([a-zA-Z0-9_/.:=?%&-])+$")), m_server));
    m_password->setEchoMode(QLineEdit::Password);
    setMainTitle(Text("IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_S"));
    setChildTitle(Text("IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_ILLUSTRATE"));
    connect(m_add, &QPushButton::clicked, this, &DeviceEmailConfigDlg::slot_addReceiver);
    connect(m_modify, &QPushButton::clicked, this, &DeviceEmailConfigDlg::slot_modReceiver);
    connect(m_delete, &QPushButton::clicked, this, &DeviceEmailConfigDlg::slot_delReceiver);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &DeviceEmailConfigDlg::updateBtnState);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &DeviceEmailConfigDlg::slot_itemDoubleClicked);
    SetHeader();
    updateBtnState();
    m_body->hide();
}

DeviceEmailConfigDlg::~DeviceEmailConfigDlg() = default;

bool DeviceEmailConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    OpenAndGetConfig(nodeId, param, "IDCS_DEVC_CHANGE_DEVICE_EMAIL_CONFIG_S", SetRequestParamer());
    return true;
}

QString DeviceEmailConfigDlg::SetRequestParamer() const
{
    // The one page whose request carries no common parameters.
    CXmlParse request;
    request.CreateDocument(QStringLiteral("device_config_info"));
    request.AddElement(request.GetRootEment(), QStringLiteral("email_info"), QString());
    const QString text = request.GetXml();
    request.ReleaseDocument();
    return text;
}

void DeviceEmailConfigDlg::ResetCtrlContext()
{
    for (BEXLineEdit* edit : {m_server, static_cast<BEXLineEdit*>(m_port), m_sender, m_user, m_password})
        edit->clear();
    m_security->clear();
    m_attachment->setChecked(false);
    m_authentication->setChecked(false);
    const bool blocked = m_list->blockSignals(true);
    m_list->clear();
    m_list->blockSignals(blocked);
    m_emailInfo = XML_DEVICE_INFO::_EMAIL_INFO_();
    m_nNextReceiverId = 0;
}

void DeviceEmailConfigDlg::SetHeader()
{
    if (m_emailInfo.noname) {
        m_list->setColumnCount(2);
        m_list->setHeaderLabels({Text("IDCS_DEVC_EMAIL_RECEIVER"), Text("IDCS_DEVC_EMAIL_ADDRESS")});
        m_list->setColumnWidth(0, 200);
        m_list->setColumnWidth(1, 490);
    } else {
        m_list->setColumnCount(3);
        m_list->setHeaderLabels(
            {Text("IDCS_DEVC_EMAIL_RECEIVER"), Text("IDCS_DEVC_USER_NAME"), Text("IDCS_DEVC_EMAIL_ADDRESS")});
        m_list->setColumnWidth(0, 150);
        m_list->setColumnWidth(1, 200);
        m_list->setColumnWidth(2, 340);
    }
}

void DeviceEmailConfigDlg::Relabel()
{
    const QString label = Text("IDCS_DEVC_EMAIL_RECEIVER");
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setText(0, label + QString::number(i + 1));
}

namespace {

QTreeWidgetItem* NewRow(int id, int columns)
{
    auto* row = new QTreeWidgetItem;
    row->setData(0, Qt::UserRole, id);
    for (int c = 0; c < columns; ++c)
        row->setTextAlignment(c, Qt::AlignCenter);
    return row;
}

} // namespace

void DeviceEmailConfigDlg::GetConfigInfo()
{
    ResetCtrlContext();
    m_xmlParse.GetEmailInfo(m_emailInfo);
    const bool hasUser = m_emailInfo.username != CXmlParse::NODE_NOT_EXIST;
    m_labels[4]->setVisible(hasUser);
    m_user->setVisible(hasUser);
    DevicePage::SetDeviceMaxLength(m_user, hasUser ? m_emailInfo.username_max_len : 0);
    if (hasUser)
        m_user->setText(m_emailInfo.username);
    m_password->setText(m_emailInfo.password == CXmlParse::NODE_NOT_EXIST ? QString() : m_emailInfo.password);
    DevicePage::SetDeviceMaxLength(m_password, m_emailInfo.password_max_len);
    m_server->setText(m_emailInfo.smtp_addr == CXmlParse::NODE_NOT_EXIST ? QString() : m_emailInfo.smtp_addr);
    DevicePage::SetDeviceMaxLength(m_server, m_emailInfo.smtp_addr_max_len);
    m_port->setRange(m_emailInfo.smtp_port_min, m_emailInfo.smtp_port_max);
    m_port->setText(QString::number(m_emailInfo.smtp_port));
    m_sender->setText(m_emailInfo.from_email == CXmlParse::NODE_NOT_EXIST ? QString() : m_emailInfo.from_email);
    DevicePage::SetDeviceMaxLength(m_sender, m_emailInfo.from_email_max_len);
    const bool hasAttachment = m_emailInfo.attachment != CXmlParse::NODE_NOT_EXIST;
    m_attachment->setVisible(hasAttachment);
    m_attachment->setChecked(hasAttachment && m_emailInfo.attachment == QLatin1String("yes"));
    if (m_emailInfo.authentication == CXmlParse::NODE_NOT_EXIST) {
        m_authentication->hide();
        m_user->setEnabled(true);
        m_password->setEnabled(true);
    } else {
        m_authentication->show();
        const bool on = m_emailInfo.authentication == QLatin1String("yes");
        m_authentication->setChecked(on);
        m_user->setEnabled(on);
        m_password->setEnabled(on);
    }
    const bool hasSecurity = !m_emailInfo.security_list.empty();
    m_labels[2]->setVisible(hasSecurity);
    m_security->setVisible(hasSecurity);
    DevicePage::FillChoices(m_security, m_emailInfo.security_list, m_emailInfo.security_sel);
    SetHeader();
    const int columns = m_list->columnCount();
    {
        const bool blocked = m_list->blockSignals(true);
        for (const auto& entry : m_emailInfo.receivers) {
            QTreeWidgetItem* row = NewRow(entry.first, columns);
            if (!m_emailInfo.noname)
                row->setText(1, entry.second.name);
            row->setText(AddressColumn(), entry.second.email_addr);
            m_list->addTopLevelItem(row);
        }
        m_list->setCurrentItem(nullptr);
        m_list->blockSignals(blocked);
    }
    Relabel();
    if (!m_emailInfo.receivers.empty())
        m_nNextReceiverId = m_emailInfo.receivers.rbegin()->first + 1;
    m_body->show();
    m_server->selectAll();
    m_server->setFocus();
    updateBtnState();
}

void DeviceEmailConfigDlg::updateBtnState()
{
    const bool chosen = HighlightedRow(m_list) != nullptr;
    m_modify->setEnabled(chosen);
    m_delete->setEnabled(chosen);
}

bool DeviceEmailConfigDlg::IsEmailExist(const QString& address) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->text(AddressColumn()) == address)
            return true;
    return false;
}

void DeviceEmailConfigDlg::slot_addReceiver()
{
    if (m_list->topLevelItemCount() >= m_emailInfo.max_count) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_OVER_MAX_NUMBER"), this);
        return;
    }
    QString name;
    QString address;
    {
        DEVICE::EMailBox box(!m_emailInfo.noname, m_emailInfo.name_max_len, m_emailInfo.email_addr_max_len, this);
        box.setTitle(Text("IDCS_EMAIL_ADD"));
        if (box.exec() != QDialog::Accepted)
            return;
        box.GetEmailInfo(name, address);
    }
    if (IsEmailExist(address)) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_EMAIL_IS_EXIST"), this);
        return;
    }
    QTreeWidgetItem* row = NewRow(m_nNextReceiverId++, m_list->columnCount());
    row->setText(0, Text("IDCS_DEVC_EMAIL_RECEIVER") + QString::number(m_list->topLevelItemCount() + 1));
    if (!m_emailInfo.noname)
        row->setText(1, name);
    row->setText(AddressColumn(), address);
    m_list->addTopLevelItem(row);
    m_list->setCurrentItem(row);
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_modReceiver()
{
    modifyReceiver(HighlightedRow(m_list));
}

void DeviceEmailConfigDlg::slot_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    modifyReceiver(item);
}

void DeviceEmailConfigDlg::modifyReceiver(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString oldAddress = item->text(AddressColumn());
    QString name = m_emailInfo.noname ? QString() : item->text(1);
    QString address;
    {
        DEVICE::EMailBox box(!m_emailInfo.noname, m_emailInfo.name_max_len, m_emailInfo.email_addr_max_len, this);
        box.setTitle(Text("IDCS_EMAIL_MODIFY"));
        box.SetEmailInfo(name, oldAddress);
        if (box.exec() != QDialog::Accepted) {
            m_list->setCurrentItem(item);
            updateBtnState();
            return;
        }
        box.GetEmailInfo(name, address);
    }
    if (address != oldAddress && IsEmailExist(address)) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_EMAIL_IS_EXIST"), this);
        return;
    }
    if (!m_emailInfo.noname)
        item->setText(1, name);
    item->setText(AddressColumn(), address);
    m_list->setCurrentItem(item);
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_delReceiver()
{
    QTreeWidgetItem* row = HighlightedRow(m_list);
    if (!row)
        return;
    {
        DEVICE::DeleteBox box(this);
        if (box.exec() != QDialog::Accepted)
            return;
    }
    m_list->setCurrentItem(nullptr);
    delete row;
    m_list->setCurrentItem(nullptr);
    Relabel();
    updateBtnState();
}

void DeviceEmailConfigDlg::slot_Enter()
{
    const QString sender = m_sender->text().trimmed();
    if (m_emailInfo.from_email_max_len > 0 && sender.size() > m_emailInfo.from_email_max_len) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PROMPT_INVALID_EMAIL"), this);
        return;
    }
    auto cut = [](QString text, int limit) {
        DevicePage::CutToDeviceLimit(text, limit);
        return text;
    };
    XML_DEVICE_INFO::_EMAIL_INFO_ record = m_emailInfo;
    record.from_email = sender;
    record.smtp_addr = cut(m_server->text().trimmed(), m_emailInfo.smtp_addr_max_len);
    bool number = false;
    const int port = m_port->text().trimmed().toInt(&number);
    record.smtp_port = number ? port : 0;
    record.security_sel = m_security->count() ? m_security->currentData().toInt() : 0;
    record.attachment = m_attachment->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    record.authentication = m_authentication->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    if (m_emailInfo.username != CXmlParse::NODE_NOT_EXIST)
        record.username = cut(m_user->text().trimmed(), m_emailInfo.username_max_len);
    record.password = cut(m_password->text().trimmed(), m_emailInfo.password_max_len);
    record.receivers.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        XML_DEVICE_INFO::_RECEIVER_INFO_ receiver;
        receiver.id = row->data(0, Qt::UserRole).toInt();
        receiver.email_addr = cut(row->text(AddressColumn()), m_emailInfo.email_addr_max_len);
        receiver.name = m_emailInfo.noname ? QString() : cut(row->text(1), m_emailInfo.name_max_len);
        record.receivers.insert({receiver.id, receiver});
    }
    m_xmlParse.SetEmailInfo(record);
    SaveDocument();
}

void DeviceEmailConfigDlg::slot_Cancel()
{
    // The login is not kept once the page is left.
    m_emailInfo = XML_DEVICE_INFO::_EMAIL_INFO_();
    m_password->clear();
    DeviceBaseDlg::slot_Cancel();
}
