# The sample map of forest regions: outline text turned into build/sample/stanoviste.shp,
# .shx and .dbf by a small tool. The tests and benchmarks write their maps with the same
# writer.
add_library(kestrin_mapwriter STATIC ${CMAKE_CURRENT_LIST_DIR}/tools/map_outline.cpp)
target_include_directories(kestrin_mapwriter PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kestrin_mapwriter PUBLIC PkgConfig::SHAPELIB)

add_executable(make_map ${CMAKE_CURRENT_LIST_DIR}/tools/make_map.cpp)
target_link_libraries(make_map PRIVATE kestrin_mapwriter)

set(SAMPLE_MAP_FILES ${SAMPLE_DIR}/stanoviste.shp ${SAMPLE_DIR}/stanoviste.shx ${SAMPLE_DIR}/stanoviste.dbf)
add_custom_command(
  OUTPUT ${SAMPLE_MAP_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_DIR}
  COMMAND make_map ${CMAKE_CURRENT_LIST_DIR}/stanoviste_map.txt ${SAMPLE_DIR}/stanoviste
  DEPENDS make_map ${CMAKE_CURRENT_LIST_DIR}/stanoviste_map.txt
  COMMENT "Building the sample map of forest regions")
add_custom_target(sample_map ALL DEPENDS ${SAMPLE_MAP_FILES})

foreach(ext shp shx dbf)
  kestrin_sample_appdata_file(stanoviste.${ext} ${SAMPLE_DIR}/stanoviste.${ext} sample_map)
endforeach()
