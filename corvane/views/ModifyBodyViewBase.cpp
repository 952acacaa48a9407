/*
 * Lays out a page with a task panel on the left and a title band above a body on the right. The
 * panel and the band's image come from the base class; this class adds the titles, the icon and
 * the body, and places all of them again at each resize. New title text is only stored in its
 * label, and its height is worked out at the next resize.
 */
#include "corvane/views/ModifyBodyViewBase.h"

#include <QLabel>
#include <QResizeEvent>

#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/StretchImage.h"

ModifyBodyViewBase::ModifyBodyViewBase(const QString& taskSubPageID, QWidget* parent)
    : TaskViewBase(taskSubPageID, QStringLiteral(":/skin/viewTop.png"), parent),
      m_mainTitle(new QLabel(QStringLiteral("Main Title"), this)),
      m_tipIcon(new AdaptImage(QStringLiteral(":/skin/TipInfo.ico"), this)),
      m_childTitle(new QLabel(QStringLiteral("Child Title"), this)),
      m_body(new QWidget(this))
{
    // Plain text keeps markup characters in a title from being read as rich text.
    m_mainTitle->setTextFormat(Qt::PlainText);
    m_childTitle->setTextFormat(Qt::PlainText);
    // No leading dot: the dark background reaches every widget inside the body.
    m_body->setStyleSheet(QStringLiteral("QWidget{background-color: rgba(20,25,30,255);}"));
    m_mainTitle->setStyleSheet(QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}"));
    m_childTitle->setStyleSheet(QStringLiteral("QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}"));
}

void ModifyBodyViewBase::setMainTitle(const QString& text)
{
    m_mainTitle->setText(text);
}

void ModifyBodyViewBase::setChildTitle(const QString& text)
{
    m_childTitle->setText(text);
}

void ModifyBodyViewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The fraction is cut off and the right side takes the rest: width 1001 gives 200 and 801,
    // without a gap.
    const int x0 = int(0.2 * w);
    taskPane()->setGeometry(0, 0, x0, h);
    const int mainLines = AdjustText(m_mainTitle, w - x0 - 50);
    m_mainTitle->setGeometry(x0 + 40, 55, w - x0 - 50, 25 * mainLines);
    m_tipIcon->setGeometry(x0 + 55, 92, 32, 32);
    const int childLines = AdjustText(m_childTitle, w - x0 - 110);
    m_childTitle->setGeometry(x0 + 95, 97, w - x0 - 110, 20 * childLines);
    bodyImage()->setGeometry(x0, 0, w - x0, 150);
    m_body->setGeometry(x0, 150, w - x0, h - 150);
}
