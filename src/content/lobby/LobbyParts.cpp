/*
 * Collects part builders as they register, then runs them by ascending order on one shared
 * LobbyBuild.
 */
#include "content/lobby/LobbyParts.h"

#include <algorithm>
#include <vector>

namespace content::lobby {
namespace {

struct Part {
    std::string name;
    int order;
    LobbyPartBuilder builder;
};

// The function-local static is created on first use, so a registration made while another source
// file's statics are initialised still finds a constructed list.
std::vector<Part>& Parts() {
    static std::vector<Part> parts;
    return parts;
}

}  // namespace

LobbyPartRegistration::LobbyPartRegistration(std::string name, int order,
                                             LobbyPartBuilder builder) {
    Parts().push_back({std::move(name), order, std::move(builder)});
}

void BuildLobbyParts(LobbyBuild& build) {
    std::vector<const Part*> ordered;
    for (const auto& part : Parts()) ordered.push_back(&part);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Part* a, const Part* b) { return a->order < b->order; });
    for (const Part* part : ordered) part->builder(build);
}

}  // namespace content::lobby
