#include "corvane/devices/DeviceFieldPages.h"

#include "corvane/Database/UpdateRSUCfg.h"
#include "corvane/config/CfgItemCHStreamSet.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devices/DeviceTexts.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QRegularExpressionValidator>
#include <QTreeView>

#include <arpa/inet.h>

using DEVICE::Text;

namespace {

const unsigned int kDevicePage = 0x102024;

CLocalNode* Device(COneNodeIterator& it)
{
    CLocalNode* node = it.GetNode();
    return node && CTypeCheck::IsPU_s(node->GetNodeType()) ? node : nullptr;
}

QString NameOf(CLocalNode* node)
{
    char buffer[64] = {};
    node->GetNodeName(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

QString FirstAddress(CLocalNode* node, int size = 64)
{
    QByteArray first(size, '\0');
    QByteArray second(size, '\0');
    node->GetConnectIP(first.data(), size, second.data(), size);
    return QString::fromUtf8(first.constData());
}

QString UserOf(CLocalNode* node)
{
    char buffer[64] = {};
    node->GetUserName(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

unsigned short PortOf(CLocalNode* node)
{
    unsigned short port = 0;
    node->GetPort(port);
    return port;
}

BEXLabel* RightLabel(const char* key, QWidget* parent)
{
    auto* label = new BEXLabel(Text(key), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

BEXLabel* HintLabel(const QString& text, QWidget* parent)
{
    auto* label = new BEXLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

BEXLineEdit* Edit(int maxLength, QWidget* parent, bool password = false)
{
    auto* edit = new BEXLineEdit(parent);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

// ---- DeviceFieldPage

DeviceFieldPage::DeviceFieldPage(const char* mainTitle, const char* childTitle, QWidget* parent)
    : TitleLineViewBase(parent)
{
    setMainTitle(Text(mainTitle));
    setChildTitle(Text(childTitle));
    body()->setMinimumSize(1024, 152);
}

bool DeviceFieldPage::SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param)
{
    TitleLineViewBase::SetExeParam(nodeID, param);
    m_nodeID = nodeID;
    COneNodeIterator it(nodeID);
    CLocalNode* node = it.GetNode();
    Load(node);
    if (m_forDevice && !(node && CTypeCheck::IsPU_s(node->GetNodeType()))) {
        Refuse("IDCS_PROMPT_DEVICE_NOT_EXIST");
        slot_Cancel();
    }
    return true;
}

void DeviceFieldPage::SetRow(BEXLabel* label, QWidget* field, QWidget* hint)
{
    m_label = label;
    m_field = field;
    m_hint = hint;
}

void DeviceFieldPage::SetTitleName(const char* key, const QString& name)
{
    setMainTitle(Text(key).arg(name));
}

void DeviceFieldPage::Refuse(const char* key)
{
    Zanth_MessageBox::Error(Text(key), this);
}

bool DEVICE::CommitPack(CFuncPageWorkLayerWidget* page, const std::function<bool(CConfigPack&)>& edit,
                        const char* waitKey)
{
    page->CreateConfigPack();
    if (!edit(*page->configPack())) {
        page->ReleaseConfigPack();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), page);
        return false;
    }
    page->ShowWaitWnd(Text(waitKey));
    if (page->SaveConfig() == 0) {
        page->ReleaseConfigPack();
        page->HiddenWaitWnd();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), page);
        return false;
    }
    return true;
}

void DEVICE::SelectChoice(BEXComboBoxTree* box, const QModelIndex& index)
{
    if (!index.isValid()) {
        box->setCurrentIndex(-1);
        box->treeView()->setCurrentIndex(QModelIndex());
        return;
    }
    box->setRootModelIndex(index.parent());
    box->setCurrentIndex(index.row());
    box->setRootModelIndex(QModelIndex());
    box->treeView()->setCurrentIndex(index);
}

bool DeviceFieldPage::Commit(const std::function<bool(CConfigPack&)>& edit, const char* waitKey, bool reLogin)
{
    if (!DEVICE::CommitPack(this, edit, waitKey))
        return false;
    if (reLogin)
        CUpdateRSUCfg::ReLogin(m_nodeID);
    return true;
}

void DeviceFieldPage::OpenDevicePage()
{
    CFunPageShortcutManager::Instance()->ExecuteShortcut(kDevicePage, m_nodeID, _tagFunc_Page_Jump_Param());
}

void DeviceFieldPage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    if (m_label)
        m_label->setGeometry(0, 36, 210, 30);
    if (m_field)
        m_field->setGeometry(220, 40, 180, 26);
    if (m_hint)
        m_hint->setGeometry(410, 36, 200, 30);
    cancelButton()->setGeometry(430, m_buttonY, 90, 32);
    okButton()->setGeometry(560, m_buttonY, 90, 32);
}

// ---- name

DeviceModifyNameDlg::DeviceModifyNameDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_NAME_S", "IDCS_CHANGE_DEVICE_NAME_ILLUSTRATE", parent)
    , m_edit(Edit(60, body()))
{
    setObjectName(QStringLiteral("DeviceModifyNameDlg"));
    m_forDevice = true;
    SetRow(RightLabel("IDCS_NEW_NAME", body()), m_edit, HintLabel(Text("IDCS_NAME_INFO"), body()));
}

void DeviceModifyNameDlg::Load(CLocalNode*)
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    // A device gone meanwhile shows nothing of the one opened before.
    m_name = device ? NameOf(device) : QString();
    m_edit->setText(m_name);
    m_edit->selectAll();
    m_edit->setFocus();
    SetTitleName("IDCS_CHANGE_DEVICE_NAME_S", m_name);
}

void DeviceModifyNameDlg::slot_Enter()
{
    QString name = m_edit->text().trimmed();
    if (name.isEmpty())
        return Refuse("IDCS_PROMPT_NAME_EMPTY");
    CAppHelper::StringCutBytesByUTF8(name, 60);
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    const QString folded = name.toCaseFolded();
    if (NameOf(device).toCaseFolded() == folded)
        return Refuse("IDCS_PROMPT_NAME_EXIST");
    CPUIterator all;
    while (CLocalNode* other = all.GetNext())
        if (other->GetNodeID() != m_nodeID && NameOf(other).toCaseFolded() == folded)
            return Refuse("IDCS_PROMPT_NAME_EXIST");
    m_name = name;
    const QByteArray utf8 = name.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevName(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATA_DATA", false);
}

// ---- password

DeviceModifyPassword::DeviceModifyPassword(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_PSW", "IDCS_CHANGE_DEVICE_PSW_ILLUSTRATE", parent)
    , m_edit(Edit(32, body(), true))
    , m_confirmLabel(RightLabel("IDCS_CONFIRM_PASSWORD", body()))
    , m_confirm(Edit(32, body(), true))
{
    setObjectName(QStringLiteral("DeviceModifyPassword"));
    m_forDevice = true;
    SetRow(RightLabel("IDCS_PASSWORD", body()), m_edit, HintLabel(Text("IDCS_PASSWORD_INFO").arg(32), body()));
    m_buttonY = 155;
    body()->setMinimumSize(1024, 187);
}

void DeviceModifyPassword::Load(CLocalNode* node)
{
    SetTitleName("IDCS_CHANGE_DEVICE_PSW", node ? NameOf(node) : QString());
    m_edit->clear();
    m_confirm->clear();
    m_edit->setFocus();
}

void DeviceModifyPassword::hideEvent(QHideEvent* event)
{
    m_edit->clear();
    m_confirm->clear();
    DeviceFieldPage::hideEvent(event);
}

void DeviceModifyPassword::slot_Enter()
{
    QString password = m_edit->text();
    QString confirm = m_confirm->text();
    CAppHelper::StringCutBytesByUTF8(password, 32);
    CAppHelper::StringCutBytesByUTF8(confirm, 32);
    if (password != confirm)
        return Refuse("IDCS_PASSWORD_NOT_SAME");
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    char current[64] = {};
    device->GetPassword(current, sizeof current);
    const bool same = QString::fromUtf8(current) == password;
    std::fill(std::begin(current), std::end(current), '\0');
    if (same)
        return OpenDevicePage();
    // The edits keep the password until the write succeeded, so a failed one can be tried again.
    QByteArray utf8 = password.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevLoginUserpwd(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATING_PSW", true);
    utf8.fill('\0');
}

void DeviceModifyPassword::slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam)
{
    if (LastSaveSucceeded()) {
        m_edit->clear();
        m_confirm->clear();
    }
    DeviceFieldPage::slot_OnSaveResult(dwLeftParam, dwRightParam);
}

void DeviceModifyPassword::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    m_confirmLabel->setGeometry(0, 71, 210, 30);
    m_confirm->setGeometry(220, 75, 180, 26);
}

// ---- address

DeviceModifyAddressDlg::DeviceModifyAddressDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_ADDRESS_S", "IDCS_CHANGE_DEVICE_ADDRESS_ILLUSTRATE", parent)
    , m_ip(new MyIpAddrEdit(body()))
    , m_domain(Edit(0, body()))
    , m_domainBox(new BEXCheckBox(Text("IDCS_DOMAIN"), body()))
{
    setObjectName(QStringLiteral("DeviceModifyAddressDlg"));
    m_forDevice = true;
    SetRow(RightLabel("IDCS_DEVC_IP_ADDRESS", body()), m_ip, m_domainBox);
    connect(m_domainBox, &QCheckBox::toggled, this, &DeviceModifyAddressDlg::slot_changeIpDns);
    slot_changeIpDns(false);
}

void DeviceModifyAddressDlg::slot_changeIpDns(bool domain)
{
    m_label->setText(Text(domain ? "IDCS_DOMAIN" : "IDCS_DEVC_IP_ADDRESS"));
    m_domain->setVisible(domain);
    m_ip->setVisible(!domain);
    domain ? m_domain->setFocus() : m_ip->setFocus();
}

void DeviceModifyAddressDlg::Load(CLocalNode*)
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    // Both editors start empty: the form the device does not use keeps nothing of an earlier one.
    m_ip->setText(QString());
    m_domain->clear();
    m_domainText.clear();
    const QString address = device ? FirstAddress(device) : QString();
    if (!device || inet_addr(address.toLatin1().constData()) != INADDR_NONE) {
        m_ip->setText(address);
        m_domainBox->setChecked(false);
        slot_changeIpDns(false);
    } else {
        m_domainText = address;
        m_domain->setText(address);
        m_domain->selectAll();
        m_domainBox->setChecked(true);
        slot_changeIpDns(true);
    }
    SetTitleName("IDCS_CHANGE_DEVICE_ADDRESS_S", device ? NameOf(device) : QString());
}

void DeviceModifyAddressDlg::slot_Enter()
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    QString address;
    if (m_domainBox->isChecked()) {
        address = m_domain->text().trimmed();
        if (address.isEmpty())
            return Refuse("IDCS_DOMAIN_NAME_NOT_EMPTY");
        if (address.size() > 60)
            return Refuse("IDCS_INVALID_DOMAIN");
        m_domainText = address;
    } else {
        address = m_ip->text().trimmed();
        // An untouched editor, or a stored text it refused, reads 0.0.0.0.
        if (address.isEmpty() || address == QLatin1String("0.0.0.0"))
            return Refuse("IDCS_IPADDRESS_NAME_INVALID");
    }
    if (FirstAddress(device) == address)
        return OpenDevicePage();
    const QByteArray utf8 = address.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevIp(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATA_DATA", true);
}

void DeviceModifyAddressDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    m_domain->setGeometry(m_ip->geometry());
}

// ---- port

DeviceModifyPortDlg::DeviceModifyPortDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_PORT_S", "IDCS_CHANGE_DEVICE_PORT_ILLUSTRATE", parent)
    , m_edit(new PortLineEdit(body()))
{
    setObjectName(QStringLiteral("DeviceModifyPortDlg"));
    m_forDevice = true;
    SetRow(RightLabel("IDCS_NEW_PORT", body()), m_edit, HintLabel(Text("IDCS_PORT_INFO"), body()));
}

void DeviceModifyPortDlg::Load(CLocalNode*)
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    m_port = device ? PortOf(device) : 0;
    m_edit->setText(device ? QString::number(m_port) : QString());
    m_edit->selectAll();
    m_edit->setFocus();
    SetTitleName("IDCS_CHANGE_DEVICE_PORT_S", device ? NameOf(device) : QString());
}

