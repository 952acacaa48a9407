#include "corvane/widgets/GatherCtrlWnd.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QSplitter>

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

// ---- GButtonTop

GButtonTop::GButtonTop(const QString& text, QWidget* parent)
    : QLabel(parent),
      m_middle(new StretchImage(":/skin/PaneHeadM.png", this)),
      m_left(new StretchImage(":/skin/PaneHeadL.png", this)),
      m_right(new StretchImage(":/skin/PaneHeadR.png", this)),
      m_title(new QLabel(text, this)),
      m_arrow(new BEXButton(this))
{
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(" font: 14px; color: #BBBBBB; ");
    connect(m_arrow, &QPushButton::clicked, this, &GButtonTop::slot_statuChanged);
    onShow();
}

void GButtonTop::setText(const QString& text)
{
    m_title->setText(text);
}

QString GButtonTop::text() const
{
    return m_title->text();
}

void GButtonTop::changeStatu(bool expanded)
{
    m_expanded = expanded;
    if (expanded)
        onShow();
    else
        onHide();
}

void GButtonTop::setArrowImages(const char* side)
{
    m_arrow->setStyleSheet(QString("QPushButton {border-image: url(:/skin/Indicate%1Normal.png);}"
                                   "QPushButton:hover {border-image: url(:/skin/Indicate%1Hover.png);}"
                                   "QPushButton:pressed {border-image: url(:/skin/Indicate%1Press.png);}")
                               .arg(side));
}

void GButtonTop::onShow()
{
    m_title->show();
    setArrowImages("L");
}

void GButtonTop::onHide()
{
    m_title->hide();
    setArrowImages("R");
}

void GButtonTop::slot_statuChanged(bool)
{
    m_expanded = !m_expanded;
    emit sig_statuChanged(m_expanded);
}

void GButtonTop::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_middle->setGeometry(0, 0, w, h);
    m_left->setGeometry(0, 0, 50, h);
    m_right->setGeometry(w - 40, 0, 40, h);
    m_title->setGeometry(10, 5, w - 20, h - 10);
    m_arrow->setGeometry(w - 30, 3, 25, 25);
}

// ---- GMiddleView

GMiddleView::GMiddleView(QWidget* parent)
    : QWidget(parent),
      m_background(new QWidget(this)),
      m_lineLeft(new StretchImage(":/skin/View_Left_Separation_Left.png", this)),
      m_lineMiddle(new StretchImage(":/skin/View_Left_Separation_Middle.png", this)),
      m_lineRight(new StretchImage(":/skin/View_Left_Separation_Right.png", this))
{
    m_background->setStyleSheet("background: rgb(28,35,41);");
}

void GMiddleView::setMidView(QWidget* page)
{
    if (!page)
        return;
    page->setParent(this);
    if (m_page && m_page != page)
        m_page->hide();
    m_page = page;
    m_page->show();
    m_page->setGeometry(0, 0, width(), height() - 2);
}

void GMiddleView::changeStatu(bool expanded)
{
    for (QWidget* w : {m_page, static_cast<QWidget*>(m_lineLeft), static_cast<QWidget*>(m_lineMiddle),
                       static_cast<QWidget*>(m_lineRight)})
        if (w)
            w->setVisible(expanded);
}

void GMiddleView::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_background->setGeometry(0, 0, w, h);
    if (m_page)
        m_page->setGeometry(0, 0, w, h - 2);
    m_lineLeft->setGeometry(0, h - 2, 38, 2);
    m_lineMiddle->setGeometry(38, h - 2, w - 84, 2);
    m_lineRight->setGeometry(w - 45, h - 2, 45, 2);
}

// ---- GButtonDown

GButtonDown::GButtonDown(const QString& icon, const QString& text, QWidget* parent)
    : QWidget(parent),
      m_middle(new StretchImage(QString(), this)),
      m_left(new StretchImage(QString(), this)),
      m_right(new StretchImage(QString(), this)),
      m_overlay(new StretchImage(QString(), this)),
      m_icon(new AdaptImage(icon, this)),
      m_text(new QLabel(text, this))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet("QLabel { color: white; background: transparent; font: 16px; } QLabel:disabled { color: gray; }");
    onImageNormal();
}

void GButtonDown::onImageNormal()
{
    m_middle->load(":/skin/PaneBtnNM.png");
    m_left->load(":/skin/PaneBtnNL.png");
    m_right->load(":/skin/PaneBtnNR.png");
    m_overlay->hide();
}

