# qv_precompile_headers(<target> <header>...): the headers are parsed once into a precompiled
# header that every file of the target starts from. With ccache, -fpch-preprocess keeps the
# header's name in the preprocessed text that ccache hashes (the launcher's sloppiness terms
# are set in CMakeLists.txt); without it the flag changes nothing.
function(qv_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${ARGN})
  set(ours OFF)
  foreach(header IN LISTS ARGN)
    if(NOT header MATCHES "^<")
      set(ours ON)
    endif()
  endforeach()
  qv_precompile_for_ccache(${target} ${ours})
endfunction()

# A precompiled header of the project's own headers holds their absolute paths: a ccache
# that shares entries between checkouts (its base_dir) would hand one checkout's to
# another, so the checkout's path goes into the compiles that make and read it.
function(qv_precompile_for_ccache target ours)
  if(CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
    if(ours)
      target_compile_definitions(${target} PRIVATE QV_PCH_CHECKOUT="${PROJECT_SOURCE_DIR}")
    endif()
  endif()
endfunction()

# qv_precompile_fuzz_headers(<target> [<target with them>]): the headers most fuzz targets
# include, whose parsing is most of a fuzz target's compile, parsed once; a target named
# second lends its precompiled header to the first (the fuzz binaries share one).
function(qv_precompile_fuzz_headers target)
  if(ARGC GREATER 1)
    target_precompile_headers(${target} REUSE_FROM ${ARGV1})
    qv_precompile_for_ccache(${target} ON)
    return()
  endif()
  set(root ${PROJECT_SOURCE_DIR})
  qv_precompile_headers(${target} <cstdint> <cstdlib> <cstring> <filesystem> <string> <vector>
    ${root}/Platform/MemoryManager.h ${root}/Files/Debug/Console.h ${root}/Files/Debug/Error.h
    ${root}/Files/Code/Value.h ${root}/Files/Code/Function.h ${root}/Files/Buffer/Buffer.h
    ${root}/Files/Graphics/Texture.h ${root}/Files/Object/Instance.h ${root}/Files/Room/RoomTable.h
    ${root}/Files/Runner/GameFile.h ${root}/Files/Support/DataStructures.h ${root}/tools/datafile/DataFile.h)
endfunction()
