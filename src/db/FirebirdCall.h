#pragma once

// Inside the db library only: the client library's entry point and the wrapper that turns
// a failed call into a DbError.

#include "db/TDmod.h"

#include <firebird/Interface.h>

#include <type_traits>

namespace db {

Firebird::IMaster* master();
QString statusText(Firebird::IStatus* status);
// The first error code of a failed call (isc_login, isc_network_error, ...).
long statusCode(Firebird::IStatus* status);

// Runs a client call and turns its failure into a DbError with the server's words.
template <typename F> auto guarded(F&& call) {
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
        DbError error(statusText(e.getStatus()));
        error.code = statusCode(e.getStatus());
        raw->dispose();
        throw error;
    }
}

template <typename T> void releaseRef(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

} // namespace db
