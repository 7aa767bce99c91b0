# leyario_test(NAME SOURCES... LIBS libs... [ASAN]): one GoogleTest program, registered with ctest.
# Tests marked ASAN also run in the sanitizer configuration of ./test (label "asan").
function(leyario_test name)
  cmake_parse_arguments(T "ASAN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests may link the application server, which lives in lib/appservers.
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/../lib:$ORIGIN/../lib/appservers")
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_ASAN)
    list(APPEND properties LABELS asan)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()