void DeviceModifyPortDlg::slot_Enter()
{
    const int port = m_edit->text().trimmed().toInt();
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    if (PortOf(device) == port)
        return OpenDevicePage();
    if (port < 11 || port > 65534)
        return Refuse("IDCS_INVALID_PORT");
    m_port = port;
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevPort(pack, m_nodeID, static_cast<unsigned short>(port)); },
           "IDCS_UPDATA_DATA", true);
}

// ---- user name

DeviceModifyUserNameDlg::DeviceModifyUserNameDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_USER_NAME_S", "IDCS_CHANGE_DEVICE_USER_NAME_ILLUSTRATE", parent)
    , m_edit(Edit(60, body()))
{
    setObjectName(QStringLiteral("DeviceModifyUserNameDlg"));
    m_forDevice = true;
    SetRow(RightLabel("IDCS_ADD_USER_NAME", body()), m_edit, HintLabel(Text("IDCS_USER_NAME_INFO"), body()));
}

void DeviceModifyUserNameDlg::Load(CLocalNode*)
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    m_user = device ? UserOf(device) : QString();
    m_edit->setText(m_user);
    m_edit->selectAll();
    m_edit->setFocus();
    SetTitleName("IDCS_CHANGE_DEVICE_USER_NAME_S", m_user);
}

