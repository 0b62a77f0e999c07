#pragma once
// VirtualDisplay: a private X server (Debian's Xvfb) on a display number it picks itself, for one
// test that opens a window; DISPLAY points at it while the helper lives. Not available when Xvfb
// is not installed (Available() is false and Why() says so).
#include <optional>
#include <string>
#include <sys/types.h>

namespace test {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool Available() const { return pid_ > 0; }
    const std::string& Why() const { return why_; }
    const std::string& Name() const { return name_; }  // ":N"

private:
    pid_t pid_ = -1;
    std::string name_, why_;
    std::optional<std::string> oldDisplay_;
};

}  // namespace test
