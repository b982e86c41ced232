#pragma once
// kivoctl: one operation per run, its result as one JSON line on stdout.
// An area registers its operations in tools/kivoctl/m_ops<area>.cpp:
//
//   KIVOCTL_OPERATION(normalize_server, "normalize-server", "SERVER: prints the base address")
//   {
//       return ctl.done(QJsonObject{{"server", ...}});
//   }
//
// The body runs inside a QCoreApplication; `ctl` (an Invocation&) gives the arguments, the
// options and the shared settings (data folder, credential store service). An operation
// finishes by calling ctl.done(json) or ctl.fail(message, status); asynchronous operations
// return and call one of them later from the event loop.
//
// The options an operation takes are the --names its help text mentions (besides the shared
// ones); any other is refused before the operation runs, so a misspelt option never runs an
// operation with a value missing. Secrets never come from the command line, where other users
// can read them: ctl.secret() takes them from the environment or stdin.
#include <QCommandLineParser>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kivoctl {

class Invocation {
public:
    // Positional arguments after the operation name, and --name value options.
    QStringList args;
    QString option(const QString& name, const QString& fallback = {}) const;
    bool hasOption(const QString& name) const;
    QStringList options(const QString& name) const; // every value of a repeated option
    bool flag(const QString& name) const { return hasOption(name); }

    // Shared settings: --data-dir (application support folder) and --secrets-service
    // (credential store service name), so scripted checks never touch a user's real data.
    QString dataDir;
    QString secretsService;

    // The secret `what` ("token") in the environment variable `variable`, else the next line
    // of stdin; fails the run when neither holds one.
    QString secret(const char* variable, const char* what);

    void done(const QJsonValue& result);           // prints the result, exits 0
    void fail(const QString& message, std::optional<int> status = std::nullopt, int exitCode = 1);
    void line(const QJsonValue& value);             // prints one JSON line, keeps running

    QMultiHash<QString, QString> opts;
};

using Operation = std::function<void(Invocation&)>;

struct Registration {
    Registration(const char* name, const char* help, Operation op);
};

} // namespace kivoctl

#define KIVOCTL_CAT2(a, b) a##b
#define KIVOCTL_CAT(a, b) KIVOCTL_CAT2(a, b)
#define KIVOCTL_OPERATION(ident, name, help)                                                   \
    static void KIVOCTL_CAT(kivoctl_op_, ident)(kivoctl::Invocation & ctl);                    \
    static const kivoctl::Registration KIVOCTL_CAT(kivoctl_reg_, ident)(                       \
        name, help, &KIVOCTL_CAT(kivoctl_op_, ident));                                         \
    static void KIVOCTL_CAT(kivoctl_op_, ident)(kivoctl::Invocation & ctl)
