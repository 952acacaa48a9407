/*
 * Runs a floating panel that steers one channel and lists its presets and cruises. In follow mode
 * the channel comes from the selected window of a view, read on showing and on each selection
 * event; in fixed mode it comes from SetCHNodeID. Taking a new channel clears the lists and,
 * unless the panel hides, starts two queries whose operation IDs are remembered. The service
 * answers on another thread through Update, which checks the ID and sends the bytes by a queued
 * signal to slot_OPResultNotify; that slot checks again and fills table and list. Go commands then
 * travel from a row through goToRow to the service.
 */
#include "corvane/live/PTZCtrlDlg.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

#include <utility>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/PTZListDocument.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/WindowEvents.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "platform/markup/MarkupSTL.h"
#include "platform/ospry/Ospry.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

// The four cuts are top, right, bottom and left. If the image is 268 wide, the width
// initStyleSheet passes for it, the selected tab stretches the part from x 67 to 134 and the
// unselected one the part from 134 to 201.
const char kTabSelected[] = "QPushButton { border-image:url(:/skin/ptz_btn_bk.png) 0 134 0 67}";
const char kTabUnselected[] = "QPushButton { border-image:url(:/skin/ptz_btn_bk.png) 0 67 0 134}";

} // namespace

PTZPresetList::PTZPresetList(QWidget* parent) : VistaTreeWidget(parent)
{
    // The selector PTZPresetList is matched against the class name in Qt's meta-object, so it
    // relies on Q_OBJECT in the class and has to change along with the class name.
    setStyleSheet(QStringLiteral("PTZPresetList {border-image:url(:/skin/PTZ_List_BK.png)}"
                                 "QTreeWidget::item {height : 18; color: white;}"));
    header()->setStyleSheet(QStringLiteral("QHeaderView {border-image:url(:/skin/PTZ_List_Header_Mid.png)}"
                                           "QHeaderView::section {color: white; }"));
}

