// The maker-prefixed widget family: thin subclasses of the Qt controls that the application
// style sheet styles by class name. They draw no focus frame and offer no context menu.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolBox>

class QIntValidator;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class BEXLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BEXLabel(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    explicit BEXLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
};

class BEXLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit BEXLineEdit(QWidget* parent = nullptr);
    explicit BEXLineEdit(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp();
};

// A port number edit: whole numbers from 10 to 65535 (or the range set later); '+' is ignored.
class PortLineEdit : public BEXLineEdit
{
    Q_OBJECT
public:
    explicit PortLineEdit(QWidget* parent = nullptr);
    explicit PortLineEdit(const QString& text, QWidget* parent = nullptr);
    void setBottom(int bottom);
    void setTop(int top);
    void setRange(int bottom, int top);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QIntValidator* m_validator;
};

class BEXPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit BEXPlainTextEdit(QWidget* parent = nullptr);
    explicit BEXPlainTextEdit(const QString& text, QWidget* parent = nullptr);
};

class BEXButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BEXButton(QWidget* parent = nullptr);
    explicit BEXButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BEXPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BEXPushButton(QWidget* parent = nullptr);
    explicit BEXPushButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A button that shows toolbar_btn_background.png behind itself when hovered or pressed.
class CustomButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomButton(QWidget* parent = nullptr);
    explicit CustomButton(const QString& text, QWidget* parent = nullptr);
    bool isHovered() const { return m_hover; }
    bool isPressedLook() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp();
    bool m_hover = false;
    bool m_pressed = false;
};

class BEXCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit BEXCheckBox(QWidget* parent = nullptr);
    explicit BEXCheckBox(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BEXRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit BEXRadioButton(QWidget* parent = nullptr);
    explicit BEXRadioButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BEXComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit BEXComboBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Makes the popup container frameless and translucent (searched among the QFrame children).
    void decoratePopup();
};

// A combo box whose popup is a tree over its own model; expanding a branch keeps it open.
class BEXComboBoxTree : public BEXComboBox
{
    Q_OBJECT
public:
    explicit BEXComboBoxTree(QWidget* parent = nullptr);
    QTreeView* treeView() const { return m_tree; }
    QStandardItemModel* model() const { return m_model; }
    QStandardItem* currentItem() const;
    void showPopup() override;
    // Whether the point (viewport coordinates) lies on an item's expand arrow; flips the item
    // while a press is handled.
    bool hitDisclosure(const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* m_tree;
    QStandardItemModel* m_model;
    bool m_pressed = false;
};

class BEXSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit BEXSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BEXDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit BEXDoubleSpinBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BEXTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit BEXTimeEdit(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A slider that jumps to a left click more than one page step away from its value.
class BEXSlider : public QSlider
{
    Q_OBJECT
public:
    explicit BEXSlider(QWidget* parent = nullptr);
    explicit BEXSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class BEXSplitterHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    BEXSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

signals:
    void sig_moveFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_leftDown = false;
};

class BEXSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit BEXSplitter(QWidget* parent = nullptr);
    explicit BEXSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void sig_moveFinished();

protected:
    QSplitterHandle* createHandle() override;

private:
    void setUp();
};

class BEXMenu : public QMenu
{
    Q_OBJECT
public:
    explicit BEXMenu(QWidget* parent = nullptr);
    explicit BEXMenu(const QString& title, QWidget* parent = nullptr);
};

class BEXScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit BEXScrollBar(QWidget* parent = nullptr);
    explicit BEXScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
};

class BEXScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit BEXScrollArea(QWidget* parent = nullptr);
};

class BEXToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit BEXToolBar(QWidget* parent = nullptr);
    explicit BEXToolBar(const QString& title, QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class BEXToolBox : public QToolBox
{
    Q_OBJECT
public:
    explicit BEXToolBox(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
};
