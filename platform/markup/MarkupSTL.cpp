#include "platform/markup/MarkupSTL.h"
#include "platform/markup/CheckedParse.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

namespace {

const unsigned int kParseFlags = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol |
                                 pugi::parse_fragment | pugi::parse_doctype;

bool IsBlank(const char* s);

bool IsXmlChar(unsigned long cp)
{
    if (cp < 0x20)
        return cp == 0x9 || cp == 0xA || cp == 0xD;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    if (cp == 0xFFFE || cp == 0xFFFF)
        return false;
    return cp <= 0x10FFFF;
}

void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the references of a raw text. False for any entity beyond the five predefined ones
// and for a numeric reference to a character XML cannot carry.
bool DecodeRefs(const char* s, std::string& out)
{
    out.clear();
    for (const char* p = s; *p;) {
        if (*p != '&') {
            out += *p++;
            continue;
        }
        const char* end = std::strchr(p, ';');
        if (!end)
            return false;
        const std::string ref(p + 1, end);
        if (ref == "amp") {
            out += '&';
        } else if (ref == "lt") {
            out += '<';
        } else if (ref == "gt") {
            out += '>';
        } else if (ref == "quot") {
            out += '"';
        } else if (ref == "apos") {
            out += '\'';
        } else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const size_t first = hex ? 2 : 1;
            if (first >= ref.size() || ref.size() - first > 8)
                return false;
            unsigned long cp = 0;
            for (size_t i = first; i < ref.size(); ++i) {
                const char c = ref[i];
                int digit;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    return false;
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            }
            if (!IsXmlChar(cp))
                return false;
            AppendUtf8(out, cp);
        } else {
            return false;
        }
        p = end + 1;
    }
    return true;
}

// Keeps the characters XML can carry: valid UTF-8 sequences of allowed code points.
std::string Sanitise(const char* s)
{
    std::string out;
    if (!s)
        return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        const unsigned char c = *p;
        int extra;
        unsigned long cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            ++p;
            continue;
        }
        int i = 1;
        for (; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (i <= extra) {
            p += i;
            continue;
        }
        static const unsigned long kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp >= kMin[extra] && IsXmlChar(cp))
            out.append(reinterpret_cast<const char*>(p), static_cast<size_t>(extra + 1));
        p += extra + 1;
    }
    return out;
}

bool IsNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsValidName(const char* name)
{
    if (!name || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    if (Sanitise(name) != name)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name) + 1; *p; ++p) {
        if (!(IsNameStart(*p) || (*p >= '0' && *p <= '9') || *p == '-' || *p == '.'))
            return false;
    }
    return true;
}

// Checks every node and stores the decoded texts in place; iterative, so deep input is safe.
bool CheckTree(pugi::xml_document& tree, const markup::ParseOptions& options)
{
    size_t topElements = 0;
    size_t depth = 0;
    std::string decoded;
    for (pugi::xml_node n = tree.first_child(); n;) {
        const bool top = n.parent() == tree;
        switch (n.type()) {
        case pugi::node_doctype:
            return false;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            if (top && !IsBlank(n.value()))
                return false;
            if (n.type() == pugi::node_pcdata && std::strchr(n.value(), '&')) {
                if (!DecodeRefs(n.value(), decoded))
                    return false;
                n.set_value(decoded.c_str());
            }
            break;
        case pugi::node_element:
            if (top)
                ++topElements;
            // The root element is level 1.
            if (options.maxDepth != 0 && depth + 1 > options.maxDepth)
                return false;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                if (std::strchr(a.value(), '&')) {
                    if (!DecodeRefs(a.value(), decoded))
                        return false;
                    a.set_value(decoded.c_str());
                }
            }
            break;
        default:
            break;
        }
        if (n.first_child()) {
            ++depth;
            n = n.first_child();
            continue;
        }
        while (n && n != tree && !n.next_sibling()) {
            n = n.parent();
            if (n != tree)
                --depth;
        }
        if (!n || n == tree)
            break;
        n = n.next_sibling();
    }
    if (options.singleRoot)
        return topElements == 1;
    return topElements > 0;
}

// Child indices from the document node down to the node; empty for a null node.
std::vector<size_t> PathOf(pugi::xml_node node)
{
    std::vector<size_t> path;
    for (; node && node.type() != pugi::node_document; node = node.parent()) {
        size_t i = 0;
        for (pugi::xml_node s = node.previous_sibling(); s; s = s.previous_sibling())
            ++i;
        path.push_back(i);
    }
    return std::vector<size_t>(path.rbegin(), path.rend());
}

pugi::xml_node NodeAt(pugi::xml_document& tree, const std::vector<size_t>& path)
{
    pugi::xml_node n = tree;
    for (size_t index : path) {
        n = n.first_child();
        for (size_t i = 0; i < index && n; ++i)
            n = n.next_sibling();
        if (!n)
            break;
    }
    return n;
}

