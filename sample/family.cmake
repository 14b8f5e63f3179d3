# The sample family database and the sample application folder laid out as the program looks
# for it at start: build/appdata/VORANT/ with stanoviste.mdb and DATA/vorant.mdb. Run with
# APPDATA=build/appdata.

add_custom_command(
  OUTPUT ${SAMPLE_DIR}/vorant.mdb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SAMPLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${SAMPLE_DIR}/vorant.mdb.tmp
  COMMAND sqlite3 -bail ${SAMPLE_DIR}/vorant.mdb.tmp
          ".read ${CMAKE_CURRENT_LIST_DIR}/vorant_schema.sql"
          ".read ${CMAKE_CURRENT_LIST_DIR}/vorant_data.sql"
  COMMAND ${CMAKE_COMMAND} -E rename ${SAMPLE_DIR}/vorant.mdb.tmp ${SAMPLE_DIR}/vorant.mdb
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vorant_schema.sql ${CMAKE_CURRENT_LIST_DIR}/vorant_data.sql
  COMMENT "Building the sample family database")
add_custom_target(sample_family ALL DEPENDS ${SAMPLE_DIR}/vorant.mdb)
# What needs the sample data (the tests) gets the family database with it.
add_dependencies(sample_data sample_family)

set(SAMPLE_APPDATA_DIR ${CMAKE_BINARY_DIR}/appdata)
add_custom_target(sample_appdata ALL)

# Puts a file of the build into the sample application folder, at a path relative to
# VORANT/, copied again whenever it changes. `producer` is the target that makes the file.
function(kestrin_sample_appdata_file relative source producer)
  set(out ${SAMPLE_APPDATA_DIR}/VORANT/${relative})
  get_filename_component(folder ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}.tmp
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.tmp ${out}
    DEPENDS ${source} ${producer}
    COMMENT "Sample application folder: VORANT/${relative}")
  target_sources(sample_appdata PRIVATE ${out})
endfunction()

kestrin_sample_appdata_file(stanoviste.mdb ${SAMPLE_DIR}/stanoviste.mdb sample_data)
kestrin_sample_appdata_file(DATA/vorant.mdb ${SAMPLE_DIR}/vorant.mdb sample_family)
