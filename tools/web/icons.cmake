# Draws the installed game's icons from its own art (run with cmake -P at build time):
#   cmake -DART=<sprite.svg> -DBACKDROP=<#rrggbb> -DOUT=<folder> -DRSVG=<rsvg-convert> -P icons.cmake
# icon-192.png and icon-512.png are the picture itself. icon-maskable-512.png puts it on a full square of
# the backdrop colour, inside the middle 62 %, so that a round or squircle mask never cuts into it.
cmake_minimum_required(VERSION 3.22)
foreach(var ART BACKDROP OUT RSVG)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "icons.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ ${ART} svg)
string(REGEX MATCH "<svg[^>]*>" outer "${svg}")
string(REGEX MATCH "viewBox=\"[^\"]*\"" viewbox "${outer}")
if(outer STREQUAL "" OR viewbox STREQUAL "")
  message(FATAL_ERROR "${ART}: no <svg> element with a viewBox to draw the icons from")
endif()

function(draw svg_file png size)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${OUT}/${png} ${svg_file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "rsvg-convert could not draw ${png} from ${svg_file}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${OUT})
draw(${ART} icon-192.png 192)
draw(${ART} icon-512.png 512)

# The same picture nested in a square of the backdrop: 1000 units wide, the picture 620 of them.
string(REPLACE "${outer}" "<svg x=\"190\" y=\"190\" width=\"620\" height=\"620\" ${viewbox}>" inner "${svg}")
string(REGEX REPLACE "<\\?xml[^>]*>" "" inner "${inner}")
file(WRITE ${OUT}/icon-maskable.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"1000\" viewBox=\"0 0 1000 1000\">\n"
  "<rect width=\"1000\" height=\"1000\" fill=\"${BACKDROP}\"/>\n${inner}</svg>\n")
draw(${OUT}/icon-maskable.svg icon-maskable-512.png 512)
file(REMOVE ${OUT}/icon-maskable.svg)
