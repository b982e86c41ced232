#pragma once
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// A JSON object written inline in a test table.
inline QJsonObject obj(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}

// Test helpers of several areas may meet in one test; the printer is defined once.
#ifndef KIVO_TEST_QSTRING_PRINTER
#define KIVO_TEST_QSTRING_PRINTER
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
#endif
