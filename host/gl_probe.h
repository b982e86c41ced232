#pragma once
// Asks the GL driver what it is, in a process of its own: making a GL context maps the whole
// driver (Mesa's llvmpipe brings LLVM, some 100 MB), and a window that then runs on the software
// renderer would carry it for nothing. The probe is `kivo` itself, run again with
// KIVO_GL_PROBE set; it prints the renderer's name, or nothing when no GL context can be made.
#include <QString>
#include <chrono>
#include <sys/types.h>

namespace kivo::host {

class GlProbe {
public:
    GlProbe() = default;
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Starts `program` with KIVO_GL_PROBE set; runs while the caller goes on with its start.
    void start(const char* program);
    // The renderer's name, once the probe has ended; empty when it found no GL, failed, or took
    // longer than `limit` (then it is stopped).
    QString result(std::chrono::milliseconds limit);

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// The probe's side: when KIVO_GL_PROBE is set, prints the GL renderer's name and returns true
// (the program then ends).
bool runGlProbe(int argc, char** argv);

} // namespace kivo::host
