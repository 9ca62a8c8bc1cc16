#pragma once
// Finds run-time controls by their component names ("page3rich2"), case-insensitively as the names
// were looked up on the form, in constant time. The registry follows objectName: renaming a
// registered control moves its entry, and a destroyed control drops out.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class TNameRegistry : public QObject {
    Q_OBJECT
public:
    explicit TNameRegistry(QObject* parent = nullptr);

    // Names the control and registers it. Refused (false, nothing changed) for an empty name or a
    // name that another live control holds already.
    bool add(QWidget* control, const QString& name);
    // The control registered under this name (any letter case), or nullptr.
    QWidget* find(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != nullptr; }
    // Forgets a control; its objectName stays.
    void remove(QWidget* control);
    int size() const { return int(byName_.size()); }

private:
    void onNameChanged(QObject* object, const QString& name);
    void onDestroyed(QObject* object);
    bool forget(QObject* object);
    static QString key(const QString& name) { return name.toLower(); }

    QHash<QString, QPointer<QWidget>> byName_;
    QHash<QObject*, QString> nameOf_; // the registered name as written
};
