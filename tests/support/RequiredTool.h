#pragma once

// Header only: the collectors' tests use the common main without the database test support.

#include <QString>

#include <cstdio>

#include <gtest/gtest.h>

// Outside programs some tests need (pdftotext, soffice, cpack, dpkg-deb, Qt's Turkish
// catalogue). Where one is missing the test cannot run and is skipped with the reason; under
// CI=true every one must be installed, and a missing one fails instead.
inline bool UnderCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

// For a test program's main when a tool is missing: says so on stderr and gives the exit code,
// 77 (CTest's skip) or 1 under CI.
inline int MissingToolExit(const QString& what) {
    const bool ci = UnderCi();
    std::fprintf(stderr, "%s kurulu değil%s\n", what.toUtf8().constData(),
                 ci ? "; CI'da gerekli" : ": test atlandı");
    return ci ? 1 : 77;
}

// RUN_ALL_TESTS for a test program's main: a run in which tests were skipped and none failed
// ends with 77, so that CTest reports the skip instead of a pass.
inline int RunAllTests() {
    const int result = RUN_ALL_TESTS();
    return result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? 77
                                                                                       : result;
}

// In a test body: skips the test when `present` is false, or fails it under CI.
#define REQUIRE_TOOL(present, what)                                                                \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            if (UnderCi())                                                                         \
                FAIL() << (what) << " kurulu değil; CI'da gerekli";                                \
            GTEST_SKIP() << (what) << " kurulu değil";                                             \
        }                                                                                          \
    } while (false)
