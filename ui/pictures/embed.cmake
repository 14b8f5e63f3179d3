# Writes the C++ source that holds the rasterised pictures as byte arrays.
# Called as: cmake -DPNG_DIR=<dir> -DNAMES=<a,b,...> -DTEMPLATE=<file.in> -DOUTPUT=<file.cpp> -P embed.cmake
string(REPLACE "," ";" NAMES "${NAMES}")
set(PICTURE_ARRAYS "")
set(PICTURE_ENTRIES "")
set(PICTURE_NAMES "")
foreach(name IN LISTS NAMES)
  file(READ "${PNG_DIR}/${name}.png" hex HEX)
  string(LENGTH "${hex}" hex_length)
  if(hex_length EQUAL 0)
    message(FATAL_ERROR "picture ${name}: empty PNG")
  endif()
  math(EXPR size "${hex_length} / 2")
  # 20 bytes a line keeps the generated file readable in a diff.
  string(REGEX REPLACE "(........................................)" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND PICTURE_ARRAYS "const unsigned char k_${name}[${size}] = {\n${bytes}\n};\n\n")
  string(APPEND PICTURE_ENTRIES "    {\"${name}\", k_${name}, ${size}},\n")
  string(APPEND PICTURE_NAMES "    \"${name}\",\n")
endforeach()
configure_file("${TEMPLATE}" "${OUTPUT}.tmp" @ONLY)
# Only a changed source is written, so an unchanged picture set recompiles nothing.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
