#pragma once

// Live views of the real factory and control on the recording fakes of the pages, the real tab-page
// settings item beside a recorder of every block handed to the settings store, and a driver that
// answers modal windows.
#include "ControlFakes.h"
#include "RegistryFixture.h"

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/viewtypes/ViewAlarmPreviewFactory.h"
#include "corvane/viewtypes/ViewLiveFactory.h"
#include "corvane/viewtypes/ViewLogFactory.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct RecordedBlock
{
    unsigned int itemID = 0;
    unsigned int count = 0;
    unsigned int op = 0;
    unsigned long long recordSize = 0;
    unsigned long long dataLength = 0;
    unsigned long long destination = 0;
    std::string bytes;
};

// The view record and empty page record of a save, byte for byte.
void expectSaved(const std::vector<RecordedBlock>& pack, unsigned int viewID, const char* name, int displayState);

// Each pack handed to the store, as its blocks.
class PackRecorder : public CConfigItemBase
{
public:
    bool GetItemInfo(QDomDocument&) const override { return false; }
    bool Save() override { return true; }
    void UpdateData(const CConfigPack& pack) override;
    std::vector<std::vector<RecordedBlock>> packs;
};

// Answers the modal windows that open, in order, one step each; a window that is never answered
// ends the wait after a bounded time.
class ModalDriver
{
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalDriver(std::vector<Step> steps);
    size_t answered() const { return m_next; }
    // The texts of the message boxes answered.
    std::vector<QString> texts;

private:
    void tick();
    std::vector<Step> m_steps;
    size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Steps of the driver.
ModalDriver::Step clickBox(int button);
ModalDriver::Step closeWindow();
ModalDriver::Step enterName(const QString& name);
ModalDriver::Step cancelName();

class SavedViewsFixture : public RegistryFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    CViewUIManagerBase* wnd(unsigned int viewID) { return vm()->GetViewContentByID(viewID)->m_pUIManager; }
    // A live view, tabbed or floating, shown.
    void liveView(unsigned int viewID, int mode, const QString& name = QString());
    std::vector<std::vector<RecordedBlock>> takePacks();

    QTemporaryDir folder;
    std::unique_ptr<CCfgItem_AbstractFactoryBase> itemFactory;
    PackRecorder* recorder = nullptr;
    CViewLiveFactory liveFactory;
    CViewAlarmPreviewFactory alarmFactory;
    CViewLogFactory logFactory;
};
