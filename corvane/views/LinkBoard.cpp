/*
 * Draws text buttons that behave like hyperlinks and groups them on boards, each click ending as a
 * signal with a command string. A link swaps between two stored styles as the mouse enters and
 * leaves. A board passes a child link's signal straight on, while for its main link it reads the
 * command at the moment of the click. Setting the icon or adding links changes no layout, so
 * resizeItem has to follow before showHeight is of use.
 */
#include "corvane/views/LinkBoard.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

namespace {

// With a selector the result is a full rule, "LinkButton{...}"; with an empty one it is the bare
// declarations, which Qt applies to the widget the style is set on.
QString linkStyle(const char* selector, const char* color, int fontPx)
{
    const QString body = QStringLiteral("border:0px; background:rgba(0,0,0,0); color:%1; font:%2px; text-align:left;")
                             .arg(QLatin1String(color))
                             .arg(fontPx);
    return *selector ? QStringLiteral("%1{%2}").arg(QLatin1String(selector), body) : body;
}

const char kBoardStyle[] =
    "LinkBoard{background:transparent;}"
    "LinkBoard:hover{border:1px solid rgba(72, 72, 72, 255); border-radius:5px;"
    " background:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(100, 100, 100, 200),"
    " stop:1.0 rgba(33, 33, 33, 200));}";

int textWidth(const QPushButton* button)
{
    return QFontMetrics(button->font()).horizontalAdvance(button->text());
}

} // namespace

LinkButton::LinkButton(const QString& cmdID, QWidget* parent)
    : BEXButton(parent), m_cmdID(cmdID)
{
    init();
}

LinkButton::LinkButton(const QString& text, const QString& cmdID, QWidget* parent)
    : BEXButton(text, parent), m_cmdID(cmdID)
{
    init();
}

void LinkButton::init()
{
    m_enterStyle = linkStyle("LinkButton", "#FFFFFF", 18);
    m_leaveStyle = linkStyle("LinkButton", "#CCCCCC", 18);
    setStyleSheet(m_leaveStyle);
    connect(this, &QPushButton::clicked, this, &LinkButton::slClicked);
}

void LinkButton::setEnterStyle(const QString& style, bool apply)
{
    m_enterStyle = style;
    if (apply)
        setStyleSheet(style);
}

void LinkButton::setLeaveStyle(const QString& style, bool apply)
{
    m_leaveStyle = style;
    if (apply)
        setStyleSheet(style);
}

void LinkButton::slClicked(bool)
{
    emit sig_CMDIDSel(m_cmdID);
}

// Cursor, underline and style change together here, so entering, leaving and losing the focus
// cannot leave a link half in one look and half in the other.
void LinkButton::setHovered(bool hovered)
{
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QFont f = font();
    f.setUnderline(hovered);
    setFont(f);
    setStyleSheet(hovered ? m_enterStyle : m_leaveStyle);
}

void LinkButton::enterEvent(QEvent* event)
{
    setHovered(true);
    BEXButton::enterEvent(event);
}

void LinkButton::leaveEvent(QEvent* event)
{
    setHovered(false);
    BEXButton::leaveEvent(event);
}

void LinkButton::focusOutEvent(QFocusEvent* event)
{
    setHovered(false);
    BEXButton::focusOutEvent(event);
}

LinkBoard::LinkBoard(QWidget* parent)
    : BEXButton(parent), m_icon(new QLabel(this)), m_mainLink(new LinkButton(QString(), this))
{
    m_icon->setAutoFillBackground(true);
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_icon->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    m_icon->resize(0, 0);
    setStyleSheet(QLatin1String(kBoardStyle));
    connect(m_mainLink, &QPushButton::clicked, this, &LinkBoard::slClicked);
}

void LinkBoard::setIcon(const QString& path)
{
    // No path, no picture: an empty url() would send the style to the file system.
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    // The label takes the picture's own size, or none when the picture did not load. resizeItem
    // starts the text column from this width, so a board without a picture moves its links left.
    m_icon->resize(picture.isNull() ? QSize(0, 0) : picture.size());
    m_icon->setStyleSheet(path.isEmpty() ? QStringLiteral("QLabel { background: transparent; }")
                                         : QStringLiteral("QLabel { background: transparent; image:url(%1); } ").arg(path));
}

void LinkBoard::setMainLink(const QString& cmdID, const QString& text)
{
    // Both styles are only stored here; until the mouse first enters or leaves, the link keeps the
    // style that init applied.
    m_mainLink->setEnterStyle(linkStyle("", "#FFFFFF", 18), false);
    m_mainLink->setLeaveStyle(linkStyle("", "#CCCCCC", 18), false);
    m_mainLink->setCMDID(cmdID);
    m_mainLink->setText(text);
}

void LinkBoard::addChildLink(const QString& cmdID, const QString& text)
{
    auto* link = new LinkButton(text, cmdID, this);
    link->setEnterStyle(linkStyle("", "#C7E294", 12), false);
    link->setLeaveStyle(linkStyle("", "#839266", 12), true);
    connect(link, &LinkButton::sig_CMDIDSel, this, &LinkBoard::sig_CMDIDSel);
    // A separator is made from the second link on, so there is always one fewer than links, and
    // separator k stands behind link k.
    if (!m_children.isEmpty()) {
        auto* separator = new QLabel(QStringLiteral("|"), this);
        separator->setStyleSheet(QStringLiteral("color:grey;font:12px;"));
        m_separators.append(separator);
    }
    m_children.append(link);
}

// Places the icon, the main link and the child links, wrapping the children. Example with no icon,
// width 200 and three links 60 wide: left is 30, the second link starts at 112, and the third
// would need 112+60+22+60+22 = 276, so it goes to x 30 on the next line, y 60.
void LinkBoard::resizeItem(int, int, int width, int)
{
    m_icon->move(10, 10);
    const int left = m_icon->width() + 30;
    m_mainLink->setGeometry(left, 10, textWidth(m_mainLink), 30);
    int x = left;
    int y = 40;
    for (int k = 0; k < m_children.size(); ++k) {
        LinkButton* link = m_children[k];
        const int t = textWidth(link);
        link->setGeometry(x, y, t, 20);
        const bool wrap = k + 1 < m_children.size() && x + t + 22 + textWidth(m_children[k + 1]) + 22 > width;
        // A separator stands between two links of one line, never at a line's end.
        if (k < m_separators.size()) {
            m_separators[k]->setGeometry(x + t + 10, y, 2, 20);
            m_separators[k]->setVisible(!wrap);
        }
        x += t + 22;
        if (wrap) {
            x = left;
            y += 20;
        }
    }
    // One or two lines of links end at y 40 or 60 and give the minimum of 100; a third line ends
    // at 80 and gives 105.
    m_showHeight = std::max(y + 25, 100);
}

void LinkBoard::slClicked(bool)
{
    emit sig_CMDIDSel(m_mainLink->CMDID());
}
