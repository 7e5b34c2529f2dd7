/*
 * Pins down the exact results of the Vesk helper functions, including edge cases such as reversed
 * ranges, null pointers, unreadable text, ties and duplicate keys. Many tests pass literal values
 * and compare what comes back; those on hierarchies, widgets and tweens build small object trees
 * in the empty world of the fixture and step frames where time matters. Failure is often reported
 * through a fallback value, an empty optional or a flag, so a failing case tends to stand beside a
 * working one. Random helpers are judged by repetition or by a rule that holds for whatever they
 * draw.
 */
#include <set>

#include "RuntimeTestSupport.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "runtime/Boxer.h"
#include "runtime/ExtensionMethods.h"
#include "runtime/SingleTone.h"
#include "runtime/Util.h"
#include "runtime/VExtentionMethods.h"
#include "runtime/WidgetBounds.h"
#include "ui/TweenAlpha.h"
#include "ui/UISprite.h"

using namespace Vesk;
using namespace Vesk::VExtentionMethods;
using engine::GameObject;

namespace {

class Marker : public engine::Behaviour {};

class UtilTest : public RuntimeTest {};

TEST_F(UtilTest, RandomIntegersCoverTheInclusiveRange) {
    EXPECT_EQ(Util::GetRandomNumberIntInclusive(3, 3), 3);
    // With the upper bound below the lower one, the first argument comes back; the float version
    // below does the same.
    EXPECT_EQ(Util::GetRandomNumberIntInclusive(5, 2), 5);
    std::set<int> seen;
    // With even odds, 500 draws over five values practically never miss one, so an absent -2 or 2
    // would mean that the end is excluded.
    for (int i = 0; i < 500; ++i) seen.insert(Util::GetRandomNumberIntInclusive(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(Util::GetRandomNumberFloatInclusive(4, 1), 4.0f);
}

TEST_F(UtilTest, ReadableTimeSpans) {
    using std::chrono::seconds;
    // The text gives at most the two largest units and drops the rest; from five minutes on the
    // seconds go too. Units from second to century are 초, 분, 시간, 일, 주, 개월, 년 and 세기. A month
    // counts 30 days and a year 365: 45 days are 30 + 14 + 1, so one month and two weeks, with the
    // last day dropped.
    struct Case {
        // Needs 64 bits: the two centuries alone are 86400 * 36500 * 2 = 6307200000 seconds, more
        // than a 32-bit int holds.
        long long s;
        const char* text;
    } cases[] = {
        {0, "0초"},
        {4 * 60 + 30, "4분 30초"},
        {5 * 60 + 30, "5분"},
        {3600 * 2 + 60 * 7, "2시간 7분"},
        {86400 + 2 * 3600, "1일 2시간"},
        {86400 * 9, "1주 2일"},
        {86400 * 45, "1개월 2주"},
        {86400LL * 400, "1년 1개월"},
        {86400LL * 36500 * 2 + 86400LL * 800, "2세기 2년"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::TimeSpanToReadableText(seconds(c.s)), c.text) << c.s;
}

TEST_F(UtilTest, FileNameParts) {
    // Backslashes become slashes and a doubled slash becomes one before the parts are cut. The
    // extension starts after the last dot, which leaves "c.tar" as the name.
    Util::FileName f("a\\b//c.tar.gz");
    EXPECT_EQ(f.FullPath, "a/b/c.tar.gz");
    EXPECT_EQ(f.PathOnly, "a/b");
    EXPECT_EQ(f.NameOnlyWithExt, "c.tar.gz");
    EXPECT_EQ(f.NameOnly, "c.tar");
    EXPECT_EQ(f.ExtensionOnly, "gz");
    Util::FileName bare("README");
    EXPECT_EQ(bare.ExtensionOnly, "README");
    EXPECT_EQ(bare.NameOnly, "");
    // Everything before the Assets folder is cut off, and the result ends in a slash.
    EXPECT_EQ(Util::MakeValidPathName("C:\\p\\Assets\\ui\\img"), "Assets/ui/img/");
}

TEST_F(UtilTest, HierarchySearchesAndNames) {
    GameObject* p = GameObject::Create("P");
    p->AddComponent<Marker>();
    GameObject* c = GameObject::Create("C", p);
    GameObject* d = GameObject::Create("D", c);
    d->AddComponent<Marker>();
    // Only C's own switch is off. D stays on by itself but is inactive in the hierarchy, which
    // separates helpers that look at one object from those that look at its parents.
    c->SetActive(false);
    EXPECT_EQ(Util::GetHierarchyNameUntil<Marker>(c), "P.C.");
    // No object on the way up has a Camera, so the path runs to the root.
    EXPECT_EQ(Util::GetHierarchyNameUntil<engine::Camera>(d), "P.C.D.");
    EXPECT_EQ(Util::GetHierarchyNameUntil<Marker>(static_cast<GameObject*>(nullptr)), "null");
    EXPECT_EQ(Util::FindAllInHierarchyRecuvely<Marker>(p).size(), 2u);
    EXPECT_EQ(Util::GetComponentsInChildrenRecusively<Marker>(p, false).size(), 2u)
        << "only C itself is off";
    EXPECT_EQ(Util::GetComponentInChildrenRecusively<Marker>(p, true), d->GetComponent<Marker>());
    EXPECT_EQ(Util::GetNearestParent<Marker>(c), p->GetComponent<Marker>());
    // D has a Marker of its own, so the search must start at its parent to arrive at P.
    EXPECT_EQ(Util::GetNearestParentExceptBySelf<Marker>(d), p->GetComponent<Marker>());
    EXPECT_EQ(GetHierarchyName(d), "P.C.D.");
    EXPECT_EQ(GetTotalChildren(&p->transform()).size(), 1u);
}

TEST_F(UtilTest, Put2DOnlyKeepsTheSubjectsOwnDepth) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({0, 0, 5});
    GameObject* s = GameObject::Create("s", parent);
    s->transform().SetLocalPosition({1, 1, 3});
    // Only x and y are taken from the target; its z of 100 is ignored and the local z of 3 stays.
    Util::Put2DOnly(s, engine::Vector3{7, 8, 100}, Space::Self);
    EXPECT_EQ(s->transform().LocalPosition(), (engine::Vector3{7, 8, 3}));
    // In world space the depth to keep is the parent's 5 plus the local 3, so z is 8.
    Util::Put2DOnly(s, engine::Vector3{2, 2, 100}, Space::World);
    EXPECT_EQ(s->transform().Position(), (engine::Vector3{2, 2, 8}));
}

TEST_F(UtilTest, ColoursAndTexts) {
    EXPECT_EQ(Util::HexToInt('b'), 11);
    // A character that is no hex digit counts as 0 instead of raising an error.
    EXPECT_EQ(Util::HexToInt('z'), 0);
    engine::Color c = Util::RGBColorFromString("ff8000");
    // The middle pair is hex 80, which is 128 of 255.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 255.0f);
    EXPECT_EQ(Util::RGBColorFromString(""), engine::Color::White());
    EXPECT_THROW(Util::RGBAColorFromString("ff80"), std::invalid_argument);
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 127, hex 7F.
    EXPECT_EQ(Util::ColorToTag({1, 0.5f, 0, 1}), "[FF7F00]");
    EXPECT_FLOAT_EQ(Util::ScoreColor(512).r, 200 / 255.0f);
    // The flag inverts the channel, giving one minus the value of the line before.
    EXPECT_FLOAT_EQ(Util::ScoreColor(512, true).r, 1 - 200 / 255.0f);
    EXPECT_EQ(Util::ScoreColor(3), engine::Color::Black());
    EXPECT_EQ(Util::ToString(engine::Vector3{1.5f, -2, 0}), "Vector3(1.5, -2, 0)");
    EXPECT_EQ(ToStringComplicated(engine::Vector2{1, 2}), "(1, 2)");
    // Placeholders go by index, so the arguments may appear in another order, and doubled braces
    // come out as single literal ones.
    EXPECT_EQ(Format("{1}-{0}-{{x}}", 3, "a"), "a-3-{x}");
    EXPECT_EQ(str("t"), "(임시)t");
}

TEST_F(UtilTest, TheClipboardIsTheSystemsOnceInstalledAndTheProcessTextBefore) {
    Util::SetClipBoard("kept here");
    EXPECT_EQ(Util::ClipBoard(), "kept here");
    std::string system = "from the system";
    std::vector<std::string> written;
    // Installs a reader and a writer. Both lambdas refer to locals of this test, so they must be
    // taken out again before it ends.
    Util::UseClipboard([&] { return system; }, [&](const std::string& t) { written.push_back(t); });
    EXPECT_EQ(Util::ClipBoard(), "from the system");
    Util::SetClipBoard("copied");
    EXPECT_EQ(written, std::vector<std::string>{"copied"});
    // Removes both functions, after which reads come from the text kept in the process.
    // SetClipBoard stored "copied" there as well as passing it to the writer.
    Util::UseClipboard(nullptr, nullptr);
    EXPECT_EQ(Util::ClipBoard(), "copied") << "what was written last is kept in the process too";
}

TEST_F(UtilTest, Timestamps) {
    using namespace std::chrono;
    engine::SystemTime t = sys_days{2019y / March / 7} + 9h + 5min + 1s;
    EXPECT_EQ(Util::DatetimeToTimestamp(t), "2019-03-07 09:05:01");
    EXPECT_EQ(Util::DateTimeFromTimestamp("2019-03-07 09:05:01"), t);
    // 오후 means afternoon, so 9:05:01 is read as 21:05:01, twelve hours after t.
    EXPECT_EQ(Util::DateTimeFromTimestamp("2019-03-07 오후 9:05:01"), t + 12h);
    EXPECT_EQ(Util::DateTimeFromTimestamp(""), Util::MinDateTime());
    // Text that cannot be read gives the minimum date instead of an exception.
    EXPECT_EQ(Util::DateTimeFromTimestamp("garbage"), Util::MinDateTime());
    // Ten hours on is 19:05:01 on the same date; fifteen hours on is 00:05:01 on the next.
    EXPECT_TRUE(Util::IsDaySame(t, t + 10h));
    EXPECT_FALSE(Util::IsDaySame(t, t + 15h));
}

TEST_F(UtilTest, Conversions) {
    // The second argument is the fallback for values that cannot be converted. Null is not such a
    // case: it gives 0, not 7.
    EXPECT_EQ(ToInt(nullptr, 7), 0);
    // The whole text has to be a number, so trailing letters bring the fallback, while the
    // surrounding spaces in the next case are accepted.
    EXPECT_EQ(ToInt(std::string("12x"), 7), 7);
    EXPECT_EQ(ToInt(std::string(" 12 "), 7), 12);
    // Halves round to the even neighbour: 2.5 goes down to 2 and 3.5 up to 4.
    EXPECT_EQ(ToInt(2.5, 7), 2);
    EXPECT_EQ(ToInt(3.5, 7), 4);
    EXPECT_EQ(ToInt(1e20, 7), 7) << "out of range";
    EXPECT_EQ(ToInt(std::string("99999999999"), 7), 7);
    EXPECT_FLOAT_EQ(ToFloat(std::string("1.25"), 0), 1.25f);
    // The same digits that overflow an int above fit in 64 bits.
    EXPECT_EQ(ToInt64(std::string("99999999999"), 0), 99999999999LL);
    EXPECT_EQ(ToInt(std::any(std::string("5")), 1), 5);
    EXPECT_EQ(ToStringSmart(static_cast<const std::string*>(nullptr)), "");
    EXPECT_EQ(ToStringSmart(true), "True");
    // Entries that are not numbers are left out, so the result can be shorter than the input.
    EXPECT_EQ(ExtensionMethods::StrToInt({"1", "x", "-3"}), (std::vector<int>{1, -3}));
}

TEST_F(UtilTest, ListsAndDictionaries) {
    std::vector<int> l{1, 2};
    // Index 4 is past the end of a two-element list, so the list grows to five and the gap at 2
    // and 3 is filled with 0.
    ReplaceAtSurpress(l, 4, 9);
    EXPECT_EQ(l, (std::vector<int>{1, 2, 0, 0, 9}));
    EXPECT_TRUE(VWhere(l, [](int v) { return v > 100; }).empty());
    std::vector<int> one{4, 5, 6};
    // Excluding 4 and 6 leaves 5 as the one possible draw; the loop repeats it so that a wrong
    // pick would show up.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(GetRandomElemExceptBy(one, {4, 6}), 5);
    EXPECT_EQ(GetRandomElemExceptBy(one, {4, 5, 6}), std::nullopt);

    engine::LogCapture log;
    // The first value of a repeated key is kept, and the duplicate is reported as a warning rather
    // than thrown.
    auto d = ToDictionary<std::string, int>({{"a", 1}, {"a", 2}, {"b", 3}});
    EXPECT_EQ(d["a"], 1);
    EXPECT_EQ(log.Count("Warning : ToDictionary Same Key Exception (key = a)"), 1);

    std::map<std::string, int>* none = nullptr;
    EXPECT_EQ(ReplaceAtSurpress(none, std::string("k"), 1), nullptr);
    ReplaceAtSurpress(&d, std::string("c"), 4);
    EXPECT_EQ(d["c"], 4);

    Boxer<bool> ok(false);
    // The flag tells found from not found and is written in both cases: the failed search below
    // sets it back to false.
    EXPECT_EQ(VFind(
                  one, [](int v) { return v == 5; }, &ok),
              5);
    EXPECT_TRUE(ok.value);
    EXPECT_EQ(VFind(
                  one, [](int v) { return v == 50; }, &ok),
              std::nullopt);
    EXPECT_FALSE(ok.value);

    std::vector<int> grow{1};
    // Source and target are the same list, so the helper must not keep reading from storage that
    // moves or grows while it appends.
    Add(grow, grow);
    AddIfNotContains(grow, 1);
    AddIfNotContains(grow, 2);
    EXPECT_EQ(grow, (std::vector<int>{1, 1, 2}));
    // The list returned for each element is joined into one flat result, in input order.
    EXPECT_EQ(VSelect(std::vector<int>{1, 2},
                      [](int v) {
                          return std::vector<int>{v, v * 10};
                      }),
              (std::vector<int>{1, 10, 2, 20}));
    // The keys are 2, 2 and 1, so 2 and 5 tie for the maximum.
    EXPECT_EQ(Util::ArgMax([](int v) { return v % 3; }, std::vector<int>{2, 5, 1}), 2)
        << "first of equal keys";
    // With long long keys the same tie goes to the later element, 5, so the type of the key
    // changes the answer.
    EXPECT_EQ(Util::ArgMax([](int v) { return (long long)(v % 3); }, std::vector<int>{2, 5, 1}), 5);
    EXPECT_EQ(GetMaximum(std::vector<int>{2, 5, 1}, [](int v) { return v % 3; }), 2);
    EXPECT_EQ(Util::MakeIntList(2, 4), (std::vector<int>{2, 3, 4}));
    std::map<std::string, int> counts;
    // The result refers to the stored entry: it is created as 7, and adding 1 changes the map
    // itself to 8.
    GetOrCreate(counts, std::string("a"), [] { return 7; }) += 1;
    EXPECT_EQ(counts["a"], 8);
    // Index 3 is outside the list, so the callback supplies the value.
    EXPECT_EQ(GetValue(std::vector<int>{1}, 3, [] { return -1; }), -1);
    // Arguments are read as key and value pairs. The second "x" does not replace the first, and
    // the final "odd" has no value and is dropped, which leaves two entries.
    auto dict = Util::VDict("x", 1, "y", std::string("z"), "x", 5, "odd");
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(dict["x"]), 1);
    auto split = ExtensionMethods::VSplitList(std::vector<int>{1, 2, 3, 4},
                                              [](int v) { return v % 2 == 0; });
    EXPECT_EQ(split.v1, (std::vector<int>{2, 4}));
    EXPECT_EQ(split.v2, (std::vector<int>{1, 3}));
    std::vector<int> shuffled{1, 2, 3, 4, 5};
    // Changes the list it is given. Position i held i + 1 before, so the loop checks that no
    // element kept its place.
    ExtensionMethods::Shuffle_WriteToNew(shuffled);
    for (int i = 0; i < 5; ++i) EXPECT_NE(shuffled[size_t(i)], i + 1) << "every element moves";
}

TEST_F(UtilTest, NullShortcuts) {
    int ran = 0;
    std::shared_ptr<int> none, some = std::make_shared<int>(3);
    IfNotNull(none, [&](auto&) { ++ran; });
    IfNotNull(some, [&](auto& v) { ran += *v; });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(GetSmart(
                  none, [](auto& v) { return *v; }, -1),
              -1);
    EXPECT_EQ(GetSmart(
                  some, [](auto& v) { return *v; }, -1),
              3);
    EXPECT_TRUE(IfTrue(true, [&] { ++ran; }));
    EXPECT_EQ(ran, 4);
    // Both callbacks run for a non-null pointer: ran goes from 4 to 5, then adds the 3 it points
    // to and reaches 8.
    VRunIfNotNull(
        some, [&] { ++ran; }, [&](auto& v) { ran += *v; });
    EXPECT_EQ(ran, 8);
    EXPECT_EQ(nop(5), 5);
}

TEST_F(UtilTest, SetActiveSmartAndTweens) {
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child", o);
    auto* tween = child->AddComponent<ui::TweenAlpha>();
    tween->SetEnabled(false);
    // The tween sits on the child, so the search covers the tree below o and not just o itself.
    EXPECT_EQ(ResetAllTweensAndPlay(o).size(), 1u);
    EXPECT_TRUE(tween->Enabled());
    // With false the tweens found are switched off rather than played.
    ResetAllTweensAndPlay(o, false);
    EXPECT_FALSE(tween->Enabled());
    SetActiveSmart(o, false);
    EXPECT_FALSE(o->ActiveSelf());
    // The child was not switched off itself; it counts as inactive because its parent is.
    EXPECT_FALSE(ExtensionMethods::IsActiveSmart(child));
}

TEST_F(UtilTest, AlphaTweenBody) {
    GameObject* o = GameObject::Create("o");
    auto* sprite = o->AddComponent<ui::UISprite>();
    auto task =
        VPlay(Util::AlphaTweenCoroutineRecursively(o, 0, 1, 30 * engine::Time::kFixedStep, 0));
    // The start value is applied at once, before a frame has passed.
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0);
    Frames(16);  // 15 steps of the tween after the tick it started in
    EXPECT_NEAR(sprite->Alpha(), 0.5f, 1e-4);
    // Together with the 15 steps already done this goes past the 30 of the tween, and the alpha
    // stops at 1 instead of overshooting.
    Frames(20);
    EXPECT_FALSE(task->br);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1);
}

