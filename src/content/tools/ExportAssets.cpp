// Writes every procedural picture as PNG and every synthesised sound as WAV into a folder, so
// art and sound can be looked at and listened to outside the game.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/BackgroundArt.h"
#include "content/art/BlockArt.h"
#include "content/art/Canvas.h"
#include "content/art/CharacterArt.h"

using namespace content::art;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: export-assets OUTPUT_FOLDER\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    auto save = [&](const Image& img, const std::string& name) {
        if (!img.SavePng((out / (name + ".png")).string())) ++failures;
    };

    // Characters: every pose of six characters per sheet, and one sheet of all 26 standing.
    const int cell = 160;
    for (int first = 0; first < kCharacterCount; first += 6) {
        int rows = std::min(6, kCharacterCount - first);
        Image sheet(cell * kCharacterPoseCount, cell * rows, Color::Hex(0xEAF3FF));
        for (int t = first; t < first + rows; ++t)
            for (int p = 0; p < kCharacterPoseCount; ++p)
                Composite(sheet, DrawCharacter(t, CharacterPose(p), cell), p * cell,
                          (t - first) * cell);
        save(sheet, "characters_poses_" + std::to_string(first / 6));
    }
    for (int t = 0; t < kCharacterCount; ++t)
        save(DrawCharacter(t, CharacterPose::Idle, 256), "character_" + CharacterArtName(t));
    Image idle(cell * 7, cell * 4, Color::Hex(0xEAF3FF));
    for (int t = 0; t < kCharacterCount; ++t)
        Composite(idle, DrawCharacter(t, CharacterPose::Idle, cell), (t % 7) * cell,
                  (t / 7) * cell);
    save(idle, "characters_idle");

    // Blocks: every look at a long and a short size on one sheet, and singles.
    Image blocks(760, 90 * kBlockLookCount, Color::Hex(0xEAF3FF));
    for (int l = 0; l < kBlockLookCount; ++l) {
        Composite(blocks, DrawBlock(l, 420, 64), 10, 10 + 90 * l);
        Composite(blocks, DrawBlock(l, 140, 48), 450, 18 + 90 * l);
        Composite(blocks, DrawBlock(l, 90, 40), 610, 22 + 90 * l);
        save(DrawBlock(l, 256, 64), "block_" + std::to_string(l));
    }
    save(blocks, "blocks");

    // Backgrounds: still screens and the tiling strips; a mock run screen per theme.
    for (int t = 0; t < kThemeCount; ++t) {
        Image still = DrawBackground(t, 720, 1280);
        save(still, "background_" + std::to_string(t));
        save(DrawBackground(t, 360, 1280, true), "background_tile_" + std::to_string(t));
        Image mock = Resize(still, 360, 640);
        const int xs[5] = {30, 180, 60, 200, 110};
        for (int i = 0; i < 5; ++i)
            Composite(mock, DrawBlock(i == 3 ? kIceLook : t, i % 2 ? 120 : 90, 24), xs[i],
                      600 - i * 110);
        Composite(mock, DrawCharacter((t * 5) % kCharacterCount, CharacterPose::Run1, 64), 40, 540);
        save(mock, "mock_run_" + std::to_string(t));
    }
    return failures == 0 ? 0 : 1;
}
