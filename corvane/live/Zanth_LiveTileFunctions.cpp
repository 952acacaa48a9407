// The cell functions of the live tile area and the results of its cells' live streams.
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QDomDocument>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/live/TalkbackDlg.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/devicexml/NodeInfoHelper.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/NodeStreamHelper.h"
#include "corvane/live/PTZCtrlDlg.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/config/AppBasicConfig.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/views/ViewElement.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/VideoToolbar.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/RightTypeDef.h"
#include "lexora/Lexora.h"
#include "platform/ospry/Ospry.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

QString NodeText(unsigned int nodeID, bool fullName, int size)
{
    COneNodeIterator one(nodeID);
    CLocalNode* node = one.GetNode();
    if (!node)
        return QString();
    std::vector<char> buffer(size_t(size), '\0');
    if (fullName)
        node->GetNodeFullName(buffer.data(), size);
    else
        node->GetNodeName(buffer.data(), size);
    buffer[size_t(size) - 1] = '\0';
    return QString::fromUtf8(buffer.data());
}

int SelectedCell(CLivePreviewOPCtrl* op)
{
    CVideoDisplayWndManager* cells = op ? op->GetDisplayWndManager() : nullptr;
    return cells ? cells->GetCurSel() : -1;
}

bool UserHasRight(unsigned int node, unsigned long long right)
{
    CUserIterator users(CAppBasicConfig::Instance()->GetCurrLoginUserID());
    CUserNode* user = users.GetNext();
    return user && user->CheckNodeRight(node, right);
}

} // namespace

QString Zanth_LiveVideoDisplayAndFuncUI::SnapFileName(const QString& folder, const QString& fullName, quint64 frameTime)
{
    // The name comes from the device: no separators, no control characters, no "..".
    QString safe;
    for (QChar ch : fullName)
        safe += (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            ? QLatin1Char('_') : ch;
    safe.replace(QLatin1String(".."), QLatin1String("__"));
    const qint64 ms = qint64(frameTime / 10000) - 11644473600000LL;
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QString component = safe + time.toString(QStringLiteral("_yyyy_MM_dd_hh_mm_ss_"))
        + QString::asprintf("%.3d", int(((ms % 1000) + 1000) % 1000)) + QStringLiteral(".bmp");
    return QDir(folder).filePath(component);
}

QString Zanth_LiveVideoDisplayAndFuncUI::UnusedSnapPath(const QString& path)
{
    // Two frames of one millisecond must not overwrite each other's picture.
    const QString stem = path.endsWith(QLatin1String(".bmp")) ? path.left(path.size() - 4) : path;
    QString free = path;
    for (int n = 1; QFileInfo::exists(free); ++n)
        free = stem + QStringLiteral("_%1.bmp").arg(n);
    return free;
}

bool Zanth_LiveVideoDisplayAndFuncUI::CheckCurSelChannelRight(unsigned long long const& right, unsigned int& channel)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const int cell = SelectedCell(op);
    if (cell < 0)
        return false;
    const unsigned int ch = LiveCellView(op, cell).Channel();
    if (ch == 0)
        return false;
    channel = ch;
    return UserHasRight(ch, right);
}

// ---------------------------------------------------------------- snapshots

void Zanth_LiveVideoDisplayAndFuncUI::slot_Snap()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const int cell = SelectedCell(op);
    if (cell < 0)
        return;
    int count = 0;
    {
        CCfgItemIterator it(264);
        if (it.HasNext()) {
            QDomDocument doc;
            _tagSnap_Frame_Num record{};
            if (it.GetNext()->GetItemInfo(doc) && CCfgItem_SnapFrameCount::xmlExplain(record, doc))
                count = int(record.frameNum);
        }
    }
    // A setting that cannot be read names no folder: the snapshot stops as for a missing one.
    const QString folder = CCfgItem_PathSet::CaptureFolder();
    if (folder.isEmpty()) {
        Zanth_MessageBox::Error(T("IDCS_SNAP_PATH_ERROR"));
        return;
    }
    m_snapFolder = folder;
    op->DeleteObserver(cell, this);
    const unsigned int streamID = op->AddObserver(cell, this);
    SnapInfo info;
    info.streamID = streamID;
    info.framesLeft = count;
    info.channel = LiveCellView(op, cell).Channel();
    info.port = op->PortOf(cell);
    info.player = op->GetPlayerManager()->PlayerOf(info.port);
    m_snapLock.Lock();
    m_snaps.remove(cell);
    m_snaps.insert(cell, info);
    m_snapLock.Unlock();
}

