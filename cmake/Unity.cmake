# Sources compiled on their own in a unity build (TAVRILO_UNITY): each keeps
# helpers under the same names as another file of its target (a "text" reader,
# "kCrLf", a fixture's "S"), which one batch cannot hold twice. Included once
# every folder has made its targets.
function(tavrilo_unity_alone dir)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/${dir}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The invoice line builders each keep their own "kCrLf" and small helpers.
tavrilo_unity_alone(src/invoicing
  EquipmentLines.cpp LaborLines.cpp LumpSumLines.cpp MaterialLines.cpp PerDiemLines.cpp
  PeriodEnding.cpp InvoiceRun.cpp)
tavrilo_unity_alone(tests/invoicing ClientCodesTest.cpp LumpSumLinesTest.cpp MaterialLinesTest.cpp)
tavrilo_unity_alone(tests/library SuiteLookupsTest.cpp)
# Test files whose common fixture names ("kTables", "kTarget") the other files
# of their binaries stay free to use.
tavrilo_unity_alone(tests/platform/dao SharingTest.cpp)
