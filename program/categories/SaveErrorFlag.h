#pragma once
// The one flag that every writer of the program shares: a failed save has been reported and no save has
// succeeded since, so the next failure does not ask again. The main window's state object holds it.
class TSaveErrorFlag {
public:
    virtual bool saveErrorReported() const = 0;
    virtual void setSaveErrorReported(bool on) = 0;

protected:
    ~TSaveErrorFlag() = default;
};
