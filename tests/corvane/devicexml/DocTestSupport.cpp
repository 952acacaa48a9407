#include "tests/corvane/devicexml/DocTestSupport.h"

#include <QDomDocument>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace doctest {

namespace {

void Write(const QDomNode& node, std::string& out)
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement()) {
            const QDomElement e = n.toElement();
            std::map<std::string, std::string> attributes;
            const QDomNamedNodeMap map = e.attributes();
            for (int i = 0; i < map.count(); ++i)
                attributes[map.item(i).nodeName().toStdString()] = map.item(i).nodeValue().toStdString();
            out += "<" + e.tagName().toStdString();
            for (const auto& a : attributes)
                out += " " + a.first + "=\"" + a.second + "\"";
            out += ">";
            Write(e, out);
            out += "</" + e.tagName().toStdString() + ">";
        } else if (n.isText() || n.isCDATASection()) {
            const QString t = n.nodeValue().trimmed();
            if (!t.isEmpty())
                out += t.toStdString();
        }
    }
}

} // namespace

std::string Canonical(const QString& text)
{
    QDomDocument doc;
    if (!doc.setContent(text))
        return std::string();
    std::string out;
    Write(doc, out);
    return out;
}

void Load(XML_DEVICE_INFO::CXmlParse& xml, const QString& text)
{
    ASSERT_TRUE(xml.LoadXml(text)) << text.left(200).toStdString();
}

QString Reply(const QString& children, const QString& rootAttributes)
{
    return QStringLiteral("<device_config_info%1>%2</device_config_info>")
        .arg(rootAttributes.isEmpty() ? QString() : " " + rootAttributes, children);
}

} // namespace doctest
