/*
 * Runs one named operation and reports its outcome as JSON on stdout. Registration objects fill a
 * map from name to operation during static initialisation, before main starts. main sorts the
 * arguments into options, operation name and positional arguments, refuses options the help text
 * does not mention, makes the data folder private and starts the operation from the event loop.
 * The process ends inside done() or fail(), which do not return, so code after them does not run.
 */
#include "kivoctl.h"

#include "core/state/private_file.h"
#include "core/state/next_turn.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace kivoctl {
namespace {

// Keeps the help pointer, not a copy, so the text must live as long as the process, as a string
// literal does.
struct Entry {
    const char* help;
    Operation op;
};

std::map<QString, Entry>& registry()
{
    // Built on first use: registrations in other source files run during static initialisation,
    // whose order across files is not fixed, and would otherwise meet a map not yet constructed.
    // The map also keeps the usage list sorted by name.
    static std::map<QString, Entry> ops;
    return ops;
}

void writeLine(const QJsonValue& v)
{
    QByteArray out;
    if (v.isObject())
        out = QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
    else if (v.isArray())
        out = QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument only holds objects and arrays: wrap, then strip the brackets.
        out = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        // For true, the array is "[true]", six characters; four from index 1 leave "true".
        out = out.mid(1, out.size() - 2);
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fputc('\n', stdout);
    // Stdout into a pipe is buffered in blocks; without the flush, a reader would not see the
    // lines of a running operation as they come.
    std::fflush(stdout);
}

// Goes to stderr, as stdout is for JSON. The 2 is the code main also gives for a wrong operation
// or option.
int usage()
{
    QTextStream err(stderr);
    err << "usage: kivoctl [--data-dir DIR] [--secrets-service NAME] [--language CODE] OPERATION [ARGS] [--option VALUE]...\n"
           "Secrets are never taken on the command line: (token) is the device's bearer token from KIVO_TOKEN,\n"
           "(password) a password from KIVO_PASSWORD; either falls back to the first line of stdin.\n\n";
    for (const auto& [name, e] : registry())
        err << "  " << name << "  " << e.help << "\n";
    return 2;
}

// Every operation takes these: where its data lives, and the language asked of the server.
const QStringList sharedOptions{QStringLiteral("data-dir"), QStringLiteral("secrets-service"), QStringLiteral("language")};

// Reads the accepted names out of the help text: "[--limit N]" adds "limit" to the shared ones.
// Renaming an option in the help therefore changes what is accepted.
QSet<QString> optionsOf(const char* help)
{
    static const QRegularExpression name(QStringLiteral("--([a-z][a-z0-9-]*)"));
    QSet<QString> out(sharedOptions.begin(), sharedOptions.end());
    for (const QRegularExpressionMatch& m : name.globalMatch(QString::fromUtf8(help)))
        out.insert(m.captured(1));
    return out;
}

// Why the options cannot be used with the operation, or "".
QString optionProblem(const QString& op, const char* help, const QMultiHash<QString, QString>& given)
{
    static const QSet<QString> secrets{QStringLiteral("token"), QStringLiteral("password"), QStringLiteral("credential")};
    const QSet<QString> known = optionsOf(help);
    QStringList names = given.uniqueKeys();
    // Hash order varies between runs; sorting makes the same mistake give the same message.
    names.sort();
    for (const QString& n : names) {
        // Tested before the known names, so a secret is refused even if an operation's help
        // mentions it as an option.
        if (secrets.contains(n))
            return QStringLiteral("--%1 is a secret and is not taken on the command line, where other users can read it; "
                                  "see kivoctl help.").arg(n);
        if (!known.contains(n))
            return QStringLiteral("Unknown option --%1 for %2; see kivoctl help.").arg(n, op);
    }
    return {};
}

} // namespace

Registration::Registration(const char* name, const char* help, Operation op)
{
    // A name registered twice keeps the later entry.
    registry()[QString::fromUtf8(name)] = Entry{help, std::move(op)};
}

