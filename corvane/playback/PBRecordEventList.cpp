#include "corvane/playback/PBRecordEventList.h"

#include <QDateTime>
#include <QHeaderView>
#include <QResizeEvent>

#include <cstdlib>

#include "corvane/playback/AppPlaybackStreamCtrl.h"
#include "corvane/widgets/TreeWidgets.h"
#include "lexora/Lexora.h"
#include "platform/markup/MarkupSTL.h"

namespace {

const int kWidths[] = {90, 180, 180, 135, 135};
const char* const kHeaders[] = {"IDCS_SERIAL_NUMBER", "IDCS_START_TIME", "IDCS_END_TIME", "IDCS_EVENT_TYPE",
                                "IDCS_DATA_SOURCE"};
const int kViewWidth = 722;
const unsigned int kSources[] = {0xC02, 0xC03};

QString LocalText(long long seconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

PBRecordEventList::PBRecordEventList(QWidget* parent) : QMenu(parent), m_view(new VistaTreeWidget(this))
{
    m_view->setColumnCount(5);
    QStringList headers;
    for (const char* id : kHeaders)
        headers << LANGUAGE_SRC_GetResourceString(id);
    m_view->setHeaderLabels(headers);
    for (int i = 0; i < 5; ++i)
        m_view->setColumnWidth(i, kWidths[i]);
    m_view->setRootIsDecorated(false);
    m_view->setFixedWidth(kViewWidth);
    m_view->setStyleSheet(QStringLiteral("VistaTreeWidget { border: 1px solid gray; }"));
    setFixedWidth(kViewWidth);
}

void PBRecordEventList::resizeEvent(QResizeEvent* event)
{
    QMenu::resizeEvent(event);
    m_view->setGeometry(0, 0, width(), height());
}

void PBRecordEventList::AppendDocument(CMarkupSTL& doc, unsigned int source)
{
    doc.ResetPos();
    if (!doc.FindElem("EventItem"))
        return;
    doc.IntoElem();
    while (doc.FindElem("Element")) {
        doc.IntoElem();
        PBEventData e;
        e.source = source;
        while (doc.FindElem()) {
            const std::string name = doc.GetTagName();
            const std::string data = doc.GetData();
            if (name == "NodeID")
                e.nodeID = static_cast<unsigned int>(std::strtoul(data.c_str(), nullptr, 10));
            else if (name == "Type")
                e.type = static_cast<unsigned int>(std::strtoul(data.c_str(), nullptr, 10));
            else if (name == "StartTime")
                e.start = std::strtoll(data.c_str(), nullptr, 10);
            else if (name == "EndTime")
                e.end = std::strtoll(data.c_str(), nullptr, 10);
        }
        m_events.append(e);
        doc.OutOfElem();
    }
}

void PBRecordEventList::UpdateEventList(unsigned int searchID)
{
    m_events.clear();
    m_view->clear();
    if (searchID == 0)
        return;
    CMarkupSTL doc;
    for (unsigned int source : kSources) {
        if (CAppPlaybackStreamCtrl::Instance()->GetEventInfo(searchID, doc, source))
            AppendDocument(doc, source);
    }
    ShowEventList();
}

void PBRecordEventList::ShowEventList()
{
    m_view->clear();
    const QString unknown = LANGUAGE_SRC_GetResourceString("IDCS_UNKNOWN");
    QFont font(QString::fromUtf8("微软雅黑"));
    font.setPointSize(10);
    int number = 0;
    for (const PBEventData& e : m_events) {
        auto* row = new QTreeWidgetItem(m_view);
        row->setText(0, QString::number(++number));
        row->setText(1, LocalText(e.start));
        row->setText(2, LocalText(e.end));
        row->setText(3, m_typeNames.value(e.type, unknown));
        row->setText(4, m_sourceNames.value(e.source, unknown));
        for (int i = 0; i < 5; ++i) {
            row->setTextAlignment(i, Qt::AlignCenter);
            row->setForeground(i, QBrush(QColor(255, 0, 0)));
            row->setFont(i, font);
        }
    }
}
