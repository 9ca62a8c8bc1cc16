#pragma once
// The main window's part in keeping one running copy: its title says whether new starts may hand over
// to it, and it answers their requests.
#include <QString>

class QWidget;
namespace platform {
class InstanceListener;
}

// The title of a copy that new starts look for, and the title of one that lets them run beside it.
inline const QString SINGLE_INSTANCE_TITLE = QStringLiteral("Corvellum 1.9.6 (64bit)");
inline const QString MULTI_INSTANCE_TITLE = QStringLiteral("Corvellum Organizer");

QString mainWindowTitle(bool startOneInstance);

// Sets window's title from the user's startOneInstance setting; listener, when there is one, answers new
// starts only while it is the single-instance title.
void applyStartOneInstance(QWidget* window, bool startOneInstance, platform::InstanceListener* listener);

// A new start asks for the window titled askedTitle: when this window carries exactly that title, it is
// shown in its normal state and brought to the front, and the answer is true.
bool answerActivationRequest(QWidget* window, const QString& askedTitle);
