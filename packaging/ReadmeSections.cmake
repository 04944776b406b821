# Writes the sections of README.md that concern the service to one file, for the service's package:
#   cmake -DREADME=README.md -DOUTPUT=FILE -DTITLE=TEXT -DSECTIONS=HEADING|HEADING... -P ReadmeSections.cmake
# A section runs from its "## HEADING" line to the next "## " heading, its "###" subsections
# included. A heading the README lacks is reported and left out.
file(READ "${README}" readme)
string(REPLACE "|" ";" headings "${SECTIONS}")
set(text "# ${TITLE}\n")
foreach(heading IN LISTS headings)
  string(FIND "\n${readme}" "\n## ${heading}\n" start)
  if(start EQUAL -1)
    message(WARNING "${README} has no section '## ${heading}': the service's documentation leaves it out")
    continue()
  endif()
  string(SUBSTRING "${readme}" ${start} -1 section)
  string(LENGTH "## ${heading}\n" heading_length)
  string(SUBSTRING "${section}" ${heading_length} -1 rest)
  string(FIND "${rest}" "\n## " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${rest}" 0 ${end} rest)
  endif()
  string(STRIP "${rest}" rest)
  string(APPEND text "\n## ${heading}\n\n${rest}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
