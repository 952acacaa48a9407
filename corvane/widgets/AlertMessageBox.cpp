/*
 * Runs one notice window for the whole program through a cycle of opening, waiting and closing.
 * message() creates the window on first use, adds the text and starts the opening slide. A
 * one-second timer then counts quiet time, and after enough of it the closing slide runs and
 * slot_finishAnimation clears and hides the window. One animation object serves both slides:
 * m_busy keeps a second slide from starting over a running one, and m_closing tells which of the
 * two has ended.
 */
#include "corvane/widgets/AlertMessageBox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

AlertMessageBox* AlertMessageBox::m_handle = nullptr;
QPropertyAnimation* AlertMessageBox::m_animation = nullptr;

namespace {

// Background, then the eight border pieces in the order of the skin labels.
const char* const kPieces[8] = {"alertTopMid", "alertBtmMid", "alertLeft", "alertRight",
                                "alertTopLeft", "alertTopRight", "alertBtmLeft", "alertBtmRight"};

} // namespace

AlertMessageBox::AlertMessageBox() : QWidget(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The skin labels are created first because later siblings are stacked above earlier ones; the
    // title, button and text must lie on top of them.
    for (QLabel*& label : m_skin)
        label = new QLabel(this);
    m_title = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_MESSAGE_PROMPT"), this);
    m_close = new BEXButton(this);
    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    m_title->setTextFormat(Qt::PlainText);
    connect(m_close, &QPushButton::clicked, this, &AlertMessageBox::slot_close);
    connect(&m_timer, &QTimer::timeout, this, &AlertMessageBox::slot_timeout);

    const QSize s = screenSize();
    m_home = QPoint(s.width() - 300, s.height() - 200);
    // Closed, the box is hidden: a shown window of no height paints into nothing (its skinned
    // button then crashes the style's border drawing under X11). It shows when it opens.
    setGeometry(m_home.x(), m_home.y(), 300, 0);

    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setStyleSheet("background: transparent; font: 12px; color: #DDDDDD;");
    m_close->setStyleSheet("QPushButton{background: rgba(0,0,0,0);border-image: url(:/skin/DlgClose.png) 0 0 0 76;}"
                           "QPushButton:hover{border-image: url(:/skin/DlgClose.png) 0 76 0 0;}"
                           "QPushButton:pressed{border-image: url(:/skin/DlgClose.png) 0 38 0 38;}");
    m_text->setStyleSheet("QTextEdit { background: transparent; border: none; font: bold 12px; color: white; }");
    applyLook(false);
}

QSize AlertMessageBox::screenSize() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1280, 800);
}

void AlertMessageBox::applyLook(bool hovered)
{
    const QString suffix = hovered ? ".png" : "_transparent.png";
    // Label 0 is the background and has no image, only a colour, which turns opaque under the
    // mouse. The pieces therefore go to labels 1 to 8.
    m_skin[0]->setStyleSheet(hovered ? "QLabel { background: rgba(20,25,30,255); }"
                                     : "QLabel { background: rgba(20,25,30,180); }");
    for (int i = 0; i < 8; ++i)
        m_skin[i + 1]->setStyleSheet(QString("QLabel { border-image: url(:/skin/%1%2); }").arg(kPieces[i], suffix));
}

void AlertMessageBox::ensureInstance()
{
    if (!m_handle)
        m_handle = new AlertMessageBox();
    if (!m_animation) {
        // The animation has a target but no parent, so nothing but forceDestroy deletes it.
        m_animation = new QPropertyAnimation(m_handle, "geometry");
        m_animation->setDuration(300);
        connect(m_animation, &QPropertyAnimation::finished, m_handle, &AlertMessageBox::slot_finishAnimation);
    }
}

void AlertMessageBox::message(const QString& text)
{
    ensureInstance();
    AlertMessageBox* box = m_handle;
    if (box->m_closing) {
        // Kept for after the slide: the end of the closing slide clears only what was shown.
        box->m_pending.append(text);
        box->m_elapsed = 0;
        return;
    }
    box->addText(text);
    box->m_elapsed = 0;
    // A box still sliding open is at least one pixel high and also returns here; the new text
    // simply appears in it.
    if (box->isVisible() && box->height() > 0)
        return;
    box->startOpening();
    box->m_elapsed = 0;
}

void AlertMessageBox::startOpening()
{
    if (m_busy)
        return;
    m_busy = true;
    m_elapsed = 0;
    m_timer.start(1000);
    // The bottom edge stays put while the box grows upwards: with a home y of 600 it starts at 799
    // with height 1 and ends at 600 with height 200, both reaching down to 800.
    m_animation->setStartValue(QRect(m_home.x(), m_home.y() + 199, 300, 1));
    m_animation->setEndValue(QRect(m_home.x(), m_home.y(), 300, 200));
    // The start geometry is applied before show(), so the window is never shown with the zero
    // height it has while closed.
    setGeometry(m_animation->startValue().toRect());
    show();
    m_animation->start();
}

void AlertMessageBox::startClosing()
{
    if (m_busy)
        return;
    m_busy = true;
    m_closing = true;
    // No ticks are wanted during the slide; startOpening starts the timer again.
    m_timer.stop();
    m_animation->setStartValue(QRect(m_home.x(), m_home.y(), 300, 200));
    m_animation->setEndValue(QRect(m_home.x(), m_home.y() + 200, 300, 0));
    m_animation->start();
}

void AlertMessageBox::clear()
{
    if (m_handle)
        m_handle->m_text->clear();
}

