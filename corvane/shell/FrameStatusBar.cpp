#include "corvane/shell/FrameStatusBar.h"

#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/devsync/DownloadTipsLabel.h"
#include "corvane/shell/ManualAlarmOut.h"
#include "corvane/views/MonitorViewManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/views/ViewUIManagerBase.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/PlainText.h"
#include "corvane/widgets/StretchImage.h"
#include "layer3_abstract/SysHelper.h"
#include "corvane/shell/ShellText.h"

#include <QDateTime>
#include <QDomDocument>
#include <QPainter>

namespace {

const char* kLabelSheet = "color:rgb(192,193,194); font: 12px;";
const char* kTimeFormat = "yyyy/M/d h:mm:ss";


// The decimal node value of the first element of that tag, or fallback.
long long firstValue(const QDomDocument& doc, const QString& tag, long long fallback)
{
    const QDomNodeList list = doc.elementsByTagName(tag);
    if (list.isEmpty())
        return fallback;
    const QDomNode node = list.at(0);
    QString value = node.nodeValue();
    if (value.isEmpty())
        value = node.toElement().text();
    bool ok = false;
    const long long v = value.trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

} // namespace

// ---- ElidedLabel ----

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    const QFontMetrics fm(font());
    if (fm.horizontalAdvance(text()) > contentsRect().width())
        setText(fm.elidedText(text(), Qt::ElideRight, width()));
    QLabel::paintEvent(event);
}

// ---- UserInfoLabel ----

UserInfoLabel::UserInfoToolTip::UserInfoToolTip(QWidget* parent)
    : QMenu(parent)
    , m_frame(new QFrame(this))
    , m_name(new ElidedLabel(QString(), m_frame))
    , m_type(new QLabel(m_frame))
    , m_time(new QLabel(m_frame))
{
    m_frame->setStyleSheet(QStringLiteral("background-color: rgba(20,25,30,255); border: 1px solid rgb(89,90,90);"));
    for (QLabel* l : {static_cast<QLabel*>(m_name), m_type, m_time}) {
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(QStringLiteral("border: none; color: rgb(192,193,194);"));
    }
    setFixedSize(240, 100);
}

UserInfoLabel::UserInfoToolTip::~UserInfoToolTip() = default;

void UserInfoLabel::UserInfoToolTip::setUserInfo(const QString& name, const QString& type)
{
    m_name->setText(ShellText("IDCS_USER_NAME") + QStringLiteral(": ") + name);
    m_type->setText(ShellText("IDCS_USER_TYPE") + QStringLiteral(": ") + type);
    m_time->setText(ShellText("IDCS_LOGIN_TIME") + QStringLiteral(": ") +
                    QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat)));
}

void UserInfoLabel::UserInfoToolTip::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    const int w = width();
    m_frame->setGeometry(0, 0, w, height());
    m_name->setGeometry(20, 2, w - 30, 30);
    m_type->setGeometry(20, 32, w - 30, 30);
    m_time->setGeometry(20, 64, w - 30, 30);
}

UserInfoLabel::UserInfoLabel(const QString& text, QWidget* parent)
    : ElidedLabel(text, parent)
    , m_popup(new UserInfoToolTip(this))
{
    m_popup->hide();
}

UserInfoLabel::~UserInfoLabel() = default;

void UserInfoLabel::setUserInfo(const QString& name, const QString& type)
{
    m_popup->setUserInfo(name, type);
}

void UserInfoLabel::showPopup()
{
    m_popup->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, 100));
    m_popup->show();
}

void UserInfoLabel::mousePressEvent(QMouseEvent*)
{
    showPopup();
}

void UserInfoLabel::mouseReleaseEvent(QMouseEvent*)
{
    showPopup();
}

void UserInfoLabel::enterEvent(QEvent*)
{
    showPopup();
}

void UserInfoLabel::leaveEvent(QEvent*)
{
    m_popup->hide();
}

// ---- CClientViewWidget ----

CClientViewWidget::CClientViewWidget(QWidget* parent)
    : QFrame(parent)
{
}

