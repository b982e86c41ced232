/*
 * Runs a child process with its stdout on a pipe and takes what it prints as the renderer's name.
 * In the parent, start spawns the child and keeps its pid and the pipe's read end; result reads
 * until the pipe closes, then reaps the child. In the child, runGlProbe prints the name. The
 * destructor kills and reaps a child that result has not reaped.
 */
#include "gl_probe.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kivo::host {

GlProbe::~GlProbe()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_out >= 0)
        close(m_out);
}

void GlProbe::start(const char* program)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 lacks close-on-exec, so the child keeps the pipe as its stdout while
    // both original ends close.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    static char probeFlag[] = "KIVO_GL_PROBE=1";
    env.push_back(probeFlag);
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, env.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the read in result would never see the end of the
    // output.
    close(pipeFds[1]);
    if (m_pid > 0)
        m_out = pipeFds[0];
    else
        close(pipeFds[0]);
}

QString GlProbe::result(std::chrono::milliseconds limit)
{
    if (m_pid <= 0 || m_out < 0)
        return {};
    QByteArray out;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Worked out anew each round, so signals and partial reads do not stretch the limit: of
        // 5000 ms, 3000 remain after 2000.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{m_out, POLLIN, 0};
        const int ready = poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char buf[512];
        const ssize_t n = read(m_out, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Ended: what it printed is the answer, when it ended well.
            int status = 0;
            waitpid(m_pid, &status, 0);
            // The pid is reaped and may be reused, so the destructor must not signal it.
            m_pid = -1;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(out).trimmed() : QString();
        }
        out.append(buf, n);
    }
    // On a timeout m_pid stays set, which leaves the child for the destructor to kill.
    return {};
}

bool runGlProbe(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("KIVO_GL_PROBE"))
        return false;
    QGuiApplication app(argc, argv);
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (context.create() && context.makeCurrent(&surface)) {
        const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
        if (name)
            std::printf("%s\n", name);
        context.doneCurrent();
    }
    std::fflush(stdout);
    return true;
}

} // namespace kivo::host
