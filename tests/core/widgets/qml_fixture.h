#pragma once
// A QML engine with the theme and kit modules, over a container of its own whose
// preferences and accent live in a temporary folder.
#include "core/theme/preference_folder.h"
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/system_accent.h"

#include <QQmlComponent>
#include <QTest>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kivo::test {

struct QmlFixture {
    QTemporaryDir dir;
    state::Container container;
    QQmlEngine engine;
    std::vector<std::unique_ptr<QObject>> made;

    QmlFixture()
    {
        theme::usePreferenceFolder(container, dir.path());
        container.overrideWith(theme::systemAccentReaderProvider,
            state::overrideValue(theme::systemAccentReaderProvider,
                theme::SystemAccentReader([](theme::AccentCallback done) { done(std::nullopt); })));
        state::Container::setApp(&container);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~QmlFixture()
    {
        made.clear();
        engine.clearComponentCache();
        state::Container::setApp(nullptr);
    }

    // Builds a QML snippet (imports added) and keeps it alive for the test.
    QObject* make(const QByteArray& body)
    {
        QQmlComponent c(&engine);
        c.setData("import QtQuick\nimport QtQuick.Controls\nimport Kivo.Theme\nimport Kivo.Widgets\n" + body, QUrl());
        QObject* o = c.create();
        EXPECT_TRUE(o) << c.errorString().toStdString();
        if (o)
            made.emplace_back(o);
        return o;
    }
};

// Runs the event loop until pred() holds or the time is up; the result is pred().
template <class F>
bool waitUntil(F pred, int timeoutMs = 5000)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

inline QQuickItem* child(QObject* root, const char* name) { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

} // namespace kivo::test
