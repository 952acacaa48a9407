#include "corvane/system/CapturePathSetDlg.h"

#include "corvane/widgets/BEXWidgets.h"
#include "lexora/Lexora.h"

CapturePathSetDlg::CapturePathSetDlg(QWidget* parent)
    : PathSetPageBase(&_tagPath_Info::capturePath, "IDCS_PATH_SNAP", "IDCS_BROWSE", parent)
{
    setObjectName(QStringLiteral("CapturePathSetDlg"));
    setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_PATH"));
    setChildTitle(LANGUAGE_SRC_GetResourceString("IDCS_SNAP_PATH_ILLUSTRATE"));
    connect(browseButton(), &QPushButton::clicked, this, &CapturePathSetDlg::slot_browse);
}

void CapturePathSetDlg::slot_browse(bool)
{
    browse();
}
