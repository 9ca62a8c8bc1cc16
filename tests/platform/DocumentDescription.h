#pragma once
// A canonical text of everything a field holds (text, character and paragraph formats, colours,
// pictures), so that two documents compare as equal exactly when a user would see the same field.
#include "common/QtPrinters.h" // readable failure messages for texts

#include <QByteArray>
#include <QString>
#include <QTextDocument>

QString describeDocument(const QTextDocument& doc);
QByteArray readFixture(const QString& name);       // a file of tests/data/rtf
QString expectedPlainText(const QString& fixture); // tests/platform/expected/<name>.txt