void DeviceModifyUserNameDlg::slot_Enter()
{
    QString user = m_edit->text().trimmed();
    if (user.isEmpty())
        return Refuse("IDCS_USER_NAME_EMPTY");
    CAppHelper::StringCutBytesByUTF8(user, 60);
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    if (UserOf(device) == user)
        return OpenDevicePage();
    m_user = user;
    const QByteArray utf8 = user.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevLoginUsername(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATA_DATA", true);
}

// ---- upload bandwidth

DeviceModifyStreamDlg::DeviceModifyStreamDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH_S", "IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH_ILLUSTRATE", parent)
    , m_box(new BEXCheckBox(Text("IDCS_UPLOAD_BANDWIDTH_MORE_THAN"), body()))
{
    setObjectName(QStringLiteral("DeviceModifyStreamDlg"));
    m_forDevice = true;
    connect(m_box, &QCheckBox::toggled, this, &DeviceModifyStreamDlg::slot_changeLimit);
}

void DeviceModifyStreamDlg::slot_changeLimit(bool) {}

void DeviceModifyStreamDlg::Load(CLocalNode* node)
{
    SetTitleName("IDCS_CHANGE_DEVICE_UPLOAD_BANDWIDTH_S", node ? NameOf(node) : QString());
    CCfgItem_CHStreamSet::CIterator it(m_nodeID);
    // No entry means no limit.
    m_box->setChecked(it.HasNext() ? it.GetNext().second == 0 : true);
}

void DeviceModifyStreamDlg::slot_Enter()
{
    COneNodeIterator it(m_nodeID);
    if (!Device(it))
        return;
    uint32_t limit = 0;
    if (!m_box->isChecked()) {
        CDevCHIterator channels(m_nodeID);
        CLocalNode* first = channels.GetNext();
        limit = first && first->GetChStreamCount() >= 3 ? 3 : 2;
    }
    const uint32_t record[2] = {m_nodeID, limit};
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = 0x2000A;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_MODIFY;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(record), int(sizeof record));
    CLocalConfigManager::Instance()->Update(&pack);
    OpenDevicePage();
}

