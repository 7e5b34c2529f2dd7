// Input scripts (headless runs, tests, autoplay recordings): parsed, then fed frame by frame.
#include <string>

#include "FuzzSupport.h"
#include "engine/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::InputScript::Parse(fuzz::Text(data, size), &error);
    if (!script) {
        // A refused script says which line and why.
        CC_FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    CC_FUZZ_CHECK(script->LastFrame() >= -1);
    CC_FUZZ_CHECK((script->EventCount() == 0) == (script->LastFrame() == -1));
    // The first frames of the script, as the frame loop runs them.
    engine::Input::Reset();
    for (int64_t frame = 0; frame <= std::min<int64_t>(script->LastFrame(), 40); ++frame) {
        script->Feed(frame);
        engine::Input::BeginFrame();
        for (int i = 0; i < engine::Input::TouchCount(); ++i) (void)engine::Input::GetTouch(i);
        (void)engine::Input::AnyKeyDown();
        (void)engine::Input::GetKeyDown("space");
    }
    script->Feed(script->LastFrame());
    engine::Input::BeginFrame();
    engine::Input::Reset();
    return 0;
}
