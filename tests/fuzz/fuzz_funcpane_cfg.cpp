// Any bytes as the function pane's layout file: both readers, the task panel of the first subPage
// ID the file names, and the grid laid out with the numbers read, at a few pane sizes.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>
#include <QRegularExpression>

#include "corvane/views/FuncPaneCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FuncPaneCfg::Grid grid;
    FuncPaneCfg::ReadGrid(&buffer, grid);
    for (const FuncPaneCfg::Board& board : grid.boards) {
        // What reaches a resource path is a plain file name or nothing.
        if (!board.imgName.isEmpty() && !FuncPaneCfg::IsPlainFileName(board.imgName))
            __builtin_trap();
    }
    if (grid.itemNumX < 1)
        __builtin_trap();

    const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("subPage id=\"([^\"]*)\"")).match(QString::fromUtf8(bytes));
    buffer.seek(0);
    FuncPaneCfg::TaskPanel panel;
    FuncPaneCfg::ReadTaskPanel(&buffer, id.hasMatch() ? id.captured(1) : QString(), panel);
    if (!panel.taskPaneImgName.isEmpty() && !FuncPaneCfg::IsPlainFileName(panel.taskPaneImgName))
        __builtin_trap();

    const int count = grid.boards.size() + static_cast<int>(size % 7);
    for (const QSize pane : {QSize(0, 0), QSize(1280, 800), QSize(16777215, 16777215)}) {
        QVector<QRect> rects;
        const int content = FuncPaneCfg::LayoutGrid(grid, count, pane.width(), pane.height(),
            [&](int index, int, int, int) { return 100 + 25 * (index % 5); }, rects);
        if (rects.size() != count || content < pane.height())
            __builtin_trap();
    }
    return 0;
}
