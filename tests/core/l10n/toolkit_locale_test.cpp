// The toolkit follows the interface language: Qt's default locale, the QML engine's language
// and Qt's own texts (from the Persian catalogues scripts/setup installs).
#include "core/l10n/qml/toolkit_locale.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <gtest/gtest.h>

using namespace kivo::l10n;

// Runs one ToolkitLocale through English, Persian and English again. After it is built nothing
// calls it directly, so each later change must reach it through setCurrentLanguage.
TEST(ToolkitLocale, FollowsTheInterfaceLanguageBackAndForth)
{
    ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fa.qm")))
        << "Qt's Persian texts are not installed (qt6-translations-l10n; scripts/setup installs it)";
    // Set before the toolkit is built, so a language left by another test cannot turn the baseline
    // below into Persian.
    setCurrentLanguage(AppLanguage::en);
    QQmlEngine engine;
    ToolkitLocale toolkit(&engine);
    // With no translator that knows the text, Qt returns the source text itself. It is kept to
    // compare with after each switch.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(QLocale().language(), QLocale::English);

    setCurrentLanguage(AppLanguage::fa);
    EXPECT_EQ(QLocale().language(), QLocale::Persian);
    EXPECT_EQ(QLocale().textDirection(), Qt::RightToLeft) << "Qt's controls mirror with it";
    EXPECT_EQ(engine.uiLanguage(), QStringLiteral("fa"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel) << "Qt's own texts in Persian";

    // Going back must also take the Persian texts out again, not just reset the locale.
    setCurrentLanguage(AppLanguage::en);
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(engine.uiLanguage(), QStringLiteral("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}
