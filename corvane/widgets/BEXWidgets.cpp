#include "corvane/widgets/BEXWidgets.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTreeView>

#include "corvane/widgets/SkinCache.h"
#include "lexora/LexoraLocale.h"
#include "corvane/widgets/TreeWidgets.h"

// ---- BEXLabel

// Labels show names and messages from devices and files: never as rich text.
BEXLabel::BEXLabel(QWidget* parent, Qt::WindowFlags f) : QLabel(parent, f)
{
    setTextFormat(Qt::PlainText);
}

BEXLabel::BEXLabel(const QString& text, QWidget* parent, Qt::WindowFlags f) : QLabel(text, parent, f)
{
    setTextFormat(Qt::PlainText);
}

// ---- BEXLineEdit

BEXLineEdit::BEXLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setUp();
}

BEXLineEdit::BEXLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    setUp();
}

void BEXLineEdit::setUp()
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void BEXLineEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QLineEdit::paintEvent(event);
}

// ---- PortLineEdit

PortLineEdit::PortLineEdit(QWidget* parent) : BEXLineEdit(parent), m_validator(new QIntValidator(10, 65535, this))
{
    setValidator(m_validator);
}

PortLineEdit::PortLineEdit(const QString& text, QWidget* parent)
    : BEXLineEdit(text, parent), m_validator(new QIntValidator(10, 65535, this))
{
    setValidator(m_validator);
}

void PortLineEdit::setBottom(int bottom)
{
    m_validator->setBottom(bottom);
}

void PortLineEdit::setTop(int top)
{
    m_validator->setTop(top);
}

void PortLineEdit::setRange(int bottom, int top)
{
    m_validator->setRange(bottom, top);
}

void PortLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Plus)
        return;
    BEXLineEdit::keyPressEvent(event);
}

// ---- BEXPlainTextEdit

BEXPlainTextEdit::BEXPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

BEXPlainTextEdit::BEXPlainTextEdit(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// ---- buttons

namespace {

// Draws a button control from its option with the focus state removed: no focus frame ever.
void drawWithoutFocus(QWidget* widget, QStyleOptionButton& option, QStyle::ControlElement element)
{
    QStylePainter painter(widget);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(element, option);
}

} // namespace

BEXButton::BEXButton(QWidget* parent) : QPushButton(parent) {}

BEXButton::BEXButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void BEXButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    drawWithoutFocus(this, option, QStyle::CE_PushButton);
}

BEXPushButton::BEXPushButton(QWidget* parent) : QPushButton(parent) {}

BEXPushButton::BEXPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void BEXPushButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    drawWithoutFocus(this, option, QStyle::CE_PushButton);
}

CustomButton::CustomButton(QWidget* parent) : QPushButton(parent)
{
    setUp();
}

CustomButton::CustomButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setUp();
}

void CustomButton::setUp()
{
    setIconSize(QSize(22, 22));
    setStyleSheet("CustomButton { color: rgb(240, 240, 240); margin:1px 7px 1px 7px; background: transparent; }"
                  "CustomButton:disabled { color: rgb(134, 134, 134); }");
}

void CustomButton::enterEvent(QEvent* event)
{
    QPushButton::enterEvent(event);
    if (!isEnabled())
        return;
    m_hover = true;
    m_pressed = false;
    update();
}

void CustomButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    if (!isEnabled())
        return;
    m_hover = false;
    m_pressed = false;
    update();
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    QPushButton::mousePressEvent(event);
    m_hover = false;
    m_pressed = true;
    if (isEnabled())
        update();
}

void CustomButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    m_hover = false;
    m_pressed = false;
    if (isEnabled())
        update();
}

void CustomButton::paintEvent(QPaintEvent*)
{
    if (m_hover || m_pressed) {
        const QPixmap& bg = SkinCache::Pixmap(":/skin/toolbar_btn_background.png");
        const int x = m_hover ? 0 : 62;
        const int w = width();
        const int h = height();
        QPainter painter(this);
        painter.drawPixmap(QRect(0, 0, 11, h), bg, QRect(x, 0, 11, 28));
        painter.drawPixmap(QRect(11, 0, w - 22, h), bg, QRect(x + 11, 0, 40, 28));
        painter.drawPixmap(QRect(w - 11, 0, 11, h), bg, QRect(x + 51, 0, 11, 28));
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    drawWithoutFocus(this, option, QStyle::CE_PushButton);
}

BEXCheckBox::BEXCheckBox(QWidget* parent) : QCheckBox(parent) {}

BEXCheckBox::BEXCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

void BEXCheckBox::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    drawWithoutFocus(this, option, QStyle::CE_CheckBox);
}

BEXRadioButton::BEXRadioButton(QWidget* parent) : QRadioButton(parent) {}

BEXRadioButton::BEXRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

void BEXRadioButton::paintEvent(QPaintEvent*)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    drawWithoutFocus(this, option, QStyle::CE_RadioButton);
}

// ---- combo boxes

BEXComboBox::BEXComboBox(QWidget* parent) : QComboBox(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setView(new QListView(this));
    decoratePopup();
}

void BEXComboBox::decoratePopup()
{
    const QList<QFrame*> frames = findChildren<QFrame*>();
    for (QFrame* frame : frames) {
        if (qstrcmp(frame->metaObject()->className(), "QComboBoxPrivateContainer") == 0) {
            frame->setWindowFlags(frame->windowFlags() | Qt::FramelessWindowHint);
            frame->setAttribute(Qt::WA_TranslucentBackground);
            break;
        }
    }
}

void BEXComboBox::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

