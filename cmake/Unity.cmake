# qv_unity_by_folder(<target> <size>): compiles the target's sources a few at a time as one
# translation unit, each unit from one folder, at most <size> files and the folder's files
# shared out evenly over its units. Parsing the shared headers and generating their inline
# code is most of a small file's compile; a unit pays for it once. The files of a unit
# share one scope, so each keeps its own names in a namespace named after the file (see
# game/README.md). A new file joins its folder's units without edits, and moves only the
# units of its own folder. Sources outside the target's folder (generated ones) and files
# with compile options of their own are compiled alone.
function(qv_unity_by_folder target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(root ${target} SOURCE_DIR)
  set(folders "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${root} OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX root ${path} NORMALIZE inside)
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    if(NOT inside OR options)
      continue()
    endif()
    cmake_path(GET path PARENT_PATH folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${root})
    string(MAKE_C_IDENTIFIER "u_${folder}" id)
    list(APPEND folders ${id})
    list(APPEND ${id}_files ${path})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(id IN LISTS folders)
    list(SORT ${id}_files)
    list(LENGTH ${id}_files count)
    math(EXPR units "(${count} + ${size} - 1) / ${size}")
    set(index 0)
    foreach(path IN LISTS ${id}_files)
      math(EXPR unit "${index} * ${units} / ${count}")
      set_property(SOURCE ${path} PROPERTY UNITY_GROUP "${id}_${unit}")
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
