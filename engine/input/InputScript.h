#pragma once
// Timed pointer input read from text, for demonstrations and end-to-end runs (README.md in this
// folder describes the format). Coordinates in the text are frame pixels from the top-left
// corner, as in a screenshot.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    struct Step {
        double time = 0;  // seconds after the script starts
        bool isKey = false;
        PointerEvent pointer;  // position in frame pixels, top-left origin
        KeyCode key = KeyCode::None;
        bool keyDown = false;
        bool isText = false;
        std::string text;  // typed into the focused text field
    };

    // Lines that cannot be read are logged with their number and left out.
    static InputScript Parse(std::string_view text, std::string_view origin = "script");
    static std::optional<InputScript> Load(const std::string& path);

    const std::vector<Step>& steps() const { return steps_; }
    double Duration() const { return steps_.empty() ? 0 : steps_.back().time; }

private:
    std::vector<Step> steps_;
};

}  // namespace engine