PTZCtrlDlg::PTZCtrlDlg(bool alarmView, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_alarmView(alarmView), m_service(nullptr)
{
    // initWidget comes first because the later steps style, connect and place the children it
    // creates.
    initWidget();
    initStyleSheet();
    initConnect();
    resize(183, 544);
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed here directly.
    layoutChildren();
    // Gives the panel its start state, with the preset tab in front.
    slot_presetClicked();
    setAttribute(Qt::WA_TranslucentBackground);
    qRegisterMetaType<tuint32>("tuint32");
    // Queued, so that the slot runs on the panel's own thread even when Update emits on the
    // service's thread.
    connect(this, &PTZCtrlDlg::sig_OPResultNotify, this, &PTZCtrlDlg::slot_OPResultNotify, Qt::QueuedConnection);
    m_service = CAppPTZCtrl::Instance();
    // From here on the service can call Update, so the queued connection above is already in
    // place.
    m_service->AddObserver(this);
}

PTZCtrlDlg::~PTZCtrlDlg()
{
    m_pad.Detach(this, m_channel);
    // Leave the service first: its results run on another thread and read this
    // panel.
    if (m_service)
        m_service->DeleteObserver(this);
    LeaveAllObservables();
    unregisterManager();
}

void PTZCtrlDlg::initWidget()
{
    m_background = new StretchImage(QStringLiteral(":/skin/PTZCtrl_First_Floor_BK.png"), this);
    m_title = new QLabel(QStringLiteral("PTZ"), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: white"));
    m_close = new BEXButton(this);
    m_close->setObjectName(QStringLiteral("ptzClose"));
    m_close->setGeometry(5, 5, 30, 20);
    // The 35 equals the height of the title strip set in layoutChildren, so the pad starts its
    // layout below it. PTZConfigManageWnd has no title and passes 0.
    m_pad.Build(this, 35);
    m_pad.speed->setValue(1);
    m_pad.speed->setToolTip(T("IDCS_PTZ_SPEED"));
    auto make = [this](BEXButton*& button, const char* name, int x, int y) {
        button = new BEXButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, y, 16, 16);
    };

    m_presetTab = new BEXButton(T("IDCS_PRESET_POINT"), this);
    m_presetTab->setObjectName(QStringLiteral("ptzPresetTab"));
    m_cruiseTab = new BEXButton(T("IDCS_CRUISE"), this);
    m_cruiseTab->setObjectName(QStringLiteral("ptzCruiseTab"));
    const QFontMetrics tabFont(m_presetTab->font());
    const int a = tabFont.horizontalAdvance(m_presetTab->text());
    const int b = tabFont.horizontalAdvance(m_cruiseTab->text());
    // The tabs follow the width of their translated captions. With a caption 60 pixels wide, the
    // preset tab spans x 3 to 73 and the cruise tab starts at 80, which leaves a gap of 7.
    m_presetTab->setGeometry(3, 340, a + 10, 23);
    m_cruiseTab->setGeometry(a + 20, 340, b + 10, 23);
    // The two Go buttons share one place. The tab slots show one and hide the other, so they must
    // be switched together.
    make(m_presetGo, "ptzPresetGo", 138, 365);
    make(m_cruiseGo, "ptzCruiseGo", 138, 365);
    make(m_cruiseStop, "ptzCruiseStop", 158, 365);

    auto list = [this](const char* name, const char* second) {
        PTZPresetList* l = new PTZPresetList(this);
        l->setObjectName(QLatin1String(name));
        l->setColumnCount(2);
        const QStringList labels{T("IDCS_SERIAL_NUMBER"), T(second)};
        l->setHeaderLabels(labels);
        const QFontMetrics metrics(l->font());
        // The widths come from the header captions plus 20 pixels, not from the entries, which
        // arrive later.
        for (int c = 0; c < 2; ++c)
            l->setColumnWidth(c, metrics.horizontalAdvance(labels[c]) + 20);
        return l;
    };
    m_presetList = list("ptzPresetList", "IDCS_PRESET_POINT_NAME");
    m_cruiseList = list("ptzCruiseList", "IDCS_CRUISE_LINE_NAME");

    connect(m_pad.group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonPressed), this,
            &PTZCtrlDlg::slot_PTZBtnPressed);
    connect(m_pad.group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonReleased), this,
            &PTZCtrlDlg::slot_PTZBtnReleased);
    connect(m_presetList, &QTreeWidget::itemDoubleClicked, this, &PTZCtrlDlg::slot_presetItemDoubleClicked);
    connect(m_cruiseList, &QTreeWidget::itemDoubleClicked, this, &PTZCtrlDlg::slot_cruiseItemDoubleClicked);
    connect(m_presetGo, &QPushButton::clicked, this, &PTZCtrlDlg::slot_presetGoClicked);
    connect(m_cruiseGo, &QPushButton::clicked, this, &PTZCtrlDlg::slot_cruiseGoClicked);
    connect(m_cruiseStop, &QPushButton::clicked, this, &PTZCtrlDlg::slot_cruiseStopClicked);
    // Go takes the highlighted row, and is enabled while one is.
    for (const auto& pair : {std::make_pair(m_presetList, m_presetGo), std::make_pair(m_cruiseList, m_cruiseGo)}) {
        PTZPresetList* list = pair.first;
        BEXButton* go = pair.second;
        go->setEnabled(false);
        // The button is the context object, so Qt drops this connection when the button is
        // destroyed and the lambda cannot run with a dead pointer to it.
        connect(list, &QTreeWidget::itemSelectionChanged, go, [list, go] { go->setEnabled(!list->selectedItems().isEmpty()); });
    }
}

void PTZCtrlDlg::initStyleSheet()
{
    m_close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; "
                                          "border-image:url(:/skin/DlgClose.png) 0 0 0 76}"
                                          "QPushButton:hover { border-image:url(:/skin/DlgClose.png) 0 76 0 0}"
                                          "QPushButton:pressed {border-image:url(:/skin/DlgClose.png) 0 38 0 38}"));
    m_pad.ApplyStyles();
    initBtnStyleSheet(m_presetTab, QStringLiteral(":/skin/ptz_btn_bk.png"), 268);
    initBtnStyleSheet(m_cruiseTab, QStringLiteral(":/skin/ptz_btn_bk.png"), 268);
    initBtnStyleSheet(m_presetGo, QStringLiteral(":/skin/PTZ_Ctrl_Preset_Go.png"), 64);
    initBtnStyleSheet(m_cruiseGo, QStringLiteral(":/skin/PTZ_Ctrl_Cruise_Go.png"), 64);
    initBtnStyleSheet(m_cruiseStop, QStringLiteral(":/skin/PTZ_Ctrl_Cruise_Stop.png"), 64);
}

