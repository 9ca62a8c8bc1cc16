#pragma once
// Lets a long loop on the user-interface thread run pending events at every step while its window
// paints at most once a frame: a screen shows no more than that, and each paint of the whole window
// costs more than a step. Input and timers still run at every step.
#include <QElapsedTimer>
#include <QObject>

class QWidget;

class TFramePacing : public QObject {
public:
    explicit TFramePacing(QWidget& window, int frameMs = 16); // 16 ms: about 60 frames a second

    // Runs the pending events; the window's paint among them only when a frame has passed since its last.
    void processEvents();
    // The loop ended: the window paints again as it asks, what was held back first.
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool frameDue() const;
    void requestPaint();

    QWidget& window_;
    const int frameMs_;
    QElapsedTimer sincePaint_;
    bool pacing_ = false;
    bool held_ = false; // a paint was asked for and not yet let through
};
