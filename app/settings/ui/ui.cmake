# Widgets of the options and the end-of-job events (built with QUORVEX_UI only).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(quorvex_settings_ui STATIC
  ui/ColourSwatch.cpp
  ui/EndEventsUi.cpp
  ui/OptionsDialog.cpp
  ui/OptionsEventsPage.cpp
  ui/OptionsGeneralPage.cpp
  ui/OptionsPageWidget.cpp
  ui/OptionsTagsPage.cpp
  ui/OptionsViewPage.cpp
  ui/TurnOffWindow.cpp)
set_target_properties(quorvex_settings_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_settings_ui PUBLIC quorvex_settings quorvex_common_ui Qt6::Widgets)

quorvex_add_gtest(quorvex_settings_ui_tests
  SOURCES
    ui/tests/OptionsDialogTest.cpp
    ui/tests/TurnOffWindowTest.cpp
  LIBS quorvex_settings_ui quorvex_dialogs_testing quorvex_system_testing Qt6::Test
  LABELS gui)
