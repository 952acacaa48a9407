// The pop-up list of the recordings one record search found: number, start, end, type and source.
#pragma once

#include <QList>
#include <QMap>
#include <QMenu>
#include <QString>

class CMarkupSTL;
class VistaTreeWidget;

class PBRecordEventList : public QMenu
{
    Q_OBJECT
public:
    struct PBEventData
    {
        long long start = 0;
        long long end = 0;
        unsigned int type = 0;
        unsigned int source = 0;
        unsigned int nodeID = 0;
    };

    explicit PBRecordEventList(QWidget* parent = nullptr);

    // Reloads the list for the record search (or the play stream of one); 0 empties it.
    void UpdateEventList(unsigned int searchID);
    void ShowEventList();
    // Appends the "Element"s of an "EventItem" document, in document order.
    void AppendDocument(CMarkupSTL& document, unsigned int source);

    const QList<PBEventData>& events() const { return m_events; }
    VistaTreeWidget* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMap<unsigned int, QString> m_typeNames;
    QMap<unsigned int, QString> m_sourceNames;
    QList<PBEventData> m_events;
    VistaTreeWidget* m_view;
};
