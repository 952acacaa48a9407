#include "corvane/views/TaskPanel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFrame>
#include <QResizeEvent>
#include <QSet>
#include <QShowEvent>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPaneCfg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "lexora/Lexora.h"

namespace {

// No border: a push button with a background of its own and no border gets the platform's bevel.
// A link disabled while its page has nothing chosen is dimmed.
const char kNormalStyle[] = "QPushButton{border:0px; background:rgba(0,0,0,0); color:#AAAAAA; font:14px; text-align:left;}"
                            "QPushButton:disabled{color:#5A5A5A;}";
const char kHoverStyle[] = "QPushButton{border:0px; background:rgba(0,0,0,0); color:#FFFFFF; font:14px; text-align:left;}"
                           "QPushButton:disabled{color:#5A5A5A;}";

int textWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// The pages that open for a node or for rows chosen elsewhere: opened for none, they act on nothing.
const char* const kNodePages[] = {
    // one device, or the chosen devices
    "CMDID_CHANGE_DEVICE", "CMDID_DELETE_DEVICE", "CMDID_CHANGE_DEVICE_NAME", "CMDID_CHANGE_DEVICE_PASS",
    "CMDID_CHANGE_DEVICE_ADDRESS", "CMDID_CHANGE_DEVICE_PORT", "CMDID_CHANGE_DEVICE_USERNAME",
    "CMDID_CHANGE_DEVICE_STREAM", "CMDID_CHANGE_DEVICE_SN", "CMDID_DEVICE_BASIC_CONFIG", "CMDID_DEVICE_TIME_CONFIG",
    "CMDID_DEVICE_NETWORK_CONFIG", "CMDID_DEVICE_LOOKUP_LOG", "CMDID_DEVICE_DISK_MANAGE",
    "CMDID_DEVICE_ALARM_IN_CONFIG", "CMDID_DEVICE_ALARM_OUT_CONFIG", "CMDID_DEVICE_OTHER_ALARM_CONFIG",
    "CMDID_DEVICE_USERS_MANAGE", "CMDID_DEVICE_EMAIL_CONFIG", "CMDID_DEVICE_DDNS_CONFIG",
    // an area, or a channel in one
    "CMDID_CHANGE_AREA_NAME", "CMDID_DELETE_AREA", "CMDID_ADD_MONITOR_SPOT_TO_AREA", "CMDID_MONITOR_SPOT_CHANGE_AREA",
    "CMDID_DELETE_MONITOR_SPOT_FROM_AREA",
    // a channel group or a scheme
    "CMDID_CHANGE_CAMERA_GROUP", "CMDID_DELETE_CAMERA_GROUP", "CMDID_CHANGE_CAMERA_SCHEME",
    "CMDID_DELETE_CAMERA_SCHEME",
    // an account, or the chosen accounts
    "CMDID_CHANGE_USER_ACCOUNT", "CMDID_DELETE_USER_ACCOUNT", "CMDID_USER_RIGHT_SETUP", "CMDID_RESET_USER_ACCOUNT_PWD",
    "CMDID_CHANGE_USER_ACCOUNT_NAME", "CMDID_CHANGE_USER_ACCOUNT_PWD", "CMDID_CHANGE_USER_ACCOUNT_PHONE",
    "CMDID_CHANGE_USER_ACCOUNT_EMAIL", "CMDID_CHANGE_USER_ACCOUNT_DESCRIPTION", "CMDID_CHANGE_USER_LOCK",
    "CMDID_USER_RIGHT_CLEAR", "CMDID_USER_RIGHT_DEFAULT", "CMDID_CHANGE_USER_ENABLE_RIGHT",
    // a schedule
    "CMDID_CHANGE_SCHEDULE", "CMDID_DELETE_SCHEDULE", "CMDID_CHANGE_SCHEDULE_NAME", "CMDID_CHANGE_SCHEDULE_TIMESECTION",
    // an area of sensors, or a sensor
    "CMDID_ADD_REMOVE_ALARM_IN_SPOT", "CMDID_CHANGE_ALARM_IN_SPOT_NAME", "CMDID_SET_ALARM_IN_RELATE_ACTION",
    "CMDID_CHANGE_AREA_OF_SENSOR",
};

} // namespace

