#include "corvane/views/TaskPanel.h"

#include <QFontMetrics>
#include <QFrame>
#include <QResizeEvent>
#include <QShowEvent>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPaneCfg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "lexora/Lexora.h"

namespace {

// No border: a push button with a background of its own and no border gets the platform's bevel.
const char kNormalStyle[] = "QPushButton{border:0px; background:rgba(0,0,0,0); color:#AAAAAA; font:14px; text-align:left;}";
const char kHoverStyle[] = "QPushButton{border:0px; background:rgba(0,0,0,0); color:#FFFFFF; font:14px; text-align:left;}";

int textWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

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
    DispatchFuncPaneCommand(cmdID);
}
