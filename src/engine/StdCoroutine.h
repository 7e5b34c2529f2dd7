#pragma once
// The C++20 coroutine library. The browser tool-chain's libc++ still keeps it under
// std::experimental, where its compiler also looks; the names are brought into std there so
// that the code reads the same on every tool-chain.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
