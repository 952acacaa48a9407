// The cell functions of the live tile area and the results of its cells' live streams.
#include <QDomDocument>

#include "corvane/config/CfgItemSimple.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/display/PlayerManager.h"
#include "corvane/display/SinglePlay.h"
#include "corvane/display/VideoDisplayWndManager.h"
#include "corvane/live/LiveCellView.h"
#include "corvane/live/LivePreviewIterator.h"
#include "corvane/live/LivePreviewOPCtrl.h"
#include "corvane/live/Zanth_LiveVideoDisplayAndFuncUI.h"
#include "corvane/widgets/AlertMessageBox.h"
#include "corvane/widgets/ErrorCodeString.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "lexora/Lexora.h"
#include "tandrel/LocalNode.h"
#include "tandrel/NodeIterator.h"

namespace {

QString T(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}

} // namespace

// ---------------------------------------------------------------- snapshots

void Zanth_LiveVideoDisplayAndFuncUI::slot_Snap()
{
    const int cell = SelectedCell();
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
    AddSnapRequest(cell, count);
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

bool Zanth_LiveVideoDisplayAndFuncUI::WriteBitmap(int port, CDecodeFrameData& frame, const tagBITMAPINFOHEADER& header,
                                                  const QString& path)
{
    return GetViewOPCtrl()->GetPlayerManager()->ConvertToBMPFile(port, frame.GetFrameData(), frame.GetFrameDataLen(),
                                                                 header, path);
}

// ---------------------------------------------------------------- talkback, stream choice

void Zanth_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack()
{
    const int cell = SelectedCell();
    if (cell < 0)
        return;
    LiveCellView c(GetViewOPCtrl(), cell);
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
    if (device != 0)
        OpenTalkback(device, NodeName(device, false, 64));
}

void Zanth_LiveVideoDisplayAndFuncUI::slot_changeCHStream()
{
    ChangeSelectedStream(qobject_cast<QAction*>(sender()));
}

// ---------------------------------------------------------------- stream results

void Zanth_LiveVideoDisplayAndFuncUI::FailedVideo(int cell, const QVector<quint64>& r)
{
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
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

void Zanth_LiveVideoDisplayAndFuncUI::AudioResult(unsigned int code, unsigned int task, const QVector<quint64>& r)
{
    if (code == 0x304 || code == 0x306)
        UpdateAudioButtonsUnderPointer();
    if (code != 0x305)
        return;
    CLivePreviewOPCtrl* op = GetViewOPCtrl();
    const QString errorText = CErrorCodeString::GetErrorCodeString(unsigned(r[3]));
    ForEachLiveCell(op, [&](int cell) {
        if (LiveCellView(op, cell).AudioTaskID() != task)
            return;
        op->CloseAudio(cell);
        AlertMessageBox::message(T("IDCS_OPEN_AUDIO_FAIL") + errorText);
        UpdateAudioButtonsUnderPointer();
    });
}
