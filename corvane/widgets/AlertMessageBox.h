// The shared, non-modal notice that slides up at the bottom right of the screen, collects
// messages while shown and slides away a few seconds after the last one.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;
class QTextEdit;
class BEXButton;

// A single instance with a private constructor, reached through the static methods. The static
// ones create the box when needed, except clear() and forceDestroy(), which do nothing without
// one.
class AlertMessageBox : public QWidget
{
    Q_OBJECT
public:
    static void message(const QString& text);
    static void clear();
    static void attachParent(QObject* owner);
    static void forceDestroy();

    // Null until message() or attachParent() is first called, and again after forceDestroy().
    static AlertMessageBox* instance() { return m_handle; }
    static QPropertyAnimation* animation() { return m_animation; }

    void addText(const QString& text);
    // Replaces the whole text, unlike addText, and neither opens the box nor restarts the quiet
    // time.
    void setText(const QString& text);
    void setTitle(const QString& text);

    QTextEdit* textArea() const { return m_text; }
    BEXButton* closeButton() const { return m_close; }
    QPoint homePosition() const { return m_home; }
    bool isBusy() const { return m_busy; }
    bool isClosing() const { return m_closing; }
    bool isHovered() const { return m_hovered; }
    int elapsed() const { return m_elapsed; }
    bool isTicking() const { return m_timer.isActive(); }
    // Messages that arrived during the closing slide, shown when it ends.
    QStringList pendingMessages() const { return m_pending; }

public slots:
    // Closes at once without a slide and drops the shown and the pending messages.
    void slot_close(bool checked = false);
    void slot_timeout();
    void slot_finishAnimation();
    void slot_destroyed(QObject* object = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AlertMessageBox();
    static void ensureInstance();
    void applyLook(bool hovered);
    void startOpening();
    void startClosing();
    QSize screenSize() const;

    static AlertMessageBox* m_handle;
    static QPropertyAnimation* m_animation;

    // Index 0 is the background, 1 to 8 are the border pieces.
    QLabel* m_skin[9];
    QLabel* m_title;
    BEXButton* m_close;
    QTextEdit* m_text;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QTimer m_timer;
    // True while either slide runs.
    bool m_busy = false;
    bool m_hovered = false;
    // Milliseconds of quiet time, advanced by slot_timeout and compared with m_closeDelay.
    int m_elapsed = 0;
    int m_closeDelay = 5000;
    bool m_closing = false;
    // Top left corner of the fully open box in screen coordinates; dragging changes it.
    QPoint m_home;
    QStringList m_pending;
};
