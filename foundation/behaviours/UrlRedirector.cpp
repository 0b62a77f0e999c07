/*
 * Hands the address unchanged to the engine's device layer.
 */
#include "foundation/behaviours/UrlRedirector.h"

#include "engine/device/Device.h"

void UrlRedirector::RedirectToUrl(const std::string& url) { engine::Device::OpenURL(url); }
