#pragma once
// Pixel probes for the headless render tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/RenderDevice.h"

namespace render_test {

inline std::unique_ptr<engine::RenderDevice> Headless(int w, int h) {
    engine::RenderDeviceSettings s;
    s.width = w;
    s.height = h;
    s.headless = true;
    return engine::RenderDevice::Create(s);
}

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Pixels in [x0, x1) x [y0, y1) that are near `c`.
inline int Count(const engine::Texture& t, int x0, int y0, int x1, int y1, engine::Color32 c, int tolerance = 3) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Near(t.GetPixel(x, y), c, tolerance);
    return n;
}

inline testing::AssertionResult PixelIs(const engine::Texture& t, int x, int y, engine::Color32 want, int tolerance = 3) {
    auto got = t.GetPixel(x, y);
    if (Near(got, want, tolerance)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << "," << int(got.a) << " not " << int(want.r) << "," << int(want.g)
                                       << "," << int(want.b) << "," << int(want.a);
}

constexpr engine::Color32 kBlack{0, 0, 0, 255};
constexpr engine::Color32 kWhite{255, 255, 255, 255};
constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kGreen{0, 255, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};

}  // namespace render_test
