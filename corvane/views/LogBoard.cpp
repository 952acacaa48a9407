/*
 * Keeps a filter mask in step with a row of toggle buttons and sends it out at each click. A
 * button flips its flag on mouse release and then reports flag and mask to the board, which adds
 * or removes those bits. The All button and the single choices exclude each other: choosing a
 * single one turns All off, and dropping the last one turns it on again. All carries the union of
 * the single masks, so the board sends real bits in both states.
 */
#include "corvane/views/LogBoard.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "lexora/Lexora.h"

namespace {
int TextWidth(const QPushButton* button)
{
    return QFontMetrics(button->font()).horizontalAdvance(button->text());
}
} // namespace

OptionButton::OptionButton(const QString& text, QWidget* parent)
    : BEXButton(text, parent),
      m_hoverStyle(QStringLiteral("QPushButton { color: #FFFFFF; background: transparent; font: 13px; border: 0px; }")),
      m_normalStyle(QStringLiteral("QPushButton { color: #C3C3C3; background: transparent; font: 13px; border: 0px; }")),
      m_selectStyle(QStringLiteral("QPushButton { color: #C3C3C3; background: transparent; "
                                   "border-image: url(:/skin/LogSelect.png); font: 13px; border: 0px; }"))
{
    setStyleSheet(m_normalStyle);
    connect(this, &QPushButton::clicked, this, &OptionButton::slot_clicked);
}

OptionButton::~OptionButton() = default;

void OptionButton::setSelect(bool select)
{
    m_bSelect = select;
    setStyleSheet(select ? m_selectStyle : m_normalStyle);
}

void OptionButton::slot_clicked()
{
    emit sig_sendSelectAndMask(m_bSelect, m_mask);
}

void OptionButton::hoverLook()
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    // A selected button shows its select image instead of the underline, even under the mouse.
    f.setUnderline(!m_bSelect);
    setFont(f);
    setStyleSheet(m_bSelect ? m_selectStyle : m_hoverStyle);
}

void OptionButton::enterEvent(QEvent* event)
{
    hoverLook();
    BEXButton::enterEvent(event);
}

void OptionButton::mousePressEvent(QMouseEvent* event)
{
    hoverLook();
    BEXButton::mousePressEvent(event);
}

void OptionButton::mouseMoveEvent(QMouseEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

void OptionButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The flag has to flip before the base handler runs, because that one emits clicked and
    // slot_clicked then sends the flag; afterwards, the old state would go out.
    m_bSelect = !m_bSelect;
    hoverLook();
    BEXButton::mouseReleaseEvent(event);
}

void OptionButton::leaveEvent(QEvent* event)
{
    setCursor(Qt::ArrowCursor);
    QFont f = font();
    f.setUnderline(false);
    setFont(f);
    setStyleSheet(m_bSelect ? m_selectStyle : m_normalStyle);
    BEXButton::leaveEvent(event);
}

LogBoard::LogBoard(QWidget* parent)
    : QLabel(parent),
      m_pTitle(new QLabel(this)),
      m_pAllBtn(new OptionButton(LANGUAGE_SRC_GetResourceString("IDCS_ALL"), this))
{
    m_pTitle->setTextFormat(Qt::PlainText);
    m_pTitle->setStyleSheet(QStringLiteral("color: #C3C3C3; font: bold 13px;"));
    m_pTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pAllBtn->setSelect(true);
    connect(m_pAllBtn, &QPushButton::clicked, this, &LogBoard::slot_clickedAllBtn);
}

LogBoard::~LogBoard()
{
    clear();
}

void LogBoard::setTitle(const QString& title)
{
    m_pTitle->setText(title);
}

void LogBoard::addSubButton(const QString& text, unsigned int mask)
{
    auto* button = new OptionButton(text, this);
    button->m_mask = mask;
    button->show();
    m_subButtons.append(button);
    connect(button, &OptionButton::sig_sendSelectAndMask, this, &LogBoard::slot_clickedSubBtn);
    // All grows with each button: masks 1 and 4 give it 5.
    m_pAllBtn->m_mask |= mask;
}

tuint32 LogBoard::getSelectMask() const
{
    if (m_pAllBtn->m_bSelect)
        return m_pAllBtn->m_mask;
    tuint32 mask = 0;
    for (const OptionButton* button : m_subButtons)
        if (button->m_bSelect)
            mask |= button->m_mask;
    return mask;
}

// Goes back to All without sending a mask, since setSelect emits nothing; a caller that needs the
// new mask asks getSelectMask.
void LogBoard::resetAllButtonState()
{
    m_pAllBtn->setSelect(true);
    for (OptionButton* button : m_subButtons)
        button->setSelect(false);
    m_subMask = 0;
}

void LogBoard::removeAllButton()
{
    clear();
    // clear leaves the mask of All as it was, so the bits of the deleted buttons are taken out
    // here.
    m_pAllBtn->m_mask = 0;
    m_pAllBtn->setSelect(true);
    m_subMask = 0;
}

void LogBoard::clear()
{
    qDeleteAll(m_subButtons);
    m_subButtons.clear();
}

// Lays the buttons out in lines; only the width counts. Example with width 400, All 20 wide and
// three buttons of 80: they start at 170, 265 and, as 360+80+15 exceeds 400, at 135 one line
// lower. m_height then goes from 40 to 70.
void LogBoard::resizeItem(int, int, int width, int)
{
    m_pTitle->setGeometry(0, 0, 120, 20);
    m_height = 20;
    const int allX = 135;
    m_pAllBtn->setGeometry(allX, 0, TextWidth(m_pAllBtn), 20);
    m_height += 20;
    int x = allX + TextWidth(m_pAllBtn) + 15;
    int top = 0;
    for (int i = 0; i < m_subButtons.size(); ++i) {
        OptionButton* button = m_subButtons[i];
        const int w = TextWidth(button);
        button->setGeometry(x, top, w, 20);
        x += w + 15;
        if (i + 1 < m_subButtons.size() && x + TextWidth(m_subButtons[i + 1]) + 15 > width) {
            x = allX;
            top += 30;
            m_height += 30;
        }
    }
}

// With buttons 1 and 4, selecting 4 turns All off and sends 4; deselecting it leaves 0, so All
// comes back and 5 is sent.
void LogBoard::slot_clickedSubBtn(bool bSelect, tuint32 mask)
{
    if (bSelect)
        m_subMask |= mask;
    else
        m_subMask &= ~mask;
    if (m_subMask != 0) {
        m_pAllBtn->setSelect(false);
        emit sig_sendMask(m_subMask);
    } else {
        m_pAllBtn->setSelect(true);
        emit sig_sendMask(m_pAllBtn->m_mask);
    }
}

void LogBoard::slot_clickedAllBtn()
{
    for (OptionButton* button : m_subButtons)
        button->setSelect(false);
    // The release has just flipped All's own flag, so it is set again: a click on a selected All
    // leaves it selected.
    m_pAllBtn->setSelect(true);
    m_subMask = 0;
    emit sig_sendMask(m_pAllBtn->m_mask);
}
