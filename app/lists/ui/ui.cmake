# Widgets of the lists: the tree, the item grid, adding files, item and list properties.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(quorvex_lists_ui STATIC
  ui/ItemGridDelegate.cpp
  ui/ItemGridView.cpp
  ui/ListsTree.cpp
  ui/AddingWindow.cpp
  ui/EmptyListPanel.cpp
  ui/ListPropertiesDialog.cpp
  ui/ItemPropertiesDialog.cpp)
set_target_properties(quorvex_lists_ui PROPERTIES AUTOMOC ON)
target_link_libraries(quorvex_lists_ui PUBLIC quorvex_lists_commands quorvex_common_ui Qt6::Widgets)

quorvex_add_benchmark(bench_item_grid
  SOURCES bench/ItemGridBench.cpp
  LIBS quorvex_lists_ui)
