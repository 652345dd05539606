target_sources(ZELGuiApplication PRIVATE
  include/zel/AliasValueMap.h
  include/zel/ComboBoxWgt.h
  include/zel/ComboBoxWgtListView.h
  include/zel/ComboParamWgt.h
  include/zel/ComboParamWgtData.h
  include/zel/ValidatedComboBoxWgt.h
  src/choice/AliasValueMap.cpp
  src/choice/ComboBoxWgt.cpp
  src/choice/ComboBoxWgtListView.cpp
  src/choice/ComboParamWgt.cpp
  src/choice/ComboParamWgtData.cpp
  src/choice/ValidatedComboBoxWgt.cpp
)