void GButtonDown::onImageHover()
{
    m_middle->load(":/skin/PaneBtn_OM.png");
    m_left->load(":/skin/PaneBtn_OL.png");
    m_right->load(":/skin/PaneBtn_OR.png");
    m_overlay->load(":/skin/SideBtnHover.png");
    m_overlay->show();
}

void GButtonDown::onImageSelect()
{
    m_middle->load(":/skin/PaneBtn_Focus_M.png");
    m_left->load(":/skin/PaneBtn_Focus_L.png");
    m_right->load(":/skin/PaneBtn_Focus_R.png");
    m_overlay->load(":/skin/SideBtnPress.png");
    m_overlay->show();
}

void GButtonDown::enterEvent(QEvent*)
{
    if (!m_selected)
        onImageHover();
}

void GButtonDown::leaveEvent(QEvent*)
{
    if (!m_selected)
        onImageNormal();
}

void GButtonDown::mousePressEvent(QMouseEvent*)
{
    m_selected = true;
    onImageSelect();
    emit sig_SelChanged(this);
}

void GButtonDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_middle->setGeometry(0, 0, w, h);
    m_left->setGeometry(0, 0, 50, h);
    m_right->setGeometry(w - 40, 0, 40, h);
    m_overlay->setGeometry(5, 2, w - 10, h - 4);
    m_icon->setGeometry(10, 0, 30, 30);
    m_text->setGeometry(50, 0, w - 50, h - 5);
}

// ---- GatherCtrlWnd

GatherCtrlWnd::GatherCtrlWnd(QWidget* parent) : QWidget(parent)
{
    m_header = new GButtonTop(LANGUAGE_SRC_GetResourceString("IDCS_SHORTCUT"), this);
    m_middle = new GMiddleView(nullptr);
    m_leftEdge = new StretchImage(":/skin/View_Left_Area_Edge.png", this);
    m_rightEdge = new StretchImage(":/skin/View_Left_Area_Edge.png", this);
    setFocusPolicy(Qt::NoFocus);
    setMinimumWidth(35);
    connect(m_header, &GButtonTop::sig_statuChanged, this, &GatherCtrlWnd::slot_statuChanged);

    m_header->setFixedHeight(30);
    m_leftEdge->setFixedWidth(1);
    m_rightEdge->setFixedWidth(1);
    m_column = new QVBoxLayout;
    m_column->setSpacing(0);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_header);
    m_column->addWidget(m_middle);
    QHBoxLayout* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_leftEdge);
    row->addLayout(m_column);
    row->addWidget(m_rightEdge);
    setLayout(row);
    resize(280, 280);
}

GatherCtrlWnd::~GatherCtrlWnd()
{
    m_items.clear();
}

void GatherCtrlWnd::addItem(const QString& icon, const QString& text, QWidget* widget)
{
    GButtonDown* button = new GButtonDown(icon, text, this);
    connect(button, &GButtonDown::sig_SelChanged, this, &GatherCtrlWnd::slot_SelChanged);
    button->setFixedHeight(35);
    m_column->addWidget(button);
    m_items.append({text, button, widget});
    slot_SelChanged(button);
}

void GatherCtrlWnd::select(const GButtonDown* button, const QWidget* page)
{
    for (ItemData& item : m_items) {
        item.button->setSelected(false);
        item.button->onImageNormal();
        if ((button && item.button == button) || (page && item.page == page)) {
            item.button->setSelected(true);
            item.button->onImageSelect();
            m_middle->setMidView(item.page);
            m_header->setText(item.text);
        }
    }
}

void GatherCtrlWnd::slot_SelChanged(const GButtonDown* btnSelected)
{
    select(btnSelected, nullptr);
}

void GatherCtrlWnd::setCurrentWidget(QWidget* widget)
{
    if (widget)
        select(nullptr, widget);
}

void GatherCtrlWnd::attachSplitter(QSplitter* splitter)
{
    m_splitter = splitter;
    if (splitter)
        connect(splitter, SIGNAL(sig_moveFinished()), this, SLOT(slot_fixed()));
}

void GatherCtrlWnd::slot_statuChanged(bool statu)
{
    m_header->changeStatu(statu);
    m_middle->changeStatu(statu);
    for (ItemData& item : m_items)
        item.button->setVisible(statu);
    const int wanted = statu ? 280 : 35;
    if (m_splitter) {
        m_splitter->setSizes({wanted, m_splitter->width() - wanted});
        resize(wanted, height());
    } else {
        emit sig_fixed(wanted);
    }
}

void GatherCtrlWnd::slot_fixed()
{
    const int w = width();
    if (m_header->isExpanded() && w <= 120)
        slot_statuChanged(false);
    else if (!m_header->isExpanded() && w >= 36)
        slot_statuChanged(true);
}
