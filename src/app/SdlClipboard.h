#pragma once

namespace app {

// The system clipboard behind Vesk::Util::ClipBoard in a window session (SDL's clipboard needs
// the video subsystem); without it the clipboard is a text kept in the process.
class SdlClipboard {
public:
    static void Install();
    static void Remove();
};

}  // namespace app
