#pragma once
// Waiting in a GoogleTest test for something Qt does later (a player starting, a window
// closing). Qt Test's QTRY_* macros report a failure only inside a Qt Test run: under GoogleTest
// they return from the test without a word, so a condition that never came true would pass.

#include <QTest>

#include <gtest/gtest.h>

// Processes events until `condition` holds; fails the test (and leaves it) after `timeoutMs`.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                          \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return bool(condition); }, (timeoutMs))) \
        << "still false after " << (timeoutMs) << " ms: " #condition
