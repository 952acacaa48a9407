// The steering controls that the PTZ panel and the PTZ direction pad share: eight direction
// buttons around stop, the speed slider, focus, iris and zoom plus and minus, and four function
// toggles, laid out from a top edge, with the commands they send.
#pragma once

#include <QString>

class BEXButton;
class BEXSlider;
class QAbstractButton;
class QButtonGroup;
class QObject;
class QPushButton;
class QWidget;

struct PTZPadControls
{
    enum Toggle { TRAJECTORY, AUTO_SCAN, WIPER, LIGHT, TOGGLE_COUNT };
    static const int TOGGLE_WIDTH = 116;

    // Sprite styles of four equal frames: at rest the third, hover the first, pressed the second,
    // disabled the fourth; the latched look keeps the second.
    static QString BtnStyleSheet(const QString& path, int width);
    static QString BtnClickedStyleSheet(const QString& path, int width);

    // Creates the children in layout order on `parent`, the direction background's top at `top`,
    // and the button group of the fifteen pressable buttons.
    void Build(QWidget* parent, int top);
    // Pictures, captions and the toggles' tool tips.
    void ApplyStyles();

    // A press sends its command at once with the slider's speed, Stop its stop; the release of
    // any but Stop sends stop. Null does nothing.
    void Press(QAbstractButton* button, unsigned int channel) const;
    void Release(QAbstractButton* button, unsigned int channel) const;
    // For the owner's destructor: the group's signals stop reaching `owner` (its children are
    // deleted after its own part is gone), and a move still held sends its stop here.
    void Detach(QObject* owner, unsigned int channel) const;
    // Switches the toggle and sends its on or off command.
    void Switch(Toggle toggle, unsigned int channel);
    // Every toggle off with its normal look; no command.
    void ResetToggles();
    // Shows the toggles the channel supports.
    void ShowSupported(unsigned int channel);
    void HideToggles();

    static QString TogglePicture(Toggle toggle);

    BEXButton* left = nullptr;
    BEXButton* leftTop = nullptr;
    BEXButton* leftBottom = nullptr;
    BEXButton* right = nullptr;
    BEXButton* rightTop = nullptr;
    BEXButton* rightBottom = nullptr;
    BEXButton* up = nullptr;
    BEXButton* down = nullptr;
    BEXButton* stop = nullptr;
    BEXSlider* speed = nullptr;
    BEXButton* focusAdd = nullptr;
    BEXButton* focusDec = nullptr;
    BEXButton* irisAdd = nullptr;
    BEXButton* irisDec = nullptr;
    BEXButton* zoomAdd = nullptr;
    BEXButton* zoomDec = nullptr;
    BEXButton* toggles[TOGGLE_COUNT] = {};
    bool on[TOGGLE_COUNT] = {};
    QButtonGroup* group = nullptr;
};
