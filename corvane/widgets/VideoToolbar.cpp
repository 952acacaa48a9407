#include "corvane/widgets/VideoToolbar.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/widgets/AudioCtrlDlg.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

// ---- ToolbarButton (frames of 43: hover, pressed/selected, normal, disabled)

ToolbarButton::ToolbarButton(const QString& image, int id, int group, int value, QWidget* parent)
    : BEXButton(parent), m_image(image), m_id(id), m_group(group), m_value(value)
{
    setFixedSize(43, 36);
    if (group == 0) {
        setStyleSheet(QString("ToolbarButton{ border-image: url(%1) 0 43 0 86 }"
                              "ToolbarButton:hover{ border-image: url(%1) 0 129 0 0 }"
                              "ToolbarButton:pressed{ border-image: url(%1) 0 86 0 43 }"
                              "ToolbarButton:disabled{ border-image: url(%1) 0 0 0 129 }")
                          .arg(image));
    } else {
        setNormalSheet();
    }
    connect(this, &QPushButton::clicked, this, &ToolbarButton::slot_clicked);
}

ToolbarButton::~ToolbarButton() = default;

void ToolbarButton::setSheet(int right, int left)
{
    setStyleSheet(QString("ToolbarButton{ border-image: url(%1) 0 %2 0 %3 }").arg(m_image).arg(right).arg(left));
}

void ToolbarButton::setNormalSheet()
{
    setSheet(43, 86);
}

void ToolbarButton::slot_clicked(bool)
{
    emit sig_clicked(this);
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    emit sig_pressed(this);
    BEXButton::mousePressEvent(event);
}

void ToolbarButton::enterEvent(QEvent* event)
{
    BEXButton::enterEvent(event);
    if (isEnabled() && (m_group == 0 || !m_selected))
        setSheet(129, 0);
}

void ToolbarButton::leaveEvent(QEvent* event)
{
    BEXButton::leaveEvent(event);
    if (isEnabled() && (m_group == 0 || !m_selected))
        setNormalSheet();
}

void ToolbarButton::changeEvent(QEvent* event)
{
    BEXButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            setNormalSheet();
        else
            setSheet(0, 129);
    }
}

void ToolbarButton::setSelect(bool selected)
{
    if (m_group == 0)
        return;
    m_selected = selected;
    if (selected)
        setSheet(86, 43);
    else if (!isEnabled())
        setSheet(0, 129);
    else
        setNormalSheet();
}

// ---- VideoToolbar

VideoToolbar::VideoToolbar(QWidget* parent) : QLabel(parent)
{
    setStyleSheet("VideoToolbar{ border-image: url(:/skin/Video_Display_Fun_Section.png); }");
    setMouseTracking(true);
    setFixedHeight(40);
}

VideoToolbar::~VideoToolbar() = default;

ToolbarButton* VideoToolbar::addItem(const QString& image, int id, int group, int value)
{
    ToolbarButton* button = new ToolbarButton(image, id, group, value, this);
    button->setMouseTracking(true);
    button->setGeometry(m_nextX, 2, 43, 36);
    connect(button, &ToolbarButton::sig_pressed, this, &VideoToolbar::slot_SelectChanged);
    connect(button, &ToolbarButton::sig_clicked, this, &VideoToolbar::sig_clicked);
    m_buttons.append(button);
    m_items.append(button);
    m_nextX += 43;
    return button;
}

void VideoToolbar::addItem(int width, QWidget* widget)
{
    widget->setParent(this);
    widget->setMouseTracking(true);
    widget->setGeometry(m_nextX, 2, width, 36);
    m_items.append(widget);
    m_nextX += width;
}

void VideoToolbar::addSpacer(int width)
{
    QLabel* spacer = new QLabel(this);
    spacer->setStyleSheet("QLabel { background: rgba(0,0,0,0); }");
    spacer->setGeometry(m_nextX, 2, width, 36);
    m_nextX += width;
}

void VideoToolbar::setDefault(ToolbarButton* button)
{
    slot_SelectChanged(button);
}

ToolbarButton* VideoToolbar::itemAt(int id) const
{
    for (ToolbarButton* b : m_buttons)
        if (b->id() == id)
            return b;
    return nullptr;
}

void VideoToolbar::slot_SelectChanged(ToolbarButton* button)
{
    if (button && button->group() == 0)
        return;
    for (ToolbarButton* b : qAsConst(m_buttons))
        if (b->group() != 0 && (!button || b->group() == button->group()))
            b->setSelect(false);
    if (button)
        button->setSelect(true);
}

// ---- MyToolbarButton (frames of 24)

MyToolbarButton::MyToolbarButton(const QString& image, QWidget* parent) : BEXButton(parent)
{
    setFixedSize(24, 24);
    setStyleSheet(QString("MyToolbarButton {background:transparent;border-image:url(%1) 0 24 0 48 ;}"
                          "MyToolbarButton:hover {border-image:url(%1) 0 72 0 0 ;}"
                          "MyToolbarButton:pressed {border-image:url(%1) 0 48 0 24 ;}"
                          "MyToolbarButton:disabled {border-image:url(%1) 0 0 0 72 ;}")
                      .arg(image));
}

