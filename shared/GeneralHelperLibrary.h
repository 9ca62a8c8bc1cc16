#pragma once
#include <QString>
#include <QStringList>

// Index of the first line equal to text ignoring letter case, else of the first line containing it
// (case-sensitive), else -1.
int findLineIndex(const QStringList& lines, const QString& text);

// Opens a document, program, folder or address through the desktop (never through a shell); failures
// are swallowed.
void openWithShell(const QString& target);
// Opens the first manual PDF found in folder ("Corvellum-Deutsch.pdf", "Corvellum-English.pdf",
// "Anleitung.pdf", "Manual.pdf"), else - or when it cannot be opened - the online manual. The topic does
// not change what opens.
void openManual(const QString& folder, const QString& topic);
void showHourglass();
void hideHourglass();
void waitWithHourglass(int ms);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty on failure.
QString newGuidString();
