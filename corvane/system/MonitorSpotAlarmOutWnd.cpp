#include "corvane/system/MonitorSpotAlarmOutWnd.h"

#include <QResizeEvent>
#include <QSignalBlocker>

AlarmOutItem::AlarmOutItem(int number, QWidget* parent) : AlarmOutItem(number, QString(), parent) {}

AlarmOutItem::AlarmOutItem(int number, const QString& text, QWidget* parent)
    : BEXCheckBox(parent), m_number(number)
{
    setText(text);
    connect(this, &QCheckBox::stateChanged, this, &AlarmOutItem::slot_StateChanged);
}

AlarmOutItem::~AlarmOutItem() = default;

void AlarmOutItem::slot_StateChanged()
{
    emit sig_check(this);
}

MonitorSpotAlarmOutWnd::MonitorSpotAlarmOutWnd(QWidget* parent) : QLabel(parent)
{
    setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(90,90,90); background: rgb(20,25,30); }"));
}

MonitorSpotAlarmOutWnd::~MonitorSpotAlarmOutWnd() = default;

void MonitorSpotAlarmOutWnd::addItem(int number, const QString& text)
{
    auto* item = new AlarmOutItem(number, text, this);
    item->setChecked(false);
    item->show();
    connect(item, &AlarmOutItem::sig_check, this, &MonitorSpotAlarmOutWnd::slot_ItemCheck);
    m_items.append(item);
}

void MonitorSpotAlarmOutWnd::slot_ItemCheck(AlarmOutItem* item)
{
    for (AlarmOutItem* other : m_items) {
        if (other == item)
            continue;
        const QSignalBlocker block(other);
        other->setChecked(false);
    }
}

void MonitorSpotAlarmOutWnd::setChecked(int position)
{
    for (int i = 0; i < m_items.size(); ++i) {
        const QSignalBlocker block(m_items[i]);
        m_items[i]->setChecked(i == position);
    }
}

int MonitorSpotAlarmOutWnd::currentIndex() const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->isChecked())
            return i;
    return -1;
}

QString MonitorSpotAlarmOutWnd::itemText(int position) const
{
    return position >= 0 && position < m_items.size() ? m_items[position]->text() : QString();
}

void MonitorSpotAlarmOutWnd::adjustItems()
{
    int x = 5;
    int y = 0;
    for (AlarmOutItem* item : m_items) {
        item->setGeometry(x, y, 150, 25);
        if (x + 300 <= width()) {
            x += 150;
        } else {
            x = 5;
            y += 25;
        }
    }
}

void MonitorSpotAlarmOutWnd::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    adjustItems();
}
