#include "corvane/system/SystemMenuCfg.h"

#include <QFile>
#include <QXmlStreamReader>

#include "corvane/views/FuncPaneCfg.h"

namespace SystemMenuCfg {

namespace {

// Reads tokens until the current element's end; a DOCTYPE counts as an error.
class Walker
{
public:
    explicit Walker(const QByteArray& data) : r(data) {}

    // Next start element inside the current one; false at its end, at the end of the document
    // or at an error.
    bool nextInside(int& depth)
    {
        while (!failed && !r.atEnd()) {
            r.readNext();
            if (r.tokenType() == QXmlStreamReader::DTD) {
                failed = true;
                return false;
            }
            if (r.isStartElement()) {
                ++depth;
                return true;
            }
            if (r.isEndElement() && --depth == 0)
                return false;
        }
        return false;
    }

    QString text(int& depth)
    {
        const QString t = r.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (!r.hasError())
            --depth; // readElementText consumed the end tag
        return t;
    }

    bool ok() const { return !failed && !r.hasError(); }

    QXmlStreamReader r;
    bool failed = false;
};

void readSubItem(Walker& w, Group& group)
{
    int depth = 1;
    while (w.nextInside(depth)) {
        if (w.r.name() == QLatin1String("item")) {
            const QXmlStreamAttributes a = w.r.attributes();
            group.children.append({a.value(QLatin1String("id")).toString(), a.value(QLatin1String("name")).toString()});
        }
    }
}

void readMainItem(Walker& w, Group& group)
{
    int depth = 1;
    while (w.nextInside(depth)) {
        const QStringRef name = w.r.name();
        if (name == QLatin1String("id")) {
            group.id = w.text(depth);
        } else if (name == QLatin1String("name")) {
            group.name = w.text(depth);
        } else if (name == QLatin1String("imgName")) {
            const QString img = w.text(depth);
            group.imgName = FuncPaneCfg::IsPlainFileName(img) ? img : QString();
        } else if (name == QLatin1String("subItem")) {
            readSubItem(w, group);
            --depth;
        }
    }
}

void readSystemManager(Walker& w, QList<Group>& groups)
{
    int depth = 1;
    while (w.nextInside(depth)) {
        if (w.r.name() == QLatin1String("mainItem")) {
            groups.append(Group());
            readMainItem(w, groups.last());
            --depth;
        }
    }
}

} // namespace

bool Read(const QByteArray& data, QList<Group>& groups)
{
    Walker w(data.left(static_cast<int>(kMaxFileSize)));
    while (!w.failed && !w.r.atEnd()) {
        w.r.readNext();
        if (w.r.tokenType() == QXmlStreamReader::DTD)
            w.failed = true;
        else if (w.r.isStartElement() && w.r.name() == QLatin1String("systemManager"))
            readSystemManager(w, groups);
        else if (w.r.isEndElement() && w.r.name() == QLatin1String("sysConfig"))
            break;
    }
    return w.ok();
}

bool ReadFile(const QString& path, QList<Group>& groups)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Read(file.read(kMaxFileSize), groups);
}

} // namespace SystemMenuCfg
