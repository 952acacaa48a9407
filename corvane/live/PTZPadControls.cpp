#include "corvane/live/PTZPadControls.h"

#include <QButtonGroup>
#include <QLabel>

#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/live/AppPTZCtrl.h"
#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

QString Fill(const QString& form, const QString& path, int width)
{
    const int q = width / 4;
    return form.arg(path).arg(q).arg(2 * q).arg(3 * q);
}

const char* const kTogglePictures[] = {":/skin/PTZ_Trajectory.png", ":/skin/PTZ_AutoScan.png",
                                       ":/skin/PTZ_WindshieldWiper.png", ":/skin/PTZ_Light.png"};
const char* const kToggleTips[] = {"IDCS_TRAJECTORY", "IDCS_AUTO_SCAN", "IDCS_WINDSHIELD_WIPER", "IDCS_LIGHT"};
const char* const kToggleNames[] = {"ptzTrajectory", "ptzAutoScan", "ptzWiper", "ptzLight"};

} // namespace

QString PTZPadControls::BtnStyleSheet(const QString& path, int width)
{
    return Fill(QStringLiteral("QPushButton { background: transparent; border-image:url(%1) 0 %2 0 %3}"
                               "QPushButton:hover { border-image:url(%1) 0 %4 0 0}"
                               "QPushButton:pressed {border-image:url(%1) 0 %3 0 %2}"
                               "QPushButton:disabled {border-image:url(%1) 0 0 0 %4}"),
                path, width);
}

QString PTZPadControls::BtnClickedStyleSheet(const QString& path, int width)
{
    return Fill(QStringLiteral("QPushButton { background: transparent; border-image:url(%1) 0 %3 0 %2}"
                               "QPushButton:hover { border-image:url(%1) 0 %3 0 %2}"
                               "QPushButton:pressed {border-image:url(%1) 0 %3 0 %2}"
                               "QPushButton:disabled {border-image:url(%1) 0 0 0 %4}"),
                path, width);
}

QString PTZPadControls::TogglePicture(Toggle toggle)
{
    return QLatin1String(kTogglePictures[toggle]);
}

void PTZPadControls::Build(QWidget* parent, int top)
{
    (new StretchImage(QStringLiteral(":/skin/PTZ_Ctrl_Direction_BK.png"), parent))->setGeometry(19, top, 143, 143);
    auto make = [parent, top](BEXButton*& button, const char* name, int x, int y, int w, int h) {
        button = new BEXButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, top + y, w, h);
    };
    make(left, "ptzLeft", 29, 63, 13, 16);
    make(leftTop, "ptzLeftTop", 46, 28, 16, 16);
    make(leftBottom, "ptzLeftBottom", 46, 99, 16, 16);
    make(right, "ptzRight", 142, 63, 13, 16);
    make(rightTop, "ptzRightTop", 123, 28, 16, 16);
    make(rightBottom, "ptzRightBottom", 123, 99, 16, 16);
    make(up, "ptzTop", 83, 8, 16, 16);
    make(down, "ptzBottom", 83, 118, 16, 16);
    make(stop, "ptzStop", 77, 58, 27, 26);
    (new StretchImage(QStringLiteral(":/skin/PTZ_Speed_Slider_BK.png"), parent))->setGeometry(3, top + 148, 175, 27);
    speed = new BEXSlider(Qt::Horizontal, parent);
    speed->setObjectName(QStringLiteral("ptzSpeed"));
    speed->setGeometry(25, top + 151, 130, 20);
    speed->setRange(1, 8);
    speed->setPageStep(1);

    auto row = [&](BEXButton*& plus, BEXButton*& minus, const char* plusName, const char* minusName, const char* icon,
                   const char* caption, int y) {
        make(plus, plusName, 128, y, 50, 23);
        make(minus, minusName, 3, y, 50, 23);
        QLabel* picture = new QLabel(parent);
        picture->setObjectName(QLatin1String(icon));
        picture->setGeometry(55, top + y, 23, 23);
        QLabel* text = new QLabel(T(caption), parent);
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QLatin1String(caption));
        text->setGeometry(78, top + y, 50, 23);
    };
    row(focusAdd, focusDec, "ptzFocusAdd", "ptzFocusDec", ":/skin/PTZ_Focus.png", "IDCS_FOCUS", 187);
    row(irisAdd, irisDec, "ptzIrisAdd", "ptzIrisDec", ":/skin/PTZ_Iris.png", "IDCS_IRIS", 217);
    row(zoomAdd, zoomDec, "ptzZoomAdd", "ptzZoomDec", ":/skin/PTZ_Zoom.png", "IDCS_ZOOM", 247);
    const int xs[TOGGLE_COUNT] = {3, 52, 101, 149};
    for (int t = 0; t < TOGGLE_COUNT; ++t)
        make(toggles[t], kToggleNames[t], xs[t], 277, 29, 23);

    group = new QButtonGroup(parent);
    for (BEXButton* button : {left, leftTop, leftBottom, right, rightTop, rightBottom, up, down, stop, focusAdd,
                              focusDec, irisAdd, irisDec, zoomAdd, zoomDec})
        group->addButton(button);
}

