#include "corvane/devices/DeviceChangeDlg.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

#include <algorithm>

using DEVICE::Text;

namespace {

struct LinkRow {
    const char* text;
    const char* cmd;
};

const LinkRow kFieldRows[] = {
    {"IDCS_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_NAME"},
    {"IDCS_CHANGE_DEVICE_ADDRESS", "CMDID_CHANGE_DEVICE_ADDRESS"},
    {"IDCS_CHANGE_DEVICE_PORT", "CMDID_CHANGE_DEVICE_PORT"},
    {"IDCS_CHANGE_DEVICE_USER_NAME", "CMDID_CHANGE_DEVICE_USERNAME"},
    {"IDCS_CHANGE_DEVICE_LOADING_PSW", "CMDID_CHANGE_DEVICE_PASS"},
    {"IDCS_CHANGE_DEVICE_BANDWIDTH", "CMDID_CHANGE_DEVICE_STREAM"},
    {"IDCS_CHANGE_DEVICE_NUMBER", "CMDID_CHANGE_DEVICE_SN"},
};
enum { kName, kAddress, kPort, kUser, kPassword, kBandwidth, kNumber };

struct ConfigRow {
    const char* text;
    const char* cmd;
    unsigned long long right;
    signed char (CNodeInfoHelper::*offered)();  // null: always offered
};

const ConfigRow kConfigRows[] = {
    {"IDCS_CHANGE_DEVICE_BASE_CONFIG", "CMDID_DEVICE_BASIC_CONFIG", 0x100, nullptr},
    {"IDCS_CHANGE_DEVICE_TIME_CONFIG", "CMDID_DEVICE_TIME_CONFIG", 0x100, nullptr},
    {"IDCS_VIEW_DEVICE_LOG", "CMDID_DEVICE_LOOKUP_LOG", 0x80, &CNodeInfoHelper::SupportFunLogQuery},
    {"IDCS_VIEW_MANAGE_DEVICE_DISK", "CMDID_DEVICE_DISK_MANAGE", 0x100, &CNodeInfoHelper::SupportFunDisk},
    {"IDCS_CHANGE_DEVICE_NETWORK_CONFIG", "CMDID_DEVICE_NETWORK_CONFIG", 0x100, nullptr},
    {"IDCS_ALARM_IN_TRIGGER_SCHEDULE_CONFIG", "CMDID_DEVICE_ALARM_IN_CONFIG", 0x100,
     &CNodeInfoHelper::SupportFunSensorAlarmIn},
    {"IDCS_DEVICE_ALARM_OUT_CONFIG", "CMDID_DEVICE_ALARM_OUT_CONFIG", 0x100, &CNodeInfoHelper::SupportFunAlarmOut},
    {"IDCS_DEVICE_ABNORMAL_ALARM_CONFIG", "CMDID_DEVICE_OTHER_ALARM_CONFIG", 0x100,
     &CNodeInfoHelper::SupportFunAbnormalAlarm},
    {"IDCS_DEVICE_USER_INFO_MANAMGEMENT", "CMDID_DEVICE_USERS_MANAGE", 0x100, &CNodeInfoHelper::SupportFunUserManager},
    {"IDCS_DEVICE_EMAIL_SET", "CMDID_DEVICE_EMAIL_CONFIG", 0x100, nullptr},
    {"IDCS_DEVICE_DDNS_SET", "CMDID_DEVICE_DDNS_CONFIG", 0x100, &CNodeInfoHelper::SupportFunDDNS},
};

const QString kLeave = QStringLiteral(
    "QPushButton{font: 13px; color: #839266; text-align: left; border: none; background: transparent;}");
const QString kEnter = QStringLiteral(
    "QPushButton{font: 13px; color: #C7E294; text-align: left; border: none; background: transparent;}");

} // namespace

