# Adds every direct subfolder of the current folder that has a CMakeLists.txt
# (one tool, benchmark or fuzz target a folder).
file(GLOB goreader_subfolders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
foreach(dir ${goreader_subfolders})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
