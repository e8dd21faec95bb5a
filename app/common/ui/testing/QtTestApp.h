#pragma once
// One QApplication for a widget test program (offscreen under CTest).

#include <QApplication>

namespace quorvex::testing {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quorvex_ui_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

}  // namespace quorvex::testing
