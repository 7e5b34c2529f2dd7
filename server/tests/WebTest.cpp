/*
 * Checks what a browser gets from the server: which origins receive permission headers, which
 * files a web root gives out, and both together over HTTP. The first tests call CorsPolicy and
 * WebRoot directly, with tables of inputs and files written to a temporary folder. The last one
 * runs against a server whose settings name a web root and one allowed origin, and sends the page
 * request, the preflight and the posts a browser would make. Refusals are checked as closely as
 * successes, since a header too many or a file outside the root would be the failure that matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "Cors.h"
#include "ServerFixture.h"
#include "WebRoot.h"

namespace server::test {

namespace {

// Returns the first value under exactly this spelling of the name, or "" when there is none, so a
// missing header and an empty one look the same to the callers.
std::string Header(const HeaderList& headers, const std::string& name) {
    for (const auto& [n, v] : headers) {
        if (n == name) return v;
    }
    return "";
}

// Makes the parent folders first, as opening the stream would not. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of the statement, so the file is complete when
// Write returns.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

TEST(Cors, OnlyTheListedOriginsGetHeaders) {
    // The second origin is listed with a trailing slash, which browsers don't send; it must still
    // match the plain form in the table.
    CorsPolicy cors({"https://game.example", "http://127.0.0.1:8000/"});
    struct Case {
        const char* origin;
        bool allowed;
    } cases[] = {
        {"https://game.example", true},
        {"HTTPS://Game.Example", true},
        {"http://127.0.0.1:8000", true},
        {"https://game.example:444", false},
        {"http://game.example", false},
        {"https://evil.example", false},
        {"null", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto headers = cors.ForAnswer(c.origin);
        // The origin comes back as the request spelled it, even when it matched in another letter
        // case, because the browser compares the header with its own origin. Scheme and port
        // count: https on port 444 is a different origin.
        EXPECT_EQ(Header(headers, "Access-Control-Allow-Origin"), c.allowed ? c.origin : "")
            << c.origin;
        // The answer depends on the Origin header, and Vary tells caches so; without it a cached
        // answer for one origin could be given to another.
        EXPECT_EQ(Header(headers, "Vary"), c.allowed ? "Origin" : "") << c.origin;
    }
    EXPECT_TRUE(CorsPolicy({}).ForAnswer("https://game.example").empty());
}

TEST(Cors, PreflightAllowsThePostTheGameMakes) {
    CorsPolicy cors({"https://game.example"});
    // The requested header names come in mixed case, since HTTP header names are matched without
    // regard to case.
    auto ok = cors.ForPreflight("https://game.example", "POST", "content-type, Authorization");
    EXPECT_EQ(ok.status, 204);
    EXPECT_EQ(Header(ok.headers, "Access-Control-Allow-Origin"), "https://game.example");
    EXPECT_EQ(Header(ok.headers, "Access-Control-Allow-Methods"), "POST");
    EXPECT_NE(Header(ok.headers, "Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    // Each row is wrong in one respect: the origin, the method or a requested header. The first
    // row spells out std::tuple so that the braces of the others can take its type.
    for (auto [origin, method, headers] : {std::tuple{"https://evil.example", "POST", ""},
                                           {"https://game.example", "DELETE", ""},
                                           {"https://game.example", "POST", "X-Admin"}}) {
        auto refused = cors.ForPreflight(origin, method, headers);
        EXPECT_EQ(refused.status, 403) << origin << " " << method << " " << headers;
        EXPECT_TRUE(refused.headers.empty());
    }
}

TEST(WebRootTest, ServesFilesInsideTheFolderOnly) {
    TempDir dir;
    // The root is a folder below the temporary one, so outside.txt is its real neighbour: a path
    // that climbs out would find a file, and a refusal can't be put down to a missing one.
    std::filesystem::path root = dir.File("web");
    Write(root / "index.html", "<html>");
    Write(root / "comboclimb.wasm", "wasm");
    Write(root / "sub" / "a.js", "js");
    Write(root / ".hidden", "secret");
    Write(dir.File("outside.txt"), "outside");
    // The link's own path lies inside the root, so it is refused only if the place it points to is
    // checked.
    std::filesystem::create_symlink(dir.File("outside.txt"), root / "link.txt");
    WebRoot web(root);
    // "/" stands for index.html, but a subfolder has no such page. The percent-encoded forms of
    // ".." must fare like the plain one, and an encoded zero byte, a backslash, a broken escape
    // and a path without its leading slash are refused as well.
    struct Case {
        const char* path;
        const char* body;  // nullptr: refused
        const char* type;
    } cases[] = {
        {"/", "<html>", "text/html; charset=utf-8"},
        {"/index.html", "<html>", "text/html; charset=utf-8"},
        {"/comboclimb.wasm", "wasm", "application/wasm"},
        {"/sub/a.js", "js", "text/javascript; charset=utf-8"},
        {"/sub/", nullptr, ""},
        {"/../outside.txt", nullptr, ""},
        {"/%2e%2e/outside.txt", nullptr, ""},
        {"/sub/..%2f..%2foutside.txt", nullptr, ""},
        {"/.hidden", nullptr, ""},
        {"/link.txt", nullptr, ""},
        {"/missing.js", nullptr, ""},
        {"/index.html%00.js", nullptr, ""},
        {"/sub\\a.js", nullptr, ""},
        {"/bad%zz", nullptr, ""},
        {"relative", nullptr, ""},
    };
    for (const auto& c : cases) {
        auto file = web.Find(c.path, "");
        // A refused row ends at the check below; going on would read the body of an empty result.
        ASSERT_EQ(file.has_value(), c.body != nullptr) << c.path;
        if (!file) continue;
        EXPECT_EQ(file->body, c.body) << c.path;
        EXPECT_EQ(file->contentType, c.type) << c.path;
        EXPECT_EQ(file->contentEncoding, "") << c.path;
    }
    // A root that is not a folder fails when the WebRoot is made, before a request can reach it.
    EXPECT_THROW(WebRoot(dir.File("outside.txt")), std::runtime_error);
}

TEST(WebRootTest, PrecompressedCopiesGoToClientsThatAcceptThem) {
    TempDir dir;
    std::filesystem::path root = dir.File("web");
    // The contents are plain words, not compressed data: Find hands out the stored bytes, so the
    // body shows which copy was chosen.
    Write(root / "comboclimb.wasm", "plain");
    Write(root / "comboclimb.wasm.gz", "gzipped");
    Write(root / "comboclimb.js", "plain js");
    Write(root / "comboclimb.js.br", "brotli");
    Write(root / "comboclimb.js.gz", "gzipped js");
    WebRoot web(root);
    // Brotli wins when the client takes both and a .br copy exists. The wasm file has only a .gz,
    // so the same Accept-Encoding gets gzip there. "gzip;q=0" names gzip in order to refuse it, so
    // finding the word is not enough.
    struct Case {
        const char* path;
        const char* accept;
        const char* body;
        const char* encoding;
    } cases[] = {
        {"/comboclimb.wasm", "gzip, deflate, br", "gzipped", "gzip"},
        {"/comboclimb.wasm", "", "plain", ""},
        {"/comboclimb.wasm", "gzip;q=0", "plain", ""},
        {"/comboclimb.js", "gzip, deflate, br", "brotli", "br"},
        {"/comboclimb.js", "gzip", "gzipped js", "gzip"},
        {"/comboclimb.js", "identity", "plain js", ""},
    };
    for (const auto& c : cases) {
        auto file = web.Find(c.path, c.accept);
        ASSERT_TRUE(file) << c.path;
        EXPECT_EQ(file->body, c.body) << c.path << " " << c.accept;
        EXPECT_EQ(file->contentEncoding, c.encoding) << c.path << " " << c.accept;
        // The type is the file's own, not the compression's.
        EXPECT_EQ(file->contentType, WebRoot::TypeOf(c.path)) << c.path;
    }
}

// The server program with a web root and one allowed origin: the page, its preflight and its
// post as a browser on that origin makes them, and no permission for any other origin.
class WebServerTest : public ServerTest {
protected:
    std::string ConfigToml() const override {
        std::filesystem::path root = dir_.File("site");
        Write(root / "index.html", "<html>game</html>");
        // The length is needed: built from the literal alone, the string would end at the leading
        // zero byte and be empty.
        Write(root / "comboclimb.wasm", std::string("\0asm", 4));
        Write(root / "comboclimb.wasm.gz", "packed");
        return "web_root = \"" + root.string() + "\"\n" +
               "allowed_origins = [\"https://game.example\"]\n" + kTestLimits;
    }
    Reply Send(const std::string& method, const std::string& path, httplib::Headers headers,
               const std::string& body = "") const {
        auto client = server_->Client();
        // Any method other than OPTIONS and POST goes out as a GET, and the body is used for POST
        // alone.
        httplib::Result r = method == "OPTIONS" ? client->Options(path.c_str(), headers)
                            : method == "POST"  ? client->Post(path.c_str(), headers, body,
                                                               "application/x-www-form-urlencoded")
                                                : client->Get(path.c_str(), headers);
        Reply out;
        // Without an answer from the server the Reply keeps its default values, so the caller's
        // checks fail instead of reading an empty result.
        if (!r) return out;
        out.status = r->status;
        out.body = r->body;
        // A header that arrives more than once keeps its last value.
        for (const auto& [k, v] : r->headers) out.headers[k] = v;
        return out;
    }
};

TEST_P(WebServerTest, ServesThePageAndAnswersItsOriginOnly) {
    Reply page = Send("GET", "/", {});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<html>game</html>");
    EXPECT_EQ(page.headers["Content-Type"], "text/html; charset=utf-8");

    // Asking for identity rules out the .gz copy beside the file, so the body must be the four
    // plain bytes.
    Reply wasm = Send("GET", "/comboclimb.wasm", {{"Accept-Encoding", "identity"}});
    EXPECT_EQ(wasm.headers["Content-Type"], "application/wasm");
    EXPECT_EQ(wasm.body, std::string("\0asm", 4));
    EXPECT_EQ(Send("GET", "/../save.db", {}).status, 404);
    EXPECT_EQ(Send("GET", "/%2e%2e/save.db", {}).status, 404);

    // What a browser asks before a cross-origin POST that carries an Authorization header; the
    // post itself follows only if the answer allows it.
    httplib::Headers preflight = {{"Origin", "https://game.example"},
                                  {"Access-Control-Request-Method", "POST"},
                                  {"Access-Control-Request-Headers", "authorization"}};
    Reply allowed = Send("OPTIONS", "/", preflight);
    EXPECT_EQ(allowed.status, 204);
    EXPECT_EQ(allowed.headers["Access-Control-Allow-Origin"], "https://game.example");
    EXPECT_EQ(allowed.headers["Access-Control-Allow-Methods"], "POST");

    // httplib's headers are a multimap: emplace without this erase would send both origins.
    preflight.erase("Origin");
    preflight.emplace("Origin", "https://evil.example");
    Reply refused = Send("OPTIONS", "/", preflight);
    EXPECT_EQ(refused.status, 403);
    // count looks without inserting, whereas operator[] would add an empty entry for the missing
    // name.
    EXPECT_EQ(refused.headers.count("Access-Control-Allow-Origin"), 0u);

    const std::string account = "web-player";
    httplib::Headers post = {{"Origin", "https://game.example"},
                             {"Authorization", "Bearer " + Token(account)}};
    Reply saved = Send("POST", "/", post, SaveBody(account, "AAAA"));
    EXPECT_EQ(saved.headers["Access-Control-Allow-Origin"], "https://game.example");
    post.erase("Origin");
    post.emplace("Origin", "https://evil.example");
    // The token still belongs to the account, so only the origin has changed. Without the
    // permission header a browser keeps the answer from the page that asked.
    Reply other = Send("POST", "/", post, LoadBody(account));
    EXPECT_EQ(other.headers.count("Access-Control-Allow-Origin"), 0u);
}

// A TEST_P suite runs only for the values given here; another backend in the list would run the
// whole test again with it.
INSTANTIATE_TEST_SUITE_P(Backends, WebServerTest, ::testing::Values(Backend::Sqlite), ParamName);

}  // namespace server::test
