#pragma once
// The one Qt application object of a test program, made by the first test that needs it: a
// core application for tests of code without widgets, a widget application (on the offscreen
// platform under CTest) for window tests. Qt allows one per process and keeps pointers to its
// arguments, so both live until the program ends.

#include <QCoreApplication>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

namespace quorvex::testing {

namespace detail {
inline int& Argc() {
    static int argc = 1;
    return argc;
}
inline char** Argv() {
    static char name[] = "quorvex_tests";
    static char* argv[] = {name, nullptr};
    return argv;
}
}  // namespace detail

inline QCoreApplication& EnsureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(detail::Argc(), detail::Argv());
    return *QCoreApplication::instance();
}

#ifdef QT_WIDGETS_LIB
inline void EnsureApplication() {
    if (QCoreApplication::instance() == nullptr) new QApplication(detail::Argc(), detail::Argv());
}
#endif

}  // namespace quorvex::testing
