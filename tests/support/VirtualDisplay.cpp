/*
 * Starts Xvfb as a child process, reads the display number it picks from a pipe and points DISPLAY
 * at it. The destructor restores DISPLAY before it stops and reaps the child. A failed start
 * leaves pid_ at -1 and a reason in why_, and DISPLAY is then never touched.
 */
#include "support/VirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

VirtualDisplay::VirtualDisplay() {
    const char* binary = "/usr/bin/Xvfb";
    if (access(binary, X_OK) != 0) {
        why_ = "Xvfb is not installed (scripts/install-deps installs xvfb)";
        return;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why_ = "pipe failed";
        return;
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // Only the write end stays open across exec: Xvfb writes the display number it chose.
        int out = dup(fds[1]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; the changed
        // parent id reveals that.
        if (getppid() != parent) _exit(1);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDERR_FILENO);
        std::string fd = std::to_string(out);
        execl(binary, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a child that exits early gives end of file at once
    // instead of a ten-second wait.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (pid_ < 0 || number.empty()) {
        why_ = "Xvfb did not start";
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        return;
    }
    name_ = ":" + number;
    // oldDisplay_ stays empty when DISPLAY was unset, so the destructor unsets it again.
    if (const char* old = std::getenv("DISPLAY")) oldDisplay_ = old;
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    if (oldDisplay_) setenv("DISPLAY", oldDisplay_->c_str(), 1);
    else unsetenv("DISPLAY");
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

}  // namespace test
