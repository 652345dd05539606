target_sources(ZELGuiApplication PRIVATE
  include/zel/Pattern.h
  src/text/Pattern.cpp
  include/zel/SearchBar.h
  src/text/SearchBar.cpp
  include/zel/TextProvider.h
  src/text/TextProvider.cpp
  src/text/OrOnFailure.h
  include/zel/FileTextProvider.h
  src/text/FileTextProvider.cpp
  include/zel/StreamTextProvider.h
  src/text/StreamTextProvider.cpp
  src/text/TextSearch.h
  src/text/TextSearch.cpp
  include/zel/TextView.h
  src/text/TextView.cpp
)
