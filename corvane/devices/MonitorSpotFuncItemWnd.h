// The pane of one camera beside the area tree: a live thumbnail and boards of links to the
// camera's configuration pages, as far as its capabilities go.
#pragma once

#include <QLabel>
#include <QList>
#include <QWidget>

#include <atomic>

#include "corvane/views/MonitorViewManager.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/Observer.h"
#include "platform/brasko/Brasko.h"

class CLiveVideoOPCtrl;
class LinkButton;

// One topic: an icon, a main link and wrapped rows of child links with "|" between them.
class MonitorSpotLinkBoard : public BEXButton
{
    Q_OBJECT
public:
    explicit MonitorSpotLinkBoard(QWidget* parent = nullptr);
    ~MonitorSpotLinkBoard() override;

    void setIconPath(const QString& path);
    void setMainLink(const QString& cmdid, const QString& text);
    void addChildLink(const QString& cmdid, const QString& text);
    void clear();
    // Lays the board out for the width and keeps the height that needs.
    void resizeItem(const QRect& rect);
    void resizeItem(int x, int y, int width, int height);
    int itemHeight() const { return m_height; }

    QLabel* icon() const { return m_icon; }
    LinkButton* mainLink() const { return m_mainLink; }
    const QList<LinkButton*>& childLinks() const { return m_children; }
    const QList<QLabel*>& separators() const { return m_separators; }

signals:
    void sig_CMDIDSel(const QString& cmdid);

public slots:
    void slClicked(bool checked);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_icon;
    LinkButton* m_mainLink;
    QList<LinkButton*> m_children;
    QList<QLabel*> m_separators;
    int m_height = 0;
};

// The thumbnail: repaints the last picture of its window's player without decoding again.
class CameraLabel : public QLabel
{
    Q_OBJECT
public:
    CameraLabel(CLiveVideoOPCtrl* live, QWidget* parent);
    // Paints, and those that redrew a player's last picture.
    int paints() const { return m_paints; }
    int refreshes() const { return m_refreshes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CLiveVideoOPCtrl* m_live;
    int m_paints = 0;
    int m_refreshes = 0;
};

class MonitorSpotFuncItemWnd : public QWidget,
                               public CSyncObserver<MV_INTERACTION_DEF::event_notify_param>,
                               public CConnectStateObserver
{
    Q_OBJECT
public:
    explicit MonitorSpotFuncItemWnd(QWidget* parent = nullptr);
    ~MonitorSpotFuncItemWnd() override;

    void setNodeID(unsigned int nodeID);
    unsigned int nodeID() const { return m_camera; }
    void UpdatePaneItemList();
    void clearItemList();

    // The stream controller's thread: compares and posts.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;
    // libbrasko's thread: compares and posts.
    void UpdateState(signed char, unsigned int nodeType, unsigned int nodeID, signed char connected) override;

    const QList<MonitorSpotLinkBoard*>& boards() const { return m_boards; }
    CameraLabel* thumbnail() const { return m_thumbnail; }
    CLiveVideoOPCtrl* liveControl() const { return m_live; }

public slots:
    void slot_CMDIDSel(const QString& cmdid);
    // Closes the thumbnail's stream when camera is still the pane's camera; with a task, only while
    // that task is the thumbnail's own (0: the camera's connection dropped).
    void slot_OpenChStreamFail(unsigned int camera, unsigned int task);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void adjustPos();

    BEXLabel* m_previewTitle;
    QWidget* m_previewLine;
    CLiveVideoOPCtrl* m_live;
    CameraLabel* m_thumbnail;
    BEXLabel* m_settingsTitle;
    QWidget* m_settingsLine;
    QList<MonitorSpotLinkBoard*> m_boards;
    // Read by the observer calls of other threads.
    std::atomic<unsigned int> m_camera{0};
};
