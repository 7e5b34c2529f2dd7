#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The built browser game (scripts/build-web.sh's build/web) served from a folder, so that one
// program deploys the page and its save services. Only regular files inside the folder are
// served (no "..", no hidden names, no link leading out); "/" is index.html. When the client
// accepts it and the folder has one, the precompressed copy (name.br, then name.gz) is sent
// instead, with its Content-Encoding.
class WebRoot {
public:
    // Throws std::runtime_error when dir is not a folder.
    explicit WebRoot(const std::filesystem::path& dir);

    struct File {
        std::string body;
        std::string contentType;
        std::string contentEncoding;  // empty, "br" or "gzip"
    };
    // The file for a request path (the part of the target before '?'), or none.
    std::optional<File> Find(std::string_view path, std::string_view acceptEncoding) const;

    // The Content-Type for a file name: application/wasm for .wasm, and so on.
    static std::string TypeOf(const std::filesystem::path& name);

private:
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;
    std::filesystem::path root_;
};

}  // namespace server
