# One interface target carries the build settings that every target links.
add_library(vade_settings INTERFACE)
target_compile_features(vade_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(vade_settings INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Wshadow=local)
if(VADE_WERROR)
  target_compile_options(vade_settings INTERFACE -Werror)
endif()
if(VADE_SANITIZE)
  target_compile_options(vade_settings INTERFACE -fsanitize=${VADE_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(vade_settings INTERFACE -fsanitize=${VADE_SANITIZE})
endif()

# Qt strictness: no silent conversions from char* or to ASCII, no keyword macros.
add_library(vade_qt_settings INTERFACE)
target_compile_definitions(vade_qt_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_link_libraries(vade_qt_settings INTERFACE vade_settings)
