#pragma once
// A group of radio buttons without caption or border; itemIndex -1 means none is chosen.
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit TRadioGroup(const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index); // silent: no clicked()
    QRadioButton* item(int index) const;
    int count() const;

signals:
    void clicked(); // the user chose another item

private:
    QButtonGroup* group_;
};
