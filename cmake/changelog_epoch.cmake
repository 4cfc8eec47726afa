# TVANE_CHANGELOG_EPOCH: the moment of the latest entry of the Debian
# changelog, in seconds since 1970 (UTC), for files that should carry the
# release's date rather than the moment they were made.
set(changelogFile ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelogFile})
file(STRINGS ${changelogFile} signature REGEX "^ -- " LIMIT_COUNT 1)
if(NOT signature MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "no date in the latest entry of ${changelogFile}: '${signature}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
  message(FATAL_ERROR "unknown month in ${changelogFile}: '${signature}'")
endif()
math(EXPR month "${month} + 1")
# Days since 1970-01-01 of a civil date, counted in years that begin in
# March, so that the leap day ends a year.
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
  math(EXPR shiftedMonth "${month} + 9")
else()
  math(EXPR shiftedMonth "${month} - 3")
endif()
math(EXPR era "${year} / 400")
math(EXPR yearOfEra "${year} - ${era} * 400")
math(EXPR dayOfYear "(153 * ${shiftedMonth} + 2) / 5 + ${day} - 1")
math(EXPR dayOfEra "${yearOfEra} * 365 + ${yearOfEra} / 4 - ${yearOfEra} / 100 + ${dayOfYear}")
math(EXPR days "${era} * 146097 + ${dayOfEra} - 719468")
math(EXPR TVANE_CHANGELOG_EPOCH
  "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
