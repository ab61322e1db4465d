# The core (src/base, src/archive, src/dates and the rule classes) stands on
# the C++ standard library alone: it includes no header from outside the
# core, no Qt header, and its library refers to no Qt symbol.
#   cmake -DSOURCE_DIR=<src> -DCORE_SOURCES=<a;b> -DCORE_LIBRARY=<lib> -DNM=<nm> -P TOLMCheckCoreLayer.cmake

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR CORE_SOURCES CORE_LIBRARY NM)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# Every file of the core folders, and each rule class's source and header.
file(GLOB_RECURSE core_files RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/base/*" "${SOURCE_DIR}/archive/*" "${SOURCE_DIR}/dates/*")
foreach(source IN LISTS CORE_SOURCES)
  string(REGEX REPLACE "^${SOURCE_DIR}/" "" source "${source}")
  if(IS_ABSOLUTE "${source}")
    continue()  # generated (moc), not a file of ours
  endif()
  string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
  list(APPEND core_files "${source}")
  if(EXISTS "${SOURCE_DIR}/${header}")
    list(APPEND core_files "${header}")
  endif()
endforeach()
list(REMOVE_DUPLICATES core_files)

set(problems "")
foreach(file IN LISTS core_files)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      if(NOT CMAKE_MATCH_1 IN_LIST core_files)
        string(APPEND problems "  ${file} includes \"${CMAKE_MATCH_1}\", which is not in the core\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<((Q|qt|Qt)[^>]*)>")
      string(APPEND problems "  ${file} includes the Qt header <${CMAKE_MATCH_1}>\n")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND "${NM}" -u -C "${CORE_LIBRARY}" OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -u ${CORE_LIBRARY} failed")
endif()
string(REGEX MATCHALL "[^\n]*(Q[A-Z][A-Za-z]*::|qt_|QArrayData|qBadAlloc)[^\n]*" qt_symbols "${undefined}")
foreach(symbol IN LISTS qt_symbols)
  string(STRIP "${symbol}" symbol)
  string(APPEND problems "  the core library needs the Qt symbol ${symbol}\n")
endforeach()

list(LENGTH core_files count)
if(problems)
  message(FATAL_ERROR "The core reaches outside itself:\n${problems}")
endif()
message(STATUS "${count} core files include only the core and the standard library; no Qt symbol is used")
