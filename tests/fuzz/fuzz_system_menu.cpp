// Any bytes as the settings menu's layout file: the groups read hold only strings that stand in
// the input, and an icon name is a plain file name or nothing.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "corvane/system/SystemMenuCfg.h"
#include "corvane/views/FuncPaneCfg.h"

namespace {

QString squeezed(QString s)
{
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The reader trims texts and the XML rules normalise white space and expand references, so the
// check compares without white space (the input squeezed once) and skips inputs with references.
void check(const QString& value, const QString& squeezedInput)
{
    if (!value.isEmpty() && !squeezedInput.contains(squeezed(value)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QList<SystemMenuCfg::Group> groups;
    SystemMenuCfg::Read(bytes, groups);
    for (const SystemMenuCfg::Group& g : groups) {
        if (!g.imgName.isEmpty() && !FuncPaneCfg::IsPlainFileName(g.imgName))
            __builtin_trap();
    }
    // The whole input: a NUL byte ends neither the reader's input nor this one.
    const QString input = QString::fromUtf8(bytes.constData(), bytes.size());
    if (input.contains(QLatin1Char('&')))
        return 0;
    const QString squeezedInput = squeezed(input);
    for (const SystemMenuCfg::Group& g : groups) {
        check(g.imgName, squeezedInput);
        for (const SystemMenuCfg::Link& l : g.children) {
            check(l.id, squeezedInput);
            check(l.name, squeezedInput);
        }
    }
    return 0;
}
