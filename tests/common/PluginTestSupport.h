#pragma once
// Plugin tests: a PATH of fake programs, so which calculator, editor or file manager is found is known.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Puts a folder of fake programs in front of nothing else on PATH for its lifetime.
class FakeProgramPath {
public:
    explicit FakeProgramPath(std::initializer_list<const char*> programs)
        : saved_(qgetenv("PATH"))
    {
        for (const char* name : programs)
            add(QLatin1String(name));
        qputenv("PATH", dir_.path().toUtf8());
    }
    ~FakeProgramPath() { qputenv("PATH", saved_); }
    FakeProgramPath(const FakeProgramPath&) = delete;
    FakeProgramPath& operator=(const FakeProgramPath&) = delete;

    QString program(const QString& name) const { return dir_.filePath(name); }
    void add(const QString& name) const
    {
        QFile file(dir_.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    }

private:
    QByteArray saved_;
    QTemporaryDir dir_;
};
