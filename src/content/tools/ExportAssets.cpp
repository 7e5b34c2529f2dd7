// Writes every procedural picture as PNG and every synthesised sound as WAV into a folder, so
// art and sound can be looked at and listened to outside the game.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "content/art/BackgroundArt.h"
#include "content/art/BlockArt.h"
#include "content/art/Canvas.h"
#include "content/art/CharacterArt.h"
#include "content/art/HouseArt.h"
#include "content/art/ItemArt.h"
#include "content/art/TextArt.h"
#include "content/art/UiArt.h"
#include "content/audio/SoundBank.h"

using namespace content::art;

// Times the generators first, then draws each group of pictures, lays them out on sheets and saves
// them, and ends with the sounds. Returns 2 without a folder argument, 1 if any file could not be
// written and 0 otherwise. Sheets are painted in call order, so whatever is composited later
// covers what is already there.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: export-assets OUTPUT_FOLDER\n";
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    // The error_code overload does not throw. A folder that cannot be made shows up later as
    // failed saves and exit code 1.
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    // Takes the name without its extension. A failed write is only counted, so the remaining files
    // are still attempted.
    auto save = [&](const Image& img, const std::string& name) {
        if (!img.SavePng((out / (name + ".png")).string())) ++failures;
    };

    // What start-up generation costs: every character pose at 128 px, every block look, the six
    // tiling backgrounds at half resolution, and the whole sound bank.
    {
        using Clock = std::chrono::steady_clock;
        // Returns the milliseconds from the given start until the call, so it must be read right
        // after the work and before t0 is reset for the next group.
        auto ms = [](Clock::time_point a) {
            return std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        };
        auto t0 = Clock::now();
        // The pictures are thrown away; only the time spent drawing them matters here.
        for (int t = 0; t < kCharacterCount; ++t)
            for (int p = 0; p < kCharacterPoseCount; ++p)
                (void)DrawCharacter(t, CharacterPose(p), 128);
        double chars = ms(t0);
        t0 = Clock::now();
        for (int l = 0; l < kBlockLookCount; ++l) (void)DrawBlock(l, 256, 48);
        double blocks = ms(t0);
        t0 = Clock::now();
        for (int t = 0; t < kThemeCount; ++t) (void)DrawBackground(t, 360, 1280, true);
        double backgrounds = ms(t0);
        t0 = Clock::now();
        (void)content::audio::BuildSoundBank();
        double sounds = ms(t0);
        // The counts are fixed text: 182 is 26 characters times 7 poses. They do not follow the
        // constants, so a new character, look or theme means editing this line too.
        std::cout << "characters (182 x 128px): " << chars << " ms\nblocks (7 x 256x48): " << blocks
                  << " ms\nbackgrounds (6 x 360x1280): " << backgrounds
                  << " ms\nsound bank: " << sounds << " ms\n";
    }

    // Characters: every pose of six characters per sheet, and one sheet of all 26 standing.
    const int cell = 160;
    // One row per character and one column per pose. With 26 characters, first runs 0, 6, 12, 18,
    // 24, giving five sheets; the last has min(6, 26 - 24) = 2 rows.
    for (int first = 0; first < kCharacterCount; first += 6) {
        int rows = std::min(6, kCharacterCount - first);
        Image sheet(cell * kCharacterPoseCount, cell * rows, Color::Hex(0xEAF3FF));
        for (int t = first; t < first + rows; ++t)
            for (int p = 0; p < kCharacterPoseCount; ++p)
                Composite(sheet, DrawCharacter(t, CharacterPose(p), cell), p * cell,
                          (t - first) * cell);
        save(sheet, "characters_poses_" + std::to_string(first / 6));
    }
    // The art name becomes the file name, so two characters with the same name would overwrite
    // each other.
    for (int t = 0; t < kCharacterCount; ++t)
        save(DrawCharacter(t, CharacterPose::Idle, 256), "character_" + CharacterArtName(t));
    // 7 by 4 gives 28 cells, enough for 26 characters with two left blank. Character 9 lands in
    // column 9 % 7 = 2, row 9 / 7 = 1. More than 28 would need another row.
    Image idle(cell * 7, cell * 4, Color::Hex(0xEAF3FF));
    for (int t = 0; t < kCharacterCount; ++t)
        Composite(idle, DrawCharacter(t, CharacterPose::Idle, cell), (t % 7) * cell,
                  (t / 7) * cell);
    save(idle, "characters_idle");

    // Blocks: every look at a long and a short size on one sheet, and singles.
    Image blocks(760, 90 * kBlockLookCount, Color::Hex(0xEAF3FF));
    for (int l = 0; l < kBlockLookCount; ++l) {
        // The three y offsets centre the sizes on one line in each 90 px row: 10 + 32, 18 + 24 and
        // 22 + 20 all give 42.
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
        save(DrawBackdrop(t, 720, 1280), "backdrop_" + std::to_string(t));
        // Half size of the still, so the mock's coordinates below are in a 360 by 640 screen.
        Image mock = Resize(still, 360, 640);
        const int xs[5] = {30, 180, 60, 200, 110};
        // Blocks climb in steps of 110 px from y 600 to 160, 90 and 120 px wide in turn. The
        // fourth is ice so that look can be judged against each theme.
        for (int i = 0; i < 5; ++i)
            Composite(mock, DrawBlock(i == 3 ? kIceLook : t, i % 2 ? 120 : 90, 24), xs[i],
                      600 - i * 110);
        // One character per theme. A seventh theme would silently get character 0, because missing
        // initialisers become zero; fewer than six themes would not compile.
        const int who[kThemeCount] = {1, 5, 10, 2, 25, 11};
        // The 64 px figure ends at y 604, just over the top of the lowest block at 600, so it
        // appears to stand there. The coin and macaron rest on the next two blocks in the same
        // way.
        Composite(mock, DrawCharacter(who[t], CharacterPose::Run1, 64), 40, 540);
        Composite(mock, DrawCoin(28), 215, 470);
        Composite(mock, DrawMacaron(t, 30), 80, 350);
        save(mock, "mock_run_" + std::to_string(t));
    }

    // Run objects and effects.
    Image items(900, 560, Color::Hex(0xEAF3FF));
    for (int f = 0; f < 8; ++f) {
        // The float divisor matters: f / 8 in integers would be 0 for all eight pictures. This way
        // the second argument runs from 0 to 0.875.
        Image coin = DrawCoin(96, f / 8.0f);
        Composite(items, coin, 10 + f * 100, 10);
        if (f == 0) save(coin, "coin");
    }
    // Six variants fit before the fire item at x 620; a seventh would start at 610 and be painted
    // over by it.
    for (int v = 0; v < kMacaronVariantCount; ++v) {
        Image m = DrawMacaron(v, 96);
        Composite(items, m, 10 + v * 100, 115);
        save(m, "macaron_" + std::to_string(v));
    }
    Composite(items, DrawFireItem(96), 620, 115);
    Composite(items, DrawFireBall(120, 180, 0), 10, 220);
    Composite(items, DrawFireBall(120, 180, 1), 140, 220);
    Composite(items, DrawFireBall(360, 90, 0), 270, 220);
    Composite(items, DrawUfo(200, 120, 0, true), 270, 320);
    Composite(items, DrawUfo(200, 120, 1), 480, 320);
    Composite(items, DrawWall(48, 256), 700, 220);
    Composite(items, DrawWall(48, 256), 750, 220);
    Composite(items, DrawSparkleEffect(64), 10, 440);
    Composite(items, DrawGlow(64, Color::Hex(0xFFE27A)), 80, 440);
    Composite(items, DrawTrailPuff(64), 150, 440);
    Composite(items, DrawTrailPuff(64, Color::Hex(0xFF9EC4)), 220, 440);
    Composite(items, DrawThorn(160, 40), 300, 460);
    save(items, "items");
    save(DrawThorn(160, 40), "thorn");
    save(DrawLogoEmblem(256), "logo_emblem");
    save(DrawFireItem(128), "fire_item");
    save(DrawFireBall(160, 240), "fire_ball");
    // The same drawing as fire_ball, only wide and low, to check how it holds up when stretched
    // across a screen.
    save(DrawFireBall(720, 160), "fire_wall");
    save(DrawUfo(300, 180, 0, true), "ufo");
    save(DrawWall(64, 512), "wall");
    save(DrawSparkleEffect(64), "fx_sparkle");
    save(DrawGlow(128, Color::Hex(0xFFE27A)), "fx_glow");
    save(DrawTrailPuff(64), "fx_puff");

    // Icons and present boxes on a coral, a sky and a panel strip.
    Image icons(90 * kIconCount + 20, 290, Color::Hex(0xEAF3FF));
    // The two strips go down first: the button covers y 0 to 100 and the panel 100 to 210. Each
    // icon is then pasted at y 10 and y 112, once on each.
    Composite(icons, DrawButton(90 * kIconCount + 20, 100, ButtonStyle::Primary), 0, 0);
    Composite(icons, DrawPanel(90 * kIconCount + 20, 110), 0, 100);
    for (int i = 0; i < kIconCount; ++i) {
        Image ic = DrawIcon(Icon(i), 72);
        Composite(icons, ic, 14 + 90 * i, 10);
        Composite(icons, ic, 14 + 90 * i, 112);
        save(ic, std::string("icon_") + IconName(Icon(i)));
    }
    for (int b = 0; b < 4; ++b) {
        Image box = DrawPresentBox(PresentLook(b), 80);
        Composite(icons, box, 14 + 90 * b, 205);
        // Drawn again at 160 px rather than enlarged from the 80 px sheet version.
        save(DrawPresentBox(PresentLook(b), 160), "present_" + std::to_string(b));
    }
    save(icons, "icons");

    // Screens' pieces, and a mock retry panel.
    Image ui(720, 900, Color::Hex(0xEAF3FF));
    // Squeezes the 1280 px height into 900 without cropping, so the backdrop is distorted here.
    Composite(ui, Resize(DrawBackground(0, 720, 1280), 720, 900), 0, 0);
    Composite(ui, DrawPanel(600, 520), 60, 60);
    Composite(ui, DrawButton(260, 110, ButtonStyle::Primary), 90, 440);
    Composite(ui, DrawButton(260, 110, ButtonStyle::Secondary), 370, 440);
    Composite(ui, DrawButton(260, 110, ButtonStyle::Disabled), 90, 600);
    Composite(ui, DrawButton(260, 110, ButtonStyle::Primary, true), 370, 600);
    Composite(ui, DrawRoundButton(100, ui_palette::kSecondary), 90, 740);
    // Centred sideways, 90 + (100 - 64) / 2 = 108, but 6 px above the vertical centre, which would
    // be 758.
    Composite(ui, DrawIcon(Icon::Pause, 64), 108, 752);
    Composite(ui, DrawRoundButton(100, ui_palette::kPrimary), 210, 740);
    Composite(ui, DrawIcon(Icon::Retry, 64), 228, 752);
    Composite(ui, DrawFaceFrame(120), 340, 730);
    Composite(ui, DrawCharacter(1, CharacterPose::Fever, 100), 350, 740);
    Composite(ui, DrawBadge(48), 480, 740);
    for (int b = 0; b < 4; ++b)
        Composite(ui, DrawPresentBox(PresentLook(b), 110), 110 + b * 130, 120);
    Composite(ui, DrawGaugeBack(480, 44), 120, 300);
    Image fill = DrawGaugeFill(480, 44);
    // Shows a partly filled gauge by cutting: the 480 px fill is pasted into a 300 px image, which
    // drops everything past 300, or 62.5 % of the bar. Drawing a 300 px fill instead would give a
    // complete short bar, not a cut one.
    Image part(300, 44);
    Composite(part, fill, 0, 0);
    Composite(ui, part, 120, 300);
    Composite(ui, DrawGaugeBack(480, 44), 120, 360);
    Composite(ui, DrawGaugeFill(480, 44, ui_palette::kFever, true), 120, 360);
    save(ui, "ui");
    save(DrawPanel(600, 400), "ui_panel");
    save(DrawButton(300, 110, ButtonStyle::Primary), "ui_button_primary");
    save(DrawButton(300, 110, ButtonStyle::Secondary), "ui_button_secondary");
    save(DrawButton(300, 110, ButtonStyle::Disabled), "ui_button_disabled");
    save(DrawGaugeBack(400, 40), "ui_gauge_back");
    save(DrawGaugeFill(400, 40), "ui_gauge_fill");

    // The house at each level, on the meadow sky.
    Image houses(5 * 250, 200, Color::Hex(0xE8F6FF));
    // DrawHouse counts levels from 1 but DrawHouseStage counts from 0, hence lv - 1 there and in
    // the file name. The sheet has room for five houses of 250 px, so a sixth level would need a
    // wider one.
    for (int lv = 1; lv <= kHouseStageCount; ++lv) {
        Composite(houses, DrawHouse(lv, 250, 200), (lv - 1) * 250, 0);
        save(DrawHouseStage(lv - 1, 500, 400), "house_stage_" + std::to_string(lv - 1));
    }
    save(houses, "houses");

    // Hero lettering on a few skies.
    {
        const char* lines[] = {"0123456789",     "12.12M  + 25",  "3 2 1 GO!",     "12 COMBO",
                               "FEVER BEST NEW", "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "30/30 ?:'-,"};
        Image sheet(1000, 8 * 100, Color::Hex(0xEAF3FF));
        // The 8 matches the number of strings above and the sheet height; change all three
        // together.
        for (int i = 0; i < 8; ++i) {
            Image sky = Resize(DrawBackground(i % kThemeCount, 720, 1280), 1000, 100);
            Composite(sheet, sky, 0, i * 100);
            Composite(sheet, DrawHeroText(lines[i], 84), 12, i * 100 + 8);
        }
        save(sheet, "hero_text");
    }

    // A mock lobby and a mock run screen with the pieces together.
    {
        Image lobby = DrawBackdrop(0, 720, 1280);
        Composite(lobby, DrawLogoEmblem(200), 260, 40);
        Composite(lobby, DrawPanel(560, 560), 80, 300);
        Composite(lobby, DrawCharacter(int(CharacterArtId::Cat), CharacterPose::Idle, 300), 210,
                  340);
        // Centres the text on the 720 px screen: half its measured width left of 360. The size
        // passed to HeroTextWidth must equal the drawn size, or the text sits off centre.
        Composite(lobby, DrawHeroText("CAT", 70), 360 - HeroTextWidth("CAT", 70) / 2, 660);
        Composite(lobby, DrawCharacter(int(CharacterArtId::Pig_02), CharacterPose::Idle, 140), 90,
                  480);
        // Shares its centre with the pig beneath: 130 + 30 = 90 + 70 = 160 across and 520 + 30 =
        // 480 + 70 = 550 down.
        Composite(lobby, DrawIcon(Icon::Lock, 60), 130, 520);
        Composite(lobby, DrawCharacter(int(CharacterArtId::Frog), CharacterPose::Idle, 140), 490,
                  480);
        Composite(lobby, DrawButton(420, 130, ButtonStyle::Primary), 150, 880);
        Composite(lobby, DrawHeroText("START", 64), 360 - HeroTextWidth("START", 64) / 2, 905);
        for (int b = 0; b < 4; ++b)
            Composite(lobby, DrawPresentBox(PresentLook(b), 120), 60 + b * 155, 1060);
        Composite(lobby, DrawIcon(Icon::Coin, 56), 20, 20);
        Composite(lobby, DrawHeroText("1250", 48), 80, 24);
        Composite(lobby, DrawRoundButton(90, ui_palette::kSecondary), 610, 20);
        Composite(lobby, DrawIcon(Icon::Settings, 56), 627, 34);
        save(lobby, "mock_lobby");

        // Doubles the half-resolution strip to 720 by 2560. Only its upper 1280 px land on the
        // screen below; the rest falls outside.
        Image run = Resize(DrawBackground(3, 360, 1280, true), 720, 2560);
        Image screen(720, 1280);
        Composite(screen, run, 0, 0);
        Composite(screen, DrawWall(48, 1280), 0, 0);
        // 672 is 720 - 48, which puts the right wall flush with the screen edge.
        Composite(screen, DrawWall(48, 1280), 672, 0);
        const int bx[6] = {80, 380, 160, 420, 100, 300};
        // Blocks rise in 200 px steps from y 1150 to 150. The widest reach is 420 + 240 = 660,
        // still clear of the right wall at 672.
        for (int i = 0; i < 6; ++i)
            Composite(screen, DrawBlock(i == 2 ? kIceLook : 3, i % 2 ? 240 : 180, 48), bx[i],
                      1150 - i * 200);
        Composite(screen, DrawCharacter(int(CharacterArtId::Dog), CharacterPose::JumpStretch, 150),
                  170, 880);
        Composite(screen, DrawTrailPuff(48), 215, 1020);
        Composite(screen, DrawCoin(56), 470, 890);
        Composite(screen, DrawMacaron(2, 60), 200, 700);
        // Painted after the blocks and the character, so it covers the lowest block at y 1150. Its
        // last 20 px fall below the 1280 px screen.
        Composite(screen, DrawFireBall(720, 140), 0, 1160);
        // The counters follow the scene so that they stay readable over it; the top block at y 150
        // passes behind the best score.
        Composite(screen, DrawHeroText("42.5M", 96), 360 - HeroTextWidth("42.5M", 96) / 2, 60);
        Composite(screen, DrawHeroText("BEST 120M", 44), 360 - HeroTextWidth("BEST 120M", 44) / 2,
                  160);
        Composite(screen, DrawHeroText("7 COMBO", 64), 360 - HeroTextWidth("7 COMBO", 64) / 2, 420);
        Composite(screen, DrawGaugeBack(420, 40), 150, 220);
        // Multiplying first gives 2520 / 10 = 252 px, a gauge at 60 %. With 6 / 10 taken first,
        // integer division would make the width 0.
        Image fill(420 * 6 / 10, 40);
        Composite(fill, DrawGaugeFill(420, 40), 0, 0);
        Composite(screen, fill, 150, 220);
        Composite(screen, DrawIcon(Icon::Coin, 48), 60, 20);
        Composite(screen, DrawHeroText("310 + 12", 40), 112, 24);
        Composite(screen, DrawRoundButton(80, ui_palette::kSecondary), 590, 20);
        Composite(screen, DrawIcon(Icon::Pause, 50), 605, 32);
        save(screen, "mock_run_screen");
    }

    // Sounds, named after their slots.
    content::audio::SoundBankClips clips = content::audio::BuildSoundBank();
    // A null clip counts as a failure too, and the check comes first so that it is never
    // dereferenced. The file takes the clip's own name, so names must differ or a later sound
    // replaces an earlier one.
    auto wav = [&](const engine::AudioClipPtr& c) {
        if (!c || !c->SaveWav((out / (c->Name() + ".wav")).string())) ++failures;
    };
    // Slots are listed by hand, so a new one in the bank is exported only once it is added here.
    for (const auto& c :
         {clips.EffectJump, clips.EffectEdgeJump, clips.EffectEatCoin, clips.EffectEatMakaron,
          clips.EffectEatFireItem, clips.EffectStartFever, clips.EffectDeath, clips.EffectReadyGo,
          clips.EffectBestScore, clips.EffectGetCharacter, clips.EffectUIButton, clips.BGMLoby,
          clips.BGMInGame})
        wav(c);
    // The combo sounds are a collection rather than a single clip, so they need their own loop and
    // may grow without a change here.
    for (const auto& c : clips.EffectEdgeComboArray) wav(c);
    return failures == 0 ? 0 : 1;
}
