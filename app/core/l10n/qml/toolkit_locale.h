#pragma once
// Gives the toolkit the interface language, and follows it: Qt's default locale (which Qt
// Quick's controls, their direction and Qt.locale() read), the QML engine's language, and Qt's
// own translations of the texts of its standard controls and dialogs. App's entry point makes
// one for its engine.
#include "core/l10n/app_language.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;

namespace kivo::l10n {

// The toolkit's locale of an interface language.
QLocale toolkitLocale(AppLanguage language);

class ToolkitLocale : public QObject {
    Q_OBJECT
public:
    explicit ToolkitLocale(QQmlEngine* engine, QObject* parent = nullptr);
    ~ToolkitLocale() override;

private:
    void apply();

    QPointer<QQmlEngine> m_engine;
    std::optional<AppLanguage> m_applied;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace kivo::l10n
