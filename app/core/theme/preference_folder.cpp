/*
 * Points the language store and the appearance file path of a container at one given folder by
 * overriding their two providers.
 */
#include "preference_folder.h"

#include "core/l10n/preference_providers.h"
#include "core/l10n/preference_store.h"
#include "system_accent.h"

#include <QDir>

namespace kivo::theme {

void usePreferenceFolder(state::Container& container, const QString& folder)
{
    container.overrideWith(l10n::languageStoreProvider,
        state::overrideValue(l10n::languageStoreProvider,
            std::make_shared<l10n::PreferenceStore>(folder, QStringLiteral("language.json"))));
    // SystemAccentController reads this path in build, so the override must be in place before the
    // controller is built.
    container.overrideWith(appearanceFileProvider,
        state::overrideValue(appearanceFileProvider, QDir(folder).filePath(QStringLiteral("appearance.json"))));
}

} // namespace kivo::theme
