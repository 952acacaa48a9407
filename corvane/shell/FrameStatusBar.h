#pragma once

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>

class BEXButton;
class DownloadTipsLabel;
class StretchImage;

// A label that cuts its own text with an ellipsis when it does not fit. The cut text stays.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The user line of the status bar, with a popup of name, user type and login time.
class UserInfoLabel : public ElidedLabel
{
    Q_OBJECT

public:
    class UserInfoToolTip : public QMenu
    {
    public:
        explicit UserInfoToolTip(QWidget* parent);
        ~UserInfoToolTip() override;
        void setUserInfo(const QString& name, const QString& type);

        ElidedLabel* nameLine() const { return m_name; }
        QLabel* typeLine() const { return m_type; }
        QLabel* timeLine() const { return m_time; }

    protected:
        void resizeEvent(QResizeEvent* event) override;

    private:
        QFrame* m_frame;
        ElidedLabel* m_name;
        QLabel* m_type;
        QLabel* m_time;
    };

    UserInfoLabel(const QString& text, QWidget* parent);
    ~UserInfoLabel() override;
    void setUserInfo(const QString& name, const QString& type);
    UserInfoToolTip* popup() const { return m_popup; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showPopup();

    UserInfoToolTip* m_popup;
};

// The main window's central area holding the tabbed views.
class CClientViewWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CClientViewWidget(QWidget* parent = nullptr);
    ~CClientViewWidget() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The strip along the bottom of the main window.
class CFrameStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit CFrameStatusBar(QWidget* parent);
    ~CFrameStatusBar() override;

    void SetShowUser(const QString& userName, const QString& userType);
    void ShowAlarmOutBtn(bool visible, const QString& toolTip);
    void ChangeStatusButtonState(bool listHiddenLook);
    void initConnect();

    // Switches a running pulse off at once (used before the network library stops).
    void StopManualPulse();
    bool IsPulseRunning() const { return m_pulseDevice != 0 && m_pulseOutput >= 0; }

    // Inspection for tests.
    BEXButton* manualAlarmButton() const { return m_alarmOut; }
    BEXButton* alarmListToggle() const { return m_toggle; }
    UserInfoLabel* userLabel() const { return m_user; }
    QLabel* cpuLabel() const { return m_cpu; }
    QLabel* ramLabel() const { return m_ram; }
    QLabel* clockLabel() const { return m_clock; }
    QTimer* pulseTimer() const { return m_pulseTimer; }
    bool alarmListShown() const { return m_alarmListShown; }
    unsigned int pulseDevice() const { return m_pulseDevice; }
    int pulseOutput() const { return m_pulseOutput; }

Q_SIGNALS:
    void sgAlarmShow(bool shown);

protected:
    void resizeEvent(QResizeEvent* event) override;

public Q_SLOTS:
    void slAlarmShow();
    void slTimeout();
    void slManualTriggerTimeout();
    void slManualTrigger();

private:
    void setToggleLook(bool listHidden);

    StretchImage* m_left;
    StretchImage* m_middle;
    StretchImage* m_right;
    DownloadTipsLabel* m_downloadTips;
    BEXButton* m_alarmOut;
    UserInfoLabel* m_user;
    QLabel* m_cpu;
    QLabel* m_ram;
    QLabel* m_clock;
    BEXButton* m_toggle;
    QTimer* m_refreshTimer;
    QTimer* m_pulseTimer;
    bool m_alarmListShown = false;
    unsigned int m_pulseDevice = 0;
    int m_pulseOutput = -1;
};
