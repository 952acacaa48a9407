/*
 * Keeps a settings item as one XML document, stored as text under a single key of the settings
 * file. A null m_doc means that no document of its own is held, and GetItemInfo then answers with
 * the one DefaultDocument builds. Load takes a stored text only after a check of size, depth and
 * form, and remembers a refusal so that Save does not overwrite it. The two derived items supply
 * just their settings group and default document.
 */
#include "corvane/config/CfgItemXmlText.h"

#include <QSettings>

#include "corvane/devicexml/XmlParse.h"
#include "platform/markup/CheckedParse.h"

using namespace ConfigItemUtil;

namespace {

// The DOM's reader and writer recurse per level: a stored text is taken only within the limits
// of a device's configuration document, checked by the kit's iterative parse first.
bool WithinLimits(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    markup::ParseOptions options;
    options.maxSize = XML_DEVICE_INFO::CXmlParse::MaxTextSize;
    options.maxDepth = XML_DEVICE_INFO::CXmlParse::MaxDepth;
    options.singleRoot = true;
    // This tree serves only the check and is thrown away; the text is parsed again into the DOM
    // once it has passed.
    pugi::xml_document tree;
    return markup::CheckedParse(tree, bytes.constData(), static_cast<size_t>(bytes.size()), options);
}

// QDom objects are handles to shared nodes, so passing parent by value still appends to the
// caller's tree, and the returned handle can be filled afterwards.
QDomElement AddElement(QDomDocument& doc, QDomNode parent, const QString& tag)
{
    QDomElement e = doc.createElement(tag);
    parent.appendChild(e);
    return e;
}

struct KeptDocument : CConfigItemBase::CKept
{
    QDomDocument doc;
};

void AddItems(QDomDocument& doc, QDomElement parent, const QStringList& texts)
{
    // Numbering starts at 1, not 0: three texts get the ids 1, 2 and 3.
    int id = 1;
    for (const QString& text : texts) {
        QDomElement item = AddElement(doc, parent, QStringLiteral("item"));
        item.setAttribute(QStringLiteral("id"), id++);
        item.appendChild(doc.createTextNode(text));
    }
}

} // namespace

CCfgItemXmlTextBase::CCfgItemXmlTextBase(const char* group) : m_group(QString::fromLatin1(group)) {}

bool CCfgItemXmlTextBase::GetItemInfo(QDomDocument& doc) const
{
    // Assigning a QDomDocument shares its nodes, so the held one is cloned deeply; the caller may
    // then edit its result without changing the item.
    doc = m_doc.isNull() ? DefaultDocument() : m_doc.cloneNode(true).toDocument();
    return true;
}

bool CCfgItemXmlTextBase::Load()
{
    auto s = OpenCfgFile(false);
    if (!s)
        return false;
    m_doc = QDomDocument();
    m_refused = false;
    const QString text = s->value(m_group + QStringLiteral("/xmlData"), QString()).toString();
    if (text.isEmpty())
        return true;
    // Parsed into a local, so that a text refused halfway leaves m_doc null and the default in
    // force.
    QDomDocument parsed;
    if (!WithinLimits(text) || !parsed.setContent(text, true)) {
        // The default stands in, and the stored text stays as it is.
        m_refused = true;
        qWarning("settings: the stored %s document is not taken (malformed, over %zu levels or %zu bytes)",
                 qUtf8Printable(m_group), XML_DEVICE_INFO::CXmlParse::MaxDepth, XML_DEVICE_INFO::CXmlParse::MaxTextSize);
        // A refused text is not a failed load: false is kept for a settings file that could not be
        // opened.
        return true;
    }
    m_doc = parsed;
    return true;
}

bool CCfgItemXmlTextBase::Save()
{
    // A stored text that was not taken is left as it is.
    if (m_refused && m_doc.isNull())
        return true;
    auto s = OpenCfgFile(true);
    if (!s)
        return false;
    // A null document is saved as empty text, which Load reads as null again, so the default is
    // not frozen into the file. An indent of -1 adds no whitespace.
    s->setValue(m_group + QStringLiteral("/xmlData"), m_doc.isNull() ? QString() : m_doc.toString(-1));
    return FinishWrite(*s, __FILE__, __LINE__);
}

