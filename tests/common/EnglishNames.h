#pragma once
// Weekday and month names in the expected texts are English, whatever the machine's locale. A test
// program that includes this header sets the English locale before its first test.
#include <QLocale>
#include <gtest/gtest.h>

namespace testsupport {
struct EnglishNames : testing::Environment {
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};
inline testing::Environment* const englishNamesRegistered = testing::AddGlobalTestEnvironment(new EnglishNames);
} // namespace testsupport