void PTZCtrlDlg::initConnect()
{
    connect(m_pad.toggles[PTZPadControls::TRAJECTORY], &QPushButton::clicked, this, &PTZCtrlDlg::slot_checkTrajectory);
    connect(m_pad.toggles[PTZPadControls::AUTO_SCAN], &QPushButton::clicked, this, &PTZCtrlDlg::slot_checkAutoScan);
    connect(m_pad.toggles[PTZPadControls::WIPER], &QPushButton::clicked, this, &PTZCtrlDlg::slot_checkWindshieldWiper);
    connect(m_pad.toggles[PTZPadControls::LIGHT], &QPushButton::clicked, this, &PTZCtrlDlg::slot_checkLight);
    connect(m_presetTab, &QPushButton::clicked, this, &PTZCtrlDlg::slot_presetClicked);
    connect(m_cruiseTab, &QPushButton::clicked, this, &PTZCtrlDlg::slot_cruiseClicked);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void PTZCtrlDlg::initBtnStyleSheet(QPushButton* button, const QString& path, int width)
{
    button->setStyleSheet(PTZPadControls::BtnStyleSheet(path, width));
}

void PTZCtrlDlg::initBtnClickedStyleSheet(QPushButton* button, const QString& path, int width)
{
    button->setStyleSheet(PTZPadControls::BtnClickedStyleSheet(path, width));
}

void PTZCtrlDlg::layoutChildren()
{
    const int w = width(), h = height();
    m_background->setGeometry(0, 0, w, h);
    m_title->setGeometry(0, 0, w, 35);
    // Both lists take the same rectangle, as only the one of the current tab is visible. At 183 by
    // 544 each is 177 by 157 and ends at y 540, four pixels above the lower edge.
    m_presetList->setGeometry(3, 383, w - 6, h - 387);
    m_cruiseList->setGeometry(3, 383, w - 6, h - 387);
}

void PTZCtrlDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

// The mode is only stored. It takes effect at the next SetCHNodeID, show, hide or selection event,
// so set it before the call that is meant to use it.
void PTZCtrlDlg::SetWorkMode(int mode)
{
    m_workMode = mode;
}

// The ID is not checked here. findManager and readSelected look it up when needed, so a following
// panel needs it before it is shown.
bool PTZCtrlDlg::SetViewID(unsigned int viewID)
{
    m_viewID = viewID;
    return true;
}

bool PTZCtrlDlg::SetCHNodeID(unsigned int channel)
{
    // Setting the same channel again keeps the lists and the queries under way. Hiding a fixed
    // panel resets the channel to 0, so the same ID counts as new after that and the lists are
    // queried again.
    if (channel == m_channel)
        return true;
    m_channel = channel;
    if (m_workMode == WORK_MODE_FIXED) {
        // clearLists has to run before queryLists, because it zeroes the operation IDs that
        // queryLists stores.
        clearLists();
        AutoShowCtrl();
        queryLists();
    }
    return true;
}

void PTZCtrlDlg::AutoShowCtrl()
{
    m_pad.ResetToggles();
    m_pad.ShowSupported(m_channel);
}

// ---------------------------------------------------------------- commands

void PTZCtrlDlg::slot_PTZBtnPressed(QAbstractButton* button)
{
    m_pad.Press(button, m_channel);
}

void PTZCtrlDlg::slot_PTZBtnReleased(QAbstractButton* button)
{
    m_pad.Release(button, m_channel);
}

void PTZCtrlDlg::slot_checkTrajectory()
{
    m_pad.Switch(PTZPadControls::TRAJECTORY, m_channel);
}

void PTZCtrlDlg::slot_checkAutoScan()
{
    m_pad.Switch(PTZPadControls::AUTO_SCAN, m_channel);
}

void PTZCtrlDlg::slot_checkWindshieldWiper()
{
    m_pad.Switch(PTZPadControls::WIPER, m_channel);
}

void PTZCtrlDlg::slot_checkLight()
{
    m_pad.Switch(PTZPadControls::LIGHT, m_channel);
}

// The tab slots change visibility and styles only. Both lists are queried and filled whichever tab
// is in front, so switching needs no new query.
void PTZCtrlDlg::slot_presetClicked()
{
    m_presetGo->show();
    m_presetList->show();
    m_cruiseGo->hide();
    m_cruiseStop->hide();
    m_cruiseList->hide();
    m_presetTab->setStyleSheet(QLatin1String(kTabSelected));
    m_cruiseTab->setStyleSheet(QLatin1String(kTabUnselected));
}

void PTZCtrlDlg::slot_cruiseClicked()
{
    m_presetGo->hide();
    m_presetList->hide();
    m_cruiseGo->show();
    m_cruiseStop->show();
    m_cruiseList->show();
    m_cruiseTab->setStyleSheet(QLatin1String(kTabSelected));
    m_presetTab->setStyleSheet(QLatin1String(kTabUnselected));
}

// The device's node ID of an entry is kept but never used as a target: commands
// go to the panel's own channel, whose right was checked.
void PTZCtrlDlg::goToRow(QTreeWidgetItem* item, bool preset)
{
    if (!item)
        return;
    // The index is the one fillList stored in the row, not the serial number on display. With
    // presets 3 and 7 the rows read 1 and 2, and choosing the second row sends 7.
    const unsigned int index = item->data(0, Qt::UserRole).toUInt();
    const InfoTable& table = preset ? m_presetTable : m_cruiseTable;
    // An index that is not in the table is dropped, so a command is sent only for an entry of the
    // reply accepted last.
    if (!table.count(index))
        return;
    // The speed is read from the slider at this moment, so a later move of the slider affects the
    // next command only.
    if (preset)
        m_service->PTZControlPresetGo(m_channel, m_pad.speed->value(), index);
    else
        m_service->PTZControlCruiseGo(m_channel, m_pad.speed->value(), index);
}

void PTZCtrlDlg::slot_presetGoClicked()
{
    goToRow(HighlightedRow(m_presetList), true);
}

void PTZCtrlDlg::slot_presetItemDoubleClicked(QTreeWidgetItem* item, int)
{
    goToRow(item, true);
}

void PTZCtrlDlg::slot_cruiseGoClicked()
{
    goToRow(HighlightedRow(m_cruiseList), false);
}

void PTZCtrlDlg::slot_cruiseItemDoubleClicked(QTreeWidgetItem* item, int)
{
    goToRow(item, false);
}

void PTZCtrlDlg::slot_cruiseStopClicked()
{
    // Stop needs no highlighted row, but it is sent only while the table of cruises has entries.
    if (m_cruiseTable.empty())
        return;
    m_service->PTZControlCruiseStop(m_channel);
}

// ---------------------------------------------------------------- lists

void PTZCtrlDlg::ExtractPTZInfo(CMarkupSTL& document, InfoTable& table)
{
    std::map<uint32_t, PTZListDocument::Entry> entries;
    PTZListDocument::Read(document, entries);
    for (const auto& e : entries) {
        _tagPTZInfoItem item;
        item.index = e.second.index;
        item.name = QString::fromUtf8(e.second.name.data(), int(e.second.name.size()));
        item.nodeID = e.second.nodeID;
        // The table is keyed by index, so of two entries with the same index the one read later
        // from the map replaces the other. Entries already in the table stay, which is why
        // ExtractPresetInfo and ExtractCruiseInfo clear it first.
        table[item.index] = item;
    }
}

void PTZCtrlDlg::clearLists()
{
    // The lists asked for so far are no longer awaited.
    m_presetOpID.store(0);
    // Zero can match no reply, because Update and slot_OPResultNotify both refuse an operation ID
    // of 0.
    m_cruiseOpID.store(0);
    m_presetList->clear();
    m_cruiseList->clear();
    m_presetTable.clear();
    m_cruiseTable.clear();
}

// Each ID is stored before its query runs, so that a reply arriving at once is
// taken.
void PTZCtrlDlg::queryLists()
{
    m_cruiseOpID.store(m_service->QueuePTZCruise(m_channel));
    m_service->RunPTZQuery(m_cruiseOpID.load());
    // The replies may arrive in either order, since each list has its own ID and its own event
    // code.
    m_presetOpID.store(m_service->QueuePTZPreset(m_channel));
    m_service->RunPTZQuery(m_presetOpID.load());
}

// Runs on the service's thread. It therefore uses just the atomic IDs, a local document and the
// signal, and leaves widgets, tables and the member documents to the slot.
void PTZCtrlDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                        CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The first word holds the event code and the third the operation ID.
    const unsigned int code = unsigned(event.words[0]);
    const unsigned int id = unsigned(event.words[2]);
    CMarkupSTL document;
    if (code == CAppPTZCtrl::EVENT_CRUISE_RECEIVED && id != 0 && id == m_cruiseOpID.load())
        m_service->GetPTZCruiseInfo(id, document);
    else if (code == CAppPTZCtrl::EVENT_PRESET_RECEIVED && id != 0 && id == m_presetOpID.load())
        m_service->GetPTZPresetInfo(id, document);
    else
        return;
    const std::string& bytes = document.GetDoc();
    // The QByteArray makes its own copy of the bytes, which is needed because the local document
    // is gone when the queued slot runs.
    emit sig_OPResultNotify(code, id, QByteArray(bytes.data(), int(bytes.size())));
}

