target_sources(ZELGuiApplication PRIVATE
  include/zel/KSLObjectWidget.h
  include/zel/KSLObjectEditor.h
  include/zel/PrintEditor.h
  src/editors/KSLObjectWidget.cpp
  src/editors/KSLObjectEditor.cpp
  src/editors/PrintEditor.cpp
)
