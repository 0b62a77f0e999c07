#pragma once
// Requests as the game sends them to the development server, for the devserver's own tests.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/http/HttpClient.h"
#include "support/DevServer.h"

namespace devtest {

using Json = nlohmann::ordered_json;
using Headers = std::vector<std::pair<std::string, std::string>>;

inline engine::HttpResponse Send(test::DevServer& server, engine::HttpMethod method, const std::string& path,
                                 const std::string& body = "", Headers headers = {{"Content-Type", "application/json"}},
                                 double timeoutSeconds = 5) {
    engine::HttpRequest request;
    request.method = method;
    request.url = server.BaseUrl() + path;
    request.headers = std::move(headers);
    request.body = body;
    request.timeoutSeconds = timeoutSeconds;
    return test::DevServer::Fetch(std::move(request));
}

inline engine::HttpResponse Get(test::DevServer& server, const std::string& path, double timeoutSeconds = 5) {
    return Send(server, engine::HttpMethod::Get, path, "", {}, timeoutSeconds);
}

inline engine::HttpResponse Post(test::DevServer& server, const std::string& path, const Json& body, Headers headers = {}) {
    headers.insert(headers.begin(), {"Content-Type", "application/json"});
    return Send(server, engine::HttpMethod::Post, path, body.dump(), std::move(headers));
}

// The reply envelope {code, msg, data}, or null when the body is no JSON.
inline Json Envelope(const engine::HttpResponse& response) {
    Json json = Json::parse(response.body, nullptr, false);
    return json.is_discarded() ? Json(nullptr) : json;
}

}  // namespace devtest
