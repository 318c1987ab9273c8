# One interface target carries the build settings that every target links.
add_library(vade_settings INTERFACE)
target_compile_features(vade_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(vade_settings INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
if(VADE_WERROR)
  target_compile_options(vade_settings INTERFACE -Werror)
endif()
if(VADE_SANITIZE)
  target_compile_options(vade_settings INTERFACE -fsanitize=${VADE_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(vade_settings INTERFACE -fsanitize=${VADE_SANITIZE})
  # GCC's flow analysis gives false alarms inside the standard library once sanitizers instrument it.
  target_compile_options(vade_settings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()

# Qt strictness: no silent conversions from char* or to ASCII, no keyword macros.
add_library(vade_qt_settings INTERFACE)
target_compile_definitions(vade_qt_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_link_libraries(vade_qt_settings INTERFACE vade_settings)
