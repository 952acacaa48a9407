#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QWidget>

class BEXButton;
class QAction;
class QMenu;
class StretchImage;

// One tab of the main tab bar, standing for one tabbed view.
class CTabButton : public QLabel
{
    Q_OBJECT

public:
    CTabButton(const QString& caption, const QIcon& icon, QWidget* parent);
    ~CTabButton() override;

    void SetSelected(bool selected);
    void SetCaption(const QString& caption);
    bool IsSelected() const { return m_selected; }
    QIcon icon() const { return m_icon; }
    BEXButton* closeButton() const { return m_close; }

    unsigned int m_viewID = 0;

Q_SIGNALS:
    void sgSelectSignal(quint32 viewID);
    void sgCloseSignal(quint32 viewID);

public Q_SLOTS:
    void slCloseClicked(bool);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLook();

    QImage m_image;
    BEXButton* m_close;
    QIcon m_icon;
    bool m_selected = false;
};

// Half-transparent snapshot of a view that follows the mouse while a tab is dragged.
class GhostWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GhostWindow(QWidget* parent = nullptr);
    void setDragWidget(QWidget* widget);
};

// The main tab bar.
class CFrameTabCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CFrameTabCtrl(QWidget* parent = nullptr);
    ~CFrameTabCtrl() override;

    bool InsertItem(unsigned int viewID, const QString& caption, const QIcon& icon);
    unsigned int SelectItem(unsigned int viewID);
    void DeleteItem(unsigned int viewID);
    bool FindItem(unsigned int viewID) const;
    void SetTabWindowText(unsigned int viewID, const QString& caption);
    unsigned int SelectLastItem();
    void HideAddButton();
    void HideCloseBtn();
    void SetBkImage(const QString&) {}
    void clearDragStatus();

    // Inspection for tests and the view manager.
    const QList<CTabButton*>& tabs() const { return m_tabs; }
    BEXButton* addButton() const { return m_add; }
    BEXButton* listButton() const { return m_list; }
    QMenu* listMenu() const { return m_menu; }
    const QList<QAction*>& actions_() const { return m_actions; }
    GhostWindow* ghost() const { return m_ghost; }
    unsigned int currentViewID() const { return m_currentViewID; }
    int currentIndex() const { return m_currentIndex; }
    bool dragAllowed() const { return m_dragAllowed; }
    bool dragStarted() const { return m_dragStarted; }

Q_SIGNALS:
    void sgAddTab();
    void sgTabChanged(quint32 previousViewID, quint32 newViewID);
    void sgCloseTab(quint32 viewID);
    void OnDetachTab(quint32 viewID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void slot_menuSelect(QAction* action);
    void slot_selectTab(quint32 viewID);
    void slot_closeTab(quint32 viewID);

private:
    int indexOf(unsigned int viewID) const;
    // Selects the tab the user chose unless its view is refused him; the view ID current before.
    unsigned int chooseItem(unsigned int viewID);
    void updateMenu();
    void repairPosition();

    QList<CTabButton*> m_tabs;
    BEXButton* m_add;
    BEXButton* m_list;
    QMenu* m_menu;
    QList<QAction*> m_actions;
    StretchImage* m_bottom;
    unsigned int m_currentViewID = 0;
    int m_currentIndex = 0;
    GhostWindow* m_ghost;
    unsigned int m_dragViewID = 0;
    QPoint m_pressPos;
    bool m_dragStarted = false;
    bool m_dragAllowed = false;
    int m_firstVisible = 0;
};
