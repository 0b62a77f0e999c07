/*
 * Sends log lines to stderr and to registered sinks, with the settings held in one process-wide
 * state. Log::Write checks the main switch, then the stderr switch, then hands the line to the
 * sinks in ascending id order. LogCapture is itself such a sink: it registers on construction,
 * stores what it receives and unregisters on destruction.
 */
#include "engine/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct LogState {
    bool enabled = true;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    // Built on first use, so logging from another file's static initialiser does not depend on
    // initialisation order.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (!s.enabled) return;
    // A string_view need not end in a null character, so its length is passed as the precision.
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    if (s.sinks.empty()) return;
    auto sinks = s.sinks;  // a sink may remove itself
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }
void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogCapture::LogCapture() {
    // The sink captures this, so it must be removed before the object goes; the text is copied
    // because the view may not outlive the call.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
