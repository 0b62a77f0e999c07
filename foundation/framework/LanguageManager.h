#pragma once
// The user-visible texts and pictures of one language, fixed from the system language.
// So far only its start-up is here; GI makes it in its fixed order.
namespace TiravoFramework {

class LanguageManager {
public:
    // The run's manager, made on first use.
    static LanguageManager& Instance();

    LanguageManager() = default;  // writes no start-up line
};

}  // namespace TiravoFramework
