#include "corvane/devices/AddDeviceDlg.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/devices/DeviceSearchOnLiveDlg.h"
#include "corvane/devices/DeviceTexts.h"
#include "corvane/devicexml/DeviceCounts.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/MyIpAddrEdit.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/ConfigPackStruct.h"
#include "layer3_abstract/FrameData.h"
#include "layer3_abstract/SysHelper.h"
#include "layer3_abstract/TypeCheck.h"
#include "platform/carrow/Carrow.h"
#include "platform/markup/MarkupSTL.h"
#include "quillet/QuilletRequest.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <QDomDocument>
#include <QHash>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstring>

using DEVICE::Text;

namespace {

const unsigned int kConnectionLimit = 0x20000021u;
// A reply whose counts the client cannot hold: "The device version is not supported."
const unsigned int kUnsupportedDevice = 0x2000003Du;
const unsigned int kStreamChoiceBlock = 0x2000A;

QString NodeName(CLocalNode* node)
{
    char buffer[64] = {};
    node->GetNodeName(buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

QString ConnectAddress(CLocalNode* node)
{
    char first[64] = {};
    char second[64] = {};
    node->GetConnectIP(first, sizeof first, second, sizeof second);
    return QString::fromUtf8(first);
}

BEXLabel* FieldLabel(const char* id, QWidget* parent)
{
    auto* label = new BEXLabel(Text(id), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

BEXLabel* InfoLabel(const QString& text, QWidget* parent)
{
    auto* label = new BEXLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// Item 270's "DefaultRight": 1 when non-zero, else 0 (also when the item cannot be read).
int DefaultRights()
{
    CCfgItemIterator it(270);
    CConfigItemBase* item = it.HasNext() ? it.GetNext() : nullptr;
    QDomDocument doc;
    if (!item || !item->GetItemInfo(doc))
        return 0;
    const QDomNodeList found = doc.elementsByTagName(QStringLiteral("DefaultRight"));
    return !found.isEmpty() && found.at(0).toElement().text().trimmed().toInt() != 0 ? 1 : 0;
}

// Overwrites the characters of a password copy before dropping it.
void Wipe(QString& text)
{
    if (!text.isEmpty())
        text.fill(QChar(0));
    text.clear();
}

} // namespace

AddDeviceDlg::AddDeviceDlg(QWidget* parent)
    : TitleLineViewBase(parent)
    , m_typeLabel(FieldLabel("IDCS_DEVICE_TYPE", body()))
    , m_type(new BEXComboBox(body()))
    , m_autoReport(new BEXCheckBox(Text("IDCS_AUTO_REPORT"), body()))
    , m_nameLabel(FieldLabel("IDCS_DEVICE_NAME", body()))
    , m_name(new BEXLineEdit(body()))
    , m_nameInfo(InfoLabel(Text("IDCS_NAME_INFO"), body()))
    , m_numberLabel(FieldLabel("IDCS_DEVICE_ID", body()))
    , m_number(new BEXLineEdit(body()))
    , m_addressLabel(FieldLabel("IDCS_DEVC_IP_ADDRESS", body()))
    , m_ip(new MyIpAddrEdit(body()))
    , m_domain(new BEXLineEdit(body()))
    , m_domainBox(new BEXCheckBox(Text("IDCS_DOMAIN"), body()))
    , m_portLabel(FieldLabel("IDCS_PORT", body()))
    , m_port(new PortLineEdit(body()))
    , m_portInfo(InfoLabel(Text("IDCS_PORT_INFO"), body()))
    , m_userLabel(FieldLabel("IDCS_USER_NAME", body()))
    , m_user(new BEXLineEdit(body()))
    , m_userInfo(InfoLabel(Text("IDCS_USER_NAME_INFO"), body()))
    , m_passwordLabel(FieldLabel("IDCS_PASSWORD", body()))
    , m_password(new BEXLineEdit(body()))
    , m_passwordInfo(InfoLabel(Text("IDCS_PASSWORD_INFO").arg(32), body()))
    , m_areaLabel(FieldLabel("IDCS_SELECT_AREA", body()))
    , m_area(new BEXComboBoxTree(body()))
    , m_newArea(new LinkButton(Text("IDCS_ADD_NEW_AREA"), QStringLiteral("CMDID_CREATE_AREA"), body()))
    , m_bandwidth(new BEXCheckBox(Text("IDCS_UPLOAD_BANDWIDTH_MORE_THAN"), body()))
    , m_search(new BEXPushButton(Text("IDCS_SEARCH_ONLINE_DEVICE"), body()))
{
    setObjectName(QStringLiteral("AddDeviceDlg"));
    setMainTitle(Text("IDCS_ADD_DEVICE"));
    setChildTitle(Text("IDCS_ADD_DEVICE_ILLUSTRATE"));
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([0-9])+$")), m_number));
    m_user->setMaxLength(60);
    m_password->setMaxLength(32);
    m_password->setEchoMode(QLineEdit::Password);
    body()->setMinimumWidth(1024);
    m_newArea->setLeaveStyle(QStringLiteral("QPushButton{font: 13px; color: #839266; text-align: left; border: none; background: transparent;}"), true);
    m_newArea->setEnterStyle(QStringLiteral("QPushButton{font: 13px; color: #C7E294; text-align: left; border: none; background: transparent;}"), false);

    connect(m_domainBox, &QCheckBox::toggled, this, &AddDeviceDlg::slot_changeIpDns);
    connect(m_autoReport, &QCheckBox::toggled, this, &AddDeviceDlg::slot_changeInitiativeReport);
    connect(m_newArea, &QPushButton::clicked, this, &AddDeviceDlg::slot_createArea);
    connect(m_search, &QPushButton::clicked, this, &AddDeviceDlg::slot_searchDevice);
    connect(m_number, &QLineEdit::textChanged, this, &AddDeviceDlg::slot_checkDevNumber);
    connect(m_bandwidth, &QCheckBox::toggled, this, &AddDeviceDlg::slot_changeLimit);
    connect(this, &AddDeviceDlg::sig_ProcessNormalAddDevice, this, &AddDeviceDlg::slot_ProcessNormalAddDevice,
            Qt::QueuedConnection);
    slot_changeIpDns(false);
    slot_changeInitiativeReport(false);
    fillTypes();
    resetData();
    QUILLET_AddWaitForResultObserver(this);
}

AddDeviceDlg::~AddDeviceDlg()
{
    QUILLET_DeleteWaitForResultObserver(this);
}

QString AddDeviceDlg::ProposeName()
{
    QSet<QString> taken;
    CPUIterator it;
    while (CLocalNode* node = it.GetNext())
        taken.insert(NodeName(node).toCaseFolded());
    const QString stem = Text("IDCS_NEW_ADD_DEVICE");
    for (unsigned int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
}

void AddDeviceDlg::fillTypes()
{
    m_type->clear();
    const unsigned int types[] = {0x103, 0x102, 0x104, 0x105, 0x106};
    for (unsigned int type : types) {
        const QString text = CGetStringByNodeType::GetStringByNodeType(int(type));
        if (!text.isEmpty())
            m_type->addItem(text, type);
    }
    m_type->setCurrentIndex(0);
}

void AddDeviceDlg::fillAreas(bool returning)
{
    QStandardItemModel* model = m_area->model();
    model->clear();
    QHash<unsigned int, QStandardItem*> items;
    QList<unsigned int> all;
    CAreaTreeNLRIterator it;
    while (CLocalNode* node = it.GetNext()) {
        if (!CTypeCheck::IsArea_s(node->GetNodeType()))
            continue;
        const unsigned int id = node->GetNodeID();
        auto* item = new QStandardItem(QIcon(QStringLiteral(":/skin/home.png")), NodeName(node));
        item->setData(id, Qt::UserRole + 1);
        item->setEditable(false);
        if (QStandardItem* parentItem = items.value(node->GetAreaParentNodeID()))
            parentItem->appendRow(item);
        else
            model->appendRow(item);
        items.insert(id, item);
        all.push_back(id);
    }
    unsigned int newArea = 0;
    if (!returning) {
        m_knownAreas = all;
    } else {
        for (unsigned int id : all)
            if (!m_knownAreas.contains(id)) {
                m_knownAreas.push_back(id);
                newArea = id;
            }
    }
    if (!selectArea(m_areaID) && !all.isEmpty())
        selectArea(*std::min_element(all.begin(), all.end()));
    if (newArea)
        selectArea(newArea);
    m_area->setEnabled(!all.isEmpty());
}

bool AddDeviceDlg::selectArea(unsigned int areaID)
{
    if (!areaID)
        return false;
    const QModelIndexList found =
        m_area->model()->match(m_area->model()->index(0, 0), Qt::UserRole + 1, areaID, 1,
                               Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    DEVICE::SelectChoice(m_area, found.front());
    return true;
}

void AddDeviceDlg::resetData()
{
    m_creatingArea = false;
    m_channelCount = m_sensorCount = m_alarmOutCount = m_streamCount = 0;
    m_user->clear();
    m_password->clear();
    m_domain->clear();
    m_number->clear();
    m_port->clear();
    m_ip->setText(QString());
    m_name->setText(Text("IDCS_TEMP_DEVICE_NAME"));
    m_name->selectAll();
    m_name->setFocus();
    m_domainBox->setChecked(false);
    m_autoReport->setChecked(false);
    m_bandwidth->setChecked(true);
    slot_changeIpDns(false);
    slot_changeInitiativeReport(false);
}

void AddDeviceDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    const bool returning = m_creatingArea;
    fillAreas(returning);
    if (!returning) {
        fillTypes();
        resetData();
        m_name->setText(ProposeName());
        m_name->selectAll();
        m_name->setFocus();
    } else {
        m_creatingArea = false;
        fillTypes();
        const int index = m_type->findData(m_deviceType);
        if (index >= 0)
            m_type->setCurrentIndex(index);
    }
}

void AddDeviceDlg::hideEvent(QHideEvent* event)
{
    if (QStandardItem* item = m_area->currentItem())
        m_areaID = item->data(Qt::UserRole + 1).toUInt();
    // A password never stays in a hidden page.
    if (!m_creatingArea)
        m_password->clear();
    // A test login still under way adds nothing when it answers: the password is gone.
    m_testing = false;
    Wipe(m_devPassword);
    TitleLineViewBase::hideEvent(event);
}

void AddDeviceDlg::slot_changeIpDns(bool domain)
{
    m_addressLabel->setText(Text(domain ? "IDCS_DOMAIN" : "IDCS_DEVC_IP_ADDRESS"));
    const bool shown = !m_autoReport->isChecked();
    m_domain->setVisible(shown && domain);
    m_ip->setVisible(shown && !domain);
    if (shown)
        domain ? m_domain->setFocus() : m_ip->setFocus();
}

void AddDeviceDlg::slot_changeInitiativeReport(bool autoReport)
{
    QWidget* rows[] = {m_addressLabel, m_domainBox, m_portLabel, m_port,     m_portInfo,     m_userLabel,
                       m_user,         m_userInfo,  m_passwordLabel, m_password, m_passwordInfo};
    for (QWidget* w : rows)
        w->setVisible(!autoReport);
    m_numberLabel->setVisible(autoReport);
    m_number->setVisible(autoReport);
    slot_changeIpDns(m_domainBox->isChecked());
    layoutRows();
}

void AddDeviceDlg::slot_checkDevNumber(QString text)
{
    DEVICE::KeepNumberIn32Bits(m_number, text);
}

void AddDeviceDlg::slot_changeLimit(bool) {}

void AddDeviceDlg::slot_createArea(bool)
{
    m_creatingArea = true;
    m_deviceType = m_type->currentData().toUInt();
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x102039, 0, _tagFunc_Page_Jump_Param());
}

void AddDeviceDlg::slot_searchDevice(bool)
{
    DeviceSearchOnLiveDlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    _DEVICE_ONLIVE_INFO_ record;
    if (!dlg.GetCurDevInfo(record))
        return;
    const int index = m_type->findData(record.nodeType);
    if (index >= 0)
        m_type->setCurrentIndex(index);
    if (m_ip->isVisible() || !m_domainBox->isChecked())
        m_ip->setText(record.ip);
    else
        m_domain->setText(record.ip);
    m_port->setText(QString::number(record.port));
}

bool AddDeviceDlg::checkInputData()
{
    const auto refuse = [this](const char* key) {
        Zanth_MessageBox::Error(Text(key), this);
        return false;
    };
    m_deviceType = m_type->currentData().toUInt();
    m_devName = m_name->text().trimmed();
    if (m_devName.isEmpty())
        return refuse("IDCS_PROMPT_NAME_EMPTY");
    CAppHelper::StringCutBytesByUTF8(m_devName, 60);
    if (!m_autoReport->isChecked()) {
        if (m_domainBox->isChecked()) {
            m_address = m_domain->text().trimmed();
            if (m_address.isEmpty())
                return refuse("IDCS_DOMAIN_NAME_NOT_EMPTY");
            // Every reader keeps 64 bytes; a longer domain would be cut silently.
            if (m_address.size() > 60)
                return refuse("IDCS_INVALID_DOMAIN");
        } else {
            m_address = m_ip->text().trimmed();
            if (m_address.isEmpty() || m_address == QLatin1String("0.0.0.0"))
                return refuse("IDCS_IPADDRESS_NAME_INVALID");
        }
        bool ok = false;
        const unsigned int port = m_port->text().trimmed().toUInt(&ok);
        if (!ok || port < 10 || port > 65535)
            return refuse("IDCS_INVALID_PORT");
        m_devPort = port;
        m_userName = m_user->text().trimmed();
        m_devPassword = m_password->text().trimmed();
        if (m_userName.isEmpty())
            return refuse("IDCS_USER_NAME_EMPTY");
        CAppHelper::StringCutBytesByUTF8(m_userName, 60);
        CAppHelper::StringCutBytesByUTF8(m_devPassword, 32);
    } else {
        const QString number = m_number->text().trimmed();
        if (number.isEmpty())
            return refuse("IDCS_PROMPT_DEVICE_NUMBER_EMPTY");
        m_address = QString::number(number.toUInt());
        m_devPort = 0;
        m_userName.clear();
        m_devPassword.clear();
    }
    QStandardItem* area = m_area->isEnabled() ? m_area->currentItem() : nullptr;
    m_areaID = area ? area->data(Qt::UserRole + 1).toUInt() : 0;
    if (!m_areaID)
        return refuse("IDCS_PROMPT_MUST_SELECT_AREA_FOR_CHANNEL");
    return true;
}

void AddDeviceDlg::slot_Enter()
{
    if (!checkInputData())
        return;
    const QString folded = m_devName.toCaseFolded();
    {
        CPUIterator it;
        while (CLocalNode* node = it.GetNext())
            if (NodeName(node).toCaseFolded() == folded) {
                Zanth_MessageBox::Error(Text("IDCS_PROMPT_NAME_EXIST"), this);
                return;
            }
    }
    if (m_devPort != 0) {
        ShowWaitWnd(Text("IDCS_REQUEST_DEVICE_INFO"));
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_channelCount = m_sensorCount = m_alarmOutCount = m_streamCount = 0;
        }
        QByteArray address = m_address.toUtf8();
        QByteArray user = m_userName.toUtf8();
        QByteArray password = m_devPassword.toUtf8();
        m_testing = true;
        QUILLET_TestLoginDev(m_deviceType, address.data(), static_cast<unsigned short>(m_devPort), user.data(),
                             password.data(), this, this);
        password.fill('\0');
        return;
    }
    CPUIterator it;
    while (CLocalNode* node = it.GetNext()) {
        unsigned short port = 1;
        if (node->GetPort(port) && port == 0 && ConnectAddress(node) == m_address) {
            Zanth_MessageBox::Error(Text("IDCS_PROMPT_DEVICE_NUMBER_EXIST"), this);
            return;
        }
    }
    addDevice();
}

void AddDeviceDlg::OnWaitForResult(unsigned int, unsigned int, signed char ok, CBufferData* reply,
                                   void* userParameter)
{
    if (userParameter != this)
        return;
    if (!reply) {
        emit sig_ProcessNormalAddDevice(ok ? 1 : 0, ok ? 0 : CSysHelper::GetLastError());
        return;
    }
    unsigned long errorCode = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const char* bytes = reinterpret_cast<const char*>(reply->GetBufferData());
        const int length = bytes ? reply->GetBufferDataLen() : 0;
        const void* nul = length > 0 ? std::memchr(bytes, '\0', std::size_t(length)) : nullptr;
        const std::size_t textLength = nul ? std::size_t(static_cast<const char*>(nul) - bytes) : std::size_t(length);
        CMarkupSTL xml;
        xml.SetDoc(bytes ? bytes : "", textLength);
        if (ok) {
            // Missing alarm and stream counts read 0; a count past what the client holds, or no
            // number, refuses the device.
            DEVICE_COUNTS::Counts counts;
            if (DEVICE_COUNTS::ReadCounts(xml, false, counts)) {
                m_channelCount = counts.channels;
                m_sensorCount = counts.sensors;
                m_alarmOutCount = counts.alarmOuts;
                m_streamCount = counts.streams;
            } else {
                ok = 0;
                errorCode = kUnsupportedDevice;
            }
        } else {
            std::string code;
            if (xml.GetTopElemData("ERROR_CODE", code))
                errorCode = std::strtoul(code.c_str(), nullptr, 10);
            else
                errorCode = CSysHelper::GetLastError();
        }
    }
    emit sig_ProcessNormalAddDevice(ok ? 1 : 0, errorCode);
}

void AddDeviceDlg::slot_ProcessNormalAddDevice(unsigned long ok, unsigned long errorCode)
{
    HiddenWaitWnd();
    if (!m_testing)
        return;
    m_testing = false;
    if (ok) {
        addDevice();
        return;
    }
    Wipe(m_devPassword);
    if (errorCode == kConnectionLimit)
        Zanth_MessageBox::Error(Text("IDCS_DEV_EXCEED_MAX_CONNECT_NUM"));
    else
        Zanth_MessageBox::Error(CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(errorCode)));
}

void AddDeviceDlg::addDevice()
{
    CreateConfigPack();
    const QByteArray name = m_devName.toUtf8();
    const QByteArray address = m_address.toUtf8();
    QByteArray user = m_userName.toUtf8();
    QByteArray password = m_devPassword.toUtf8();
    ShowWaitWnd(Text("IDCS_UPDATA_DATA"));
    const unsigned int userID = CAppBasicConfig::Instance()->GetCurrLoginUserID();
    const int rights = DefaultRights();
    int streams = 0, channels = 0, sensors = 0, alarmOuts = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        streams = m_streamCount;
        channels = m_channelCount;
        sensors = m_sensorCount;
        alarmOuts = m_alarmOutCount;
    }
    if (m_devPort != 0)
        m_newDeviceID = CARROW_CreateDev(*m_pConfigPack, m_areaID, static_cast<unsigned short>(m_deviceType),
                                         name.constData(), address.constData(),
                                         static_cast<unsigned short>(m_devPort), user.constData(),
                                         password.constData(), streams, channels, sensors, alarmOuts,
                                         streams > 2 ? 3 : 2, nullptr, userID, rights);
    else
        m_newDeviceID = CARROW_CreateDev(*m_pConfigPack, m_areaID, static_cast<unsigned short>(m_deviceType),
                                         name.constData(), address.constData(), userID, rights);
    password.fill('\0');
    Wipe(m_devPassword);
    if (!m_newDeviceID) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        Zanth_MessageBox::Error(Text("IDCS_CREATE_DEVICE_FAIL"), this);
        return;
    }
    setDevDefaultStream(m_newDeviceID);
    if (SaveConfig() == 0) {
        ReleaseConfigPack();
        HiddenWaitWnd();
        Zanth_MessageBox::Error(Text("IDCS_DATA_UPDATE_FAIL"), this);
    }
}

