/*
 * Gives a test an empty folder, a store for one file in it and known global settings, with helpers
 * that read and write the file's bytes without going through the store.
 */
#pragma once
// A preference folder of its own for each test, and waiting for the background file work.
#include "core/l10n/preference_store.h"
#include "locale_guard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kivo::l10n::test {

class PrefFixture : public ::testing::Test {
protected:
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("language.json")); }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Keeps the event loop running while it waits, so finished work can report back; false means
    // 5000 ms were not enough.
    static bool settle(const PreferenceStore& s) { return QTest::qWaitFor([&] { return s.isIdle(); }, 5000); }

    // Must stay above store, which takes its path from it and has to be destroyed before the
    // folder is removed.
    QTemporaryDir dir;
    LocaleGuard locale{AppLanguage::en, DigitsMode::all, false};
    PreferenceStore store{dir.path(), QStringLiteral("language.json")};
};

} // namespace kivo::l10n::test
