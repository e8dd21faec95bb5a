#pragma once
// One QApplication for the widget tests of this folder (offscreen under CTest).

#include <QApplication>

namespace quorvex::testing {

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "quorvex_scenarios_ui_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
}

}  // namespace quorvex::testing
