#include "directory_actions.h"

namespace kivo::directory {

const state::Provider<DirectoryActions> directoryActionsProvider("directoryActions", [](state::Ref&) {
    DirectoryActions a;
    a.openCaller = [](const QString&, const QString&) {};
    a.messageColleague = [](const QString&, std::function<void(QString)> done) {
        if (done)
            done(QStringLiteral("Chat is not available yet."));
    };
    return a;
});

} // namespace kivo::directory
