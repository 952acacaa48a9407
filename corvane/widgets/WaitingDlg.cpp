#include "corvane/widgets/WaitingDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMovie>

#include "corvane/widgets/StretchImage.h"

WaitingDlg::WaitingDlg(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      m_background(new StretchImage(":/skin/bigEditBK.png", this)),
      m_animation(new QLabel(this)),
      m_text(new QLabel("Waiting...", this)),
      m_movie(new QMovie(":/skin/waiting.gif", QByteArray(), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(450, 200);
    m_text->setTextFormat(Qt::PlainText);
    m_animation->setStyleSheet("border: 0px; background: rgba(0,0,0,0);");
    m_text->setStyleSheet("font: 18px; border: 0px; background: rgba(0,0,0,0); color: black;");
    m_animation->setMovie(m_movie);
    m_movie->start();
}

void WaitingDlg::setWaitText(const QString& text)
{
    m_text->setText(text);
}

void WaitingDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool cancelShortcut = key == Qt::Key_Period && mods == Qt::ControlModifier;
    const bool plainKey = mods == Qt::NoModifier && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter);
    const bool keypadEnter = key == Qt::Key_Enter && mods == Qt::KeypadModifier;
    if (cancelShortcut || plainKey || keypadEnter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaitingDlg::resizeEvent(QResizeEvent*)
{
    m_background->setGeometry(0, 0, width(), height());
    m_animation->setGeometry(25, 70, 36, 34);
    m_text->setGeometry(70, 75, 300, 26);
}
