#pragma once
// For the setup of a Qt Quick Test: each QML test file gets an engine that finds the app's
// modules and a state container of its own (preferences in a throwaway folder, no desktop
// accent), which ends with that engine.
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/preference_folder.h"
#include "core/theme/system_accent.h"
#include "core/widgets/window_buttons.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <functional>

namespace kivo::test {

inline state::Container* prepareQuickEngine(QQmlEngine* engine,
    const std::function<void(state::Container&)>& setUp = {})
{
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    auto* prefs = new QTemporaryDir;
    auto* container = new state::Container;
    theme::usePreferenceFolder(*container, prefs->path());
    container->overrideWith(theme::systemAccentReaderProvider,
        state::overrideValue(theme::systemAccentReaderProvider,
            theme::SystemAccentReader([](theme::AccentCallback done) { done(std::nullopt); })));
    container->overrideWith(widgets::buttonLayoutReaderProvider,
        state::overrideValue(widgets::buttonLayoutReaderProvider,
            widgets::ButtonLayoutReader([](std::function<void(std::optional<QString>)> done) { done(std::nullopt); })));
    if (setUp)
        setUp(*container);
    state::Container::setApp(container);
    // The engine's singletons watch the container: it goes only after they have.
    QObject::connect(engine, &QObject::destroyed, [container, prefs] {
        if (state::Container::app() == container)
            state::Container::setApp(nullptr);
        delete container;
        delete prefs;
    });
    return container;
}

} // namespace kivo::test
