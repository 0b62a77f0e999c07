#pragma once
// ContentFolder: the downloadable content the server publishes from a folder (--content DIR).
// Every file is served at its path relative to the folder; a request for "<dir>/catalog.json" (or
// "catalog.json") that is no file gets the catalogue of that folder made on the spot: each file
// below it with its byte count, and the dependencies that an optional "dependencies.json" beside
// the catalogue lists ({"Items/a.json": ["cardUIs/x.png"]}).
#include <optional>
#include <string>

namespace devserver {

class ContentFolder {
public:
    // Without catalogues only the folder's files are served (the data server's folder).
    explicit ContentFolder(std::string dir, bool catalogues = true) : dir_(std::move(dir)), catalogues_(catalogues) {}

    // The body of a request path; nothing when the path is not published (or tries to leave the
    // folder).
    std::optional<std::string> Find(const std::string& path) const;

private:
    std::optional<std::string> Catalog(const std::string& folder) const;
    std::string dir_;
    bool catalogues_ = true;
};

}  // namespace devserver
