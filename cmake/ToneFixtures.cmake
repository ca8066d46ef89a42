# qv_tone_fixtures(<target> <encoder> <ext> <dir> NAME CHANNELS RATE FRAMES ...): makes
# <dir>/NAME.<ext>, a tone encoded at build time by the encoder tool (tools/oggfixture,
# tools/mp3fixture), for each group of four, built before <target>.
function(qv_tone_fixtures target encoder ext dir)
  set(files)
  set(args ${ARGN})
  list(LENGTH args count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 4)
    math(EXPR c "${i} + 1")
    math(EXPR r "${i} + 2")
    math(EXPR f "${i} + 3")
    list(GET args ${i} name)
    list(GET args ${c} channels)
    list(GET args ${r} rate)
    list(GET args ${f} frames)
    add_custom_command(OUTPUT ${dir}/${name}.${ext}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      # The Ogg encoder's multichannel set-up keeps a block to the end (not ours to free).
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              $<TARGET_FILE:${encoder}> ${dir}/${name}.${ext} ${channels} ${rate} ${frames}
      DEPENDS ${encoder} VERBATIM)
    list(APPEND files ${dir}/${name}.${ext})
  endforeach()
  add_custom_target(${target}_${ext} DEPENDS ${files})
  add_dependencies(${target} ${target}_${ext})
endfunction()
