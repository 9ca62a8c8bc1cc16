#pragma once
// Starting a plugin slot's target, the same from the symbol menu and from the plugin picker's Test.
#include <QString>

// A mail address (any text with "@") or a web, news or ftp address.
bool isMailOrWebTarget(const QString& path);

// A mail address opens a new mail, a web address the browser, a shortcut (".lnk" or ".desktop", exactly
// so) starts as it is without parameters, anything else starts with the option as parameters. The option
// "0" means none. Parameters become an argument list; nothing goes through a shell.
void startPluginTarget(const QString& path, const QString& option);
