/*
 * Builds a scrolling grid of link boards from a configuration file and sends their clicks to one
 * command dispatcher. A show throws the old boards away, reads the file again and lays the new
 * boards out; a resize only repeats the layout with the values kept from the last read. A click
 * travels from a board's signal to the page's own signal of the same name, and from there to the
 * slot that dispatches the command.
 */
#include "corvane/views/FuncPanePage.h"

#include <QResizeEvent>
#include <QShowEvent>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPaneCfg.h"
#include "corvane/views/FuncPaneDispatch.h"
#include "corvane/views/LinkBoard.h"
#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

CFuncPanePage::CFuncPanePage(QWidget* parent, unsigned int viewID)
    : QFrame(parent), m_content(new QWidget), m_scrollArea(new BEXScrollArea(this)), m_viewID(viewID)
{
    setObjectName(QStringLiteral("CFuncPanePage"));
    // The leading dot limits the rule to plain QWidget objects, so the boards, which are
    // subclasses, do not take on the border image as well.
    m_content->setStyleSheet(QStringLiteral(".QWidget{border-image: url(:/skin/funcPaneView.png);}"));
    m_scrollArea->setWidget(m_content);
    connect(this, &CFuncPanePage::sig_CMDIDSel, this, &CFuncPanePage::slot_CMDIDSel);
}

CFuncPanePage::~CFuncPanePage() = default;

void CFuncPanePage::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Later: a show can come from inside a board's own click.
    for (LinkBoard* board : m_boards) {
        board->hide();
        board->deleteLater();
    }
    m_boards.clear();
    readyPanel(CConfigPaths::FilePath(QStringLiteral("FuncPaneCfg.xml")));
    // The new boards have no place yet, and a show need not bring a resize event, so the layout
    // runs here with the current size.
    resizeChild(width(), height());
}

void CFuncPanePage::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    resizeChild(event->size().width(), event->size().height());
}

bool CFuncPanePage::readyPanel(const QString& path)
{
    FuncPaneCfg::Grid grid;
    const bool ok = FuncPaneCfg::ReadGridFile(path, grid);
    // The values are taken over and the boards built whatever ReadGridFile returned; its result
    // only goes back to the caller.
    m_bgImgName = grid.bgImgName;
    m_offsetY = grid.offsetY;
    m_itemOffsetX = grid.itemOffsetX;
    m_itemOffsetY = grid.itemOffsetY;
    m_itemNumX = grid.itemNumX;
    m_itemOffsetBtm = grid.itemOffsetBtm;
    m_perX = grid.perX;
    m_perWidth = grid.perWidth;
    for (const FuncPaneCfg::Board& record : grid.boards) {
        auto* board = new LinkBoard(m_content);
        for (const FuncPaneCfg::Link& link : record.children) {
            // Only the links of registered pages; the main link is always made.
            if (CShortcutIterator(link.id).HasItem())
                board->addChildLink(link.id, LANGUAGE_SRC_GetResourceString(link.name.toUtf8().constData()));
        }
        board->setMainLink(record.id, LANGUAGE_SRC_GetResourceString(record.name.toUtf8().constData()));
        board->setIcon(FuncPaneCfg::SkinPath(record.imgName));
        board->show();
        connect(board, &LinkBoard::sig_CMDIDSel, this, &CFuncPanePage::sig_CMDIDSel);
        m_boards.append(board);
    }
    return ok;
}

void CFuncPanePage::resizeChild(int w, int h)
{
    FuncPaneCfg::Grid grid;
    grid.offsetY = m_offsetY;
    grid.itemOffsetX = m_itemOffsetX;
    grid.itemNumX = m_itemNumX;
    grid.itemOffsetBtm = m_itemOffsetBtm;
    grid.perX = m_perX;
    grid.perWidth = m_perWidth;
    QVector<QRect> rects;
    // The callback gives a board's height at a given width. resizeItem has to run first, because
    // showHeight only returns what that call worked out.
    const int contentHeight = FuncPaneCfg::LayoutGrid(grid, m_boards.size(), w, h,
        [this](int index, int x, int y, int width) {
            m_boards[index]->resizeItem(x, y, width, 0);
            return m_boards[index]->showHeight();
        },
        rects);
    for (int i = 0; i < rects.size(); ++i)
        m_boards[i]->setGeometry(rects[i]);
    m_content->setFixedHeight(contentHeight);
    m_scrollArea->setGeometry(0, 0, w, h);
}

void CFuncPanePage::slot_CMDIDSel(const QString& cmdID)
{
    DispatchFuncPaneCommand(cmdID);
}