// Ties the life of the shared box to an owner. With several owners, the first one destroyed takes
// the box down; a null owner only makes sure that the box exists.
void AlertMessageBox::attachParent(QObject* owner)
{
    ensureInstance();
    if (owner)
        connect(owner, &QObject::destroyed, m_handle, &AlertMessageBox::slot_destroyed);
}

void AlertMessageBox::forceDestroy()
{
    // The animation goes before its target. Both pointers are reset to null, so the next message()
    // builds a new pair.
    if (m_animation) {
        m_animation->stop();
        delete m_animation;
        m_animation = nullptr;
    }
    if (m_handle) {
        delete m_handle;
        m_handle = nullptr;
    }
}

void AlertMessageBox::slot_destroyed(QObject*)
{
    // This deletes the very object the slot runs on, so no member may be used after the call.
    forceDestroy();
}

void AlertMessageBox::addText(const QString& text)
{
    // A paragraph of plain text: QTextEdit::append would take text that looks like markup as HTML.
    QTextCursor cursor(m_text->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is needed only after existing text; in an empty document it would leave a blank
    // first line.
    if (!m_text->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

void AlertMessageBox::setText(const QString& text)
{
    m_text->setPlainText(text);
}

void AlertMessageBox::setTitle(const QString& text)
{
    m_title->setText(text);
    // The title is centred by its text width, so a new text needs a new layout. The handler
    // ignores its argument, which is why null will do.
    resizeEvent(nullptr);
}

// Counts quiet time in steps of 1000 ms. After an opening at 0 s, the ticks at 1 to 5 s raise
// m_elapsed to 5000 and the tick at 6 s starts the closing. A slide or the mouse over the box sets
// the count back to zero, so the full delay runs again afterwards.
void AlertMessageBox::slot_timeout()
{
    if (!m_busy && !m_hovered) {
        if (m_elapsed >= m_closeDelay) {
            startClosing();
            return;
        }
        m_elapsed += 1000;
    } else {
        m_elapsed = 0;
    }
    m_timer.start(1000);
}

void AlertMessageBox::slot_finishAnimation()
{
    const bool wasClosing = m_closing;
    if (wasClosing) {
        m_text->clear();
        hide();
    }
    // Both flags are cleared before the pending texts are handled, since startOpening returns at
    // once while m_busy is set.
    m_busy = false;
    m_closing = false;
    if (wasClosing && !m_pending.isEmpty()) {
        for (const QString& text : qAsConst(m_pending))
            addText(text);
        m_pending.clear();
        startOpening();
    }
}

void AlertMessageBox::slot_close(bool)
{
    // A slide left running would bring the closed box back to its height, hidden: every later
    // message would then only be appended to it.
    if (m_animation && m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
    // An animation stopped midway does not emit finished, so slot_finishAnimation will not run and
    // its resets have to be done here.
    m_busy = false;
    m_closing = false;
    m_text->clear();
    m_pending.clear();
    m_timer.stop();
    hide();
    resize(300, 0);
}

void AlertMessageBox::enterEvent(QEvent*)
{
    m_hovered = true;
    m_elapsed = 0;
    applyLook(true);
}

void AlertMessageBox::leaveEvent(QEvent*)
{
    m_hovered = false;
    applyLook(false);
}

void AlertMessageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The grab point relative to the window's corner, so that the box does not jump to the cursor
    // on the first move.
    m_dragOffset = event->globalPos() - frameGeometry().topLeft();
    m_dragging = true;
    event->accept();
}

void AlertMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton || !m_dragging)
        return;
    const QSize s = screenSize();
    int x = event->globalPos().x() - m_dragOffset.x();
    int y = event->globalPos().y() - m_dragOffset.y();
    // On a screen 800 high, a y of 500 is kept while 501 snaps to 600, where the 200 pixel box
    // touches the bottom.
    x = qBound(0, x, s.width() - 300);
    if (y < 0)
        y = 0;
    else if (y > s.height() - 300)
        y = s.height() - 200;  // snaps to the bottom edge
    // The slides take their geometry from m_home, so the box closes and reopens where it was
    // dragged to.
    m_home = QPoint(x, y);
    move(m_home);
    event->accept();
}

void AlertMessageBox::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void AlertMessageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the pixels. With the default blending, painting a transparent colour
    // would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
}

void AlertMessageBox::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    // The pieces must meet without gaps. For a width of 300 the top row is 140 + 106 + 54 pixels,
    // and for a height of 200 the sides run from 20 to 197, where the bottom strip of 3 begins.
    m_skin[0]->setGeometry(4, 20, w - 7, h - 23);
    m_skin[1]->setGeometry(140, 0, w - 194, 20);
    m_skin[2]->setGeometry(0, h - 3, w, 3);
    m_skin[3]->setGeometry(0, 20, 4, h - 23);
    m_skin[4]->setGeometry(w - 3, 20, 3, h - 23);
    m_skin[5]->setGeometry(0, 0, 140, 20);
    m_skin[6]->setGeometry(w - 54, 0, 54, 20);
    m_skin[7]->setGeometry(0, h - 6, 7, 6);
    m_skin[8]->setGeometry(w - 7, h - 6, 7, 6);
    m_close->setGeometry(5, 3, 20, 14);
    const int tw = m_title->fontMetrics().horizontalAdvance(m_title->text());
    m_title->setGeometry((w - tw) / 2, 0, tw, 20);
    m_text->setGeometry(4, 20, w - 7, h - 23);
}
