target_sources(ZELGuiApplication PRIVATE
  include/zel/WidgetFactory.h
  src/macros/WidgetFactory.cpp
  include/zel/MacroCalculator.h
  src/macros/MacroCalculator.cpp
  include/zel/MacroTable.h
  src/macros/MacroTable.cpp
  src/macros/MacroFile.h
  src/macros/MacroFile.cpp
)
