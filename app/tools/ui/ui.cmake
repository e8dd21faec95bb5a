# The tool windows: the converter and the splitter over the shared tool window, and the joiner.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_tools_ui STATIC
  ui/ConverterWindow.cpp
  ui/JoinerWindow.cpp
  ui/JoinerWindowLayout.cpp
  ui/LinkLabel.cpp
  ui/SplitterWindow.cpp
  ui/ToolRunWindow.cpp
  ui/ToolRunWindowLayout.cpp
  ui/ToolWindowParts.cpp)
set_target_properties(quorvex_tools_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_tools_ui PUBLIC quorvex_tools quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_tools_ui_tests
  SOURCES ui/tests/ConverterWindowTest.cpp ui/tests/JoinerWindowTest.cpp ui/tests/SplitterWindowTest.cpp
    ui/tests/ToolWindowFirstUseTest.cpp
  LIBS quorvex_tools_ui quorvex_tools_testing quorvex_converter_test_media Qt6::Test
  LABELS gui)