CClientViewWidget::~CClientViewWidget() = default;

void CClientViewWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    CMonitorViewManager* views = CMonitorViewManager::Instance();
    void* pos = views->GetHeadPosition();
    while (pos) {
        CViewElement* element = views->GetNext(pos);
        if (!element || !element->m_pUIManager)
            continue;
        QWidget* top = element->m_pUIManager->GetViewTopWnd();
        if (top && top->parentWidget() == this)
            top->setGeometry(0, 0, width(), height());
    }
}

// ---- CFrameStatusBar ----

CFrameStatusBar::CFrameStatusBar(QWidget* parent)
    : QWidget(parent)
    , m_left(new StretchImage(QStringLiteral(":/skin/StatusL.bmp"), this))
    , m_middle(new StretchImage(QStringLiteral(":/skin/StatusM.bmp"), this))
    , m_right(new StretchImage(QStringLiteral(":/skin/StatusR.bmp"), this))
    , m_downloadTips(DownloadTipsLabel::Instance())
    , m_alarmOut(new BEXButton(this))
    , m_user(new UserInfoLabel(ShellText("IDCS_USER_NAME"), this))
    , m_cpu(new QLabel(QStringLiteral("CPU"), this))
    , m_ram(new QLabel(ShellText("IDCS_STR_RAM"), this))
    , m_clock(new QLabel(this))
    , m_toggle(new BEXButton(this))
    , m_refreshTimer(new QTimer(this))
    , m_pulseTimer(new QTimer(this))
{
    m_downloadTips->setParent(this);
    for (QLabel* l : {static_cast<QLabel*>(m_downloadTips), static_cast<QLabel*>(m_user), m_cpu, m_ram, m_clock})
        l->setStyleSheet(QLatin1String(kLabelSheet));
    m_alarmOut->setObjectName(QStringLiteral("manualAlarmOut"));
    m_alarmOut->setStyleSheet(QStringLiteral(
        "BEXButton#manualAlarmOut { background: transparent; border-image: url(:/skin/manualAlarmOut.png) 0 24 0 48; }"
        "BEXButton#manualAlarmOut:hover { border-image: url(:/skin/manualAlarmOut.png) 0 72 0 0; }"
        "BEXButton#manualAlarmOut:pressed { border-image: url(:/skin/manualAlarmOut.png) 0 48 0 24; }"
        "BEXButton#manualAlarmOut:disabled { border-image: url(:/skin/manualAlarmOut.png) 0 0 0 72; }"));
    m_alarmOut->setToolTip(ShellText("IDCS_MANUALLY_TRIGGER_ALARM"));
    m_alarmOut->hide();
    m_toggle->setObjectName(QStringLiteral("alarmListToggle"));
    m_toggle->setToolTip(ShellText("IDCS_ALARM_OUTPUT_LIST"));
    m_toggle->setFixedSize(31, 25);

    connect(m_toggle, &QPushButton::clicked, this, &CFrameStatusBar::slAlarmShow);
    connect(m_alarmOut, &QPushButton::clicked, this, &CFrameStatusBar::slManualTrigger);
    connect(m_refreshTimer, &QTimer::timeout, this, &CFrameStatusBar::slTimeout);
    connect(m_pulseTimer, &QTimer::timeout, this, &CFrameStatusBar::slManualTriggerTimeout);
    setToggleLook(true);
    m_refreshTimer->start(1000);
}

CFrameStatusBar::~CFrameStatusBar()
{
    m_refreshTimer->stop();
    // A siren or relay must not stay on because the program ended during a pulse.
    StopManualPulse();
    // The download label is a singleton that outlives the bar.
    if (m_downloadTips && m_downloadTips->parent() == this)
        m_downloadTips->setParent(nullptr);
}