std::unique_ptr<CConfigItemBase::CKept> CCfgItemXmlTextBase::Keep() const
{
    auto kept = std::make_unique<KeptDocument>();
    // Without the deep clone the snapshot would follow later edits of m_doc. A null document stays
    // null when cloned.
    kept->doc = m_doc.cloneNode(true).toDocument();
    return kept;
}

void CCfgItemXmlTextBase::Restore(const CKept& kept)
{
    // The argument must come from this class's Keep. Cloning again leaves the snapshot reusable;
    // m_refused is not part of it and keeps its value.
    m_doc = static_cast<const KeptDocument&>(kept).doc.cloneNode(true).toDocument();
}

CCfgItem_BasicSetting::CCfgItem_BasicSetting() : CCfgItemXmlTextBase("BASIC_CONFIG_ITEM") {}

void CCfgItem_BasicSetting::UpdateData(const CConfigPack&) {}

QDomDocument CCfgItem_BasicSetting::DefaultDocument() const
{
    QDomDocument doc;
    AppendInstruction(doc);
    // The document itself is the parent here, which makes this the root. An XML document has just
    // one, so all other elements go below it.
    QDomElement root = AddElement(doc, doc, QStringLiteral("device_basic_info"));
    AddElement(doc, root, QStringLiteral("opreate_pwd")).setAttribute(QStringLiteral("sel"), 0);
    QDomElement ime = AddElement(doc, root, QStringLiteral("ime_shortcut"));
    ime.setAttribute(QStringLiteral("sel"), 1);
    AddItems(doc, ime, {QStringLiteral("contorl+space"), QStringLiteral("contorl+Shift_L")});
    QDomElement saver = AddElement(doc, root, QStringLiteral("screensavers_time"));
    saver.setAttribute(QStringLiteral("sel"), 1);
    AddItems(doc, saver,
             {QStringLiteral("永不"), QStringLiteral("等待1分钟"), QStringLiteral("等待3分钟"),
              QStringLiteral("等待10分钟"), QStringLiteral("等待30分钟"), QStringLiteral("等待1小时"),
              QStringLiteral("等待3小时"), QStringLiteral("等待24小时")});
    return doc;
}

CCfgItem_TimeSetup::CCfgItem_TimeSetup() : CCfgItemXmlTextBase("TIME_CONFIG_ITEM") {}

void CCfgItem_TimeSetup::UpdateData(const CConfigPack&) {}

QDomDocument CCfgItem_TimeSetup::DefaultDocument() const
{
    QDomDocument doc;
    AppendInstruction(doc);
    QDomElement root = AddElement(doc, doc, QStringLiteral("device_time_info"));
    QDomElement date = AddElement(doc, root, QStringLiteral("date_format"));
    date.setAttribute(QStringLiteral("sel"), 1);
    AddItems(doc, date, {QStringLiteral("yyyy-MM-dd"), QStringLiteral("MM-dd-yyyy"), QStringLiteral("dd-MM-yyyy")});
    QDomElement hour = AddElement(doc, root, QStringLiteral("hour_format"));
    hour.setAttribute(QStringLiteral("sel"), 2);
    AddItems(doc, hour, {QStringLiteral("hh:mm:ss ap"), QStringLiteral("hh:mm:ss")});
    // AddElement returns the new element's handle, so the text node can be attached in the same
    // statement.
    AddElement(doc, root, QStringLiteral("time_zone")).appendChild(doc.createTextNode(QStringLiteral("27")));
    QDomElement server = AddElement(doc, root, QStringLiteral("time_server"));
    server.setAttribute(QStringLiteral("sync"), QStringLiteral("yes"));
    server.setAttribute(QStringLiteral("char_encode"), QStringLiteral("utf8"));
    server.setAttribute(QStringLiteral("max_len"), QStringLiteral("128"));
    server.appendChild(doc.createTextNode(QStringLiteral("pool.ntp.org")));
    AddElement(doc, root, QStringLiteral("current_time"))
        .appendChild(doc.createTextNode(QStringLiteral("2013-01-05 12:12:12")));
    return doc;
}
