#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include "corvane/views/MonitorViewManager.h"
#include "layer3_abstract/Observer.h"

class BEXButton;
class QLabel;
class QMenu;
class StretchImage;

// The floating window that holds a view: a skinned frame, one tab with the view's name and a
// menu, dragged by its top strip, following the view's full screen.
class PopupDialog : public QWidget, public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
    Q_OBJECT
public:
    PopupDialog(unsigned int viewID, QWidget* parent, Qt::WindowFlags flags);
    ~PopupDialog() override;
    // Shows the view's name on the window's tab.
    void setTabText(const QString& text);
    void Update(MV_INTERACTION_DEF::event_notify_param param,
                CObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

    QMenu* menu() const { return m_menu; }
    BEXButton* menuButton() const { return m_menuButton; }
    QLabel* tabLabel() const { return m_tabLabel; }
    bool isFullScreenForView() const { return m_fullScreen; }
    bool isDragging() const { return m_dragging; }
    QPoint normalPos() const { return m_normalPos; }
    QSize normalSize() const { return m_normalSize; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slot_aboutToShow();
    void slot_deleteView();
    void slot_saveAsMPGroup();
    void slot_changName();
    void slot_saveView();
    void slot_tabView();
    void slot_1024_X_768();

private:
    void setTabVisible(bool visible);
    void placeTab();
    // The save step: stored as hidden and tabbed with an empty page, then named.
    void saveAs(const QString& name);

    StretchImage* m_bottom;
    StretchImage* m_left;
    StretchImage* m_right;
    StretchImage* m_top;
    StretchImage* m_topLeft;
    StretchImage* m_topRight;
    StretchImage* m_tabBottom;
    StretchImage* m_tabBack;
    QLabel* m_tabLabel;
    BEXButton* m_menuButton;
    QMenu* m_menu;
    bool m_dragging = false;
    QPoint m_dragOffset;
    unsigned int m_viewID;
    QWidget* m_viewWidget = nullptr;
    bool m_fullScreen = false;
    QPoint m_normalPos;
    QSize m_normalSize{-1, -1};
};
