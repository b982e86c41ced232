#pragma once
// Readable failure messages for Qt texts in these tests.
#include <QString>
#include <ostream>

// Test helpers of several areas may meet in one test; the printer is defined once.
#ifndef KIVO_TEST_QSTRING_PRINTER
#define KIVO_TEST_QSTRING_PRINTER
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif
