#pragma once

// Inside the db library only: the client library's entry point and the wrapper that turns
// a failed call into a DbError.

#include "db/EngineErrors.h"
#include "db/TDmod.h"

#include <firebird/Interface.h>

#include <type_traits>
#include <utility>

namespace db {

Firebird::IMaster* master();
QString statusText(Firebird::IStatus* status);

// Runs a client call and turns its failure into a DbError (EngineError: Turkish words for the
// failures a user can meet); connecting: the call makes a connection.
template <typename F> auto guardedAs(bool connecting, F&& call) {
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    try {
        if constexpr (std::is_void_v<decltype(call(&status))>) {
            call(&status);
            raw->dispose();
        } else {
            auto result = call(&status);
            raw->dispose();
            return result;
        }
    } catch (const Firebird::FbException& e) {
        DbError error =
            EngineError(e.getStatus()->getErrors(), statusText(e.getStatus()), connecting);
        raw->dispose();
        throw error;
    }
}

template <typename F> auto guarded(F&& call) {
    return guardedAs(false, std::forward<F>(call));
}

template <typename T> void releaseRef(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

} // namespace db
