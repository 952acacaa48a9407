#include "corvane/widgets/CustomFrame.h"

#include <QMouseEvent>
#include <QPainter>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/WindowEvents.h"

CustomFrame::CustomFrame(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    // Created in this order so that the two top corners lie above the top middle strip.
    m_topMiddle = new StretchImage(":/skin/FrameMiddle.png", this);
    m_bottom = new StretchImage(":/skin/FrameBottom.bmp", this);
    m_left = new StretchImage(":/skin/FrameL.png", this);
    m_right = new StretchImage(":/skin/FrameR.png", this);
    m_topLeft = new StretchImage(":/skin/FrameLTop.png", this);
    m_topRight = new StretchImage(":/skin/FrameRTop.png", this);
}

void CustomFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int t = m_titleHeight;
    m_topMiddle->setGeometry(0, 0, w, t);
    m_bottom->setGeometry(0, h - 5, w, 5);
    m_left->setGeometry(0, 2, 5, h - 4);
    m_right->setGeometry(w - 5, 2, 5, h - 4);
    m_topLeft->setGeometry(0, 0, 500, t);
    m_topRight->setGeometry(w - 340, 0, 340, t);
}

// The skin's background wherever no skin picture or child covers the window (under a tab bar without
// tabs, between the bars), in place of the platform's light window colour.
void CustomFrame::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(20, 25, 30));
    QMainWindow::paintEvent(event);
}

// ---- DialogSkin

DialogSkin::DialogSkin(QWidget* window) : m_window(window)
{
    background = new QWidget(window);
    background->setStyleSheet("background: rgb(20,25,30);");
    static const char* const names[10] = {
        ":/skin/DlgTopMid.png",  ":/skin/DlgBottomMid.png", ":/skin/DlgLeftMid.png",    ":/skin/DlgRightMid.png",
        ":/skin/DlgTopLeft.png", ":/skin/DlgTopRight.png",  ":/skin/DlgLBottom.png",    ":/skin/DlgRBottom.png",
        ":/skin/DlgLeftBottom.png", ":/skin/DlgRightBottom.png"};
    for (int i = 0; i < 10; ++i)
        pieces[i] = new StretchImage(names[i], window);
    icon = new AdaptImage(":/skin/VEYRA-ONE.ico", window);
    title = new QLabel("Korvel", window);
    title->setTextFormat(Qt::PlainText);
    title->setStyleSheet("color: white;");
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    closeButton = new BEXButton(window);
    closeButton->setStyleSheet("QPushButton {border-image: url(:/skin/DlgClose.png) 0 0 0 76;}"
                               "QPushButton:hover {border-image: url(:/skin/DlgClose.png) 0 76 0 0;}"
                               "QPushButton:pressed {border-image: url(:/skin/DlgClose.png) 0 38 0 38;}");
}

void DialogSkin::layout(int w, int h)
{
    background->setGeometry(0, 35, w, h - 35);
    pieces[0]->setGeometry(280, 0, w - 420, 35);
    pieces[1]->setGeometry(0, h - 9, w, 9);
    pieces[2]->setGeometry(0, 35, 6, h - 75);
    pieces[3]->setGeometry(w - 6, 35, 6, h - 75);
    pieces[4]->setGeometry(0, 0, 280, 35);
    pieces[5]->setGeometry(w - 141, 0, 141, 35);
    pieces[6]->setGeometry(6, h - 9, 40, 9);
    pieces[7]->setGeometry(w - 46, h - 9, 40, 9);
    pieces[8]->setGeometry(0, h - 40, 6, 40);
    pieces[9]->setGeometry(w - 6, h - 40, 6, 40);
    closeButton->setGeometry(5, 3, 38, 26);
    const int tw = title->fontMetrics().horizontalAdvance(title->text());
    const int x0 = (w - (tw + 30)) / 2;
    icon->setGeometry(x0, 5, 25, 25);
    title->setGeometry(x0 + 30, 0, tw + 30, 35);
}

void DialogSkin::setTitle(const QString& text)
{
    title->setText(text);
}

bool DialogSkin::press(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || event->pos().y() >= 35)
        return false;
    dragOffset = event->globalPos() - m_window->frameGeometry().topLeft();
    dragging = true;
    event->accept();
    return true;
}

bool DialogSkin::move(QMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton || !dragging)
        return false;
    m_window->move(event->globalPos() - dragOffset);
    event->accept();
    return true;
}

void DialogSkin::release()
{
    dragging = false;
}

// ---- CustomDialog

CustomDialog::CustomDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint), m_skin(this)
{
    setMinimumSize(420, 150);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_skin.closeButton, &QPushButton::clicked, this, &QDialog::close);
}

void CustomDialog::setTitle(const QString& text)
{
    m_skin.setTitle(text);
}

bool CustomDialog::event(QEvent* event)
{
    if (IsMinimizeOrRestore(event))
        return true;
    return QDialog::event(event);
}

void CustomDialog::mousePressEvent(QMouseEvent* event)
{
    m_skin.press(event);
}

void CustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    m_skin.move(event);
}

void CustomDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_skin.release();
}

void CustomDialog::resizeEvent(QResizeEvent*)
{
    m_skin.layout(width(), height());
}