void PTZCtrlDlg::fillList(PTZPresetList* list, const InfoTable& table)
{
    // The map is walked in ascending index, so the rows appear in that order whatever the order in
    // the reply.
    for (const auto& e : table) {
        QTreeWidgetItem* row = new QTreeWidgetItem;
        // The serial number is the current row count plus 1, so the list must be emptied before a
        // fill for the numbers to start at 1.
        row->setText(0, QString::number(list->topLevelItemCount() + 1));
        row->setTextAlignment(0, Qt::AlignCenter);
        row->setData(0, Qt::UserRole, e.second.index);
        row->setText(1, e.second.name);
        row->setTextAlignment(1, Qt::AlignCenter);
        // The list owns the row from here and deletes it on clear.
        list->addTopLevelItem(row);
    }
}

void PTZCtrlDlg::ExtractPresetInfo()
{
    m_presetTable.clear();
    ExtractPTZInfo(m_presetDoc, m_presetTable);
}

void PTZCtrlDlg::ExtractCruiseInfo()
{
    m_cruiseTable.clear();
    ExtractPTZInfo(m_cruiseDoc, m_cruiseTable);
}

void PTZCtrlDlg::slot_OPResultNotify(tuint32 code, tuint32 operationID, QByteArray bytes)
{
    if (code != CAppPTZCtrl::EVENT_CRUISE_RECEIVED && code != CAppPTZCtrl::EVENT_PRESET_RECEIVED)
        return;
    // Example: the reply to query 11 is waiting in the event queue when a new channel makes
    // queryLists store 12. The reply passed the test in Update, but it fails the one below and is
    // dropped.
    const bool cruise = code == CAppPTZCtrl::EVENT_CRUISE_RECEIVED;
    // A reply queued before the panel asked again (another channel, a new showing) is not its own.
    if (operationID == 0 || operationID != (cruise ? m_cruiseOpID : m_presetOpID).load())
        return;
    // The copies are written and read on this thread only.
    if (cruise) {
        // ExtractCruiseInfo takes no argument and reads m_cruiseDoc, so the document has to be set
        // before the call.
        m_cruiseDoc.SetDoc(bytes.constData(), size_t(bytes.size()));
        ExtractCruiseInfo();
        m_cruiseList->clear();
        fillList(m_cruiseList, m_cruiseTable);
    } else {
        m_presetDoc.SetDoc(bytes.constData(), size_t(bytes.size()));
        ExtractPresetInfo();
        m_presetList->clear();
        fillList(m_presetList, m_presetTable);
    }
}

