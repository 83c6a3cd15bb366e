target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiFont.h
)
