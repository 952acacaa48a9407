/*
 * Saves a page's configuration pack through two data managers and leaves the page once both have
 * answered. SaveConfig hooks the page to both managers and queues the pack; Update counts their
 * replies on the managers' threads, and the second one posts SaveResult to the page's own thread.
 * There slot_OnSaveResult ends the save, deletes the pack and either reports the failure or rolls
 * the group back. A further save needs a new pack from CreateConfigPack first.
 */
#include "corvane/views/FuncPageWorkLayerWidget.h"

#include "corvane/Database/DatabaseManager_New_VEYRA.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/config/AppLogCtrl.h"
#include "corvane/views/FunPageShortcutManager.h"
#include "corvane/widgets/WaitingDlg.h"
#include "corvane/widgets/Zanth_MessageBox.h"
#include "layer3_abstract/ConfigPack.h"
#include "lexora/Lexora.h"

CFuncPageWorkLayerWidget::CFuncPageWorkLayerWidget(QWidget* parent)
    : CFuncPageViewLayerWidget(parent)
{
}

CFuncPageWorkLayerWidget::~CFuncPageWorkLayerWidget()
{
    // Waits for a reply being delivered; none comes after this.
    LeaveAllObservables();
    delete m_pConfigPack;
    m_pConfigPack = nullptr;
}

CDatabaseManager* CFuncPageWorkLayerWidget::database() const
{
    return m_database ? m_database : CDatabaseManager::Instance();
}

CLocalOtherDataManager* CFuncPageWorkLayerWidget::otherData() const
{
    return m_otherData ? m_otherData : CLocalOtherDataManager::Instance();
}

void CFuncPageWorkLayerWidget::SetDataManagers(CDatabaseManager* database, CLocalOtherDataManager* other)
{
    // Update compares the replying observable with these pointers, so they have to stay the same
    // while a save is in flight.
    m_database = database;
    m_otherData = other;
}

bool CFuncPageWorkLayerWidget::SetExeParam(unsigned int, _tagFunc_Page_Jump_Param param)
{
    m_groupID = FuncPageJump::GroupOf(param);
    return true;
}

void CFuncPageWorkLayerWidget::CreateConfigPack()
{
    delete m_pConfigPack;
    m_pConfigPack = new CConfigPack;
}

void CFuncPageWorkLayerWidget::ReleaseConfigPack()
{
    delete m_pConfigPack;
    m_pConfigPack = nullptr;
}

void CFuncPageWorkLayerWidget::ShowWaitWnd(const QString& text)
{
    if (!m_pWaitDlg) {
        m_pWaitDlg = new WaitingDlg(this);
        m_pWaitDlg->setModal(true);
    }
    // Showing a modal dialog this way returns at once, unlike exec(), so the caller can go on to
    // start its save.
    m_pWaitDlg->setWaitText(text);
    m_pWaitDlg->setVisible(true);
}

void CFuncPageWorkLayerWidget::HiddenWaitWnd()
{
    if (m_pWaitDlg)
        m_pWaitDlg->setVisible(false);
}

int CFuncPageWorkLayerWidget::SaveConfig()
{
    // A second hook would count one manager's reply twice.
    if (!m_pConfigPack || m_saving)
        return 0;
    CDatabaseManager* db = database();
    CLocalOtherDataManager* other = otherData();
    const int length = static_cast<int>(m_pConfigPack->GetBlockBufLen());
    // The reply state is reset before the page is hooked up, because a reply may change it from
    // another thread from then on.
    m_saving = true;
    m_replyCount = 0;
    m_writeOK = true;
    // Both hooks are in place before anything is queued; a manager that answers at once would
    // otherwise go unheard and the count would stay at 1.
    db->SaveResultObservable()->AddObserver(this);
    static_cast<CSyncObservable<void*>*>(other)->AddObserver(this);
    db->UpdateCfgData(m_pConfigPack, this);
    other->UpdateCfgData(m_pConfigPack, this);
    return length;
}

void CFuncPageWorkLayerWidget::Update(void* context, CSyncObservable<void*>* observable)
{
    // The context is the page pointer passed to UpdateCfgData; replies to another page's save
    // carry a different one.
    if (context != this)
        return;
    CDatabaseManager* db = database();
    if (observable == db->SaveResultObservable()) {
        const bool written = db->GetLastWriteResult();
        // Only the database reply decides the result; the other manager's reply just counts.
        m_writeOK = written;
        observable->DeleteObserver(this);
        CAppLogCtrl::Instance()->AddLogSaveConfigOther(written ? 1 : 0);
    } else if (observable == static_cast<CSyncObservable<void*>*>(otherData())) {
        observable->DeleteObserver(this);
    } else {
        return;
    }
    // fetch_add returns the old value: the first reply computes 0 + 1, the second 1 + 1. Being
    // atomic, it lets just one of two simultaneous replies see 2.
    if (m_replyCount.fetch_add(1) + 1 == 2) {
        m_replyCount = 0;
        // The queued connection moves the end of the save off the manager's thread, since the slot
        // touches widgets.
        connect(this, &CFuncPageWorkLayerWidget::SaveResult, this, &CFuncPageWorkLayerWidget::slot_OnSaveResult,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        Q_EMIT SaveResult(0, 0);
    }
}

void CFuncPageWorkLayerWidget::slot_OnSaveResult(unsigned long, long)
{
    disconnect(this, &CFuncPageWorkLayerWidget::SaveResult, this, &CFuncPageWorkLayerWidget::slot_OnSaveResult);
    m_saving = false;
    const bool written = m_writeOK;
    if (m_pWaitDlg) {
        if (written)
            m_pWaitDlg->setWaitText(QString::fromUtf8("保存数据成功"));
        m_pWaitDlg->setVisible(false);
    }
    delete m_pConfigPack;
    m_pConfigPack = nullptr;
    if (!written) {
        // The page keeps the operator's input for another try.
        Zanth_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DATA_UPDATE_FAIL"), this);
        return;
    }
    // Reached only after a successful write.
    CFunPageShortcutManager::Instance()->RollbackGroup(m_groupID);
}
