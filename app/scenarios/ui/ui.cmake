# Widgets of the scenarios: the scenario editor and its new-scenario dialog.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_scenarios_ui STATIC
  ui/ScenarioEditorControls.cpp
  ui/ScenarioEditorWindow.cpp
  ui/NewScenarioDialog.cpp)
set_target_properties(quorvex_scenarios_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_scenarios_ui PUBLIC quorvex_scenarios quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_scenarios_ui_tests
  SOURCES
    ui/tests/ScenarioEditorWindowTest.cpp
    ui/tests/NewScenarioDialogTest.cpp
    ui/tests/ScenarioEditorLoudnessTest.cpp
  LIBS quorvex_scenarios_ui quorvex_dialogs_testing Qt6::Test
  LABELS gui)
target_compile_definitions(quorvex_scenarios_ui_tests PRIVATE
  QUORVEX_SHIPPED_SCENARIOS_DIR="${CMAKE_CURRENT_SOURCE_DIR}/shipped")

