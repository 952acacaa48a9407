// Page base of the function pages that edit configuration: owner of the page's configuration pack
// and of its save through both data managers.
#pragma once

#include "corvane/views/FuncPageViewLayerWidget.h"
#include "layer3_abstract/Observer.h"

#include <atomic>

class CConfigPack;
class CDatabaseManager;
class CLocalOtherDataManager;
class WaitingDlg;

class CFuncPageWorkLayerWidget : public CFuncPageViewLayerWidget, public CSyncObserver<void*>
{
    Q_OBJECT
public:
    explicit CFuncPageWorkLayerWidget(QWidget* parent = nullptr);
    ~CFuncPageWorkLayerWidget() override;

    // Keeps the low half of word 15 as the group to go back to.
    bool SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param) override;
    // One data manager's reply, on that manager's thread.
    void Update(void* context, CSyncObservable<void*>* observable) override;

    void CreateConfigPack();
    void ReleaseConfigPack();
    void ShowWaitWnd(const QString& text);
    void HiddenWaitWnd();
    // Queues the pack to both managers and returns its block length; 0, and nothing started,
    // without a pack or while a save is in flight. The end comes to slot_OnSaveResult.
    int SaveConfig();

    // The managers a save goes to; the program uses the two singletons.
    void SetDataManagers(CDatabaseManager* database, CLocalOtherDataManager* other);

    CConfigPack* configPack() const { return m_pConfigPack; }
    unsigned int groupID() const { return m_groupID; }
    WaitingDlg* waitWnd() const { return m_pWaitDlg; }
    bool isSaving() const { return m_saving; }

signals:
    void SaveResult(unsigned long dwLeftParam, long dwRightParam);

public slots:
    virtual void slot_OnSaveResult(unsigned long dwLeftParam, long dwRightParam);

protected:
    // Whether the last save's database write succeeded; read it in slot_OnSaveResult.
    bool LastSaveSucceeded() const { return m_writeOK; }

    CConfigPack* m_pConfigPack = nullptr;
    unsigned int m_groupID = 0;
    std::atomic<unsigned int> m_replyCount{0};
    WaitingDlg* m_pWaitDlg = nullptr;

private:
    CDatabaseManager* database() const;
    CLocalOtherDataManager* otherData() const;

    std::atomic<bool> m_writeOK{true};
    bool m_saving = false;
    CDatabaseManager* m_database = nullptr;
    CLocalOtherDataManager* m_otherData = nullptr;
};
