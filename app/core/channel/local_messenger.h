#pragma once
// The in-process link between the host and App: two ends of one pipe. A message sent on one
// end reaches the other end's handler on a later turn of the event loop, never re-entrantly,
// and its reply comes back the same way.
#include "binary_messenger.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace kivo::channel {

class LocalMessengerEnd;

class LocalMessenger {
public:
    LocalMessenger();
    ~LocalMessenger();
    BinaryMessenger* host();
    BinaryMessenger* app();

private:
    std::unique_ptr<LocalMessengerEnd> m_host;
    std::unique_ptr<LocalMessengerEnd> m_app;
};

} // namespace kivo::channel