// When an option is repeated the last one given wins: "--language en --language fa" yields "fa".
// An option given without a value yields "", not the fallback.
QString Invocation::option(const QString& name, const QString& fallback) const
{
    auto it = opts.constFind(name);
    return it == opts.constEnd() ? fallback : it.value();
}

bool Invocation::hasOption(const QString& name) const { return opts.contains(name); }

QStringList Invocation::options(const QString& name) const
{
    QStringList all = opts.values(name);
    std::reverse(all.begin(), all.end()); // QMultiHash keeps the newest first
    return all;
}

// A variable that is set but empty counts as absent. The caller never gets an empty secret,
// because fail() ends the process.
QString Invocation::secret(const char* variable, const char* what)
{
    QString value = qEnvironmentVariable(variable);
    if (value.isEmpty()) {
        // Shared by all calls, because a text stream reads ahead: a new one for each call would
        // lose lines the previous one had buffered. With it, two secrets come from two successive
        // lines.
        static QTextStream in(stdin);
        value = in.readLine();
    }
    if (value.isEmpty())
        fail(QStringLiteral("No %1: give it in %2 or on the first line of stdin.")
                 .arg(QString::fromLatin1(what), QString::fromLatin1(variable)), std::nullopt, 2);
    return value;
}

// Ends at once, without running destructors: requests of the operation may still be under way
// on the network's own thread, which crashed when the statics it uses were torn down under it.
// Everything the operation had to write is written before it reports.
[[noreturn]] static void endNow(int code)
{
    // _exit does not flush the C streams, so it is done by hand here.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

void Invocation::done(const QJsonValue& result)
{
    writeLine(result);
    endNow(0);
}

// The status key is present even without a status, as null, so readers find the same two keys each
// time.
void Invocation::fail(const QString& message, std::optional<int> status, int exitCode)
{
    writeLine(QJsonObject{{"error", message}, {"status", status ? QJsonValue(*status) : QJsonValue()}});
    endNow(exitCode);
}

void Invocation::line(const QJsonValue& value) { writeLine(value); }

} // namespace kivoctl

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The names are part of the default data folder's path, so they are set before it is looked up
    // below.
    QCoreApplication::setOrganizationName(QStringLiteral("Kivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo"));

    kivoctl::Invocation inv;
    QString opName;
    const QStringList raw = app.arguments().mid(1);
    // "--limit=5" and "--limit 5" mean the same. The next word is taken as the value unless it
    // starts with "--", so such a value needs the = form, and a flag standing before a bare word
    // takes that word.
    for (int i = 0; i < raw.size(); ++i) {
        const QString& a = raw[i];
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            QString name = a.mid(2), value;
            int eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                value = name.mid(eq + 1);
                name = name.left(eq);
            } else if (i + 1 < raw.size() && !raw[i + 1].startsWith(QLatin1String("--"))) {
                value = raw[++i];
            }
            inv.opts.insert(name, value);
        } else if (opName.isEmpty()) {
            opName = a;
        } else {
            inv.args << a;
        }
    }
    if (opName.isEmpty() || opName == QLatin1String("help"))
        return kivoctl::usage();
    auto it = kivoctl::registry().find(opName);
    // fail() does not return, so the iterator is valid below.
    if (it == kivoctl::registry().end())
        inv.fail(QStringLiteral("Unknown operation: %1").arg(opName), std::nullopt, 2);
    if (const QString problem = kivoctl::optionProblem(opName, it->second.help, inv.opts); !problem.isEmpty())
        inv.fail(problem, std::nullopt, 2);
    inv.dataDir = inv.option(QStringLiteral("data-dir"),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    inv.secretsService = inv.option(QStringLiteral("secrets-service"), QStringLiteral("Kivo"));
    // Our folder holds the session: 0700, also when it existed with a wider mode.
    if (const QString error = kivo::state::makePrivateFolder(inv.dataDir); !error.isEmpty())
        inv.fail(error);
    auto op = it->second.op;
    // Deferred so that the operation starts inside the running event loop. The lambda refers to
    // main's locals, which stay alive while exec() runs.
    kivo::state::deferToNextTurn(&app, [&] { op(inv); });
    return app.exec();
}
