#pragma once

#include "app/guardedapplication.h"

#include <QTest>

// A test program of windows under the program's own application object, so that an error raised
// while an event is handled ends where it ends in the program: told through the messages of the
// shell fixture of the moment.
#define PAVENA_GUARDED_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv) {                    \
        app::GuardedApplication application(argc, argv); \
        application.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject test;                                 \
        QTEST_SET_MAIN_SOURCE_PATH                       \
        return QTest::qExec(&test, argc, argv);          \
    }
