// The settings store of a screenshot program over a temporary program folder of its own: the
// program folder and the libraries' exe path name it, and the store is loaded with the program's
// items. Close quits and releases the store.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "corvane/config/ConfigItemBase.h"
#include "corvane/config/LocalConfigManager.h"
#include "platform/carrow/Carrow.h"

namespace shots {

class Settings
{
public:
    Settings()
    {
        CConfigPaths::SetProgramFolder(m_folder.path());
        CARROW_SetExePath(QFile::encodeName(m_folder.path()).constData());
        CLocalConfigManager::Instance()->Initial(&m_items);
        CLocalConfigManager::Instance()->LoadConfig();
    }
    void Close()
    {
        CLocalConfigManager::Instance()->Quit();
        CLocalConfigManager::Release();
    }

private:
    QTemporaryDir m_folder;
    CCfgItemFactory_MC m_items;
};

} // namespace shots
