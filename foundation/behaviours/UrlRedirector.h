#pragma once
// Opens a web address from a button with the device's browser.
#include <string>

#include "engine/Component.h"

class UrlRedirector : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "UrlRedirector";

    // Only http and https addresses are opened (logged otherwise).
    void RedirectToUrl(const std::string& url);
};
