#include "corvane/views/TaskBlackViewBase.h"

#include <QApplication>
#include <QResizeEvent>

#include "corvane/widgets/AdjustText.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"

// ---- DescriptionLabel

DescriptionLabel::DescriptionLabel(QWidget* parent)
    : QLabel(parent),
      m_left(new StretchImage(":/skin/DescriptBoxLeft.png", this)),
      m_middle(new StretchImage(":/skin/DescriptBoxMid.png", this)),
      m_right(new StretchImage(":/skin/DescriptBoxRig.png", this)),
      m_icon(new QLabel(this)),
      m_text(new QLabel(QString(), this))
{
    m_text->setTextFormat(Qt::PlainText);
}

void DescriptionLabel::setIcon(const QString& path)
{
    m_icon->setStyleSheet(QString("image: url(%1);").arg(path));
    adjustPos();
}

void DescriptionLabel::setText(const QString& text)
{
    m_text->setText(text);
    m_text->setStyleSheet("color: #C0C1C2");
    m_text->adjustSize();
    adjustPos();
}

void DescriptionLabel::adjustPos()
{
    const int t = m_text->height();
    const int h = t <= 63 ? 99 : t + 36;
    m_left->setGeometry(0, 0, m_left->width(), h);
    m_right->setGeometry(300 - m_right->width(), 0, m_right->width(), h);
    m_middle->setGeometry(m_left->width(), 0, 300 - m_right->width() - m_left->width(), h);
    m_icon->setGeometry(18, (h - 63) / 2, 63, 63);
    m_text->move(100, (h - t) / 2);
    m_boxHeight = h;
}

// ---- TaskBlackViewBase

TaskBlackViewBase::TaskBlackViewBase(const QString& taskSubPageID, QWidget* parent)
    : TaskViewBase(taskSubPageID, ":/skin/funcPaneView.png", parent)
{
    m_mainTitle = new QLabel(this);
    m_tipIcon = new AdaptImage(":/skin/TipInfo.ico", this);
    m_childTitle = new QLabel(this);
    m_mainTitle->setTextFormat(Qt::PlainText);
    m_childTitle->setTextFormat(Qt::PlainText);
    m_line = new QWidget(this);
    m_scrollArea = new BEXScrollArea(this);
    m_content = new QWidget;
    m_content->setMinimumSize(800, 400);
    m_scrollArea->setWidget(m_content);
    m_description = new DescriptionLabel(m_content);

    m_mainTitle->setStyleSheet("QLabel {background: rgba(0,0,0,0); color: #00DD00; font: 20px;}");
    m_childTitle->setStyleSheet("QLabel {background: rgba(0,0,0,0); color: #BBBBBB; font: 14px;}");
    m_line->setStyleSheet("background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                          "stop:0.0 rgba(0,0,0,0),"
                          "stop:0.2 #BBBBBB,"
                          "stop:0.8 #BBBBBB,"
                          "stop:1.0 rgba(0,0,0,0));");
    m_scrollArea->setStyleSheet("BEXScrollArea { background-color: transparent; }");
    m_content->setStyleSheet(".QWidget { background-color: transparent; }");
}

void TaskBlackViewBase::setMainTitle(const QString& text)
{
    m_mainTitle->setText(text);
}

void TaskBlackViewBase::setChildTitle(const QString& text)
{
    m_childTitle->setText(text);
}

void TaskBlackViewBase::resizeEvent(QResizeEvent* event)
{
    TaskViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int t = int(0.8 * w - 10);
    const int left = int(0.2 * w);
    const int n = AdjustText(m_mainTitle, t);
    m_mainTitle->setGeometry(int(40 + 0.2 * w), 45, t, 25 * n);
    m_tipIcon->setGeometry(int(55 + 0.2 * w), 82, 32, 32);
    const int m = AdjustText(m_childTitle, t);
    m_childTitle->setGeometry(int(95 + 0.2 * w), 87, t, 20 * m);
    m_line->setGeometry(left, 140, int(0.8 * w), 1);
    m_scrollArea->setGeometry(left, 150, int(0.8 * w), h - 150);
    m_description->setGeometry(300, 40, 300, m_description->boxHeight());
}

// ---- PopupToolHelper

void PopupToolHelper::HideAllWithMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        PopupToolHelper* helper = dynamic_cast<PopupToolHelper*>(w);
        if (helper && w->isVisible()) {
            helper->setHiddenWithMainWindow(true);
            w->hide();
        }
    }
}

void PopupToolHelper::ShowAllWithMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        PopupToolHelper* helper = dynamic_cast<PopupToolHelper*>(w);
        if (helper && helper->hiddenWithMainWindow()) {
            helper->setHiddenWithMainWindow(false);
            w->show();
        }
    }
}