void AddDeviceDlg::setDevDefaultStream(unsigned int nodeID)
{
    unsigned int choice = 0;
    if (!m_bandwidth->isChecked()) {
        std::lock_guard<std::mutex> lock(m_lock);
        choice = m_streamCount > 2 ? 3 : 2;
    }
    const uint32_t record[2] = {nodeID, choice};
    CONFIGPACK_STRUCT::_ncfg_item_head head{};
    head.itemID = kStreamChoiceBlock;
    head.recordCount = 1;
    head.operatorType = CONFIGPACK_STRUCT::OPERATOR_ADD;
    head.recordSize = sizeof record;
    head.dataLength = sizeof record;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(record), int(sizeof record));
    CLocalConfigManager::Instance()->Update(&pack);
}

void AddDeviceDlg::slot_Cancel()
{
    resetData();
    TitleLineViewBase::slot_Cancel();
}

void AddDeviceDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    layoutRows();
}

void AddDeviceDlg::layoutRows()
{
    const int labelX = 40, labelW = 170, fieldX = 220, fieldW = 200, infoX = 440, infoW = 360;
    int y = 20;
    const auto row = [&](QWidget* label, QWidget* field, QWidget* info) {
        label->setGeometry(labelX, y, labelW, 30);
        field->setGeometry(fieldX, y + 2, fieldW, 26);
        if (info)
            info->setGeometry(infoX, y, infoW, 30);
        y += 40;
    };
    row(m_typeLabel, m_type, m_autoReport);
    row(m_nameLabel, m_name, m_nameInfo);
    if (m_autoReport->isChecked()) {
        row(m_numberLabel, m_number, nullptr);
    } else {
        row(m_addressLabel, m_ip, m_domainBox);
        m_domain->setGeometry(m_ip->geometry());
        row(m_portLabel, m_port, m_portInfo);
        row(m_userLabel, m_user, m_userInfo);
        row(m_passwordLabel, m_password, m_passwordInfo);
    }
    row(m_areaLabel, m_area, m_newArea);
    m_newArea->setGeometry(infoX, m_area->y(), 200, 26);
    m_bandwidth->setGeometry(fieldX, y, 500, 26);
    y += 40;
    m_search->setGeometry(fieldX, y, 200, 30);
    y += 50;
    cancelButton()->setGeometry(fieldX + 210, y, 90, 32);
    okButton()->setGeometry(fieldX + 340, y, 90, 32);
    body()->setMinimumSize(1024, y + 50);
}
