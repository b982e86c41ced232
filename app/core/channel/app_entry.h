#pragma once
// What the host hands to App's entry point. The host owns every object named here for the
// life of the process; App reaches host services only through `messenger`.
class QQmlEngine;
class QQuickWindow;

namespace kivo::channel {
class BinaryMessenger;
}

struct KivoHostContext {
    int abiVersion;                          // KIVO_HOST_ABI
    QQmlEngine* engine;                      // the interface engine the host embeds
    QQuickWindow* window;                    // the one transparent main window
    kivo::channel::BinaryMessenger* messenger; // App's end of the channels
};

#define KIVO_HOST_ABI 1
#define KIVO_APP_ENTRY "kivo_app_main"
using KivoAppEntry = int (*)(const KivoHostContext*);
