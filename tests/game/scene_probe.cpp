// The first-scene run's probe, so the script checks what it saw and not only how the game ended:
//   scene_probe pixel FILE X Y        prints "R G B A" of a pixel of a PNG
//   scene_probe requests PORT PATH    prints how many requests the development server received
//                                     whose path starts with PATH
//   scene_probe entry PORT KEY        prints the value ("v") of the archive entry KEY as JSON, or
//                                     "absent"
//   scene_probe patch-login PORT JSON merges JSON into the login data the server gives
//   scene_probe events PORT PATH      prints the bodies of the analytics events the server kept
//                                     whose path starts with PATH, as one JSON array
//   scene_probe set-clock PORT MS     stops the server's clock at MS Unix milliseconds
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "support/DevServer.h"

namespace {

int Pixel(const char* file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "scene_probe: cannot read %s: %s\n", file, IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || x < 0 || y < 0 || x >= rgba->w || y >= rgba->h) {
        std::fprintf(stderr, "scene_probe: no pixel %d,%d in %s\n", x, y, file);
        SDL_FreeSurface(rgba);
        return 1;
    }
    const auto* p = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch + x * 4;
    std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
    SDL_FreeSurface(rgba);
    return 0;
}

// A read of the server's control interface.
nlohmann::ordered_json Control(const std::string& port, const std::string& what) {
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:" + port + "/__dev/" + what;
    const engine::HttpResponse answer = test::DevServer::Fetch(std::move(request), 10);
    if (answer.transportFailed || answer.status != 200) {
        std::fprintf(stderr, "scene_probe: %s: no answer (%s)\n", what.c_str(), answer.error.c_str());
        return nullptr;
    }
    return nlohmann::ordered_json::parse(answer.body, nullptr, false);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pixel" && argc == 5) return Pixel(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "requests" && argc == 4) {
        const auto log = Control(argv[2], "log?path=" + engine::UrlEncode(argv[3]));
        if (!log.is_array()) return 1;
        std::printf("%zu\n", log.size());
        return 0;
    }
    if (command == "entry" && argc == 4) {
        const auto archive = Control(argv[2], "archive");
        if (!archive.is_object()) return 1;
        const auto& entries = archive["entries"];
        if (!entries.contains(argv[3])) std::printf("absent\n");
        else std::printf("%s\n", entries[argv[3]]["v"].dump().c_str());
        return 0;
    }
    if (command == "events" && argc == 4) {
        const auto events = Control(argv[2], "events?path=" + engine::UrlEncode(argv[3]));
        if (!events.is_array()) return 1;
        nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
        for (const auto& e : events) bodies.push_back(e["body"]);
        std::printf("%s\n", bodies.dump().c_str());
        return 0;
    }
    if (command == "patch-login" && argc == 4) {
        engine::HttpRequest request;
        request.method = engine::HttpMethod::Post;
        request.url = std::string("http://127.0.0.1:") + argv[2] + "/__dev/login/patch";
        request.body = argv[3];
        request.headers.push_back({"Content-Type", "application/json"});
        const engine::HttpResponse answer = test::DevServer::Fetch(std::move(request), 10);
        return answer.transportFailed || answer.status != 200 ? 1 : 0;
    }
    if (command == "set-clock" && argc == 4) {
        engine::HttpRequest request;
        request.method = engine::HttpMethod::Put;
        request.url = std::string("http://127.0.0.1:") + argv[2] + "/__dev/clock";
        request.body = std::string("{\"ms\": ") + std::to_string(std::atoll(argv[3])) + "}";
        request.headers.push_back({"Content-Type", "application/json"});
        const engine::HttpResponse answer = test::DevServer::Fetch(std::move(request), 10);
        return answer.transportFailed || answer.status != 200 ? 1 : 0;
    }
    std::fprintf(stderr, "usage: scene_probe pixel FILE X Y | requests PORT PATH | entry PORT KEY | events PORT PATH | patch-login PORT JSON"
                         " | set-clock PORT MS\n");
    return 2;
}
