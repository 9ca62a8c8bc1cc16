// The store's command: saving the shown category now.
#include "categories/CategoryStore.h"

#include "mainwindow/CommandRegistry.h"

void TCategoryStore::registerCommands(TCommandRegistry& commands)
{
    commands.add({QStringLiteral("SaveCategory"), QStringLiteral("&Save")});
    commands.attach(QStringLiteral("SaveCategory"), &commands, [this] { SaveCategory(); });
}
