#pragma once

#include <QMenuBar>

class BroadcastDlg;
class QAction;
class QMenu;

// The main window's menu bar: Start, View, System and Help.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    MainMenuBar(BroadcastDlg* broadcastDlg, QWidget* parent);
    ~MainMenuBar() override;

    void showView(unsigned int viewType, unsigned long long rightMask, const QString& name);
    // The broadcast dialog is owned by the main window, which may delete it first.
    void setBroadcastDlg(BroadcastDlg* dlg) { m_broadcast = dlg; }

    QMenu* startMenu() const { return m_start; }
    QMenu* viewMenu() const { return m_view; }
    QMenu* systemMenu() const { return m_system; }
    QMenu* helpMenu() const { return m_help; }

private Q_SLOTS:
    void slot_aboutToShow();
    void slot_triggered(QAction* action);
    void slot_functionPanel();
    void slot_recordReplay();
    void slot_quit();
    void slot_localLog();
    void slot_alarmPreview();
    void slot_deviceManager();
    void slot_userManager();
    void slot_organizeView();
    void slot_lock();
    void slot_broadcast();
    void slot_changePWD();
    void slot_basicConfig();
    void slot_exportConfig();
    void slot_importConfig();
    void slot_about();

private:
    QMenu* newLiveSubmenu(QMenu* owner);
    void openPage(unsigned int pageID);
    bool userHolds(unsigned long long mask) const;

    QMenu* m_start;
    QMenu* m_view;
    QMenu* m_system;
    QMenu* m_help;
    BroadcastDlg* m_broadcast;
};
