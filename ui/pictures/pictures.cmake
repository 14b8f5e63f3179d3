# The window's pictures: SVG drawings rasterised by rsvg-convert at build time and compiled into
# the static library kestrin_pictures as PNG bytes (see pictures.h).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(pictures_src ${CMAKE_CURRENT_LIST_DIR})
set(pictures_out ${CMAKE_BINARY_DIR}/pictures)
set(pictures_names "")
set(pictures_pngs "")

# kestrin_picture(<name> <drawing> <size>): one PNG of <size> x <size> pixels from <drawing>.svg.
function(kestrin_picture name drawing size)
  set(png ${pictures_out}/${name}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pictures_out}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${pictures_src}/${drawing}.svg
    DEPENDS ${pictures_src}/${drawing}.svg
    COMMENT "Rasterising picture ${name}"
    VERBATIM)
  set(pictures_names ${pictures_names} ${name} PARENT_SCOPE)
  set(pictures_pngs ${pictures_pngs} ${png} PARENT_SCOPE)
endfunction()

foreach(k 01 02 03 04 05 06 07 08 09 10 11)
  kestrin_picture(agent${k} agent${k} 50)
endforeach()
foreach(k 01 02 03 04 05 06 07 08 09 10 11)
  kestrin_picture(agent${k}_large agent${k} 150)
endforeach()
foreach(name what when howmuch)
  kestrin_picture(${name} ${name} 40)
endforeach()
foreach(name full_extent zoom drag select confirm close)
  kestrin_picture(${name} ${name} 16)
endforeach()

# A list's semicolons do not survive a custom command's arguments, so the names travel comma-joined.
string(JOIN "," pictures_joined ${pictures_names})
add_custom_command(
  OUTPUT ${pictures_out}/pictures.cpp
  COMMAND ${CMAKE_COMMAND} -DPNG_DIR=${pictures_out} -DNAMES=${pictures_joined}
          -DTEMPLATE=${pictures_src}/pictures.cpp.in -DOUTPUT=${pictures_out}/pictures.cpp
          -P ${pictures_src}/embed.cmake
  DEPENDS ${pictures_pngs} ${pictures_src}/pictures.cpp.in ${pictures_src}/embed.cmake
  COMMENT "Embedding the pictures"
  VERBATIM)

add_library(kestrin_pictures STATIC ${pictures_out}/pictures.cpp ${pictures_src}/pictures.h)
target_include_directories(kestrin_pictures PUBLIC ${PROJECT_SOURCE_DIR})