CTaskButton::CTaskButton(const QString& text, const QString& cmdID, QWidget* parent)
    : BEXButton(text, parent), m_cmdID(cmdID)
{
    onNormal();
    connect(this, &QPushButton::clicked, this, &CTaskButton::slClicked);
}

void CTaskButton::setLook(bool hovered)
{
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QFont f = font();
    f.setUnderline(hovered);
    setFont(f);
    setStyleSheet(QLatin1String(hovered ? kHoverStyle : kNormalStyle));
}

void CTaskButton::onNormal()
{
    setLook(false);
}

void CTaskButton::onHover()
{
    setLook(true);
}

void CTaskButton::enterEvent(QEvent* event)
{
    BEXButton::enterEvent(event);
    if (isEnabled())
        onHover();
}

void CTaskButton::leaveEvent(QEvent* event)
{
    BEXButton::leaveEvent(event);
    onNormal();
}

void CTaskButton::slClicked(bool)
{
    emit sig_CMDIDSel(m_cmdID);
}

void CTaskButton::resizeEvent(QResizeEvent* event)
{
    BEXButton::resizeEvent(event);
    const int w = event->size().width();
    QString source = text();
    source.remove(QLatin1Char('\n'));
    QString result;
    QString line;
    for (const QString& word : source.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        line += word;
        if (textWidth(this, line) > w) {
            result += QLatin1Char('\n');
            line = word;
        }
        line += QLatin1Char(' ');
        result += word + QLatin1Char(' ');
    }
    if (result != text())
        setText(result);
}

CTaskPanel::CTaskPanel(const QString& subPageID, QWidget* parent)
    : QWidget(parent),
      m_background(new QFrame(this)),
      m_home(new CTaskButton(LANGUAGE_SRC_GetResourceString("IDCS_FUNCTION_PANEL_HOME"),
                             QStringLiteral("CMDID_FUNC_PANE"), this)),
      m_subPageID(subPageID)
{
    connect(m_home, &CTaskButton::sig_CMDIDSel, this, &CTaskPanel::sig_CMDIDSel);
    connect(this, &CTaskPanel::sig_CMDIDSel, this, &CTaskPanel::slot_CMDIDSel);
}

void CTaskPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later: a show can come from inside a button's own click.
    for (CTaskButton* button : m_upper + m_lower) {
        button->hide();
        button->deleteLater();
    }
    m_upper.clear();
    m_lower.clear();
    readyPanel(CConfigPaths::FilePath(QStringLiteral("FuncPaneCfg.xml")), m_subPageID);
    resizeChild(width(), height());
}

void CTaskPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeChild(event->size().width(), event->size().height());
}

bool CTaskPanel::ActsOnChosenNode(const QString& cmdID)
{
    static const QSet<QString> pages = [] {
        QSet<QString> out;
        for (const char* cmd : kNodePages)
            out.insert(QString::fromLatin1(cmd));
        return out;
    }();
    return pages.contains(cmdID);
}

void CTaskPanel::BindLink(const QString& cmdID, QAbstractButton* twin)
{
    LinkChoice& choice = m_choices[cmdID];
    if (choice.twin)
        choice.twin->removeEventFilter(this);
    choice.twin = twin;
    choice.chosen = nullptr;
    if (twin)
        twin->installEventFilter(this);
    UpdateLinks();
}

void CTaskPanel::SetLinkNode(const QString& cmdID, std::function<unsigned int()> chosen)
{
    LinkChoice& choice = m_choices[cmdID];
    if (choice.twin)
        choice.twin->removeEventFilter(this);
    choice.twin = nullptr;
    choice.chosen = chosen ? std::move(chosen) : [] { return 0u; };
    UpdateLinks();
}

void CTaskPanel::SetLinkNode(const QString& cmdID, unsigned int nodeID)
{
    SetLinkNode(cmdID, [nodeID] { return nodeID; });
}

