# Helpers that put one file into the skin's staging tree and remember its archive name
# (global property QUILLON_SKIN_FILES) for the packing step.

function(_skin_add name)
  set_property(GLOBAL APPEND PROPERTY QUILLON_SKIN_FILES ${name})
endfunction()

# skin_copy(<source> <archive name>)
function(skin_copy src name)
  add_custom_command(OUTPUT ${SKIN_STAGE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${SKIN_STAGE}/${name}
    DEPENDS ${src}
    COMMENT "skin: ${name}" VERBATIM)
  _skin_add(${name})
endfunction()

# skin_svg(<svg> <archive name> [SIZE <px>])
# Renders at the SVG's own size, or square at SIZE pixels.
function(skin_svg svg name)
  cmake_parse_arguments(S "" "SIZE" "" ${ARGN})
  set(size_args)
  if(S_SIZE)
    set(size_args -w ${S_SIZE} -h ${S_SIZE})
  endif()
  get_filename_component(dir ${SKIN_STAGE}/${name} DIRECTORY)
  add_custom_command(OUTPUT ${SKIN_STAGE}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${QUILLON_RSVG_CONVERT} ${size_args} -o ${SKIN_STAGE}/${name} ${svg}
    DEPENDS ${svg}
    COMMENT "skin: ${name}" VERBATIM)
  _skin_add(${name})
endfunction()

# skin_template(<svg.in> <archive name>)
# Expands @VAR@ references from the caller's variables at configure time (rewritten only
# when the text changes), then renders the result like skin_svg.
function(skin_template template name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  file(READ ${template} text)
  string(REGEX REPLACE "\\.png$" ".svg" svg_name ${name})
  file(CONFIGURE OUTPUT ${SKIN_GEN}/${svg_name} CONTENT "${text}" @ONLY)
  skin_svg(${SKIN_GEN}/${svg_name} ${name})
endfunction()

# skin_gif(<archive name> TEMPLATE <svg.in> SCRIPT <frames.cmake>)
# The script sets FRAME_COUNT and FRAME_DELAY (1/100 s) and, included once per frame with
# FRAME = 0..FRAME_COUNT-1, the variables the template uses. Each frame is expanded and
# rendered; convert joins the frames into a looping animated GIF.
function(skin_gif name)
  cmake_parse_arguments(G "" "TEMPLATE;SCRIPT" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${G_TEMPLATE} ${G_SCRIPT})
  file(READ ${G_TEMPLATE} template)
  get_filename_component(stem ${name} NAME_WE)
  set(frame_dir ${SKIN_GEN}/${stem}_frames)
  set(FRAME -1)
  include(${G_SCRIPT})
  math(EXPR last "${FRAME_COUNT} - 1")
  set(commands)
  set(pngs)
  foreach(FRAME RANGE ${last})
    include(${G_SCRIPT})
    set(svg ${frame_dir}/${FRAME}.svg)
    file(CONFIGURE OUTPUT ${svg} CONTENT "${template}" @ONLY)
    string(LENGTH "000${FRAME}" len)
    math(EXPR start "${len} - 3")
    string(SUBSTRING "000${FRAME}" ${start} 3 padded)
    set(png ${frame_dir}/f${padded}.png)
    list(APPEND commands COMMAND ${QUILLON_RSVG_CONVERT} -o ${png} ${svg})
    list(APPEND pngs ${png})
    list(APPEND svgs ${svg})
  endforeach()
  add_custom_command(OUTPUT ${SKIN_STAGE}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SKIN_STAGE}
    ${commands}
    COMMAND ${QUILLON_IM_CONVERT} -delay ${FRAME_DELAY} -loop 0 ${pngs}
            -layers OptimizeFrame ${SKIN_STAGE}/${name}
    DEPENDS ${svgs}
    COMMENT "skin: ${name} (${FRAME_COUNT} frames)" VERBATIM)
  _skin_add(${name})
endfunction()
