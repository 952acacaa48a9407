#include "corvane/system/SystemConfigBodyDlg.h"

#include <QResizeEvent>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/system/SystemMenuCfg.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/FuncPaneCfg.h"
#include "corvane/views/LinkBoard.h"
#include "lexora/Lexora.h"

SystemConfigBodyDlg::SystemConfigBodyDlg(QWidget* parent)
    : TaskViewBase(QStringLiteral("CMDID_SYSTEM_BASIC_SETUP"), QStringLiteral(":/skin/funcPaneView.png"), parent)
{
    setObjectName(QStringLiteral("SystemConfigBodyDlg"));
    readConfig(CConfigPaths::FilePath(QStringLiteral("FuncPaneCfg.xml")));
}

SystemConfigBodyDlg::~SystemConfigBodyDlg() = default;

bool SystemConfigBodyDlg::readConfig(const QString& path)
{
    QList<SystemMenuCfg::Group> groups;
    const bool ok = SystemMenuCfg::ReadFile(path, groups);
    for (const SystemMenuCfg::Group& group : groups) {
        LinkBoard* board = new LinkBoard(this);
        for (const SystemMenuCfg::Link& link : group.children)
            board->addChildLink(link.id, LANGUAGE_SRC_GetResourceString(link.name.toUtf8().constData()));
        board->setMainLink(group.id, LANGUAGE_SRC_GetResourceString(group.name.toUtf8().constData()));
        board->setIcon(FuncPaneCfg::SkinPath(group.imgName));
        m_boards.append(board);
        connect(board, &LinkBoard::sig_CMDIDSel, this, &SystemConfigBodyDlg::slot_CMDIDSel);
    }
    return ok;
}

void SystemConfigBodyDlg::resizeEvent(QResizeEvent* event)
{
    TaskViewBase::resizeEvent(event);
    const int w = width();
    const int x = int(0.2 * w + 30);
    const int columnWidth = int(0.8 * w - 130);
    for (int i = 0; i < m_boards.size(); ++i) {
        const int top = 30 + 70 * i;
        m_boards[i]->resizeItem(x, top, columnWidth, 0);
        m_boards[i]->setGeometry(x, top, columnWidth, 70);
    }
}

void SystemConfigBodyDlg::slot_CMDIDSel(const QString& cmdid)
{
    if (cmdid.isEmpty())
        return;
    CShortcutIterator it(cmdid);
    if (!it.HasItem())
        return;
    CFunPageShortcutManager::Instance()->ExecuteShortcut(it.GetShortcutID(), 0, _tagFunc_Page_Jump_Param());
}
