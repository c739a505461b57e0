# The pure planning library's sources, by room, relative to src/planning. The
# top-level CMakeLists.txt builds them into planning-pure; web/list-sources.cmake
# prints them for the page's build, so a new file cannot fall out of either.
set(planning_pure_sources
    read/values.cpp read/values.h
    read/headers.cpp read/headers.h
    read/xlsxreader.cpp read/xlsxreader.h
    read/xlsxworkbook.cpp read/xlsxworkbook.h
    read/xlsxshared.cpp read/xlsxrows.cpp
    read/merges.cpp read/merges.h
    read/datecells.cpp read/datecells.h
    read/sumrows.cpp read/sumrows.h
    read/rowreason.h
    read/rowreader.cpp read/rowreader.h read/rowrules.h
    read/rowheader.cpp read/rowgroup.cpp read/rowsites.cpp
    read/textencoding.cpp read/textencoding.h
    read/textrows.cpp read/textrows.h
    model/presets.h
    model/calculator.cpp model/calculator.h
    model/cameras.cpp model/cameras.h
    model/ratefile.cpp model/ratefile.h
    model/columns.cpp model/columns.h
    model/project.cpp model/project.h
    model/sitekey.cpp model/sitekey.h
    model/baylayout.cpp model/baylayout.h
    model/planmodel.cpp model/planmodel.h
    model/figures.cpp model/figures.h
    model/projectinfo.cpp model/projectinfo.h
    model/reportcontent.cpp model/reportcontent.h
    model/session.cpp model/session.h
    write/ownworkbook.cpp write/ownworkbook.h
    write/workbookwriter.cpp write/workbookwriter.h
    write/planwriting.cpp write/planwriting.h
    write/plansheets.cpp write/plansheets.h
    words/words.cpp words/words.h
    words/readingwords.cpp words/readingwords.h)
