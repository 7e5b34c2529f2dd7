#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace app {

// Steps the game wants run once the app is set up (settings installed, preference store open,
// backend made) and before the first scene loads. Header-only, so content registers them
// without linking the app:
//
//   static const bool kStep = (app::Startup::Add([] { ... }), true);
class Startup {
public:
    using Step = std::function<void()>;
    static void Add(Step step) { Steps().push_back(std::move(step)); }
    // Called by the app.
    static void RunAll() {
        for (auto& step : Steps()) step();
    }

private:
    static std::vector<Step>& Steps() {
        static std::vector<Step> steps;
        return steps;
    }
};

}  // namespace app
