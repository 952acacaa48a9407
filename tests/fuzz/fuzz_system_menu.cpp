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
// check compares without white space and skips inputs with references.
void check(const QString& value, const QString& input)
{
    if (!value.isEmpty() && !input.contains(QLatin1Char('&')) && !squeezed(input).contains(squeezed(value)))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QList<SystemMenuCfg::Group> groups;
    SystemMenuCfg::Read(bytes, groups);
    const QString input = QString::fromUtf8(bytes);
    for (const SystemMenuCfg::Group& g : groups) {
        if (!g.imgName.isEmpty() && !FuncPaneCfg::IsPlainFileName(g.imgName))
            __builtin_trap();
        check(g.imgName, input);
        for (const SystemMenuCfg::Link& l : g.children) {
            check(l.id, input);
            check(l.name, input);
        }
    }
    return 0;
}
