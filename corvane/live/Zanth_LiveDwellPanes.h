// The channel-group and scheme panes of a live page: the list of the dwell settings' groups or
// schemes, rebuilt on each "DWell_Solution" notice, and the members of the item last pressed.
// Dragging or double-clicking an item starts its dwell in the live view.
#pragma once

#include <QDomDocument>
#include <QFrame>

#include "corvane/live/LiveDragData.h"
#include "layer3_abstract/Observer.h"

class BEXSplitter;
class VistaTreeWidget;
class CLivePreviewOPCtrl;

class LiveChannelGroupTreeWidget : public LiveDragTreeWidget
{
    Q_OBJECT
public:
    explicit LiveChannelGroupTreeWidget(QWidget* parent = nullptr) : LiveDragTreeWidget(parent) {}
    QMimeData* buildMimeData(QTreeWidgetItem* item) const override;
};

class LiveSchemeTreeWidget : public LiveDragTreeWidget
{
    Q_OBJECT
public:
    explicit LiveSchemeTreeWidget(QWidget* parent = nullptr) : LiveDragTreeWidget(parent) {}
    QMimeData* buildMimeData(QTreeWidgetItem* item) const override;
};

// What the two panes share; each pane says what it lists and how a dwell starts.
class Zanth_LiveDwellPaneBase : public QFrame, public CSyncObserver<QDomDocument&>
{
    Q_OBJECT
public:
    ~Zanth_LiveDwellPaneBase() override;

    CLivePreviewOPCtrl* GetViewOPCtrl() const;
    void Update(QDomDocument& notice, CSyncObservable<QDomDocument&>* source) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    unsigned int CurrentID() const { return m_currentID; }
    LiveDragTreeWidget* List() const { return m_list; }
    VistaTreeWidget* Members() const { return m_members; }

public slots:
    void slot_itemPressed(QTreeWidgetItem* item, int column);
    void slot_itemDoubleClicked(QTreeWidgetItem* item, int column);

protected:
    enum class Kind { Group, Scheme };
    Zanth_LiveDwellPaneBase(Kind kind, unsigned int viewID, QWidget* parent);
    // Fills the list; called by the subclass's constructor.
    void Start();
    void Rebuild();
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillMembers(unsigned int id);
    void FitMembers();
    // Starts the dwell of the item in the cell; the dropped or chosen ID may be stale.
    void StartDwell(unsigned int id, int cell, bool dropped);

    Kind m_kind;
    LiveDragTreeWidget* m_list;
    VistaTreeWidget* m_members;
    BEXSplitter* m_splitter;
    unsigned int m_currentID = 0xFFFFFFFF;
    bool m_rebuilding = false; // the pane sets its highlight itself
    unsigned int m_viewID;
};

class Zanth_LiveChannelGroupUI : public Zanth_LiveDwellPaneBase
{
    Q_OBJECT
public:
    Zanth_LiveChannelGroupUI(unsigned int viewID, QWidget* parent = nullptr);
    void OnUpdateDwellGroup() { Rebuild(); }
};

class Zanth_LiveSchemeUI : public Zanth_LiveDwellPaneBase
{
    Q_OBJECT
public:
    Zanth_LiveSchemeUI(unsigned int viewID, QWidget* parent = nullptr);
    void OnUpdateScheme() { Rebuild(); }
};
