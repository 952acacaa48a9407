// Skinned frameless windows: the main-window frame and the dialogs, drawn from skin pieces.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPoint>

class AdaptImage;
class BEXButton;
class StretchImage;

class CustomFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CustomFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    StretchImage* m_bottom;
    StretchImage* m_left;
    StretchImage* m_right;
    StretchImage* m_topMiddle;
    StretchImage* m_topLeft;
    StretchImage* m_topRight;
    int m_titleHeight = 55;
};

// The skin pieces, title and close button that CustomDialog and CustomLayerDialog share, with
// their layout and the title-bar drag.
class DialogSkin
{
public:
    explicit DialogSkin(QWidget* window);

    void layout(int w, int h);
    void setTitle(const QString& text);
    // Title-bar drag; each returns true when it handled the event.
    bool press(QMouseEvent* event);
    bool move(QMouseEvent* event);
    void release();

    QWidget* background;
    StretchImage* pieces[10];
    AdaptImage* icon;
    QLabel* title;
    BEXButton* closeButton;
    bool dragging = false;
    QPoint dragOffset;

private:
    QWidget* m_window;
};

class CustomDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CustomDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    void setTitle(const QString& text);
    QLabel* titleLabel() const { return m_skin.title; }
    BEXButton* closeButton() const { return m_skin.closeButton; }
    AdaptImage* titleIcon() const { return m_skin.icon; }
    bool isDragging() const { return m_skin.dragging; }

protected:
    // A minimize and its restore (spontaneous hide and show) reach no show or hide handler: only
    // a real opening and closing of the dialog do.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogSkin m_skin;
};