void Zanth_LiveVideoDisplayAndFuncUI::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>* source)
{
    if (!frame || frame->m_frameKind != CDecodeFrameData::KIND_VIDEO)
        return;
    bool done = false;
    m_snapLock.Lock();
    // Players of one stream share its ID: the request is the one made on the frame's player, and
    // the picture is written through that player wherever its cell has moved since.
    for (auto it = m_snaps.begin(); it != m_snaps.end(); ++it) {
        if (it->streamID != frame->m_streamID || it->player != source)
            continue;
        const int port = it->port;
        const unsigned int channel = it->channel;
        done = --it->framesLeft <= 0;
        // A finished request goes, so that after a swap it cannot take another cell's frames.
        if (done)
            m_snaps.erase(it);
        FrameCopy copy(frame->Copy(), [](CDecodeFrameData* f) { f->Dec(); });
        emit sig_SnapPic(copy, channel, port);
        break;
    }
    m_snapLock.Unlock();
    // Off the player that gave the last frame, outside the snapshot lock.
    if (done && source)
        source->DeleteObserver(this);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_SnapPicture(FrameCopy frame, tuint32 channel, int port)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || !frame)
        return;
    {
        COneNodeIterator one(channel);
        CLocalNode* node = one.GetNode();
        if (!node || !node->IsChannel())
            return;
    }
    const QString path = UnusedSnapPath(SnapFileName(m_snapFolder, NodeText(channel, true, 128), frame->m_frameTime));
    tagBITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = frame->m_width;
    header.biHeight = frame->m_height;
    header.biCompression = uint32_t(frame->m_format);
    const bool ok = op->GetPlayerManager()->ConvertToBMPFile(port, frame->GetFrameData(), frame->GetFrameDataLen(),
                                                             header, path);
    AlertMessageBox::message(ok ? T("IDCS_SNAP_SUCCESS_AND_PATH") + path : T("IDCS_SNAP_FAILURE"));
}

// ---------------------------------------------------------------- talkback, PTZ, sound, zoom

