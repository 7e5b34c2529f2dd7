/*
 * Small helpers over lists, strings and scene objects. The component lookups pass their subject on
 * to VExtentionMethods. The two shuffles change the list they are given and hand back the same
 * one, while Clone and VSplitList build new lists from copies.
 */
#pragma once
#include "runtime/VExtentionMethods.h"

// The second family of extension functions.
namespace Vesk::ExtensionMethods {

using VExtentionMethods::IsNullOrEmpty;

// Both halves keep the input order: the matches go to v1, the rest to v2.
template <class T, class P>
Util::Struct<std::vector<T>, std::vector<T>> VSplitList(const std::vector<T>& list, P&& predicate) {
    Util::Struct<std::vector<T>, std::vector<T>> out;
    for (const auto& e : list) (predicate(e) ? out.v1 : out.v2).push_back(e);
    return out;
}
inline bool IsNullOrEmptyStr(const std::string* value) {
    return !value || value->empty();
}
inline bool IsNullOrEmptyStr(std::string_view value) {
    return value.empty();
}
// Exists, enabled, and its object active in the hierarchy and by its own flag.
bool IsActiveSmart(const engine::Component* component);
bool IsActiveSmart(const engine::GameObject* object);
inline bool ActiveSelf(const engine::Component* c) {
    return c && c->GetGameObject()->ActiveSelf();
}
template <class S>
auto Clone(const S& sequence) {
    return std::vector<std::decay_t<decltype(*std::begin(sequence))>>(std::begin(sequence),
                                                                      std::end(sequence));
}
// The old content of the target is replaced. The target must not be the sequence itself, since
// assign may not read from its own vector.
template <class S, class T>
std::vector<T>& CloneTo(const S& sequence, std::vector<T>& to) {
    to.assign(std::begin(sequence), std::end(sequence));
    return to;
}
template <class T, class O>
bool IsIt(O* subject) {
    auto* o = VExtentionMethods::detail::ObjectOf(subject);
    return o && o->template GetComponent<T>();
}
template <class T, class O>
bool HaveComponent(O* subject) {
    return IsIt<T>(subject);
}
template <class T, class O, class F>
std::vector<T*> GetComponentsAndRun(O* subject, F&& action) {
    // Collected before the first call, so an action that adds components does not extend the walk.
    auto all = VExtentionMethods::GetComponentsSmart<T>(subject);
    for (T* t : all) action(t);
    return all;
}
template <class T, class O, class F>
T* GetComponentNullChecked(O* subject, F&& ifNull) {
    if (T* t = VExtentionMethods::GetComponentSmart<T>(subject)) return t;
    // Called only when nothing was found, so it may create the component and return it.
    return ifNull();
}
template <class T, class O>
T* GetComponentNullChecked(O* subject) {
    return VExtentionMethods::GetComponentSmart<T>(subject);
}
std::vector<int> StrToInt(const std::vector<std::string>& texts);
// Every element moves: each position swaps with a random later one.
template <class T>
std::vector<T>& Shuffle_WriteToNew(std::vector<T>& list) {
    // j is at least i + 1, so no position swaps with itself: in a list of two the elements always
    // trade places. Shorter lists skip the loop.
    for (int i = 0; i + 1 < int(list.size()); ++i) {
        int j = Util::GetRandomNumberIntInclusive(i + 1, int(list.size()) - 1);
        std::swap(list[size_t(i)], list[size_t(j)]);
    }
    return list;
}
template <class T>
std::vector<T>& Shuffle_WriteToOriginal(std::vector<T>& list) {
    // Here j may equal i, so an element can stay where it is.
    for (int i = int(list.size()) - 1; i >= 1; --i) {
        std::swap(list[size_t(i)], list[size_t(Util::GetRandomNumberIntInclusive(0, i))]);
    }
    return list;
}
template <class T, class F>
auto SumOfList(const std::vector<T>& list, F&& f) {
    using R = std::decay_t<std::invoke_result_t<F, const T&>>;
    // Numbers are added in the type f returns; other results are joined as text. An empty list
    // gives zero or an empty string.
    if constexpr (std::is_arithmetic_v<R>) {
        R s{};
        for (const auto& e : list) s += f(e);
        return s;
    } else {
        std::string s;
        for (const auto& e : list) s += VExtentionMethods::ToStringSmart(f(e));
        return s;
    }
}

}  // namespace Vesk::ExtensionMethods
