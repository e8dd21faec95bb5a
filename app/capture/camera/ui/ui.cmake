# The camera window over the camera control.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_capture_camera_ui STATIC ui/CameraWindow.cpp)
set_target_properties(quorvex_capture_camera_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_capture_camera_ui PUBLIC
  quorvex_capture_camera quorvex_camera quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_capture_camera_ui_tests
  SOURCES ui/tests/CameraWindowTest.cpp
  LIBS quorvex_capture_camera_ui quorvex_dialogs_testing quorvex_system_testing quorvex_camera_engine Qt6::Test
  LABELS gui)
