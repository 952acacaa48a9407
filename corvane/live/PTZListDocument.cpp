#include "corvane/live/PTZListDocument.h"

#include <cstdlib>
#include <cstring>

#include "platform/markup/MarkupSTL.h"

namespace PTZListDocument {

namespace {

uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Decimal text to unsigned 32 bits; what does not fit or is no number gives 0.
uint32_t ToU32(const std::string& text)
{
    const char* s = text.c_str();
    while (*s == ' ')
        ++s;
    if (*s < '0' || *s > '9')
        return 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s, &end, 10);
    return v > 0xFFFFFFFFull ? 0 : uint32_t(v);
}

} // namespace

std::string DecodeUtf8(const unsigned char* p, size_t length)
{
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        const unsigned char c = p[i];
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= extra && i + k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (k <= extra || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            i += k;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p + i), extra + 1);
        i += extra + 1;
    }
    return out;
}

unsigned int Build(const unsigned char* bytes, size_t length, bool presets, CMarkupSTL& doc)
{
    doc = CMarkupSTL();
    const size_t count = bytes ? length / RecordSize : 0;
    doc.AddElem("ITEM_INFO");
    doc.IntoElem();
    doc.AddElem("INFO_TYPE", presets ? "preset_info" : "cruise_info");
    doc.AddElem("ELEMENT_COUNT", std::to_string(count).c_str());
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* record = bytes + i * RecordSize;
        const unsigned char* name = record + 8;
        const void* nul = std::memchr(name, 0, NameSize);
        const size_t nameLength = nul ? size_t(static_cast<const unsigned char*>(nul) - name) : NameSize;
        doc.AddElem("ELEMENT_INFO");
        doc.IntoElem();
        doc.AddElem("INDEX", std::to_string(GetU32(record + 4)).c_str());
        doc.AddElem("NAME", DecodeUtf8(name, nameLength).c_str());
        doc.AddElem("NODE_ID", std::to_string(GetU32(record)).c_str());
        doc.OutOfElem();
    }
    doc.OutOfElem();
    return unsigned(count);
}

void Read(CMarkupSTL& doc, std::map<uint32_t, Entry>& table)
{
    doc.ResetPos();
    if (!doc.FindElem("ITEM_INFO") || !doc.IntoElem() || !doc.FindElem("INFO_TYPE"))
        return;
    while (doc.FindElem("ELEMENT_INFO")) {
        doc.IntoElem();
        Entry entry;
        if (!doc.FindElem("INDEX"))
            return;
        entry.index = ToU32(doc.GetData());
        if (!doc.FindElem("NAME"))
            return;
        entry.name = doc.GetData();
        if (!doc.FindElem("NODE_ID"))
            return;
        entry.nodeID = ToU32(doc.GetData());
        table[entry.index] = entry;
        doc.OutOfElem();
    }
}

} // namespace PTZListDocument
