// The device pages on the real managers: a fresh database with its manager and forwarder, the
// second data manager, the local settings on a temporary program folder, and the login manager
// of libquillet against simulated devices on loopback.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "corvane/Database/UpdateRSUCfg.h"
#include "corvane/config/LocalConfigManager.h"
#include "corvane/config/LocalOtherDataManager.h"
#include "corvane/views/FuncPageWorkLayerWidget.h"
#include "tests/corvane/DatabaseManager/DbMgrFixture.h"

// Bounded: a hang fails by the time-out of the wait, not by a figure.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

class PageTest : public DbMgrTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a pack through a page base, as a page does, and waits for the node tree to have it.
    bool Save(const std::function<void(CConfigPack&)>& fill);
    unsigned int CreateArea(const char* name, unsigned int parent = 0);

    QTemporaryDir m_programDir;
    CCfgItemFactory_MC m_factory;
    CFuncPageWorkLayerWidget m_saver;
    // The main window's re-login of changed connection data.
    CUpdateRSUCfg m_deviceChange;
};
