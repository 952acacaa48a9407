// Toolbars of the video panes: the pane bar with sprite buttons and selection groups, and the
// floating toolbars shown over a video window.
#pragma once

#include <QLabel>
#include <QList>

#include "corvane/widgets/BEXWidgets.h"

class CAudioCtrlDlg;
class QAction;

class ToolbarButton : public BEXButton
{
    Q_OBJECT
public:
    ToolbarButton(const QString& image, int id, int group, int value, QWidget* parent = nullptr);
    ~ToolbarButton() override;
    void setSelect(bool selected);
    bool isSelect() const { return m_selected; }
    int id() const { return m_id; }
    int group() const { return m_group; }
    int value() const { return m_value; }
    QString image() const { return m_image; }

signals:
    void sig_pressed(ToolbarButton* button);
    void sig_clicked(ToolbarButton* button);

public slots:
    void slot_clicked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setSheet(int right, int left);
    void setNormalSheet();

    QString m_image;
    bool m_selected = false;
    int m_id;
    int m_group;
    int m_value;
};

class VideoToolbar : public QLabel
{
    Q_OBJECT
public:
    explicit VideoToolbar(QWidget* parent = nullptr);
    ~VideoToolbar() override;

    ToolbarButton* addItem(const QString& image, int id, int group, int value);
    void addItem(int width, QWidget* widget);
    void addSpacer(int width);
    void setDefault(ToolbarButton* button);
    ToolbarButton* itemAt(int id) const;
    QList<ToolbarButton*> ItemAll() const { return m_buttons; }

signals:
    void sig_clicked(ToolbarButton* button);

public slots:
    void slot_SelectChanged(ToolbarButton* button);

private:
    QList<ToolbarButton*> m_buttons;
    QList<QWidget*> m_items;
    int m_nextX = 0;
};

class MyToolbarButton : public BEXButton
{
    Q_OBJECT
public:
    MyToolbarButton(const QString& image, QWidget* parent = nullptr);
};

class CTXBar : public BEXToolBar
{
    Q_OBJECT
public:
    // The parent must offer the slots the buttons connect to.
    explicit CTXBar(QWidget* parent);
    ~CTXBar() override;

    void UpdateButtonState(unsigned int channelID);
    bool SetAudioBtnState(bool soundOn);
    bool SetRecBtnState(bool on);
    void setBoundingRect(const QRect& rect);

    bool audioAvailable() const { return m_audioAvailable; }
    QAction* talkbackAction() const { return m_talkback; }
    QAction* ptzAction() const { return m_ptz; }
    QAction* soundClosedAction() const { return m_soundClosed; }
    QAction* soundOpenedAction() const { return m_soundOpened; }
    CAudioCtrlDlg* audioPopup() const { return m_popup; }

signals:
    void sig_AudioStatuChange(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void slot_showAudioCtrl();
    void slot_AudioStatuChange(bool on);

private:
    bool m_audioAvailable = false;
    QAction* m_talkback = nullptr;
    QAction* m_ptz = nullptr;
    QAction* m_soundClosed = nullptr;
    QAction* m_soundOpened = nullptr;
    CAudioCtrlDlg* m_popup;
};

class PlaybackTXBar : public BEXToolBar
{
    Q_OBJECT
public:
    explicit PlaybackTXBar(QWidget* parent = nullptr);
    ~PlaybackTXBar() override;

    void UpdateAudioState(unsigned int channelID, bool soundOn);
    void UpdateAudioState(bool soundOn);
    void setBoundingRect(const QRect& rect);
    QAction* soundOpenedAction() const { return m_soundOpened; }
    QAction* soundClosedAction() const { return m_soundClosed; }
    CAudioCtrlDlg* audioPopup() const { return m_popup; }

signals:
    void sig_Close();
    void sig_Snap();
    void sig_AudioStatuChange(bool on);
    void sig_ZoomOut();
    void sig_NormalSize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void slot_showAudioCtrl();
    void slot_AudioStatuChange(bool on);

private:
    QAction* m_soundOpened = nullptr;
    QAction* m_soundClosed = nullptr;
    CAudioCtrlDlg* m_popup;
};
