#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_FRect ToSdl(Rect r) { return {r.x, r.y, r.width, r.height}; }

std::optional<Rect> Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Greyscale copy of an RGBA surface, alpha kept.
SDL_Surface* GreySurface(SDL_Surface* src) {
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!grey) return nullptr;
    auto* in = static_cast<const Color32*>(src->pixels);
    auto* out = static_cast<Color32*>(grey->pixels);
    for (int i = 0, n = src->w * src->h; i < n; ++i) {
        auto l = static_cast<std::uint8_t>((in[i].r * 299 + in[i].g * 587 + in[i].b * 114 + 500) / 1000);
        out[i] = {l, l, l, in[i].a};
    }
    return grey;
}

// The letterboxed place of a frame of w x h inside an output of ow x oh.
SDL_FRect Letterbox(int w, int h, float ow, float oh) {
    float scale = std::min(ow / w, oh / h);
    float dw = w * scale, dh = h * scale;
    return {(ow - dw) / 2, (oh - dh) / 2, dw, dh};
}

// Points of a radial cut in the quad's own space (u right, v down, both 0..1), centre first.
std::vector<Vector2> RadialFan(float amount, FillOrigin origin, bool clockwise) {
    // Angles are measured clockwise from "up"; the quad's corners sit at odd multiples of 45.
    float start = std::array<float, 4>{180, 90, 0, 270}[std::clamp(origin, 0, 3)];
    float sweep = amount * 360 * (clockwise ? 1 : -1);
    auto at = [](float deg) {
        float rad = deg * 3.14159265f / 180;
        float dx = std::sin(rad), dy = std::cos(rad);  // y up
        float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vector2{0.5f + dx * t, 0.5f - dy * t};
    };
    std::vector<Vector2> fan{{0.5f, 0.5f}, at(start)};
    float end = start + sweep, dir = clockwise ? 1 : -1;
    // Every corner strictly inside the sweep, in order.
    float corner = clockwise ? std::floor((start - 45) / 90) * 90 + 45 + 90 : std::ceil((start - 45) / 90) * 90 + 45 - 90;
    for (; clockwise ? corner < end : corner > end; corner += 90 * dir) fan.push_back(at(corner));
    fan.push_back(at(end));
    return fan;
}

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceSettings& settings) {
    if (settings.width <= 0 || settings.height <= 0) {
        Log::Error("RenderDevice: frame size must be positive");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> d(new RenderDevice());
    d->width_ = settings.width;
    d->height_ = settings.height;
    if (settings.headless) {
        d->surface_ = SDL_CreateRGBSurfaceWithFormat(0, d->width_, d->height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d->surface_) d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
        if (!d->renderer_) {
            Log::Error(std::string("RenderDevice: no software renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("RenderDevice: no video: ") + SDL_GetError());
            return nullptr;
        }
        d->videoInitialised_ = true;
        float scale = settings.windowScale;
        if (scale <= 0) {
            SDL_Rect usable{0, 0, d->width_, d->height_};
            SDL_GetDisplayUsableBounds(0, &usable);
            scale = std::min({1.0f, 0.95f * usable.w / d->width_, 0.95f * usable.h / d->height_});
        }
        int ww = std::max(1, static_cast<int>(d->width_ * scale)), wh = std::max(1, static_cast<int>(d->height_ * scale));
        d->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!d->window_) {
            Log::Error(std::string("RenderDevice: no window: ") + SDL_GetError());
            return nullptr;
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, flags);
        if (!d->renderer_) {
            Log::Warning(std::string("RenderDevice: no accelerated renderer, drawing in software: ") + SDL_GetError());
            d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (d->renderer_)
            d->target_ = SDL_CreateTexture(d->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, d->width_, d->height_);
        if (!d->target_ || SDL_SetRenderTarget(d->renderer_, d->target_) != 0) {
            Log::Error(std::string("RenderDevice: no frame buffer: ") + SDL_GetError());
            return nullptr;
        }
    }
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    return d;
}

RenderDevice::~RenderDevice() {
    for (auto& [key, c] : cache_) SDL_DestroyTexture(c.texture);
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderDevice::BeginFrame(Color clear) {
    ReleaseDeadTextures();
    stats_ = {};
    clips_.clear();
    ApplyClip();
    Clear(clear);
}

void RenderDevice::Clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
    ApplyClip();
}

void RenderDevice::FillRect(Rect rect, Color c) {
    if (clipEmpty_ || c.a <= 0) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    auto r = ToSdl(rect);
    SDL_RenderFillRectF(renderer_, &r);
    ++stats_.drawCalls;
}

void RenderDevice::Draw(const QuadDraw& q) {
    Color c = q.color;
    if (q.material) c = Multiply(c, q.material->color());
    if (clipEmpty_ || c.a <= 0 || q.dest.width == 0 || q.dest.height == 0) return;
    float amount = q.fill == FillMethod::None ? 1 : std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;

    SDL_Texture* tex = nullptr;
    if (q.texture) {
        tex = Upload(*q.texture, q.material && q.material->IsGrey());
        if (!tex) return;
    }
    if (q.fill == FillMethod::Radial360 && amount < 1) return DrawGeometry(q, tex, c);
    if (!tex && q.rotation == 0) return FillRect(q.dest, c);
    if (!tex) return DrawGeometry(q, nullptr, c);

    Rect src = q.source.width > 0 && q.source.height > 0
                   ? q.source
                   : Rect{0, 0, static_cast<float>(q.texture->Width()), static_cast<float>(q.texture->Height())};
    Rect dst = q.dest;
    Vector2 pivot = q.pivot;
    if (amount < 1 && (q.fill == FillMethod::Horizontal || q.fill == FillMethod::Vertical)) {
        // Cut the visible part in screen space, then the matching part of the (maybe flipped) source.
        bool horizontal = q.fill == FillMethod::Horizontal;
        // Where the shown part starts, as a fraction of the quad from its left or top edge.
        bool fromFarEdge = horizontal ? q.fillOrigin == 1 : q.fillOrigin == 0;  // right, or bottom
        float lo = fromFarEdge ? 1 - amount : 0;
        bool flipped = horizontal ? q.flipX : q.flipY;
        float srcLo = flipped ? 1 - lo - amount : lo;
        if (horizontal) {
            dst.x += q.dest.width * lo;
            dst.width *= amount;
            pivot.x -= q.dest.width * lo;
            src.x += src.width * srcLo;
            src.width *= amount;
        } else {
            dst.y += q.dest.height * lo;
            dst.height *= amount;
            pivot.y -= q.dest.height * lo;
            src.y += src.height * srcLo;
            src.height *= amount;
        }
    }
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               std::max(1, static_cast<int>(std::lround(src.width))), std::max(1, static_cast<int>(std::lround(src.height)))};
    SDL_FRect d = ToSdl(dst);
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    if (q.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, tex, &s, &d);
    } else {
        SDL_FPoint centre{pivot.x, pivot.y};
        SDL_RenderCopyExF(renderer_, tex, &s, &d, -q.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    ++stats_.drawCalls;
}

void RenderDevice::DrawGeometry(const QuadDraw& q, SDL_Texture* tex, Color c) {
    std::vector<Vector2> points;
    std::vector<int> indices;
    if (q.fill == FillMethod::Radial360 && q.fillAmount < 1) {
        points = RadialFan(std::clamp(q.fillAmount, 0.0f, 1.0f), q.fillOrigin, q.fillClockwise);
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    } else {
        points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        indices = {0, 1, 2, 0, 2, 3};
    }
    Rect src = q.source;
    float tw = q.texture ? static_cast<float>(q.texture->Width()) : 1, th = q.texture ? static_cast<float>(q.texture->Height()) : 1;
    if (src.width <= 0 || src.height <= 0) src = {0, 0, tw, th};
    float rad = q.rotation * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
    Vector2 centre{q.dest.x + q.pivot.x, q.dest.y + q.pivot.y};
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    std::vector<SDL_Vertex> verts;
    verts.reserve(points.size());
    for (auto p : points) {
        float dx = q.dest.x + p.x * q.dest.width - centre.x, dy = q.dest.y + p.y * q.dest.height - centre.y;
        SDL_FPoint pos{centre.x + dx * cs + dy * sn, centre.y - dx * sn + dy * cs};
        float u = q.flipX ? 1 - p.x : p.x, v = q.flipY ? 1 - p.y : p.y;
        SDL_FPoint uv{(src.x + u * src.width) / tw, (src.y + v * src.height) / th};
        verts.push_back({pos, col, uv});
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.drawCalls;
}

void RenderDevice::DrawText(const TextLayout& layout, Vector2 origin, Color tint, float rotation, Vector2 pivot) {
    for (auto& piece : layout.Pieces()) {
        QuadDraw q;
        q.texture = piece.texture.get();
        q.dest = {origin.x + piece.rect.x, origin.y + piece.rect.y, piece.rect.width, piece.rect.height};
        q.color = Multiply(piece.color, tint);
        q.rotation = rotation;
        q.pivot = {pivot.x - piece.rect.x, pivot.y - piece.rect.y};
        Draw(q);
    }
}

SDL_Texture* RenderDevice::Upload(const Texture& texture, bool grey) {
    std::uint64_t key = texture.Id() * 2 + (grey ? 1 : 0);
    auto& c = cache_[key];
    if (c.texture && c.version == texture.Version()) return c.texture;
    SDL_Surface* pixels = grey ? GreySurface(texture.Surface()) : texture.Surface();
    if (!pixels) return nullptr;
    if (!c.texture) {
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(), texture.Height());
        if (!c.texture) {
            Log::Error("RenderDevice: cannot upload texture " + texture.Name() + ": " + SDL_GetError());
            if (grey) SDL_FreeSurface(pixels);
            cache_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
        c.life = texture.LifeToken();
    }
    SDL_UpdateTexture(c.texture, nullptr, pixels->pixels, pixels->pitch);
    if (grey) SDL_FreeSurface(pixels);
    c.version = texture.Version();
    ++stats_.uploads;
    return c.texture;
}

void RenderDevice::ReleaseDeadTextures() {
    std::erase_if(cache_, [](auto& entry) {
        if (!entry.second.life.expired()) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

void RenderDevice::PushClip(Rect rect) {
    clips_.push_back(rect);
    ApplyClip();
}

void RenderDevice::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

std::optional<Rect> RenderDevice::CurrentClip() const {
    if (clips_.empty()) return std::nullopt;
    std::optional<Rect> r = Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    for (auto& c : clips_) {
        r = Intersect(*r, c);
        if (!r) return Rect{};
    }
    return r;
}

void RenderDevice::ApplyClip() {
    auto clip = CurrentClip();
    clipEmpty_ = clip && (clip->width <= 0 || clip->height <= 0);
    if (!clip || clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the clip covers at least half of, as the rasteriser counts them.
    int x0 = static_cast<int>(std::lround(clip->x)), y0 = static_cast<int>(std::lround(clip->y));
    int x1 = static_cast<int>(std::lround(clip->xMax())), y1 = static_cast<int>(std::lround(clip->yMax()));
    clipEmpty_ = x1 <= x0 || y1 <= y0;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, clipEmpty_ ? nullptr : &r);
}

void RenderDevice::Present() {
    if (!window_) {
        ReleaseDeadTextures();
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_FRect box = Letterbox(width_, height_, static_cast<float>(ow), static_cast<float>(oh));
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, target_, nullptr, &box);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    ApplyClip();
}

TexturePtr RenderDevice::Capture() const {
    auto shot = Texture::Create(width_, height_);
    if (!shot) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->MutablePixels().data(), width_ * 4) != 0) {
        Log::Error(std::string("RenderDevice: cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    shot->SetName("Screenshot");
    return shot;
}

bool RenderDevice::SaveScreenshot(const std::string& pngPath) const {
    auto shot = Capture();
    return shot && shot->SavePng(pngPath);
}

Vector2 RenderDevice::WindowToFrame(Vector2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_FRect box = Letterbox(width_, height_, static_cast<float>(ww), static_cast<float>(wh));
    return {(p.x - box.x) * width_ / box.w, (p.y - box.y) * height_ / box.h};
}

}  // namespace engine