void PTZPadControls::ApplyStyles()
{
    struct Look
    {
        BEXButton* button;
        const char* picture;
        int width;
    };
    for (const Look& l :
         {Look{left, ":/skin/PTZ_Ctrl_Left.png", 52}, Look{leftTop, ":/skin/PTZ_Ctrl_Left_Top.png", 64},
          Look{leftBottom, ":/skin/PTZ_Ctrl_Left_Bottom.png", 64}, Look{right, ":/skin/PTZ_Ctrl_Right.png", 52},
          Look{rightTop, ":/skin/PTZ_Ctrl_Right_Top.png", 64},
          Look{rightBottom, ":/skin/PTZ_Ctrl_Right_Bottom.png", 64}, Look{up, ":/skin/PTZ_Ctrl_Top.png", 64},
          Look{down, ":/skin/PTZ_Ctrl_Bottom.png", 64}, Look{stop, ":/skin/PTZ_Ctrl_Stop.png", 108},
          Look{focusAdd, ":/skin/PTZ_Add.png", 200}, Look{focusDec, ":/skin/PTZ_Dec.png", 200},
          Look{irisAdd, ":/skin/PTZ_Add.png", 200}, Look{irisDec, ":/skin/PTZ_Dec.png", 200},
          Look{zoomAdd, ":/skin/PTZ_Add.png", 200}, Look{zoomDec, ":/skin/PTZ_Dec.png", 200}})
        l.button->setStyleSheet(BtnStyleSheet(QLatin1String(l.picture), l.width));
    QWidget* parent = left->parentWidget();
    for (const char* icon : {":/skin/PTZ_Focus.png", ":/skin/PTZ_Iris.png", ":/skin/PTZ_Zoom.png"})
        parent->findChild<QLabel*>(QLatin1String(icon))
            ->setStyleSheet(QStringLiteral("image:url(%1)").arg(QLatin1String(icon)));
    for (const char* caption : {"IDCS_FOCUS", "IDCS_IRIS", "IDCS_ZOOM"})
        parent->findChild<QLabel*>(QLatin1String(caption))
            ->setStyleSheet(QStringLiteral("color: white; qproperty-alignment: AlignCenter"));
    for (int t = 0; t < TOGGLE_COUNT; ++t) {
        toggles[t]->setStyleSheet(BtnStyleSheet(TogglePicture(Toggle(t)), TOGGLE_WIDTH));
        toggles[t]->setToolTip(T(kToggleTips[t]));
    }
}

