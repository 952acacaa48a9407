#include "corvane/devices/UserInfoBox.h"

#include "corvane/devices/DeviceTexts.h"
#include "corvane/devicexml/XmlParse.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/MyMacAddrEdit.h"
#include "corvane/widgets/Zanth_MessageBox.h"

namespace DEVICE {

namespace {

BEXLabel* RightLabel(const char* id, QWidget* parent)
{
    auto* label = new BEXLabel(Text(id), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

BEXLineEdit* PasswordEdit(int maxLen, QWidget* parent)
{
    auto* edit = new BEXLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    if (maxLen > 0)
        edit->setMaxLength(maxLen);
    return edit;
}

} // namespace

UserInfoBox::UserInfoBox(int deviceType, int nameMaxLen, int pwdMaxLen, QWidget* parent)
    : CustomDialog(parent)
    , m_nameLabel(RightLabel("IDCS_USER_NAME", this))
    , m_nameEdit(new BEXLineEdit(this))
    , m_groupLabel(RightLabel("IDCS_USER_GROUPS", this))
    , m_group(new BEXComboBox(this))
    , m_passwordLabel(RightLabel("IDCS_PASSWORD", this))
    , m_password(PasswordEdit(pwdMaxLen, this))
    , m_confirmLabel(RightLabel("IDCS_CONFIRM_PASSWORD", this))
    , m_confirm(PasswordEdit(pwdMaxLen, this))
    , m_macBind(new BEXCheckBox(Text("IDCS_MAC_BIND"), this))
    , m_macLabel(RightLabel("IDCS_MAC", this))
    , m_mac(new MyMacAddrEdit(this))
    , m_ok(new BEXPushButton(Text("IDCS_OK"), this))
    , m_cancel(new BEXPushButton(Text("IDCS_CANCEL"), this))
    , m_deviceType(deviceType)
    , m_nameMaxLen(nameMaxLen)
    , m_pwdMaxLen(pwdMaxLen)
{
    setStyleSheet(QStringLiteral("color: #BBBBBB; font: 13px;"));
    if (nameMaxLen > 0)
        m_nameEdit->setMaxLength(nameMaxLen);
    setTitle(Text("IDCS_USER_INFO"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &UserInfoBox::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &UserInfoBox::slot_cancel);
    connect(m_macBind, &QCheckBox::toggled, this, &UserInfoBox::slot_enableMacAddress);
    resize(430, 370);
}

UserInfoBox::~UserInfoBox()
{
    m_password->clear();
    m_confirm->clear();
}

void UserInfoBox::setUserInfo(const XML_DEVICE_INFO::_USER_ITEM_INFO_& user)
{
    m_user = user;
}

void UserInfoBox::setUserTypeList(const XML_DEVICE_INFO::IdValueList& levels)
{
    m_levels = levels;
}

void UserInfoBox::getUserInfo(XML_DEVICE_INFO::_USER_ITEM_INFO_& user) const
{
    user = m_user;
}

void UserInfoBox::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    m_nameEdit->setText(m_user.name);
    // A password the device did not send shows as empty fields; typed input survives a second show.
    if (!m_shownOnce) {
        const bool unknown = m_user.password == XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST;
        m_password->setText(unknown ? QString() : m_user.password);
        m_confirm->setText(unknown ? QString() : m_user.password);
        m_shownOnce = true;
    }
    m_macBind->setChecked(m_user.bind);
    m_mac->setText(m_user.mac);
    m_mac->setEnabled(m_user.bind);

    m_group->clear();
    m_nameEdit->setEnabled(true);
    m_group->setEnabled(true);
    int current = -1;
    int normal = 0;
    for (const XML_DEVICE_INFO::_ID_VALUE_& level : m_levels) {
        const char* key = nullptr;
        if (level.text == QLatin1String("normal"))
            key = "IDCS_DEVC_NORMAL_USER";
        else if (level.text == QLatin1String("advance"))
            key = "IDCS_DEVC_ADVANCE_USER";
        else if (level.text == QLatin1String("admin")) {
            if (m_deviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC)
                key = "IDCS_DEVC_ADMINISTRATOR";
            else if (m_deviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR && level.id == m_user.level) {
                key = "IDCS_DEVC_ADMINISTRATOR";
                m_nameEdit->setEnabled(false);
                m_group->setEnabled(false);
            }
        }
        if (!key)
            continue;
        m_group->addItem(Text(key), level.id);
        const int index = m_group->count() - 1;
        if (level.text == QLatin1String("normal"))
            normal = index;
        if (level.id == m_user.level)
            current = index;
    }
    if (current < 0)
        current = normal;
    m_group->setCurrentIndex(m_group->count() ? current : -1);
}

void UserInfoBox::slot_Enter()
{
    QString name = m_nameEdit->text().trimmed();
    CutToLimit(name, m_nameMaxLen);
    if (name.isEmpty()) {
        Zanth_MessageBox::Error(Text("IDCS_USER_NAME_EMPTY"), this);
        m_nameEdit->setFocus();
        return;
    }
    QString password = m_password->text();
    QString confirm = m_confirm->text();
    CutToLimit(password, m_pwdMaxLen);
    CutToLimit(confirm, m_pwdMaxLen);
    if (password != confirm) {
        Zanth_MessageBox::Error(Text("IDCS_DEVC_PASSWORD_NOT_SAME"), this);
        m_password->setFocus();
        return;
    }
    m_user.name = name;
    // Left empty, a password the device did not send stays unknown (the writer leaves it out).
    if (!(password.isEmpty() && m_user.password == XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST))
        m_user.password = password;
    if (m_group->currentIndex() >= 0)
        m_user.level = m_group->currentData().toInt();
    m_user.bind = m_macBind->isChecked();
    m_user.mac = m_mac->text();
    accept();
}

void UserInfoBox::slot_cancel()
{
    reject();
}

void UserInfoBox::slot_enableMacAddress(bool checked)
{
    m_mac->setEnabled(checked);
}

void UserInfoBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    QWidget* labels[6] = {m_nameLabel, m_groupLabel, m_passwordLabel, m_confirmLabel, nullptr, m_macLabel};
    QWidget* fields[6] = {m_nameEdit, m_group, m_password, m_confirm, m_macBind, m_mac};
    for (int row = 0; row < 6; ++row) {
        const int y = 60 + 40 * row;
        if (labels[row])
            labels[row]->setGeometry(20, y, 120, 26);
        fields[row]->setGeometry(150, y, 220, 26);
    }
    m_ok->setGeometry(width() - 210, height() - 50, 90, 30);
    m_cancel->setGeometry(width() - 110, height() - 50, 90, 30);
}

} // namespace DEVICE
