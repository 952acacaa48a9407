// Pickers of the linkage pages: cameras for a sensor, cameras for a camera alarm, a PTZ preset
// name, and the check menu of numbered entries (alarm outputs, channels).
#pragma once

#include <QMenu>
#include <QString>

#include <list>
#include <map>
#include <set>

#include "corvane/widgets/CustomFrame.h"

class BEXCheckBox;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;
class CheckBoxTreeWidget;
class QFrame;
class QTreeWidgetItem;

namespace DEVICE {

struct _ALARM_OUT_ITEM_ {
    int nIndex = 0;
    bool bChecked = false;
    QString strName;
};

class AMMAddRelateMonitorSpotBox : public CustomDialog
{
    Q_OBJECT
public:
    // mode 0: cameras shown live (4 at most, linked ones included); 1: cameras recorded (16).
    AMMAddRelateMonitorSpotBox(int mode, std::set<unsigned int>& linked, QWidget* parent);
    void GetAddMonitorSpot(std::set<unsigned int>& chosen) const;
    CheckBoxTreeWidget* tree() const { return m_tree; }

public slots:
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::set<unsigned int> m_cameras;
    int m_mode;
    BEXLabel* m_prompt;
    CheckBoxTreeWidget* m_tree;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};

class MonitorspotRecordResBox : public CustomDialog
{
    Q_OBJECT
public:
    // mode 1: several record cameras by check box; 2: one big-screen camera by selection.
    MonitorspotRecordResBox(int mode, QWidget* parent);
    void SetRecordChIDList(const std::list<unsigned int>& chosen);
    void GetRecordChIDList(std::list<unsigned int>& chosen) const;
    CheckBoxTreeWidget* tree() const { return m_tree; }
    BEXPushButton* okButton() const { return m_ok; }

public slots:
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTree();
    void SetRecordAlarmList(QTreeWidgetItem* item);

    CheckBoxTreeWidget* m_tree;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
    int m_mode;
    bool m_building = false; // the box sets the ticks itself
    std::list<unsigned int> m_chosen;
};

class MonitorSpotPTZAddPresetBox : public CustomDialog
{
    Q_OBJECT
public:
    MonitorSpotPTZAddPresetBox(const QString& title, QWidget* parent);
    void setName(const QString& name);
    QString getNewName() const { return m_name; }
    BEXLineEdit* nameEdit() const { return m_edit; }

public slots:
    void slot_enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_name;
    BEXLabel* m_label;
    BEXLineEdit* m_edit;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};

class MonitorSpotWnd : public QMenu
{
    Q_OBJECT
public:
    explicit MonitorSpotWnd(QWidget* parent);
    // Replaces the entries; the first of several entries with one number is kept.
    void AddAlarmOut(const std::list<_ALARM_OUT_ITEM_>& items);
    // Appends the entries in ascending number, labels trimmed; the list is not cleared.
    void GetAlarmOut(std::list<_ALARM_OUT_ITEM_>& items) const;
    void clear();
    BEXPushButton* allButton() const { return m_all; }
    BEXPushButton* reverseButton() const { return m_reverse; }
    BEXPushButton* okButton() const { return m_ok; }
    BEXCheckBox* checkBox(int index) const;

signals:
    void sig_sendAlarmOut();

public slots:
    void slot_allSelect();
    void slot_reverseSelect();
    void slot_Enter();

private:
    void AdjustPos();

    QFrame* m_frame;
    BEXPushButton* m_all;
    BEXPushButton* m_reverse;
    BEXPushButton* m_ok;
    std::map<int, BEXCheckBox*> m_boxes;
};

} // namespace DEVICE
