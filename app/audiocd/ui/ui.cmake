# The audio CD window.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_audiocd_ui STATIC
  ui/AudioCdWindow.cpp
  ui/AudioCdWindowLayout.cpp)
set_target_properties(quorvex_audiocd_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_audiocd_ui PUBLIC quorvex_audiocd quorvex_tools_ui quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_audiocd_ui_tests
  SOURCES ui/tests/AudioCdWindowTest.cpp
  LIBS quorvex_audiocd_ui quorvex_tools_testing Qt6::Test
  LABELS gui)