// ---------------------------------------------------------------- following
// the view

CVideoDisplayWndManager* PTZCtrlDlg::findManager() const
{
    CViewElement* view = CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
    if (!view || !view->m_pOPCtrl)
        return nullptr;
    // The cast depends on the kind of view the panel was made for. A controller of another class
    // gives null, which the callers treat as no view to follow.
    if (m_alarmView) {
        auto* op = dynamic_cast<CLiveVideoOPCtrl*>(view->m_pOPCtrl);
        return op ? op->GetDisplayWndManager() : nullptr;
    }
    auto* op = dynamic_cast<CLivePreviewOPCtrl*>(view->m_pOPCtrl);
    return op ? op->GetDisplayWndManager() : nullptr;
}

bool PTZCtrlDlg::readSelected(CVideoDisplayWndManager* manager, Selected& window) const
{
    CViewElement* view = CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
    if (!manager || !view)
        return false;
    // A negative number means that no cell is selected.
    const int cell = manager->GetCurSel();
    if (cell < 0)
        return false;
    if (m_alarmView) {
        CLiveVideoOPCtrl::CLiveVideoIterator it(dynamic_cast<CLiveVideoOPCtrl*>(view->m_pOPCtrl), cell);
        if (!it.HasNext())
            return false;
        const unsigned int h = it.GetNext();
        window.exists = true;
        window.hasImage = it.IsHasImage(h);
        it.GetChannelID(h, window.channel);
        return true;
    }
    CLivePreviewOPCtrl::CLivePreviewIterator it(dynamic_cast<CLivePreviewOPCtrl*>(view->m_pOPCtrl), short(cell));
    if (!it.HasNext())
        return false;
    const unsigned int h = it.GetNext();
    // From here the result is true even for a window without an image. Whether the panel can use
    // such a window is left to the callers.
    window.exists = true;
    window.hasImage = it.IsHasImage(h);
    window.groupDwell = it.IsCHGroupDwell(h);
    it.GetChannelID(h, window.channel);
    return true;
}