TEST_F(UtilTest, WidgetBoundsTakeInEveryWidget) {
    GameObject* panel = GameObject::Create("panel");
    GameObject* a = GameObject::Create("a", panel);
    GameObject* b = GameObject::Create("b", panel);
    a->AddComponent<ui::UISprite>()->SetSize(100, 50);
    b->AddComponent<ui::UISprite>()->SetSize(100, 50);
    // Sprites are centred on their objects: a covers -50 to 50 by -25 to 25, b covers 150 to 250
    // by 75 to 125. The union is 300 wide and 150 high.
    b->transform().SetLocalPosition({200, 100, 0});
    Util::WidgetBounds bounds;
    bounds.Calculate(panel, true);
    EXPECT_EQ(bounds.left_top->Name(), "(panel) BoundLeftTop");
    EXPECT_EQ(bounds.left_top->Parent(), panel);
    EXPECT_FLOAT_EQ(bounds.widthLocal(), 300);
    EXPECT_FLOAT_EQ(bounds.heightLocal(), 150);
    EXPECT_EQ(bounds.ToString(), "l:-50.00, t:125.00, r:250.00, b:-25.00");
    b->SetActive(false);
    // Bounds are not updated by themselves; switching b off shows after another Calculate.
    bounds.Calculate(panel, true);
    EXPECT_FLOAT_EQ(bounds.widthLocal(), 100) << "switched-off widgets left out";
    bounds.Dispose();
}

class Single : public SingleTone<Single> {
public:
    int n = 0;
};
class Published : public scSingleToneForMB<Published> {};

TEST_F(UtilTest, SingleInstances) {
    Single::Instance().n = 4;
    EXPECT_EQ(Single::Instance().n, 4);
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<Published>();
    // The instance added last takes over as the published one, although the first still exists.
    auto* second = GameObject::Create("b")->AddComponent<Published>();
    EXPECT_EQ(Published::Instance(), second);
    engine::DestroyImmediate(a);
    EXPECT_EQ(Published::Instance(), second) << "only the published one clears it";
    (void)first;
    // Destroying the published instance clears it, and the first is not brought back since it went
    // earlier.
    engine::DestroyImmediate(second->GetGameObject());
    EXPECT_FALSE(Published::IsExistInstance());
}

}  // namespace
