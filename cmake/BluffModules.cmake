# bluff_add_module_folders(): adds every sub-folder of the current folder that has a
# CMakeLists.txt, in name order, unless BLUFF_SKIP names it.
function(bluff_add_module_folders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${child})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT rel IN_LIST BLUFF_SKIP)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