void Zanth_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const int cell = SelectedCell(op);
    if (cell < 0)
        return;
    LiveCellView c(op, cell);
    if (!c.valid || !c.HasImage() || c.GroupDwell())
        return;
    slot_PTZTalkBack(c.Channel());
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack(quint32 node)
{
    unsigned int device = 0;
    {
        COneNodeIterator one(node);
        CLocalNode* n = one.GetNode();
        if (!n)
            return;
        device = n->IsPU() ? n->GetNodeID() : n->GetDevID();
    }
    if (device == 0)
        return;
    if (!UserHasRight(device, RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_DEVICE_TALKBACK").replace(QLatin1String("%1"),
                                                                               NodeText(device, false, 64)));
        return;
    }
    if (m_talkback->AttachNode(device) && m_talkback->isHidden())
        m_talkback->show();
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_PTZCtrl()
{
    if (m_ptz->isVisible())
        return;
    unsigned int channel = 0;
    if (!CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, channel)) {
        const QString name = NodeText(channel, true, 128);
        if (channel != 0 && !name.isNull())
            Zanth_MessageBox::Error(T("IDCS_NO_PERMISSION_MP_PTZ_CTRL").replace(QLatin1String("%1"), name));
        return;
    }
    if (!CNodeInfoHelper(channel).SupportPTZCtrl()) {
        Zanth_MessageBox::Error(T("IDCS_NOT_SUPPORTFUNC"));
        return;
    }
    m_ptz->move(QCursor::pos());
    m_ptz->show();
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_OpenAudio()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (SelectedCell(op) >= 0)
        op->OpenAudio(SelectedCell(op));
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_CloseAudio()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (SelectedCell(op) >= 0)
        op->CloseAudio(SelectedCell(op));
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange(bool on)
{
    on ? slot_OpenAudio() : slot_CloseAudio();
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_zoomOut()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (SelectedCell(op) >= 0)
        op->ZoomIn(SelectedCell(op), 2);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_DispalyWithWindowSize()
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (SelectedCell(op) >= 0)
        op->ZoomReset(SelectedCell(op));
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_changeCHStream()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const unsigned int type = action->data().toUInt();
    if (type < 1 || type > 5)
        return;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (SelectedCell(op) >= 0)
        op->ChangeCHStream(SelectedCell(op), static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(type));
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_CarmeraConfig()
{
    CViewElement* element = CMonitorViewManager::Instance()->GetViewContentByID(m_viewID);
    if (element && element->IsFullScreen())
        slot_ExitFullScreen();
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const int cell = SelectedCell(op);
    if (cell < 0)
        return;
    const unsigned int channel = LiveCellView(op, cell).Channel();
    if (channel == 0)
        return;
    CellToolbar()->hide();
    CFunPageShortcutManager::Instance()->ExecuteShortcut(0x10203a, channel, _tagFunc_Page_Jump_Param{});
}

// ---------------------------------------------------------------- stream results

void Zanth_LiveVideoDisplayAndFuncUI::Update(LiveEvent value, CSyncObservable<LiveEvent>*)
{
    // Views come and go on the GUI thread: the controller is looked up there.
    QVector<quint64> copy(6);
    for (int i = 0; i < 6; ++i)
        copy[i] = value.words[i];
    emit sig_OPResultNotify(copy);
}

void Zanth_LiveVideoDisplayAndFuncUI::FailedVideo(CLivePreviewOPCtrl* op, int cell, const QVector<quint64>& r)
{
    const auto type = static_cast<VEYRA_DEFINE::OSSIC_STREAM_TYPE>(r[5]);
    const unsigned int error = unsigned(r[3]);
    // A busy device is asked for the next stream type, keeping the cell's dwell and record
    // handle; only the last failure is shown.
    if (!op->ReopenOnOpenFailure(cell, type, error))
        return;
    const QString text = CErrorCodeString::GetErrorCodeString(error);
    op->SetStateText(cell, text);
    AlertMessageBox::message(T("IDCS_OPEN_VIDEO_FAIL") + text);
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_OPResultNotify(QVector<quint64> r)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    if (!op || r.size() != 6)
        return;
    const unsigned int code = unsigned(r[0]);
    const unsigned int task = unsigned(r[2]);
    const bool audio = r[5] == 6;
    if ((code == 0x304 || code == 0x306) && audio) {
        UpdateAudioButtonsUnderPointer();
        return;
    }
    if (code == 0x306) {
        const int cell = SelectedCell(op);
        LiveCellView c(op, cell);
        if (cell >= 0 && !c.HasImage() && m_ptz->isVisible())
            m_ptz->hide();
        return;
    }
    if (code == 0x307 && audio)
        return;
    const QString errorText = CErrorCodeString::GetErrorCodeString(unsigned(r[3]));
    ForEachLiveCell(op, [&](int cell) {
        LiveCellView c(op, cell);
        if (code == 0x305 && audio) {
            if (c.AudioTaskID() != task)
                return;
            op->CloseAudio(cell);
            AlertMessageBox::message(T("IDCS_OPEN_AUDIO_FAIL") + errorText);
            UpdateAudioButtonsUnderPointer();
            return;
        }
        if (c.TaskID() != task)
            return;
        switch (code) {
        case 0x303:
            op->SetStateText(cell, T("IDCS_REQUIRING_VIDEO"));
            break;
        case 0x304:
            op->SetStateText(cell, QString());
            op->RestoreAudioByFlag();
            break;
        case 0x305:
            FailedVideo(op, cell, r);
            break;
        case 0x307:
            if (cell == SelectedCell(op) && m_ptz->isVisible())
                m_ptz->hide();
            op->SetStateText(cell, errorText);
            AlertMessageBox::message(T("IDCS_VIDEO_ABNORMAL_TERMINATION") + errorText);
            break;
        default:
            break;
        }
    });
}