bool IsBlank(const char* s)
{
    for (; *s; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r')
            return false;
    }
    return true;
}

struct StringWriter : pugi::xml_writer {
    std::string* out;
    explicit StringWriter(std::string* s) : out(s) {}
    void write(const void* data, size_t size) override
    {
        out->append(static_cast<const char*>(data), size);
    }
};

} // namespace

namespace markup {

bool CheckedParse(pugi::xml_document& tree, const char* bytes, size_t length, const ParseOptions& options)
{
    tree.reset();
    while (length > 0 && bytes[length - 1] == '\0')
        --length;
    if (!bytes || length == 0 || length > options.maxSize || std::memchr(bytes, 0, length))
        return false;
    if (options.refuseControlChars) {
        for (size_t i = 0; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
        }
    }
    unsigned int flags = kParseFlags;
    if (options.keepComments)
        flags |= pugi::parse_comments;
    const pugi::xml_parse_result result = tree.load_buffer(bytes, length, flags, pugi::encoding_utf8);
    if (!result || !CheckTree(tree, options)) {
        tree.reset();
        return false;
    }
    return true;
}

} // namespace markup

struct CMarkupSTL::Impl {
    mutable std::string doc;
    mutable bool dirty = false;
    bool parsed = false;
    bool wellFormed = false;
    pugi::xml_document tree;
    pugi::xml_node parent;
    pugi::xml_node pos;
    pugi::xml_node child;

    void Clear()
    {
        dirty = false;
        parsed = false;
        wellFormed = false;
        tree.reset();
        parent = tree;
        pos = pugi::xml_node();
        child = pugi::xml_node();
    }
};

CMarkupSTL::CMarkupSTL() : m_impl(new Impl)
{
    m_impl->Clear();
}

CMarkupSTL::CMarkupSTL(const char* text) : CMarkupSTL()
{
    SetDoc(text);
}

CMarkupSTL::CMarkupSTL(const CMarkupSTL& other) : CMarkupSTL()
{
    *this = other;
}

CMarkupSTL& CMarkupSTL::operator=(const CMarkupSTL& other)
{
    if (this == &other)
        return *this;
    const Impl& o = *other.m_impl;
    m_impl->Clear();
    m_impl->doc = o.doc;
    m_impl->dirty = o.dirty;
    m_impl->parsed = o.parsed;
    m_impl->wellFormed = o.wellFormed;
    if (o.parsed) {
        m_impl->tree.reset(o.tree);
        m_impl->parent = NodeAt(m_impl->tree, PathOf(o.parent));
        if (o.pos)
            m_impl->pos = NodeAt(m_impl->tree, PathOf(o.pos));
        if (o.child)
            m_impl->child = NodeAt(m_impl->tree, PathOf(o.child));
    }
    return *this;
}

CMarkupSTL::~CMarkupSTL() = default;

bool CMarkupSTL::SetDoc(const char* text)
{
    return SetDoc(text, text ? std::strlen(text) : 0);
}

bool CMarkupSTL::SetDoc(const char* bytes, size_t length)
{
    m_impl->Clear();
    if (bytes)
        m_impl->doc.assign(bytes, length);
    else
        m_impl->doc.clear();
    return true;
}

bool CMarkupSTL::SetDoc(const std::string& bytes)
{
    return SetDoc(bytes.data(), bytes.size());
}

const std::string& CMarkupSTL::GetDoc() const
{
    if (m_impl->dirty) {
        m_impl->doc.clear();
        StringWriter writer(&m_impl->doc);
        m_impl->tree.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        m_impl->dirty = false;
    }
    return m_impl->doc;
}

size_t CMarkupSTL::GetDocLength() const
{
    return GetDoc().size();
}

bool CMarkupSTL::IsWellFormed()
{
    return Parse();
}

bool CMarkupSTL::Parse()
{
    Impl& d = *m_impl;
    if (d.parsed)
        return d.wellFormed;
    d.parsed = true;
    markup::ParseOptions options;
    options.maxSize = MaxDocSize;
    d.wellFormed = markup::CheckedParse(d.tree, d.doc.data(), d.doc.size(), options);
    return d.wellFormed;
}

bool CMarkupSTL::Editable()
{
    if (Parse())
        return true;
    // An empty document may be built from scratch; a refused one stays as it is.
    return !m_impl->tree.first_child() && m_impl->doc.find_first_not_of('\0') == std::string::npos;
}

void CMarkupSTL::ResetPos()
{
    m_impl->parent = m_impl->tree;
    m_impl->pos = pugi::xml_node();
    m_impl->child = pugi::xml_node();
}

