#include "corvane/widgets/Selectors.h"

#include <QGridLayout>
#include <QResizeEvent>

// ---- ShortCutButton (ShortCutBtnBg.png: hover, selected, normal frames of 243)

namespace {

QString mainButtonSheet(const char* slices)
{
    return QString("QPushButton { color: white; text-align: left; padding-left: 10px; "
                   "border-image: url(:/skin/ShortCutBtnBg.png) %1; }")
        .arg(slices);
}

} // namespace

ShortCutButton::ShortCutButton(int index, const QString& iconPath, const QString& text, QWidget* parent)
    : QWidget(parent), m_button(new BEXButton(this)), m_top(new QLabel(parent)), m_bottom(new QLabel(parent)),
      m_index(index)
{
    m_button->setIcon(QIcon(iconPath));
    m_button->setText(text);
    m_button->setIconSize(QSize(34, 25));
    connect(m_button, &QPushButton::clicked, this, &ShortCutButton::slot_clicked);
    setStyleSheet("ShortCutButton { background: rgba(0,0,0,0); }");
    m_top->setStyleSheet("QLabel{ border-image: url(:/skin/shortCut_btn_top.png); }");
    m_bottom->setStyleSheet("QLabel{ border-image: url(:/skin/shortCut_btn_btm.png); }");
    onNormal();
}

ShortCutButton::~ShortCutButton() = default;

void ShortCutButton::onNormal()
{
    m_button->setStyleSheet(mainButtonSheet("0 0 0 486"));
    m_button->setGeometry(0, 0, width() - 11, height());
    m_top->hide();
    m_bottom->hide();
}

void ShortCutButton::onHover()
{
    m_button->setStyleSheet(mainButtonSheet("0 486 0 0"));
    m_button->setGeometry(0, 0, width() - 11, height());
    m_top->hide();
    m_bottom->hide();
}

void ShortCutButton::onSelect()
{
    m_button->setStyleSheet(mainButtonSheet("0 243 0 243"));
    m_button->setGeometry(0, 0, width(), height());
    m_top->setVisible(m_index != 0);
    m_bottom->show();
    m_top->raise();
    m_bottom->raise();
}

void ShortCutButton::enterEvent(QEvent*)
{
    if (!m_selected)
        onHover();
}

void ShortCutButton::leaveEvent(QEvent*)
{
    if (!m_selected)
        onNormal();
}

void ShortCutButton::slot_clicked(bool)
{
    m_selected = true;
    emit sig_select(this);
}

void ShortCutButton::placeCorners()
{
    const int w = width();
    const int y = this->y();
    m_top->setGeometry(w - 11, y - 12, 11, 12);
    m_bottom->setGeometry(w - 11, y + height(), 11, 12);
}

void ShortCutButton::resizeEvent(QResizeEvent*)
{
    if (m_selected)
        m_button->setGeometry(0, 0, width(), height());
    else
        m_button->setGeometry(0, 0, width() - 11, height());
    placeCorners();
}

void ShortCutButton::moveEvent(QMoveEvent*)
{
    placeCorners();
}

// ---- ShortCutWnd

ShortCutWnd::ShortCutWnd(QWidget* parent) : QLabel(parent), m_background(new QLabel(this))
{
    m_background->setStyleSheet("QLabel { border-image: url(:/skin/shortCutWnd_BK.png); }");
    setStyleSheet("ShortCutWnd { border-top: 1px outset rgb(94,98,103); background-color: rgb(39,48,56); }");
    setAlignment(Qt::AlignLeft);
}

ShortCutWnd::~ShortCutWnd() = default;

void ShortCutWnd::addItem(const QString& iconPath, QString text, QWidget* page, int fixedWidth, int fixedHeight)
{
    ShortCutButton* button = new ShortCutButton(m_items.size(), iconPath, text, this);
    connect(button, &ShortCutButton::sig_select, this, &ShortCutWnd::slot_SelectChanged);
    page->setParent(this);
    page->move(310, 50);
    if (fixedWidth)
        page->setFixedWidth(fixedWidth);
    if (fixedHeight)
        page->setFixedHeight(fixedHeight);
    button->setGeometry(0, 1 + 30 * m_items.size(), 211, 30);
    m_items.append({button, page, fixedWidth != 0, fixedHeight != 0});
    slot_SelectChanged(button);
}

bool ShortCutWnd::selectItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    slot_SelectChanged(m_items[index].button);
    return true;
}

void ShortCutWnd::slot_SelectChanged(const ShortCutButton* button)
{
    for (ItemData& item : m_items) {
        const bool chosen = item.button == button;
        item.button->setSelected(chosen);
        if (chosen) {
            item.button->onSelect();
            item.page->show();
        } else {
            item.button->onNormal();
            item.page->hide();
        }
    }
}

void ShortCutWnd::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_background->setGeometry(0, 1, 210, h - 1);
    for (int k = 0; k < m_items.size(); ++k) {
        ItemData& item = m_items[k];
        item.button->setGeometry(0, 1 + 30 * k, 211, 30);
        const int pw = item.fixedWidth ? item.page->width() : w - 360;
        const int ph = item.fixedHeight ? item.page->height() : h - 130;
        item.page->setGeometry(310, 50, pw, ph);
    }
}

// ---- VideoGridSelectButton and VideoGridSelectBox

VideoGridSelectButton::VideoGridSelectButton(int windowCount, QWidget* parent) : BEXButton(parent), m_count(windowCount)
{
    connect(this, &QPushButton::clicked, this, &VideoGridSelectButton::slot_clicked);
}

void VideoGridSelectButton::slot_clicked(bool)
{
    emit sig_select(m_count);
}

VideoGridSelectBox::VideoGridSelectBox(int columns, QWidget* parent)
    : QMenu(parent), m_grid(new QGridLayout(this)), m_columns(columns > 0 ? columns : 1)
{
    m_grid->setContentsMargins(2, 5, 2, 5);
    m_grid->setSpacing(0);
    setStyleSheet("VideoGridSelectBox { border: 1px solid gray; background: rgb(20,25,30); }");
}

void VideoGridSelectBox::addItem(const QString& image, int windowCount)
{
    VideoGridSelectButton* button = new VideoGridSelectButton(windowCount, this);
    button->setFixedSize(43, 36);
    button->setStyleSheet(QString("QPushButton { border-image: url(%1) 0 43 0 86; }"
                                  "QPushButton:hover { border-image: url(%1) 0 129 0 0; }"
                                  "QPushButton:pressed { border-image: url(%1) 0 86 0 43; }"
                                  "QPushButton:disabled { border-image: url(%1) 0 0 0 129; }")
                              .arg(image));
    connect(button, &VideoGridSelectButton::sig_select, this, &VideoGridSelectBox::sig_select);
    connect(button, &VideoGridSelectButton::sig_select, this, &VideoGridSelectBox::slot_select);
    const int n = m_buttons.size();
    m_grid->addWidget(button, n / m_columns, n % m_columns);
    m_buttons.append(button);
    const int count = m_buttons.size();
    if (count < m_columns)
        setFixedSize(count * 43 + 4, 46);
    else
        setFixedSize(m_columns * 43 + 4, (count - 1) / m_columns * 36 + 46);
}

void VideoGridSelectBox::slot_select(int)
{
    hide();
}
