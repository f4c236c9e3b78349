#pragma once

#include <exception>
#include <type_traits>

#include "platform/excel/error.h"

namespace vellumax {

// Runs an object-model call and gives an empty result when it fails: the
// callers treat a failed call as an absent object.
template <class F>
auto absentOnError(F&& call) -> std::invoke_result_t<F> {
    try {
        return call();
    } catch (const excel::Error&) {
        return {};
    }
}

template <class F>
requires std::is_void_v<std::invoke_result_t<F>>
void absentOnError(F&& call) {
    try {
        call();
    } catch (const excel::Error&) {
    }
}

// The outer edge of every event, message and command handler: no failure may
// escape into the host application.
template <class F>
auto atHandlerEdge(F&& handler, std::invoke_result_t<F> onFailure = {}) noexcept
    -> std::invoke_result_t<F> {
    try {
        return handler();
    } catch (const std::exception&) {
        return onFailure;
    }
}

template <class F>
requires std::is_void_v<std::invoke_result_t<F>>
void atHandlerEdge(F&& handler) noexcept {
    try {
        handler();
    } catch (const std::exception&) {
    }
}

}  // namespace vellumax
