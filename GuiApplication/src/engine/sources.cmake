target_sources(ZELGuiApplication PRIVATE
  include/zel/EngineInterface.h
  include/zel/KSLQueryInterface.h
  include/zel/KSLCache.h
  include/zel/KSLUpdateText.h
  src/engine/EngineInterface.cpp
  src/engine/KSLCommandWriter.h
  src/engine/KSLCommandWriter.cpp
  src/engine/KSLUpdateText.cpp
  src/engine/KSLCache.cpp
)
