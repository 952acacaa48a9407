#include "corvane/views/TitleViewBase.h"

#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

TitleViewBase::TitleViewBase(QWidget* parent, bool scroll)
    : CFuncPageWorkLayerWidget(parent),
      m_top(new StretchImage(QStringLiteral(":/skin/viewTop.png"), this)),
      m_body(new QWidget(this)),
      m_mainTitle(new QLabel(this)),
      m_tipIcon(new AdaptImage(QStringLiteral(":/skin/TipInfo.ico"), this)),
      m_childTitle(new QLabel(this))
{
    QWidget* buttonParent = this;
    if (scroll) {
        m_scrollArea = new BEXScrollArea(this);
        m_body->setMinimumSize(1024, 300);
        m_scrollArea->setWidget(m_body);
        buttonParent = m_body;
    }
    m_ok = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), buttonParent);
    m_cancel = new BEXPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), buttonParent);
    setFocusPolicy(Qt::StrongFocus);
    m_mainTitle->setTextFormat(Qt::PlainText);
    m_childTitle->setTextFormat(Qt::PlainText);
    m_mainTitle->setStyleSheet(QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}"));
    m_childTitle->setStyleSheet(QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}"));
    // The dot limits the dark background to plain QWidget containers.
    m_body->setStyleSheet(QStringLiteral(".QWidget{background-color: rgba(20,25,30,255);}"));
    connect(m_ok, &QPushButton::clicked, this, &TitleViewBase::slot_Enter);
    connect(m_cancel, &QPushButton::clicked, this, &TitleViewBase::slot_Cancel);
    m_ok->setGeometry(670, 240, 90, 30);
    m_cancel->setGeometry(550, 240, 90, 30);
    m_ok->setDefault(true);
}

void TitleViewBase::setMainTitle(const QString& text)
{
    m_mainTitle->setText(text);
}

void TitleViewBase::setChildTitle(const QString& text)
{
    m_childTitle->setText(text);
}

void TitleViewBase::slot_Enter()
{
    RollbackGroup();
}

void TitleViewBase::slot_Cancel()
{
    RollbackGroup();
}

void TitleViewBase::RollbackGroup()
{
    CFunPageShortcutManager::Instance()->RollbackGroup(groupID());
}

void TitleViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_top->setGeometry(0, 0, w, 150);
    QWidget* below = m_scrollArea ? static_cast<QWidget*>(m_scrollArea) : m_body;
    below->setGeometry(0, 150, w, h - 150);
    const int mainLines = AdjustText(m_mainTitle, w - 50);
    m_mainTitle->setGeometry(40, 45, w - 50, 25 * mainLines);
    m_tipIcon->setGeometry(55, 82, 32, 32);
    const int childLines = AdjustText(m_childTitle, w - 110);
    m_childTitle->setGeometry(95, 87, w - 110, 20 * childLines);
}

void TitleViewBase::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    QPushButton* button = nullptr;
    if (mods == Qt::ControlModifier && key == Qt::Key_Period)
        button = m_cancel;
    else if (mods == Qt::NoModifier && key == Qt::Key_Escape)
        button = m_cancel;
    else if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter))
        button = m_ok;
    else if ((mods & Qt::KeypadModifier) && key == Qt::Key_Enter)
        button = m_ok;
    if (!button) {
        event->ignore();
        return;
    }
    if (button->isVisible() && button->isEnabled())
        button->click();
}
