target_sources(ZELGuiApplication PRIVATE
  include/zel/SingleLineExpressionEditor.h
  src/expression/SingleLineExpressionEditor.cpp
)
