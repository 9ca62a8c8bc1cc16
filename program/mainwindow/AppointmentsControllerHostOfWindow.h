#pragma once
// What the appointments ask of the main window: its layout and texts, the configuration dialog, and the
// freeform editor, the text tools and the plugins, which the window builds after the appointments.
#include "appointments/AppointmentsController.h"

#include <QObject>

class TForm1;

class TAppointmentsControllerHostOfWindow : public QObject, public TAppointmentsControllerHost {
    Q_OBJECT
public:
    explicit TAppointmentsControllerHostOfWindow(TForm1& form);

    void relayout() override;
    void Internationalization() override;
    void openReminderConfiguration() override;
    int freeformButtonFontSize() const override;
    TTextFieldControl* activeTextField() const override;
    void InsertDateInRich(TTextFieldControl* field) override;
    void loadPlugins() override;

private:
    TForm1& form_;
};
