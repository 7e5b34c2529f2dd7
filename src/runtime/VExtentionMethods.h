/*
 * Supplies null-aware branching, number and text conversion, container work, scene access and task
 * starting as small templates. Three pieces in detail carry much of it: IsSomething decides what
 * the null helpers treat as present, ConvertOr turns mixed inputs into a number for ToInt and its
 * siblings, and ObjectOf lets scene helpers accept an object or a component. Container helpers
 * taking a non-const reference may change the caller's list or map, while those taking it const
 * just read it. Many functions return their subject so that calls can be chained.
 */
#pragma once
#include <algorithm>
#include <any>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "runtime/Boxer.h"
#include "runtime/CoroutineClass.h"
#include "runtime/Util.h"
#include "runtime/ValueText.h"
#include "runtime/scCoroutine.h"

namespace ui {
class UITweener;
}

// Free functions that read as methods of their first argument:
//   using namespace Vesk::VExtentionMethods;
//   auto task = VPlay(MyRoutine());
//   int n = ToInt(text, -1);
//   auto evens = VWhere(list, [](int v) { return v % 2 == 0; });
// "Nothing" is a null pointer, an empty shared pointer or an empty optional.
namespace Vesk::VExtentionMethods {

namespace detail {
// Accepts raw pointers, nullptr and types that both convert to bool and can be dereferenced, such
// as shared pointers and optionals. Asking for both keeps plain numbers and bool out, since they
// have no *t.
template <class T>
concept Nullable = std::is_pointer_v<std::decay_t<T>> || std::is_null_pointer_v<std::decay_t<T>> ||
    requires(const std::decay_t<T>& t) {
    { static_cast<bool>(t) } -> std::same_as<bool>;
    *t;
};
// Types outside Nullable always count as something, so 0, false and an empty string are all
// present. The choice is made at compile time and costs nothing for such types.
template <class T>
bool IsSomething(const T& v) {
    if constexpr (std::is_null_pointer_v<std::decay_t<T>>) {
        return false;
    } else if constexpr (Nullable<T>) {
        return static_cast<bool>(v);
    } else {
        return true;
    }
}
inline engine::GameObject* ObjectOf(engine::GameObject* o) {
    return o;
}
// Together with the overload above, this lets one template serve both kinds of subject. A null
// component becomes a null object, so callers need a single null test.
inline engine::GameObject* ObjectOf(const engine::Component* c) {
    return c ? c->GetGameObject() : nullptr;
}

// Whole numbers round to the nearest, halves to even; out of range gives no value.
template <class I, class V>
std::optional<I> RoundToWhole(V v) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, unlike a cast, which would cut
    // 3.5 down to 3.
    const double d = std::nearbyint(double(v));
    // NaN fails both comparisons, and the negation turns that into no value, so NaN never reaches
    // the cast.
    if (!(d >= double(std::numeric_limits<I>::min()) && d <= double(std::numeric_limits<I>::max())))
        return {};
    return I(d);
}
// Picks a conversion at compile time from the type of the value. Two kinds of failure differ:
// nothing (nullptr, an empty any, an empty optional) gives N{}, while a value that cannot be
// converted gives default_value. ToInt(nullptr, 7) is 0, but ToInt("abc", 7) is 7. The order of
// the branches matters, because some types fit more than one.
template <class N, class V>
N ConvertOr(const V& value, N default_value) {
    using D = std::decay_t<V>;
    if constexpr (std::is_null_pointer_v<D>) {
        return N{};
    } else if constexpr (std::is_same_v<D, bool>) {
        // Handled before the arithmetic branch because bool is an arithmetic type too, and
        // std::in_range does not accept it.
        return N(value ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<D>) {
        if constexpr (std::is_integral_v<N>) {
            if constexpr (std::is_integral_v<D>) {
                // std::in_range compares true values even across signed and unsigned types, so -1
                // sent to an unsigned type gives the default instead of a huge number.
                if (std::in_range<N>(value)) return N(value);
                return default_value;
            } else {
                return RoundToWhole<N>(value).value_or(default_value);
            }
        } else {
            return N(value);
        }
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        // Text is tested before Nullable because const char* is also a pointer; the later branch
        // would dereference it and convert its first character.
        return Util::Convert<N>(std::string_view(value)).value_or(default_value);
    } else if constexpr (std::is_same_v<D, std::any>) {
        // An any can be read only as the exact type it holds, so the likely types are tried in
        // turn and each is sent back through this function. A stored type that is not listed, such
        // as short, ends at the default.
        if (!value.has_value()) return N{};
        if (auto p = std::any_cast<int>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<long long>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<long>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<double>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<float>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<bool>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<std::string>(&value)) return ConvertOr<N>(*p, default_value);
        if (auto p = std::any_cast<const char*>(&value))
            return ConvertOr<N>(std::string_view(*p), default_value);
        return default_value;
    } else if constexpr (Nullable<D>) {
        // Unwraps one level and converts what is inside, so an optional holding the text "12" is
        // parsed as text. An inner value that fails gives the default, an empty wrapper gives
        // zero.
        return value ? ConvertOr<N>(*value, default_value) : N{};
    } else {
        return default_value;
    }
}
}  // namespace detail

// ---------------------------------------------------------------- tasks

inline CoroutineClassPtr VPlay(Routine body) {
    return scCoroutine::Instance()->Begin(std::move(body), 0);
}
CoroutineClassPtr VPlayDangled(Routine body, engine::GameObject* owner, WhenDangledNotAcitve how);
CoroutineClassPtr VPlayDangled(Routine body, engine::Component* owner, WhenDangledNotAcitve how);
// Each frame, while the component is enabled and its object active, calls update with it.
template <class C, class F>
CoroutineClassPtr AddAdditionalUpdate(C* component, F update) {
    // The lambda has no captures on purpose. Its parameters are copied into the coroutine, whereas
    // captures would live in the lambda object, which is gone once this function returns.
    auto body = [](engine::Ref<C> c, F f) -> Routine {
        for (;;) {
            // The reference is resolved again on each step, so a destroyed component is skipped.
            // The loop has no end of its own and runs until the task is stopped from outside.
            if (C* live = c.Get()) f(live);
            co_yield nullptr;
        }
    };
    return VPlayDangled(body(engine::Ref<C>(component), std::move(update)), component,
                        WhenDangledNotAcitve::Pause);
}

// ---------------------------------------------------------------- conversions

template <class V>
int ToInt(const V& value, int default_value = 0) {
    return detail::ConvertOr<int>(value, default_value);
}
template <class V>
float ToFloat(const V& value, float default_value = 0) {
    return detail::ConvertOr<float>(value, default_value);
}
template <class V>
double ToDouble(const V& value, double default_value = 0) {
    return detail::ConvertOr<double>(value, default_value);
}
template <class V>
int64_t ToInt64(const V& value, int64_t default_value = 0) {
    return detail::ConvertOr<int64_t>(value, default_value);
}
template <class V>
std::string ToStringSmart(const V& value) {
    // An any needs its own path, because its content is known only at run time, while TextOf is
    // chosen by the static type.
    if constexpr (std::is_same_v<std::decay_t<V>, std::any>) {
        return Vesk::detail::AnyText(value);
    } else {
        return Vesk::detail::TextOf(value);
    }
}

// ---------------------------------------------------------------- null and branch shortcuts

template <class T>
bool IsNull(const T& v) {
    return !detail::IsSomething(v);
}
template <class T>
bool IsNotNull(const T& v) {
    return detail::IsSomething(v);
}
// Returns the condition itself, so the result can be handed on to Else or ElseIf.
template <class F>
bool IfTrue(bool b, F&& action) {
    if (b) action();
    return b;
}
// Returns the negated condition, which tells whether the action ran. Else runs in the same case
// but returns b unchanged, so the two are not interchangeable inside a chain.
template <class F>
bool IfFalse(bool b, F&& action) {
    if (!b) action();
    return !b;
}
template <class F>
bool Else(bool b, F&& action) {
    if (!b) action();
    return b;
}
// The condition is not evaluated when b is true. The result is true only if this action ran, so it
// is false both when b was already true and when the condition failed.
template <class C, class F>
bool ElseIf(bool b, C&& condition, F&& action) {
    if (!b && condition()) {
        action();
        return true;
    }
    return false;
}
// The result refers to the argument itself. A temporary passed in lives until the end of the full
// expression, so copy the result if it is needed later.
template <class T, class F>
const T& IfNotNull(const T& value, F&& action) {
    if (detail::IsSomething(value)) action(value);
    return value;
}
template <class T, class F>
const T& IfNull(const T& value, F&& action) {
    if (!detail::IsSomething(value)) action();
    return value;
}
template <class T, class... F>
const T& VRunIfNotNull(const T& source, F&&... actions) {
    if (detail::IsSomething(source)) {
        auto run = [&](auto& a) {
            // An action that accepts the value receives it; otherwise it is called without
            // arguments. One call can mix both kinds, and they run from left to right.
            if constexpr (std::is_invocable_v<decltype(a), const T&>) {
                a(source);
            } else {
                a();
            }
        };
        (run(actions), ...);
    }
    return source;
}
// Returns whether the action ran, unlike IfNull, which returns the value for chaining.
template <class T, class F>
bool VRunIfNull(const T& value, F&& action) {
    if (detail::IsSomething(value)) return false;
    action();
    return true;
}
template <class T, class F, class G>
const T& VRunIfNotNullOrElse(const T& value, F&& f, G&& g) {
    if (detail::IsSomething(value)) {
        f(value);
    } else {
        g();
    }
    return value;
}
// R is the getter's result without its reference, so the caller gets a copy. The getter is not
// called on nothing, but default_value is built beforehand either way; use GetIfNotNullOrElse when
// the fallback is costly.
template <class T, class G, class R = std::decay_t<std::invoke_result_t<G, const T&>>>
R GetSmart(const T& value, G&& getter, R default_value = R{}) {
    return detail::IsSomething(value) ? R(getter(value)) : default_value;
}
template <class T, class F, class R = std::decay_t<std::invoke_result_t<F, const T&>>>
R GetIfNotNull(const T& value, F&& f) {
    return detail::IsSomething(value) ? R(f(value)) : R{};
}
template <class T, class F, class G>
auto GetIfNotNullOrElse(const T& value, F&& f, G&& g) {
    return detail::IsSomething(value) ? f(value) : g();
}
// Makes no null test: the condition and both functions receive the value as it is, so a pointer
// that may be null must be handled by the condition.
template <class T, class C, class F, class G>
auto GetIfOrElse(const T& value, C&& condition, F&& f, G&& g) {
    return condition(value) ? f(value) : g(value);
}
template <class T, class C, class F>
const T& DoIf(const T& value, C&& condition, F&& f) {
    if (condition(value)) f(value);
    return value;
}
template <class T, class C, class F, class G>
const T& DoIf(const T& value, C&& condition, F&& f, G&& g) {
    condition(value) ? f(value) : g(value);
    return value;
}
// Leaves the input alone and returns a new T. The result of f is converted to T, so a function
// giving 2.7 for an int yields 2.
template <class T, class C, class F>
T ChangeIf(const T& value, C&& condition, F&& f) {
    return condition(value) ? T(f(value)) : value;
}
template <class T, class C, class F, class G>
T ChangeIf(const T& value, C&& condition, F&& f, G&& g) {
    return condition(value) ? T(f(value)) : T(g(value));
}
// The constraint matters for maps. A two-parameter action cannot be called with the map alone, so
// this form drops out and the key and value overload further down is chosen.
template <class T, class... F>
T& VRun(T& value, F&&... actions) requires(std::is_invocable_v<F, T&>&&...) {
    (actions(value), ...);
    return value;
}
template <class T, class P, class F>
T& VRunIf(T& value, P&& predicate, F&& f) {
    if (predicate(value)) f(value);
    return value;
}
template <class T, class P, class F, class G>
T& VRunIf(T& value, P&& predicate, F&& f, G&& g) {
    predicate(value) ? f(value) : g(value);
    return value;
}
template <class T, class... F>
T& VInit(T& value, F&&... actions) {
    (actions(value), ...);
    return value;
}
// The callback must be testable as a bool. An empty std::function is skipped, where calling it
// would throw.
template <class D>
void RunIfNotNull(const D& callback) {
    if (callback) callback();
}
// Returns the value unchanged (reading it is enough to make a single instance exist).
template <class T>
T&& nop(T&& value) {
    return std::forward<T>(value);
}

// ---------------------------------------------------------------- sequences

template <class C, class F>
C& VRunEach(C& sequence, F&& action) {
    for (auto& e : sequence) action(e);
    return sequence;
}
template <class C, class F>
const C& VRunEach(const C& sequence, F&& action) {
    for (const auto& e : sequence) action(e);
    return sequence;
}
template <class C, class F>
C& VInitForEach(C& sequence, F&& action) {
    for (auto& e : sequence) action(e);
    return sequence;
}
// The value can be changed through v, but the key is const because the map's order depends on it.
template <class K, class V, class Cmp, class A, class F>
std::map<K, V, Cmp, A>& VRun(std::map<K, V, Cmp, A>& dictionary, F&& action) {
    for (auto& [k, v] : dictionary) action(k, v);
    return dictionary;
}
template <class C, class F>
C& VRunEachIndexed(C& list, F&& action) {
    int i = 0;
    for (auto& e : list) action(i++, e);
    return list;
}
// The first element is recognised by value, not by position: in {1, 2, 1} both 1s go to first.
template <class C, class F, class G>
C& VRunEachWithFirst(C& sequence, F&& first, G&& normal) {
    if (sequence.empty()) return sequence;
    // A copy is kept so that an action changing the first element does not alter what later
    // elements are compared with.
    auto head = *sequence.begin();
    for (auto& e : sequence) (e == head) ? first(e) : normal(e);
    return sequence;
}
template <class C, class F, class G>
C& VRunEachWithLast(C& sequence, F&& normal, G&& last) {
    if (sequence.empty()) return sequence;
    // Compared by value in the same way, so earlier elements equal to the last one also go to
    // last. std::prev needs a sequence that can be walked backwards, which rules out forward-only
    // lists.
    auto tail = *std::prev(sequence.end());
    for (auto& e : sequence) (e == tail) ? last(e) : normal(e);
    return sequence;
}
template <class T, class S>
std::vector<T>& Add(std::vector<T>& list, const S& sequence) {
    std::vector<T> copy(sequence.begin(), sequence.end());  // the sequence may be the list
    list.insert(list.end(), copy.begin(), copy.end());
    return list;
}
template <class T, size_t N>
std::vector<T> ToList(const std::array<T, N>& array) {
    return {array.begin(), array.end()};
}
template <class T>
std::vector<T> ToList(const std::vector<T>& array) {
    return array;
}
// Returns a copy of the first match. When IsSucceeded is given it is set on both outcomes, so a
// result from an earlier call cannot linger in it.
template <class S, class P>
auto VFind(const S& sequence, P&& predicate, Boxer<bool>* IsSucceeded = nullptr)
    -> std::optional<std::decay_t<decltype(*std::begin(sequence))>> {
    for (const auto& e : sequence) {
        if (predicate(e)) {
            if (IsSucceeded) IsSucceeded->Set(true);
            return e;
        }
    }
    if (IsSucceeded) IsSucceeded->Set(false);
    return std::nullopt;
}
template <class T>
std::vector<T>& AddIfNotContains(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    return list;
}
template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
}
inline bool IsNullOrEmpty(const std::string* text) {
    return !text || text->empty();
}
inline bool IsNullOrEmpty(std::string_view text) {
    return text.empty();
}
template <class T>
std::vector<T> MakeList(T item) {
    return {std::move(item)};
}
// The item is taken by value, so an element of the same list can be added even when the list has
// to reallocate.
template <class T>
std::vector<T>& VAdd(std::vector<T>& list, T item) {
    list.push_back(std::move(item));
    return list;
}
template <class T>
const T& AddToThisList(const T& item, std::vector<T>& list) {
    list.push_back(item);
    return item;
}
template <class T, class S>
std::vector<T>& VAddRange(std::vector<T>& list, const S& sequence) {
    return Add(list, sequence);
}
template <class T>
std::vector<T>& VAddValues(std::vector<T>& list, const T& value, int amount) {
    for (int i = 0; i < amount; ++i) list.push_back(value);
    return list;
}
// Grows the list to the given length and never shortens it: {1, 2} padded to 4 with 0 becomes {1,
// 2, 0, 0}, and a longer list stays as it is.
template <class T>
std::vector<T>& VPaddingUpTo(std::vector<T>& list, int amount, const T& value = T{}) {
    while (int(list.size()) < amount) list.push_back(value);
    return list;
}
// The maker is called once for each added element, so padding with pointers can give separate
// objects instead of copies of one.
template <class T, class M>
requires std::is_invocable_r_v<T, M> std::vector<T>
&VPaddingUpTo(std::vector<T>& list, int amount, M maker) {
    while (int(list.size()) < amount) list.push_back(maker());
    return list;
}
template <class T>
std::vector<T>& VRemoveAt(std::vector<T>& list, int index) {
    // An index outside the list, negative ones included, leaves it unchanged. Later elements move
    // down by one, so indices held by the caller shift.
    if (index >= 0 && index < int(list.size())) list.erase(list.begin() + index);
    return list;
}
template <class T>
std::vector<T>& VTrySafeRemoveAt(std::vector<T>& list, int index) {
    return VRemoveAt(list, index);
}
template <class T>
std::vector<T>& VRemoveFromList(std::vector<T>& list, const std::vector<T>& removeList) {
    // Passing a list as its own removal list would erase from the vector being looped over, so the
    // result, an empty list, is set directly.
    if (&list == &removeList) {
        list.clear();
        return list;
    }
    // Each entry removes at most one equal element: {1, 1, 2} with {1} removed leaves {1, 2}.
    for (const auto& r : removeList) {
        auto it = std::find(list.begin(), list.end(), r);
        if (it != list.end()) list.erase(it);
    }
    return list;
}
template <class T, class P>
bool FindFirstAndRemove(std::vector<T>& list, P&& predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
template <class T, class P>
std::optional<T> VFindAndPop_KeepOrder(std::vector<T>& list, P&& predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    if (it == list.end()) return std::nullopt;
    // The element is moved out before the erase, which would otherwise overwrite or destroy it.
    T found = std::move(*it);
    list.erase(it);
    return found;
}
template <class T, class P>
std::vector<T> VFindAndPopAll_KeepOrder(std::vector<T>& list, P&& predicate) {
    std::vector<T> out, rest;
    // Each element is tested once and then moved to exactly one side, and both sides keep their
    // order. Taking the even numbers from {1, 2, 3, 4} returns {2, 4} and leaves {1, 3} in the
    // list.
    for (auto& e : list) (predicate(e) ? out : rest).push_back(std::move(e));
    list = std::move(rest);
    return out;
}
template <class T, class P>
std::vector<T> VFindAndRemoveAll(std::vector<T>& list, P&& predicate) {
    return VFindAndPopAll_KeepOrder(list, predicate);
}
template <class T, class P>
std::vector<T> VFindAll(const std::vector<T>& list, P&& predicate) {
    std::vector<T> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), predicate);
    return out;
}
template <class T, class P>
std::vector<T> VFilter(const std::vector<T>& list, P&& predicate) {
    return VFindAll(list, predicate);
}
template <class T, class P>
std::vector<T> VWhere(const std::vector<T>& list, P&& predicate) {
    return VFindAll(list, predicate);
}
template <class T, class P, class F>
auto VFilterMap(const std::vector<T>& list, P&& predicate, F&& f) {
    std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> out;
    for (const auto& e : list) {
        // The converter runs only on accepted elements, so it may rely on what the predicate has
        // checked.
        if (predicate(e)) out.push_back(f(e));
    }
    return out;
}
template <class T, class P, class F>
auto VFilterMultiMap(const std::vector<T>& list, P&& predicate, F&& f) {
    std::vector<typename std::decay_t<std::invoke_result_t<F, const T&>>::value_type> out;
    for (const auto& e : list) {
        if (!predicate(e)) continue;
        for (auto& v : f(e)) out.push_back(v);
    }
    return out;
}
namespace detail {
// Lets VSelect detect at compile time that a converter returns a vector. Other containers do not
// match and are kept as single results.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail
// A converter that gives lists contributes their elements in order.
template <class T, class F>
auto VSelect(const std::vector<T>& list, F&& f) {
    using R = std::decay_t<std::invoke_result_t<F, const T&>>;
    // With a converter giving {n, n * 10}, the list {1, 2} becomes {1, 10, 2, 20}. One level is
    // flattened; vectors inside the returned vectors stay whole.
    if constexpr (detail::IsVector<R>::value) {
        std::vector<typename R::value_type> out;
        for (const auto& e : list) {
            for (auto& v : f(e)) out.push_back(v);
        }
        return out;
    } else {
        std::vector<R> out;
        out.reserve(list.size());
        for (const auto& e : list) out.push_back(f(e));
        return out;
    }
}
// Always gives one result for each element, even when the converter returns a vector. The example
// from VSelect would give {{1, 10}, {2, 20}} here.
template <class T, class F>
auto VConvert(const std::vector<T>& list, F&& f) {
    std::vector<std::decay_t<std::invoke_result_t<F, const T&>>> out;
    out.reserve(list.size());
    for (const auto& e : list) out.push_back(f(e));
    return out;
}
template <class T, class F>
auto VConvertIndexed(const std::vector<T>& list, F&& f) {
    std::vector<std::decay_t<std::invoke_result_t<F, int, const T&>>> out;
    int i = 0;
    for (const auto& e : list) out.push_back(f(i++, e));
    return out;
}
template <class T, class F>
auto VFlatMap(const std::vector<T>& list, F&& f) {
    std::vector<typename std::decay_t<std::invoke_result_t<F, const T&>>::value_type> out;
    for (const auto& e : list) {
        for (auto& v : f(e)) out.push_back(v);
    }
    return out;
}
template <class T, class U, class F>
std::vector<U>& VCopyTo(const std::vector<T>& list, std::vector<U>& to, F&& converter) {
    // The result is built apart from the target, so both arguments may be the same vector, and a
    // converter that throws leaves the target untouched.
    std::vector<U> out;
    for (const auto& e : list) out.push_back(converter(e));
    to = std::move(out);
    return to;
}
template <class T>
std::vector<T>& CopyListFrom(std::vector<T>& me, const std::vector<T>& from) {
    if (&me != &from) me = from;
    return me;
}
template <class T, class P>
int VIndexOf(const std::vector<T>& list, P&& predicate) {
    auto it = std::find_if(list.begin(), list.end(), predicate);
    return it == list.end() ? -1 : int(it - list.begin());
}
// Counts matching pairs, not matching elements: {1, 1} against {1, 1} with equality gives 4. The
// matcher runs for each combination, so the cost is the product of the sizes.
template <class A, class B, class M>
int VMatchCount(const A& a, const B& b, M&& matcher) {
    int n = 0;
    for (const auto& x : a) {
        for (const auto& y : b) n += matcher(x, y) ? 1 : 0;
    }
    return n;
}
template <class T, class F>
std::optional<T> VAggregate(const std::vector<T>& sequence, F&& f) {
    if (sequence.empty()) return std::nullopt;
    // The first element is the starting value, so f is not called for a single-element list. With
    // subtraction {1, 2, 3} gives (1 - 2) - 3 = -4.
    T acc = sequence.front();
    for (size_t i = 1; i < sequence.size(); ++i) acc = f(acc, sequence[i]);
    return acc;
}
template <class T, class F>
int VReduceInt(const std::vector<T>& list, F&& f) {
    int s = 0;
    // The running sum is an int, so fractions are cut at each addition: four results of 0.5 add up
    // to 0.
    for (const auto& e : list) s += f(e);
    return s;
}
template <class T, class F>
float VReduceFloat(const std::vector<T>& list, F&& f) {
    float s = 0;
    for (const auto& e : list) s += f(e);
    return s;
}
template <class T, class F>
std::string VReduceString(const std::vector<T>& list, F&& f) {
    std::string s;
    for (const auto& e : list) s += f(e);
    return s;
}
template <class K, class C, class A>
int VReduceIntDictionary(const std::map<K, int, C, A>& dictionary) {
    int s = 0;
    for (const auto& [k, v] : dictionary) s += v;
    return s;
}
template <class T, class K>
std::vector<T>& VSort(std::vector<T>& list, K&& key) {
    // Sorts in ascending key order and keeps the order of elements with equal keys. The key
    // function runs for each comparison, so it should be cheap and give the same answer each time.
    std::stable_sort(list.begin(), list.end(),
                     [&](const T& a, const T& b) { return key(a) < key(b); });
    return list;
}
template <class T, class K>
std::optional<T> ArgMax(const std::vector<T>& list, K key) {
    return Util::ArgMax(key, list);
}
template <class T, class K>
std::optional<T> ArgMin(const std::vector<T>& list, K key) {
    return Util::ArgMin(key, list);
}
template <class T, class K>
std::optional<T> GetMinimum(const std::vector<T>& list, K&& key) {
    if (list.empty()) return std::nullopt;
    return *std::min_element(list.begin(), list.end(),
                             [&](const T& a, const T& b) { return key(a) < key(b); });
}
template <class T, class K>
std::optional<T> GetMaximum(const std::vector<T>& list, K&& key) {
    if (list.empty()) return std::nullopt;
    size_t best = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (key(list[best]) < key(list[i])) best = i;  // the earlier stays on equal keys
    }
    return list[best];
}
// Sorts the caller's list as a side effect. The comparison is three-way, with a negative result
// meaning that a comes first. For an even count the upper of the two middle elements is taken: {4,
// 1, 3, 2} is sorted and index 4 / 2 = 2 gives 3.
template <class T, class C>
std::optional<T> GetMedian(std::vector<T>& list, C&& comparison) {
    if (list.empty()) return std::nullopt;
    std::stable_sort(list.begin(), list.end(),
                     [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    return list[list.size() / 2];
}
template <class T>
std::optional<T> GetFirst(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.front();
}
template <class T>
T GetFirst(const std::vector<T>& list, T default_value) {
    return list.empty() ? default_value : list.front();
}
template <class T>
std::optional<T> GetLast(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
}
template <class T>
T GetLast(const std::vector<T>& list, T default_value) {
    return list.empty() ? default_value : list.back();
}
// Returns a copy, and an empty optional for a negative index or one past the end, so changes to
// the result do not reach the list.
template <class T>
std::optional<T> GetValue(const std::vector<T>& list, int index) {
    if (index < 0 || index >= int(list.size())) return std::nullopt;
    return list[size_t(index)];
}
template <class T>
T GetValue(const std::vector<T>& list, int index, T default_value) {
    return index < 0 || index >= int(list.size()) ? default_value : list[size_t(index)];
}
template <class K, class V, class C, class A>
std::optional<V> GetValue(const std::map<K, V, C, A>& dictionary, const K& key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    return it->second;
}
template <class K, class V, class C, class A>
V GetValue(const std::map<K, V, C, A>& dictionary, const K& key, V default_value) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? default_value : it->second;
}
// An existing element is returned and value is ignored. Otherwise the gap is filled first: {5}
// with index 3, value 9 and padding 0 becomes {5, 0, 0, 9}. The index must be 0 or more. The
// reference stays valid until the vector next reallocates or loses that element.
template <class T>
T& GetOrCreate(std::vector<T>& list, int index, const T& value = T{}, const T& padding = T{}) {
    if (index >= int(list.size())) {
        while (int(list.size()) < index) list.push_back(padding);
        list.push_back(value);
    }
    return list[size_t(index)];
}
template <class K, class V, class C, class A>
V& GetOrCreate(std::map<K, V, C, A>& dictionary, const K& key, const V& value = V{}) {
    // try_emplace leaves an existing entry as it is. References into a map survive later
    // insertions, unlike those from the vector form.
    return dictionary.try_emplace(key, value).first->second;
}
// The maker forms: the default is made only when it is needed.
template <class T, class M>
requires std::is_invocable_r_v<T, M> T GetValue(const std::vector<T>& list, int index, M maker) {
    return index < 0 || index >= int(list.size()) ? T(maker()) : list[size_t(index)];
}
template <class K, class V, class C, class A, class M>
requires std::is_invocable_r_v<V, M> V& GetOrCreate(std::map<K, V, C, A>& dictionary, const K& key,
                                                    M maker) {
    auto it = dictionary.find(key);
    // The maker finishes before the entry is added, so if it throws, the map is unchanged.
    if (it == dictionary.end()) it = dictionary.emplace(key, maker()).first;
    return it->second;
}
template <class T, class V>
std::vector<T>& ReplaceAtIfExist(std::vector<T>& list, int index, V&& value) {
    if (index < 0 || index >= int(list.size())) return list;
    // A callable that accepts an element computes the new value from the old one; otherwise the
    // argument is stored as given. The type of V decides this at compile time.
    if constexpr (std::is_invocable_v<V, const T&>) {
        list[size_t(index)] = value(list[size_t(index)]);
    } else {
        list[size_t(index)] = std::forward<V>(value);
    }
    return list;
}
// Extends the list so the index exists: {1} with index 3, padding 0 and value 8 becomes {1, 0, 0,
// 8}. A callable used on a new slot receives the padding as the old value. Negative indices change
// nothing.
template <class T, class V>
std::vector<T>& ReplaceAtSurpress(std::vector<T>& list, int index, V&& value,
                                  const T& padding = T{}) {
    if (index < 0) return list;
    while (int(list.size()) <= index) list.push_back(padding);
    if constexpr (std::is_invocable_v<V, const T&>) {
        list[size_t(index)] = value(list[size_t(index)]);
    } else {
        list[size_t(index)] = std::forward<V>(value);
    }
    return list;
}
// Sets the key, adding it when absent; nothing for a missing dictionary.
template <class M, class K, class V>
M* ReplaceAtSurpress(M* dictionary, const K& key, V&& val) {
    if (dictionary) (*dictionary)[key] = std::forward<V>(val);
    return dictionary;
}
template <class K, class V, class C, class A, class KK, class VV>
std::map<K, V, C, A>& ReplaceAtSurpress(std::map<K, V, C, A>& dictionary, const KK& key, VV&& val) {
    dictionary[key] = std::forward<VV>(val);
    return dictionary;
}
template <class K, class V, class C, class A, class F>
std::map<K, V, C, A>& ReplaceAtSurpressFunc(std::map<K, V, C, A>& dictionary, const K& key,
                                            F&& function) {
    auto it = dictionary.find(key);
    // The function receives an empty optional when the key is absent, so it can tell a missing
    // entry from a stored default. A counter can return current.value_or(0) + 1.
    std::optional<V> current;
    if (it != dictionary.end()) current = it->second;
    // The right side is evaluated before dictionary[key], so a function that throws does not leave
    // a new empty entry behind.
    dictionary[key] = function(current);
    return dictionary;
}
template <class T>
std::optional<T> GetRandomElem(const std::vector<T>& list) {
    return Util::RandomGet(list);
}
// The list must not be empty, since there is no element to refer to. The result points into the
// list and is no longer valid once that element moves.
template <class T>
const T& VRandomElem(const std::vector<T>& list) {
    return list[size_t(Util::GetRandomNumberIntInclusive(0, int(list.size()) - 1))];
}
// Picks distinct positions by shuffling indices instead of elements, so the input is untouched and
// no element is copied unless chosen. Equal values at different positions can still appear
// together.
template <class T>
std::vector<T> GetRandomElems(const std::vector<T>& list, int count) {
    std::vector<size_t> idx(list.size());
    std::iota(idx.begin(), idx.end(), 0);
    for (int i = int(idx.size()) - 1; i > 0; --i)
        std::swap(idx[size_t(i)], idx[size_t(Util::GetRandomNumberIntInclusive(0, i))]);
    // A negative count is treated as 0, and a count above the list size gives the whole list.
    idx.resize(std::min(idx.size(), size_t(std::max(count, 0))));
    // Sorting the chosen indices restores the list's own order, so the selection is random but the
    // order of the result is not.
    std::sort(idx.begin(), idx.end());
    std::vector<T> out;
    for (size_t i : idx) out.push_back(list[i]);
    return out;
}
template <class T>
std::optional<T> GetRandomElemExceptBy(const std::vector<T>& list,
                                       const std::vector<T>& exceptions) {
    return GetRandomElem(Util::SubtractList_NoChangeOriginal(list, exceptions));
}
template <class T, class W>
std::optional<T> VGetRandomElem_FollowDistributed(const std::vector<T>& list, W&& weight) {
    if (list.empty()) return std::nullopt;
    float total = 0;
    for (const auto& e : list) total += float(weight(e));
    // The target falls somewhere on the line formed by laying the weights end to end. With weights
    // 1 and 3 the total is 4: a target of 0.5 picks the first element and 2.5 picks the second,
    // whose running sum reaches 4. Weights are read twice, so the function must return the same
    // value both times.
    float target = Util::GetRandomNumberFloatInclusive(0, total);
    float run = 0;
    for (const auto& e : list) {
        run += float(weight(e));
        if (run >= target) return e;
    }
    return list.back();
}

// ---------------------------------------------------------------- dictionaries

template <class K, class V>
std::map<K, V> ToDictionary(const std::vector<Util::Struct<K, V>>& pairs) {
    std::map<K, V> out;
    for (const auto& p : pairs) {
        // The first value for a key stays; later pairs with that key are dropped with a warning,
        // and the loop goes on.
        if (!out.try_emplace(p.v1, p.v2).second) {
            engine::LogWarning("Warning : ToDictionary Same Key Exception (key = " +
                               Vesk::detail::TextOf(p.v1) + ")");
        }
    }
    return out;
}
// Keys come out in the map's order. ToListValues uses the same order, so equal positions in the
// two lists belong together while the map is unchanged.
template <class K, class V, class C, class A>
std::vector<K> ToListKeys(const std::map<K, V, C, A>& d) {
    std::vector<K> out;
    for (const auto& [k, v] : d) out.push_back(k);
    return out;
}
template <class K, class V, class C, class A>
std::vector<V> ToListValues(const std::map<K, V, C, A>& d) {
    std::vector<V> out;
    for (const auto& [k, v] : d) out.push_back(v);
    return out;
}
template <class K, class V, class C, class A>
std::vector<std::pair<K, V>> ToList(const std::map<K, V, C, A>& d) {
    return {d.begin(), d.end()};
}
template <class K, class V, class C, class A, class P>
std::map<K, V, C, A> FindAll(const std::map<K, V, C, A>& d, P&& predicate) {
    // The new map starts with a default-constructed comparator, so C must be default-constructible
    // and must not depend on state held in d's comparator.
    std::map<K, V, C, A> out;
    for (const auto& [k, v] : d) {
        if (predicate(k, v)) out.emplace(k, v);
    }
    return out;
}
template <class K, class V, class C, class A, class P>
std::map<K, V, C, A>& RemoveAll(std::map<K, V, C, A>& d, P&& predicate) {
    std::erase_if(d, [&](const auto& kv) { return predicate(kv.first, kv.second); });
    return d;
}
template <class K, class V, class C, class A>
std::map<K, V, C, A>& UpdateTo(std::map<K, V, C, A>& d, const K& key, const V& value) {
    d[key] = value;
    return d;
}
// Groups are ordered by key, and elements within a group keep the list's order. Grouping "b", "a",
// "bb" by first letter gives a: {"a"} and then b: {"b", "bb"}; VMapList would put the b group
// first.
template <class T, class F>
auto VMapDictionary(const std::vector<T>& list, F&& key) {
    std::map<std::decay_t<std::invoke_result_t<F, const T&>>, std::vector<T>> out;
    for (const auto& e : list) out[key(e)].push_back(e);
    return out;
}
template <class T, class F>
auto VMapDictionary_Indexed(const std::vector<T>& list, F&& key) {
    std::map<std::decay_t<std::invoke_result_t<F, int, const T&>>, std::vector<T>> out;
    int i = 0;
    for (const auto& e : list) out[key(i++, e)].push_back(e);
    return out;
}
// Groups in the order their keys first appear.
template <class T, class F>
std::vector<std::vector<T>> VMapList(const std::vector<T>& list, F&& key) {
    using K = std::decay_t<std::invoke_result_t<F, const T&>>;
    // keys[i] names groups[i], so both vectors must grow together. Keys need just ==, not an
    // ordering, at the cost of a linear search for each element.
    std::vector<K> keys;
    std::vector<std::vector<T>> groups;
    for (const auto& e : list) {
        K k = key(e);
        auto it = std::find(keys.begin(), keys.end(), k);
        if (it == keys.end()) {
            keys.push_back(k);
            groups.push_back({e});
        } else {
            groups[size_t(it - keys.begin())].push_back(e);
        }
    }
    return groups;
}

// ---------------------------------------------------------------- scene objects

engine::Transform* VChangeLocalPositionX(engine::Transform* t, float v);
engine::Transform* VChangeLocalPositionY(engine::Transform* t, float v);
engine::Transform* VChangeLocalPositionZ(engine::Transform* t, float v);
engine::Transform* VChangePositionX(engine::Transform* t, float v);
engine::Transform* VChangePositionY(engine::Transform* t, float v);
engine::Transform* VChangePositionZ(engine::Transform* t, float v);
engine::Vector3 DistanceTo(engine::Transform* from, engine::Transform* to,
                           Space space = Space::World);
engine::Vector3 DistanceTo(engine::Transform* from, engine::Vector3 to, Space space = Space::World);

bool IsGameObjectActiveSelf(const engine::GameObject* o);
bool IsGameObjectActiveInHierarchy(const engine::GameObject* o);
bool IsGameObjectActiveBoth(const engine::GameObject* o);
inline bool IsGameObjectActiveSelf(const engine::Component* c) {
    return IsGameObjectActiveSelf(detail::ObjectOf(c));
}
inline bool IsGameObjectActiveInHierarchy(const engine::Component* c) {
    return IsGameObjectActiveInHierarchy(detail::ObjectOf(c));
}
inline bool IsGameObjectActiveBoth(const engine::Component* c) {
    return IsGameObjectActiveBoth(detail::ObjectOf(c));
}
void SetActive(engine::Component* c, bool b);
void DestroyGameObject(engine::GameObject* o);
void DestroyGameObject(engine::Component* c);
// Switches the object only when its own flag differs.
engine::GameObject* SetActiveSmart(engine::GameObject* o, bool b);
// Keeps the component's own type in the result, so a chain can go on with its members. The
// constraint leaves game objects to the plain overload.
template <class C>
requires std::is_base_of_v<engine::Component, C> C* SetActiveSmart(C* c, bool b) {
    SetActiveSmart(detail::ObjectOf(c), b);
    return c;
}
template <class T, class O>
bool HasComponent(O* subject) {
    engine::GameObject* o = detail::ObjectOf(subject);
    return o && o->GetComponent<T>();
}
template <class T, class O>
T* GetComponentSmart(O* subject) {
    engine::GameObject* o = detail::ObjectOf(subject);
    return o ? o->GetComponent<T>() : nullptr;
}
template <class T, class O>
std::vector<T*> GetComponentsSmart(O* subject) {
    engine::GameObject* o = detail::ObjectOf(subject);
    return o ? o->GetComponents<T>() : std::vector<T*>{};
}
// Calling it again returns the component that is already there instead of adding a second one. A
// null subject gives null and adds nothing.
template <class T, class O>
T* GetOrCreateComponent(O* subject) {
    engine::GameObject* o = detail::ObjectOf(subject);
    if (!o) return nullptr;
    if (T* t = o->GetComponent<T>()) return t;
    return o->AddComponent<T>();
}
std::vector<engine::Transform*> GetTotalChildren(engine::Transform* t);
template <class T>
std::vector<T*> GetTotalChildren(engine::Transform* t) {
    std::vector<T*> out;
    for (auto* c : GetTotalChildren(t)) {
        // Takes at most one component from each direct child. Components on t itself are not
        // included.
        if (T* x = c->GetComponent<T>()) out.push_back(x);
    }
    return out;
}
inline std::vector<engine::Transform*> ToList(engine::Transform* t) {
    return GetTotalChildren(t);
}
template <class F>
std::vector<engine::Transform*> ToList_AndWork(engine::Transform* t, F&& action) {
    // The children are listed before the action runs, so an action that moves a child to another
    // parent does not cause the next one to be skipped.
    auto children = GetTotalChildren(t);
    for (auto* c : children) action(c);
    return children;
}
void ReplayTween(ui::UITweener* tween);
void ResetUISpriteAnimation(engine::GameObject* o);
// Every UI tween in the subtree reset to its beginning and enabled (disabled when b is false).
std::vector<ui::UITweener*> ResetAllTweensAndPlay(engine::GameObject* o, bool b = true);
inline std::vector<ui::UITweener*> ResetAllTweensAndPlay(engine::Component* c, bool b = true) {
    return ResetAllTweensAndPlay(detail::ObjectOf(c), b);
}
// Names from the nearest object carrying a camera (or the root) down to it, each + ".".
std::string GetHierarchyName(engine::GameObject* o);
inline std::string GetHierarchyName(engine::Component* c) {
    return GetHierarchyName(detail::ObjectOf(c));
}

// ---------------------------------------------------------------- numbers, dates, text

bool IsZero(float v);
bool IsZero(engine::Vector2 v);
bool IsZero(engine::Vector3 v);
template <class N>
N Vabs(N v) {
    return v < 0 ? -v : v;
}
// 12 clipped to 0 and 10 gives 10. The lower bound is tested first, so min must not exceed max for
// the result to lie within both.
template <class N>
N Clip(N value, N min, N max) {
    return value < min ? min : value > max ? max : value;
}
template <class N>
bool IsIncluded_Inclusive(N value, N min, N max) {
    return min <= value && value <= max;
}
template <class N>
bool IsIncluded_Exclusive(N value, N min, N max) {
    return min < value && value < max;
}
bool IsSameDay(engine::SystemTime d1, engine::SystemTime d2);
// Composite formatting: "{0}", "{1}", ... replaced by the texts of the arguments.
template <class... A>
std::string Format(std::string_view text, const A&... args) {
    // The arguments are turned into text once, before scanning, so a placeholder may repeat or
    // appear in any order. Braces inside an argument's text are copied as they are and not read as
    // placeholders.
    std::vector<std::string> parts{ToStringSmart(args)...};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Doubled braces are tested before placeholders, so "{{0}}" gives the literal text "{0}"
        // and not the first argument.
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (text[i] == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (text[i] == '{') {
            size_t close = text.find('}', i);
            // An opening brace that is never closed is not an error; the rest of the text is
            // copied unchanged.
            if (close == std::string_view::npos) {
                out += text.substr(i);
                break;
            }
            auto index = Vesk::detail::ParseWhole(text.substr(i + 1, close - i - 1));
            // A placeholder that names no argument leaves no text: "{5}" with two arguments
            // disappears from the result.
            if (index && *index >= 0 && size_t(*index) < parts.size()) out += parts[size_t(*index)];
            i = close;
        } else {
            out += text[i];
        }
    }
    return out;
}
std::string ToStringComplicated(engine::Vector2 v);
std::string ToStringComplicated(engine::Vector3 v);
template <class V>
std::vector<std::string> SmartSplitString(const V& value, char delimiter) {
    std::string text = ToStringSmart(value);
    std::vector<std::string> out;
    // Empty text gives no pieces at all. Other text gives one more piece than it has delimiters,
    // empty ones included: "a,,b" splits into "a", "" and "b", and "a," into "a" and "".
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(delimiter, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}
// "[RRGGBB]" + the value + "[-]": the UI toolkit's coloured text.
template <class V>
std::string ToColoredText(const V& value, engine::Color color) {
    return Util::ColorToTag(color) + ToStringSmart(value) + "[-]";
}
// "(임시)" + the value's text: marks texts that are not final.
template <class V, class... A>
std::string str(const V& value, const A&... args) {
    // Without further arguments the text skips Format, so braces in it stay as they are. With
    // arguments the value's text becomes the format, and literal braces in it must be doubled.
    if constexpr (sizeof...(A) == 0) {
        return "(임시)" + ToStringSmart(value);
    } else {
        return "(임시)" + Format(ToStringSmart(value), args...);
    }
}

}  // namespace Vesk::VExtentionMethods
