#pragma once
// A main window on a data folder of its own, with waits recorded and message boxes scripted.
#include "common/LockOwners.h"
#include "common/TestFiles.h"
#include "common/TestKeys.h"
#include "common/LibraryDialogStandIns.h"
#include "mainwindow/CVMainSRC.h"
#include "platform/FileFaults.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct MainWindowTest : ::testing::Test {
    platform::ScriptedMessageBoxes boxes;
    TTemporaryStateHome stateHome; // the notes of the windows' locks, never the user's own
    QTemporaryDir dir;
    std::vector<int> waits;
    int terminations = 0;
    int welcomes = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::setWaitHook([this](int ms) { waits.push_back(ms); });
    }
    void TearDown() override
    {
        platform::clearFileFaults();
        platform::setWaitHook({});
        for (const QString& name : files())
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString& name : files())
            if (name.endsWith(u".tmp"))
                found << name;
        return found;
    }

    // The constructor runs the creation parameters and FormCreate.
    std::unique_ptr<TForm1> create()
    {
        TStartOptions options;
        options.dataPath = dir.path();
        options.terminate = [this] { ++terminations; };
        auto form = std::make_unique<TForm1>(options);
        standInForLibraryDialogs(*form, [this] { ++welcomes; });
        return form;
    }
    // All four stages, the timers run by hand.
    std::unique_ptr<TForm1> start()
    {
        std::unique_ptr<TForm1> form = create();
        if (form->tmrAnwendungsStart()->isActive()) {
            form->tmrAnwendungsStartOnTimer();
            if (form->tmrAnwendungStartOneSecond()->isActive())
                form->tmrAnwendungStartOneSecondTimer();
        }
        return form;
    }
    void leave(TForm1& form) { form.ExitCorvellum(true); }
};

// One started window per test, shown and active, left again at the end.
struct ShownWindowTest : MainWindowTest {
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        form = start();
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        if (form)
            leave(*form);
        form.reset();
        MainWindowTest::TearDown();
    }
};

} // namespace
