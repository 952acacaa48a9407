// A check box per alarm output of one device, of which at most one is checked.
#pragma once

#include <QLabel>
#include <QList>

#include "corvane/widgets/BEXWidgets.h"

class AlarmOutItem : public BEXCheckBox
{
    Q_OBJECT
public:
    AlarmOutItem(int number, QWidget* parent = nullptr);
    AlarmOutItem(int number, const QString& text, QWidget* parent = nullptr);
    ~AlarmOutItem() override;
    int number() const { return m_number; }

signals:
    void sig_check(AlarmOutItem* item);

private slots:
    void slot_StateChanged();

private:
    int m_number;
};

class MonitorSpotAlarmOutWnd : public QLabel
{
    Q_OBJECT
public:
    explicit MonitorSpotAlarmOutWnd(QWidget* parent = nullptr);
    ~MonitorSpotAlarmOutWnd() override;

    void addItem(int number, const QString& text);
    // Checks the item at the position and unchecks the others (all, for a position outside).
    void setChecked(int position);
    int count() const { return m_items.size(); }
    // The first checked position, or -1.
    int currentIndex() const;
    QString itemText(int position) const;
    // Cells of 150 x 25 from x 5, left to right, wrapped at the panel's width.
    void adjustItems();
    const QList<AlarmOutItem*>& items() const { return m_items; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_ItemCheck(AlarmOutItem* item);

private:
    QList<AlarmOutItem*> m_items;
};
