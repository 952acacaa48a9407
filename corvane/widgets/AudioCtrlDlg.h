// The volume popup of the floating video toolbars: a vertical volume bar and a sound switch.
#pragma once

#include <QImage>
#include <QMenu>
#include <QRect>
#include <QWidget>

class BEXButton;

// Level and volume describe the same position: the level counts pixels down from the top, the
// volume runs upwards from m_min to m_max.
class VolumeSlider : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeSlider(QWidget* parent = nullptr);
    ~VolumeSlider() override;
    // Sets the level and the volume from a y position, also when disabled.
    void UpdateVolume(int y);
    void UpdateStatu(bool on);
    // Switching off blocks the mouse and the lit part but keeps the volume, so the bar returns
    // unchanged.
    void setSoundOn(bool on);
    bool isSoundOn() const { return m_enabled; }
    int level() const { return m_level; }
    int volume() const { return m_volume; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QImage m_on;
    QImage m_off;
    QImage m_onScaled;
    QImage m_offScaled;
    // Y position where the lit part begins; worked out from m_volume again each time the bar is
    // shown.
    int m_level = 0;
    int m_volume = 70;
    int m_min = 0;
    int m_max = 100;
    // The sound state, separate from the widget's own enabled flag.
    bool m_enabled = true;
};

class CAudioCtrlDlg : public QMenu
{
    Q_OBJECT
public:
    explicit CAudioCtrlDlg(QWidget* parent = nullptr);
    ~CAudioCtrlDlg() override;
    void UpdateStatu(bool on);
    // The area, in screen coordinates, that the mouse may move in without closing the popup.
    void setBoundingRect(const QRect& screenRect);
    bool isSoundOn() const { return m_soundOn; }
    VolumeSlider* slider() const { return m_slider; }
    BEXButton* soundButton() const { return m_button; }

signals:
    // Emitted only for a click on the sound button, with the new state.
    void sig_statuChange(bool on);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_ClickAudio();

private:
    VolumeSlider* m_slider;
    BEXButton* m_button;
    bool m_soundOn = true;
    QRect m_bounding;
};
