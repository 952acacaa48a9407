#include "corvane/playback/PlaybackPageBase.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/display/Zanth_VideoBorderUI.h"
#include "corvane/playback/AreaChannelTree.h"
#include "corvane/playback/PlaybackDayTime.h"
#include "corvane/playback/PlaybackPaneCtrl.h"
#include "corvane/playback/PlaybackPaneParts.h"
#include "corvane/playback/PlaybackTimeSlider.h"
#include "corvane/playback/UserRightHelper.h"
#include "corvane/widgets/BEXDateTimeEdit.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/TreeWidgets.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

PLAYBACK::RecordTypeFrame::RecordTypeFrame(QWidget* parent, int bottomMargin)
    : QLabel(parent), m_frame(new QLabel(this)),
      m_title(new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_RECORD_TYPE"), this))
{
    setStyleSheet(QStringLiteral("background: rgb(28, 35, 41);"));
    m_frame->setStyleSheet(QStringLiteral(" QLabel { border: 1px solid rgb(89,168,26); }"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral(" QLabel { color: rgb(243,236,200); font: 12px; }"));
    m_grid = new QGridLayout(m_frame);
    m_grid->setContentsMargins(10, 10, 10, bottomMargin);
    m_grid->setSpacing(5);
}

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

// ---------------------------------------------------------------- side bar

PlaybackSideBarBase::PlaybackSideBarBase(unsigned int viewID, unsigned int timeSlider, QWidget* parent)
    : GatherCtrlWnd(parent), m_page(new QWidget(this)), m_viewID(viewID), m_timeSlider(timeSlider)
{
}

PlaybackSideBarBase::~PlaybackSideBarBase() = default;

void PlaybackSideBarBase::BuildColumn(const std::function<QWidget*(QWidget* page)>& makeTypes, int typesHeight,
                                      int gap)
{
    m_calendar = new BEXCalendarWidget(m_page);
    QWidget* types = makeTypes(m_page);
    m_tree = new AreaChannelTree(m_page, false, true);
    LayOut(types, typesHeight, gap);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this]() { slot_ChannelSelect(HighlightedRow(m_tree), nullptr); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &PlaybackSideBarBase::slot_TreeDoubleClicked);
    m_calendar->calendar()->setSelectedDate(QDate::currentDate());
}

void PlaybackSideBarBase::LayOut(QWidget* types, int typesHeight, int gap)
{
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_calendar->setFixedHeight(265);
    types->setFixedHeight(typesHeight);
    column->addWidget(m_calendar);
    column->addWidget(types);
    if (gap > 0)
        column->addItem(new QSpacerItem(0, gap, QSizePolicy::Minimum, QSizePolicy::Minimum));
    column->addWidget(m_tree);
    addItem(QString(), QString(), m_page);
    header()->setText(T("IDCS_PLAYBACK"));
}

void PlaybackSideBarBase::addItem(const QString&, const QString&, QWidget* page)
{
    GatherCtrlWnd::addItem(QStringLiteral(":/skin/Playback_Search.png"), T("IDCS_RECORD_INFO_SEARCH"), page);
    m_search = items().last().button;
    m_search->setFixedHeight(30);
    m_search->setEnabled(false);
    connect(m_search, &GButtonDown::sig_SelChanged, this, &PlaybackSideBarBase::slot_RecordSearch);
}

PlaybackTimeSlider* PlaybackSideBarBase::TimeSlider() const
{
    return PlaybackPane::TimeSliderOf(m_viewID, m_timeSlider);
}

void PlaybackSideBarBase::DayRange(unsigned long long& start, unsigned long long& end) const
{
    const QDate day = m_calendar->calendar()->selectedDate();
    start = PlaybackDayTime::ToEpoch(day, 0);
    end = PlaybackDayTime::ToEpoch(day, 86399);
}

bool PlaybackSideBarBase::CheckPlaybackRight(unsigned int nodeID)
{
    if (UserRight::Check(nodeID, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PLAYBACK))
        return true;
    QString name;
    {
        COneNodeIterator one(nodeID);
        if (CLocalNode* node = one.GetNode()) {
            char buffer[128] = {};
            node->GetNodeFullName(buffer, sizeof buffer);
            buffer[sizeof buffer - 1] = '\0';
            name = QString::fromUtf8(buffer);
        }
    }
    Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_PLAYBACK").arg(name));
    return false;
}

void PlaybackSideBarBase::slot_ChannelSelect(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (m_search)
        m_search->setEnabled(current && CTypeCheck::IsChannel_s(AreaChannelTree::itemNodeType(current)));
}

std::vector<PlaybackSideBarBase::Noted> PlaybackSideBarBase::NoteWindows(CPlaybackPaneCtrl* op)
{
    std::vector<Noted> noted;
    for (auto it = op->Windows(); it->HasNext();) {
        it->GetNext();
        if (!it->IsAttached())
            continue;
        unsigned int channel = 0;
        it->GetChannelID(channel);
        noted.push_back({it->GetIndex(), channel, it->IsHasImage() && !op->IsStreamNormalEnd(it->GetIndex())});
    }
    return noted;
}

void PlaybackSideBarBase::FollowSelection(CPlaybackPaneCtrl* op, const std::vector<Noted>& noted)
{
    CVideoDisplayWndManager* d = op->GetDisplayWndManager();
    if (!d)
        return;
    const int selected = d->GetCurSel();
    for (const Noted& n : noted)
        if (n.window == selected) {
            d->SetCurSel(selected);
            break;
        }
    if (PlaybackTimeSlider* time = TimeSlider()) {
        if (selected >= 0) {
            const unsigned int t = time->GetChannelEventFirstTime(selected);
            time->UpdateCurrentTimeByFrame(selected, t);
            time->AdjustChannelVisible(selected);
            time->AdjustPosTimeVisible(t);
        }
    }
}

// ---------------------------------------------------------------- page

PlaybackPageBase::PlaybackPageBase(QWidget* parent, unsigned int viewID)
    : CFuncPageViewLayerWidget(parent), m_hSplitter(new BEXSplitter(Qt::Horizontal, this)), m_viewID(viewID)
{
}

PlaybackPageBase::~PlaybackPageBase()
{
    m_syncTimer.stop();
}

CPlaybackPaneCtrl* PlaybackPageBase::PaneCtrl() const
{
    return PlaybackPane::ControllerOf<CPlaybackPaneCtrl>(m_viewID);
}

QWidget* PlaybackPageBase::LayOutSide(GatherCtrlWnd* side)
{
    m_side = side;
    m_vSplitter = new BEXSplitter(Qt::Vertical, m_hSplitter);
    m_hSplitter->addWidget(side);
    m_hSplitter->addWidget(m_vSplitter);
    m_hSplitter->setSizes({280, 800});
    m_border = new Zanth_VideoBorderUI(this);
    return m_border;
}

void PlaybackPageBase::LayOutPane(QWidget* pane)
{
    m_border->m_pInnerWidget = pane;
    m_slider = new PlaybackTimeSlider(this);
    m_vSplitter->addWidget(m_border);
    m_vSplitter->addWidget(m_slider);
    m_vSplitter->setSizes({600, 200});
}

void PlaybackPageBase::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    m_hSplitter->setGeometry(0, 0, width(), height());
    m_vSplitter->resize(std::max(0, width() - m_side->width() - 6), height());
}

void PlaybackPageBase::SyncTick()
{
    if (!m_syncTimer.isActive())
        return;
    if (CPlaybackPaneCtrl* op = PaneCtrl())
        op->CheckSynPlayback();
}

void PlaybackPageBase::FollowFrame(int cell, PlaybackFrameTime* record)
{
    if (!record)
        return;
    const PlaybackFrameTime f = *record;
    CPlaybackPaneCtrl* op = PaneCtrl();
    if (!m_slider || !op)
        return;
    if (op->GetStreamIDByIndex(cell) != f.streamID)
        return;
    const unsigned long long seconds = static_cast<unsigned long long>(f.seconds);
    op->UpdateSynPlaybackInfo(cell, seconds);
    if (m_slider->GetEventDate(cell) == PlaybackDayTime::DayOf(seconds))
        m_slider->UpdateCurrentTimeByFrame(cell, static_cast<unsigned int>(PlaybackDayTime::SecondsOfDay(seconds)));
}