void PTZPadControls::Press(QAbstractButton* button, unsigned int ch) const
{
    if (!button)
        return;
    CAppPTZCtrl* s = CAppPTZCtrl::Instance();
    const int v = speed->value();
    if (button == left)
        s->PTZControlLeft(ch, v);
    else if (button == leftTop)
        s->PTZControlLeftTop(ch, v);
    else if (button == leftBottom)
        s->PTZControlLeftBottom(ch, v);
    else if (button == right)
        s->PTZControlRight(ch, v);
    else if (button == rightTop)
        s->PTZControlRightTop(ch, v);
    else if (button == rightBottom)
        s->PTZControlRightBottom(ch, v);
    else if (button == up)
        s->PTZControlTop(ch, v);
    else if (button == down)
        s->PTZControlBottom(ch, v);
    else if (button == focusAdd)
        s->PTZControlFocusAdd(ch, v);
    else if (button == focusDec)
        s->PTZControlFocusDec(ch, v);
    else if (button == irisAdd)
        s->PTZControlIrisAdd(ch, v);
    else if (button == irisDec)
        s->PTZControlIrisDec(ch, v);
    else if (button == zoomAdd)
        s->PTZControlZoomAdd(ch, v);
    else if (button == zoomDec)
        s->PTZControlZoomDec(ch, v);
    else if (button == stop)
        s->PTZControlStop(ch);
}

void PTZPadControls::Release(QAbstractButton* button, unsigned int ch) const
{
    if (!button || button == stop)
        return;
    CAppPTZCtrl::Instance()->PTZControlStop(ch);
}

void PTZPadControls::Detach(QObject* owner, unsigned int ch) const
{
    if (!group)
        return;
    QObject::disconnect(group, nullptr, owner, nullptr);
    for (QAbstractButton* button : group->buttons()) {
        if (button != stop && button->isDown()) {
            CAppPTZCtrl::Instance()->PTZControlStop(ch);
            return;
        }
    }
}

void PTZPadControls::Switch(Toggle t, unsigned int ch)
{
    CAppPTZCtrl* s = CAppPTZCtrl::Instance();
    on[t] = !on[t];
    toggles[t]->setStyleSheet(on[t] ? BtnClickedStyleSheet(TogglePicture(t), TOGGLE_WIDTH)
                                    : BtnStyleSheet(TogglePicture(t), TOGGLE_WIDTH));
    const int v = speed->value();
    switch (t) {
    case TRAJECTORY:
        on[t] ? void(s->PTZControlTrackScanStart(ch, v)) : void(s->PTZControlTrackScanStop(ch));
        break;
    case AUTO_SCAN:
        on[t] ? void(s->PTZControlAutoScanStart(ch, v)) : void(s->PTZControlAutoScanStop(ch));
        break;
    case WIPER:
        on[t] ? void(s->PTZControlWindshieldWiperOn(ch)) : void(s->PTZControlWindshieldWiperOff(ch));
        break;
    case LIGHT:
        on[t] ? void(s->PTZControlLightOn(ch)) : void(s->PTZControlLightOff(ch));
        break;
    default:
        break;
    }
}

void PTZPadControls::ResetToggles()
{
    for (Toggle t : {TRAJECTORY, LIGHT, WIPER, AUTO_SCAN}) {
        on[t] = false;
        toggles[t]->setStyleSheet(BtnStyleSheet(TogglePicture(t), TOGGLE_WIDTH));
    }
}

void PTZPadControls::ShowSupported(unsigned int channel)
{
    CNodeInfoHelper info(channel);
    toggles[TRAJECTORY]->setVisible(info.SupportFunPTZTrajectory() != 0);
    const bool other = info.SupportFunPTZOther() != 0;
    for (Toggle t : {LIGHT, WIPER, AUTO_SCAN})
        toggles[t]->setVisible(other);
}

void PTZPadControls::HideToggles()
{
    for (Toggle t : {TRAJECTORY, LIGHT, WIPER, AUTO_SCAN})
        toggles[t]->hide();
}