void CTaskPanel::SetLinkNodes(std::initializer_list<const char*> cmdIDs, unsigned int nodeID)
{
    for (const char* cmd : cmdIDs)
        SetLinkNode(QString::fromLatin1(cmd), nodeID);
}

CTaskButton* CTaskPanel::button(const QString& cmdID) const
{
    for (CTaskButton* b : m_upper + m_lower)
        if (b->CMDID() == cmdID)
            return b;
    return nullptr;
}

bool CTaskPanel::linkAllowed(const QString& cmdID) const
{
    const auto found = m_choices.constFind(cmdID);
    if (found == m_choices.constEnd())
        return !ActsOnChosenNode(cmdID);
    const LinkChoice& choice = found.value();
    if (choice.chosen)
        return choice.chosen() != 0;
    QWidget* page = parentWidget();
    const QAbstractButton* twin = choice.twin.data();
    return twin && (page ? twin->isVisibleTo(page) && twin->isEnabledTo(page) : !twin->isHidden() && twin->isEnabled());
}

void CTaskPanel::UpdateLinks()
{
    for (CTaskButton* b : m_upper + m_lower)
        b->setEnabled(linkAllowed(b->CMDID()));
}

bool CTaskPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        for (const LinkChoice& choice : m_choices)
            if (choice.twin == watched) {
                UpdateLinks();
                break;
            }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool CTaskPanel::readyPanel(const QString& path, const QString& subPageID)
{
    FuncPaneCfg::TaskPanel panel;
    const bool ok = FuncPaneCfg::ReadTaskPanelFile(path, subPageID, panel);
    const QString image = FuncPaneCfg::SkinPath(panel.taskPaneImgName);
    m_background->setStyleSheet(image.isEmpty() ? QString()
                                                : QStringLiteral("QFrame { border-image:url(%1); }").arg(image));
    for (const FuncPaneCfg::TaskItem& item : panel.items) {
        QList<CTaskButton*>* list = item.type == QLatin1String("2")   ? &m_upper
                                    : item.type == QLatin1String("3") ? &m_lower
                                                                      : nullptr;
        if (!list)
            continue;
        CShortcutIterator page(item.id);
        if (!page.HasItem())
            continue;
        auto* button = new CTaskButton(page.GetStrUIName(), item.id, this);
        button->setEnabled(linkAllowed(item.id));
        button->show();
        connect(button, &CTaskButton::sig_CMDIDSel, this, &CTaskPanel::sig_CMDIDSel);
        list->append(button);
    }
    return ok;
}

void CTaskPanel::resizeChild(int w, int h)
{
    const int buttonWidth = w - 30;
    m_home->setGeometry(30, 10, buttonWidth, 25);
    m_background->setGeometry(0, 0, w, h);
    int y = 50;
    for (CTaskButton* button : m_upper) {
        const bool isShort = textWidth(button, button->text()) <= buttonWidth;
        button->setGeometry(30, y, buttonWidth, isShort ? 25 : 50);
        y += isShort ? 30 : 50;
    }
    int b = h - 10;
    for (CTaskButton* button : m_lower) {
        const bool isShort = textWidth(button, button->text()) <= buttonWidth;
        b -= isShort ? 30 : 50;
        button->setGeometry(30, b, buttonWidth, isShort ? 25 : 50);
    }
}

void CTaskPanel::slot_CMDIDSel(const QString& cmdID)
{
    if (!linkAllowed(cmdID))
        return;
    const auto found = m_choices.constFind(cmdID);
    if (found == m_choices.constEnd()) {
        DispatchFuncPaneCommand(cmdID);
        return;
    }
    if (!found->chosen) {
        // The twin's own click: the same chosen rows, the same checks.
        found->twin->click();
        return;
    }
    CShortcutIterator page(cmdID);
    if (page.HasItem())
        CFunPageShortcutManager::Instance()->ExecuteShortcut(page.GetShortcutID(), found->chosen(),
                                                             _tagFunc_Page_Jump_Param());
}
