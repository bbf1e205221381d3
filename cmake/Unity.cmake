# Sources compiled on their own in a unity build (TAVRILO_UNITY): each keeps
# helpers under the same names as another file of its target (a "text" reader,
# "kCrLf", a fixture's "kTarget"), which one batch cannot hold twice. Included once
# every folder has made its targets.
function(tavrilo_unity_alone dir)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/${dir}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

tavrilo_unity_alone(src/definitions DefinitionUpdate.cpp)
# A test file whose common fixture name ("kTarget") the other files of its
# binary stay free to use.
tavrilo_unity_alone(tests/definitions DefinitionEngineTest.cpp)
