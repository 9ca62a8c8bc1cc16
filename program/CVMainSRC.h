#pragma once
#include <QMainWindow>
#include <QString>

namespace platform {
class InstanceListener;
}

// The main window: it coordinates; the work lives in the subsystem folders beside this file.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QString dataPath; // the program's folder, with a trailing '/'

    // User settings used by the shell; their defaults until User.xml is read.
    bool userWindowStayOnTop = false;
    bool userStartOneInstance = true;

    bool startedMinimized = false; // started with "-m" and not shown yet

    platform::InstanceListener* instanceListener = nullptr; // answers new starts; owned by the window
};

// The one main window of the process; null before it exists and after it is gone.
extern TForm1* Form1;
