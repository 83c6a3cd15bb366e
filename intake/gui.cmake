# The main window's address book controls (a second source file of TMainForm) and the browse
# dialog runner.
target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColumnLabelModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnLabelModel.h
  ${CMAKE_CURRENT_LIST_DIR}/CsvFileChooser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvFileChooser.h
  ${CMAKE_CURRENT_LIST_DIR}/MainFormIntake.cpp
)
