/*
 * Turns a text of timed lines into a list of input steps sorted by time, which Input::Update
 * queues as their times come. Parse takes each line on its own: typed text first, then the comment
 * is cut, the finger suffix taken off, and the time, action and arguments checked. A bad line is
 * logged with its number and skipped, and the rest still plays. Load reads a file and hands its
 * content to Parse.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {

// The whole word must be a finite number: "1.5s" stops early and is refused, as are "inf", "nan"
// and an empty word.
bool Number(std::string_view s, double& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Names are case-sensitive. The transparent std::less<> allows a lookup by string_view without
// building a string.
std::optional<KeyCode> KeyByName(std::string_view name) {
    static const std::map<std::string, KeyCode, std::less<>> kKeys = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Escape}, {"return", KeyCode::Return},
        {"space", KeyCode::Space},   {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
        {"up", KeyCode::UpArrow},    {"down", KeyCode::DownArrow}, {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}};
    auto it = kKeys.find(name);
    if (it == kKeys.end()) return std::nullopt;
    return it->second;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view origin) {
    InputScript script;
    // Follows the order of lines, not of times: a release without a position takes that of the
    // finger's nearest pointer line above it.
    std::map<int, Vector2> lastAt;  // where each finger was last put
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // "T text WORDS": the rest of the line after one space is typed as it stands (a "#"
        // in it is typed too, so a text line carries no comment).
        {
            std::istringstream head(line);
            std::string time, action;
            head >> time >> action;
            double t = 0;
            // With a bad time the line falls through to the general path, which reports it. This
            // also lets "# text note" pass as a comment, since "#" is no number.
            if (action == "text" && Number(time, t) && t >= 0) {
                std::string rest;
                std::getline(head, rest);
                // Only the separating space goes, so two spaces before the word type one.
                if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
                if (rest.empty()) {
                    Log::Error("Input script " + std::string(origin) + " line " + std::to_string(number) +
                               ": expected: text WORDS");
                    continue;
                }
                Step s;
                s.time = t;
                s.isText = true;
                s.text = rest;
                script.steps_.push_back(s);
                continue;
            }
        }
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto bad = [&](const std::string& why) {
            Log::Error("Input script " + std::string(origin) + " line " + std::to_string(number) + ": " + why);
        };
        int finger = 0;
        // Taken off before the arguments are counted, so it must be the last word. Whole numbers 0
        // to 9 pass; "finger=1.5" is refused.
        if (w.back().starts_with("finger=")) {
            double f = 0;
            if (!Number(std::string_view(w.back()).substr(7), f) || f < 0 || f > 9 || f != std::floor(f)) {
                bad("bad finger " + w.back());
                continue;
            }
            finger = static_cast<int>(f);
            w.pop_back();
        }
        // Runs parallel to `w`, so the first argument is n[2].
        std::vector<double> n(w.size(), 0);
        double t = 0;
        if (w.size() < 2 || !Number(w[0], t) || t < 0) {
            bad("expected a time in seconds and an action");
            continue;
        }
        const std::string& action = w[1];
        bool numbersOk = true;
        // Only noted here, because a key name is no number; it is checked once the key action has
        // been dealt with.
        for (std::size_t i = 2; i < w.size(); ++i) numbersOk = numbersOk && Number(w[i], n[i]);
        auto args = w.size() - 2;
        auto pointer = [&](double time, PointerAction a, Vector2 p) {
            Step s;
            s.time = time;
            s.pointer = {finger, a, p};
            script.steps_.push_back(s);
            lastAt[finger] = p;
        };
        if (action == "key") {
            auto key = args >= 1 ? KeyByName(w[2]) : std::nullopt;
            std::string mode = args >= 2 ? w[3] : "";
            if (!key || args > 2 || (args == 2 && mode != "down" && mode != "up")) {
                bad("expected: key NAME [down|up]");
                continue;
            }
            // Without a mode both steps get the same time, down first; Input then holds the
            // release back for a frame.
            for (bool down : {true, false}) {
                if ((mode == "down" && !down) || (mode == "up" && down)) continue;
                Step s;
                s.time = t;
                s.isKey = true;
                s.key = *key;
                s.keyDown = down;
                script.steps_.push_back(s);
            }
            continue;
        }
        if (!numbersOk) {
            bad("arguments must be numbers");
            continue;
        }
        // Stays zero with fewer than two arguments; the branches below check the count before they
        // use it.
        Vector2 p = args >= 2 ? Vector2{static_cast<float>(n[2]), static_cast<float>(n[3])} : Vector2{};
        if ((action == "press" || action == "move" || action == "tap") && args == 2) {
            if (action == "move") pointer(t, PointerAction::Move, p);
            else pointer(t, PointerAction::Press, p);
            // Same time as the press; the release takes effect a frame later, when Input lets it
            // through.
            if (action == "tap") pointer(t, PointerAction::Release, p);
        } else if (action == "release" && (args == 0 || args == 2)) {
            if (args == 0) {
                if (!lastAt.contains(finger)) {
                    bad("release of a finger that was never pressed");
                    continue;
                }
                p = lastAt[finger];
            }
            pointer(t, PointerAction::Release, p);
        } else if (action == "drag" && args == 5 && n[6] >= 0) {
            Vector2 to{static_cast<float>(n[4]), static_cast<float>(n[5])};
            double d = n[6];
            // About 30 moves a second, at least one. A drag of 0.5 s from x 0 to 300 gets 15
            // moves, 20 apart; one of 0 s gets a single move straight to the end.
            int steps = std::max(1, static_cast<int>(std::ceil(d * 30)));
            pointer(t, PointerAction::Press, p);
            for (int k = 1; k <= steps; ++k) {
                // The cast matters: integer division would give 0 until the last step.
                float f = static_cast<float>(k) / steps;
                pointer(t + d * f, PointerAction::Move, p + (to - p) * f);
            }
            pointer(t + d, PointerAction::Release, to);
        } else {
            bad("unknown action or wrong arguments: " + action);
        }
    }
    // Playback stops at the first step not yet due, so times must ascend, while lines may come in
    // any order and drags may overlap. The sort must be stable: a tap's press and release share a
    // time and would otherwise be free to swap.
    std::stable_sort(script.steps_.begin(), script.steps_.end(), [](const Step& a, const Step& b) { return a.time < b.time; });
    return script;
}

// Fails only when the file cannot be opened. Bad lines are just skipped, so the script returned
// may have no steps.
std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Input script: cannot read " + path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path);
}

}  // namespace engine
