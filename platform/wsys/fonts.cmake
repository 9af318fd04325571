# The window system's fonts: strikes rendered to BDF by otf2bdf from Debian's
# font packages (tools/setup.sh installs them), then written as C++ tables by
# font_baker. Both land in the build tree; no font rasteriser is linked.
find_program(VYLO_OTF2BDF otf2bdf REQUIRED)
set(VYLO_TAHOMA_DIR /usr/share/wine/fonts)
set(VYLO_LIBERATION_DIR /usr/share/fonts/truetype/liberation2)
# Latin-1, Latin Extended-A, Cyrillic, general punctuation and the euro sign.
set(VYLO_BAKED_RANGES "32_126 160_383 1024_1279 8192_8303 8364")
set(VYLO_BDF_DIR "${CMAKE_BINARY_DIR}/fonts")

add_executable(font-baker "${CMAKE_SOURCE_DIR}/tools/font_baker/font_baker.cpp")

# face|weight|fixed pitch|font file|sizes to embolden; each at 11, 14 and 16
# pixels. Wine's bold Tahoma carries embedded bitmaps of regular weight at 14
# and 16 pixels, which FreeType prefers to the outlines: those are widened.
set(VYLO_BAKED_FACES
  "Tahoma|400|0|${VYLO_TAHOMA_DIR}/tahoma.ttf|"
  "Tahoma|700|0|${VYLO_TAHOMA_DIR}/tahomabd.ttf|14,16"
  "Liberation Mono|400|1|${VYLO_LIBERATION_DIR}/LiberationMono-Regular.ttf|"
  "Liberation Mono|700|1|${VYLO_LIBERATION_DIR}/LiberationMono-Bold.ttf|")
set(baker_args)
set(bdf_files)
foreach(entry ${VYLO_BAKED_FACES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 face)
  list(GET fields 1 weight)
  list(GET fields 2 fixed)
  list(GET fields 3 ttf)
  list(GET fields 4 embolden_sizes)
  string(REPLACE "," ";" embolden_sizes "${embolden_sizes}")
  get_filename_component(stem "${ttf}" NAME_WE)
  foreach(pixels 11 14 16)
    set(bdf "${VYLO_BDF_DIR}/${stem}-${pixels}.bdf")
    # otf2bdf's exit status reports glyphs the range names but the font lacks.
    add_custom_command(OUTPUT "${bdf}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${VYLO_BDF_DIR}"
      COMMAND sh -c "'${VYLO_OTF2BDF}' -p ${pixels} -r 72 -l '${VYLO_BAKED_RANGES}' -o '${bdf}' '${ttf}'; test -s '${bdf}'"
      DEPENDS "${ttf}"
      VERBATIM)
    list(APPEND bdf_files "${bdf}")
    set(embolden 0)
    if(pixels IN_LIST embolden_sizes)
      set(embolden 1)
    endif()
    list(APPEND baker_args "${face}" ${weight} ${fixed} ${embolden} "${bdf}")
  endforeach()
endforeach()
set(VYLO_BAKED_FONTS_CPP "${CMAKE_BINARY_DIR}/generated/baked_fonts.cpp")
add_custom_command(OUTPUT "${VYLO_BAKED_FONTS_CPP}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:font-baker> "${VYLO_BAKED_FONTS_CPP}" ${baker_args}
  DEPENDS font-baker ${bdf_files}
  VERBATIM
  COMMENT "font_baker: the window system's strikes")
target_sources(vylo_platform PRIVATE "${VYLO_BAKED_FONTS_CPP}")
