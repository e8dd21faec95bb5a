# The recorder window over the real wave recorder.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_capture_recorder_ui STATIC ui/MicRecorderWindow.cpp)
set_target_properties(quorvex_capture_recorder_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_capture_recorder_ui PUBLIC quorvex_capture_recorder quorvex_recorder quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_capture_recorder_ui_tests
  SOURCES ui/tests/MicRecorderWindowTest.cpp
  LIBS quorvex_capture_recorder_ui quorvex_recorder_testing quorvex_dialogs_testing quorvex_system_testing Qt6::Test
  LABELS gui)
