/*
 * Holds the device's XML document and supplies the lookup, conversion and write helpers that the
 * item readers and writers are built on. Text from a string or file goes through a checked pugixml
 * parse and is then rebuilt as a Qt DOM tree in m_doc, which the other methods share. A document
 * has to be loaded or created before items can be read; without one, lookups give null nodes. Null
 * nodes pass through the helpers without failing: reads return NODE_NOT_EXIST, numbers become 0
 * and writes do nothing. Because the setters also ignore that marker, a record can be read and
 * written back without inventing nodes.
 */
#include "corvane/devicexml/XmlParse.h"

#include "platform/markup/CheckedParse.h"

#include <QByteArray>
#include <QFile>
#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace XML_DEVICE_INFO {

// Sunday is index 0 and Saturday index 6.
const QString WeekVec[7] = {QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("tue"),
                            QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"),
                            QStringLiteral("sat")};

// Stands for a missing node or attribute, as distinct from one that is there but empty. It is
// compared by value, so a real text with the same wording would be taken as missing and not be
// written.
const QString CXmlParse::NODE_NOT_EXIST = QStringLiteral("node is not exist !");

namespace {

QString Utf8(const char* s)
{
    return QString::fromUtf8(s);
}

// Copies the checked tree into the DOM in one iterative walk: elements with their attributes,
// text and CDATA as text, comments as comments; processing instructions are dropped.
void BuildDom(const pugi::xml_document& tree, QDomDocument& doc)
{
    // A default document has no body until its first node is created.
    doc.createComment(QString());
    // A QDomNode is a handle to a shared node, so appending to parent changes doc itself.
    QDomNode parent = doc;
    // The loop has no step of its own; the code at its end moves n to the first child, the next
    // sibling or an ancestor's sibling. parent must stay the DOM counterpart of n's parent
    // throughout.
    for (pugi::xml_node n = tree.first_child(); n;) {
        QDomNode made;
        switch (n.type()) {
        case pugi::node_element: {
            QDomElement e = doc.createElement(Utf8(n.name()));
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                e.setAttribute(Utf8(a.name()), Utf8(a.value()));
            made = parent.appendChild(e);
            break;
        }
        case pugi::node_pcdata:
        case pugi::node_cdata:
            made = parent.appendChild(doc.createTextNode(Utf8(n.value())));
            break;
        case pugi::node_comment:
            made = parent.appendChild(doc.createComment(Utf8(n.value())));
            break;
        default:
            break;
        }
        if (n.type() == pugi::node_element && n.first_child()) {
            parent = made;
            n = n.first_child();
            continue;
        }
        // Climbs until a node with a next sibling is found, moving parent up in step. For
        // <a><b>x</b><c/></a>, after x the climb stops at b with parent back at a, so c is added
        // to a. On reaching the tree itself parent stays at doc, and the walk ends below.
        while (n && n != tree && !n.next_sibling()) {
            n = n.parent();
            if (n != tree)
                parent = parent.parentNode();
        }
        if (!n || n == tree)
            break;
        n = n.next_sibling();
    }
}

// Gives the 6-bit value of a Base64 symbol, such as 27 for 'b', 57 for '5' and 63 for '/', or -1
// for another character.
int DecodeSymbol(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

CXmlParse::CXmlParse() : m_nTemplateChNum(0) {}

CXmlParse::~CXmlParse() = default;

// Refuses to replace a document that is already there; call ReleaseDocument first to start anew.
bool CXmlParse::CreateDocument(const QString& rootName)
{
    if (!m_doc.isNull())
        return false;
    m_doc = QDomDocument();
    m_doc.appendChild(m_doc.createElement(rootName));
    return true;
}

// Nodes that callers obtained earlier are no longer part of m_doc, so edits through them do not
// show up in GetXml or Save.
void CXmlParse::ReleaseDocument()
{
    m_doc = QDomDocument();
}

// The old document is dropped before parsing, so a failed parse leaves no document at all and not
// the previous one.
bool CXmlParse::ParseBytes(const QByteArray& bytes)
{
    ReleaseDocument();
    markup::ParseOptions options;
    options.maxSize = MaxTextSize;
    options.maxDepth = MaxDepth;
    options.singleRoot = true;
    options.keepComments = true;
    options.refuseControlChars = true;
    pugi::xml_document tree;
    if (!markup::CheckedParse(tree, bytes.constData(), static_cast<size_t>(bytes.size()), options))
        return false;
    QDomDocument doc;
    BuildDom(tree, doc);
    m_doc = doc;
    return true;
}

bool CXmlParse::LoadXml(const QString& text)
{
    // The size limit applies to the UTF-8 bytes and not to the characters of the string: an é
    // counts as two.
    return ParseBytes(text.toUtf8());
}

QString CXmlParse::GetXml() const
{
    return m_doc.isNull() ? QString() : m_doc.toString(1);
}

// The old document is released before the file is opened, so a path that cannot be opened also
// leaves the object without a document.
bool CXmlParse::load(const QString& path)
{
    ReleaseDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // One byte beyond the limit is enough to refuse the text.
    const QByteArray bytes = file.read(static_cast<qint64>(MaxTextSize) + 1);
    file.close();
    return ParseBytes(bytes);
}

bool CXmlParse::Save(const QString& path) const
{
    // The document may carry credentials: a new file is readable by its owner only.
    const QByteArray name = QFile::encodeName(path);
    // The 0600 mode takes effect only when the file is created; an existing file keeps its
    // permissions. O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile file;
    // AutoCloseHandle passes ownership of fd to the QFile, whose close then closes it. If this
    // open fails, ownership has not passed and fd must be closed by hand.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    // Without a document, empty text is written and the save still counts as successful.
    const QByteArray text = m_doc.isNull() ? QByteArray() : m_doc.toString(4).toUtf8();
    const bool written = file.write(text) == text.size();
    file.close();
    return written;
}

// Meant to run once per document: a second call merely resets the attributes, but AddElement
// appends a second sensor_num and device_channel_num.
void CXmlParse::SetCommonParamer()
{
    QDomElement root = GetRootEment();
    if (root.isNull())
        return;
    root.setAttribute(QStringLiteral("dev_type"), QString());
    root.setAttribute(QStringLiteral("product_type"), QString());
    root.setAttribute(QStringLiteral("device_alarmout_num"), QString());
    AddElement(root, QStringLiteral("sensor_num"), QString());
    AddElement(root, QStringLiteral("device_channel_num"), QString());
}

QDomElement CXmlParse::GetRootEment() const
{
    return m_doc.documentElement();
}

// Looks at direct children of the root only and takes the first with that name.
QDomElement CXmlParse::GetDOMElementPtr(const QString& name) const
{
    return Child(GetRootEment(), name);
}

// Appends without looking for an element of the same name. A text node is made even for empty
// text, which gives a later SetNodeText a first child to change.
QDomElement CXmlParse::AddElement(QDomElement parent, const QString& name, const QString& text)
{
    if (parent.isNull())
        return QDomElement();
    QDomElement e = m_doc.createElement(name);
    e.appendChild(m_doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

// Creates the attribute if need be, whereas SetAttrByNode changes existing ones only.
bool CXmlParse::AddAttribute(QDomElement element, const QString& name, const QString& value)
{
    if (element.isNull())
        return false;
    element.setAttribute(name, value);
    return true;
}

// Finds the first element in the list whose index attribute equals number; the element's name is
// not compared. An index that is missing or unreadable is read as 0 and so matches number 0.
QDomNode CXmlParse::GetChannelNode(int number, const QString& listName, const QString&) const
{
    const QDomElement list = GetDOMElementPtr(listName);
    for (QDomNode n = list.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        if (ToInt(GetAttrValueByAttrName(n, QStringLiteral("index"))) == number)
            return n;
    }
    return QDomNode();
}

QString CXmlParse::GetAttrValueByAttrName(const QDomNode& node, const QString& name) const
{
    const QDomElement e = node.toElement();
    if (e.isNull() || !e.hasAttribute(name))
        return NODE_NOT_EXIST;
    return e.attribute(name);
}

// The marker is returned before decoding, since running it through the Base64 decoder would turn
// it into something the callers no longer recognise.
QString CXmlParse::GetAttrValueByAttrNameEx(const QDomNode& node, const QString& name) const
{
    const QDomElement e = node.toElement();
    if (e.isNull() || !e.hasAttribute(name))
        return NODE_NOT_EXIST;
    return Base64CoderToQString(e.attribute(name));
}

// An element that is present but empty gives an empty string, not the marker. The text of nested
// elements is included.
QString CXmlParse::GetNodeText(const QDomNode& node) const
{
    if (node.isNull())
        return NODE_NOT_EXIST;
    return node.toElement().text();
}

QString CXmlParse::GetNodeTextEx(const QDomNode& node) const
{
    if (node.isNull())
        return NODE_NOT_EXIST;
    return Base64CoderToQString(node.toElement().text());
}

QString CXmlParse::GetSingleNodeText(const QString& name) const
{
    return GetNodeText(GetDOMElementPtr(name));
}

// Names already in the map keep their value, so when several nodes are merged into one map, the
// first one wins.
void CXmlParse::GetNodeAttributeInfo(const QDomNode& node, QMap<QString, QString>& attributes) const
{
    const QDomNamedNodeMap map = node.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        if (!attributes.contains(a.name()))
            attributes.insert(a.name(), a.value());
    }
}

// Appends to list, in document order and with repeated ids kept. A missing id is read as 0.
void CXmlParse::GetChildNodeIDValues(const QDomNode& node, IdValueList& list) const
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        _ID_VALUE_ v;
        v.id = ToInt(n.toElement().attribute(QStringLiteral("id")));
        v.text = n.toElement().text();
        list.push_back(v);
    }
}

// Here insert keeps the first text for an id: children (3, A) and (3, B) leave A under 3.
void CXmlParse::GetChildNodeIDValues(const QDomNode& node, std::map<int, QString>& values) const
{
    for (QDomNode n = node.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        values.insert({ToInt(n.toElement().attribute(QStringLiteral("id"))), n.toElement().text()});
    }
}

// Appends one entry per number, both ends included: 5 and 8 give 5, 6, 7 and 8. Both limits must
// be present, and a minimum above the maximum adds nothing. The 64-bit variables matter, because
// the distance between two int values can exceed an int.
void CXmlParse::InitialTimeListByMinMax(const QString& minimum, const QString& maximum, IdValueList& list) const
{
    if (minimum == NODE_NOT_EXIST || maximum == NODE_NOT_EXIST)
        return;
    const long long low = ToInt(minimum);
    long long high = ToInt(maximum);
    // A device's range never makes more than MaxRangeEntries entries (a range of 2^32 would
    // exhaust the memory).
    if (high - low >= static_cast<long long>(MaxRangeEntries))
        high = low + static_cast<long long>(MaxRangeEntries) - 1;
    for (long long v = low; v <= high; ++v) {
        _ID_VALUE_ entry;
        entry.id = static_cast<int>(v);
        entry.text = QString::number(v);
        list.push_back(entry);
    }
}

// Skips a null element, an absent attribute and the marker. The element is passed by value, yet
// the change reaches the document because the handle shares the node.
void CXmlParse::SetAttrByNode(QDomElement element, const QString& name, const QString& value)
{
    if (element.isNull() || !element.hasAttribute(name) || value == NODE_NOT_EXIST)
        return;
    element.setAttribute(name, value);
}

// Expects an existing first child to be the element's text and changes just that node, leaving
// later children alone.
void CXmlParse::SetNodeText(QDomNode node, const QString& text)
{
    if (node.isNull() || text == NODE_NOT_EXIST)
        return;
    if (!node.hasChildNodes())
        node.appendChild(m_doc.createTextNode(text));
    else
        node.firstChild().setNodeValue(text);
}

void CXmlParse::SetNodeTextEx(QDomNode node, const QString& text)
{
    // The marker has to be caught before encoding; its Base64 form would no longer match in
    // SetNodeText and would be written to the document.
    if (text == NODE_NOT_EXIST)
        return;
    SetNodeText(node, QStringToSBase64Coder(text));
}

// Collects 6 bits per symbol and emits three bytes for every four symbols: TWFu gives the values
// 19, 22, 5 and 46, which become the bytes of "Man". Decoding ends at the first '=', and
// characters outside the alphabet, such as line breaks, are skipped instead of failing.
QString CXmlParse::Base64CoderToQString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size() * 3 / 4 + 3);
    unsigned int bits = 0;
    int count = 0;
    for (const char c : in) {
        if (c == '=')
            break;
        const int v = DecodeSymbol(c);
        if (v < 0)
            continue;
        bits = (bits << 6) | static_cast<unsigned int>(v);
        if (++count == 4) {
            out.append(static_cast<char>((bits >> 16) & 0xFF));
            out.append(static_cast<char>((bits >> 8) & 0xFF));
            out.append(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    // An incomplete group gives its whole bytes; the leftover bits are dropped.
    if (count == 2) {
        // Two symbols hold 12 bits, of which the top 8 are one byte: TQ gives "M". Three hold 18
        // bits and give two bytes, as TWE gives "Ma". A single left-over symbol has too few bits
        // and gives nothing.
        out.append(static_cast<char>((bits >> 4) & 0xFF));
    } else if (count == 3) {
        out.append(static_cast<char>((bits >> 10) & 0xFF));
        out.append(static_cast<char>((bits >> 2) & 0xFF));
    }
    // The text ends at the first zero byte, the same rule that the encoder applies.
    const int zero = out.indexOf('\0');
    if (zero >= 0)
        out.truncate(zero);
    return QString::fromUtf8(out);
}

QString CXmlParse::QStringToSBase64Coder(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QByteArray bytes = text.toUtf8();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes.toBase64());
}

// Returns the longest allowed name length, not a success flag. 0 comes back for a missing channel,
// with name untouched, but also when name_max_len is absent and name has been set.
int CXmlParse::GetNameByChNum(int channel, QString& name)
{
    const QDomNode block = GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel"));
    if (block.isNull())
        return 0;
    name = GetNodeTextEx(Child(block, QStringLiteral("name")));
    return ToInt(GetAttrValueByAttrName(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("name_max_len")));
}

// Creates nothing: a missing channel or name element makes the call a no-op, in contrast to
// PrepareChannelItem.
void CXmlParse::SetNameByChNum(int channel, const QString& name)
{
    const QDomNode block = GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel"));
    SetNodeTextEx(Child(block, QStringLiteral("name")), name);
}

// Returns the channel's block, adding one with the right index if there is none, and may copy item
// into it from the template channel. copied tells the caller that the item now holds the
// template's values. The returned block can be null, when there is no channels element to add it
// to.
QDomElement CXmlParse::PrepareChannelItem(int channel, const QString& item, CopyRule rule, bool& copied)
{
    copied = false;
    QDomElement block = GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel")).toElement();
    bool created = false;
    if (block.isNull()) {
        block = AddElement(GetDOMElementPtr(QStringLiteral("channels")), QStringLiteral("channel"), QString());
        if (block.isNull())
            return block;
        block.setAttribute(QStringLiteral("index"), QString::number(channel));
        created = true;
    }
    // With CopyForNewBlock, an existing block that lacks the item is left without it; the other
    // rule copies whenever the item is missing. A new block qualifies under both.
    const bool copy = rule == CopyForNewBlock ? created : Child(block, item).isNull();
    if (!copy)
        return block;
    const QDomNode source =
        Child(GetChannelNode(m_nTemplateChNum, QStringLiteral("channels"), QStringLiteral("channel")), item);
    // The template may lack the item too, or be this very channel. A newly added block then stays,
    // without the item, and copied remains false.
    if (source.isNull())
        return block;
    // The clone is needed because appending the source node itself would move it out of the
    // template's block.
    block.appendChild(source.cloneNode(true));
    copied = true;
    return block;
}

// Passing null on as null is what lets callers chain lookups and test just the end result, or not
// at all.
QDomElement CXmlParse::Child(const QDomNode& node, const QString& name)
{
    return node.isNull() ? QDomElement() : node.firstChildElement(name);
}

QString CXmlParse::ChildText(const QDomNode& node, const QString& name) const
{
    return GetNodeText(Child(node, name));
}

void CXmlParse::SetChildText(const QDomNode& node, const QString& name, const QString& text)
{
    SetNodeText(Child(node, name), text);
}

// Unreadable or out-of-range text gives 0, so "12" is 12 but "12a", 4294967295 and the
// missing-node marker are all 0.
int CXmlParse::ToInt(const QString& value)
{
    bool ok = false;
    const int v = value.toInt(&ok, 10);
    return ok ? v : 0;
}

// The sign is looked for in trimmed text because the conversion ignores surrounding spaces: " -1"
// gives 0 and not a mask with every bit set.
uint64_t CXmlParse::ToMask(const QString& value)
{
    bool ok = false;
    const qulonglong v = value.toULongLong(&ok, 10);
    return ok && !value.trimmed().startsWith('-') ? v : 0;
}

int64_t CXmlParse::ToInt64(const QString& value)
{
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok, 10);
    return ok ? v : 0;
}