void DeviceModifyStreamDlg::resizeEvent(QResizeEvent* event)
{
    DeviceFieldPage::resizeEvent(event);
    m_box->setGeometry(200, 40, 400, 30);
}

// ---- device number

DeviceModifyDevNumDlg::DeviceModifyDevNumDlg(QWidget* parent)
    : DeviceFieldPage("IDCS_CHANGE_DEVICE_NUMBER_S", "IDCS_CHANGE_DEVICE_NUMBER_ILLUSTRATE", parent)
    , m_edit(Edit(0, body()))
{
    setObjectName(QStringLiteral("DeviceModifyDevNumDlg"));
    m_forDevice = true;
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([0-9])+$")), m_edit));
    SetRow(RightLabel("IDCS_DEVICE_NUMBER", body()), m_edit, nullptr);
    connect(m_edit, &QLineEdit::textChanged, this, &DeviceModifyDevNumDlg::slot_checkDevNumber);
}

void DeviceModifyDevNumDlg::slot_checkDevNumber(QString text)
{
    DEVICE::KeepNumberIn32Bits(m_edit, text);
}

void DeviceModifyDevNumDlg::Load(CLocalNode*)
{
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    SetTitleName("IDCS_CHANGE_DEVICE_NUMBER_S", device ? NameOf(device) : QString());
    m_edit->setText(device ? FirstAddress(device, 256) : QString());
    m_edit->setFocus();
}

void DeviceModifyDevNumDlg::slot_Enter()
{
    const QString typed = m_edit->text().trimmed();
    if (typed.isEmpty())
        return Refuse("IDCS_DEVC_DEVICE_NUMBER_NOT_NULL");
    const QString number = QString::number(typed.toUInt());
    COneNodeIterator it(m_nodeID);
    CLocalNode* device = Device(it);
    if (!device)
        return;
    if (FirstAddress(device, 256) == number)
        return slot_Cancel();
    CPUIterator all;
    while (CLocalNode* other = all.GetNext())
        if (other->GetNodeID() != m_nodeID && PortOf(other) == 0 && FirstAddress(other, 256) == number)
            return Refuse("IDCS_PROMPT_DEVICE_NUMBER_EXIST");
    const QByteArray utf8 = number.toUtf8();
    Commit([&](CConfigPack& pack) { return CARROW_ModifyDevSN(pack, m_nodeID, utf8.constData()); },
           "IDCS_UPDATA_DATA", true);
}
