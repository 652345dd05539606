target_sources(ZELGuiApplication PRIVATE
  include/zel/ParamWgt.h
  include/zel/FixedWidthBox.h
  include/zel/FullParamWgt.h
  include/zel/SimpleParamWgt.h
  include/zel/ParamWgtContainer.h
  include/zel/ParamPanel.h
  include/zel/ParamGridPanel.h
  src/params/ParamWgt.cpp
  src/params/FixedWidthBox.cpp
  src/params/FullParamWgt.cpp
  src/params/SimpleParamWgt.cpp
  src/params/ParamWgtContainer.cpp
  src/params/PanelScrollView.h
  src/params/PanelScrollView.cpp
  src/params/ParamPanel.cpp
  src/params/ParamGridPanel.cpp
)