// Accepts both signed and unsigned spellings of a 32-bit value: "-1" wraps to 4294967295, and
// "4294967295" gives the same number. Anything outside either range, such as 4294967296, gives 0.
uint32_t CXmlParse::ToWrappedUInt32(const QString& value)
{
    const int64_t v = ToInt64(value);
    if (v < -2147483648LL || v > 4294967295LL)
        return 0;
    return static_cast<uint32_t>(v);
}

// Differs from ToWrappedUInt32 in that a negative number gives 0 and does not wrap.
uint32_t CXmlParse::ToUInt32(const QString& value)
{
    bool ok = false;
    const uint v = value.toUInt(&ok, 10);
    return ok && !value.trimmed().startsWith('-') ? v : 0;
}

// Adds the options to list and returns sel unconverted, so the caller decides how to read it. A
// null node adds nothing and returns the marker.
QString CXmlParse::ReadChoice(const QDomNode& node, IdValueList& list) const
{
    GetChildNodeIDValues(node, list);
    return GetAttrValueByAttrName(node, QStringLiteral("sel"));
}

// The numbers of the range come first and the listed options after them, without removing repeats:
// a range of 1 to 3 with an option of id 2 gives the ids 1, 2, 3, 2.
void CXmlParse::ReadRangeThenChoices(const QDomNode& node, IdValueList& list) const
{
    if (node.isNull())
        return;
    InitialTimeListByMinMax(GetAttrValueByAttrName(node, QStringLiteral("min")),
                            GetAttrValueByAttrName(node, QStringLiteral("max")), list);
    GetChildNodeIDValues(node, list);
}

} // namespace XML_DEVICE_INFO
