// Weekday and month names in the expected texts are English, whatever the machine's locale.
#include <QLocale>
#include <gtest/gtest.h>

namespace {
struct EnglishNames : testing::Environment {
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
const auto* const registered = testing::AddGlobalTestEnvironment(new EnglishNames);
}
