#pragma once
#include <string>

namespace server {

// Thrown inside a service to end the request with an error answer. `reason` is a stable word
// for clients to branch on (empty for the save services, whose answers carry only `error`).
struct ServiceError {
    int status;
    std::string message;
    int retryAfter = 0;
    std::string reason = {};
};

}  // namespace server
