#pragma once
// The library's own message boxes: topmost, owned by the dialog that shows them.
#include <QString>

class QWidget;

void showLibraryError(QWidget* parent, const QString& text);
bool askLibraryYesNo(QWidget* parent, const QString& text);
// A folder of the settings counts from the data folder when relative; the working directory stays untouched.
QString resolvedFromDataFolder(const QString& databasePath, const QString& path);
