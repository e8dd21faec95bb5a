# The effects window and the effect dialog.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_library(quorvex_effects_ui STATIC
  ui/ColourBox.cpp
  ui/EffectFiltersDialog.cpp
  ui/EffectIconPictures.cpp
  ui/EffectsWindow.cpp
  ui/EffectsWindowLayout.cpp)
set_target_properties(quorvex_effects_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_effects_ui PUBLIC
  quorvex_effects quorvex_lists_ui quorvex_scenarios quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_effects_ui_tests
  SOURCES ui/tests/EffectsWindowTest.cpp ui/tests/EffectsEngineTest.cpp
  LIBS quorvex_effects_ui quorvex_dialogs_testing quorvex_system_testing quorvex_converter_test_media Qt6::Test
  LABELS gui)