BEXComboBoxTree::BEXComboBoxTree(QWidget* parent)
    : BEXComboBox(parent), m_tree(new QTreeView(this)), m_model(new QStandardItemModel(this))
{
    setIconSize(QSize(28, 28));
    m_tree->setIconSize(QSize(32, 32));
    m_tree->setHeaderHidden(true);
    m_tree->setModel(m_model);
    setModel(m_model);
    setView(m_tree);
    decoratePopup();
    m_tree->setItemDelegate(new CheckBoxTreeWidgetDelegate(m_tree));
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
}

QStandardItem* BEXComboBoxTree::currentItem() const
{
    const QModelIndex index = m_tree->currentIndex();
    return index.isValid() ? m_model->itemFromIndex(index) : nullptr;
}

void BEXComboBoxTree::showPopup()
{
    m_tree->expandAll();
    BEXComboBox::showPopup();
}

bool BEXComboBoxTree::hitDisclosure(const QPoint& pos)
{
    if (!m_tree->itemsExpandable())
        return false;
    const QModelIndex index = m_tree->indexAt(pos);
    if (!index.isValid() || !m_model->hasChildren(index))
        return false;
    const QRect r = m_tree->visualRect(index);
    QRect square;
    if (m_tree->isRightToLeft())
        square = QRect(r.left(), r.top(), r.height(), r.height());
    else
        square = QRect(r.left() - r.height(), r.top(), r.height(), r.height());
    QStyleOption option;
    option.initFrom(m_tree);
    option.rect = square;
    const QRect arrow = m_tree->style()->subElementRect(QStyle::SE_TreeViewDisclosureItem, &option, m_tree);
    const bool hit = arrow.contains(pos);
    if (hit && m_pressed)
        m_tree->setExpanded(index, !m_tree->isExpanded(index));
    return hit;
}

bool BEXComboBoxTree::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        m_pressed = event->type() == QEvent::MouseButtonPress;
        const QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
        return hitDisclosure(mouse->pos());
    }
    return BEXComboBox::eventFilter(watched, event);
}

// ---- spin boxes and time edit

BEXSpinBox::BEXSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void BEXSpinBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QAbstractSpinBox::paintEvent(event);
}

BEXDoubleSpinBox::BEXDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

void BEXDoubleSpinBox::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QAbstractSpinBox::paintEvent(event);
}

BEXTimeEdit::BEXTimeEdit(QWidget* parent) : QTimeEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setLocale(LANGUAGE_SRC_GetLocale());
}

void BEXTimeEdit::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        SkinCache::DrawEditFrame(painter, this);
    }
    QDateTimeEdit::paintEvent(event);
}

// ---- slider

BEXSlider::BEXSlider(QWidget* parent) : QSlider(parent) {}

BEXSlider::BEXSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void BEXSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled() && width() > 0) {
        const int v = int(minimum() + double(maximum() - minimum()) * (double(event->pos().x()) / width()));
        if (qAbs(v - value()) > pageStep()) {
            setValue(v);
            event->accept();
        }
    }
    QSlider::mousePressEvent(event);
}

// ---- splitter

BEXSplitterHandle::BEXSplitterHandle(Qt::Orientation orientation, QSplitter* parent)
    : QSplitterHandle(orientation, parent)
{
}

void BEXSplitterHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Commit the running drag at the cursor, as a left-button release would.
        QMouseEvent finish(event->type(), event->localPos(), event->windowPos(), event->screenPos(),
                           Qt::LeftButton, event->buttons(), event->modifiers());
        QSplitterHandle::mouseReleaseEvent(&finish);
        m_leftDown = false;
        emit sig_moveFinished();
    } else if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
    }
    QSplitterHandle::mousePressEvent(event);
}

void BEXSplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (m_leftDown)
        QSplitterHandle::mouseMoveEvent(event);
}

void BEXSplitterHandle::mouseReleaseEvent(QMouseEvent* event)
{
    QSplitterHandle::mouseReleaseEvent(event);
    m_leftDown = false;
    emit sig_moveFinished();
}

BEXSplitter::BEXSplitter(QWidget* parent) : QSplitter(parent)
{
    setUp();
}

BEXSplitter::BEXSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent)
{
    setUp();
}

void BEXSplitter::setUp()
{
    setOpaqueResize(false);
    setChildrenCollapsible(false);
}

QSplitterHandle* BEXSplitter::createHandle()
{
    BEXSplitterHandle* handle = new BEXSplitterHandle(orientation(), this);
    connect(handle, &BEXSplitterHandle::sig_moveFinished, this, &BEXSplitter::sig_moveFinished);
    return handle;
}

// ---- menu, scrolling, tool bars

BEXMenu::BEXMenu(QWidget* parent) : QMenu(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

BEXMenu::BEXMenu(const QString& title, QWidget* parent) : QMenu(title, parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

BEXScrollBar::BEXScrollBar(QWidget* parent) : QScrollBar(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

BEXScrollBar::BEXScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

BEXScrollArea::BEXScrollArea(QWidget* parent) : QScrollArea(parent)
{
    QPalette pal = palette();
    const QColor dark(20, 25, 30);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setBrush(group, QPalette::Base, dark);
        pal.setBrush(group, QPalette::Window, dark);
    }
    setPalette(pal);
    setStyleSheet("BEXScrollArea { background-color: rgb(20,25,30); }");
    setWidgetResizable(true);
    setFrameStyle(QFrame::NoFrame);
}

BEXToolBar::BEXToolBar(QWidget* parent) : QToolBar(parent) {}

BEXToolBar::BEXToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

void BEXToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

BEXToolBox::BEXToolBox(QWidget* parent, Qt::WindowFlags f) : QToolBox(parent, f)
{
    if (layout())
        layout()->setSpacing(1);
}
