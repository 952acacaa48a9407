// The preset and cruise list conversion on arbitrary bytes: as a device reply (copied to a heap
// block of its exact size, so a read past it is caught) and as a list document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "corvane/live/PTZListDocument.h"
#include "platform/markup/MarkupSTL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<unsigned char[]> reply(new unsigned char[size ? size : 1]);
    if (size)
        std::memcpy(reply.get(), data, size);
    for (bool presets : {true, false}) {
        CMarkupSTL doc;
        const unsigned int count = PTZListDocument::Build(reply.get(), size, presets, doc);
        if (count != size / PTZListDocument::RecordSize)
            abort();
        // Every document written parses again, with one entry per record at most.
        CMarkupSTL again;
        again.SetDoc(doc.GetDoc());
        if (!again.IsWellFormed())
            abort();
        std::map<uint32_t, PTZListDocument::Entry> table;
        PTZListDocument::Read(again, table);
        if (table.size() > count)
            abort();
        for (const auto& e : table)
            if (e.second.name.size() > PTZListDocument::NameSize * 3)
                abort();
    }
    CMarkupSTL doc;
    doc.SetDoc(reinterpret_cast<const char*>(data), size);
    std::map<uint32_t, PTZListDocument::Entry> table;
    PTZListDocument::Read(doc, table);
    return 0;
}