void CFrameStatusBar::setToggleLook(bool listHidden)
{
    const char* kind = listHidden ? "U" : "D";
    m_toggle->setStyleSheet(QStringLiteral("BEXButton#alarmListToggle { border-image: url(:/skin/Indicate%1Normal.png); }"
                                           "BEXButton#alarmListToggle:hover { border-image: url(:/skin/Indicate%1Hover.png); }"
                                           "BEXButton#alarmListToggle:pressed { border-image: url(:/skin/Indicate%1Press.png); }")
                                .arg(QLatin1String(kind)));
    m_toggle->setProperty("listHiddenLook", listHidden);
}

void CFrameStatusBar::SetShowUser(const QString& userName, const QString& userType)
{
    m_user->setText(ShellText("IDCS_USER_NAME") + QStringLiteral(": ") + userName);
    m_user->setUserInfo(userName, userType);
}

void CFrameStatusBar::ShowAlarmOutBtn(bool visible, const QString& toolTip)
{
    m_alarmOut->setVisible(visible);
    m_alarmOut->setToolTip(PlainToolTip(toolTip));  // the alarm output's name, from its device
}

void CFrameStatusBar::ChangeStatusButtonState(bool listHiddenLook)
{
    setToggleLook(listHiddenLook);
    m_alarmListShown = !listHiddenLook;
}

void CFrameStatusBar::initConnect()
{
    connect(m_toggle, &QPushButton::clicked, this, &CFrameStatusBar::slAlarmShow, Qt::UniqueConnection);
}

void CFrameStatusBar::slAlarmShow()
{
    if (m_alarmListShown) {
        setToggleLook(true);
        m_alarmListShown = false;
    } else {
        setToggleLook(false);
        m_alarmListShown = true;
    }
    Q_EMIT sgAlarmShow(m_alarmListShown);
}

void CFrameStatusBar::slTimeout()
{
    m_ram->setText(ShellText("IDCS_STR_RAM").arg(CSysHelper::GetMemoryUsageRate()));
    m_cpu->setText(QStringLiteral("CPU: %1%").arg(CSysHelper::GetCPUUsageRate()));
    m_clock->setText(QDateTime::currentDateTime().toString(QLatin1String(kTimeFormat)));
}

void CFrameStatusBar::StopManualPulse()
{
    if (!IsPulseRunning())
        return;
    m_pulseTimer->stop();
    ManualAlarmOut::Switch(m_pulseDevice, m_pulseOutput, false);
    m_pulseDevice = 0;
    m_pulseOutput = -1;
}

void CFrameStatusBar::slManualTriggerTimeout()
{
    StopManualPulse();
}

void CFrameStatusBar::slManualTrigger()
{
    CCfgItemIterator it(268);
    if (!it.HasNext())
        return;
    CConfigItemBase* item = it.GetNext();
    if (!item)
        return;
    unsigned int device = 0;
    int output = -1;
    QDomDocument doc;
    if (item->GetItemInfo(doc)) {
        device = static_cast<unsigned int>(firstValue(doc, QStringLiteral("device_id"), 0));
        output = static_cast<int>(firstValue(doc, QStringLiteral("alarm_out_index"), -1));
    }
    if (device == 0 || output < 0)
        return;
    StopManualPulse();
    if (!ManualAlarmOut::Switch(device, output, true)) {
        AlertMessageBox::message(CErrorCodeString::GetErrorCodeString(static_cast<unsigned int>(CSysHelper::GetLastError())));
        return;
    }
    m_pulseDevice = device;
    m_pulseOutput = output;
    m_pulseTimer->start(3000);
}

void CFrameStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    const int H = height();
    m_left->setGeometry(0, 0, 374, H);
    m_middle->setGeometry(374, 0, W - 655, H);
    m_right->setGeometry(W - 280, 0, 280, H);
    m_downloadTips->setGeometry(120, 2, 150, H);
    m_alarmOut->setGeometry(W - 740, H - 24, 24, 24);
    m_user->setGeometry(W - 700, 2, 298, H);
    m_cpu->setGeometry(W - 400, 2, 100, H);
    m_ram->setGeometry(W - 300, 2, 90, H);
    m_clock->setGeometry(W - 210, 2, 160, H);
    m_toggle->move(W - 50, 5);
}
