#pragma once

// A shown main window on a temporary program folder, with the recording view manager.
#include <gtest/gtest.h>

#include "FakeViewManager.h"
#include "ShellDb.h"
#include "corvane/config/ConfigItemBase.h"
#include "corvane/shell/MainWindow.h"
#include "corvane/shell/ProgramFolder.h"
#include "lexora/Lexora.h"

#include <QApplication>
#include <QTimer>

#include <memory>

class ShellWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.valid());
        CConfigPaths::SetProgramFolder(m_folder.path());
        ProgramFolder::setPath(m_folder.path());
        fakeViews().reset();
        window.reset(new MainWindow);
        window->resize(1280, 800);
        window->show();
        fakeViews().tabBar = window->tabBar();
    }
    void TearDown() override
    {
        window.reset();
        // A close asked the application to quit; a new event loop clears that request.
        QTimer::singleShot(0, qApp, []() { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        fakeViews().reset();
        ProgramFolder::setPath(QString());
        CConfigPaths::SetProgramFolder(QString());
        LANGUAGE_SRC_Initial(KORVEL_SOURCE_DIR "/data", 0x409);
    }
    ShellDbFolder m_folder;
    std::unique_ptr<MainWindow> window;
};