void PTZCtrlDlg::unregisterManager()
{
    // Clearing the pointer allows repeated calls: hideEvent and then the destructor may both come
    // here, and the second call finds nothing to do.
    if (m_registered)
        m_registered->DeleteObserver(this);
    m_registered = nullptr;
}

bool PTZCtrlDlg::event(QEvent* event)
{
    // Were these events passed on, a minimize would reach hideEvent, which zeroes the channel of a
    // fixed panel and ends the registration of a following one.
    if (IsMinimizeOrRestore(event))
        return true;
    return QWidget::event(event);
}

void PTZCtrlDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A fixed panel loads its lists in SetCHNodeID, so showing it starts no query.
    if (m_workMode != WORK_MODE_FOLLOW)
        return;
    clearLists();
    CVideoDisplayWndManager* manager = findManager();
    if (!manager)
        return;
    // The view ID may have changed since the last showing, and m_registered remembers one manager
    // only, so the former one is left before the new one is joined.
    unregisterManager();
    manager->AddObserver(this);
    m_registered = manager;
    Selected window;
    // With no window selected the panel stays visible, empty and registered, so that a later
    // selection reaches it through Update.
    if (!readSelected(manager, window))
        return;
    if (!window.hasImage || window.groupDwell) {
        // A window without an image, or one in group dwell, gives no channel to steer. hide leads
        // to hideEvent, which undoes the registration made above.
        hide();
        return;
    }
    m_channel = window.channel;
    queryLists();
    AutoShowCtrl();
}

void PTZCtrlDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                        CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    if (unsigned(event.words[0]) != CVideoDisplayWndManager::EVENT_CELL_SELECTED)
        return;
    if (!isVisible() || m_workMode != WORK_MODE_FOLLOW)
        return;
    Selected window;
    if (!readSelected(findManager(), window))
        return;
    // Selecting another window of the same channel keeps the lists and sends no new query.
    if (window.channel == m_channel)
        return;
    // Cleared before the checks below, so a panel that hides itself here keeps no entries of the
    // earlier channel and awaits no reply.
    clearLists();
    if (!window.hasImage || window.groupDwell) {
        // Hiding also ends the following, as hideEvent unregisters the panel. The next showEvent
        // registers it again.
        hide();
        return;
    }
    m_channel = window.channel;
    CUserIterator users(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    CUserNode* user = users.GetNext();
    // If the logged-in user is not found, that counts as lacking the PTZ right, and no query goes
    // out for the channel.
    if (!user || !user->CheckNodeRight(m_channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ)) {
        hide();
        return;
    }
    AutoShowCtrl();
    queryLists();
}

void PTZCtrlDlg::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_workMode == WORK_MODE_FOLLOW)
        unregisterManager();
    else
        m_channel = 0;
}

// ---------------------------------------------------------------- dragging

void PTZCtrlDlg::mousePressEvent(QMouseEvent* event)
{
    // The window is frameless and has no system title bar to drag, so the panel's own top strip
    // takes that part.
    if (event->button() == Qt::LeftButton && event->pos().y() < DRAG_BAND) {
        m_dragging = true;
        // Keeps the cursor's distance from the window corner. A press at 510,310 with the corner
        // at 500,300 gives 10,10, and a cursor at 600,400 then puts the corner at 590,390.
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PTZCtrlDlg::mouseMoveEvent(QMouseEvent* event)
{
    // The test is for the left button alone, so the window stops moving while a second button is
    // held as well.
    if (m_dragging && event->buttons() == Qt::LeftButton) {
        move(event->globalPos() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void PTZCtrlDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag, not only that of the left one.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