bool CMarkupSTL::FindElem(const char* name)
{
    Parse();
    Impl& d = *m_impl;
    const bool any = !name || !*name;
    for (pugi::xml_node n = d.pos ? d.pos.next_sibling() : d.parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && (any || std::strcmp(n.name(), name) == 0)) {
            d.pos = n;
            d.child = pugi::xml_node();
            return true;
        }
    }
    return false;
}

bool CMarkupSTL::FindIndexElem(const char* name, int index)
{
    Parse();
    if (index < 0)
        return false;
    Impl& d = *m_impl;
    const bool any = !name || !*name;
    int i = 0;
    for (pugi::xml_node n = d.parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && (any || std::strcmp(n.name(), name) == 0)) {
            if (i++ == index) {
                d.pos = n;
                d.child = pugi::xml_node();
                return true;
            }
        }
    }
    return false;
}

bool CMarkupSTL::IntoElem()
{
    Impl& d = *m_impl;
    if (!d.pos)
        return false;
    d.parent = d.pos;
    d.pos = d.child;
    d.child = pugi::xml_node();
    return true;
}

bool CMarkupSTL::OutOfElem()
{
    Impl& d = *m_impl;
    if (!d.parent || d.parent.type() == pugi::node_document)
        return false;
    d.child = d.pos;
    d.pos = d.parent;
    d.parent = d.parent.parent();
    return true;
}

std::string CMarkupSTL::GetTagName() const
{
    return m_impl->pos ? m_impl->pos.name() : "";
}

std::string CMarkupSTL::GetData() const
{
    std::string data;
    const pugi::xml_node pos = m_impl->pos;
    if (!pos)
        return data;
    for (pugi::xml_node n = pos.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            return std::string();
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            data += n.value();
    }
    return data;
}

std::string CMarkupSTL::GetAttrib(const char* name) const
{
    if (!m_impl->pos || !name)
        return std::string();
    return m_impl->pos.attribute(name).value();
}

bool CMarkupSTL::GetTopElemData(const char* name, std::string& data)
{
    ResetPos();
    if (!name || !*name || !FindElem(name))
        return false;
    data = GetData();
    return true;
}

bool CMarkupSTL::GetTopElemInt(const char* name, int& value)
{
    std::string data;
    if (!GetTopElemData(name, data))
        return false;
    value = 0;
    size_t i = data.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return true;
    const bool negative = data[i] == '-';
    if (data[i] == '-' || data[i] == '+')
        ++i;
    const size_t end = data.find_last_not_of(" \t\r\n") + 1;
    if (i >= end)
        return true;
    long long n = 0;
    for (; i < end; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return true;
        n = n * 10 + (data[i] - '0');
        if (n > 2147483648LL)
            return true;
    }
    if (negative)
        n = -n;
    if (n > 2147483647LL)
        return true;
    value = static_cast<int>(n);
    return true;
}

bool CMarkupSTL::AddNode(bool child, const char* name, const char* text)
{
    if (!IsValidName(name) || !Editable())
        return false;
    Impl& d = *m_impl;
    pugi::xml_node parent = child ? d.pos : d.parent;
    pugi::xml_node after = child ? d.child : d.pos;
    if (!parent)
        return false;
    pugi::xml_node added = after ? parent.insert_child_after(pugi::node_element, after)
                                 : parent.append_child(pugi::node_element);
    if (!added)
        return false;
    added.set_name(name);
    const std::string value = Sanitise(text);
    if (!value.empty())
        added.append_child(pugi::node_pcdata).set_value(value.c_str());
    if (child) {
        d.child = added;
    } else {
        d.pos = added;
        d.child = pugi::xml_node();
    }
    d.wellFormed = true;
    d.dirty = true;
    return true;
}

bool CMarkupSTL::AddElem(const char* name, const char* text)
{
    return AddNode(false, name, text);
}

bool CMarkupSTL::AddChildElem(const char* name, const char* text)
{
    return AddNode(true, name, text);
}

bool CMarkupSTL::SetAttrib(const char* name, const char* value)
{
    Impl& d = *m_impl;
    if (!d.pos || !IsValidName(name))
        return false;
    pugi::xml_attribute a = d.pos.attribute(name);
    if (!a)
        a = d.pos.append_attribute(name);
    a.set_value(Sanitise(value).c_str());
    d.dirty = true;
    return true;
}

bool CMarkupSTL::SetData(const char* text)
{
    Impl& d = *m_impl;
    if (!d.pos)
        return false;
    for (pugi::xml_node n = d.pos.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element)
            return false;
    }
    while (d.pos.first_child())
        d.pos.remove_child(d.pos.first_child());
    const std::string value = Sanitise(text);
    if (!value.empty())
        d.pos.append_child(pugi::node_pcdata).set_value(value.c_str());
    d.dirty = true;
    return true;
}
