target_sources(ZELGuiApplication PRIVATE
  include/zel/GuiUnitSystemHandler.h
  src/numeric/GuiUnitSystemHandler.cpp
  src/numeric/ValueUnitsText.cpp
  src/numeric/ValueUnitsText.h
)
