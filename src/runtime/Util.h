/*
 * Supplies static helpers, many of them templates, for object trees, random picks, text, widget
 * subtrees, frame-stepped tasks and lists. The tree searches accept an object or a component,
 * reduce it to an object through detail::ObjectOf, and then walk down the children or up the
 * parents. They hand back raw pointers, which do not keep the components alive. The subclass
 * lookup is order dependent: FindSubClassesOf reports only what RegisterSubClass has already put
 * in the shared registry. The closing include comes after the class so that its contents see Util
 * as a complete type.
 */
#pragma once
#include <algorithm>
#include <any>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "runtime/Delegate.h"
#include "runtime/Routine.h"

namespace ui {
// These two appear below only as pointers, so a forward declaration is enough and the widget
// headers stay out of everything that includes this one.
class UIWidget;
class UISprite;
}  // namespace ui

namespace Vesk {

// An aggregate with defaults, so Vector4{1, 2} leaves z and w at 0.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// World or the parent's (local) space.
enum class Space { World, Self };

namespace detail {
// The general form serves five values. Shorter lists leave void in the trailing parameters, and a
// member of type void cannot exist, so two, three and four values each need their own
// specialisation below.
template <class T1, class T2, class T3 = void, class T4 = void, class T5 = void>
struct Struct {
    T1 v1{};
    T2 v2{};
    T3 v3{};
    T4 v4{};
    T5 v5{};
};
template <class T1, class T2>
struct Struct<T1, T2, void, void, void> {
    T1 v1{};
    T2 v2{};
    // Defaulted equality compares the members in order, so it compiles for a given Struct only if
    // each member type has its own ==.
    bool operator==(const Struct&) const = default;
};
template <class T1, class T2, class T3>
struct Struct<T1, T2, T3, void, void> {
    T1 v1{};
    T2 v2{};
    T3 v3{};
    bool operator==(const Struct&) const = default;
};
template <class T1, class T2, class T3, class T4>
struct Struct<T1, T2, T3, T4, void> {
    T1 v1{};
    T2 v2{};
    T3 v3{};
    T4 v4{};
    bool operator==(const Struct&) const = default;
};

inline engine::GameObject* ObjectOf(engine::GameObject* o) {
    return o;
}
// Lets the searches start from a component as well as an object. A null component becomes a null
// object, which the searches already treat as nothing to look through.
inline engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? c->GetGameObject() : nullptr;
}
// A bare nullptr converts equally well to both pointer overloads, so without this exact match such
// a call would be ambiguous.
inline engine::GameObject* ObjectOf(std::nullptr_t) {
    return nullptr;
}

// An object's own components, then each child's subtree, in order.
template <class T, class F>
void WalkComponents(engine::GameObject* o, F&& f) {
    if (!o) return;
    // A parent's matches are reported before those of its children, so callers that take the first
    // hit depend on this order. No active check is made here, so inactive objects are visited too.
    for (T* t : o->GetComponents<T>()) f(t);
    // f is passed on as an lvalue, so one callable serves the whole walk and whatever it captured
    // or counted carries over from object to object.
    for (const auto& child : o->Children()) WalkComponents<T>(child.get(), f);
}
}  // namespace detail

// The in-house library's static utilities (distinct from the game's own Util).
class Util {
public:
    // ---- callback types
    using DelegateVoid0Param = Delegate<void(), struct DelegateVoid0ParamTag>;
    using DelegateVoidNoParam = Delegate<void(), struct DelegateVoidNoParamTag>;
    using DelegateVoidIntParam = Delegate<void(int)>;
    using DelegateVoidBoolParam = Delegate<void(bool)>;
    using DelegateVoidStringParam = Delegate<void(std::string)>;
    using DelegateBoolNoParam = Delegate<bool()>;
    using DelegateIEnumeratorNoParam = Delegate<Routine()>;
    template <class T>
    using DelegateVoid1Param = Delegate<void(T)>;
    template <class... T>
    using DelegateVoidParam = Delegate<void(T...)>;
    template <class R, class... T>
    using DelegateParam = Delegate<R(T...)>;

    // ---- tuples
    template <class... T>
    using Struct = detail::Struct<T...>;
    // The arguments are taken by value, so the element types are the decayed ones: a string
    // literal is stored as a const char pointer and not as a std::string.
    template <class... T>
    static Struct<T...> MakeTuple(T... t) {
        return Struct<T...>{std::move(t)...};
    }