// ---- floating toolbars

namespace {

void setUpFloating(BEXToolBar* bar)
{
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    bar->setAttribute(Qt::WA_ShowWithoutActivating);
    bar->setStyleSheet("QToolBar { background-color:rgb(28,35,41); border:none;}");
    bar->hide();
}

struct ButtonSpec
{
    const char* image;
    const char* tip;
};

// Adds the button to the bar; returns the button and, through action, the bar's action for it.
MyToolbarButton* addButton(BEXToolBar* bar, const ButtonSpec& spec, QAction** action = nullptr)
{
    MyToolbarButton* button = new MyToolbarButton(spec.image, bar);
    button->setToolTip(LANGUAGE_SRC_GetResourceString(spec.tip));
    QAction* a = bar->addWidget(button);
    if (action)
        *action = a;
    return button;
}

// Opens the popup above the clicked sound button.
void showPopupAbove(CAudioCtrlDlg* popup, QWidget* button, bool soundOn)
{
    if (!button)
        return;
    const QPoint p = button->mapToGlobal(QPoint(0, 0));
    popup->UpdateStatu(soundOn);
    popup->move(p.x(), p.y() - popup->height());
    popup->show();
}

void showSound(QAction* opened, QAction* closed, bool on)
{
    opened->setVisible(on);
    closed->setVisible(!on);
}

// A press on a floating bar lowers it below its sibling windows; activating it activates the
// owner's window.
void lowerAfterPress(QWidget* bar)
{
    bar->lower();
}

// True when the event was an activation change, which is passed to the owner's window.
bool forwardActivation(QWidget* bar, QEvent* event)
{
    if (event->type() != QEvent::ActivationChange)
        return false;
    if (bar->parentWidget())
        bar->parentWidget()->activateWindow();
    return true;
}

} // namespace

CTXBar::CTXBar(QWidget* parent) : BEXToolBar(parent), m_popup(nullptr)
{
    setUpFloating(this);
    MyToolbarButton* close = addButton(this, {":/skin/Btn_Close_Preview.png", "IDCS_CLOSE_PREVIEW"});
    MyToolbarButton* snap = addButton(this, {":/skin/Btn_Snap_Image.png", "IDCS_SNAP"});
    MyToolbarButton* ptz = addButton(this, {":/skin/Btn_PTZ_Ctrl.png", "IDCS_PTZ_CTRL"}, &m_ptz);
    MyToolbarButton* talk = addButton(this, {":/skin/Btn_Audio_Talkback.png", "IDCS_PTZ_TALKBACK"}, &m_talkback);
    MyToolbarButton* cfg = addButton(this, {":/skin/Btn_Monitor_Spot_Cfg.png", "IDCS_CAMERA_CONFIG"});
    MyToolbarButton* opened = addButton(this, {":/skin/Btn_Audio_Opend.png", "IDCS_OPEN_AUDIO"}, &m_soundOpened);
    MyToolbarButton* closed = addButton(this, {":/skin/Btn_Audio_Closed.png", "IDCS_CLOSE_AUDIO"}, &m_soundClosed);
    MyToolbarButton* zoom = addButton(this, {":/skin/Btn_Image_Zoom_Out.png", "IDCS_ZOOM_IN"});
    MyToolbarButton* size = addButton(this, {":/skin/Btn_Image_Corrent_Size.png", "IDCS_DISPLAY_WITH_WINDOW_SIZE"});
    m_soundClosed->setVisible(false);
    m_popup = new CAudioCtrlDlg(this);

    connect(close, SIGNAL(clicked()), parent, SLOT(slot_ClosePreview()));
    connect(snap, SIGNAL(clicked()), parent, SLOT(slot_Snap()));
    connect(ptz, SIGNAL(clicked()), parent, SLOT(slot_PTZCtrl()));
    connect(talk, SIGNAL(clicked()), parent, SLOT(slot_PTZTalkBack()));
    connect(cfg, SIGNAL(clicked()), parent, SLOT(slot_CarmeraConfig()));
    connect(opened, &QPushButton::clicked, this, &CTXBar::slot_showAudioCtrl);
    connect(closed, &QPushButton::clicked, this, &CTXBar::slot_showAudioCtrl);
    connect(zoom, SIGNAL(clicked()), parent, SLOT(slot_zoomOut()));
    connect(size, SIGNAL(clicked()), parent, SLOT(slot_DispalyWithWindowSize()));
    connect(m_popup, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::slot_AudioStatuChange);
    connect(m_popup, &CAudioCtrlDlg::sig_statuChange, this, &CTXBar::sig_AudioStatuChange);
}

CTXBar::~CTXBar() = default;

void CTXBar::UpdateButtonState(unsigned int channelID)
{
    const CNodeInfoHelper channel(channelID);
    CLocalNode* node = COneNodeIterator(channelID).GetNode();
    if (!node) {
        // An unknown or deleted channel offers none of these.
        m_ptz->setVisible(false);
        m_talkback->setVisible(false);
        m_audioAvailable = false;
        m_soundOpened->setVisible(false);
        m_soundClosed->setVisible(false);
        return;
    }
    m_ptz->setVisible(channel.SupportPTZCtrl());
    m_talkback->setVisible(CNodeInfoHelper(node->GetDevID()).SupportFunTalkback());
    m_audioAvailable = channel.SupportAudioCtrl();
    m_soundClosed->setVisible(false);
    m_soundOpened->setVisible(m_audioAvailable);
}

