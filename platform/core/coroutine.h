#pragma once
// The C++20 coroutine library types under one name. The browser build's C++ library
// (libc++ 13) still has them under std::experimental only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tg::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace tg::coro
#else
#include <experimental/coroutine>
namespace tg::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace tg::coro
#endif
