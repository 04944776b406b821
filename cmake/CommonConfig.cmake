# One interface target that every own target links: the language level, the warnings and the Qt
# definitions that keep string conversions explicit.
add_library(vozurive_common INTERFACE)
target_compile_features(vozurive_common INTERFACE cxx_std_20)
target_compile_options(vozurive_common INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(vozurive_common INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(VOZURIVE_SANITIZE)
  # Clang 14 cannot emit UBSan's function-type check into coroutines ("Cannot represent a difference
  # across sections", LLVM issue 49689), so with clang that one check is left out.
  target_compile_options(vozurive_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
  target_link_options(vozurive_common INTERFACE -fsanitize=address,undefined)
endif()