bool CTXBar::SetAudioBtnState(bool soundOn)
{
    if (!m_audioAvailable)
        return false;
    showSound(m_soundOpened, m_soundClosed, soundOn);
    return true;
}

bool CTXBar::SetRecBtnState(bool)
{
    return true;
}

void CTXBar::setBoundingRect(const QRect& rect)
{
    m_popup->setBoundingRect(rect);
}

void CTXBar::slot_showAudioCtrl()
{
    showPopupAbove(m_popup, qobject_cast<QWidget*>(sender()), m_soundOpened->isVisible());
}

void CTXBar::slot_AudioStatuChange(bool on)
{
    if (m_audioAvailable)
        showSound(m_soundOpened, m_soundClosed, on);
}

void CTXBar::mousePressEvent(QMouseEvent* event)
{
    BEXToolBar::mousePressEvent(event);
    lowerAfterPress(this);
}

void CTXBar::hideEvent(QHideEvent* event)
{
    BEXToolBar::hideEvent(event);
    m_popup->hide();
}

void CTXBar::changeEvent(QEvent* event)
{
    if (!forwardActivation(this, event))
        BEXToolBar::changeEvent(event);
}

PlaybackTXBar::PlaybackTXBar(QWidget* parent) : BEXToolBar(parent), m_popup(nullptr)
{
    setUpFloating(this);
    MyToolbarButton* close = addButton(this, {":/skin/Btn_Close_Preview.png", "IDCS_CLOSE_PREVIEW"});
    MyToolbarButton* snap = addButton(this, {":/skin/Btn_Snap_Image.png", "IDCS_SNAP"});
    MyToolbarButton* opened = addButton(this, {":/skin/Btn_Audio_Opend.png", "IDCS_OPEN_AUDIO"}, &m_soundOpened);
    MyToolbarButton* closed = addButton(this, {":/skin/Btn_Audio_Closed.png", "IDCS_CLOSE_AUDIO"}, &m_soundClosed);
    MyToolbarButton* zoom = addButton(this, {":/skin/Btn_Image_Zoom_Out.png", "IDCS_ZOOM_IN"});
    MyToolbarButton* size = addButton(this, {":/skin/Btn_Image_Corrent_Size.png", "IDCS_DISPLAY_WITH_WINDOW_SIZE"});
    m_soundClosed->setVisible(false);
    m_popup = new CAudioCtrlDlg(this);

    connect(close, &QPushButton::clicked, this, &PlaybackTXBar::sig_Close);
    connect(snap, &QPushButton::clicked, this, &PlaybackTXBar::sig_Snap);
    connect(opened, &QPushButton::clicked, this, &PlaybackTXBar::slot_showAudioCtrl);
    connect(closed, &QPushButton::clicked, this, &PlaybackTXBar::slot_showAudioCtrl);
    connect(zoom, &QPushButton::clicked, this, &PlaybackTXBar::sig_ZoomOut);
    connect(size, &QPushButton::clicked, this, &PlaybackTXBar::sig_NormalSize);
    connect(m_popup, &CAudioCtrlDlg::sig_statuChange, this, &PlaybackTXBar::slot_AudioStatuChange);
    connect(m_popup, &CAudioCtrlDlg::sig_statuChange, this, &PlaybackTXBar::sig_AudioStatuChange);
}

PlaybackTXBar::~PlaybackTXBar() = default;

void PlaybackTXBar::UpdateAudioState(unsigned int channelID, bool soundOn)
{
    if (CNodeInfoHelper(channelID).SupportAudioCtrl()) {
        showSound(m_soundOpened, m_soundClosed, soundOn);
    } else {
        m_soundOpened->setVisible(false);
        m_soundClosed->setVisible(false);
    }
}

void PlaybackTXBar::UpdateAudioState(bool soundOn)
{
    showSound(m_soundOpened, m_soundClosed, soundOn);
}

void PlaybackTXBar::setBoundingRect(const QRect& rect)
{
    m_popup->setBoundingRect(rect);
}

void PlaybackTXBar::slot_showAudioCtrl()
{
    showPopupAbove(m_popup, qobject_cast<QWidget*>(sender()), m_soundOpened->isVisible());
}

void PlaybackTXBar::slot_AudioStatuChange(bool on)
{
    showSound(m_soundOpened, m_soundClosed, on);
}

void PlaybackTXBar::mousePressEvent(QMouseEvent* event)
{
    BEXToolBar::mousePressEvent(event);
    lowerAfterPress(this);
}

void PlaybackTXBar::hideEvent(QHideEvent* event)
{
    BEXToolBar::hideEvent(event);
    m_popup->hide();
}

void PlaybackTXBar::changeEvent(QEvent* event)
{
    if (!forwardActivation(this, event))
        BEXToolBar::changeEvent(event);
}
