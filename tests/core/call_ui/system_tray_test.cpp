// The tray icon as the desktop shows it: the menu the user sees is the one the coordinator
// built, and a click on an item reports that item. Runs in a widgets application, as the
// host's, since only there the tray exists.
#include "core/call_ui/tray_icon.h"
#include "core/call_ui/tray_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;

namespace {

QMenu* trayMenuWidget()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w))
            return menu;
    return nullptr;
}

QStringList shown(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return out;
}

} // namespace

TEST(SystemTray, ShowsTheMenuItWasGivenAndReportsClicksByItem)
{
    state::Container container;
    const std::shared_ptr<TrayIcon> tray = container.read(trayIconProvider);
    tray->setMenu(trayMenu(std::nullopt, sip::RegistrationStatus::unregistered));
    QMenu* menu = trayMenuWidget();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(shown(menu), (QStringList{"Kivo (off)", "Offline (off)", "-", "Show Kivo", "-", "Quit Kivo"}));

    // Rebuilt whole: nothing of the old menu stays.
    const QList<TrayMenuItem> signedIn = trayMenu(TrayAccount{QStringLiteral("Sara Ahmadi"), QStringLiteral("101")},
        sip::RegistrationStatus::registered);
    tray->setMenu(signedIn);
    EXPECT_EQ(shown(menu),
        (QStringList{"Sara Ahmadi · Ext. 101 (off)", "Ready for calls (off)", "-", "Show Kivo", "-", "Quit Kivo"}));

    QSignalSpy clicks(tray.get(), &TrayIcon::menuItemClicked);
    menu->actions().last()->trigger();
    menu->actions().at(3)->trigger();
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), signedIn.last().id);
    EXPECT_EQ(clicks[1][0].toString(), signedIn.at(3).id);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