    // A path split into its parts ("\\" read as "/").
    struct FileName {
        std::string FullPath, NameOnly, NameOnlyWithExt, PathOnly, ExtensionOnly;
        explicit FileName(std::string_view path);
        // The reference points into this object, so the text must be copied if the FileName is a
        // temporary or will be destroyed first.
        const std::string& ToString() const { return FullPath; }
    };

    // Only declared at this point; code that creates one or uses its members needs the full
    // definition in view.
    class WidgetBounds;

    // ---- packing (save record)
    // UTF-8 text -> zlib level 9 stream -> standard Base64 with padding.
    static std::string ZipString(std::string_view text);
    // The reverse, read as UTF-8 with broken bytes as U+FFFD; a text that does not unpack (or
    // would unpack to far more than a packed text can hold) is logged and returned unchanged.
    static std::string UnzipString(std::string_view packed);

    // ---- hierarchy searches (own components first, then each child in order)
    template <class T, class O>
    static std::vector<T*> FindAllInHierarchyRecuvely(O* subject,
                                                      std::vector<T*>* usethis = nullptr) {
        // Matches are appended to usethis when it is given, and it is not cleared first. The
        // return value is a separate copy of the whole list: if usethis holds a and the walk finds
        // b, both end up as a, b.
        std::vector<T*> local;
        std::vector<T*>& out = usethis ? *usethis : local;
        detail::WalkComponents<T>(detail::ObjectOf(subject), [&](T* t) { out.push_back(t); });
        return out;
    }
    // Collects the full list first and then tests it in walk order, so the cost is that of a
    // complete walk even when the first element matches. An empty condition accepts the first
    // component found, and condition is not called again after a hit.
    template <class T, class O>
    static T* FindInHierarchyRecuvely(O* subject, std::function<bool(T*)> condition = {}) {
        for (T* t : FindAllInHierarchyRecuvely<T>(subject)) {
            if (!condition || condition(t)) return t;
        }
        return nullptr;
    }
    // Despite the name, the subject's own components are included. As with
    // FindAllInHierarchyRecuvely, usethis is appended to and a copy is returned.
    template <class T, class O>
    static std::vector<T*> GetComponentsInChildrenRecusively(O* subject,
                                                             bool includeinactive = false,
                                                             std::vector<T*>* usethis = nullptr) {
        std::vector<T*> local;
        std::vector<T*>& out = usethis ? *usethis : local;
        // A lambda cannot refer to itself by name, so it receives itself as the first argument in
        // order to recurse.
        auto walk = [&](auto& self, engine::GameObject* o) -> void {
            if (!o) return;
            // The active test covers this object's components only, and the walk still goes on to
            // its children. An active child under an inactive parent is therefore reported even
            // when includeinactive is false.
            if (includeinactive || o->ActiveSelf()) {
                for (T* t : o->GetComponents<T>()) out.push_back(t);
            }
            for (const auto& child : o->Children()) self(self, child.get());
        };
        walk(walk, detail::ObjectOf(subject));
        return out;
    }
    // Unlike the list version, this leaves out the subject's own components and looks only below
    // it. Children are tried in order, and each child's whole subtree is searched before the next
    // child, so a deep match under the first child beats a shallow one under the second.
    template <class T, class O>
    static T* GetComponentInChildrenRecusively(O* subject, bool includeinactive = false) {
        engine::GameObject* o = detail::ObjectOf(subject);
        if (!o) return nullptr;
        for (const auto& child : o->Children()) {
            std::vector<T*> found =
                GetComponentsInChildrenRecusively<T>(child.get(), includeinactive);
            if (!found.empty()) return found.front();
        }
        return nullptr;
    }
    // The search starts at the subject itself, so a T on the subject is returned before that of
    // any ancestor. Null means that neither the subject nor anything up to the root has one.
    template <class T, class O>
    static T* GetNearestParent(O* subject) {
        for (engine::GameObject* o = detail::ObjectOf(subject); o; o = o->Parent()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T, class O>
    static T* GetNearestParentExceptBySelf(O* subject) {
        engine::GameObject* o = detail::ObjectOf(subject);
        // The null test must come first because Parent() is called on the object. At a root the
        // parent is null, and GetNearestParent then returns null without entering its loop.
        return o ? GetNearestParent<T>(o->Parent()) : nullptr;
    }
    // "P.C." for C under P when P carries a T; the whole path when no ancestor has one.
    template <class T, class O>
    static std::string GetHierarchyNameUntil(O* subject) {
        engine::GameObject* o = detail::ObjectOf(subject);
        // This result has no trailing dot, unlike a real path, which ends in one.
        if (!o) return "null";
        std::vector<engine::GameObject*> chain;
        // The chain is gathered from the subject upwards and includes the object that carries T,
        // which is why it is read in reverse below. If the subject itself carries T, the result is
        // just its own name and a dot.
        for (engine::GameObject* p = o; p; p = p->Parent()) {
            chain.push_back(p);
            if (p->GetComponent<T>()) break;
        }
        std::string s;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) s += (*it)->Name() + ".";
        return s;
    }
    template <class T>
    static std::vector<T*> FindAllInCurrentScene();

    // ---- placement
    static void Put2DOnly(engine::GameObject* subject, engine::GameObject* target,
                          Space space = Space::World);
    static void Put2DOnly(engine::GameObject* subject, engine::Vector3 position,
                          Space space = Space::World);
    static void Put2DOnlyUsingTransform(engine::Transform* subject, engine::Transform* target,
                                        Space space = Space::World);
    static void Put2DOnlyUsingTransform(engine::Transform* subject, engine::Vector3 position,
                                        Space space = Space::World);
    static engine::Vector3 TransformScreenPositionToNormalizedPosition(engine::Vector2 screen);

    // ---- random numbers
    static std::mt19937& intRandomizer();
    // RandomGet uses the result directly as an index, so it must stay within min and max, with
    // both ends possible.
    static int GetRandomNumberIntInclusive(int min, int max);
    static float GetRandomNumberFloatInclusive(float min, float max);
    static float Random_n1Top1_Inclusive();
    template <class T>
    static std::optional<T> RandomGet(const std::vector<T>& array) {
        // An empty list has no valid index, and size() - 1 would give an upper bound of -1 after
        // the cast.
        if (array.empty()) return std::nullopt;
        // With one element there is nothing to choose, so no random number is requested.
        if (array.size() == 1) return array.front();
        // The upper bound is the last valid index: three elements ask for a number from 0 to 2.
        // The caller receives a copy of the element.
        return array[size_t(GetRandomNumberIntInclusive(0, int(array.size()) - 1))];
    }

    // ---- text, time, colour
    static std::string TimeSpanToReadableText(std::chrono::seconds span);
    static std::string DatetimeToTimestamp(engine::SystemTime time);
    // The game's one date-time text: DatetimeToTimestamp writes it, DateTimeFromTimestamp reads
    // it back (the earliest time when it cannot be read); TryDateTimeFromTimestamp says "cannot"
    // instead, for timers that restart rather than run from the earliest time.
    static engine::SystemTime DateTimeFromTimestamp(std::string_view text);
    static std::optional<engine::SystemTime> TryDateTimeFromTimestamp(std::string_view text);
    static std::string DateTimeToEnglish(std::string text);
    static bool IsDaySame(engine::SystemTime now, engine::SystemTime last);
    static engine::SystemTime MinDateTime();
    template <class T, class Conv>
    static std::string MergeListToString(const std::vector<T>& list, Conv converter,
                                         std::string_view delimeter,
                                         std::string* usethis = nullptr) {
        std::string local;
        std::string& out = usethis ? *usethis : local;
        // A flag is used instead of testing whether out is empty, because usethis may already hold
        // text and a converter may return an empty string. With "x" in usethis, elements 1 and 2
        // and a comma, the result is "x1,2": no delimiter is put before the first element.
        bool first = true;
        for (const auto& e : list) {
            if (!first) out += delimeter;
            first = false;
            out += converter(e);
        }
        return out;
    }
    template <class T>
    static std::string MergeListToString(const std::vector<T>& list, std::string_view delimeter,
                                         std::string* usethis = nullptr);
    static std::string ToString(engine::Vector2 v);
    static std::string ToString(engine::Vector3 v);
    static std::string ToString(Vector4 v);
    static int HexToInt(char c);
    static engine::Color RGBColorFromString(std::string_view text);
    // Throws std::invalid_argument for a text shorter than eight characters.
    static engine::Color RGBAColorFromString(std::string_view text);
    static std::string ColorToTag(engine::Color c);
    static engine::Color ScoreColor(int number, bool inverted = false);
    // The system clipboard when the backend provides one, else a text kept in the process.
    static std::string ClipBoard();
    static void SetClipBoard(std::string text);
    static void UseClipboard(std::function<std::string()> read,
                             std::function<void(const std::string&)> write);

    // ---- UI widget subtrees
    using TypeList = std::vector<std::type_index>;
    static int GetMaxDepthRecursively(engine::GameObject* o, const TypeList& except_type = {});
    static int GetMinDepthRecursively(engine::GameObject* o, const TypeList& except_type = {});
    static int GetDepthRange(engine::GameObject* o, const TypeList& except_type = {});
    static void AddDepthRecursively(engine::GameObject* o, int amount,
                                    const TypeList& except_type = {});
    static void SetMindepthRecursively(engine::GameObject* o, int d,
                                       const TypeList& except_type = {});
    static void SetMaxdepthRecursively(engine::GameObject* o, int d,
                                       const TypeList& except_type = {});
    static Struct<int, int> GetMinMaxDepthRecursively_OnlyPanel(engine::GameObject* o);
    static void AddDepthRecusively_OnlyPanel(engine::GameObject* o, int amount);
    static void ChangeColorRecursive(engine::GameObject* o, engine::Color colour);
    static void ChangeAlphaRecursive(engine::GameObject* o, float alpha);
    static void ChangeAlphaRecursive(engine::Component* c, float alpha);
    static void ChangeAlphaRecursive(const std::vector<ui::UIWidget*>& widgets, float alpha);
    // Another name for ChangeAlphaRecursive, so any change to that function shows here as well.
    static void SetAlphaRecursive(engine::GameObject* o, float alpha) {
        ChangeAlphaRecursive(o, alpha);
    }
    static void SetAlphaRecursive(const std::vector<ui::UIWidget*>& w, float alpha) {
        ChangeAlphaRecursive(w, alpha);
    }
    static void AddAlphaRecursive(engine::GameObject* o, float value);
    static void AddAlphaRecursive(const std::vector<ui::UIWidget*>& widgets, float value);
    static engine::Color GetSpriteAverageColor(const ui::UISprite* sprite);

    // ---- resumable task bodies (one step per frame)
    static Routine AlphaTweenCoroutineRecursively(engine::GameObject* o, float begin, float end,
                                                  float time,
                                                  int graphForm_0normal_1Accel_2Frict = 0);
    static Routine ColorTweenCoroutineRecursively(engine::GameObject* o, engine::Color begin,
                                                  engine::Color end, float time);
    // By the parameter names, the curve codes are not shared: 1 is frict and 2 is accel here,
    // while AlphaTweenCoroutineRecursively has them the other way round. The argument order
    // differs too, with time before the target here and after it in ScaleLocalTo.
    static Routine MoveToLocalPosition(engine::Transform* t, float time, engine::Vector3 target,
                                       int graph_0normal_1frict_2accel = 0);
    static Routine ScaleLocalTo(engine::GameObject* o, engine::Vector3 toScale, float time,
                                int curve_0normal_1sin_2oneminuscos = 0, bool ignore = false);

    // ---- lists, dictionaries and values
    template <class... A>
    static std::map<std::string, std::any> VDict(A&&... args);
    static std::vector<int> MakeIntList(int min, int max);
    // Unwraps both operands with Value() and builds a new P from the sum, so neither operand
    // changes. P must be constructible from the type that the addition yields.
    template <class P>
    static P AddSec(const P& a, const P& b) {
        return P(a.Value() + b.Value());
    }
    // The raw difference goes to the constructor of P with no lower limit applied here, so signed
    // values 2 and 5 pass on -3.
    template <class P>
    static P SubSec(const P& a, const P& b) {
        return P(a.Value() - b.Value());
    }
    // A zero or negative count runs nothing. The same func object is called each time, so state it
    // keeps carries over between runs.
    template <class F>
    static void VRunWithCount(int count, F&& func) {
        for (int i = 0; i < count; ++i) func();
    }
    // det is called once with both values, and true selects the first. With a less-than test, 3
    // and 5 give 3. Both values are already evaluated by the time of the call, so this does not
    // skip work as a conditional expression would.
    template <class T, class D>
    static T SelectIfOrElse(D det, T t1, T t2) {
        return det(t1, t2) ? t1 : t2;
    }
    // Among equal keys the first wins (ArgMax with 64-bit keys: the last, as it always has).
    template <class T, class K>
    static std::optional<T> ArgMax(K key, const std::vector<T>& array) {
        if (array.empty()) return std::nullopt;
        size_t best = 0;
        // The key of the first element seeds the comparison, so the loop starts at 1 and key runs
        // once per element.
        auto bestKey = key(array[0]);
        for (size_t i = 1; i < array.size(); ++i) {
            auto k = key(array[i]);
            // The branch is chosen at compile time from the exact key type: long and long long
            // only, so long takes it even on platforms where it is 32 bits wide, and unsigned
            // types do not. For keys 4, 9, 9 this branch ends at index 2 and the other at index 1.
            if constexpr (std::is_same_v<decltype(k), long> ||
                          std::is_same_v<decltype(k), long long>) {
                if (k >= bestKey) best = i, bestKey = k;
            } else {
                if (k > bestKey) best = i, bestKey = k;
            }
        }
        return array[best];
    }
    template <class T, class K>
    static std::optional<T> ArgMin(K key, const std::vector<T>& array) {
        if (array.empty()) return std::nullopt;
        size_t best = 0;
        auto bestKey = key(array[0]);
        for (size_t i = 1; i < array.size(); ++i) {
            auto k = key(array[i]);
            // The strict comparison keeps the first of equal keys for every key type, with no
            // exception for long as in ArgMax: keys 7, 3, 3 give index 1.
            if (k < bestKey) best = i, bestKey = k;
        }
        return array[best];
    }
    // Runs d at once and returns its result by value, which allows several statements where one
    // expression is expected, such as an initialiser. A reference returned by d is copied because
    // the return type is plain auto.
    template <class F>
    static auto Closure(F&& d) {
        return d();
    }
    // Besides plain ints, this overload takes calls with mixed arithmetic types, for which the
    // template cannot deduce a single T. Min(5, 3.7) therefore converts 3.7 to 3 and returns 3;
    // naming the type, as in Min<double>, avoids the conversion.
    static int Min(int a, int b) { return b < a ? b : a; }
    template <class T>
    static T Min(T a, T b) {
        return b < a ? b : a;
    }
    // There is no int overload beside this one, so both arguments must have the same type or T
    // must be named. On a tie b is returned, whereas Min returns a, which matters only for types
    // whose equal values can still differ.
    template <class T>
    static T Max(T a, T b) {
        return a > b ? a : b;
    }
    // Copies the first list and then appends the others from left to right, so order and
    // duplicates are kept: {1}, {2, 3} and {4} give {1, 2, 3, 4}. The later arguments may be any
    // containers with begin and end whose elements convert to T.
    template <class T, class... L>
    static std::vector<T> MergeList(const std::vector<T>& first, const L&... rest) {
        std::vector<T> out = first;
        (out.insert(out.end(), rest.begin(), rest.end()), ...);
        return out;
    }
    // The copy is exactly as deep as the copy constructor of C. For a vector of raw pointers, the
    // clone points at the same objects.
    template <class C>
    static C Clone(const C& c) {
        return c;
    }
    // Order and length count, so {1, 2} and {2, 1} are not equal.
    template <class T>
    static bool Equals(const std::vector<T>& a, const std::vector<T>& b) {
        return a == b;
    }
    template <class T>
    static std::vector<T> AddList_NoChangeOriginal(const std::vector<T>& a,
                                                   const std::vector<T>& b) {
        return MergeList(a, b);
    }
    template <class T>
    static std::vector<T>& AddList_WriteResultToMe(std::vector<T>& me, const std::vector<T>& b) {
        std::vector<T> copy = b;  // b may be me
        // Inserting a vector's own range into itself is not allowed, since growing it can
        // invalidate the source iterators. With the copy, passing {1, 2} as both arguments gives
        // {1, 2, 1, 2}.
        me.insert(me.end(), copy.begin(), copy.end());
        return me;
    }
    // Drops every element that also occurs in sub and keeps the rest in order: {1, 2, 2, 3}
    // without {2} is {1, 3}. T needs only ==, at the price of a linear search through sub for each
    // element.
    template <class T>
    static std::vector<T> SubtractList_NoChangeOriginal(const std::vector<T>& from,
                                                        const std::vector<T>& sub) {
        std::vector<T> out;
        for (const auto& e : from) {
            if (std::find(sub.begin(), sub.end(), e) == sub.end()) out.push_back(e);
        }
        return out;
    }
    // Removes every element equal to item, not just the first.
    template <class T>
    static std::vector<T> SubtractList_NoChangeOriginal(const std::vector<T>& from, const T& item) {
        std::vector<T> out;
        for (const auto& e : from) {
            if (!(e == item)) out.push_back(e);
        }
        return out;
    }
    template <class T>
    static std::vector<T> SubtractClone(const std::vector<T>& from, const std::vector<T>& sub) {
        return SubtractList_NoChangeOriginal(from, sub);
    }
    template <class T>
    static std::vector<T>& SubtractList_WriteResultToMe(std::vector<T>& from,
                                                        const std::vector<T>& list) {
        // list may be the same vector as from, and erase_if moves elements while the predicate is
        // still reading. The copy keeps the lookup stable, so subtracting a list from itself
        // leaves it empty.
        std::vector<T> copy = list;
        std::erase_if(
            from, [&](const T& e) { return std::find(copy.begin(), copy.end(), e) != copy.end(); });
        return from;
    }
    template <class T>
    static std::vector<T>& SubtractList_WriteResultToMe(std::vector<T>& from, const T& item) {
        // Only the first equal element is erased, unlike the copying overload for a single item:
        // {1, 2, 1} without 1 becomes {2, 1} here and {2} there. If nothing matches, the list
        // stays as it was.
        auto it = std::find(from.begin(), from.end(), item);
        if (it != from.end()) from.erase(it);
        return from;
    }
    template <class T>
    static void SubtractToOriginal(std::vector<T>& from, const std::vector<T>& sub) {
        SubtractList_WriteResultToMe(from, sub);
    }
    template <class T>
    static std::optional<T> Convert(std::string_view text);
    // Returns true only if there was an object to release, so a second call on the same pointer
    // does nothing and returns false.
    template <class T>
    static bool DisposeAndNull(std::unique_ptr<T>& d) {
        if (!d) return false;
        // The check is made at compile time, so types without a Dispose method are accepted too.
        // Dispose must run before reset, while the object still exists; if it throws, d still owns
        // the object.
        if constexpr (requires { d->Dispose(); }) d->Dispose();
        d.reset();
        return true;
    }
    static std::vector<std::filesystem::path>& FindFilesRecursively(
        const std::filesystem::path& dir, std::vector<std::filesystem::path>& usethis);
    static std::vector<std::filesystem::path>& FindSubDirectioriesRecursively(
        const std::filesystem::path& dir, std::vector<std::filesystem::path>& usethis);
    static std::vector<std::string>& GetAllFilePath(const std::filesystem::path& root,
                                                    std::string_view extension,
                                                    std::vector<std::string>& result);
    static std::string MakeValidPathName(std::string_view full_path);
    // "ns.Outer.Name<ns.Arg,int>": the type's full name, nested and namespace parts joined by ".".
    static std::string GetFriendlyFullTypeName(const std::type_info& type);
    // The types registered with RegisterSubClass<T, Derived>() (C++ keeps no list of loaded types).
    template <class T>
    static std::vector<std::type_index> FindSubClassesOf() {
        // find is used instead of the index operator so that asking about an unknown type does not
        // add an empty entry. The caller gets a copy, which later registrations do not change.
        auto it = SubClassRegistry().find(std::type_index(typeid(T)));
        return it == SubClassRegistry().end() ? std::vector<std::type_index>{} : it->second;
    }
    // Derived is entered under T alone and not under T's own bases, so a class to be found through
    // two bases must be registered once for each.
    template <class T, class Derived>
    static void RegisterSubClass() {
        static_assert(std::is_base_of_v<T, Derived>);
        auto& list = SubClassRegistry()[std::type_index(typeid(T))];
        // Registering the same pair again leaves one entry, so repeated calls do no harm and
        // FindSubClassesOf lists types in the order of their first registration.
        if (std::find(list.begin(), list.end(), std::type_index(typeid(Derived))) == list.end())
            list.emplace_back(typeid(Derived));
    }

private:
    // Every call must return the same map: RegisterSubClass writes through this reference, and
    // FindSubClassesOf compares an iterator from one call with the end() of another.
    static std::map<std::type_index, std::vector<std::type_index>>& SubClassRegistry();
};

}  // namespace Vesk

#include "runtime/UtilDetail.h"
