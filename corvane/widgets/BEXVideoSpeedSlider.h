// The playback speed control: eleven speeds from 1/32 to 32 on a skinned slider.
#pragma once

#include <QFrame>
#include <QList>
#include <QSlider>

class BEXVideoSpeedSlider : public QFrame
{
    Q_OBJECT
public:
    struct SpeedInfo
    {
        int speed;     // -n: 1/n of normal speed, n: n times
        QString label;
    };

    class HandleSlidet : public QSlider
    {
    public:
        explicit HandleSlidet(QWidget* parent);
        bool isPressed() const { return m_pressed; }

    protected:
        void mousePressEvent(QMouseEvent* event) override;
        void mouseReleaseEvent(QMouseEvent* event) override;

    private:
        bool m_pressed = false;
    };

    explicit BEXVideoSpeedSlider(QWidget* parent = nullptr);

    int GetPosBySpeed(int speed) const;
    int GetSpeedByPos(int pos) const;
    QString GetSpeedText(int speed) const;
    int GetCurPos() const;
    void SetCurPos(int pos);
    HandleSlidet* slider() const { return m_slider; }

signals:
    void sig_speed(int speed);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slot_valueChanged();

private:
    QList<SpeedInfo> m_speeds;
    HandleSlidet* m_slider;
};
