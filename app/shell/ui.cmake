# Widgets of the shell and the quorvex program (built with QUORVEX_UI only).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(quorvex_shell_ui STATIC
  ui/SplashWindow.cpp
  ui/Startup.cpp)
target_link_libraries(quorvex_shell_ui PUBLIC quorvex_shell_core quorvex_common_ui quorvex_settings)

# The main window over the lists widgets, the preview and the players.
add_library(quorvex_mainwindow STATIC
  ui/mainwindow/MainWindow.cpp
  ui/mainwindow/MainWindowCommands.cpp
  ui/mainwindow/MainWindowItems.cpp
  ui/mainwindow/MainWindowLists.cpp
  ui/mainwindow/MainWindowPreview.cpp
  ui/mainwindow/MainWindowTools.cpp
  ui/mainwindow/MainWindowOptions.cpp
  ui/mainwindow/NotesWindow.cpp
  ui/mainwindow/HelpWindow.cpp
  ui/mainwindow/AboutBox.cpp
  ui/ProgramStart.cpp)
set_target_properties(quorvex_mainwindow PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_mainwindow PUBLIC
  quorvex_lists_ui quorvex_preview quorvex_player quorvex_system_api quorvex_scenarios
  quorvex_scenarios_ui quorvex_tools_ui quorvex_audiocd_ui quorvex_effects_ui quorvex_capture_camera_ui quorvex_capture_recorder_ui quorvex_settings_ui quorvex_shell_ui)

add_executable(quorvex main.cpp)
target_link_libraries(quorvex PRIVATE quorvex_mainwindow quorvex_system)
set_target_properties(quorvex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVEX_APP_BUILD_DIR})
# Installed, the program sits in the application folder and finds libtavrin in its lib folder.
set_target_properties(quorvex PROPERTIES INSTALL_RPATH "$ORIGIN/${CMAKE_INSTALL_LIBDIR}")
install(TARGETS quorvex RUNTIME DESTINATION .)

# The baseline of the start-up benchmark (bench/measure_startup.sh): one bare QMainWindow.
if(QUORVEX_BENCHMARKS AND NOT QUORVEX_SANITIZE)
  add_executable(bench_bare_window_start bench/BareWindowStart.cpp)
  target_link_libraries(bench_bare_window_start PRIVATE Qt6::Widgets)
endif()
# How long an item command holds up the window on a list of 100 000 items.
quorvex_add_benchmark(bench_item_command
  SOURCES bench/ItemCommandBench.cpp
  LIBS quorvex_mainwindow quorvex_dialogs_testing quorvex_system_testing)

quorvex_add_gtest(quorvex_shell_ui_tests
  SOURCES
    ui/tests/ShellWidgetsTest.cpp
    ui/tests/StartupTest.cpp
  LIBS quorvex_shell_ui quorvex_dialogs_testing Qt6::Test
  LABELS gui)

# The installer step and the installed program, end to end in a scratch folder.
add_test(NAME shell.install_step
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/install-step-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(shell.install_step PROPERTIES TIMEOUT 120 LABELS e2e)

quorvex_add_gtest(quorvex_mainwindow_tests
  SOURCES
    ui/mainwindow/tests/MainWindowTest.cpp
    ui/mainwindow/tests/MainWindowCommandsTest.cpp
    ui/mainwindow/tests/MainWindowListsTest.cpp
    ui/mainwindow/tests/MainWindowListLoadTest.cpp
    ui/mainwindow/tests/MainWindowItemsTest.cpp
    ui/mainwindow/tests/MainWindowPreviewTest.cpp
    ui/mainwindow/tests/MainWindowOptionsTest.cpp
    ui/mainwindow/tests/MainWindowToolsTest.cpp
    ui/mainwindow/tests/MainWindowCaptureTest.cpp
  LIBS quorvex_mainwindow quorvex_shell_ui quorvex_tools_testing quorvex_dialogs_testing quorvex_system_testing
    quorvex_recorder Qt6::Test
  LABELS gui)

# The main window as a new user meets it (first use, placement of tool windows, help).
quorvex_add_gtest(quorvex_mainwindow_firstuse_tests
  SOURCES ui/mainwindow/tests/MainWindowFirstUseTest.cpp
  LIBS quorvex_mainwindow quorvex_shell_ui quorvex_tools_testing quorvex_dialogs_testing quorvex_system_testing
    Qt6::Test)

# Runs over lists the user keeps working on: each run on its own items, quitting during a burn.
quorvex_add_gtest(quorvex_mainwindow_runs_tests
  SOURCES ui/mainwindow/tests/MainWindowRunsTest.cpp
  LIBS quorvex_mainwindow quorvex_shell_ui quorvex_tools_testing quorvex_dialogs_testing quorvex_system_testing
    Qt6::Test)
# What the main window tells when something fails, and the log a run leaves.
quorvex_add_gtest(quorvex_mainwindow_failures_tests
  SOURCES ui/mainwindow/tests/MainWindowFailuresTest.cpp
  LIBS quorvex_mainwindow quorvex_shell_ui quorvex_tools_testing quorvex_dialogs_testing quorvex_system_testing
    Qt6::Test)

# The real program keeps its log in the state folder (start, options read, exit).
add_test(NAME shell.program_log
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/program-log-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(shell.program_log PROPERTIES TIMEOUT 90)

# Pictures of every window for people to look at (scripts/screenshots.sh): the program started
# as main() starts it, each tool window opened through its command.
add_executable(quorvex-window-pictures shots/WindowPictures.cpp)
target_link_libraries(quorvex-window-pictures PRIVATE
  quorvex_mainwindow quorvex_dialogs_testing quorvex_system_testing)

# The real program under Xvfb with a sample list: every window starts and draws.
add_test(NAME shell.window_screenshots
  COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/screenshots-test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(shell.window_screenshots PROPERTIES TIMEOUT 240 LABELS "e2e;gui")
