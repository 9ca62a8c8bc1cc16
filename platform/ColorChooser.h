#pragma once
// Choosing any colour: the real chooser is Qt's colour dialog; tests install scripted answers instead, so
// no dialog ever blocks a test.
#include <QColor>
#include <deque>

class QWidget;

namespace platform {

// The chosen colour; an invalid colour when the user cancelled.
QColor chooseColor(const QColor& current, QWidget* parent);

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    virtual QColor choose(const QColor& current, QWidget* parent) = 0;
};

// Installs a chooser (not owned); nullptr restores the real dialog. Returns the previous one.
ColorChooser* setColorChooser(ColorChooser* chooser);

// For tests: installs itself for its lifetime and answers from a script; without a scripted answer it
// cancels.
class ScriptedColorChooser : public ColorChooser {
public:
    ScriptedColorChooser();
    ~ScriptedColorChooser() override;
    ScriptedColorChooser(const ScriptedColorChooser&) = delete;
    ScriptedColorChooser& operator=(const ScriptedColorChooser&) = delete;

    void answerNext(const QColor& color) { answers_.push_back(color); }
    int asked() const { return asked_; }
    QColor choose(const QColor& current, QWidget* parent) override;

private:
    ColorChooser* previous_;
    std::deque<QColor> answers_;
    int asked_ = 0;
};

} // namespace platform
