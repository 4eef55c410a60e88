# The game: every controller folder goes into one library; the executable and the test suites use it.
sweet_sources(GAME_SOURCES base ads kit recipes minigames app)
add_library(game STATIC ${GAME_SOURCES})
sweet_for_size(game)
target_include_directories(game PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game PUBLIC engine)
if(TARGET adsim)
  target_link_libraries(game PUBLIC adsim)
endif()
target_compile_definitions(game PUBLIC SWEET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The autoplayer plays through pointer events only; the executable and the scene and story tests use it.
# An object library, so that the scene players of tools/autoplay/ register themselves (nothing refers
# to them by name, and a static library would leave them out).
file(GLOB AUTOPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/autoplay/*.cpp)
if(AUTOPLAY_SOURCES AND TARGET adsim)
  add_library(autoplay OBJECT ${AUTOPLAY_SOURCES})
  sweet_for_size(autoplay)
  target_link_libraries(autoplay PUBLIC game adsim)
endif()

# Scene and story tests share a small harness that plays through pointer events and frames.
file(GLOB SCENE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenes/*.cpp)
file(GLOB TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
if(SCENE_TESTS)
  sweet_add_test(scene_tests scene SOURCES ${SCENE_TESTS} ${TEST_SUPPORT} LIBS game autoplay)
endif()
file(GLOB E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
if(E2E_TESTS)
  sweet_add_test(e2e_tests e2e SOURCES ${E2E_TESTS} ${TEST_SUPPORT} LIBS game autoplay)
endif()

# The executable: windowed with SDL, or --headless.
file(GLOB SWEETSTEPS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sweetsteps/*.cpp)
if(SWEETSTEPS_SOURCES AND TARGET platform_sdl)
  add_executable(sweetsteps ${SWEETSTEPS_SOURCES})
  sweet_for_size(sweetsteps)
  target_link_libraries(sweetsteps PRIVATE game autoplay platform_sdl)
endif()

# Reliability tests play the whole game through the shared harness and the autoplayer. Their target is
# made in CMakeLists.txt after this file is read, so the extra sources and libraries are added at the end
# of the directory (a deferred call).
function(sweet_reliability_extras)
  if(TARGET reliability_tests AND TARGET autoplay)
    target_sources(reliability_tests PRIVATE ${TEST_SUPPORT})
    target_link_libraries(reliability_tests PRIVATE autoplay)
  endif()
endfunction()
cmake_language(DEFER CALL sweet_reliability_extras)

# Whole-game benchmarks (a real scene's frames) link the game; the engine's own are in CMakeLists.txt.
if(SWEET_BENCH)
  # The bench, apart from the shipped game: sweetsteps-bench prints the table, each of its figures a run of
  # sweetsteps-bench-child, the game measured as a player meets it.
  if(TARGET platform_sdl AND TARGET autoplay)
    set(BENCH_ARGS ${CMAKE_SOURCE_DIR}/tools/bench/bench_args.cpp ${CMAKE_SOURCE_DIR}/tools/sweetsteps/run_options.cpp)
    add_executable(sweetsteps-bench-child ${CMAKE_SOURCE_DIR}/tools/bench/child/main.cpp ${BENCH_ARGS})
    sweet_for_size(sweetsteps-bench-child)
    target_link_libraries(sweetsteps-bench-child PRIVATE game autoplay platform_sdl)
    file(GLOB BENCH_TOOL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/bench/*.cpp)
    add_executable(sweetsteps-bench ${BENCH_TOOL} ${CMAKE_SOURCE_DIR}/tools/sweetsteps/run_options.cpp)
    target_link_libraries(sweetsteps-bench PRIVATE game platform_sdl)
    add_dependencies(sweetsteps-bench sweetsteps-bench-child)
  endif()
  # Preloaded into the bench's child runs to count allocations at malloc.
  add_library(sweet_alloc_count SHARED ${CMAKE_SOURCE_DIR}/bench/alloc_counter.cpp)
  target_include_directories(sweet_alloc_count PRIVATE ${CMAKE_SOURCE_DIR})
  find_package(benchmark QUIET)
  file(GLOB BENCH_GAME CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/game_*.cpp)
  if(benchmark_FOUND AND BENCH_GAME AND TARGET autoplay)
    add_executable(bench_game ${BENCH_GAME} ${CMAKE_SOURCE_DIR}/bench/alloc_counter.cpp)
    target_link_libraries(bench_game PRIVATE game autoplay benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()