DeviceChangeDlg::DeviceChangeDlg(QWidget* parent)
    : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_DEVICE"), parent)
    , m_separator(new QWidget(m_content))
    , m_listLink(new LinkButton(Text("IDCS_VIEW_CHANGE_OTHER_DEVICE_INFO"),
                                QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), m_content))
{
    const auto make = [this](const char* text, const char* cmd) {
        auto* link = new LinkButton(Text(text), QString::fromLatin1(cmd), m_content);
        link->setLeaveStyle(kLeave, true);
        link->setEnterStyle(kEnter, false);
        connect(link, &LinkButton::sig_CMDIDSel, this, &DeviceChangeDlg::slot_CMDIDSel);
        return link;
    };
    for (const LinkRow& row : kFieldRows)
        m_fieldLinks.push_back(make(row.text, row.cmd));
    for (const ConfigRow& row : kConfigRows)
        m_configLinks.push_back(make(row.text, row.cmd));
    m_listLink->setLeaveStyle(kLeave, true);
    m_listLink->setEnterStyle(kEnter, false);
    connect(m_listLink, &LinkButton::sig_CMDIDSel, this, &DeviceChangeDlg::slot_CMDIDSel);
    m_separator->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #465768, stop:0.6 #465768, "
        "stop:1 rgba(70,87,104,0));"));
    m_description->setIcon(QStringLiteral(":/skin/ecoder_des.ico"));
    m_description->textLabel()->setTextFormat(Qt::PlainText);
    initRight();
    setObjectName(QStringLiteral("DeviceChangeDlg"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#DeviceChangeDlg{background-color: rgb(20,25,30);}"));
    setMainTitle(Text("IDCS_CHANGE_DEVICE_INFO"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_INFO_ILLUSTRATE"));
    for (LinkButton* link : m_fieldLinks + m_configLinks) {
        link->hide();
        // A task-panel link to the same page acts as this link: on this device, while offered.
        taskPane()->BindLink(link->CMDID(), link);
    }
}

DeviceChangeDlg::~DeviceChangeDlg() = default;

void DeviceChangeDlg::initRight()
{
    m_rights.clear();
    for (const ConfigRow& row : kConfigRows)
        m_rights.insert(QString::fromLatin1(row.cmd), row.right);
}

bool DeviceChangeDlg::SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param)
{
    TaskBlackViewBase::SetExeParam(nodeID, param);
    m_device = nodeID;
    setDescription();
    updateDevCfgTaskButton();
    return false;
}

void DeviceChangeDlg::showEvent(QShowEvent* event)
{
    TaskBlackViewBase::showEvent(event);
    setDescription();
    updateDevCfgTaskButton();
}

QString DeviceChangeDlg::description() const
{
    return m_description->textLabel()->text();
}

void DeviceChangeDlg::setDescription()
{
    COneNodeIterator it(m_device);
    CLocalNode* node = it.GetNode();
    if (!node) {
        // A device gone meanwhile: no description of the one shown before.
        m_description->setText(QString());
        return;
    }
    char name[64] = {};
    node->GetNodeName(name, sizeof name);
    QString text = QString::fromUtf8(name) + QLatin1Char('\n');
    unsigned short port = 0;
    node->GetPort(port);
    char first[64] = {}, second[64] = {};
    node->GetConnectIP(first, sizeof first, second, sizeof second);
    if (port != 0) {
        text += QString::fromUtf8(first) + QLatin1Char('\n') + QString::number(port);
        char user[64] = {};
        node->GetUserName(user, sizeof user);
        if (user[0])
            text += QLatin1Char('\n') + QString::fromUtf8(user);
    } else {
        text += Text("IDCS_AUTO_REPORT") + QStringLiteral("\nSN:") + QString::fromUtf8(first);
    }
    m_description->setText(text);
}

void DeviceChangeDlg::updateDevCfgTaskButton()
{
    for (LinkButton* link : m_fieldLinks + m_configLinks)
        link->hide();
    m_fieldShown.clear();
    m_configShown.clear();
    COneNodeIterator it(m_device);
    CLocalNode* node = it.GetNode();
    // A device deleted meanwhile offers nothing it would have to read.
    if (node) {
        unsigned short port = 0;
        node->GetPort(port);
        m_fieldShown.push_back(m_fieldLinks[kName]);
        if (port != 0)
            for (int i : {kAddress, kPort, kUser, kPassword})
                m_fieldShown.push_back(m_fieldLinks[i]);
        else
            m_fieldShown.push_back(m_fieldLinks[kNumber]);
        m_fieldShown.push_back(m_fieldLinks[kBandwidth]);
        CNodeInfoHelper helper(m_device);
        for (int i = 0; i < m_configLinks.size(); ++i) {
            const ConfigRow& row = kConfigRows[i];
            if (!row.offered || (helper.*row.offered)() == 1)
                m_configShown.push_back(m_configLinks[i]);
        }
    }
    for (LinkButton* link : m_fieldShown + m_configShown)
        link->show();
    adjustPos();
}

void DeviceChangeDlg::adjustPos()
{
    int y = 10;
    int widest = 0;
    for (LinkButton* link : m_fieldShown) {
        const int w = link->fontMetrics().horizontalAdvance(link->text()) + 4;
        link->setGeometry(50, y, w, 20);
        widest = std::max(widest, w);
        y += 30;
    }
    m_description->move(widest + 100, 30);
    m_description->resize(300, m_description->boxHeight());
    const int lineY = std::max(y, 160);
    m_separator->setGeometry(50, lineY, 500, 1);
    y = lineY + 10;
    int lastTop = y;
    for (LinkButton* link : m_configShown) {
        link->setGeometry(50, y, link->fontMetrics().horizontalAdvance(link->text()) + 4, 20);
        lastTop = y;
        y += 30;
    }
    const int listTop = lastTop + 90;
    m_listLink->setGeometry(50, listTop, m_listLink->fontMetrics().horizontalAdvance(m_listLink->text()) + 4, 20);
    m_content->setMinimumSize(800, listTop + 20 + 71);
}

void DeviceChangeDlg::slot_CMDIDSel(const QString& cmdID)
{
    const auto right = m_rights.constFind(cmdID);
    if (right != m_rights.constEnd()) {
        CUserIterator users(CAppBasicConfig::Instance()->GetCurrLoginUserID());
        CUserNode* user = users.GetNext();
        // No account counts as no right.
        if (!user || !user->CheckNodeRight(m_device, right.value())) {
            QString text;
            for (LinkButton* link : m_configLinks)
                if (link->CMDID() == cmdID)
                    text = link->text();
            Zanth_MessageBox::Error(Text("IDCS_NO_PERMISSION_S").arg(text), this);
            return;
        }
    }
    CShortcutIterator page(cmdID);
    if (page.HasItem())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(page.GetShortcutID(), m_device, _tagFunc_Page_Jump_Param());
}
