#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"

using platform::http::HttpClient;

// Plain http is for loopback development servers only; everything else must be https.
TEST(HttpClient, AcceptsHttpsAndLoopbackHttpOnly) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://saves.example.com/", true},
        {"https://203.0.113.5:8443/", true},
        {"http://127.0.0.1:8080/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:9000", true},
        {"http://[::1]:8080/", true},
        {"HTTP://LOCALHOST/", true},
        {"http://saves.example.com/", false},
        {"http://127.0.0.1.evil.example/", false},
        {"http://user@evil.example/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://10.0.0.1/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!HttpClient::CheckUrl(c.url).has_value(), c.allowed) << c.url;
    }
}

TEST(HttpClient, RefusedUrlFailsWithoutConnecting) {
    platform::http::HttpRequest request;
    request.url = "http://saves.example.com/";
    auto response = HttpClient::Post(request);
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error.find("loopback"), std::string::npos);
}
