// Any bytes as a markup document, then every navigation and an edit: nothing may crash, loop or
// read past the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/markup/MarkupSTL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMarkupSTL xml;
    xml.SetDoc(reinterpret_cast<const char*>(data), size);
    if (xml.GetDoc().size() != size)
        __builtin_trap();
    xml.IsWellFormed();
    int steps = 0;
    // Depth-first over the whole document.
    while (steps++ < 10000) {
        xml.GetTagName();
        xml.GetData();
        xml.GetAttrib("RES");
        if (xml.FindElem()) {
            if (!xml.IntoElem())
                break;
            continue;
        }
        if (!xml.OutOfElem())
            break;
    }
    xml.ResetPos();
    xml.FindIndexElem("ITEM", 1);
    CMarkupSTL copy(xml);
    if (copy.FindElem())
        copy.AddElem("DEVICE_TYPE", "258");
    copy.SetAttrib("a", std::string(reinterpret_cast<const char*>(data), size).c_str());
    copy.GetDoc();
    return 0;
}
